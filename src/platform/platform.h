// The services the game relies on, in one place: the graphics console and its
// text, the keyboard and the line reader, the game clock and the random
// generator, the saved games' files, the beep, the end of the program and the
// MIDI player. Game code talks to nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ending.h"
#include "platform/int16.h"

namespace grendara {

class MidiPlayer;
struct SaveCipher;

// How a file operation ended: done, or not, and then why, in a few words a
// player understands ("that name is a folder").
struct FileOutcome {
  bool done = false;
  std::string why;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- display ----
  virtual void setScreenMode(int mode) = 0;
  virtual void clearScreen() = 0;
  virtual void setColors(int foreground) = 0;
  virtual void setColors(int foreground, int background) = 0;
  virtual void locateText(int row, int column) = 0;
  virtual void printText(std::string_view text, Ending ending) = 0;
  virtual void printText(int number, Ending ending) = 0;
  virtual void plotPoint(int x, int y, int colour) = 0;
  virtual void drawLine(int x1, int y1, int x2, int y2) = 0;  // in the text foreground
  virtual void drawLine(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void fillBox(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void drawEllipse(int x, int y, double radius, int colour) = 0;
  virtual void drawEllipse(int x, int y, double radius, int colour, double start, double end) = 0;
  virtual void floodFill(int x, int y, int fill) = 0;
  virtual void floodFill(int x, int y, int fill, int border) = 0;
  virtual void drawTurtle(std::string_view moves) = 0;
  virtual void grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer) = 0;
  virtual void putBlock(int x, int y, std::span<const std::int16_t> buffer) = 0;
  // A frame `width` pixels wide in `colour` along the inside of the rectangle,
  // over the picture, shown at once; hideFrame puts back what it covered, to
  // be seen from the next moment of game time on. Neither takes game time: a
  // comfort frame stands in for a flash of the background, which takes none.
  virtual void showFrame(int x1, int y1, int x2, int y2, int width, int colour) = 0;
  virtual void hideFrame() = 0;

  // ---- keyboard ----
  // The next key as a one-character text, empty when none is waiting; never waits.
  virtual std::string pollKey() = 0;
  // Of the next `most` polls, makes those sure to find nothing at once, each
  // as a pollKey that found nothing, and tells how many. It stops before a
  // poll that may find a key or end the run: a loop of polls can then go on
  // from the next pollKey as if it had made every one of them itself.
  virtual long countEmptyPolls(long most) {
    (void)most;
    return 0;  // nothing is sure: every poll goes through pollKey
  }
  // Prints the prompt, echoes the typed line, ends at Enter.
  virtual std::string promptLine(std::string_view prompt) = 0;
  // The same, read as a 16-bit number; "Redo from start" until one fits.
  virtual Int16 promptNumber(std::string_view prompt) = 0;

  // ---- clock and random ----
  virtual void reseedFromClock() = 0;
  virtual float randomUnit() = 0;
  // reseedFromClock, then floor(randomUnit x n) + 1.
  virtual int rollDie(int n) = 0;
  // An empty counting loop of `passes` passes: it only takes game time.
  virtual void countingLoop(double passes) = 0;
  // Lets `micros` of game time pass (a pause the game holds on purpose).
  virtual void spendTime(double micros) = 0;

  // ---- saved games, the beep and the end ----
  // Replaces the file `name` with `text` scrambled by `cipher`; the old file
  // stays as it was unless the new one is whole on disk.
  virtual FileOutcome saveScrambled(const std::string& name, std::string_view text,
                                    const SaveCipher& cipher) = 0;
  // The text of the file `name` unscrambled by `cipher`, at most `limit`
  // bytes; the file itself is never written.
  virtual FileOutcome loadScrambled(const std::string& name, std::size_t limit,
                                    const SaveCipher& cipher, std::string& text) = 0;
  virtual void beep() = 0;
  [[noreturn]] virtual void endProgram() = 0;

  // ---- music ----
  virtual MidiPlayer& midi() = 0;
};

}  // namespace grendara
