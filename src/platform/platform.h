// The services the game relies on, in one place: the graphics console and its
// text, the keyboard and the line reader, the game clock and the random
// generator, text files, the external command runner, the beep, the end of
// the program and the MIDI player. Game code talks to nothing else.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/game_clock.h"
#include "platform/int16.h"
#include "platform/key_script.h"
#include "platform/midi_player.h"
#include "platform/pacing.h"
#include "platform/psf_font.h"
#include "platform/random.h"
#include "platform/text_console.h"

namespace grendara {

enum class FileMode { writing, reading };
// After an item printed to a file: blanks to the next 14-character print
// zone, nothing, or the line end (carriage return, line feed).
enum class FileEnding { nextZone, stay, lineEnd };

class Platform {
 public:
  Platform(Backend& backend, const ConsoleFonts& fonts, const Pacing& pacing);

  // ---- display ----
  void setScreenMode(int mode);
  void clearScreen();
  void setColors(int foreground);
  void setColors(int foreground, int background);
  void locateText(int row, int column);
  void printText(std::string_view text, Ending ending = Ending::newline);
  void printText(int number, Ending ending = Ending::newline);
  void plotPoint(int x, int y, int colour);
  void drawLine(int x1, int y1, int x2, int y2);  // in the text foreground
  void drawLine(int x1, int y1, int x2, int y2, int colour);
  void fillBox(int x1, int y1, int x2, int y2, int colour);
  void drawEllipse(int x, int y, double radius, int colour);
  void drawEllipse(int x, int y, double radius, int colour, double start, double end);
  void floodFill(int x, int y, int fill);
  void floodFill(int x, int y, int fill, int border);
  void drawTurtle(std::string_view moves);
  void grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer);
  void putBlock(int x, int y, std::span<const std::int16_t> buffer);

  // ---- keyboard ----
  // The next key as a one-character text, empty when none is waiting; never waits.
  std::string pollKey();
  // Prints the prompt, echoes the typed line, ends at Enter.
  std::string promptLine(std::string_view prompt);
  // The same, read as a 16-bit number; "Redo from start" until one fits.
  Int16 promptNumber(std::string_view prompt);

  // ---- clock and random ----
  float clockSeconds() const { return clock_.secondsOfDay(); }
  void reseedFromClock();
  float randomUnit();
  // reseedFromClock, then floor(randomUnit x n) + 1.
  int rollDie(int n);
  // An empty counting loop of `passes` passes: it only takes game time.
  void countingLoop(double passes);
  // Lets `micros` of game time pass (a pause the game holds on purpose).
  void spendTime(double micros);
  const Pacing& pacing() const { return pacing_; }

  // ---- files and commands ----
  void openTextFile(const std::string& name, FileMode mode);
  void printToFile(std::string_view text, FileEnding ending);
  void printToFile(int number, FileEnding ending);
  // Reads up to `count` numbers split by blanks, commas or line ends; fewer
  // when the file ends or holds something else first.
  std::vector<Int16> readNumbersFromFile(int count);
  void closeAllFiles();
  // Starts the program with its arguments passed as they are (never through a
  // shell) and waits for it; the outcome is not examined.
  void runCommand(const std::string& program, const std::vector<std::string>& arguments);
  void beep();
  [[noreturn]] void endProgram();

  // ---- music ----
  MidiPlayer& midi() { return midi_; }

  // ---- for the program's driver and tests ----
  Framebuffer& screen() { return screen_; }
  const Framebuffer& screen() const { return screen_; }
  TextConsole& console() { return console_; }
  GameClock& clock() { return clock_; }
  // Keys come from this script first; when it is used up, from the real
  // keyboard, or (headless) the run ends.
  void setKeyScript(KeyScript script);

 private:
  void charge(double micros);
  void chargeDrawing(double perCall, double perPixel, const DrawCost& cost);
  std::string nextTypedKey();

  Backend& backend_;
  Pacing pacing_;
  GameClock clock_;
  Framebuffer screen_;
  TextConsole console_;
  RandomGenerator random_;
  MidiPlayer midi_;
  std::optional<KeyScriptReader> script_;
  int foreground_ = 15;
  std::ofstream out_;
  std::ifstream in_;
  int fileColumn_ = 0;
};

}  // namespace grendara
