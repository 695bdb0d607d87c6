// What a backend gives the platform layer: a real keyboard, real time and
// the picture on a display (the window), or nothing of the kind (headless).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/console/framebuffer.h"
#include "platform/sound/music_device.h"
#include "platform/time/game_clock.h"

namespace grendara {

// Thrown to end the run: the program's one way out (endProgram, the window
// closed, a key script used up headless).
struct ProgramEnd {
  int status = 0;
};

// Asks the run to end as soon as game time next passes or a key is awaited
// (SIGTERM does); safe to call from a signal handler.
void requestProgramEnd();
bool programEndRequested();
// Throws ProgramEnd{0} once the end has been asked for.
void endIfRequested();

// A key typed at a prompt, and the real time the prompt waited for it.
struct TypedKey {
  std::string key;
  std::int64_t waitedMicros = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called after every advance of the game clock: the window sleeps while the
  // clock is ahead of real time and presents the picture meanwhile.
  virtual void clockAdvanced(GameClock& clock, const Framebuffer& screen) = 0;
  // True when a real keyboard exists to read once a key script is used up.
  virtual bool hasKeyboard() const = 0;
  // The next key from the real keyboard's buffer, without waiting; empty when none.
  virtual std::string takeKey(GameClock& clock, const Framebuffer& screen) = 0;
  // The game is about to poll the real keyboard up to `most` times, one poll
  // each `every` microseconds of game time from the clock's present time on.
  // Waits in real time while the polls' moments pass with no key pressed, and
  // tells how many passed so: all of them, or those before a key came or the
  // run was asked to end. The platform then moves the clock on by them.
  virtual long emptyPolls(GameClock& clock, const Framebuffer& screen, long most, double every) {
    (void)clock;
    (void)screen;
    (void)most;
    (void)every;
    return 0;
  }
  // Waits for the next real key at a prompt. The platform passes the wait on
  // the game clock as real time, to the microsecond the backend tells.
  virtual TypedKey waitKey(const Framebuffer& screen) = 0;
  // The game waits at a prompt for a typed line (a number when `number`) from
  // now until promptClosed: the page offers its on-screen keyboard meanwhile.
  // Tells only; the keys still come through waitKey, or from a key script.
  virtual void promptOpened(bool number) { (void)number; }
  virtual void promptClosed() {}
  virtual void beep() = 0;
  virtual MusicDevice& musicDevice() = 0;
  // Called once a save is whole on disk: the page copies it into the
  // browser's lasting storage; elsewhere the disk already is that.
  virtual void saveWritten() {}
};

}  // namespace grendara
