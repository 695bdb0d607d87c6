// The PC's VGA text fonts, read from the console-setup PSF files (PSF1 or
// PSF2, plain or gzip-compressed), with their Unicode tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace grendara {

class PsfFont {
 public:
  // Reads a .psf or .psf.gz file; nullopt with `error` set when it cannot.
  static std::optional<PsfFont> load(const std::string& path, std::string* error = nullptr);
  // Parses the bytes of an uncompressed PSF1 or PSF2 font.
  static std::optional<PsfFont> parse(std::span<const std::uint8_t> bytes,
                                      std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  int bytesPerRow() const { return (width_ + 7) / 8; }
  int glyphCount() const { return glyphCount_; }
  // The bitmap rows of the glyph that shows this Unicode character (a
  // replacement glyph when the font has none).
  std::span<const std::uint8_t> glyph(char32_t ch) const;

 private:
  // The glyph index of a character, when the font has one for it.
  std::optional<int> lookup(char32_t ch) const;

  int width_ = 8, height_ = 8, glyphCount_ = 0, bytesPerGlyph_ = 8;
  bool hasUnicodeTable_ = false;
  int replacement_ = 0;  // the glyph shown for characters the font lacks
  // The glyph of every character below 256, looked up once: all of the game's own text.
  std::array<int, 256> latin_{};
  std::vector<std::uint8_t> bitmaps_;
  std::unordered_map<char32_t, int> unicode_;
};

// The 8x8 and 8x14 fonts of the VGA console, found in the font directory;
// nullopt with `error` set when a file is missing.
struct ConsoleFonts {
  PsfFont font8;   // 8x8 cells: modes 7, 8 and 13
  PsfFont font14;  // 8x14 cells: mode 9
  static std::optional<ConsoleFonts> load(const std::string& directory, std::string* error);
};

}  // namespace grendara
