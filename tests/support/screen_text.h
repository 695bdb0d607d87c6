// Reading text back off the screen: each character cell is matched against
// the font's printable ASCII glyphs (any non-black pixel counts as ink).
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "platform/psf_font.h"

namespace grendara::testing {

inline std::string textAt(const Framebuffer& screen, const ConsoleFonts& fonts, int row, int column,
                          int length) {
  const ScreenMode& m = screen.mode();
  const PsfFont& font = m.cellHeight == 14 ? fonts.font14 : fonts.font8;
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int x0 = (column - 1 + i) * m.cellWidth, y0 = (row - 1) * m.cellHeight;
    char found = '?';
    for (char32_t ch = 32; ch < 127; ++ch) {
      auto rows = font.glyph(ch);
      bool same = true;
      for (int y = 0; y < m.cellHeight && same; ++y)
        for (int x = 0; x < m.cellWidth && same; ++x) {
          const bool ink = (rows[y * font.bytesPerRow() + x / 8] >> (7 - x % 8)) & 1;
          same = ink == (screen.pixel(x0 + x, y0 + y) != 0);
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

}  // namespace grendara::testing
