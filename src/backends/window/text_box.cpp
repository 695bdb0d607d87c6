// The box's frame and its letters, from the console's 8x8 font.
#include "backends/window/text_box.h"

#include <algorithm>

#include "platform/input/key_help.h"

namespace grendara {
namespace {

// Lays out lines of text as a box and paints it into an RGB buffer. drawTextBox takes the
// rectangle from textBox, fills frame and ground, then sets the letters on top, so that order
// matters. Its pixels all go through put, which drops those outside the picture, so a box too
// large is cut at the edges. This padding is in pixels on each side and includes the one-pixel
// frame.
constexpr int kPad = 4;
// The keys' words start in this text column.
constexpr std::size_t kKeyColumn = 16;
constexpr std::uint8_t kInk[3] = {255, 255, 255};
constexpr std::uint8_t kPaper[3] = {0, 0, 170};

void put(std::vector<std::uint8_t>& rgb, int width, int height, int x, int y,
         const std::uint8_t* colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Three bytes a pixel, row after row: in a picture 320 wide, x 2 and y 1 start at byte (320 + 2)
  // * 3 = 966.
  std::copy(colour, colour + 3, &rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
}

}  // namespace

Rect textBox(const std::vector<std::string>& lines, const PsfFont& font, int width, int height,
             BoxPlace place) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  // One cell is counted per byte of the longest line: with an 8x8 font, "Muted" alone takes 5 * 8
  // + 8 = 48 by 16 pixels.
  const int w = static_cast<int>(longest) * font.width() + 2 * kPad;
  const int h = static_cast<int>(lines.size()) * font.height() + 2 * kPad;
  const int y = place == BoxPlace::middle ? (height - h) / 2 : font.height();
  return {(width - w) / 2, y, w, h};
}

void drawTextBox(std::vector<std::uint8_t>& rgb, int width, int height,
                 const std::vector<std::string>& lines, const PsfFont& font, BoxPlace place) {
  // A buffer too small for the stated size is left untouched, since put checks only against width
  // and height.
  if (rgb.size() < static_cast<std::size_t>(width) * height * 3) return;
  const Rect box = textBox(lines, font, width, height, place);
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      const bool edge =
          y == box.y || y == box.y + box.h - 1 || x == box.x || x == box.x + box.w - 1;
      put(rgb, width, height, x, y, edge ? kInk : kPaper);
    }
  for (std::size_t row = 0; row < lines.size(); ++row)
    for (std::size_t column = 0; column < lines[row].size(); ++column) {
      // Without the cast, bytes from 128 up would be negative where char is signed.
      const auto glyph = font.glyph(static_cast<unsigned char>(lines[row][column]));
      const int left = box.x + kPad + static_cast<int>(column) * font.width();
      const int top = box.y + kPad + static_cast<int>(row) * font.height();
      for (int gy = 0; gy < font.height(); ++gy)
        for (int gx = 0; gx < font.width(); ++gx) {
          // Eight pixels share a byte, the leftmost in the highest bit: gx 10 is bit 0x20 of the
          // row's second byte. Bits past the glyph's end count as unlit.
          const auto at = static_cast<std::size_t>(gy * font.bytesPerRow() + gx / 8);
          if (at < glyph.size() && (glyph[at] & (0x80 >> (gx % 8))))
            put(rgb, width, height, left + gx, top + gy, kInk);
        }
    }
}

std::vector<std::string> keysOverlayLines() {
  std::vector<std::string> lines{"Keys of play"};
  for (const KeyHelp& key : playKeys()) lines.push_back(keyHelpLine(key, kKeyColumn));
  lines.insert(lines.end(), {"", "Keys of the window"});
  for (const KeyHelp& key : windowKeys()) lines.push_back(keyHelpLine(key, kKeyColumn));
  lines.insert(lines.end(), {"", "F1 or Escape: back to the game"});
  return lines;
}

}  // namespace grendara
