// Bears set up by hand for a test: every anchor parked off the view, or one
// bear placed at its anchor and named in view. Which anchor each kind uses is
// stated here on its own, not read from the game's table, so tests check it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "game/anchors.h"
#include "game/game_state.h"

namespace grendara::testing {

// Anchors A to E, all off the view; no bear in view.
inline void parkEveryAnchor(GameState& s) {
  resetAnchors(s);
  s.bearEX = -400;
  s.bearEY = -400;
}

// Kinds 1 and 6 keep their place in anchor A, 2 and 3 in B, 4 in C, 5 in D, 7 in E.
inline std::pair<Int16 GameState::*, Int16 GameState::*> anchorOf(int kind) {
  switch (kind) {
    case 1:
    case 6:
      return {&GameState::bearAX, &GameState::bearAY};
    case 2:
    case 3:
      return {&GameState::bearBX, &GameState::bearBY};
    case 4:
      return {&GameState::bearCX, &GameState::bearCY};
    case 5:
      return {&GameState::bearDX, &GameState::bearDY};
    case 7:
      return {&GameState::bearEX, &GameState::bearEY};
    default:
      throw std::invalid_argument("no bear kind " + std::to_string(kind));
  }
}

// Every other anchor parked, the bear of `kind` at (x, y) and in view.
inline void placeBear(GameState& s, int kind, int x, int y) {
  parkEveryAnchor(s);
  const auto [anchorX, anchorY] = anchorOf(kind);
  s.*anchorX = x;
  s.*anchorY = y;
  s.bearKind = kind;
}

}  // namespace grendara::testing
