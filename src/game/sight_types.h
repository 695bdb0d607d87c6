// The sights a gun can carry, by the number `sightType` holds (and a saved
// game keeps): the open sight a new game starts with, the scope and the laser
// sighting. Any other number shows no sight.
#pragma once

namespace grendara::sight {

inline constexpr int kOpen = 0, kScope = 1, kLaser = 2;

}  // namespace grendara::sight
