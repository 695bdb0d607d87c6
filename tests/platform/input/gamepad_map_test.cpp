// The gamepad as keys: each button's key once per press, the D-pad and the
// stick past its dead zone as the crosshair keys, repeating while held.
#include "platform/input/gamepad_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grendara {
namespace {

// Buttons not listed are up, and the stick is at rest unless given. The stick's y grows downward:
// 1.0 is expected to give "2", the same key as the D-pad's down, and -0.9 to give "8".
PadState holding(std::initializer_list<PadButton> buttons, double x = 0, double y = 0) {
  PadState pad;
  for (PadButton b : buttons) pad.set(b, true);
  pad.stickX = x;
  pad.stickY = y;
  return pad;
}

// The keys of a run of moments, one string of keys per moment.
struct Moment {
  std::int64_t at;  // microseconds
  PadState pad;
  std::vector<std::string> keys;
};

// The moments run in time order through one GamepadKeys, so the keys of each depend on the moments
// before it.
struct RunCase {
  const char* what;
  std::vector<Moment> moments;
};

// The cases are written in terms of the real pace and need 2 * kEvery to be less than kDelay: one
// of them has moments at kEvery, 2 * kEvery and kDelay, in that order.
constexpr std::int64_t kDelay = kPadRepeat.delayMicros;
constexpr std::int64_t kEvery = kPadRepeat.everyMicros;

TEST(GamepadKeys, ButtonsGiveTheirKeyOncePerPressAndDirectionsRepeatWhileHeld) {
  using B = PadButton;
  const PadState none;
  const PadState right = holding({B::dpadRight});
  // Each direction keeps its own due time, counted from its own press. With two held, up is due at
  // kDelay and again at kDelay + kEvery; left, pressed at kEvery, first comes due at that same
  // moment, so both keys come together. A late repeat sets the next one from when it was given: 10
  // * kEvery + 5 past the delay leads to 11 * kEvery + 5, not to 11 * kEvery.
  const RunCase cases[] = {
      {"each button gives its key once, however long held",
       {{0, holding({B::a}), {" "}},
        {kDelay * 3, holding({B::a}), {}},
        {kDelay * 3 + 1, none, {}},
        {kDelay * 4, holding({B::a}), {" "}}}},
      {"every button of the table at once, in table order",
       {{0,
         holding({B::leftStick, B::back, B::start, B::rightShoulder, B::leftShoulder, B::y, B::x,
                  B::b, B::a}),
         {" ", "f", "m", "i", "<", ">", "\r", "x", "l"}}}},
      {"the guide button and the right stick give nothing",
       {{0, holding({B::guide, B::rightStick}), {}}}},
      {"a held direction: at once, after the delay, then at every interval",
       {{0, right, {"6"}},
        {kDelay - 1, right, {}},
        {kDelay, right, {"6"}},
        {kDelay + kEvery - 1, right, {}},
        {kDelay + kEvery, right, {"6"}},
        {kDelay + 2 * kEvery, right, {"6"}}}},
      {"let go before the delay: no repeat, and a new push starts over",
       {{0, right, {"6"}},
        {kDelay / 2, none, {}},
        {kDelay, none, {}},
        {kDelay + 1, right, {"6"}},
        {2 * kDelay, right, {}},
        {2 * kDelay + 1, right, {"6"}}}},
      {"a repeat come late gives one key, not a burst, and the next an interval on",
       {{0, right, {"6"}},
        {kDelay + 10 * kEvery + 5, right, {"6"}},
        {kDelay + 11 * kEvery + 4, right, {}},
        {kDelay + 11 * kEvery + 5, right, {"6"}}}},
      {"two directions held: each its own key, each its own repeat",
       {{0, holding({B::dpadUp}), {"8"}},
        {kEvery, holding({B::dpadUp, B::dpadLeft}), {"4"}},
        {kDelay, holding({B::dpadUp, B::dpadLeft}), {"8"}},
        {kDelay + kEvery, holding({B::dpadUp, B::dpadLeft}), {"8", "4"}}}},
      {"the stick and the D-pad the same way are one held direction",
       {{0, holding({}, 1.0, 0), {"6"}},
        {kEvery, holding({B::dpadRight}, 1.0, 0), {}},
        {2 * kEvery, holding({B::dpadRight}), {}},
        {kDelay, holding({B::dpadRight}), {"6"}}}},
      {"a button pressed as a direction repeats: the button's key first",
       {{0, holding({B::dpadDown}), {"2"}}, {kDelay, holding({B::dpadDown, B::a}), {" ", "2"}}}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    GamepadKeys pad;
    for (const Moment& m : c.moments) {
      SCOPED_TRACE("at " + std::to_string(m.at));
      EXPECT_EQ(pad.update(m.pad, m.at), m.keys);
    }
  }
}

// Each axis is compared alone and must exceed the limit: both at kStickDeadZone give nothing,
// though together they push the stick further than either does. Two keys come in table order,
// whichever axis is pushed harder.
TEST(GamepadKeys, TheStickCountsOnlyPastItsDeadZone) {
  const struct {
    double x, y;
    std::vector<std::string> keys;
  } cases[] = {
      {0, 0, {}},
      {kStickDeadZone, 0, {}},  // on the edge of the dead zone: still at rest
      {-kStickDeadZone, -kStickDeadZone, {}},
      {0.49, -0.3, {}},
      {0.51, 0, {"6"}},
      {-0.51, 0, {"4"}},
      {0, -0.9, {"8"}},
      {0, 1.0, {"2"}},
      {0.7, 0.7, {"2", "6"}},  // a diagonal: both keys, in the table's order
      {-1.0, -0.2, {"4"}},     // mostly left: only left
      {-0.6, -0.6, {"8", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    GamepadKeys pad;
    EXPECT_EQ(pad.update(holding({}, c.x, c.y), 0), c.keys);
  }
}

TEST(GamepadKeys, TheNextRepeatIsKnownWhileADirectionIsHeld) {
  GamepadKeys pad;
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
  pad.update(holding({PadButton::a}), 0);
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);  // a button never repeats
  pad.update(holding({PadButton::dpadLeft}), 1000);
  EXPECT_EQ(pad.nextRepeat(), 1000 + kDelay);
  // Asked exactly when the repeat is due, the pad gives it, and from then on the due time moves by
  // kEvery instead of kDelay.
  pad.update(holding({PadButton::dpadLeft}), 1000 + kDelay);
  EXPECT_EQ(pad.nextRepeat(), 1000 + kDelay + kEvery);
  pad.update(PadState{}, 1000 + kDelay + 1);
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
}

// Each axis is taken from whichever pad pushes it further, sign aside: x from two, as 0.6 > 0.2,
// and y from one, as 0.9 > 0.1. The result can thus be a stick position that neither pad has.
TEST(GamepadKeys, TwoPadsTogetherHoldEveryButtonOfEitherAndTheStickPushedFurther) {
  const PadState one = holding({PadButton::a}, 0.2, -0.9);
  const PadState two = holding({PadButton::b}, -0.6, 0.1);
  const PadState both = combined(one, two);
  EXPECT_TRUE(both.held(PadButton::a));
  EXPECT_TRUE(both.held(PadButton::b));
  EXPECT_FALSE(both.held(PadButton::x));
  EXPECT_EQ(both.stickX, -0.6);
  EXPECT_EQ(both.stickY, -0.9);
}

}  // namespace
}  // namespace grendara
