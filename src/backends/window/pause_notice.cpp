// The notice's box and its word in letters of the console's own 8x8 size.
#include "backends/window/pause_notice.h"

#include <algorithm>
#include <array>

namespace grendara {
namespace {

// Paints a small framed box with one word straight into an RGB picture. pauseNoticeBox works out
// the centred box from the picture's size; drawPauseNotice takes that box, fills it with border
// and paper, then lays the letters on top, so the fill has to come first. Nothing is kept between
// calls, and the pixels underneath are overwritten, so a caller that wants them back needs its own
// copy.
constexpr int kGlyph = 8;
constexpr int kPadX = 8, kPadY = 4;

// The letters of "Paused", a row of eight pixels a string.
using Glyph = std::array<const char*, kGlyph>;
constexpr std::array<Glyph, 6> kWord{{
    {"######..", "##...##.", "##...##.", "######..", "##......", "##......", "##......",
     "........"},
    {"........", "........", ".#####..", ".....##.", ".######.", "##...##.", ".######.",
     "........"},
    {"........", "........", "##...##.", "##...##.", "##...##.", "##...##.", ".######.",
     "........"},
    {"........", "........", ".######.", "##......", ".#####..", ".....##.", "######..",
     "........"},
    {"........", "........", ".#####..", "##...##.", "#######.", "##......", ".#####..",
     "........"},
    {".....##.", ".....##.", ".######.", "##...##.", "##...##.", "##...##.", ".######.",
     "........"},
}};

// Bright white on the PC's blue, framed in white.
constexpr std::uint8_t kInk[3] = {255, 255, 255};
constexpr std::uint8_t kPaper[3] = {0, 0, 170};

// Rows are packed three bytes a pixel with no padding, and nothing here checks bounds: the caller
// keeps x and y inside the picture.
void put(std::vector<std::uint8_t>& rgb, int width, int x, int y, const std::uint8_t* colour) {
  std::copy(colour, colour + 3, &rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
}

}  // namespace

Rect pauseNoticeBox(int width, int height) {
  // Six letters of 8 pixels and 8 of padding on either side make 64; the height comes to 16. In a
  // 320x200 picture the box starts at x 128, y 92.
  const int w = static_cast<int>(kWord.size()) * kGlyph + 2 * kPadX;
  const int h = kGlyph + 2 * kPadY;
  return {(width - w) / 2, (height - h) / 2, w, h};
}

void drawPauseNotice(std::vector<std::uint8_t>& rgb, int width, int height) {
  const Rect box = pauseNoticeBox(width, height);
  if (box.x < 0 || box.y < 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3) return;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      const bool edge =
          y == box.y || y == box.y + box.h - 1 || x == box.x || x == box.x + box.w - 1;
      put(rgb, width, x, y, edge ? kInk : kPaper);
    }
  for (std::size_t letter = 0; letter < kWord.size(); ++letter)
    for (int row = 0; row < kGlyph; ++row)
      for (int column = 0; column < kGlyph; ++column)
        if (kWord[letter][static_cast<std::size_t>(row)][column] == '#')
          put(rgb, width, box.x + kPadX + static_cast<int>(letter) * kGlyph + column,
              box.y + kPadY + row, kInk);
}

}  // namespace grendara
