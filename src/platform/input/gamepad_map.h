// A gamepad turned into the game's keys: one table of buttons for the window
// (SDL's game controllers) and the page (the browser's standard gamepad), the
// D-pad and the left stick as the crosshair keys, repeating while held as a
// key held down on the keyboard does. Knows nothing of SDL or the browser.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace grendara {

// The buttons of the standard layout both SDL and the browser name: the four
// face buttons by the letters of the common pad (A at the bottom, B right,
// X left, Y at the top), the shoulders, Back and Start, the sticks pressed in
// and the D-pad.
enum class PadButton {
  a,
  b,
  x,
  y,
  back,
  guide,
  start,
  leftStick,
  rightStick,
  leftShoulder,
  rightShoulder,
  dpadUp,
  dpadDown,
  dpadLeft,
  dpadRight,
};

// One button and the key it gives.
struct PadKey {
  PadButton button;
  const char* key;
};

// Each button's key: a press gives it once. The D-pad's keys repeat while held.
inline constexpr PadKey kPadButtonKeys[] = {
    {PadButton::a, " "},              // fire
    {PadButton::b, "f"},              // the crosshair step between 5 and 50
    {PadButton::x, "m"},              // a medikit
    {PadButton::y, "i"},              // an inferno bomb
    {PadButton::leftShoulder, "<"},   // the step one less
    {PadButton::rightShoulder, ">"},  // the step one more
    {PadButton::start, "\r"},         // Enter: the title, the menu, "Press Enter"
    {PadButton::back, "x"},           // the quit question
    {PadButton::leftStick, "l"},      // land from space
};
inline constexpr PadKey kPadDirectionKeys[] = {
    {PadButton::dpadUp, "8"},
    {PadButton::dpadDown, "2"},
    {PadButton::dpadLeft, "4"},
    {PadButton::dpadRight, "6"},
};

// The left stick counts as the D-pad once it is pushed further than this
// along an axis, out of the full 1.
inline constexpr double kStickDeadZone = 0.5;

// A held direction gives its key at once, again after the delay, and then at
// every interval while still held: about the PC keyboard's own typematic
// defaults, half a second and then ten a second.
struct PadRepeat {
  std::int64_t delayMicros;
  std::int64_t everyMicros;
};
inline constexpr PadRepeat kPadRepeat{500000, 100000};

// What one pad, or all of them together, holds at a moment.
struct PadState {
  std::uint32_t buttons = 0;  // one bit per PadButton
  double stickX = 0;          // the left stick, -1 left to 1 right
  double stickY = 0;          // -1 up to 1 down

  bool held(PadButton button) const { return (buttons >> static_cast<int>(button)) & 1u; }
  void set(PadButton button, bool down);
};

// Two pads played as one: every button either holds, the stick pushed further.
PadState combined(const PadState& a, const PadState& b);

// The keys the pads give over time. `now` is any steady clock's microseconds.
class GamepadKeys {
 public:
  // The pads as they are at `now`: the keys of buttons and directions just
  // pressed, in table order, then those of held directions whose repeat is due.
  std::vector<std::string> update(const PadState& pads, std::int64_t now);
  // The moment a held direction next repeats; nullopt while none is held.
  std::optional<std::int64_t> nextRepeat() const;

 private:
  PadState last_;
  std::int64_t due_[std::size(kPadDirectionKeys)] = {};  // the next repeat of each held direction
  bool held_[std::size(kPadDirectionKeys)] = {};
};

}  // namespace grendara
