// The no-flash comfort setting: a bite and a shot show a thin frame around the
// view instead of flashing the background, for the same time, and leave the
// game and the picture exactly as the flash leaves them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bears/firing.h"
#include "bears/spawning.h"
#include "core/program_start.h"
#include "game/state_json.h"
#include "platform/colours.h"
#include "support/placed_bear.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using namespace colour;
using testing::TestGame;

// Pixels the frame covers (three wide along the inside of the view), and
// pixels just inside it that it must leave alone.
struct Spot {
  int x, y;
  bool onFrame;
};
constexpr Spot kSpots[] = {
    {0, 0, true},      {320, 0, true},    {320, 2, true},    {639, 0, true},  {0, 75, true},
    {2, 75, true},     {639, 75, true},   {637, 75, true},   {0, 149, true},  {320, 147, true},
    {639, 149, true},  {3, 3, false},     {320, 3, false},   {3, 75, false},  {636, 75, false},
    {320, 146, false}, {636, 146, false}, {320, 150, false}, {5, 190, false},
};

// What the backend saw at one moment of game time.
struct Moment {
  std::int64_t micros;
  Rgb blackShows;
  std::vector<int> spots;
};

// Everything a flash could leave different behind it.
struct Outcome {
  std::vector<Moment> moments;
  std::vector<std::uint8_t> pixels;
  Rgb blackShows;
  std::int64_t micros;
  std::string state;
  int foreground, lastX, lastY;
};

struct Case {
  const char* what;
  int colour;  // the flash's
  std::function<void(TestGame&)> setUp;
  std::function<void(TestGame&)> act;
};

Outcome play(const Case& c, bool noFlash) {
  TestGame t;
  startNewGame(t.game);
  t.game.noFlash = noFlash;
  testing::parkEveryAnchor(t.s);
  c.setUp(t);
  Outcome out;
  t.backend.onTime = [&](const Framebuffer& fb) {
    Moment m{t.platform.clock().micros(), fb.displayColour(black), {}};
    for (const Spot& spot : kSpots) m.spots.push_back(fb.pixel(spot.x, spot.y));
    out.moments.push_back(std::move(m));
  };
  c.act(t);
  t.backend.onTime = nullptr;
  const Framebuffer& fb = t.platform.screen();
  out.pixels = fb.pixels();
  out.blackShows = fb.displayColour(black);
  out.micros = t.platform.clock().micros();
  out.state = stateToJson(t.s);
  out.foreground = t.platform.console().foreground();
  out.lastX = fb.lastX();
  out.lastY = fb.lastY();
  return out;
}

const Case kCases[] = {
    {"a bite", red, [](TestGame& t) { testing::placeBear(t.s, 1, 200, 100); },
     [](TestGame& t) {
       // Turn after turn until the roll of 2 comes up: only the bite takes time.
       for (int turn = 0; turn < 2000 && t.s.health == 100; ++turn) {
         t.platform.clock().advance(60000);
         attackStep(t.game);
       }
       ASSERT_EQ(t.s.health, 89);
     }},
    {"a shot", yellow,
     [](TestGame& t) {
       t.s.ammo = 4;
       t.keys("\\p");
     },
     [](TestGame& t) { fireShot(t.game); }},
    {"a plasma shot whose flamethrower fire reaches the view's corner", yellow,
     [](TestGame& t) {
       t.s.ammo = 4;
       t.s.hasFlamethrower = 1;
       t.s.hasPlasma = 1;
       t.s.aimX = 15;
       t.s.aimY = 10;
       t.keys("6");
     },
     [](TestGame& t) {
       fireShot(t.game);
       ASSERT_EQ(t.s.key, "6");
       // Fire under the frame's top band, which the frame must give back.
       int fire = 0;
       for (int x = 0; x < 40; ++x) fire += t.pixel(x, 1) == red;
       ASSERT_GT(fire, 0);
     }},
};

TEST(NoFlash, TheFrameStandsInForTheFlashAndNothingElseDiffers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Outcome flash = play(c, false);
    const Outcome framed = play(c, true);
    // The same moments of game time, so the same pauses, polls and draws.
    ASSERT_EQ(framed.moments.size(), flash.moments.size());
    int flashing = 0;
    for (std::size_t i = 0; i < flash.moments.size(); ++i) {
      const Moment& was = flash.moments[i];
      const Moment& is = framed.moments[i];
      ASSERT_EQ(is.micros, was.micros) << i;
      // The background never changes; the frame shows exactly while the
      // flash would, and covers only its own pixels.
      EXPECT_EQ(is.blackShows, standardPalette()[black]) << is.micros;
      const bool on = was.blackShows == standardPalette()[c.colour];
      flashing += on;
      for (std::size_t k = 0; k < std::size(kSpots); ++k) {
        const Spot& spot = kSpots[k];
        EXPECT_EQ(is.spots[k], on && spot.onFrame ? c.colour : was.spots[k])
            << "(" << spot.x << ", " << spot.y << ") at " << is.micros;
      }
    }
    // The flash's first moment and the end of its pause, at least.
    EXPECT_GE(flashing, 2);
    EXPECT_EQ(framed.pixels, flash.pixels);
    EXPECT_EQ(framed.blackShows, flash.blackShows);
    EXPECT_EQ(framed.micros, flash.micros);
    EXPECT_EQ(framed.state, flash.state);
    EXPECT_EQ(framed.foreground, flash.foreground);
    EXPECT_EQ(framed.lastX, flash.lastX);
    EXPECT_EQ(framed.lastY, flash.lastY);
  }
}

}  // namespace
}  // namespace grendara
