// Saving and loading the game from the gun store, with the file scrambled by
// the cipher utility between visits.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/game.h"

namespace grendara {

// Both scramble with the game's cipher, stop the music first and start a newly
// chosen track at the end. A file that cannot be written, read back or
// scrambled is reported on screen, and a failed load changes none of the
// saved values.
void saveGame(Game& game);

// A save file holds eighteen numbers.
inline constexpr std::size_t kSavedFieldCount = 18;

// The eighteen numbers of a save file's text, split by blanks, commas or line
// ends, the last one followed by a line end; or, when it does not hold them
// (a file cut short included), why not.
struct SavedValues {
  std::array<Int16, kSavedFieldCount> values{};
  std::string why;  // empty when all are there
};
SavedValues readSaveText(std::string_view text);

void loadGame(Game& game);

}  // namespace grendara
