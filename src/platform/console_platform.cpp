// The platform services the game calls, joined to the framebuffer, the text
// console, the game clock and a backend. Every service pays its game time here.
#include "platform/console_platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "platform/files/save_files.h"

namespace grendara {
namespace {

// The longest line a prompt takes, as on the old console.
constexpr std::size_t kMaxLine = 255;

// Looks at the first byte only: 0x80 and above counts as the start of a UTF-8 character, while
// control codes and 0x7F are refused. An empty key, meaning none was pressed, is not printable
// either.
bool printable(const std::string& key) {
  if (key.empty()) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  return c >= 0x80 || (c >= 0x20 && c != 0x7F);
}

// Removes bytes from the end up to and including a lead byte. For C3 A9, A9 is a continuation byte
// and the loop goes on; C3 is not, so it stops there with the whole character gone.
void dropLastCharacter(std::string& line) {
  while (!line.empty()) {
    const auto c = static_cast<unsigned char>(line.back());
    line.pop_back();
    if ((c & 0xC0) != 0x80) break;  // stop after the lead byte of a UTF-8 sequence
  }
}

}  // namespace

ConsolePlatform::ConsolePlatform(Backend& backend, const ConsoleFonts& fonts, const Pacing& pacing)
    : backend_(backend),
      pacing_(pacing),
      console_(screen_, fonts),
      midi_(backend.musicDevice(), clock_) {}

// The end request is looked at before any time is added, and the backend is called last so that it
// sees the new time. Services change the screen first and charge afterwards, which hands the
// backend the finished drawing. A charge of 0 still does all this.
void ConsolePlatform::charge(double micros) {
  endIfRequested();
  clock_.advance(micros);
  backend_.clockAdvanced(clock_, screen_);
}

// The cost argument is the result of the drawing call, so the drawing is already done when the
// charge is made. At 50 per call and 2 per pixel, 100 pixels cost 250 microseconds.
void ConsolePlatform::chargeDrawing(double perCall, double perPixel, const DrawCost& cost) {
  charge(perCall + perPixel * static_cast<double>(cost.pixels));
}

// ---- display ----

void ConsolePlatform::setScreenMode(int mode) {
  const auto m = screenModeByNumber(mode);
  if (!m) return;
  // The mode is set before the cursor and colours, which belong to the new screen. An unknown mode
  // number has returned above, changing nothing and costing no time.
  screen_.setMode(*m);
  console_.home();
  setColors(15, 0);
  charge(pacing_.setScreenMode);
}

void ConsolePlatform::clearScreen() {
  screen_.clear();
  console_.home();
  charge(pacing_.clearScreen);
}

// Changes only the colour of later text and of drawing that names no colour; nothing on the screen
// changes, so nothing is charged.
void ConsolePlatform::setColors(int foreground) {
  console_.setForeground(foreground);
}

void ConsolePlatform::setColors(int foreground, int background) {
  setColors(foreground);
  screen_.setBackground(background);
  charge(0);  // the new background shows at once
}

void ConsolePlatform::locateText(int row, int column) {
  console_.locate(row, column);
}

// Pays for the cells really drawn, not for the bytes of the text: a UTF-8 character of several
// bytes is one cell, and a line end draws none.
void ConsolePlatform::printText(std::string_view text, Ending ending) {
  const long before = console_.cellsDrawn();
  console_.print(text, ending);
  charge(pacing_.textCell * static_cast<double>(console_.cellsDrawn() - before));
}

void ConsolePlatform::printText(int number, Ending ending) {
  printText(formatNumber(number), ending);
}

// A point has a flat price, so its pixel count is multiplied by 0.
void ConsolePlatform::plotPoint(int x, int y, int colour) {
  chargeDrawing(pacing_.plotCall, 0, screen_.plotPoint(x, y, colour));
}

void ConsolePlatform::drawLine(int x1, int y1, int x2, int y2) {
  drawLine(x1, y1, x2, y2, console_.foreground());
}

void ConsolePlatform::drawLine(int x1, int y1, int x2, int y2, int colour) {
  chargeDrawing(pacing_.lineCall, pacing_.linePixel, screen_.drawLine(x1, y1, x2, y2, colour));
}

void ConsolePlatform::fillBox(int x1, int y1, int x2, int y2, int colour) {
  chargeDrawing(pacing_.boxCall, pacing_.boxPixel, screen_.fillBox(x1, y1, x2, y2, colour));
}

void ConsolePlatform::drawEllipse(int x, int y, double radius, int colour) {
  chargeDrawing(pacing_.ellipseCall, pacing_.ellipsePixel,
                screen_.drawEllipse(x, y, radius, colour));
}

void ConsolePlatform::drawEllipse(int x, int y, double radius, int colour, double start,
                                  double end) {
  chargeDrawing(pacing_.ellipseCall, pacing_.ellipsePixel,
                screen_.drawArc(x, y, radius, colour, start, end));
}

// Without a border colour of its own, the fill is bounded by the colour it paints with.
void ConsolePlatform::floodFill(int x, int y, int fill) {
  floodFill(x, y, fill, fill);
}

void ConsolePlatform::floodFill(int x, int y, int fill, int border) {
  chargeDrawing(pacing_.fillCall, pacing_.fillPixel, screen_.floodFill(x, y, fill, border));
}

void ConsolePlatform::drawTurtle(std::string_view moves) {
  int made = 0;
  // drawTurtle also reports the moves it made, so the charge has to wait for its return. The moves
  // are paid for one by one, and the pixels at the price of line pixels.
  const DrawCost cost = screen_.drawTurtle(moves, console_.foreground(), &made);
  charge(pacing_.turtleMove * made + pacing_.linePixel * static_cast<double>(cost.pixels));
}

void ConsolePlatform::grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer) {
  chargeDrawing(pacing_.blockCall, pacing_.blockPixel, screen_.grabBlock(x1, y1, x2, y2, buffer));
}

void ConsolePlatform::putBlock(int x, int y, std::span<const std::int16_t> buffer) {
  chargeDrawing(pacing_.blockCall, pacing_.blockPixel, screen_.putBlock(x, y, buffer));
}

void ConsolePlatform::showFrame(int x1, int y1, int x2, int y2, int width, int colour) {
  frame_.show(screen_, x1, y1, x2, y2, width, colour);
  charge(0);  // the frame shows at once, as a new background does
}

void ConsolePlatform::hideFrame() {
  // Makes no charge, so unlike showFrame it neither looks at the end request nor calls the
  // backend.
  frame_.hide(screen_);
}

// ---- keyboard ----

void ConsolePlatform::setKeyScript(KeyScript script) {
  script_.emplace(std::move(script));
}

void ConsolePlatform::setKeyScript(KeyScriptReader reader) {
  script_.emplace(std::move(reader));
}

// Handed to the script as a callback for the pauses between its keys. They pass on the game clock
// like any other time and also go to a running recorder, so recording a replay keeps them.
void ConsolePlatform::passScriptTime(double micros) {
  charge(micros);
  if (recorder_) recorder_->timePassed(micros);
}

// The poll is paid for before the key is fetched, and the recorder is told of empty answers as
// well as keys.
std::string ConsolePlatform::pollKey() {
  charge(pacing_.keyPoll);
  std::string key = nextPolledKey();
  if (recorder_) recorder_->polled(key);
  return key;
}

// Handles up to `most` polls without a key in one step and returns how many there were. At 0
// nothing has been counted, and the caller has to go on with pollKey, which can deliver a key or
// end the program.
long ConsolePlatform::countEmptyPolls(long most) {
  if (most <= 0) return 0;
  if (script_) {
    // A run of empty polls under way in the script: the very game time and
    // recording of as many pollKey calls, with the end request looked at first.
    endIfRequested();
    const long empty = script_->takeEmptyPolls(most);
    if (empty == 0) return 0;
    clock_.advanceRepeated(pacing_.keyPoll, empty);
    // The backend is called once for the whole run, after the clock has moved past all of it.
    backend_.clockAdvanced(clock_, screen_);
    if (recorder_) recorder_->polledEmpty(empty);
    return empty;
  }
  if (!backend_.hasKeyboard()) return 0;  // the next poll ends the run
  endIfRequested();
  // The real keyboard: the backend has waited out these polls' moments already.
  const long empty =
      std::clamp(backend_.emptyPolls(clock_, screen_, most, pacing_.keyPoll), 0L, most);
  // The count has been held to the range 0 to `most`, whatever the backend answered.
  clock_.advanceRepeated(pacing_.keyPoll, empty);
  if (recorder_) recorder_->polledEmpty(empty);
  return empty;
}

std::string ConsolePlatform::nextPolledKey() {
  if (script_) {
    // No value means that the script is over. An empty string is a real answer, a poll that found
    // no key, and must be returned rather than end the script.
    if (auto key = script_->poll([this](double micros) { passScriptTime(micros); })) return *key;
    script_.reset();  // the real keyboard takes over, where there is one
  }
  // endProgram throws, so the backend is not asked for a key when it has no keyboard.
  if (!backend_.hasKeyboard()) endProgram();
  return backend_.takeKey(clock_, screen_);
}

// Scripted and real keys both pass through here, so a typed key is recorded in one place.
std::string ConsolePlatform::nextTypedKey() {
  std::string key = takeTypedKey();
  if (recorder_) recorder_->typed(key);
  return key;
}

std::string ConsolePlatform::takeTypedKey() {
  if (script_) {
    if (auto key = script_->nextTyped([this](double micros) { passScriptTime(micros); }))
      return *key;
    script_.reset();
  }
  if (!backend_.hasKeyboard()) endProgram();
  TypedKey typed = backend_.waitKey(screen_);
  // The wait passes on the game clock, so game and real time stay as far
  // apart as they were; in whole microseconds, the very sum a recording's
  // \t{S} adds again in its replay.
  clock_.advance(static_cast<double>(typed.waitedMicros));
  // Recorded before nextTypedKey records the key itself, which keeps the wait ahead of the key
  // that ended it.
  if (recorder_) recorder_->timePassed(static_cast<double>(typed.waitedMicros));
  return std::move(typed.key);
}

// The flag tells the backend whether a number is wanted: false here, true in promptNumber.
std::string ConsolePlatform::promptLine(std::string_view prompt) {
  backend_.promptOpened(false);
  std::string line = readLine(prompt);
  backend_.promptClosed();
  return line;
}

// Each round shows the caret, waits for a key and removes the caret before acting on it, so the
// echo starts from a clean cell. Keys that are neither editing keys nor printable are ignored.
std::string ConsolePlatform::readLine(std::string_view prompt) {
  printText(prompt, Ending::stay);
  std::string line;
  for (;;) {
    console_.showCaret();
    // Pays for the caret's cell and also lets the backend see the caret before the wait begins.
    charge(pacing_.textCell);
    const std::string key = nextTypedKey();
    console_.hideCaret();
    if (key == kEnterKey) {
      printText("", Ending::newline);
      return line;
    }
    if (key == kBackspaceKey) {
      // With nothing typed, Backspace must do nothing, or it would erase the prompt.
      if (!line.empty()) {
        // One character leaves the line for each cell blanked, however many bytes it has; the two
        // calls must stay paired for line and screen to agree.
        dropLastCharacter(line);
        console_.eraseBack();
      }
    } else if (key == kEscapeKey) {
      // Escape takes back the whole line typed so far.
      while (!line.empty()) {
        dropLastCharacter(line);
        console_.eraseBack();
      }
    } else if (printable(key) && line.size() + key.size() <= kMaxLine) {
      // The limit counts bytes, and a key is taken whole or not at all: after 254 bytes a two-byte
      // character is refused, while a one-byte one still fits.
      line += key;
      printText(key, Ending::stay);
    }
  }
}

Int16 ConsolePlatform::promptNumber(std::string_view prompt) {
  // Opened once for all attempts and closed when a number is accepted. Each new attempt prints the
  // prompt again through readLine.
  backend_.promptOpened(true);
  for (;;) {
    if (auto n = parseNumber(readLine(prompt))) {
      backend_.promptClosed();
      return *n;
    }
    printText("Redo from start", Ending::newline);
  }
}

// ---- clock and random ----

void ConsolePlatform::reseedFromClock() {
  random_.reseed(clock_.tickOfDay());
}

float ConsolePlatform::randomUnit() {
  return random_.unit();
}

// Seeds anew from the clock's tick at every roll, so the result depends on the game time at which
// it is made. For n = 6 a unit value of 0.5 gives floor(3.0) + 1 = 4.
int ConsolePlatform::rollDie(int n) {
  reseedFromClock();
  return static_cast<int>(std::floor(randomUnit() * static_cast<float>(n))) + 1;
}

// Nothing is really counted: the time of all passes is charged in one sum.
void ConsolePlatform::countingLoop(double passes) {
  charge(passes * pacing_.countingPass);
}

void ConsolePlatform::spendTime(double micros) {
  charge(micros);
}

// ---- saved games ----

FileOutcome ConsolePlatform::saveScrambled(const std::string& name, std::string_view text,
                                           const SaveCipher& cipher) {
  FileOutcome outcome = saveScrambledFile(name, text, cipher);
  // The backend hears only of saves that succeeded; a failure goes back to the caller in the
  // outcome.
  if (outcome.done) backend_.saveWritten();
  return outcome;
}

FileOutcome ConsolePlatform::loadScrambled(const std::string& name, std::size_t limit,
                                           const SaveCipher& cipher, std::string& text) {
  return loadScrambledFile(name, limit, cipher, text);
}

void ConsolePlatform::beep() {
  backend_.beep();
}

// Ends the program by an exception, so it does not return and the callers need no code for what
// follows.
void ConsolePlatform::endProgram() {
  throw ProgramEnd{0};
}

}  // namespace grendara
