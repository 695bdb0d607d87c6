// Saved games as the gun store reads them: the text of a save file, split into
// eighteen numbers by blanks, commas or line ends, a line end after the last.
// Whatever the text holds, either all eighteen come back or a reason does; and
// eighteen numbers printed again in their print zones read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "facilities/save_game.h"
#include "fuzz_check.h"
#include "platform/number_text.h"

using namespace grendara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SavedValues read = readSaveText(text);
  if (!read.why.empty()) return 0;

  // Written back the way a save writes them: print zones, then a line end.
  std::string again;
  for (std::size_t i = 0; i < read.values.size(); ++i) {
    again += formatNumber(read.values[i]);
    again.append(i + 1 < read.values.size() ? 14 - again.size() % 14 : 0, ' ');
  }
  again += "\r\n";
  const SavedValues reread = readSaveText(again);
  FUZZ_CHECK(reread.why.empty());
  FUZZ_CHECK(reread.values == read.values);
  return 0;
}
