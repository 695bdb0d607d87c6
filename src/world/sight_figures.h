// The figures of the scope and the laser sighting around an aim point, drawn
// alike over the view in play and over the target at the shooting range.
#pragma once

#include "platform/platform.h"

namespace grendara {

// A ring of radius 20 with a cross through it, 40 wide and 14 high.
void drawScopeFigure(Platform& p, int x, int y, int colour);
// A small solid dot: rings of radius 3, 2 and 1.
void drawLaserFigure(Platform& p, int x, int y, int colour);

}  // namespace grendara
