// The text console on the real VGA fonts: the number form, where cells land
// in each mode, glyph colours, wrapping, line ends, scrolling, the cursor
// clamp, the Backspace echo and the typing caret.
#include "platform/console/text_console.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#ifndef GRENDARA_FONT_DIR
#define GRENDARA_FONT_DIR "/usr/share/consolefonts"
#endif

namespace grendara {
namespace {

// Differs from 0 and from the foregrounds printed on a painted screen here, 14 and 12, so an
// untouched pixel can be told from a clear bit and from a set one.
constexpr int kPaint = 5;  // what the screen is painted with before text goes on it

// INT_MIN is among the cases because its magnitude, 2147483648, does not fit an int: negating the
// value before taking its digits would overflow.
TEST(FormatNumber, SignOrBlankThenDigitsThenOneBlank) {
  const std::vector<std::pair<int, std::string>> cases = {
      {5, " 5 "},          {-12, "-12 "},      {0, " 0 "},
      {-32768, "-32768 "}, {32767, " 32767 "}, {INT_MIN, "-2147483648 "},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
}

// Text goes in through console_ and is read back from screen_ pixel by pixel, against the same
// fonts the console was given. The fonts are loaded once for the suite, while each test gets its
// own screen and console. screen_ is declared before console_ and so is destroyed after it.
class TextConsoleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    fonts_ = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
    loadError_ = error;
  }
  static void TearDownTestSuite() { fonts_.reset(); }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use an
    // empty fonts_ or console_.
    ASSERT_TRUE(fonts_.has_value()) << loadError_;
    console_.emplace(screen_, *fonts_);
    console_->setForeground(14);
  }

  void setMode(int number) {
    // The number must be one that screenModeByNumber knows, since its result is dereferenced here.
    // The tests then count on the cursor standing at row 1, column 1, which home() sees to.
    screen_.setMode(*screenModeByNumber(number));
    console_->home();
  }
  void paint() { screen_.fillBox(0, 0, screen_.width() - 1, screen_.height() - 1, kPaint); }
  // Has to agree with the console's own choice of font, or cellShows would compare with the wrong
  // glyphs. Mode 9 has cells of 14 rows, the other modes used here 8.
  const PsfFont& font() const {
    return screen_.mode().cellHeight == 14 ? fonts_->font14 : fonts_->font8;
  }
  int cellHeight() const { return screen_.mode().cellHeight; }

  // Every pixel of the cell at (x, y) as the glyph of `ch` draws it: set bits
  // in `foreground`, clear bits in colour 0.
  ::testing::AssertionResult cellShows(int x, int y, char32_t ch, int foreground) const {
    const auto rows = font().glyph(ch);
    for (int r = 0; r < cellHeight(); ++r) {
      for (int c = 0; c < 8; ++c) {
        // The top bit is the leftmost pixel: for 0x38 and c = 2, 0x38 >> 5 is 1, so that pixel is
        // set, while c = 1 gives 0x38 >> 6 = 0.
        const bool set = (rows[static_cast<std::size_t>(r)] >> (7 - c)) & 1;
        const int want = set ? foreground : 0;
        const int got = screen_.pixel(x + c, y + r);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x + c << ", " << y + r << ") is " << got << ", expected " << want
                 << " (glyph U+" << std::hex << static_cast<unsigned>(ch) << std::dec << " bit "
                 << (set ? "set" : "clear") << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult cellShows(int row, int column, char32_t ch) const {
    // Rows and columns count from 1: in mode 8, row 3, column 5 is the cell at x = 4 * 8 = 32, y =
    // 2 * 8 = 16.
    return cellShows((column - 1) * 8, (row - 1) * cellHeight(), ch, 14);
  }
  ::testing::AssertionResult blank(int row, int column) const {
    return cellShows((column - 1) * 8, (row - 1) * cellHeight(), U' ', 0);
  }
  // These two numbers do not show whether the console waits in the last column: a full row 1 and
  // locate(1, 80) both read 1, 80. Tests that care print one more character and look where it
  // lands.
  void expectCursor(int row, int column) const {
    EXPECT_EQ(console_->row(), row);
    EXPECT_EQ(console_->column(), column);
  }

  static inline std::optional<ConsoleFonts> fonts_;
  static inline std::string loadError_;
  Framebuffer screen_;
  std::optional<TextConsole> console_;
};

TEST_F(TextConsoleTest, CellsLandAtTheirGridPositionInEveryMode) {
  struct Case {
    int mode, row, column, x, y;
  };
  const std::vector<Case> cases = {
      {8, 3, 5, 32, 16},   {8, 25, 80, 632, 192}, {9, 2, 1, 0, 14},     {9, 25, 80, 632, 336},
      {13, 1, 40, 312, 0}, {13, 25, 1, 0, 192},   {7, 10, 20, 152, 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " cell " + std::to_string(c.row) + "," +
                 std::to_string(c.column));
    setMode(c.mode);
    paint();
    console_->locate(c.row, c.column);
    // A line end here would scroll the row 25 cases up a row before the glyph is checked.
    console_->print("A", Ending::stay);
    EXPECT_TRUE(cellShows(c.x, c.y, U'A', 14));
    // Just outside the cell on each side the paint is untouched.
    const int h = cellHeight();
    // A cell at the screen's edge has no neighbour on that side: column 80 ends at 632 + 8 = 640,
    // which is the width in mode 8.
    if (c.x > 0) {
      EXPECT_EQ(screen_.pixel(c.x - 1, c.y), kPaint);
    }
    if (c.x + 8 < screen_.width()) {
      EXPECT_EQ(screen_.pixel(c.x + 8, c.y + h - 1), kPaint);
    }
    if (c.y > 0) {
      EXPECT_EQ(screen_.pixel(c.x, c.y - 1), kPaint);
    }
    if (c.y + h < screen_.height()) {
      EXPECT_EQ(screen_.pixel(c.x + 7, c.y + h), kPaint);
    }
  }
}

TEST_F(TextConsoleTest, GlyphBitsTakeTheForegroundAndClearBitsColourZero) {
  paint();
  console_->setForeground(12);
  console_->print("A", Ending::stay);
  // The 8x8 'A' has rows 38 6c c6 fe c6 c6 c6 00.
  EXPECT_EQ(screen_.pixel(2, 0), 12);  // top row 0x38: its leftmost set bit
  EXPECT_EQ(screen_.pixel(0, 0), 0);   // clear bit: the paint beneath is overwritten
  EXPECT_EQ(screen_.pixel(0, 3), 12);  // crossbar 0xfe starts at the left edge
  EXPECT_EQ(screen_.pixel(7, 3), 0);   // ... and stops one short of the right
  EXPECT_EQ(screen_.pixel(3, 7), 0);   // the empty bottom row
  EXPECT_EQ(screen_.pixel(8, 0), kPaint);
}

TEST_F(TextConsoleTest, ForegroundIsMaskedToTheModesColours) {
  console_->setForeground(20);  // 16 colours: 20 & 15 = 4
  console_->print("A", Ending::stay);
  EXPECT_EQ(screen_.pixel(2, 0), 4);
  setMode(13);
  console_->setForeground(200);  // 256 colours keep it
  console_->print("A", Ending::stay);
  EXPECT_EQ(screen_.pixel(2, 0), 200);
}

TEST_F(TextConsoleTest, TextRunsOnToTheNextRowAtTheRightEdge) {
  console_->locate(1, 79);
  console_->print("ABC", Ending::stay);
  EXPECT_TRUE(cellShows(1, 79, U'A'));
  EXPECT_TRUE(cellShows(1, 80, U'B'));
  EXPECT_TRUE(cellShows(2, 1, U'C'));
  expectCursor(2, 2);

  setMode(13);
  console_->locate(4, 40);
  console_->print("DE", Ending::stay);
  EXPECT_TRUE(cellShows(4, 40, U'D'));
  EXPECT_TRUE(cellShows(5, 1, U'E'));
}

// The 80th character leaves the cursor on column 80 with the move to the next row pending. A line
// end uses up that pending move instead of adding to it, so a full row and its end go from row 1
// to row 2, not 3. Without a line end, the next character makes the move.
TEST_F(TextConsoleTest, AFullRowWaitsInTheLastColumnAndItsLineEndTakesOneRow) {
  const std::string full(80, 'x');
  console_->print(full, Ending::stay);
  expectCursor(1, 80);
  console_->print("", Ending::newline);
  expectCursor(2, 1);

  console_->print(full, Ending::newline);
  expectCursor(3, 1);

  console_->print(full, Ending::stay);
  console_->newline();
  expectCursor(4, 1);

  console_->print(full, Ending::stay);
  console_->print("X", Ending::stay);
  EXPECT_TRUE(cellShows(5, 1, U'X'));
  expectCursor(5, 2);
}

TEST_F(TextConsoleTest, LocateEndsTheWaitInTheLastColumn) {
  console_->locate(5, 1);
  console_->print(std::string(80, 'x'), Ending::stay);
  // The cursor already reads 5, 80, so this changes no coordinate; it must still drop the pending
  // move, or Z would land on row 6.
  console_->locate(5, 80);
  console_->print("Z", Ending::stay);
  EXPECT_TRUE(cellShows(5, 80, U'Z'));  // not carried to row 6
  EXPECT_TRUE(blank(6, 1));
}

// Clearing the screen sends the cursor home, perhaps while it waits in the
// last column; the next text must start at the top left, not on row 2.
TEST_F(TextConsoleTest, HomeEndsTheWaitInTheLastColumn) {
  console_->print(std::string(80, 'x'), Ending::stay);
  console_->home();
  console_->print("H", Ending::stay);
  EXPECT_TRUE(cellShows(1, 1, U'H'));
  expectCursor(1, 2);
}

TEST_F(TextConsoleTest, EmptyTextWithALineEndIsAnEmptyLine) {
  console_->locate(3, 10);
  const long before = console_->cellsDrawn();
  console_->print("", Ending::newline);
  expectCursor(4, 1);
  EXPECT_EQ(console_->cellsDrawn(), before);
}

TEST_F(TextConsoleTest, LocateClampsToTheGrid) {
  struct Case {
    int mode, row, column, wantRow, wantColumn;
  };
  // Each coordinate is clamped by itself: -5, 100 becomes 1, 80. The column limit follows the
  // mode, so 41 becomes 40 in mode 13.
  const std::vector<Case> cases = {
      {8, 0, 0, 1, 1},     {8, -5, 100, 1, 80},  {8, 30, 40, 25, 40},
      {9, 26, 81, 25, 80}, {13, 10, 41, 10, 40}, {13, 12, 7, 12, 7},
  };
  for (const auto& c : cases) {
    setMode(c.mode);
    console_->locate(c.row, c.column);
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " locate " + std::to_string(c.row) + "," +
                 std::to_string(c.column));
    expectCursor(c.wantRow, c.wantColumn);
  }
}

TEST_F(TextConsoleTest, ALineEndOnTheLastRowScrollsOneCellHeightAndKeepsTheRest) {
  for (int mode : {8, 9}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    setMode(mode);
    const int h = cellHeight();
    console_->print("TOP", Ending::newline);
    console_->print("MID", Ending::stay);
    screen_.fillBox(100, 100, 200, 100, 9);  // a drawn line moves with the text
    console_->locate(25, 1);
    console_->print("END", Ending::newline);
    expectCursor(25, 1);
    EXPECT_TRUE(cellShows(1, 1, U'M'));  // row 2 is now row 1, to the pixel
    EXPECT_TRUE(cellShows(24, 1, U'E'));
    // The line drawn at y = 100 is now at 92 in mode 8 and at 86 in mode 9. What stands at 100
    // came from 108 or 114, where nothing was drawn.
    EXPECT_EQ(screen_.pixel(150, 100 - h), 9);
    EXPECT_EQ(screen_.pixel(150, 100), 0);
    for (int y = 24 * h; y < 25 * h; ++y) {
      // Steps of 7 are less than a cell's 8 pixels, so each cell of the cleared row is sampled on
      // every pixel row.
      for (int x = 0; x < 640; x += 7) ASSERT_EQ(screen_.pixel(x, y), 0) << x << "," << y;
    }
  }
}

// One scroll takes Q from row 24 to 23; a second one, if the full row and its line end each
// scrolled, would take it to 22.
TEST_F(TextConsoleTest, AFullLastRowAndItsLineEndScrollOnce) {
  console_->locate(24, 1);
  console_->print("Q", Ending::stay);
  console_->locate(25, 1);
  console_->print(std::string(80, 'x'), Ending::newline);
  expectCursor(25, 1);
  EXPECT_TRUE(cellShows(23, 1, U'Q'));
  EXPECT_TRUE(cellShows(24, 80, U'x'));
  EXPECT_TRUE(blank(25, 1));
}

TEST_F(TextConsoleTest, RunningOffTheLastColumnOfTheLastRowScrolls) {
  console_->locate(25, 80);
  console_->print("AB", Ending::stay);
  EXPECT_TRUE(cellShows(24, 80, U'A'));
  EXPECT_TRUE(cellShows(25, 1, U'B'));
  expectCursor(25, 2);
}

TEST_F(TextConsoleTest, BackspaceEchoStepsBackOverTheRowStart) {
  console_->locate(2, 79);
  console_->print("ABC", Ending::stay);  // C wrapped to row 3
  console_->eraseBack();
  expectCursor(3, 1);
  EXPECT_TRUE(blank(3, 1));
  console_->eraseBack();
  expectCursor(2, 80);
  EXPECT_TRUE(blank(2, 80));
  EXPECT_TRUE(cellShows(2, 79, U'A'));
  // D must land on the cell just erased: stepping back onto column 80 leaves no pending move
  // there.
  console_->print("D", Ending::stay);
  EXPECT_TRUE(cellShows(2, 80, U'D'));
}

// While the move is pending, the cursor stands on the last character drawn rather than after it,
// so the erase blanks column 80 itself without stepping left. It also drops the pending move,
// which is why E goes to column 80 and not to row 2.
TEST_F(TextConsoleTest, BackspaceEchoWhileWaitingInTheLastColumnErasesThatCell) {
  console_->print(std::string(79, 'x') + "Y", Ending::stay);
  console_->eraseBack();
  expectCursor(1, 80);
  EXPECT_TRUE(blank(1, 80));
  console_->print("E", Ending::stay);
  EXPECT_TRUE(cellShows(1, 80, U'E'));
  EXPECT_TRUE(blank(2, 1));
}

TEST_F(TextConsoleTest, BackspaceEchoStopsAtTheTopLeftCell) {
  console_->print("Z", Ending::stay);
  console_->locate(1, 1);
  const long before = console_->cellsDrawn();
  console_->eraseBack();
  expectCursor(1, 1);
  EXPECT_TRUE(cellShows(1, 1, U'Z'));
  EXPECT_EQ(console_->cellsDrawn(), before);
}

TEST_F(TextConsoleTest, CaretIsAnUnderscoreAtTheCursorAndHidingBlanksIt) {
  for (int mode : {8, 9}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    setMode(mode);
    paint();
    console_->locate(5, 10);
    console_->showCaret();
    expectCursor(5, 10);
    EXPECT_TRUE(cellShows(5, 10, U'_'));
    // The underscore is one full row near the bottom of the cell.
    const int line = mode == 9 ? 12 : 7;
    EXPECT_EQ(screen_.pixel(72, 4 * cellHeight() + line), 14);
    EXPECT_EQ(screen_.pixel(72, 4 * cellHeight()), 0);
    console_->hideCaret();
    EXPECT_TRUE(blank(5, 10));
    EXPECT_EQ(screen_.pixel(80, 4 * cellHeight()), kPaint);  // the next cell is not touched
  }
}

// The caret shows where the next character would go, row 4, but the cursor stays at 3, 80. Showing
// and hiding it must keep the pending move, or X would overwrite column 80.
TEST_F(TextConsoleTest, CaretOfAFullRowShowsAtTheNextRowStartWithoutMovingThere) {
  console_->locate(3, 1);
  console_->print(std::string(80, 'x'), Ending::stay);
  console_->showCaret();
  EXPECT_TRUE(cellShows(4, 1, U'_'));
  expectCursor(3, 80);
  console_->hideCaret();
  EXPECT_TRUE(blank(4, 1));
  console_->print("X", Ending::stay);
  EXPECT_TRUE(cellShows(4, 1, U'X'));
}

// The next character's cell would be on a row 26, which only a scroll could make room for, so the
// caret leaves the picture as it is.
TEST_F(TextConsoleTest, CaretOfAFullLastRowNeitherDrawsNorScrolls) {
  console_->locate(25, 1);
  console_->print(std::string(80, 'x'), Ending::stay);
  const std::vector<std::uint8_t> before = screen_.pixels();
  console_->showCaret();
  console_->hideCaret();
  EXPECT_TRUE(screen_.pixels() == before);
  expectCursor(25, 80);
}

TEST_F(TextConsoleTest, EveryDrawnCellIsCounted) {
  console_->print("abc", Ending::newline);
  EXPECT_EQ(console_->cellsDrawn(), 3);
  console_->print("\xC3\xA9", Ending::stay);  // one character in two bytes
  EXPECT_EQ(console_->cellsDrawn(), 4);
  console_->showCaret();
  console_->hideCaret();
  console_->eraseBack();
  // The caret, the blank that hides it and the erased cell count one each: 4 + 3 = 7. The line end
  // after "abc" counted nothing.
  EXPECT_EQ(console_->cellsDrawn(), 7);
}

TEST_F(TextConsoleTest, Utf8TextIsDecodedAndBrokenBytesShowTheReplacement) {
  console_->print("\xC3\xA9!", Ending::stay);
  EXPECT_TRUE(cellShows(1, 1, 0x00E9));
  EXPECT_TRUE(cellShows(1, 2, U'!'));
  console_->locate(2, 1);
  // Split into two literals because a hex escape takes every hex digit that follows: "\xFFa" would
  // be one escape, not a byte and a letter. The last byte opens a two-byte character whose second
  // byte never comes.
  console_->print(
      "\xFF"
      "a\xC3",
      Ending::stay);
  EXPECT_TRUE(cellShows(2, 1, 0xFFFD));
  EXPECT_TRUE(cellShows(2, 2, U'a'));
  EXPECT_TRUE(cellShows(2, 3, 0xFFFD));
  expectCursor(2, 4);
}

TEST_F(TextConsoleTest, ANewlineInsideTheTextEndsTheLine) {
  console_->print("ab\ncd", Ending::stay);
  EXPECT_TRUE(cellShows(1, 2, U'b'));
  EXPECT_TRUE(cellShows(2, 1, U'c'));
  // Ending::stay speaks only for the end of the text: the break inside it still moved to row 2,
  // where "cd" takes columns 1 and 2.
  expectCursor(2, 3);
}

}  // namespace
}  // namespace grendara
