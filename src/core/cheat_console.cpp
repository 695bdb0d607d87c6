// The cheat phrases and what each one does.
#include "core/cheat_console.h"

#include "game/sight_types.h"
#include "game/text_compare.h"
#include "world/scene.h"

namespace grendara {
namespace {

// One row of the console's table. The effects are lambdas without captures, as a plain function
// pointer requires, so each works on nothing but the Game it is handed.
struct CheatPhrase {
  // Must be written in lower case, since the typed line is lowered before the comparison.
  const char* phrase;
  void (*effect)(Game&);
};

// Tested in this order against the whole lower-cased line.
const CheatPhrase kCheatPhrases[] = {
    {"tank drive", [](Game& g) { g.state.autoKillMode = 1; }},
    {"halt tank drive", [](Game& g) { g.state.autoKillMode = 0; }},
    {"mend up", [](Game& g) { g.state.health = g.state.armor; }},
    {"medbag", [](Game& g) { g.state.medikits = 10; }},
    {"red beam", [](Game& g) { g.state.sightType = sight::kLaser; }},
    {"eyeglass", [](Game& g) { g.state.sightType = sight::kScope; }},
    {"big blast", [](Game& g) { g.state.rocketMode = 1; }},
    {"small blast", [](Game& g) { g.state.rocketMode = 0; }},
    {"skyway", [](Game& g) { g.state.inSpace = 1; }},
    {"xwwfl pkp tkyb hnawfp",
     [](Game& g) { g.state.bearPoints = g.platform.promptNumber("How many Bear points? "); }},
    {"juice", [](Game& g) { g.state.noBearDamage = 1; }},
    {"ion cannon fire",
     [](Game& g) {
       // Five fields change together, and no phrase in the table sets them back. The ammo count
       // stays as it was.
       GameState& s = g.state;
       s.hasPlasma = 1;
       s.fireDelay = 1;
       s.gunPower = 10;
       s.clipSize = 12;
       s.hasAutoLoader = 1;
     }},
};

}  // namespace

void cheatConsole(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  p.locateText(24, 20);
  s.cheatText = p.promptLine("");
  const std::string typed = lowerCased(s.cheatText);
  // Whole lines are compared, so "halt tank drive" does not also set off "tank drive".
  for (const CheatPhrase& cheat : kCheatPhrases)
    if (typed == cheat.phrase) cheat.effect(game);
  // No word says whether the phrase was known.
  p.clearScreen();
  // Repainted after the effects have run, so a changed state such as inSpace is already in place.
  paintScene(game);
}

}  // namespace grendara
