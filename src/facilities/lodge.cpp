// The hunters' lodges: a safe stop that clears the bear, refills the gun and,
// on "h", sends the player home.
#include "facilities/facilities.h"
#include "game/anchors.h"
#include "game/figures.h"
#include "game/layout.h"
#include "platform/colours.h"
#include "world/regions.h"
#include "world/scene.h"

namespace grendara {
namespace {

using namespace colour;
using namespace figures;

// Where "h" takes the player: the cell every new game starts on.
constexpr Cell kHome{layout::kHomeColumn, layout::kHomeRow};

// The lodge picture, drawn over the scene area without clearing first: the
// building, then its sign, then its door and window.
constexpr Step kLodgeBuilding[] = {
    {box(0, 0, 640, 129), lightBlue},    // sky
    {box(0, 130, 640, 149), darkGrey},   // ground
    {box(100, 25, 500, 150), brown},     // wall
    {line(75, 26, 300, 10), darkGrey},   // roof, left edge
    {line(300, 10, 525, 26), darkGrey},  // roof, right edge
    {line(100, 25, 500, 25), darkGrey},  // roof base
    {fill(125, 24), darkGrey},           // the roof triangle
};
constexpr Step kLodgeDoorAndWindow[] = {
    {box(250, 90, 350, 150), lightGrey},  // door
    {disc(335, 120, 5), yellow},          // door knob
    {box(130, 40, 200, 65), lightGrey},   // window frame
    {box(132, 41, 198, 64), white},       // window pane
    {line(165, 40, 165, 65), lightGrey},  // vertical bar, two pixels wide
    {line(164, 40, 164, 65), lightGrey},  // (its second pixel)
    {line(130, 52, 200, 52), lightGrey},  // horizontal bar
};

void paintLodge(Platform& p) {
  draw(p, kLodgeBuilding);
  // In whatever text colour is current.
  p.locateText(10, 30);
  p.printText("BEAR HUNTERS LODGE", Ending::newline);
  draw(p, kLodgeDoorAndWindow);
}

}  // namespace

AfterVisit visitLodge(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  s.bearKind = 0;
  s.ammo = s.clipSize;
  resetAnchors(s);
  paintLodge(p);
  // The key that started this step: the crosshair key that walked in never
  // sends the player home, only an "h" pressed while standing here.
  if (s.key == "h") {
    s.mapX = kHome.column;
    s.mapY = kHome.row;
    p.clearScreen();
    paintScene(game);
  }
  return AfterVisit::backToMovement;
}

}  // namespace grendara
