// The one record of every value the game keeps, under the game's own names.
#pragma once

#include <string>

#include "platform/int16.h"

namespace grendara {

// Every field once, with its kind: I 16-bit integer, R single-precision real,
// T text. The state dump and the turn trace are written from this list.
#define GRENDARA_STATE_FIELDS(I, R, T) \
  I(mapX)                              \
  I(mapY)                              \
  I(inSpace)                           \
  I(aimX)                              \
  I(aimY)                              \
  I(interval)                          \
  I(sightType)                         \
  I(wobbleX)                           \
  I(wobbleY)                           \
  I(health)                            \
  I(armor)                             \
  I(medikits)                          \
  I(bearPoints)                        \
  I(gunPower)                          \
  I(hitOddsBase)                       \
  I(fireDelay)                         \
  I(cooldownLeft)                      \
  I(clipSize)                          \
  I(ammo)                              \
  I(hasAutoLoader)                     \
  I(hasBearIndicator)                  \
  I(hasPlasma)                         \
  I(hasFlamethrower)                   \
  I(hasSuperKey)                       \
  I(bombStock)                         \
  I(bombsPlanted)                      \
  I(rocketMode)                        \
  I(noBearDamage)                      \
  I(autoKillMode)                      \
  I(bearKind)                          \
  I(bearAX)                            \
  I(bearAY)                            \
  I(bearBX)                            \
  I(bearBY)                            \
  I(bearCX)                            \
  I(bearCY)                            \
  I(bearDX)                            \
  I(bearDY)                            \
  I(bearEX)                            \
  I(bearEY)                            \
  I(attackOdds)                        \
  I(spawnRoll)                         \
  I(attackRoll)                        \
  I(hitRoll)                           \
  T(key)                               \
  R(waitCount)                         \
  T(trackFile)                         \
  I(trackLength)                       \
  R(trackElapsed)                      \
  T(quitAnswer)                        \
  T(cheatText)                         \
  T(pauseLine)                         \
  T(spaceAnswer)                       \
  T(storeChoice)                       \
  T(saveFile)                          \
  T(loadAnswer)

// At program start every number is 0 and every text empty; a new game sets
// only its own fields, so the rest survive a death.
struct GameState {
#define GRENDARA_INT_FIELD(name) Int16 name;
#define GRENDARA_REAL_FIELD(name) float name = 0;
#define GRENDARA_TEXT_FIELD(name) std::string name;
  GRENDARA_STATE_FIELDS(GRENDARA_INT_FIELD, GRENDARA_REAL_FIELD, GRENDARA_TEXT_FIELD)
#undef GRENDARA_INT_FIELD
#undef GRENDARA_REAL_FIELD
#undef GRENDARA_TEXT_FIELD
};

}  // namespace grendara
