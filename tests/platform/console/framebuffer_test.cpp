// Tests of the graphics console's framebuffer: modes, the background mapping,
// and every drawing primitive, with their clipping and their pixel counts.
#include "platform/console/framebuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace grendara {
namespace {

constexpr double kPi = std::numbers::pi;

// The optional from the mode lookup is dereferenced unchecked, so the number has to be 7, 8, 9 or
// 13. Another number gives an empty optional and undefined behaviour rather than a failed test.
Framebuffer inMode(int number) {
  Framebuffer fb;
  fb.setMode(*screenModeByNumber(number));
  return fb;
}

// Pixels of `colour` in the rectangle (corners included, clipped to the screen).
long countColour(const Framebuffer& fb, int colour, int x1, int y1, int x2, int y2) {
  long n = 0;
  // Clamping both loops keeps fb.pixel() to on-screen coordinates, and a rectangle wholly off the
  // screen gives an empty loop and a count of 0. The corners must come in order, x1 <= x2 and y1
  // <= y2, since a swapped pair also counts as 0.
  for (int y = std::max(0, y1); y <= std::min(fb.height() - 1, y2); ++y) {
    for (int x = std::max(0, x1); x <= std::min(fb.width() - 1, x2); ++x) {
      if (fb.pixel(x, y) == colour) ++n;
    }
  }
  return n;
}

long countColour(const Framebuffer& fb, int colour) {
  return countColour(fb, colour, 0, 0, fb.width() - 1, fb.height() - 1);
}

// Works on the stored colour indexes, so a pixel of index 0 counts as blank even when a background
// colour is displayed in its place.
long countNonZero(const Framebuffer& fb) {
  return fb.width() * fb.height() - countColour(fb, 0);
}

// The bounds start inside out, so the first matching pixel sets all four of them. If the colour is
// nowhere on the screen they stay at INT_MAX and INT_MIN, which no expected edge in these tests
// equals.
struct Extent {
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
};

Extent extentOf(const Framebuffer& fb, int colour) {
  Extent e;
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) {
      if (fb.pixel(x, y) != colour) continue;
      e.minX = std::min(e.minX, x);
      e.maxX = std::max(e.maxX, x);
      e.minY = std::min(e.minY, y);
      e.maxY = std::max(e.maxY, y);
    }
  }
  return e;
}

// ---- modes, palette, background ----

TEST(FramebufferModes, FourModesWithTheirSizesAndNoOthers) {
  struct Case {
    int number, width, height, colours, columns, cellHeight;
  };
  // The text grid has to tile the picture exactly: 80 columns of 8 pixels make 640, 40 make 320,
  // and 25 rows of 8 or 14 pixels make 200 or 350.
  for (const Case& c : {Case{8, 640, 200, 16, 80, 8}, Case{9, 640, 350, 16, 80, 14},
                        Case{7, 320, 200, 16, 40, 8}, Case{13, 320, 200, 256, 40, 8}}) {
    SCOPED_TRACE(c.number);
    const auto m = screenModeByNumber(c.number);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->width, c.width);
    EXPECT_EQ(m->height, c.height);
    EXPECT_EQ(m->colours, c.colours);
    EXPECT_EQ(m->textColumns, c.columns);
    EXPECT_EQ(m->textRows, 25);
    EXPECT_EQ(m->cellWidth, 8);
    EXPECT_EQ(m->cellHeight, c.cellHeight);
  }
  for (int other : {0, 1, 2, 12, 14}) EXPECT_FALSE(screenModeByNumber(other).has_value());
}

TEST(FramebufferModes, StartsInPlayModeWithTheLastPointAtTheCentre) {
  Framebuffer fb;
  EXPECT_EQ(fb.mode().number, 8);
  EXPECT_EQ(fb.pixels().size(), 640u * 200u);
  EXPECT_EQ(fb.lastX(), 320);
  EXPECT_EQ(fb.lastY(), 100);
}

TEST(FramebufferModes, SwitchingModeBlanksTheScreenAndCentresTheLastPoint) {
  Framebuffer fb;
  // Painting the whole screen and then moving the last point off the centre gives the mode switch
  // something to undo. On a fresh framebuffer the checks below could pass without any reset.
  fb.fillBox(0, 0, 639, 199, 9);
  fb.plotPoint(3, 4, 1);
  fb.setMode(*screenModeByNumber(9));
  EXPECT_EQ(fb.width(), 640);
  EXPECT_EQ(fb.height(), 350);
  EXPECT_EQ(countColour(fb, 0), 640 * 350);
  EXPECT_EQ(fb.lastX(), 320);
  EXPECT_EQ(fb.lastY(), 175);
}

TEST(FramebufferModes, ColoursAreMaskedToTheModesColourCount) {
  Framebuffer play = inMode(8);
  play.plotPoint(5, 5, 17);
  EXPECT_EQ(play.pixel(5, 5), 1) << "17 in a 16-colour mode is colour 1";
  Framebuffer vga = inMode(13);
  vga.plotPoint(5, 5, 17);
  EXPECT_EQ(vga.pixel(5, 5), 17);
  // 456 lies beyond even the 256 colours of this mode, and keeping its low eight bits leaves 200.
  // In the 16-colour mode above, the low four bits of 17 leave 1.
  vga.plotPoint(6, 5, 256 + 200);
  EXPECT_EQ(vga.pixel(6, 5), 200);
}

TEST(FramebufferPalette, TheSixteenPcColours) {
  const auto& p = standardPalette();
  struct Case {
    int index;
    Rgb rgb;
  };
  for (const Case& c :
       {Case{0, {0, 0, 0}}, Case{1, {0, 0, 0xAA}}, Case{2, {0, 0xAA, 0}}, Case{4, {0xAA, 0, 0}},
        Case{6, {0xAA, 0x55, 0}}, Case{7, {0xAA, 0xAA, 0xAA}}, Case{8, {0x55, 0x55, 0x55}},
        Case{9, {0x55, 0x55, 0xFF}}, Case{12, {0xFF, 0x55, 0x55}}, Case{14, {0xFF, 0xFF, 0x55}},
        Case{15, {0xFF, 0xFF, 0xFF}}}) {
    EXPECT_EQ(p[c.index], c.rgb) << "colour " << c.index;
  }
}

TEST(FramebufferPalette, ColoursSixteenToThirtyOneAreARisingGreyRamp) {
  const auto& p = standardPalette();
  EXPECT_EQ(p[16], (Rgb{0, 0, 0}));
  EXPECT_EQ(p[31], (Rgb{255, 255, 255}));
  // The loop starts at 17 because each entry is compared with the one before it. Equal channels
  // make an entry grey, and the strict comparison rules out two equal neighbours in the ramp.
  for (int i = 17; i < 32; ++i) {
    EXPECT_EQ(p[i].r, p[i].g);
    EXPECT_EQ(p[i].g, p[i].b);
    EXPECT_GT(p[i].r, p[i - 1].r) << "grey " << i;
  }
  // The hue wheels begin at pure blue and reach pure red a third of the way round.
  EXPECT_EQ(p[32], (Rgb{0, 0, 255}));
  EXPECT_EQ(p[40], (Rgb{255, 0, 0}));
}

TEST(FramebufferBackground, ColourZeroPixelsShowTheBackgroundWithoutRepainting) {
  Framebuffer fb;
  fb.plotPoint(1, 0, 4);
  fb.plotPoint(2, 0, 15);
  fb.setBackground(1);
  EXPECT_EQ(fb.pixel(0, 0), 0) << "the stored index stays 0";
  EXPECT_EQ(fb.displayColour(0), (Rgb{0, 0, 0xAA}));
  EXPECT_EQ(fb.displayColour(4), (Rgb{0xAA, 0, 0}));
  const std::vector<std::uint8_t> rgb = fb.toRgb();
  ASSERT_EQ(rgb.size(), 640u * 200u * 3u);
  // toRgb() lays the picture out row by row with three bytes to a pixel. Pixel (639, 199) is
  // number 199 * 640 + 639 = 127999, so its bytes begin at 383997 and are the last three of the
  // 384000.
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (Rgb{0, 0, 0xAA})) << "black shows as the blue background";
  EXPECT_EQ(at(639, 199), (Rgb{0, 0, 0xAA}));
  EXPECT_EQ(at(1, 0), (Rgb{0xAA, 0, 0})) << "red is not affected";
  EXPECT_EQ(at(2, 0), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(FramebufferVersion, MovesOnEveryChangeAndNotOnDrawingOffScreen) {
  Framebuffer fb;
  // The starting value of the counter is not assumed. The test compares it before and after each
  // step, and v is taken again where an earlier change would hide the next one.
  std::uint64_t v = fb.version();
  fb.plotPoint(10, 10, 3);
  EXPECT_GT(fb.version(), v);
  v = fb.version();
  fb.plotPoint(-5, 10, 3);
  // Both ends lie above and to the left of the screen, so no pixel of the line can be visible and
  // the version has to stay put, as for the point before it.
  fb.drawLine(-50, -50, -10, -1, 3);
  EXPECT_EQ(fb.version(), v) << "nothing was written";
  fb.setBackground(2);
  EXPECT_GT(fb.version(), v);
  v = fb.version();
  fb.fillBox(0, 0, 639, 199, 5);
  EXPECT_EQ(fb.version(), v + 1) << "one call, one step, however many pixels";
  fb.clear();
  // The box left the counter at v + 1, so comparing with v alone would pass even if clear() did
  // not move it.
  EXPECT_GT(fb.version(), v + 1);
}

// ---- clearing, scrolling, the last point ----

TEST(FramebufferScroll, MovesThePictureUpAndBlanksTheFreedRows) {
  Framebuffer fb;
  fb.plotPoint(5, 10, 7);
  fb.fillBox(0, 199, 639, 199, 2);
  // Row 10 goes to row 7 and row 199 to row 196, while rows 197 to 199 have no source row and
  // become 0.
  fb.scrollUp(3);
  EXPECT_EQ(fb.pixel(5, 7), 7);
  EXPECT_EQ(fb.pixel(5, 10), 0);
  EXPECT_EQ(fb.pixel(0, 196), 2) << "the bottom row moved up three";
  EXPECT_EQ(countColour(fb, 0, 0, 197, 639, 199), 640 * 3);
  // A distance greater than the 200 rows must blank the whole screen, not read rows past the end
  // of the picture.
  fb.scrollUp(500);
  EXPECT_EQ(countColour(fb, 0), 640 * 200);
}

// Every case starts from a new framebuffer, whose last point is (320, 100). The box ends at its
// second corner as given, not at its lower right one, and round shapes and fills leave their
// centre or seed. Points off the screen are kept unclipped, because a turtle may start there and
// walk back in.
TEST(FramebufferLastPoint, EachCallLeavesItWhereTheTurtleShouldStart) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no wrapper type.
    void (*draw)(Framebuffer&);
    int x, y;
  };
  const Case cases[] = {
      {"point", [](Framebuffer& f) { f.plotPoint(10, 20, 1); }, 10, 20},
      {"point off screen", [](Framebuffer& f) { f.plotPoint(-400, 700, 1); }, -400, 700},
      {"line", [](Framebuffer& f) { f.drawLine(1, 2, 30, 40, 1); }, 30, 40},
      {"box", [](Framebuffer& f) { f.fillBox(50, 60, 5, 6, 1); }, 5, 6},
      {"ellipse", [](Framebuffer& f) { f.drawEllipse(100, 50, 20, 1); }, 100, 50},
      {"arc", [](Framebuffer& f) { f.drawArc(90, 40, 20, 1, 0.5, 1.5); }, 90, 40},
      {"fill", [](Framebuffer& f) { f.floodFill(7, 8, 1, 1); }, 7, 8},
      {"fill off screen", [](Framebuffer& f) { f.floodFill(-1, 8, 1, 1); }, -1, 8},
      {"clear",
       [](Framebuffer& f) {
         // Moves the last point away first, so that the centre expected afterwards can come from
         // nothing but clear().
         f.plotPoint(1, 1, 1);
         f.clear();
       },
       320, 100},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    c.draw(fb);
    EXPECT_EQ(fb.lastX(), c.x) << c.what;
    EXPECT_EQ(fb.lastY(), c.y) << c.what;
  }
}

// ---- points, lines, boxes ----

TEST(FramebufferLine, IncludesBothEndsAndOnePixelPerMajorStep) {
  // The expected count is the larger of the two distances plus one, because the line takes one
  // pixel for each step along its longer axis. From (10, 3) to (0, 0) that is 10 + 1 = 11, and a
  // line of no length is still one pixel.
  struct Case {
    int x1, y1, x2, y2;
    long pixels;
  };
  for (const Case& c : {Case{0, 0, 9, 0, 10}, Case{5, 5, 0, 0, 6}, Case{10, 3, 0, 0, 11},
                        Case{3, 0, 0, 12, 13}, Case{7, 7, 7, 7, 1}, Case{20, 30, 20, 10, 21}}) {
    Framebuffer fb;
    const DrawCost cost = fb.drawLine(c.x1, c.y1, c.x2, c.y2, 6);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    EXPECT_EQ(fb.pixel(c.x1, c.y1), 6);
    EXPECT_EQ(fb.pixel(c.x2, c.y2), 6);
    // The screen count and the reported cost are both checked, since a pixel written twice would
    // raise the cost but not the count.
    EXPECT_EQ(countColour(fb, 6), c.pixels);
    EXPECT_EQ(cost.pixels, c.pixels);
  }
}

TEST(FramebufferLine, ShallowLineRoundsToTheNearestRow) {
  Framebuffer fb;
  fb.drawLine(0, 0, 4, 2, 6);
  // y = x / 2 rounded: rows 0, 1 (0.5 rounds up), 1, 2 (1.5 rounds up), 2.
  const int rowAt[] = {0, 1, 1, 2, 2};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(fb.pixel(x, rowAt[x]), 6) << "x " << x;
}

// A line running far off the screen must put exactly the pixels the unclipped
// line has on screen: compare with the same line drawn on a much larger canvas.
TEST(FramebufferLine, ClippingKeepsTheSamePixelsAsTheWholeLine) {
  // The canvas keeps 16 colours, so colour 3 is stored alike on both. With the offset of 700,
  // coordinates from -400 to 1200 become 300 to 1900, which puts every line of the table wholly
  // inside the 2000 x 2000 canvas, where nothing is clipped.
  const ScreenMode big{8, 2000, 2000, 16, 80, 25, 8, 8};
  constexpr int kOffset = 700;
  struct Case {
    int x1, y1, x2, y2;
  };
  // The table mixes slopes, directions and crossed edges. A clipper that moved the start to the
  // screen edge and began its rounding afresh there could choose other rows than the whole line
  // does, most visibly on the slanted cases.
  for (const Case& c :
       {Case{-400, -400, 700, 700}, Case{-400, 150, 1000, 20}, Case{700, -300, -100, 260},
        Case{320, -400, 321, 700}, Case{-400, 199, 1200, 199}, Case{639, -1, 639, 200},
        Case{1200, 150, -400, 150}, Case{100, 260, 100, -300}, Case{-50, 230, 700, 230},
        Case{700, -5, 700, 300}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    Framebuffer screen;
    const DrawCost cost = screen.drawLine(c.x1, c.y1, c.x2, c.y2, 3);
    Framebuffer canvas;
    canvas.setMode(big);
    // Shifting both ends by the same whole number leaves the slope and the rounding unchanged, so
    // canvas pixel (x + 700, y + 700) is the reference for screen pixel (x, y).
    canvas.drawLine(c.x1 + kOffset, c.y1 + kOffset, c.x2 + kOffset, c.y2 + kOffset, 3);
    long expected = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int want = canvas.pixel(x + kOffset, y + kOffset);
        expected += want == 3;
        ASSERT_EQ(screen.pixel(x, y), want) << "at " << x << "," << y;
      }
    }
    EXPECT_EQ(cost.pixels, expected) << "only on-screen pixels are counted";
  }
}

// The distance from INT_MIN to INT_MAX is 4294967295, which does not fit in an int, so the
// clipping arithmetic has to be wider. The second line has x equal to y throughout and shows (0,
// 0) to (199, 199), hence 200 pixels.
TEST(FramebufferLine, EndsFarBeyondTheIntRangeOfTheScreenDoNotOverflow) {
  Framebuffer fb;
  const DrawCost cost = fb.drawLine(INT_MIN, 100, INT_MAX, 100, 2);
  EXPECT_EQ(cost.pixels, 640);
  EXPECT_EQ(countColour(fb, 2, 0, 100, 639, 100), 640);
  EXPECT_EQ(fb.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2).pixels, 200)
      << "the main diagonal crosses every row once";
}

// Both corners belong to the box, so columns 10 to 30 are 21 and rows 20 to 25 are 6, making 126
// pixels whichever corner comes first.
TEST(FramebufferBox, CornersInAnyOrderFillTheSameRectangle) {
  const int corners[4][4] = {
      {10, 20, 30, 25}, {30, 25, 10, 20}, {30, 20, 10, 25}, {10, 25, 30, 20}};
  for (const auto& c : corners) {
    Framebuffer fb;
    const DrawCost cost = fb.fillBox(c[0], c[1], c[2], c[3], 12);
    EXPECT_EQ(cost.pixels, 21 * 6);
    EXPECT_EQ(countColour(fb, 12, 10, 20, 30, 25), 21 * 6);
    EXPECT_EQ(countColour(fb, 12), 21 * 6) << "nothing outside the corners";
  }
}

// ---- clipping of every primitive ----

TEST(FramebufferClipping, FarCoordinatesWriteOnlyOnScreenAndCountOnlyThose) {
  struct Case {
    const char* what;
    DrawCost (*draw)(Framebuffer&);
    long pixels;  // -1: just as many as are on screen
  };
  const Case cases[] = {
      {"point left", [](Framebuffer& f) { return f.plotPoint(-400, 10, 9); }, 0},
      {"point right", [](Framebuffer& f) { return f.plotPoint(700, 10, 9); }, 0},
      {"point above", [](Framebuffer& f) { return f.plotPoint(10, -1, 9); }, 0},
      {"point below", [](Framebuffer& f) { return f.plotPoint(10, 200, 9); }, 0},
      {"box over all", [](Framebuffer& f) { return f.fillBox(-400, -400, 700, 700, 9); }, 128000},
      {"box off right", [](Framebuffer& f) { return f.fillBox(640, 0, 700, 199, 9); }, 0},
      {"box off top", [](Framebuffer& f) { return f.fillBox(0, -400, 639, -1, 9); }, 0},
      {"box over left edge", [](Framebuffer& f) { return f.fillBox(-400, 0, 0, 0, 9); }, 1},
      {"line outside", [](Framebuffer& f) { return f.drawLine(-400, -400, 700, -1, 9); }, 0},
      {"ellipse at corner", [](Framebuffer& f) { return f.drawEllipse(0, 0, 50, 9); }, -1},
      {"ellipse far off", [](Framebuffer& f) { return f.drawEllipse(-400, 700, 60, 9); }, 0},
      {"ellipse round screen", [](Framebuffer& f) { return f.drawEllipse(320, 100, 499, 9); }, 0},
      {"arc at right edge", [](Framebuffer& f) { return f.drawArc(639, 199, 80, 9, 0.0, 2 * kPi); },
       -1},
      {"fill from below", [](Framebuffer& f) { return f.floodFill(10, 200, 9, 15); }, 0},
      {"fill from the left", [](Framebuffer& f) { return f.floodFill(-400, 5, 9, 15); }, 0},
      {"turtle off screen", [](Framebuffer& f) { return f.drawTurtle("bu400 r700 d50", 9); }, 0},
      {"turtle through", [](Framebuffer& f) { return f.drawTurtle("bl400 r1200", 9); }, 640},
      {"put off screen",
       [](Framebuffer& f) {
         const std::int16_t block[] = {2, 2, 0x0909, 0x0909};
         return f.putBlock(700, -400, block);
       },
       0},
      {"put over the corner",
       [](Framebuffer& f) {
         // A 2 x 2 block with two pixels of colour 9 in each word. Placed at (-1, -1), only its
         // bottom right pixel lands on the screen, at (0, 0).
         const std::int16_t block[] = {2, 2, 0x0909, 0x0909};
         return f.putBlock(-1, -1, block);
       },
       1},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    const DrawCost cost = c.draw(fb);
    // The screen was blank, so every pixel of colour 9 comes from this call. A cost that included
    // clipped pixels, or the same pixel twice, would differ from this count.
    const long onScreen = countColour(fb, 9);
    EXPECT_EQ(cost.pixels, onScreen) << c.what;
    if (c.pixels >= 0) {
      EXPECT_EQ(onScreen, c.pixels) << c.what;
    } else {
      EXPECT_GT(onScreen, 0) << c.what << " has a part on screen";
    }
  }
}

TEST(FramebufferClipping, GlyphAcrossEveryEdgeWritesItsOnScreenPart) {
  const std::vector<std::uint8_t> solid(8, 0xFF);
  struct Case {
    int x, y;
    long pixels;
  };
  // What is visible of an 8 x 8 solid cell is columns times rows: 4 x 8 = 32 at x -4 or 636, 8 x 2
  // = 16 at y -6, 8 x 3 = 24 at y 197, and 4 x 4 = 16 in the bottom right corner.
  for (const Case& c : {Case{-4, 10, 32}, Case{636, 10, 32}, Case{10, -6, 16}, Case{10, 197, 24},
                        Case{-400, 700, 0}, Case{636, 196, 16}}) {
    Framebuffer fb;
    fb.drawGlyph(c.x, c.y, 8, 8, solid, 1, 9);
    EXPECT_EQ(countColour(fb, 9), c.pixels) << c.x << "," << c.y;
  }
}

// ---- ellipses ----

TEST(FramebufferEllipse, VerticalRadiusFollowsTheModesAspect) {
  struct Case {
    int mode;
    double radius;
    int rx, ry;
  };
  const Case cases[] = {
      {8, 70, 70, 29},  {8, 24, 24, 10}, {8, 5, 5, 2},      {8, 3, 3, 1},
      {8, 80, 80, 33},  {9, 70, 70, 51}, {9, 30, 30, 22},   {13, 70, 70, 58},
      {13, 24, 24, 20}, {7, 30, 30, 25}, {8, 69.6, 70, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " radius " << c.radius);
    Framebuffer fb = inMode(c.mode);
    const int cx = fb.width() / 2, cy = fb.height() / 2;
    fb.drawEllipse(cx, cy, c.radius, 14);
    const Extent e = extentOf(fb, 14);
    EXPECT_EQ(e.minX, cx - c.rx);
    EXPECT_EQ(e.maxX, cx + c.rx);
    EXPECT_EQ(e.minY, cy - c.ry);
    EXPECT_EQ(e.maxY, cy + c.ry);
    // The four tips of the outline.
    EXPECT_EQ(fb.pixel(cx + c.rx, cy), 14);
    EXPECT_EQ(fb.pixel(cx - c.rx, cy), 14);
    EXPECT_EQ(fb.pixel(cx, cy - c.ry), 14);
    EXPECT_EQ(fb.pixel(cx, cy + c.ry), 14);
  }
}

TEST(FramebufferEllipse, DegenerateRadii) {
  Framebuffer fb;
  DrawCost cost = fb.drawEllipse(100, 50, 0, 3);
  EXPECT_EQ(cost.pixels, 1);
  EXPECT_EQ(fb.pixel(100, 50), 3) << "radius 0 is the centre";

  fb.clear();
  // The height is 5/12 = 0.42, which rounds to 0. Upper and lower halves then share a single row,
  // and its three pixels must not be counted twice.
  cost = fb.drawEllipse(100, 50, 1, 3);  // rx 1, ry 0
  EXPECT_EQ(cost.pixels, 3);
  EXPECT_EQ(countColour(fb, 3, 99, 50, 101, 50), 3) << "a flat outline is one row";

  fb.clear();
  cost = fb.drawEllipse(100, 50, 2.4, 3);  // rx 2, ry 1
  EXPECT_EQ(countColour(fb, 3, 98, 49, 102, 51), cost.pixels);
  EXPECT_EQ(fb.pixel(100, 50), 0) << "the centre is inside, not on the outline";

  fb.clear();
  EXPECT_EQ(fb.drawEllipse(100, 50, -5, 3).pixels, 0);
  // NaN compares false with everything, so a plain test for a radius below zero does not catch it.
  // It has to draw nothing, like the negative radius.
  EXPECT_EQ(fb.drawEllipse(100, 50, std::nan(""), 3).pixels, 0);
  EXPECT_EQ(countNonZero(fb), 0);
}

// An outline built by mirroring one quarter meets itself on the axes, where a careless count would
// include a pixel twice. Radius 150 in mode 13 is 125 high, more than the 100 rows on either side
// of the centre, so clipped outlines are covered too.
TEST(FramebufferEllipse, CountsEachOutlinePixelOnce) {
  for (double radius : {1.0, 2.0, 3.0, 5.0, 12.0, 70.0, 150.0}) {
    for (int mode : {8, 9, 13}) {
      Framebuffer fb = inMode(mode);
      const DrawCost cost = fb.drawEllipse(fb.width() / 2, fb.height() / 2, radius, 5);
      EXPECT_EQ(cost.pixels, countColour(fb, 5)) << "mode " << mode << " radius " << radius;
    }
  }
}

// Snow mounds and the white bear are outlines of every radius from n down to 1:
// together they must cover the whole disc, with no pinholes left between them.
// (In the play mode the radius-1 outline is a short line through the centre.)
TEST(FramebufferEllipse, NestedOutlinesOfEveryRadiusMakeASolidDisc) {
  for (int n : {5, 12, 24, 79}) {
    Framebuffer fb = inMode(8);
    const int cx = 320, cy = 100;
    // Radii shrink in steps of one while the rows shrink by 5/12 of that, so neighbouring outlines
    // often share a height. The gaps between them are most likely where the curve bends.
    for (int r = n; r >= 1; --r) fb.drawEllipse(cx, cy, r, 15);
    const double ry = std::round(n * 5.0 / 12.0);
    long holes = 0;
    for (int y = cy - static_cast<int>(ry); y <= cy + ry; ++y) {
      for (int x = cx - n; x <= cx + n; ++x) {
        const double u = double(x - cx) / n, v = (y - cy) / ry;
        // u and v scale the outline to a circle of radius 1. Pixels at 0.9 or more are left out,
        // because near the rim rounding may rightly put a pixel outside the shape.
        if (u * u + v * v < 0.9 && fb.pixel(x, y) != 15) ++holes;
      }
    }
    EXPECT_EQ(holes, 0) << "radius " << n;
  }
}

// The scenes fill ellipses from their centre: the outline must hold a 4-connected
// fill for every size, also where most of it is off screen.
TEST(FramebufferEllipse, FillFromTheCentreNeverLeaksOut) {
  struct Case {
    int mode, cx, cy;
    double radius;
  };
  std::vector<Case> cases;
  // Small sizes are tried one by one, since there each rounding step is a large part of the
  // outline and a diagonal gap is easiest to miss.
  for (int r = 1; r <= 40; ++r) cases.push_back({8, 320, 100, double(r)});
  for (int r = 1; r <= 40; ++r) cases.push_back({13, 160, 100, double(r)});
  for (double r : {2.0, 3.0, 7.0, 55.0, 123.0}) cases.push_back({9, 320, 175, r});
  // Centres in corners and beside edges leave the outline cut by the screen border, which must
  // then close the region. With radius 499 at (320, 100) the outline is wholly outside and the
  // fill may take the whole screen. The centres are all on the screen, because a fill does not
  // start off it.
  const Case edges[] = {
      {8, 0, 0, 30},      {8, 639, 199, 30},  {8, 639, 0, 100},  {8, 0, 199, 100},
      {8, 5, 100, 60},    {8, 320, 2, 70},    {8, 320, 197, 70}, {8, 0, 0, 499},
      {8, 639, 100, 499}, {8, 320, 100, 499}, {9, 100, 0, 499},  {13, 319, 199, 250},
      {8, 2, 2, 4},
  };
  cases.insert(cases.end(), std::begin(edges), std::end(edges));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << c.mode << " at " << c.cx << "," << c.cy << " radius " << c.radius);
    Framebuffer fb = inMode(c.mode);
    fb.drawEllipse(c.cx, c.cy, c.radius, 15);
    fb.floodFill(c.cx, c.cy, 4, 15);
    const double rx = std::round(c.radius);
    const double ry = std::round(c.radius * 4.0 * fb.height() / (3.0 * fb.width()));
    // With a vertical radius of 0, as for radius 1 in mode 8, the outline is a row through the
    // centre. The seed is then a border pixel and nothing is filled, so the centre is not checked.
    if (rx >= 1 && ry >= 1) {
      EXPECT_EQ(fb.pixel(c.cx, c.cy), 4) << "the inside is filled";
    }
    // Anything clearly beyond the outline must still be blank.
    long leaked = 0;
    for (int y = 0; y < fb.height(); ++y) {
      for (int x = 0; x < fb.width(); ++x) {
        // One pixel is added to each radius so that an outline pixel rounded outwards is not taken
        // for a leak. It also keeps the division valid when ry is 0.
        const double u = (x - c.cx) / (rx + 1), v = (y - c.cy) / (ry + 1);
        if (u * u + v * v > 1.0 && fb.pixel(x, y) == 4) ++leaked;
      }
    }
    EXPECT_EQ(leaked, 0);
  }
}

// ---- arcs ----

TEST(FramebufferArc, WoodsCrownRunsOverTheTopOnly) {
  Framebuffer fb;
  const int cx = 320, cy = 100;
  const DrawCost cost = fb.drawArc(cx, cy, 80, 2, 1.0, 2.0);
  EXPECT_EQ(cost.pixels, countColour(fb, 2));
  EXPECT_EQ(fb.pixel(cx, cy - 33), 2) << "the top of the outline is at angle pi/2";
  EXPECT_EQ(fb.pixel(cx + 43, cy - 28), 2) << "the start, at angle 1";
  EXPECT_EQ(fb.pixel(cx - 33, cy - 30), 2) << "the end, at angle 2";
  const Extent e = extentOf(fb, 2);
  // The limits on the sides and the bottom allow one pixel beyond the computed ends for rounding.
  // The top is exact, because the arc passes through angle pi/2.
  EXPECT_LE(e.maxY, cy - 27) << "nothing of the lower sides";
  EXPECT_LE(e.maxX, cx + 44);
  EXPECT_GE(e.minX, cx - 34);
  EXPECT_EQ(e.minY, cy - 33);
}

TEST(FramebufferArc, StartAfterEndRunsThroughAngleZero) {
  Framebuffer fb;
  const int cx = 320, cy = 100;  // rx 80, ry 33
  // The start is about 5.01, just right of the bottom, and the end 0.5 is above the right tip.
  // Since the start is greater than the end, the arc goes on through a full turn rather than back
  // over the top and the left.
  fb.drawArc(cx, cy, 80, 2, 1.5 * kPi + 0.3, 0.5);
  EXPECT_EQ(fb.pixel(cx + 80, cy), 2) << "angle 0 is on the arc";
  EXPECT_EQ(fb.pixel(cx - 80, cy), 0) << "angle pi is not";
  EXPECT_EQ(fb.pixel(cx, cy - 33), 0) << "the top is not";
  EXPECT_EQ(fb.pixel(cx, cy + 33), 0) << "the bottom is not";
  EXPECT_EQ(countColour(fb, 2, 0, 0, cx, 199), 0) << "the whole arc is right of the centre";
  EXPECT_GT(countColour(fb, 2, cx, cy + 1, 639, 199), 0) << "it has a part below";
  EXPECT_GT(countColour(fb, 2, cx, 0, 639, cy - 1), 0) << "and a part above";
}

TEST(FramebufferArc, EndingAtTwoPiIncludesAngleZero) {
  Framebuffer fb;
  const int cx = 320, cy = 100;  // rx 80, ry 33
  // Folded into one turn, the end 2 pi is 0, which is less than the start. The arc must still
  // cover the lower half and keep both tips, which share the row of the centre.
  fb.drawArc(cx, cy, 80, 2, kPi, 2 * kPi);
  EXPECT_EQ(fb.pixel(cx + 80, cy), 2) << "2 pi is the same point as 0";
  EXPECT_EQ(fb.pixel(cx - 80, cy), 2) << "pi starts the lower half";
  EXPECT_EQ(fb.pixel(cx, cy + 33), 2) << "the bottom";
  EXPECT_EQ(countColour(fb, 2, 0, 0, 639, cy - 1), 0) << "nothing of the upper half";
}

TEST(FramebufferArc, IsPartOfTheFullOutline) {
  const std::pair<double, double> spans[] = {{1.0, 2.0}, {5.0, 0.7}, {0.0, kPi}, {3.0, 6.0}};
  for (double radius : {4.0, 24.0, 80.0}) {
    Framebuffer full;
    full.drawEllipse(320, 100, radius, 1);
    for (const auto& [from, to] : spans) {
      Framebuffer arc;
      arc.drawArc(320, 100, radius, 1, from, to);
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
          if (arc.pixel(x, y) == 1) {
            ASSERT_EQ(full.pixel(x, y), 1) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(FramebufferOutlines, EachDrawsAsOnAFreshScreenWhateverWasDrawnBefore) {
  // Outlines of one size and arcs of one size and angles are worked out once
  // and reused: a mix of them, in any order, must each come out as alone.
  struct Shape {
    int x, y;
    double radius, from, to;  // from = to = -1: the whole outline
  };
  // Neighbouring entries differ in one respect: the centre, an angle, the order of the angles or
  // the radius. Radii 20 and 20.4 both round to 20 across, but in mode 8 their heights before
  // rounding are 8.33 and 8.5, so the width alone does not identify an outline.
  const Shape shapes[] = {
      {320, 100, 80, 1.0, 2.0},   {100, 60, 80, 1.0, 2.0},  {320, 100, 80, 1.0, 1.5},
      {320, 100, 80, 2.0, 1.0},   {5, 100, 20, -1, -1},     {320, 100, 20, -1, -1},
      {639, 199, 20, -1, -1},     {320, 100, 20.4, -1, -1}, {320, 100, 80, 0.5, 2.0},
      {320, 100, 80.4, 0.5, 2.0}, {320, 100, 81, 1.0, 2.0}, {320, 20, 80, 1.0, 2.0}};
  auto draw = [](Framebuffer& fb, const Shape& s, int colour) {
    return s.from < 0 ? fb.drawEllipse(s.x, s.y, s.radius, colour)
                      : fb.drawArc(s.x, s.y, s.radius, colour, s.from, s.to);
  };
  Framebuffer mixed;
  // Going back to mode 8 after mode 9 checks that shapes worked out for one screen height are not
  // used for the other.
  for (int mode : {8, 9, 8}) {
    mixed.setMode(*screenModeByNumber(mode));  // the same radius is another height here
    // In the second round every shape has been drawn in this mode before, so a stored result that
    // was cut by clipping or tied to its first centre would show up here.
    for (int round = 0; round < 2; ++round) {
      for (const Shape& s : shapes) {
        Framebuffer alone = inMode(mode);
        const DrawCost expected = draw(alone, s, 9);
        // Blanks the screen but keeps the same framebuffer, so whatever it remembers from earlier
        // shapes stays in play while the pixels hold just the new one.
        mixed.clear();
        EXPECT_EQ(draw(mixed, s, 9).pixels, expected.pixels)
            << s.x << "," << s.y << " " << s.radius;
        EXPECT_TRUE(mixed.pixels() == alone.pixels()) << s.x << "," << s.y << " " << s.radius;
      }
    }
  }
}

TEST(FramebufferArc, AnglesAreFoldedIntoOneTurn) {
  auto arcPixels = [](double from, double to) {
    Framebuffer fb;
    fb.drawArc(320, 100, 60, 7, from, to);
    return fb.pixels();
  };
  Framebuffer full;
  full.drawEllipse(320, 100, 60, 7);
  // Although 2 pi folds to 0, the span from 0 to 2 pi is a full turn and not the single point at
  // angle 0.
  EXPECT_EQ(arcPixels(0.0, 2 * kPi), full.pixels()) << "0 to 2 pi is the whole outline";
  EXPECT_EQ(arcPixels(1.0 + 2 * kPi, 2.0 + 4 * kPi), arcPixels(1.0, 2.0));
  // The sign is dropped, so -1 means 1 and not 2 pi - 1 = 5.28.
  EXPECT_EQ(arcPixels(-1.0, -2.0), arcPixels(1.0, 2.0)) << "negative angles count by size";
}

// ---- flood fill ----

class FloodFillTest : public testing::Test {
 protected:
  // A square outline in colour 15 from (100, 50) to (200, 150): 99 x 99 inside.
  void SetUp() override {
    fb.drawLine(100, 50, 200, 50, kBorder);
    fb.drawLine(200, 50, 200, 150, kBorder);
    fb.drawLine(200, 150, 100, 150, kBorder);
    fb.drawLine(100, 150, 100, 50, kBorder);
  }
  long inside(int colour) const { return countColour(fb, colour, 101, 51, 199, 149); }
  long outsideNonZero() const {
    return countNonZero(fb) - (99 * 99 - inside(0)) - countColour(fb, kBorder, 100, 50, 200, 150);
  }

  static constexpr int kBorder = 15;
  static constexpr long kInside = 99 * 99;
  Framebuffer fb;
};

TEST_F(FloodFillTest, FillsTheInsideUpToTheBorder) {
  const DrawCost cost = fb.floodFill(150, 100, 4, kBorder);
  EXPECT_EQ(cost.pixels, kInside);
  EXPECT_EQ(inside(4), kInside);
  EXPECT_EQ(fb.pixel(99, 100), 0) << "just outside the left side";
  EXPECT_EQ(fb.pixel(100, 100), kBorder) << "the border keeps its colour";
  EXPECT_EQ(countColour(fb, 4), kInside) << "nothing outside";
}

TEST_F(FloodFillTest, StartOffScreenOrOnTheBorderChangesNothing) {
  // Taken after the square was drawn, so an equal version at the end shows that none of the four
  // fills wrote anything.
  const std::uint64_t v = fb.version();
  EXPECT_EQ(fb.floodFill(-1, 100, 4, kBorder).pixels, 0);
  EXPECT_EQ(fb.floodFill(640, 100, 4, kBorder).pixels, 0);
  EXPECT_EQ(fb.floodFill(150, 200, 4, kBorder).pixels, 0);
  EXPECT_EQ(fb.floodFill(100, 100, 4, kBorder).pixels, 0) << "on the left side";
  EXPECT_EQ(countColour(fb, 4), 0);
  EXPECT_EQ(fb.version(), v);
}

TEST_F(FloodFillTest, PixelsAlreadyInTheFillColourStillBelongToTheRegion) {
  // The left half is already red and a red wall splits the square: a fill that
  // stopped at its own colour would never reach the right half.
  fb.fillBox(101, 51, 150, 149, 4);
  // The red part covers 50 of the 99 columns, 4950 pixels. They are counted again although their
  // colour does not change, so the cost is the size of the region and not the number of altered
  // pixels.
  const DrawCost cost = fb.floodFill(120, 100, 4, kBorder);
  EXPECT_EQ(cost.pixels, kInside);
  EXPECT_EQ(inside(4), kInside);
  EXPECT_EQ(fb.pixel(199, 149), 4) << "the far corner of the right half";
}

TEST_F(FloodFillTest, OtherColoursInsideArePaintedOver) {
  fb.drawLine(101, 100, 199, 100, 2);  // a green line right across, not the border colour
  fb.plotPoint(180, 60, 9);
  fb.floodFill(150, 70, 4, kBorder);
  EXPECT_EQ(inside(4), kInside);
  EXPECT_EQ(countColour(fb, 2), 0);
  EXPECT_EQ(fb.pixel(180, 60), 4);
}

TEST_F(FloodFillTest, BorderColourOtherThanTheBoxIsNoBarrierForTheBox) {
  // With border colour 2 the white square is just more region: the fill covers
  // the whole screen except the green stroke.
  fb.drawLine(0, 10, 639, 10, 2);
  const DrawCost cost = fb.floodFill(150, 100, 4, 2);
  EXPECT_EQ(fb.pixel(100, 100), 4) << "the white side was painted";
  EXPECT_EQ(fb.pixel(639, 199), 4);
  EXPECT_EQ(fb.pixel(0, 0), 0) << "beyond the green stroke";
  EXPECT_EQ(cost.pixels, 640L * 189);
}

TEST_F(FloodFillTest, FillColourSameAsBorderFillsTheInside) {
  fb.plotPoint(150, 100, 3);
  // Pixels painted here look just like the border afterwards, so the fill cannot rely on rereading
  // colours to tell where it has been. The dot of colour 3 checks that other colours are still
  // covered.
  fb.floodFill(120, 70, kBorder, kBorder);
  EXPECT_EQ(inside(kBorder), kInside);
  EXPECT_EQ(fb.pixel(99, 100), 0);
}

TEST(FloodFill, RunsToTheScreenEdges) {
  Framebuffer fb;
  // The stroke in column 100 leaves columns 0 to 99 on the left, 100 wide, and 101 to 639 on the
  // right, 539 wide. The screen edges have to close both parts.
  fb.drawLine(100, 0, 100, 199, 15);
  const DrawCost cost = fb.floodFill(10, 10, 3, 15);
  EXPECT_EQ(cost.pixels, 100 * 200);
  EXPECT_EQ(countColour(fb, 3, 0, 0, 99, 199), 100 * 200);
  EXPECT_EQ(countColour(fb, 3, 101, 0, 639, 199), 0);
  EXPECT_EQ(fb.floodFill(639, 199, 5, 15).pixels, 539 * 200) << "the right part, from its corner";
}

TEST(FloodFill, WholeTallScreenFillsInOneCall) {
  Framebuffer fb = inMode(9);
  EXPECT_EQ(fb.floodFill(320, 175, 6, 15).pixels, 640 * 350);
  EXPECT_EQ(countColour(fb, 6), 640 * 350);
}

TEST(FloodFill, DoesNotSlipThroughDiagonalSteps) {
  Framebuffer fb;
  // The stroke holds the pixels with x + y = 50, so the corner below that sum has rows of 50, 49
  // and so on down to 1 pixel, 1275 together. A fill that also moved diagonally would pass between
  // two stroke pixels.
  fb.drawLine(0, 50, 50, 0, 15);  // a diagonal: its pixels touch only at corners
  fb.floodFill(0, 0, 3, 15);
  EXPECT_EQ(fb.pixel(20, 20), 3) << "inside the corner triangle";
  EXPECT_EQ(fb.pixel(40, 40), 0) << "across the diagonal";
  EXPECT_EQ(countColour(fb, 3), 50 * 51 / 2);
}

// A plain breadth-first fill to compare with: which pixels a 4-connected fill reaches.
std::vector<bool> reachable(const Framebuffer& fb, int x, int y, int border) {
  const int w = fb.width(), h = fb.height();
  std::vector<bool> seen(static_cast<std::size_t>(w) * h, false);
  std::vector<std::pair<int, int>> queue = {{x, y}};
  seen[static_cast<std::size_t>(y) * w + x] = true;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    // The pair is copied, not referenced, because push_back below may move the vector's storage.
    // Walking by index keeps the loop valid for the same reason.
    const auto [px, py] = queue[next];
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int nx = px + s[0], ny = py + s[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const std::size_t i = static_cast<std::size_t>(ny) * w + nx;
      if (seen[i] || fb.pixel(nx, ny) == border) continue;
      // Marking a pixel when it is queued, not when it is taken out, keeps a pixel with several
      // reached neighbours from entering the queue more than once.
      seen[i] = true;
      queue.push_back({nx, ny});
    }
  }
  return seen;
}

TEST(FloodFill, RaggedRegionMatchesAPlainFillAndCountsEachPixelOnce) {
  // Scattered border dots and combs make many runs whose seeds get covered by
  // other runs before their turn comes.
  Framebuffer fb;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The first condition hits one pixel in eleven along a row. The second draws a vertical wall
      // every 20 columns with gaps at rows 24 to 26 of each 50, so the fill has to find its way
      // through narrow openings.
      if ((x * 37 + y * 91) % 11 == 0 || (x % 20 == 0 && std::abs(y % 50 - 25) > 1))
        fb.plotPoint(x, y, 15);
    }
  }
  // Comes after the dots and spans the full width, so nothing connects the rows above 120 with
  // those below.
  fb.drawLine(0, 120, 639, 120, 15);
  // The patch replaces the dots and walls beneath it, so it is one solid area. It is in colour 4
  // before the fill starts, which is why a pixel of that colour may only count as stray when it
  // lies outside the region.
  fb.fillBox(300, 40, 340, 60, 4);  // part of the region is already in the fill colour
  const std::vector<bool> expected = reachable(fb, 5, 3, 15);
  const DrawCost cost = fb.floodFill(5, 3, 4, 15);
  ASSERT_TRUE(expected[50 * 640 + 320]) << "the red patch lies in the region";
  ASSERT_FALSE(expected[150 * 640 + 5]) << "below the long stroke is another region";
  long reached = 0, stray = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in = expected[static_cast<std::size_t>(y) * 640 + x];
      reached += in;
      if (in) {
        ASSERT_EQ(fb.pixel(x, y), 4) << x << "," << y;
      } else if (fb.pixel(x, y) == 4) {
        ++stray;
      }
    }
  }
  // Equal totals mean no pixel was counted twice, even where several runs lead to the same place.
  EXPECT_EQ(cost.pixels, reached);
  EXPECT_EQ(stray, 0) << "no pixel outside the region took the fill colour";
}

TEST(FloodFill, KeepsWorkingOverMoreFillsThanItsMarksCount) {
  // Two 3 x 3 pockets walled in colour 15: the left one is filled once, then the
  // right one about a full 16-bit round of times, then the left one again.
  for (int round = 65531; round <= 65537; ++round) {
    Framebuffer fb;
    fb.fillBox(0, 0, 4, 4, 15);
    fb.fillBox(1, 1, 3, 3, 0);
    fb.fillBox(10, 0, 14, 4, 15);
    fb.fillBox(11, 1, 13, 3, 0);
    ASSERT_EQ(fb.floodFill(2, 2, 1, 15).pixels, 9);
    for (int i = 0; i < round; ++i) {
      // The colours cycle through 1 to 7, so the pocket is never painted in border colour 15,
      // which would stop the next fill at its seed.
      const int colour = 1 + i % 7;
      ASSERT_EQ(fb.floodFill(12, 2, colour, 15).pixels, 9) << "fill " << i;
    }
    // The last pass has i = round - 1. For 65531 rounds that is 65530, whose remainder by 7 is 3,
    // so the pocket ends in colour 4.
    EXPECT_EQ(countColour(fb, 1 + (round - 1) % 7, 11, 1, 13, 3), 9);
    EXPECT_EQ(fb.floodFill(2, 2, 2, 15).pixels, 9) << "the left pocket after " << round;
    EXPECT_EQ(countColour(fb, 2, 1, 1, 3, 3), 9);
  }
}

// ---- the turtle ----

TEST(Turtle, EachMoveGoesItsWayAndDrawsBothEnds) {
  struct Case {
    const char* commands;
    int dx, dy;
  };
  // The diagonal letters run clockwise from e, up and to the right, to h, up and to the left. A
  // diagonal of length 5 moves five pixels on both axes and, like a straight one, draws six
  // pixels. The last two cases cover capitals and a blank before the number.
  for (const Case& c : {Case{"u5", 0, -5}, Case{"d5", 0, 5}, Case{"l5", -5, 0}, Case{"r5", 5, 0},
                        Case{"e5", 5, -5}, Case{"f5", 5, 5}, Case{"g5", -5, 5}, Case{"h5", -5, -5},
                        Case{"R5", 5, 0}, Case{"H 5", -5, -5}}) {
    Framebuffer fb;
    // Starts at a value that no string can yield, so the check fails if drawTurtle does not write
    // the count.
    int moves = -1;
    const DrawCost cost = fb.drawTurtle(c.commands, 12, &moves);
    SCOPED_TRACE(c.commands);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(fb.lastX(), 320 + c.dx);
    EXPECT_EQ(fb.lastY(), 100 + c.dy);
    EXPECT_EQ(fb.pixel(320, 100), 12) << "the starting point";
    EXPECT_EQ(fb.pixel(320 + c.dx, 100 + c.dy), 12) << "the end point";
    EXPECT_EQ(countColour(fb, 12), 6);
    EXPECT_EQ(cost.pixels, 6);
  }
}

TEST(Turtle, MissingLengthMeansOnePixel) {
  Framebuffer fb;
  int moves = 0;
  // The pen goes right to (321, 100), up to (321, 99), then down and right to (322, 100), so it
  // ends in the row where it began.
  fb.drawTurtle("ruf", 12, &moves);
  EXPECT_EQ(moves, 3);
  EXPECT_EQ(fb.lastX(), 322);
  EXPECT_EQ(fb.lastY(), 100);
  EXPECT_EQ(fb.pixel(321, 99), 12);
}

TEST(Turtle, BlankMoveLiftsThePenForOneMoveOnly) {
  Framebuffer fb;
  // The blank move ends at 330. The stroke after it draws its own starting point, so it covers 330
  // to 335, six pixels.
  fb.drawTurtle("br10 r5", 12);
  EXPECT_EQ(countColour(fb, 12, 320, 100, 329, 100), 0) << "the lifted move draws nothing";
  EXPECT_EQ(countColour(fb, 12, 330, 100, 335, 100), 6) << "the next move draws again";
  EXPECT_EQ(countColour(fb, 12), 6);
  EXPECT_EQ(fb.lastX(), 335);
}

TEST(Turtle, ColourCommandChangesThePen) {
  Framebuffer fb;
  // The pen goes from (320, 100) right to 322, down to row 102 and left again. The checked pixels
  // lie in the middle of their strokes, because a corner takes the colour of the later one.
  fb.drawTurtle("r2 C4 d2 c18 l2", 12);
  EXPECT_EQ(fb.pixel(321, 100), 12) << "before any c the default colour";
  EXPECT_EQ(fb.pixel(322, 101), 4);
  EXPECT_EQ(fb.pixel(321, 102), 2) << "18 masked to 16 colours";
}

TEST(Turtle, StartsAtTheLastPointAndSkipsWhatItDoesNotKnow) {
  Framebuffer fb;
  fb.plotPoint(10, 10, 1);
  int moves = 0;
  // Unknown letters and semicolons neither move the pen nor add to the count, so just r5 and d3
  // are counted and lead from (10, 10) to (15, 13).
  fb.drawTurtle("r5; x d3 ;; z", 12, &moves);
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(fb.pixel(15, 10), 12);
  EXPECT_EQ(fb.pixel(15, 13), 12);
  EXPECT_EQ(fb.lastX(), 15);
  EXPECT_EQ(fb.lastY(), 13);
  fb.drawTurtle("l15", 12);
  EXPECT_EQ(fb.pixel(0, 13), 12) << "the next string goes on from there";
}

TEST(Turtle, PenMayLeaveTheScreenAndComeBack) {
  Framebuffer fb;
  fb.drawTurtle("bu200 r50", 12);
  EXPECT_EQ(countNonZero(fb), 0);
  EXPECT_EQ(fb.lastX(), 370);
  EXPECT_EQ(fb.lastY(), -100);
  // The pen waits at (370, -100) and goes down to row 50. The rows above 0 are walked but not
  // counted.
  const DrawCost cost = fb.drawTurtle("d150", 12);
  EXPECT_EQ(cost.pixels, 51) << "rows 0 to 50 of the stroke";
  EXPECT_EQ(fb.pixel(370, 0), 12);
  EXPECT_EQ(fb.pixel(370, 50), 12);
}

// ---- blocks ----

void paintPattern(Framebuffer& fb) {
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) fb.plotPoint(x, y, (x * 7 + y * 13) % 256);
  }
}

TEST(Blocks, GrabPacksTwoPixelsToAWordLowByteFirst) {
  Framebuffer fb = inMode(13);
  fb.plotPoint(10, 5, 1);
  fb.plotPoint(11, 5, 2);
  fb.plotPoint(12, 5, 200);
  std::vector<std::int16_t> buffer(8, 77);
  // The corners are given right to left on purpose, while the block is still stored from its left
  // side. Three pixels take two words after the two of the header, so words 4 to 7 must keep their
  // 77.
  fb.grabBlock(12, 5, 10, 5, buffer);
  EXPECT_EQ(buffer[0], 3) << "width";
  EXPECT_EQ(buffer[1], 1) << "height";
  EXPECT_EQ(buffer[2], 0x0201);
  // The third pixel has no partner, so just the low byte of its word is compared.
  EXPECT_EQ(static_cast<std::uint16_t>(buffer[3]) & 0xFF, 200);
  EXPECT_EQ(buffer[4], 77) << "nothing written past the block";
}

TEST(Blocks, GrabAndPutRoundTrip) {
  Framebuffer fb = inMode(13);
  paintPattern(fb);
  const Framebuffer original = fb;
  // 49 x 49 is 2401 pixels, which need 1201 words, and the header brings that to 1203, well within
  // the buffer.
  std::vector<std::int16_t> buffer(3001);
  fb.grabBlock(100, 60, 148, 108, buffer);
  EXPECT_EQ(buffer[0], 49);
  EXPECT_EQ(buffer[1], 49);
  fb.clear();
  const DrawCost cost = fb.putBlock(100, 60, buffer);
  EXPECT_EQ(cost.pixels, 49 * 49);
  for (int y = 60; y <= 108; ++y) {
    for (int x = 100; x <= 148; ++x)
      ASSERT_EQ(fb.pixel(x, y), original.pixel(x, y)) << x << "," << y;
  }
  // The pattern itself puts some zeros into the block. Adding them to the non-zero pixels of the
  // whole screen gives 2401 exactly when everything outside is blank.
  EXPECT_EQ(countNonZero(fb) + countColour(fb, 0, 100, 60, 148, 108), 49 * 49)
      << "nothing outside the block";
}

TEST(Blocks, MeltingStepSlidesTheSquareDownOnePixel) {
  Framebuffer fb = inMode(13);
  paintPattern(fb);
  const Framebuffer before = fb;
  std::vector<std::int16_t> buffer(3001);
  fb.grabBlock(30, 20, 78, 68, buffer);
  // Source and target overlap in 48 rows, so the picture has to come from the buffer. Copying
  // downwards on the screen itself would read rows that had already been replaced.
  fb.putBlock(30, 21, buffer);
  for (int y = 21; y <= 69; ++y) {
    for (int x = 30; x <= 78; ++x)
      ASSERT_EQ(fb.pixel(x, y), before.pixel(x, y - 1)) << x << "," << y;
  }
  for (int x = 30; x <= 78; ++x) {
    EXPECT_EQ(fb.pixel(x, 20), before.pixel(x, 20)) << "the top row stays as it was";
    EXPECT_EQ(fb.pixel(x, 70), before.pixel(x, 70)) << "below the put nothing changes";
  }
  EXPECT_EQ(fb.pixel(29, 40), before.pixel(29, 40));
  EXPECT_EQ(fb.pixel(79, 40), before.pixel(79, 40));
}

TEST(Blocks, TooSmallBufferCopiesNothing) {
  Framebuffer fb = inMode(13);
  paintPattern(fb);
  // 5 x 5 = 25 pixels need 13 words after the two of the header.
  std::vector<std::int16_t> buffer(14, -1);
  fb.grabBlock(0, 0, 4, 4, buffer);
  EXPECT_EQ(buffer, std::vector<std::int16_t>(14, -1));
  buffer.push_back(-1);
  fb.grabBlock(0, 0, 4, 4, buffer);
  EXPECT_EQ(buffer[0], 5) << "15 words are enough";
}

TEST(Blocks, PutOfABufferShorterThanItsHeaderSaysPutsNothing) {
  Framebuffer fb = inMode(13);
  // The header promises 5 x 5 pixels, 15 words in all, but there are four. The second block lacks
  // even its height, so the length must be checked before the header is read.
  const std::int16_t shortBlock[] = {5, 5, 0x0101, 0x0101};
  EXPECT_EQ(fb.putBlock(10, 10, shortBlock).pixels, 0);
  const std::int16_t headerOnly[] = {3};
  EXPECT_EQ(fb.putBlock(10, 10, headerOnly).pixels, 0);
  EXPECT_EQ(countNonZero(fb), 0);
}

TEST(Blocks, OffScreenPixelsGrabAsZeroAndPutsClipAtEveryEdge) {
  Framebuffer fb = inMode(13);
  fb.fillBox(0, 0, 319, 199, 5);
  std::vector<std::int16_t> buffer(20);
  // The visible quarter is at the lower right of the block, so after the put at (10, 10) it lies
  // at columns and rows 12 to 13.
  fb.grabBlock(-2, -2, 1, 1, buffer);  // 4 x 4, only the bottom-right 2 x 2 on screen
  fb.clear();
  fb.putBlock(10, 10, buffer);
  EXPECT_EQ(countColour(fb, 5, 10, 10, 13, 13), 4);
  EXPECT_EQ(fb.pixel(12, 12), 5);
  EXPECT_EQ(fb.pixel(11, 11), 0);

  fb.fillBox(0, 0, 3, 3, 9);
  std::vector<std::int16_t> nine(20);
  fb.grabBlock(0, 0, 3, 3, nine);
  fb.clear();
  const struct {
    int x, y;
    // The visible part of the 4 x 4 block is 2 columns by 4 rows at either side, 1 row of 4 at the
    // top with y -3, and 3 rows of 4 at the bottom with y 197.
    long pixels;
  } puts[] = {{-2, 50, 8}, {318, 50, 8}, {50, -3, 4}, {50, 197, 12}, {-400, 700, 0}};
  for (const auto& p : puts) {
    fb.clear();
    EXPECT_EQ(fb.putBlock(p.x, p.y, nine).pixels, p.pixels) << p.x << "," << p.y;
    EXPECT_EQ(countColour(fb, 9), p.pixels) << p.x << "," << p.y;
  }
}

// ---- text cells ----

TEST(Glyph, SetBitsInForegroundAndTheRestOfTheCellInZero) {
  Framebuffer fb;
  // Colour 6 under the cell makes written zeros visible. On a blank screen they could not be told
  // from pixels left alone.
  fb.fillBox(0, 0, 50, 50, 6);
  // 0x81 sets bits 7 and 0, the two ends of the top row, and 0x40 sets bit 6, the second column of
  // the next row. 0xFF is the eighth row, at y 15.
  const std::vector<std::uint8_t> rows = {0x81, 0x40, 0, 0, 0, 0, 0, 0xFF};
  fb.drawGlyph(16, 8, 8, 8, rows, 1, 14);
  EXPECT_EQ(fb.pixel(16, 8), 14) << "bit 7 is the leftmost pixel";
  EXPECT_EQ(fb.pixel(23, 8), 14) << "bit 0 the rightmost";
  EXPECT_EQ(fb.pixel(17, 8), 0) << "clear bits are written in colour 0";
  EXPECT_EQ(fb.pixel(17, 9), 14);
  EXPECT_EQ(countColour(fb, 14, 16, 15, 23, 15), 8);
  EXPECT_EQ(countColour(fb, 6, 16, 8, 23, 15), 0) << "the whole cell is written";
  EXPECT_EQ(fb.pixel(24, 8), 6) << "the next cell is untouched";
}

TEST(Glyph, WideCellsTakeTheirLaterColumnsFromTheNextByte) {
  Framebuffer fb;
  // A width of 9 needs two bytes a row, with seven bits of the second left over. Row 0 has its one
  // pixel in column 8 and row 1 in column 7, so mixing up the bytes or the row length would move
  // at least one of them.
  const std::vector<std::uint8_t> rows = {0x00, 0x80, 0x01, 0x00};  // 2 rows of 2 bytes
  fb.drawGlyph(0, 0, 9, 2, rows, 2, 3);
  EXPECT_EQ(fb.pixel(8, 0), 3) << "column 8 is bit 7 of the second byte";
  EXPECT_EQ(fb.pixel(7, 1), 3);
  EXPECT_EQ(countColour(fb, 3), 2);
}

}  // namespace
}  // namespace grendara
