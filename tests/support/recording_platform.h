// A platform that hands every call on to another one and writes each down as
// one short line ("fillBox 100 70 140 100 5", "rollDie 640 -> 123"), so a test
// can hold the calls a screen makes against the steps it must take.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace grendara::testing {

class RecordingPlatform final : public Platform {
 public:
  explicit RecordingPlatform(Platform& inner) : inner_(inner) {}

  // Every call so far, oldest first.
  std::vector<std::string> calls;
  // Whether a printed item's line says where the cursor went after it
  // ("newline" or "stay"); a screen that places every text with locateText
  // can leave it out.
  bool recordEndings = true;

  // ---- display ----
  void setScreenMode(int mode) override {
    note(line("setScreenMode", mode));
    inner_.setScreenMode(mode);
  }
  void clearScreen() override {
    note(line("clearScreen"));
    inner_.clearScreen();
  }
  void setColors(int foreground) override {
    note(line("setColors", foreground));
    inner_.setColors(foreground);
  }
  void setColors(int foreground, int background) override {
    note(line("setColors", foreground, background));
    inner_.setColors(foreground, background);
  }
  void locateText(int row, int column) override {
    note(line("locateText", row, column));
    inner_.locateText(row, column);
  }
  void printText(std::string_view text, Ending ending) override {
    notePrint("\"" + std::string(text) + "\"", ending);
    inner_.printText(text, ending);
  }
  void printText(int number, Ending ending) override {
    notePrint(std::to_string(number), ending);
    inner_.printText(number, ending);
  }
  void plotPoint(int x, int y, int colour) override {
    note(line("plotPoint", x, y, colour));
    inner_.plotPoint(x, y, colour);
  }
  // In the text foreground: the line has no colour of its own.
  void drawLine(int x1, int y1, int x2, int y2) override {
    note(line("drawLine", x1, y1, x2, y2));
    inner_.drawLine(x1, y1, x2, y2);
  }
  void drawLine(int x1, int y1, int x2, int y2, int colour) override {
    note(line("drawLine", x1, y1, x2, y2, colour));
    inner_.drawLine(x1, y1, x2, y2, colour);
  }
  void fillBox(int x1, int y1, int x2, int y2, int colour) override {
    note(line("fillBox", x1, y1, x2, y2, colour));
    inner_.fillBox(x1, y1, x2, y2, colour);
  }
  void drawEllipse(int x, int y, double radius, int colour) override {
    note(line("drawEllipse", x, y, radius, colour));
    inner_.drawEllipse(x, y, radius, colour);
  }
  void drawEllipse(int x, int y, double radius, int colour, double start, double end) override {
    note(line("drawEllipse", x, y, radius, colour, start, end));
    inner_.drawEllipse(x, y, radius, colour, start, end);
  }
  // A fill with no border colour runs up to its own colour: both forms are
  // written down with the border, so they read alike.
  void floodFill(int x, int y, int fill) override {
    note(line("floodFill", x, y, fill, fill));
    inner_.floodFill(x, y, fill);
  }
  void floodFill(int x, int y, int fill, int border) override {
    note(line("floodFill", x, y, fill, border));
    inner_.floodFill(x, y, fill, border);
  }
  void drawTurtle(std::string_view moves) override {
    note("drawTurtle \"" + std::string(moves) + "\"");
    inner_.drawTurtle(moves);
  }
  // The buffer is written down by its size in words.
  void grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer) override {
    note(line("grabBlock", x1, y1, x2, y2) + " buffer " + std::to_string(buffer.size()));
    inner_.grabBlock(x1, y1, x2, y2, buffer);
  }
  void putBlock(int x, int y, std::span<const std::int16_t> buffer) override {
    note(line("putBlock", x, y) + " buffer " + std::to_string(buffer.size()));
    inner_.putBlock(x, y, buffer);
  }
  void showFrame(int x1, int y1, int x2, int y2, int width, int colour) override {
    note(line("showFrame", x1, y1, x2, y2, width, colour));
    inner_.showFrame(x1, y1, x2, y2, width, colour);
  }
  void hideFrame() override {
    note(line("hideFrame"));
    inner_.hideFrame();
  }

  // ---- keyboard ----
  std::string pollKey() override {
    std::string key = inner_.pollKey();
    note("pollKey -> \"" + key + "\"");
    return key;
  }
  long countEmptyPolls(long most) override {
    const long empty = inner_.countEmptyPolls(most);
    note(line("countEmptyPolls", most) + " -> " + std::to_string(empty));
    return empty;
  }
  std::string promptLine(std::string_view prompt) override {
    std::string line = inner_.promptLine(prompt);
    note("promptLine \"" + std::string(prompt) + "\" -> \"" + line + "\"");
    return line;
  }
  Int16 promptNumber(std::string_view prompt) override {
    const Int16 number = inner_.promptNumber(prompt);
    note("promptNumber \"" + std::string(prompt) + "\" -> " + std::to_string(int(number)));
    return number;
  }

  // ---- clock and random ----
  void reseedFromClock() override {
    note(line("reseedFromClock"));
    inner_.reseedFromClock();
  }
  float randomUnit() override {
    const float unit = inner_.randomUnit();
    note(line("randomUnit") + " -> " + number(unit));
    return unit;
  }
  int rollDie(int n) override {
    const int roll = inner_.rollDie(n);
    note(line("rollDie", n) + " -> " + std::to_string(roll));
    return roll;
  }
  void countingLoop(double passes) override {
    note(line("countingLoop", passes));
    inner_.countingLoop(passes);
  }
  void spendTime(double micros) override {
    note(line("spendTime", micros));
    inner_.spendTime(micros);
  }

  // ---- files ----
  FileOutcome saveScrambled(const std::string& name, std::string_view text,
                            const SaveCipher& cipher) override {
    note("saveScrambled \"" + name + "\"");
    return inner_.saveScrambled(name, text, cipher);
  }
  FileOutcome loadScrambled(const std::string& name, std::size_t limit, const SaveCipher& cipher,
                            std::string& text) override {
    note("loadScrambled \"" + name + "\"");
    return inner_.loadScrambled(name, limit, cipher, text);
  }
  void beep() override {
    note(line("beep"));
    inner_.beep();
  }
  [[noreturn]] void endProgram() override {
    note(line("endProgram"));
    inner_.endProgram();
    std::abort();  // the run has ended: the inner platform never comes back
  }

  // ---- music ----
  MidiPlayer& midi() override { return inner_.midi(); }

 private:
  // Whole numbers as integers, the rest (radii, angles) as short as they read.
  static std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
  }
  template <typename... Numbers>
  static std::string line(std::string_view operation, Numbers... numbers) {
    std::string text(operation);
    ((text += " " + number(static_cast<double>(numbers))), ...);
    return text;
  }
  void note(std::string text) { calls.push_back(std::move(text)); }
  void notePrint(const std::string& item, Ending ending) {
    std::string line = "printText " + item;
    if (recordEndings) line += ending == Ending::newline ? " newline" : " stay";
    note(std::move(line));
  }

  Platform& inner_;
};

}  // namespace grendara::testing
