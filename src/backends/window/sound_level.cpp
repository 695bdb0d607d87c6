// Steps land on the tens: from 75 % a step down is 70 % and a step up 80 %.
#include "backends/window/sound_level.h"

#include <algorithm>

#include "platform/settings/preferences.h"

namespace grendara {
namespace {

constexpr int kStep = 10;

}  // namespace

SoundLevel::SoundLevel(int volume, bool muted)
    : volume_(std::clamp(volume, 0, kLoudestVolume)), muted_(muted) {}

void SoundLevel::down() {
  muted_ = false;
  volume_ = std::max(0, (volume_ - 1) / kStep * kStep);
}

void SoundLevel::up() {
  muted_ = false;
  volume_ = std::min(kLoudestVolume, (volume_ / kStep + 1) * kStep);
}

std::string SoundLevel::notice() const {
  return muted_ ? "Muted" : "Volume " + std::to_string(volume_) + "%";
}

}  // namespace grendara
