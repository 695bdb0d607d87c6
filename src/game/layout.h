// The play screen's geometry and the map's fixed places, named once: the view
// and its centre, the reload disc, the separator and the minimap under it, the
// bear indicator, the home cell.
#pragma once

namespace grendara::layout {

// The view spans x 0-639 and y 0-149; the crosshair reaching x 0 or 640, or
// y 0 or 150, has crossed an edge onto the next map cell.
inline constexpr int kViewRight = 640, kViewBottom = 150;
// Where the crosshair stands at a new game and after every crossing.
inline constexpr int kAimCentreX = 320, kAimCentreY = 75;
// The centre of the grey reload disc in the view's top right corner: a shot
// fired exactly there reloads the gun.
inline constexpr int kReloadDiscX = 620, kReloadDiscY = 25;
// The separator line under the view, and the minimap's right edge.
inline constexpr int kSeparatorY = 150, kMinimapRight = 100;
// Map cell (column, row) is the minimap's point (column, row + kMinimapTop).
inline constexpr int kMinimapTop = 150;
// The centre of the bear indicator's ring, right of the minimap.
inline constexpr int kBearIndicatorX = 630, kBearIndicatorY = 160;
// The map's size: its border acts as a wall.
inline constexpr int kMapColumns = 100, kMapRows = 49;
// Where every game begins, and where a lodge sends the player home.
inline constexpr int kHomeColumn = 45, kHomeRow = 27;

}  // namespace grendara::layout
