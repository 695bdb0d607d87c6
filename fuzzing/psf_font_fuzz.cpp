// The console fonts: any bytes either make a PSF font whose every character
// shows a whole glyph, or are refused with a reason. Gzip data goes the way
// the game's font files go: written as the 8x8 console font of a font
// directory and loaded from there, which is the only way to the decompressor.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/console/psf_font.h"

using namespace grendara;

namespace {

// Characters every font is asked for: the ends of the ranges, the ones the
// replacement glyph is chosen by, and a few the game prints.
constexpr char32_t kAskedFor[] = {0,      U' ',    U'?',     U'A',     0x7F,      0xFF,
                                  0x100,  0x1FF,   0x200,    0x2588,   0xFFFD,    0xFFFE,
                                  0xFFFF, 0x10000, 0x10FFFF, 0x110000, 0xFFFFFFFF};

void checkFont(const PsfFont& font, std::span<const std::uint8_t> bytes) {
  FUZZ_CHECK(font.width() >= 1 && font.width() <= 256);
  FUZZ_CHECK(font.height() >= 1 && font.height() <= 256);
  FUZZ_CHECK(font.glyphCount() >= 1);
  const std::size_t glyphBytes = static_cast<std::size_t>(font.height()) * font.bytesPerRow();
  // Asking for a character reads its whole glyph, so a glyph outside the
  // bitmaps shows as a heap overflow.
  static volatile unsigned sink;
  const auto show = [&](char32_t ch) {
    const auto glyph = font.glyph(ch);
    FUZZ_CHECK(glyph.size() == glyphBytes);
    for (std::uint8_t b : glyph) sink = sink + b;
  };
  for (char32_t ch : kAskedFor) show(ch);
  // And characters the bytes themselves suggest, such as the table's own.
  for (std::size_t at = 0; at + 2 <= bytes.size() && at < 64; at += 2)
    show(static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8));
}

// A directory of its own for the font files of this process.
const std::filesystem::path& fontDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "grendara_fonts_XXXXXX");
    if (!::mkdtemp(pattern.data())) std::abort();
    std::filesystem::path made = pattern;
    // The 8x14 font is always a sound one: 256 glyphs of 14 rows, no table.
    std::vector<char> font14 = {0x36, 0x04, 0x00, 14};
    font14.resize(4 + 256 * 14, 0x18);
    std::ofstream(made / "Lat15-VGA14.psf.gz", std::ios::binary)
        .write(font14.data(), font14.size());
    return made;
  }();
  return directory;
}

void loadFromDirectory(std::span<const std::uint8_t> bytes) {
  const auto& directory = fontDirectory();
  {
    std::ofstream out(directory / "Lat15-VGA8.psf.gz", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::string error;
  const auto fonts = ConsoleFonts::load(directory.string(), &error);
  if (!fonts) {
    FUZZ_CHECK(error.find("Lat15-VGA8.psf.gz") != std::string::npos);
    return;
  }
  FUZZ_CHECK(fonts->font8.width() == 8 && fonts->font8.height() == 8);
  FUZZ_CHECK(fonts->font14.width() == 8 && fonts->font14.height() == 14);
  checkFont(fonts->font8, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
    loadFromDirectory(bytes);
    return 0;
  }
  std::string error;
  const auto font = PsfFont::parse(bytes, &error);
  if (!font) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(!PsfFont::parse(bytes, nullptr));
    return 0;
  }
  checkFont(*font, bytes);
  return 0;
}
