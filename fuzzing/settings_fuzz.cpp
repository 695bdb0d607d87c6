// The settings file: whatever its text, the cipher key line's value comes back
// trimmed and as written, and a key line added at the end always wins.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/settings.h"

using namespace grendara;

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool fiveDigits(std::string_view text) {
  if (text.size() != 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(isCipherKey(text) == fiveDigits(text));

  const auto value = cipherKeyLine(text);
  if (value) {
    FUZZ_CHECK(value->find('\n') == std::string::npos);
    FUZZ_CHECK(value->empty() || (!blank(value->front()) && !blank(value->back())));
    FUZZ_CHECK(text.find(*value) != std::string_view::npos);
    FUZZ_CHECK(isCipherKey(*value) == fiveDigits(*value));
  }

  std::string more(text);
  more += "\ncipher-key = 24680\n";
  FUZZ_CHECK(cipherKeyLine(more) == std::string("24680"));
  return 0;
}
