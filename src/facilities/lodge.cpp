// The hunters' lodges: a safe stop that clears the bear, refills the gun and,
// on "h", sends the player home.
#include "facilities/facilities.h"
#include "game/anchors.h"
#include "platform/colours.h"
#include "world/regions.h"
#include "world/scene.h"

namespace grendara {
namespace {

using namespace colour;

// Where "h" takes the player: the cell every new game starts on.
constexpr Cell kHome{45, 27};

// One stroke of the lodge picture. A box and a line run from (x1, y1) to
// (x2, y2); a fill starts at (x1, y1) and stops at its own colour; a knob is a
// circle of radius x2 around (x1, y1), filled; the sign is text at row y1,
// column x1.
struct Stroke {
  enum Kind { box, line, fill, knob, sign } kind;
  int x1, y1, x2, y2;
  int colour;
};

constexpr Stroke kLodgePicture[] = {
    {Stroke::box, 0, 0, 640, 129, lightBlue},     // sky
    {Stroke::box, 0, 130, 640, 149, darkGrey},    // ground
    {Stroke::box, 100, 25, 500, 150, brown},      // wall
    {Stroke::line, 75, 26, 300, 10, darkGrey},    // roof, left edge
    {Stroke::line, 300, 10, 525, 26, darkGrey},   // roof, right edge
    {Stroke::line, 100, 25, 500, 25, darkGrey},   // roof base
    {Stroke::fill, 125, 24, 0, 0, darkGrey},      // the roof triangle
    {Stroke::sign, 30, 10, 0, 0, 0},              // "BEAR HUNTERS LODGE"
    {Stroke::box, 250, 90, 350, 150, lightGrey},  // door
    {Stroke::knob, 335, 120, 5, 0, yellow},       // door knob
    {Stroke::box, 130, 40, 200, 65, lightGrey},   // window frame
    {Stroke::box, 132, 41, 198, 64, white},       // window pane
    {Stroke::line, 165, 40, 165, 65, lightGrey},  // vertical bar, two pixels wide
    {Stroke::line, 164, 40, 164, 65, lightGrey},  // (its second pixel)
    {Stroke::line, 130, 52, 200, 52, lightGrey},  // horizontal bar
};

// Drawn over the scene area without clearing first.
void paintLodge(Platform& p) {
  for (const Stroke& st : kLodgePicture) {
    switch (st.kind) {
      case Stroke::box:
        p.fillBox(st.x1, st.y1, st.x2, st.y2, st.colour);
        break;
      case Stroke::line:
        p.drawLine(st.x1, st.y1, st.x2, st.y2, st.colour);
        break;
      case Stroke::fill:
        p.floodFill(st.x1, st.y1, st.colour);
        break;
      case Stroke::knob:
        p.drawEllipse(st.x1, st.y1, st.x2, st.colour);
        p.floodFill(st.x1, st.y1, st.colour);
        break;
      case Stroke::sign:
        // In whatever text colour is current.
        p.locateText(st.y1, st.x1);
        p.printText("BEAR HUNTERS LODGE", Ending::newline);
        break;
    }
  }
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
