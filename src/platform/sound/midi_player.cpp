// The MIDI player's requests and its start-time bookkeeping.
#include "platform/sound/midi_player.h"

#include <algorithm>

#include "platform/time/time_of_day.h"

namespace grendara {

MidiPlayer::MidiPlayer(MusicDevice& device, const GameClock& clock)
    : device_(device), clock_(clock) {
  // Room for any usual path up front, so that requests never allocate.
  for (Request& entry : log_) entry.path.reserve(kPathRoom);
  file_.reserve(kPathRoom);
}

void MidiPlayer::prepare() {
  startTime_ = 0;
  started_ = false;
  interrupt_ = kDefaultInterrupt;
  device_.stop();
}

void MidiPlayer::request(int code, const std::string& path) {
  if (interrupt_ == 0) interrupt_ = kDefaultInterrupt;
  // Only the latest requests matter to anyone looking; keep the log short. Once
  // full, the oldest entry moves to the back to take the new request.
  if (logged_ == log_.size()) {
    std::rotate(log_.begin(), log_.begin() + 1, log_.end());
    --logged_;
  }
  Request& entry = log_[logged_++];
  entry.interrupt = interrupt_;
  entry.code = code;
  entry.path.assign(path);  // into the room the entry already has
  switch (code) {
    case kRequestLoad:
      device_.load(path);
      break;
    case kRequestPlay:
      device_.start();
      break;
    case kRequestStop:
      device_.stop();
      break;
    default:
      break;
  }
}

int MidiPlayer::playMusicFile(const std::string& path) {
  file_.assign(path);
  if (file_.find('.') == std::string::npos) file_ += ".MID";
  request(kRequestLoad, file_);
  request(kRequestPlay);
  startTime_ = clock_.secondsOfDay();
  started_ = true;
  return -1;
}

void MidiPlayer::stopMusic() {
  request(kRequestStop);
  startTime_ = 0;
  started_ = false;
}

void MidiPlayer::musicElapsed(float& seconds) const {
  if (!started_) return;
  float elapsed = clock_.secondsOfDay() - startTime_;
  if (elapsed < 0) elapsed += kSecondsPerDay;
  seconds = elapsed;
}

}  // namespace grendara
