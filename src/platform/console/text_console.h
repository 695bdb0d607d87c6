// Text on the graphics console: a cursor on the mode's grid of character
// cells, printing in whole cells with the VGA fonts, the number form, line
// ends and scrolling past the last row.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/framebuffer.h"
#include "platform/console/psf_font.h"
#include "platform/ending.h"
#include "platform/number_text.h"

namespace grendara {

class TextConsole {
 public:
  TextConsole(Framebuffer& screen, const ConsoleFonts& fonts);

  // Rows and columns are 1-based; out-of-grid values are clamped to the grid.
  void locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }
  void home() {
    row_ = 1;
    column_ = 1;
  }

  void setForeground(int colour) { foreground_ = colour; }
  int foreground() const { return foreground_; }

  // Prints in whole cells at the cursor; text runs on to the next row at the
  // right edge and the screen scrolls up a text row past the last one.
  void print(std::string_view text, Ending ending);
  void printNumber(int value, Ending ending) { print(formatNumber(value), ending); }
  void newline();

  // The typing caret at the cursor, and its removal.
  void showCaret();
  void hideCaret();
  // Steps the cursor back one cell (to the end of the row above at column 1)
  // and blanks that cell: the echo of a Backspace.
  void eraseBack();

  // Cells drawn since construction, for the game clock.
  long cellsDrawn() const { return cellsDrawn_; }

 private:
  const PsfFont& font() const;
  int rows() const { return screen_.mode().textRows; }
  int columns() const { return screen_.mode().textColumns; }
  // Pulls a cursor left outside the grid by a change of mode back onto it.
  void clampCursor();
  // Only a cursor still in the last column can be waiting to wrap; home() and
  // a change of mode thus end the wait without knowing of it.
  bool wrapPending() const { return pendingWrap_ && column_ == columns(); }
  void putChar(char32_t ch);
  void putCell(int row, int column, char32_t ch, int colour);
  void advanceRow();

  Framebuffer& screen_;
  const ConsoleFonts& fonts_;
  int row_ = 1, column_ = 1;
  bool pendingWrap_ = false;
  int foreground_ = 15;
  long cellsDrawn_ = 0;
  bool caretShown_ = false;
  int caretRow_ = 1, caretColumn_ = 1;
};

}  // namespace grendara
