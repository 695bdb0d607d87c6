// Saved games as the gun store reads them: a file of 18 numbers split by
// blanks, commas or line ends, read on a headless platform. Whatever the file
// holds, at most 18 game numbers come back, and printed again in print zones
// they read back the same. The one place that knows how the platform is built.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/headless_backend.h"
#include "platform/pacing.h"
#include "platform/platform.h"

using namespace grendara;

namespace {

constexpr int kSavedNumbers = 18;

struct Headless {
  HeadlessBackend backend;
  ConsoleFonts fonts = load();
  Platform platform{backend, fonts, kPacing};
  std::string file = temporaryFile();

  static ConsoleFonts load() {
    std::string error;
    auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
    if (!fonts) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return std::move(*fonts);
  }
  static std::string temporaryFile() {
    std::string pattern = std::filesystem::temp_directory_path() / "grendara_save_XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    return pattern;
  }
};

Headless& headless() {
  static Headless h;
  return h;
}

std::vector<int> readNumbers(Platform& platform, const std::string& file) {
  platform.openTextFile(file, FileMode::reading);
  const std::vector<Int16> read = platform.readNumbersFromFile(kSavedNumbers);
  platform.closeAllFiles();
  return std::vector<int>(read.begin(), read.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Headless& h = headless();
  {
    std::ofstream out(h.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<int> numbers = readNumbers(h.platform, h.file);
  FUZZ_CHECK(numbers.size() <= kSavedNumbers);

  // Written back the way the store writes a save: print zones, then a line end.
  h.platform.openTextFile(h.file, FileMode::writing);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    h.platform.printToFile(numbers[i],
                           i + 1 < numbers.size() ? FileEnding::nextZone : FileEnding::lineEnd);
  h.platform.closeAllFiles();
  FUZZ_CHECK(readNumbers(h.platform, h.file) == numbers);
  return 0;
}
