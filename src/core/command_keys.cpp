// Handling the turn's key: the sight comes off, a shot's cooldown swallows
// the key, the command keys act, and the fire key or movement follows.
#include "core/command_keys.h"

#include "core/cheat_console.h"
#include "core/quit_screen.h"
#include "core/sight.h"
#include "game/anchors.h"
#include "game/text_compare.h"
#include "world/scene.h"

namespace grendara {
namespace {

struct CommandKey {
  const char* key;
  bool lowerCase;  // compared after lower-casing the key
  bool (*condition)(const GameState&);
  void (*effect)(Game&);
};

// The command keys in the order they are tested. The fire key " " is the
// last of them; it ends the step in the shot.
const CommandKey kCommandKeys[] = {
    {"f", false, nullptr, [](Game& g) { g.state.interval = g.state.interval != 50 ? 50 : 5; }},
    {"x", true, nullptr, quitScreen},
    {">", false, nullptr, [](Game& g) { g.state.interval += 1; }},
    {"<", false, nullptr, [](Game& g) { g.state.interval -= 1; }},
    {"~", false, nullptr, cheatConsole},
    {"i", false, [](const GameState& s) { return s.bombStock > 0; },
     [](Game& g) {
       g.state.bombStock -= 1;
       g.state.bombsPlanted += 1;
     }},
    {"l", false, nullptr,
     [](Game& g) {
       // Landing: the bears stay in space, and the ground is painted over
       // whatever was on the screen.
       resetAnchors(g.state);
       g.state.inSpace = 0;
       paintScene(g);
     }},
    {"m", false, [](const GameState& s) { return s.bearKind == 0 && s.medikits > 0; },
     [](Game& g) {
       g.state.health += 25;
       g.state.medikits -= 1;
     }},
};

}  // namespace

Next handleCommandKey(Game& game) {
  GameState& s = game.state;
  eraseSight(game);
  if (s.cooldownLeft > 0) {
    // The gun is still cooling down: this turn's key does nothing at all.
    s.cooldownLeft -= 1;
    s.key = "";
  }
  for (const CommandKey& command : kCommandKeys) {
    const bool match = command.lowerCase ? lowerCased(s.key) == command.key : s.key == command.key;
    if (match && (!command.condition || command.condition(s))) command.effect(game);
  }
  if (s.key == " ") return Next::fireShot;
  return Next::movementStep;
}

}  // namespace grendara
