// Drawing the figures' steps with the platform's primitives.
#include "game/figures.h"

namespace grendara::figures {
namespace {

// One figure in `colour`, its points already moved by `o`.
struct Drawer {
  Platform& p;
  int colour;
  Point o;

  void operator()(const Box& b) const {
    p.fillBox(o.x + b.corner1.x, o.y + b.corner1.y, o.x + b.corner2.x, o.y + b.corner2.y, colour);
  }
  void operator()(const Line& l) const {
    p.drawLine(o.x + l.from.x, o.y + l.from.y, o.x + l.to.x, o.y + l.to.y, colour);
  }
  void operator()(const Ring& r) const {
    p.drawEllipse(o.x + r.centre.x, o.y + r.centre.y, r.radius, colour);
  }
  void operator()(const Disc& d) const {
    p.drawEllipse(o.x + d.centre.x, o.y + d.centre.y, d.radius, colour);
    // The outline just drawn in the same colour is what stops the fill, so the two calls must keep
    // this order and colour.
    p.floodFill(o.x + d.fillFrom.x, o.y + d.fillFrom.y, colour, colour);
  }
  void operator()(const NestedRings& n) const {
    for (int r = n.radius; r >= 1; --r)
      p.drawEllipse(o.x + n.centre.x, o.y + n.centre.y, r, colour);
  }
  // Draws no outline of its own: earlier steps must have closed one in this colour, as the lodge's
  // three dark grey roof lines do around (125, 24), or the fill spills out.
  void operator()(const Fill& f) const { p.floodFill(o.x + f.at.x, o.y + f.at.y, colour, colour); }
};

}  // namespace

void draw(Platform& platform, const Step& step, Point origin) {
  // The figure's type picks the overload, so a new alternative in Figure does not compile until
  // Drawer can take it.
  std::visit(Drawer{platform, step.colour, origin}, step.figure);
}

void draw(Platform& platform, std::span<const Step> steps, Point origin) {
  for (const Step& step : steps) draw(platform, step, origin);
}

}  // namespace grendara::figures
