// One turn of the game, step by step, ending in the command keys.
#include "core/turn_cycle.h"

#include "bears/firing.h"
#include "bears/spawning.h"
#include "bears/weapons.h"
#include "core/sight.h"
#include "game/layout.h"
#include "music/soundtrack.h"
#include "platform/colours.h"
#include "world/scene.h"

namespace grendara {

using namespace colour;

void applyCorrections(GameState& s) {
  if (s.fireDelay < 0) s.fireDelay = 0;
  if (s.hasAutoLoader == 1 && s.ammo == 0) s.ammo = s.clipSize;
  if (s.autoKillMode == 1) s.health = 100;  // 100 exactly, whatever the armor
  if (s.health > s.armor) s.health = s.armor;
}

void drawStatus(Game& game) {
  struct Line {
    int row, column;
    const char* label;
    Int16 GameState::*value;
  };
  // Nothing clears the status area first: a value that gets shorter leaves
  // the tail of the longer one visible behind it.
  static constexpr Line kLines[] = {
      {20, 20, "Ammo: ", &GameState::ammo},         {21, 20, "Medikits: ", &GameState::medikits},
      {22, 20, "Health: ", &GameState::health},     {23, 20, "Points: ", &GameState::bearPoints},
      {20, 40, "Interval: ", &GameState::interval},
  };
  Platform& p = game.platform;
  for (const Line& line : kLines) {
    p.locateText(line.row, line.column);
    p.printText(line.label, Ending::stay);
    p.printText(game.state.*line.value, Ending::newline);
  }
}

void drawBearIndicator(Game& game) {
  if (game.state.hasBearIndicator != 1) return;
  game.platform.drawEllipse(layout::kBearIndicatorX, layout::kBearIndicatorY, 5,
                            game.state.bearKind == 0 ? green : red);
}

void drawReloadDisc(Game& game) {
  // A shot fired with the crosshair exactly on the disc's centre reloads the gun.
  using layout::kReloadDiscX, layout::kReloadDiscY;
  game.platform.drawEllipse(kReloadDiscX, kReloadDiscY, 15, darkGrey);
  game.platform.floodFill(kReloadDiscX, kReloadDiscY, darkGrey, darkGrey);
}

void plantedBombs(Game& game) {
  GameState& s = game.state;
  if (s.bombsPlanted <= 0) return;
  Platform& p = game.platform;
  p.locateText(1, 1);
  p.setColors(white, black);
  p.printText("WARNING! ", Ending::stay);
  p.printText(s.bombsPlanted, Ending::stay);
  p.printText(" inferno bomb(s) planted!", Ending::newline);
  // At most one bomb goes off a turn, and only with a bear in view.
  if (s.bearKind != 0) {
    s.bombsPlanted -= 1;
    infernoBlast(game);
    s.health -= 10;
  }
}

void waitForKey(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  for (;;) {
    // The polls sure to find nothing before the count runs out go by in one
    // step, each counted as the loop below would count it.
    if (s.autoKillMode == 0 && s.waitCount < kKeyWaitPolls) {
      const long empty = p.countEmptyPolls(kKeyWaitPolls - static_cast<long>(s.waitCount));
      if (empty > 0) {
        s.key.clear();
        s.waitCount += static_cast<float>(empty);
      }
    }
    s.key = p.pollKey();
    if (s.autoKillMode != 0) break;
    if (s.waitCount == kKeyWaitPolls) break;
    if (!s.key.empty()) break;
    s.waitCount += 1;
  }
  s.waitCount = 0;
}

Next turnCycle(Game& game) {
  GameState& s = game.state;
  ++game.turn;
  checkMusic(game);
  applyCorrections(s);
  drawStatus(game);
  drawBearIndicator(game);
  drawReloadDisc(game);
  drawSight(game);
  drawMinimap(game);
  attackStep(game);
  spawnStep(game);
  plantedBombs(game);
  if (game.beforeKeyWait) game.beforeKeyWait(game);
  waitForKey(game);
  if (s.autoKillMode == 1) autoKillStep(game);
  return Next::handleCommandKey;
}

}  // namespace grendara
