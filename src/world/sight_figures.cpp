// The scope's and the laser's figures.
#include "world/sight_figures.h"

namespace grendara {

void drawScopeFigure(Platform& p, int x, int y, int colour) {
  p.drawEllipse(x, y, 20, colour);
  p.drawLine(x - 20, y, x + 20, y, colour);
  p.drawLine(x, y - 7, x, y + 7, colour);
}

void drawLaserFigure(Platform& p, int x, int y, int colour) {
  for (int radius = 3; radius >= 1; --radius) p.drawEllipse(x, y, radius, colour);
}

}  // namespace grendara
