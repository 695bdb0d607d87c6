// The text cursor of the graphics console: whole character cells, the wait at
// the right edge, line ends, scrolling, the typing caret and the Backspace echo.
#include "platform/console/text_console.h"

#include <algorithm>
#include <vector>

#include "platform/utf8.h"

namespace grendara {
namespace {

// The next character of UTF-8 text; a byte that starts no valid character
// shows as U+FFFD and is passed over alone, so broken text still prints.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  char32_t ch = 0;
  if (decodeUtf8(bytes, at, ch) == Utf8::ok) return ch;
  ++at;
  return 0xFFFD;
}

}  // namespace

TextConsole::TextConsole(Framebuffer& screen, const ConsoleFonts& fonts)
    : screen_(screen), fonts_(fonts) {}

// Mode 9 has the tall 14-pixel cells; every other mode the 8x8 ones.
const PsfFont& TextConsole::font() const {
  return screen_.mode().cellHeight >= 14 ? fonts_.font14 : fonts_.font8;
}

void TextConsole::clampCursor() {
  const int r = std::clamp(row_, 1, std::max(1, rows()));
  const int c = std::clamp(column_, 1, std::max(1, columns()));
  if (r != row_ || c != column_) pendingWrap_ = false;
  row_ = r;
  column_ = c;
}

void TextConsole::locate(int row, int column) {
  row_ = row;
  column_ = column;
  clampCursor();
  pendingWrap_ = false;
}

void TextConsole::putCell(int row, int column, char32_t ch, int colour) {
  const ScreenMode& mode = screen_.mode();
  const int width = mode.cellWidth, height = mode.cellHeight;
  if (width <= 0 || height <= 0) return;
  const int bytesPerRow = (width + 7) / 8;
  const PsfFont& f = font();
  std::span<const std::uint8_t> rows = f.glyph(ch);
  // The cell is rewritten whole: a glyph smaller than the cell (or none, from a
  // font never loaded) is padded with clear bits rather than read past its end.
  std::vector<std::uint8_t> padded;
  if (f.bytesPerRow() != bytesPerRow ||
      rows.size() != static_cast<std::size_t>(height) * static_cast<std::size_t>(bytesPerRow)) {
    padded.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(bytesPerRow), 0);
    const int copyRows = std::min(height, f.height());
    const int copyBytes = std::min(bytesPerRow, f.bytesPerRow());
    for (int r = 0; r < copyRows && !rows.empty(); ++r) {
      for (int b = 0; b < copyBytes; ++b) {
        padded[static_cast<std::size_t>(r * bytesPerRow + b)] =
            rows[static_cast<std::size_t>(r * f.bytesPerRow() + b)];
      }
    }
    rows = padded;
  }
  screen_.drawGlyph((column - 1) * width, (row - 1) * height, width, height, rows, bytesPerRow,
                    colour & (mode.colours - 1));
  ++cellsDrawn_;
}

void TextConsole::advanceRow() {
  column_ = 1;
  if (row_ < rows()) {
    ++row_;
  } else {
    screen_.scrollUp(screen_.mode().cellHeight);
  }
}

void TextConsole::putChar(char32_t ch) {
  // A character in the last column leaves the cursor there, waiting: only the
  // next character moves on, so a full line and its line end take one row.
  if (wrapPending()) {
    pendingWrap_ = false;
    advanceRow();
  }
  putCell(row_, column_, ch, foreground_);
  if (column_ >= columns()) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void TextConsole::print(std::string_view text, Ending ending) {
  clampCursor();
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t ch = nextCharacter(text, at);
    if (ch == U'\n') {
      newline();
    } else {
      putChar(ch);
    }
  }
  if (ending == Ending::newline) newline();
}

void TextConsole::newline() {
  clampCursor();
  pendingWrap_ = false;
  advanceRow();
}

// A cursor waiting to wrap shows the caret where the next character will go,
// at the start of the next row. On the last row that row does not exist yet
// and making it would scroll the screen for a mere caret, so no caret is shown.
void TextConsole::showCaret() {
  clampCursor();
  int row = row_, column = column_;
  if (wrapPending()) {
    if (row_ >= rows()) {
      caretShown_ = false;
      return;
    }
    ++row;
    column = 1;
  }
  putCell(row, column, U'_', foreground_);
  caretShown_ = true;
  caretRow_ = row;
  caretColumn_ = column;
}

void TextConsole::hideCaret() {
  if (!caretShown_) return;
  caretShown_ = false;
  if (caretRow_ > rows() || caretColumn_ > columns()) return;  // the mode changed meanwhile
  putCell(caretRow_, caretColumn_, U' ', foreground_);
}

void TextConsole::eraseBack() {
  clampCursor();
  if (wrapPending()) {
    // The last character typed is in the cell the cursor waits in.
    pendingWrap_ = false;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = columns();
  } else {
    return;
  }
  putCell(row_, column_, U' ', foreground_);
}

}  // namespace grendara
