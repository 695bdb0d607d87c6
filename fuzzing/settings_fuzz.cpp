// The settings file: whatever its text, every value read is one the game
// allows, each complaint is one line naming the file and a line of it, and a
// line added at the end always wins.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_file.h"

using namespace grendara;

namespace {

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

  std::ostringstream warnings;
  const SettingsFile read = parseSettings(text, "f", warnings);
  if (read.cipherKey) FUZZ_CHECK(fiveDigits(*read.cipherKey));
  const Preferences& p = read.preferences;
  FUZZ_CHECK(p.speed >= kSlowestSpeed && p.speed <= kFastestSpeed);
  FUZZ_CHECK(p.volume >= 0 && p.volume <= kLoudestVolume);
  if (p.soundfont) FUZZ_CHECK(!p.soundfont->empty() && p.soundfont->front() == '/');

  const std::string said = warnings.str();
  const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
  FUZZ_CHECK(std::count(said.begin(), said.end(), '\n') <= lines);
  std::istringstream said_lines(said);
  for (std::string line; std::getline(said_lines, line);)
    FUZZ_CHECK(line.rfind("grendara: f:", 0) == 0);

  std::string more(text);
  more += "\ncipher-key = 24680\nspeed = 250\n";
  std::ostringstream ignored;
  const SettingsFile last = parseSettings(more, "f", ignored);
  FUZZ_CHECK(last.cipherKey == std::string("24680"));
  FUZZ_CHECK(last.preferences.speed == 250);
  return 0;
}
