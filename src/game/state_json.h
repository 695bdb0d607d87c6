// The game state as JSON: the state dump at the end of a run and the lines of
// the turn trace.
#pragma once

#include <string>

#include "game/game_state.h"

namespace grendara {

// One JSON object with every field under its own name; `prefix` (already
// formatted "key":value pairs) goes first when given.
std::string stateToJson(const GameState& state, const std::string& prefix = {});

}  // namespace grendara
