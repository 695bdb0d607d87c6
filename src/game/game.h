// The running game: its one state record, the platform it plays on, and the
// hand-offs by which one operation passes control to the next.
#pragma once

#include <functional>
#include <string>

#include "game/game_state.h"
#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace grendara {

// The operations that hand control on instead of returning. Each step runs
// and names the one that comes next; one loop drives them, so the stack
// stays flat however long the game runs.
enum class Next {
  startNewGame,
  turnCycle,
  handleCommandKey,
  fireShot,
  movementStep,
  deathScreen,
};

struct Game {
  explicit Game(Platform& p) : platform(p) {}

  GameState state;
  Platform& platform;
  // Turns since the program started; the first turn is 1.
  long turn = 0;
  // Called just before each turn's key wait (the turn trace listens here).
  std::function<void(const Game&)> beforeKeyWait;
  // How saved games are scrambled; settled before the program starts.
  SaveCipher cipher;
  // The folder the four tracks are played from, without a closing "/";
  // settled by the program, which knows where they lie.
  std::string musicDirectory;
  // The player's comfort setting: full-screen flashes are drawn as a thin
  // coloured frame around the view instead.
  bool noFlash = false;
  // The game's pace in whole percent, as the platform's pacing was scaled
  // (200 runs twice as fast): the game's own times go by at it too.
  int speed = 100;
};

}  // namespace grendara
