// The gamepad's buttons and directions as keys, with the repeat of a held direction.
#include "platform/input/gamepad_map.h"

#include <cmath>

namespace grendara {
namespace {

// Whether the D-pad's direction `button` is held, by the D-pad itself or by
// the stick pushed past the dead zone that way.
bool directionHeld(const PadState& pad, PadButton button) {
  if (pad.held(button)) return true;
  switch (button) {
    case PadButton::dpadUp:
      return pad.stickY < -kStickDeadZone;
    case PadButton::dpadDown:
      return pad.stickY > kStickDeadZone;
    case PadButton::dpadLeft:
      return pad.stickX < -kStickDeadZone;
    case PadButton::dpadRight:
      return pad.stickX > kStickDeadZone;
    default:
      return false;
  }
}

double further(double a, double b) {
  return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

void PadState::set(PadButton button, bool down) {
  const std::uint32_t bit = 1u << static_cast<int>(button);
  buttons = down ? buttons | bit : buttons & ~bit;
}

PadState combined(const PadState& a, const PadState& b) {
  return {a.buttons | b.buttons, further(a.stickX, b.stickX), further(a.stickY, b.stickY)};
}

std::vector<std::string> GamepadKeys::update(const PadState& pads, std::int64_t now) {
  std::vector<std::string> keys;
  for (const PadKey& entry : kPadButtonKeys) {
    if (pads.held(entry.button) && !last_.held(entry.button)) keys.emplace_back(entry.key);
  }
  // Pushed now: the key at once, the first repeat after the delay.
  std::size_t i = 0;
  for (const PadKey& entry : kPadDirectionKeys) {
    const bool held = directionHeld(pads, entry.button);
    if (held && !held_[i]) {
      keys.emplace_back(entry.key);
      due_[i] = now + kPadRepeat.delayMicros;
    }
    held_[i] = held;
    ++i;
  }
  // Held on: one key per repeat that has come. A repeat come late, while the
  // game drew, gives one key, not a burst to catch up.
  i = 0;
  for (const PadKey& entry : kPadDirectionKeys) {
    if (held_[i] && now >= due_[i]) {
      keys.emplace_back(entry.key);
      due_[i] += kPadRepeat.everyMicros;
      if (due_[i] <= now) due_[i] = now + kPadRepeat.everyMicros;
    }
    ++i;
  }
  last_ = pads;
  return keys;
}

std::optional<std::int64_t> GamepadKeys::nextRepeat() const {
  std::optional<std::int64_t> next;
  for (std::size_t i = 0; i < std::size(held_); ++i) {
    if (held_[i] && (!next || due_[i] < *next)) next = due_[i];
  }
  return next;
}

}  // namespace grendara
