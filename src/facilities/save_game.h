// Saving and loading the game from the gun store, with the file scrambled by
// the cipher utility between visits.
#pragma once

#include <string>

#include "game/game.h"

namespace grendara {

// How a save file is scrambled: the dovadez program (empty when it was not
// found) and the key it is given.
struct SaveCipher {
  std::string program;
  std::string key;
};

// The cipher of this run: the dovadez found beside the game or on PATH, with
// the key setting.
SaveCipher gameCipher();

// Both stop the music first and start a newly chosen track at the end. A file
// that cannot be written, read back or scrambled is reported on screen, and a
// failed load changes none of the saved values.
void saveGame(Game& game);
void loadGame(Game& game);
void saveGame(Game& game, const SaveCipher& cipher);
void loadGame(Game& game, const SaveCipher& cipher);

}  // namespace grendara
