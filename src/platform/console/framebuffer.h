// The indexed framebuffer of the graphics console and its drawing operations:
// screen modes 7, 8, 9 and 13, clipping, lines, boxes, ellipses and arcs,
// flood fill, the turtle, and block grab/put. Pure memory, no backend.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace grendara {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct ScreenMode {
  int number;         // 7, 8, 9 or 13
  int width, height;  // pixels
  int colours;        // 16 or 256
  int textColumns, textRows;
  int cellWidth, cellHeight;  // pixels of one text cell
};

// The four modes the game uses; nullopt for any other number.
std::optional<ScreenMode> screenModeByNumber(int number);

// The standard PC palette of 16 colours followed by the VGA default colours 16-255.
const std::array<Rgb, 256>& standardPalette();

// What one drawing call touched, for the game clock's bookkeeping.
struct DrawCost {
  long pixels = 0;  // pixels written (on screen)
};

// A span a flood fill has still to look at: [x1, x2] of row y, reached from
// row y - dy, whose own pixels there it was filled from.
struct FillSpan {
  int x1, x2, y, dy;
};

class Framebuffer {
 public:
  Framebuffer();  // starts in mode 8

  // Switches mode: new size, all pixels 0, last point to the centre.
  void setMode(const ScreenMode& mode);
  const ScreenMode& mode() const { return mode_; }
  int width() const { return mode_.width; }
  int height() const { return mode_.height; }

  // Colour index at (x, y); 0 outside the screen.
  int pixel(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // The colour in which every colour-0 pixel is shown (a display-time mapping).
  void setBackground(int colour) {
    background_ = colour & (mode_.colours - 1);
    ++version_;
  }
  int background() const { return background_; }
  // The displayed colour of an index, with the background mapping applied.
  Rgb displayColour(int index) const;
  // The displayed picture as RGB triples, row by row.
  std::vector<std::uint8_t> toRgb() const;
  // The same into `out`, which keeps its memory from one picture to the next.
  void toRgb(std::vector<std::uint8_t>& out) const;

  // Bumped by every change of pixels or background: a backend presents when it moved.
  std::uint64_t version() const { return version_; }

  // All pixels colour 0; last point to the centre.
  void clear();
  // Moves the whole picture up by `rows` pixel rows; the rows freed at the bottom become 0.
  void scrollUp(int rows);

  // The point the turtle starts from: the last point a drawing call named.
  int lastX() const { return lastX_; }
  int lastY() const { return lastY_; }

  DrawCost plotPoint(int x, int y, int colour);
  DrawCost drawLine(int x1, int y1, int x2, int y2, int colour);
  // Filled rectangle, corners in either order, both included.
  DrawCost fillBox(int x1, int y1, int x2, int y2, int colour);
  // Outline of an ellipse: horizontal radius `radius`, vertical radius
  // radius x 4/3 x height/width of the mode. With angles (radians,
  // counter-clockwise from the positive x axis, up is pi/2) only that arc.
  DrawCost drawEllipse(int cx, int cy, double radius, int colour);
  DrawCost drawArc(int cx, int cy, double radius, int colour, double start, double end);
  // 4-connected fill from (x, y) over every pixel not of the border colour.
  // A start off the screen or on a border pixel changes nothing.
  DrawCost floodFill(int x, int y, int fill, int border);
  // The turtle's pen-move language; returns the number of moves made in `moves`.
  DrawCost drawTurtle(std::string_view commands, int defaultColour, int* movesMade = nullptr);

  // Copies the rectangle into `buffer` as 16-bit words: width, height, then the
  // pixels two to a word. Nothing is copied when the buffer is too small.
  DrawCost grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer);
  // Puts a grabbed block back with its top left at (x, y), replacing what is there.
  DrawCost putBlock(int x, int y, std::span<const std::int16_t> buffer);

  // Writes a text glyph cell: bits of each row, most significant first; set
  // bits in `foreground`, clear bits in colour 0.
  void drawGlyph(int x, int y, int cellWidth, int cellHeight, std::span<const std::uint8_t> rows,
                 int bytesPerRow, int foreground);

 private:
  bool inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < mode_.width && y < mode_.height;
  }
  void put(int x, int y, int colour, DrawCost& cost);
  int clampColour(int colour) const { return colour & (mode_.colours - 1); }
  // A call that wrote pixels moves the version once.
  void touched(const DrawCost& cost) {
    if (cost.pixels > 0) ++version_;
  }
  // Bresenham between any two points, walking only the steps that can land on screen.
  void line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour,
            DrawCost& cost);
  // The radii of an ellipse in this mode; false when nothing is to be drawn.
  bool ellipseRadii(double radius, std::int64_t& rx, std::int64_t& ry) const;
  // Fills quadrant_ with the outline's first-quadrant offsets (y up), from (0, ry) to (rx, 0),
  // 4-connected.
  void traceQuadrant(std::int64_t rx, std::int64_t ry);
  // The shape of an arc: its radii and folded end angles.
  struct ArcShape {
    std::int64_t rx, ry;
    double from, to;
    bool operator==(const ArcShape&) const = default;
  };
  // Fills arcPoints_ with the offsets from the centre (y down) of the outline's points that
  // lie on the arc, in drawing order.
  void keepArcPoints(const ArcShape& shape);
  // Writes the traced outline around (cx, cy) where all of it is on the screen.
  void drawWholeOutline(int cx, int cy, std::uint8_t colour, DrawCost& cost);
  // A fresh flood-fill mark, so the marks never need clearing between fills.
  std::uint16_t nextFillMark();

  struct Point {
    int x, y;
  };

  ScreenMode mode_;
  std::vector<std::uint8_t> pixels_;
  int background_ = 0;
  int lastX_ = 0, lastY_ = 0;
  std::uint64_t version_ = 0;
  // Reused between calls so the hot primitives do not allocate.
  std::vector<std::uint16_t> fillMarks_;
  std::uint16_t fillMark_ = 0;
  std::vector<FillSpan> fillStack_;
  std::vector<Point> quadrant_;
  std::int64_t quadrantRx_ = 0, quadrantRy_ = 0;  // the radii quadrant_ was traced for
  // The last arc's shape and its points, for the next arc of the same shape.
  std::optional<ArcShape> arcShape_;
  std::vector<Point> arcPoints_;
};

}  // namespace grendara
