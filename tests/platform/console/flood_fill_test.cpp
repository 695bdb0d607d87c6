// The flood fill, filling whole runs of a row at a time, against the plainest
// fill there is: pixel by pixel to its four neighbours. Over every kind of
// shape the game fills and the awkward ones, both leave the very same screen
// and count the very same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/framebuffer.h"

namespace grendara {
namespace {

// Each shape is drawn once, and for each of its seeds and colour pairs floodFill runs on a fresh
// copy of the Framebuffer while plainFill runs on a copy of its bare pixels; then counts and
// pixels are compared. The second test keeps one Framebuffer through 300 fills, so each disc meets
// what the earlier ones left. plainFill calls nothing of the Framebuffer, which keeps the two
// answers independent. The scattered shapes come from fixed number sequences, so a failure comes
// back on every run.
constexpr int kWall = 15;

// The reference: every pixel reached through its four neighbours, none of
// the border colour, takes the fill colour. Returns the pixels written.
long plainFill(std::vector<std::uint8_t>& px, int w, int h, int x, int y, int fill, int border) {
  // A seed off the screen or on the border colour writes nothing and counts 0.
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  auto at = [&](int px_, int py_) { return static_cast<std::size_t>(py_) * w + px_; };
  if (px[at(x, y)] == border) return 0;
  // These marks, not the colours, end the fill: with fill 4 up to border 15 a written pixel is
  // still no border and would be pushed again without end. They also let pixels that had the fill
  // colour beforehand be crossed and counted.
  std::vector<std::uint8_t> seen(px.size(), 0);
  std::vector<std::pair<int, int>> stack = {{x, y}};
  seen[at(x, y)] = 1;
  long written = 0;
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    px[at(cx, cy)] = static_cast<std::uint8_t>(fill);
    ++written;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int nx = cx + s[0], ny = cy + s[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      if (seen[at(nx, ny)] || px[at(nx, ny)] == border) continue;
      // Marked when pushed, not when popped, so a pixel reached from two sides is stacked and
      // counted once.
      seen[at(nx, ny)] = 1;
      stack.push_back({nx, ny});
    }
  }
  return written;
}

void ring(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  fb.drawLine(x1, y1, x2, y1, colour);
  fb.drawLine(x2, y1, x2, y2, colour);
  fb.drawLine(x2, y2, x1, y2, colour);
  fb.drawLine(x1, y2, x1, y1, colour);
}

// A square spiral walled in `colour`, winding in to the middle of the box.
void spiral(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  int step = 0;
  while (x2 - x1 > 3 && y2 - y1 > 3) {
    fb.drawLine(x1, y1, x2, y1, colour);
    fb.drawLine(x2, y1, x2, y2, colour);
    fb.drawLine(x2, y2, x1, y2, colour);
    // The left side stops at y1 + 3, leaving a two-pixel doorway at y1 + 1 and y1 + 2; the stub
    // below it joins the next turn's top wall, so the corridor is one long path from the outside
    // inwards.
    fb.drawLine(x1, y2, x1, y1 + 3, colour);
    fb.drawLine(x1, y1 + 3, x1 + 3 + step % 2, y1 + 3, colour);
    x1 += 3;
    y1 += 3;
    x2 -= 3;
    y2 -= 3;
    ++step;
  }
}

// Scattered wall pixels, the same every run.
void noise(Framebuffer& fb, int percent, unsigned seed) {
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) {
      // Unsigned arithmetic wraps, so the sequence is well defined. From seed 1 the first value is
      // 1103527590; its upper bits give 16838, and 38 is not below 20, so at 20 percent pixel
      // (0,0) stays open.
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 100 < static_cast<unsigned>(percent)) fb.plotPoint(x, y, kWall);
    }
  }
}

// A picture to draw in the given screen mode, and the points from which it is filled, each on its
// own copy.
struct Shape {
  const char* name;
  int mode;
  std::function<void(Framebuffer&)> draw;
  std::vector<std::pair<int, int>> seeds;
};

std::vector<Shape> shapes() {
  return {
      {"an empty play screen", 8, [](Framebuffer&) {}, {{320, 75}, {0, 0}, {639, 199}, {0, 199}}},
      {"an empty menu screen", 9, [](Framebuffer&) {}, {{10, 10}}},
      {"an empty 256-colour screen", 13, [](Framebuffer&) {}, {{319, 0}}},
      {"the reload disc",
       8,
       [](Framebuffer& fb) { fb.drawEllipse(620, 25, 15, kWall); },
       {{620, 25}, {620, 10}, {0, 0}}},
      {"discs of every size the game draws, some over an edge",
       8,
       [](Framebuffer& fb) {
         for (int r = 1; r <= 70; r += 3)
           fb.drawEllipse((r * 97) % 700 - 30, (r * 41) % 170, r, kWall);
       },
       {{-30 + 97 % 700, 41}, {4, 123}, {600, 5}, {320, 190}}},
      {"rings inside rings: a region with holes",
       8,
       [](Framebuffer& fb) {
         // The innermost ring spans 170,90 to 330,110 and holds the box, so a fill from 239,100
         // must go round it.
         for (int i = 0; i < 8; ++i)
           ring(fb, 100 + 10 * i, 20 + 10 * i, 400 - 10 * i, 180 - 10 * i, kWall);
         fb.fillBox(240, 95, 260, 105, kWall);
       },
       {{105, 25}, {250, 60}, {239, 100}, {0, 0}}},
      {"a square spiral",
       8,
       [](Framebuffer& fb) { spiral(fb, 50, 10, 350, 190, kWall); },
       {{52, 190}, {200, 100}, {55, 15}, {500, 100}}},
      {"a comb whose teeth hang from the top",
       8,
       [](Framebuffer& fb) {
         // The gaps are three pixels wide and meet only below the teeth, which end between rows
         // 184 and 190.
         for (int x = 3; x < 640; x += 4) fb.drawLine(x, 0, x, 190 - x % 7, kWall);
       },
       {{1, 0}, {638, 0}, {5, 100}}},
      {"a comb standing up from the bottom, open at the top",
       8,
       [](Framebuffer& fb) {
         // The slots are one pixel wide, so a fill from 1,199 must climb to the top rows before it
         // can go down the others.
         for (int x = 0; x < 640; x += 2) fb.drawLine(x, 199, x, 3 + x % 5, kWall);
       },
       {{1, 199}, {639, 199}, {320, 0}}},
      {"a zig-zag corridor",
       8,
       [](Framebuffer& fb) {
         // The walls leave six pixels open by turns at the left and at the right, so the whole
         // screen is one winding region.
         for (int y = 4; y < 200; y += 4)
           fb.drawLine(y % 8 == 0 ? 0 : 6, y, y % 8 == 0 ? 633 : 639, y, kWall);
       },
       {{320, 2}, {639, 199}, {100, 101}}},
      {"runs of every length at every offset in a row",
       8,
       [](Framebuffer& fb) {
         int x = 0;
         // Walls fall at 0, 2, 5, 9 and so on, leaving runs of 1, 2, 3 up to 18 pixels, then two
         // walls side by side before the lengths start over.
         for (int len = 1; x < 640; ++len) {
           fb.plotPoint(x, 50, kWall);
           x += len % 19 + 1;
         }
         fb.drawLine(0, 49, 639, 49, kWall);
         fb.drawLine(0, 51, 639, 51, kWall);
       },
       {{2, 50}, {320, 50}, {638, 50}}},
      {"a checkerboard: neighbours only at the corners",
       8,
       [](Framebuffer& fb) {
         // The seed 1,2 has walls on all four sides: up to border 15 just one pixel may be filled,
         // and a step across a corner would show in the count.
         for (int y = 0; y < 40; ++y)
           for (int x = 0; x < 40; ++x)
             if ((x + y) % 2 == 0) fb.plotPoint(x, y, kWall);
         ring(fb, 0, 0, 40, 40, kWall);
       },
       {{1, 2}, {3, 6}, {100, 100}}},
      {"sparse noise", 8, [](Framebuffer& fb) { noise(fb, 20, 1); }, {{320, 100}, {0, 0}}},
      {"dense noise: many small pockets",
       8,
       [](Framebuffer& fb) { noise(fb, 45, 7); },
       {{320, 100}, {5, 5}, {639, 0}, {100, 150}}},
      {"noise on the tall menu screen", 9, [](Framebuffer& fb) { noise(fb, 30, 3); }, {{320, 175}}},
      {"other colours inside, the fill colour among them",
       8,
       [](Framebuffer& fb) {
         ring(fb, 10, 10, 300, 150, kWall);
         fb.fillBox(20, 20, 150, 140, 4);  // already the fill colour, and a wall of it
         fb.drawLine(151, 11, 151, 149, 4);
         // Drawn last, this row cuts through the box and the upright line, so up to border 4 it is
         // a passage one pixel high.
         fb.drawLine(11, 80, 299, 80, 2);
         fb.plotPoint(200, 40, 9);
       },
       {{30, 30}, {200, 100}, {10, 10}}},
      {"seeds on the wall, beside it and off the screen",
       8,
       [](Framebuffer& fb) { fb.drawLine(0, 100, 639, 100, kWall); },
       {{320, 100}, {320, 99}, {-1, 50}, {640, 50}, {5, -1}, {5, 200}}},
  };
}

TEST(FloodFill, RunByRunFillsExactlyWhatAPixelByPixelFillDoes) {
  struct Colours {
    int fill, border;
  };
  // The game's own fills, border and fill one colour; a fill of another
  // colour than its border; and one whose colour is already in the region.
  const Colours colours[] = {{kWall, kWall}, {1, kWall}, {4, kWall}, {kWall, 4}};
  for (const Shape& shape : shapes()) {
    Framebuffer drawn;
    drawn.setMode(*screenModeByNumber(shape.mode));
    shape.draw(drawn);
    for (const auto& [x, y] : shape.seeds) {
      for (const Colours& c : colours) {
        // A fresh copy, so no fill starts from the result of another.
        Framebuffer fb = drawn;
        std::vector<std::uint8_t> expected = fb.pixels();
        const long expectedCount =
            plainFill(expected, fb.width(), fb.height(), x, y, c.fill, c.border);
        const DrawCost cost = fb.floodFill(x, y, c.fill, c.border);
        SCOPED_TRACE(std::string(shape.name) + ", seed " + std::to_string(x) + "," +
                     std::to_string(y) + ", fill " + std::to_string(c.fill) + " up to " +
                     std::to_string(c.border));
        EXPECT_EQ(cost.pixels, expectedCount);
        // Only the first differing pixel is reported; in a 640-pixel row, offset 64320 is 320,100.
        if (fb.pixels() == expected) continue;
        const auto [mine, theirs] =
            std::mismatch(fb.pixels().begin(), fb.pixels().end(), expected.begin());
        const long at = mine - fb.pixels().begin();
        ADD_FAILURE() << "first difference at " << at % fb.width() << "," << at / fb.width() << ": "
                      << int{*mine} << " where the plain fill left " << int{*theirs};
      }
    }
  }
}

TEST(FloodFill, FillingTheSameRegionAgainAndAgainStaysExact) {
  // The inferno's discs fall on each other: fills over the last fills.
  Framebuffer fb;
  unsigned seed = 5;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Different bits serve x and y, and both stay on the screen: the first disc is centred at
    // 184,115.
    const int x = static_cast<int>((seed >> 8) % 640), y = static_cast<int>((seed >> 20) % 150);
    const int colour = i % 2 ? 14 : 4;
    fb.drawEllipse(x, y, 20, colour);
    // Taken after the outline is drawn and before the fill, so both fills start from the same
    // picture. A centre already in this disc's colour must count 0 in both.
    std::vector<std::uint8_t> expected = fb.pixels();
    const long expectedCount = plainFill(expected, 640, 200, x, y, colour, colour);
    // A failure stops the test, since every later disc builds on this picture.
    ASSERT_EQ(fb.floodFill(x, y, colour, colour).pixels, expectedCount) << "disc " << i;
    ASSERT_TRUE(fb.pixels() == expected) << "disc " << i;
  }
}

}  // namespace
}  // namespace grendara
