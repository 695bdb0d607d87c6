// The bear drawings as tables of figures relative to the anchor, drawn in
// order so that later parts cover earlier ones.
#include "bears/drawings.h"

#include <span>

#include "platform/colours.h"

namespace grendara {
namespace {

using namespace colour;

enum class Op {
  box,       // filled rectangle between two corners
  outline,   // ellipse outline only
  filled,    // ellipse outline, then a fill from its centre up to that outline
  nested,    // outlines of every radius down to 1: a disc over whatever lies beneath
  fillFrom,  // a fill from a point, up to pixels of its own colour
};

// One figure, every point relative to the anchor: a box's two corners, or a
// centre (or fill point) and a radius along x.
struct Shape {
  Op op;
  int dx1, dy1, dx2, dy2, radius;
};

constexpr Shape box(int dx1, int dy1, int dx2, int dy2) {
  return {Op::box, dx1, dy1, dx2, dy2, 0};
}
constexpr Shape outline(int dx, int dy, int radius) {
  return {Op::outline, dx, dy, 0, 0, radius};
}
constexpr Shape filled(int dx, int dy, int radius) {
  return {Op::filled, dx, dy, 0, 0, radius};
}
constexpr Shape nested(int dx, int dy, int radius) {
  return {Op::nested, dx, dy, 0, 0, radius};
}
constexpr Shape fillFrom(int dx, int dy) {
  return {Op::fillFrom, dx, dy, 0, 0, 0};
}

struct Part {
  Shape shape;
  int colour;
};

void draw(Platform& p, const Shape& s, int colour, int x, int y) {
  const int ax = x + s.dx1, ay = y + s.dy1;
  switch (s.op) {
    case Op::box:
      p.fillBox(ax, ay, x + s.dx2, y + s.dy2, colour);
      break;
    case Op::outline:
      p.drawEllipse(ax, ay, s.radius, colour);
      break;
    case Op::filled:
      p.drawEllipse(ax, ay, s.radius, colour);
      p.floodFill(ax, ay, colour, colour);
      break;
    case Op::nested:
      for (int r = s.radius; r >= 1; --r) p.drawEllipse(ax, ay, r, colour);
      break;
    case Op::fillFrom:
      p.floodFill(ax, ay, colour, colour);
      break;
  }
}

void drawParts(Platform& p, std::span<const Part> parts, int x, int y) {
  for (const Part& part : parts) draw(p, part.shape, part.colour, x, y);
}

// Kind 1: standing, arms spread, an open mouth with teeth; brown.
constexpr Part kStandingBear[] = {
    {box(70, -50, 130, 0), brown},      // body
    {box(0, -40, 200, -30), brown},     // arms
    {filled(100, -55, 35), brown},      // head
    {box(70, 0, 94, 30), brown},        // left leg
    {box(106, 0, 130, 30), brown},      // right leg
    {box(88, -56, 112, -44), black},    // mouth rim
    {box(90, -55, 110, -45), red},      // mouth
    {box(90, -55, 93, -52), white},     // upper teeth, one of them yellow
    {box(95, -55, 98, -53), yellow},    //
    {box(102, -55, 105, -53), white},   //
    {box(107, -55, 110, -51), white},   //
    {box(93, -48, 97, -45), white},     // lower teeth, one of them yellow
    {box(96, -48, 97, -45), white},     //
    {box(100, -48, 103, -45), yellow},  //
    {box(105, -48, 108, -45), white},   //
    {filled(90, -60, 3), black},        // left eye
    {filled(110, -60, 3), black},       // right eye
};

// Kinds 2, 3 and 6 are one bear seen from the front in three coats. A column
// per kind gives the colour of the step, or kSkip where that kind leaves it out.
constexpr int kSkip = -1;

struct FrontPart {
  Shape shape;
  int kind2, kind3, kind6;
};

constexpr FrontPart kFrontBear[] = {
    {filled(5, 0, 79), black, kSkip, darkGrey},        // body
    {nested(5, 0, 79), kSkip, white, kSkip},           // body, a stack of outlines
    {filled(5, -15, 39), black, white, darkGrey},      // head
    {box(-70, -10, -20, 55), black, white, darkGrey},  // left limb
    {box(30, -10, 80, 55), black, white, darkGrey},    // right limb
    {box(-70, 40, -20, 55), kSkip, black, kSkip},      // left paw, 16 rows
    {box(30, 45, 80, 55), kSkip, black, kSkip},        // right paw, 11 rows
    {filled(15, -20, 20), kSkip, black, kSkip},        // patch round the right eye
    {outline(5, -15, 40), darkGrey, darkGrey, white},  // head rim
    {filled(-10, -20, 5), darkGrey, darkGrey, white},  // left eye
    {filled(20, -20, 5), darkGrey, darkGrey, white},   // right eye
    {filled(-10, -20, 2), black, black, black},        // left pupil
    {filled(20, -20, 2), black, black, black},         // right pupil
    {filled(5, -10, 15), brown, brown, brown},         // muzzle
    {filled(5, -13, 5), black, black, black},          // nose
    // Black ears, filled from a row above the centre.
    {outline(-15, -32, 8), black, black, kSkip},  // left ear
    {fillFrom(-15, -33), black, black, kSkip},    //
    {outline(25, -32, 8), black, black, kSkip},   // right ear
    {fillFrom(25, -33), black, black, kSkip},     //
    // Grey ears: both black rims first, then a grey ear one pixel inside each.
    {outline(-15, -32, 8), kSkip, kSkip, black},          // left ear rim
    {outline(25, -32, 8), kSkip, kSkip, black},           // right ear rim
    {outline(-15, -32, 7), kSkip, kSkip, darkGrey},       // left ear
    {fillFrom(-15, -33), kSkip, kSkip, darkGrey},         //
    {outline(25, -32, 7), kSkip, kSkip, darkGrey},        // right ear
    {fillFrom(25, -33), kSkip, kSkip, darkGrey},          //
    {filled(-15, -32, 3), lightRed, lightRed, lightRed},  // left inner ear
    {filled(25, -32, 3), lightRed, lightRed, lightRed},   // right inner ear
    {filled(5, 19, 35), kSkip, black, kSkip},             // spot
    {filled(-30, 16, 35), kSkip, black, kSkip},           // spot
    {filled(60, 0, 15), kSkip, black, kSkip},             // spot
};

int frontColour(const FrontPart& part, int kind) {
  switch (kind) {
    case 2:
      return part.kind2;
    case 3:
      return part.kind3;
    case 6:
      return part.kind6;
    default:
      return kSkip;
  }
}

void drawFrontBear(Platform& p, int kind, int x, int y) {
  for (const FrontPart& part : kFrontBear) {
    const int colour = frontColour(part, kind);
    if (colour != kSkip) draw(p, part.shape, colour, x, y);
  }
}

// Kind 4: small and round, every part rimmed in dark grey and filled brown,
// with a yellow belly.
constexpr Part kSmallBear[] = {
    {outline(0, 0, 21), darkGrey},     // body rim
    {filled(0, 0, 20), brown},         // body
    {filled(0, 0, 10), yellow},        // belly
    {outline(0, -13, 14), darkGrey},   // head rim
    {filled(0, -13, 13), brown},       // head
    {outline(-10, -19, 4), darkGrey},  // left ear
    {filled(-10, -19, 3), brown},      //
    {outline(10, -19, 4), darkGrey},   // right ear
    {filled(10, -19, 3), brown},       //
    {filled(-7, -15, 1), black},       // left eye
    {filled(7, -15, 1), black},        // right eye
    {outline(-20, -3, 4), darkGrey},   // upper left paw
    {filled(-20, -3, 3), brown},       //
    {outline(20, -3, 4), darkGrey},    // upper right paw
    {filled(20, -3, 3), brown},        //
    {outline(-15, 7, 4), darkGrey},    // lower left paw
    {filled(-15, 7, 3), brown},        //
    {outline(15, 7, 4), darkGrey},     // lower right paw
    {filled(15, 7, 3), brown},         //
};

// Kind 5: huge and white, from the top of the view down to the ground, arms
// spread, a wide red mouth full of teeth.
constexpr Part kGiantBear[] = {
    {box(0, 50, 170, 130), white},    // body
    {box(-80, 30, 250, 60), white},   // arms
    {box(0, 60, 80, 150), white},     // left leg
    {box(90, 130, 170, 150), white},  // right leg
    {outline(85, 22, 50), darkGrey},  // head rim
    {filled(85, 22, 49), white},      // head
    {box(65, 20, 106, 40), black},    // mouth rim
    {box(67, 21, 104, 39), red},      // mouth
    {box(68, 21, 71, 28), white},     // upper teeth, two of them yellow
    {box(73, 21, 77, 29), yellow},    //
    {box(79, 21, 82, 30), white},     //
    {box(85, 21, 88, 30), white},     //
    {box(90, 21, 93, 30), white},     //
    {box(95, 21, 98, 29), yellow},    //
    {box(100, 21, 103, 28), white},   //
    {box(68, 30, 71, 39), white},     // lower teeth, two of them yellow
    {box(73, 31, 76, 39), white},     //
    {box(79, 32, 82, 39), yellow},    //
    {box(85, 32, 88, 39), white},     //
    {box(90, 32, 93, 39), white},     //
    {box(95, 31, 98, 39), white},     //
    {box(100, 30, 103, 39), yellow},  //
    {filled(70, 13, 5), black},       // left eye
    {filled(100, 13, 5), black},      // right eye
    {outline(70, 2, 5), white},       // left ear, filled from the row above its centre
    {fillFrom(70, 1), white},         //
    {outline(100, 2, 5), white},      // right ear
    {fillFrom(100, 1), white},        //
};

// Kind 7, the mutant space bear: a brown ring round a cyan middle, arms out to
// both sides and a square head.
constexpr Part kSpaceBear[] = {
    {box(0, 30, 300, 50), brown},   // arms
    {nested(150, 60, 100), brown},  // body
    {filled(150, 60, 80), cyan},    // middle: everything inside the cyan outline
    {box(80, 0, 220, 20), brown},   // head
    {filled(130, 10, 5), black},    // left eye
    {filled(170, 10, 5), black},    // right eye
};

// Where each kind comes out: its anchor roll and its anchor pair.
struct Placement {
  int kind;
  int dieSides;
  int offset;
  int y;
  Int16 GameState::*anchorX;
  Int16 GameState::*anchorY;
};

void place(Game& game, const Placement& at) {
  const int x = game.platform.rollDie(at.dieSides) + at.offset;
  game.state.*at.anchorX = x;
  game.state.*at.anchorY = at.y;
  drawBearAt(game.platform, at.kind, x, at.y);
  // Only now is the bear in play: the hit tests read the anchor it was drawn at.
  game.state.bearKind = at.kind;
}

}  // namespace

void drawBearAt(Platform& platform, int kind, int x, int y) {
  switch (kind) {
    case 1:
      drawParts(platform, kStandingBear, x, y);
      break;
    case 2:
    case 3:
    case 6:
      drawFrontBear(platform, kind, x, y);
      break;
    case 4:
      drawParts(platform, kSmallBear, x, y);
      break;
    case 5:
      drawParts(platform, kGiantBear, x, y);
      break;
    case 7:
      drawParts(platform, kSpaceBear, x, y);
      break;
    default:
      break;
  }
}

void drawBear1(Game& game) {
  place(game, {1, 420, 0, 100, &GameState::bearAX, &GameState::bearAY});
}
void drawBear2(Game& game) {
  place(game, {2, 540, 69, 90, &GameState::bearBX, &GameState::bearBY});
}
void drawBear3(Game& game) {
  place(game, {3, 540, 69, 90, &GameState::bearBX, &GameState::bearBY});
}
void drawBear4(Game& game) {
  place(game, {4, 575, 19, 60, &GameState::bearCX, &GameState::bearCY});
}
void drawBear5(Game& game) {
  place(game, {5, 300, 99, 0, &GameState::bearDX, &GameState::bearDY});
}
void drawBear6(Game& game) {
  place(game, {6, 540, 69, 90, &GameState::bearAX, &GameState::bearAY});
}
void drawBear7(Game& game) {
  place(game, {7, 350, 0, 10, &GameState::bearEX, &GameState::bearEY});
}

}  // namespace grendara
