// A game for the measuring programs: the real platform on the headless
// backend, whose clock only counts, so what a figure shows is the game's own
// work and none of the pacing; and the idle turn the measurements repeat.
#pragma once

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/headless/headless_backend.h"
#include "bears/drawings.h"
#include "bears/kinds.h"
#include "core/command_keys.h"
#include "core/movement.h"
#include "core/program_start.h"
#include "core/turn_cycle.h"
#include "platform/console_platform.h"
#include "world/scene.h"

namespace grendara::bench {

// The console fonts, read once for every game of the run.
inline const ConsoleFonts& benchFonts() {
  static const ConsoleFonts fonts = [] {
    std::string error;
    auto loaded = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
    if (!loaded) {
      std::fprintf(stderr, "bench: %s\n", error.c_str());
      std::exit(2);
    }
    return std::move(*loaded);
  }();
  return fonts;
}

// A new game at the home cell, as the start menu leaves it, with a keyboard
// that never has a key: every poll finds nothing, turn after turn.
struct BenchGame {
  HeadlessBackend backend;
  ConsolePlatform platform{backend, benchFonts(), kPacing};
  Game game{platform};

  BenchGame() {
    KeyScript keys;
    keys.items.push_back(ScriptItem::emptyPolls(LONG_MAX));
    platform.setKeyScript(std::move(keys));
    startNewGame(game);
  }
};

// One whole turn with no key: the turn cycle with its 5001 empty polls, the
// command keys (the sight comes off) and the movement step. Returns false when
// the turn went anywhere but on to the next one.
inline bool playIdleTurn(Game& game) {
  return turnCycle(game) == Next::handleCommandKey &&
         handleCommandKey(game) == Next::movementStep && movementStep(game) == Next::turnCycle;
}

// The player stands where bears of `kind` come out, the landscape painted.
inline void standWhereItComesOut(Game& game, const BearKind& kind) {
  GameState& s = game.state;
  if (kind.spawn.area) {
    s.inSpace = 0;
    s.mapX = kind.spawn.area->firstColumn;
    s.mapY = kind.spawn.area->firstRow;
  } else {
    s.inSpace = 1;
  }
  game.platform.clearScreen();
  paintScene(game);
}

// A forest cell with a standing bear in view, where shots and bombs go off.
inline void bearInTheForest(Game& game) {
  standWhereItComesOut(game, *findKind(1));
  drawBear(game, 1);
}

}  // namespace grendara::bench
