// Reading text back off the screen or a screenshot: each character cell is
// matched against the font's printable ASCII glyphs (any pixel that is not
// black counts as ink).
#pragma once

#include <string>

#include "platform/console/framebuffer.h"
#include "platform/console/psf_font.h"
#include "support/run_game.h"

namespace grendara::testing {

// The text in `length` cells from (row, column); `ink(x, y)` tells whether
// a pixel is lit. Cells are 8 pixels wide and `cellHeight` high.
template <typename Ink>
std::string readCells(const ConsoleFonts& fonts, int cellHeight, int row, int column, int length,
                      Ink ink) {
  const PsfFont& font = cellHeight == 14 ? fonts.font14 : fonts.font8;
  constexpr int cellWidth = 8;
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int x0 = (column - 1 + i) * cellWidth, y0 = (row - 1) * cellHeight;
    char found = '?';
    for (char32_t ch = 32; ch < 127; ++ch) {
      auto rows = font.glyph(ch);
      bool same = true;
      for (int y = 0; y < cellHeight && same; ++y)
        for (int x = 0; x < cellWidth && same; ++x) {
          const bool set = (rows[y * font.bytesPerRow() + x / 8] >> (7 - x % 8)) & 1;
          same = set == ink(x0 + x, y0 + y);
        }
      if (same) {
        found = static_cast<char>(ch);
        break;
      }
    }
    text += found;
  }
  return text;
}

inline std::string textAt(const Framebuffer& screen, const ConsoleFonts& fonts, int row, int column,
                          int length) {
  return readCells(fonts, screen.mode().cellHeight, row, column, length,
                   [&](int x, int y) { return screen.pixel(x, y) != 0; });
}

// The same off a screenshot, whose height tells the cell height (350: 14).
inline std::string textAt(const Picture& picture, const ConsoleFonts& fonts, int row, int column,
                          int length) {
  const int cellHeight = picture.height == 350 ? 14 : 8;
  return readCells(fonts, cellHeight, row, column, length, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
    return picture.at(x, y) != std::array<std::uint8_t, 3>{0, 0, 0};
  });
}

}  // namespace grendara::testing
