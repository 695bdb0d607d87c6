// Program start and new games.
#include "core/program_start.h"

#include "core/hand_off.h"
#include "game/layout.h"
#include "game/sight_types.h"
#include "music/soundtrack.h"
#include "platform/sound/midi_player.h"
#include "screens/screens.h"
#include "world/scene.h"

namespace grendara {

void programStart(Game& game) {
  game.platform.midi().prepare();
  showTitleScreen(game.platform);
  runHandOffs(game, Next::startNewGame);
}

Next startNewGame(Game& game) {
  GameState& s = game.state;
  // The new-game values, in the order the game has always set them.
  s.bearKind = 0;
  s.bombStock = 5;
  s.bombsPlanted = 0;
  s.hasFlamethrower = 0;
  s.hasBearIndicator = 0;
  s.interval = 5;
  s.rocketMode = 0;
  s.sightType = sight::kOpen;
  s.hasAutoLoader = 0;
  s.gunPower = 4;
  s.hitOddsBase = 8;
  s.bearPoints = 0;
  s.armor = 100;
  s.health = s.armor;
  s.fireDelay = 5;
  s.aimX = layout::kAimCentreX;
  s.aimY = layout::kAimCentreY;
  s.medikits = 10;
  s.attackOdds = 8;
  s.clipSize = 7;
  s.ammo = s.clipSize;
  s.mapX = layout::kHomeColumn;
  s.mapY = layout::kHomeRow;
  s.hasPlasma = 0;
  s.hasSuperKey = 0;
  s.noBearDamage = 0;

  chooseTrack(game);
  Platform& p = game.platform;
  p.setScreenMode(8);
  p.clearScreen();
  paintScene(game);
  // A track still playing from the game before is simply replaced.
  p.midi().playMusicFile(s.trackFile);
  return Next::turnCycle;
}

}  // namespace grendara
