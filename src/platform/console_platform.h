// The platform the program runs on: the services joined to the framebuffer,
// the text console, the game clock and a backend. The driver and the tests
// build it and reach its machinery; game code sees only the services.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/console/framebuffer.h"
#include "platform/console/psf_font.h"
#include "platform/console/screen_frame.h"
#include "platform/console/text_console.h"
#include "platform/input/key_recorder.h"
#include "platform/input/key_script.h"
#include "platform/platform.h"
#include "platform/sound/midi_player.h"
#include "platform/time/game_clock.h"
#include "platform/time/pacing.h"
#include "platform/time/random.h"

namespace grendara {

class ConsolePlatform final : public Platform {
 public:
  ConsolePlatform(Backend& backend, const ConsoleFonts& fonts, const Pacing& pacing);

  void setScreenMode(int mode) override;
  void clearScreen() override;
  void setColors(int foreground) override;
  void setColors(int foreground, int background) override;
  void locateText(int row, int column) override;
  void printText(std::string_view text, Ending ending) override;
  void printText(int number, Ending ending) override;
  void plotPoint(int x, int y, int colour) override;
  void drawLine(int x1, int y1, int x2, int y2) override;
  void drawLine(int x1, int y1, int x2, int y2, int colour) override;
  void fillBox(int x1, int y1, int x2, int y2, int colour) override;
  void drawEllipse(int x, int y, double radius, int colour) override;
  void drawEllipse(int x, int y, double radius, int colour, double start, double end) override;
  void floodFill(int x, int y, int fill) override;
  void floodFill(int x, int y, int fill, int border) override;
  void drawTurtle(std::string_view moves) override;
  void grabBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> buffer) override;
  void putBlock(int x, int y, std::span<const std::int16_t> buffer) override;
  void showFrame(int x1, int y1, int x2, int y2, int width, int colour) override;
  void hideFrame() override;

  std::string pollKey() override;
  long countEmptyPolls(long most) override;
  std::string promptLine(std::string_view prompt) override;
  Int16 promptNumber(std::string_view prompt) override;

  void reseedFromClock() override;
  float randomUnit() override;
  int rollDie(int n) override;
  void countingLoop(double passes) override;
  void spendTime(double micros) override;

  FileOutcome saveScrambled(const std::string& name, std::string_view text,
                            const SaveCipher& cipher) override;
  FileOutcome loadScrambled(const std::string& name, std::size_t limit, const SaveCipher& cipher,
                            std::string& text) override;
  void beep() override;
  [[noreturn]] void endProgram() override;

  MidiPlayer& midi() override { return midi_; }

  // ---- for the program's driver and tests ----
  Framebuffer& screen() { return screen_; }
  const Framebuffer& screen() const { return screen_; }
  TextConsole& console() { return console_; }
  GameClock& clock() { return clock_; }
  // Keys come from this script first; when it is used up, from the real
  // keyboard, or (headless) the run ends.
  void setKeyScript(KeyScript script);
  void setKeyScript(KeyScriptReader reader);
  // Every poll, typed key and pause at a prompt goes to `recorder` as well,
  // from the script and the real keyboard alike; nullptr for none.
  void setRecorder(KeyRecorder* recorder) { recorder_ = recorder; }

 private:
  void charge(double micros);
  void chargeDrawing(double perCall, double perPixel, const DrawCost& cost);
  void passScriptTime(double micros);
  std::string nextPolledKey();
  std::string nextTypedKey();
  std::string takeTypedKey();
  std::string readLine(std::string_view prompt);

  Backend& backend_;
  Pacing pacing_;
  GameClock clock_;
  Framebuffer screen_;
  ScreenFrame frame_;
  TextConsole console_;
  RandomGenerator random_;
  MidiPlayer midi_;
  std::optional<KeyScriptReader> script_;
  KeyRecorder* recorder_ = nullptr;
};

}  // namespace grendara
