// The shooting range: five shots at a target from a distance the player picks,
// with a sight that sways more the farther the target and the poorer the sight.
#include <string>

#include "facilities/facilities.h"
#include "facilities/shooting_range_figures.h"
#include "game/sight_types.h"
#include "world/scene.h"
#include "world/sight_figures.h"

namespace grendara {
namespace {

using namespace colour;

constexpr const char* kWelcome[] = {
    "GRSR",
    "Grendara Shooting Range:",
    "1-9 meters-> Begginer",
    "10-49 meters-> Intermediate",
    "50-99 meters-> Advanced",
    "100+ meters-> Professional Sniper",
};

// Every shot starts from the bottom edge of the target, straight below its centre.
constexpr int kStartX = 320, kStartY = 150;

// Asks until the distance is one the range has lanes for.
Int16 chooseDistance(Platform& p) {
  for (;;) {
    p.clearScreen();
    for (const char* line : kWelcome) p.printText(line, Ending::newline);
    const Int16 distance = p.promptNumber("How many meters?");
    if (range::acceptedDistance(distance)) return distance;
    p.beep();
  }
}

// The sight of the player's gun; `erase` draws it again in black to take it
// off. The laser's centre dot is never erased, so it leaves a trail.
void drawSight(Platform& p, int sightType, int x, int y, bool erase) {
  switch (sightType) {
    case sight::kOpen:
      p.drawEllipse(x, y, 75, erase ? black : lightMagenta);
      break;
    case sight::kScope:
      drawScopeFigure(p, x, y, erase ? black : lightMagenta);
      break;
    case sight::kLaser:
      drawLaserFigure(p, x, y, erase ? black : red);
      if (!erase) p.plotPoint(x, y, yellow);
      break;
    default:
      break;
  }
}

// Drawn over the last frame without clearing: the score and distance, the
// legend in the rings' colours, the target and the sight.
void drawFrame(Platform& p, int rangeScore, int distance, int sightType, int sightX, int sightY) {
  p.locateText(1, 1);
  p.printText(rangeScore, Ending::stay);
  p.printText("points", Ending::newline);
  p.printText(distance, Ending::stay);
  p.printText("meters:", Ending::newline);
  p.printText("", Ending::newline);
  for (const range::Ring& ring : range::kRings) {
    p.setColors(ring.colour);
    p.printText(std::to_string(ring.points), Ending::newline);
  }
  for (const range::Ring& ring : range::kRings)
    p.fillBox(ring.x1, ring.y1, ring.x2, ring.y2, ring.colour);
  drawSight(p, sightType, sightX, sightY, false);
}

// Polls until a key comes or the wait runs out; the empty text when it ran out.
std::string waitForRangeKey(Platform& p, int distance) {
  const int limit = range::waitLimit(distance);
  float rangeWait = 0;
  for (;;) {
    // The polls sure to find nothing before the wait runs out go by at once.
    if (rangeWait < static_cast<float>(limit))
      rangeWait += static_cast<float>(p.countEmptyPolls(limit - static_cast<long>(rangeWait)));
    std::string rangeKey = p.pollKey();
    if (!rangeKey.empty() || !(rangeWait < static_cast<float>(limit))) return rangeKey;
    rangeWait += 1;
  }
}

}  // namespace

AfterVisit visitShootingRange(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  // The player comes out one column west, off the range's cell.
  s.mapX -= 1;
  p.setScreenMode(8);

  const Int16 distance = chooseDistance(p);
  const Int16 swaySpan = range::swaySpan(distance, s.sightType);
  p.clearScreen();

  Int16 rangeScore = 0;
  for (Int16 shotsLeft = range::kShots; shotsLeft > 0;) {
    Int16 sightX = kStartX, sightY = kStartY;
    p.clearScreen();
    for (;;) {
      drawFrame(p, rangeScore, distance, s.sightType, sightX, sightY);
      const std::string rangeKey = waitForRangeKey(p, distance);
      if (rangeKey == " ") {
        rangeScore += range::shotPoints(sightX, sightY);
        shotsLeft -= 1;
        break;
      }
      drawSight(p, s.sightType, sightX, sightY, true);
      if (rangeKey == "4") sightX -= 5;
      if (rangeKey == "6") sightX += 5;
      if (rangeKey == "8") sightY -= 5;
      if (rangeKey == "2") sightY += 5;
      // The hand shakes after every key and every wait that ran out.
      p.reseedFromClock();
      const int dx = range::swayX(p.randomUnit(), swaySpan);
      p.reseedFromClock();
      const int dy = range::swayY(p.randomUnit(), swaySpan);
      sightX += dx;
      sightY += dy;
    }
  }

  p.setColors(white, black);
  p.clearScreen();
  p.printText(rangeScore, Ending::stay);
  p.printText("points from ", Ending::stay);
  p.printText(distance, Ending::stay);
  p.printText("meters", Ending::newline);
  // The score is only shown: the range pays nothing and keeps nothing.
  p.promptLine("");
  p.clearScreen();
  paintScene(game);
  return AfterVisit::backToMovement;
}

}  // namespace grendara
