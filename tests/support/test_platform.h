// A headless platform for tests: the real fonts, the game's pacing, and keys
// from a script written in the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/hand_off.h"
#include "core/program_start.h"
#include "game/anchors.h"
#include "game/game.h"
#include "platform/console_platform.h"
#include "support/watching_backend.h"

namespace grendara::testing {

inline const ConsoleFonts& testFonts() {
  static const ConsoleFonts fonts = [] {
    std::string error;
    auto loaded = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
    if (!loaded) throw std::runtime_error(error);
    return std::move(*loaded);
  }();
  return fonts;
}

inline KeyScript script(std::string_view text) {
  auto parsed = parseKeyScript(text);
  if (auto* error = std::get_if<KeyScriptError>(&parsed))
    throw std::runtime_error(error->describe());
  return std::get<KeyScript>(std::move(parsed));
}

// One headless platform with a game on it, at ten in the morning.
struct TestGame {
  WatchingBackend backend;
  ConsolePlatform platform{backend, testFonts(), kPacing};
  Game game{platform};
  GameState& s = game.state;

  TestGame() {
    platform.clock().setStart(36000);
    platform.setKeyScript(KeyScript{});
  }
  void keys(std::string_view text) { platform.setKeyScript(script(text)); }
  int pixel(int x, int y) const { return platform.screen().pixel(x, y); }
};

// A test that starts from a new game's values on a freshly painted screen.
struct NewGameTest : ::testing::Test {
  TestGame t;
  GameState& s = t.s;
  void SetUp() override { startNewGame(t.game); }
};

}  // namespace grendara::testing
