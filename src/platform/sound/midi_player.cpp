// The MIDI player's requests and its start-time bookkeeping.
#include "platform/sound/midi_player.h"

#include "platform/time/time_of_day.h"

namespace grendara {

MidiPlayer::MidiPlayer(MusicDevice& device, const GameClock& clock)
    : device_(device), clock_(clock) {
  // Room for any usual path up front, so that a new track never allocates.
  file_.reserve(kPathRoom);
}

void MidiPlayer::prepare() {
  startTime_ = 0;
  started_ = false;
  device_.stop();
}

int MidiPlayer::playMusicFile(const std::string& path) {
  file_.assign(path);
  if (file_.find('.') == std::string::npos) file_ += ".MID";
  device_.load(file_);
  device_.start();
  startTime_ = clock_.secondsOfDay();
  started_ = true;
  return -1;
}

void MidiPlayer::stopMusic() {
  device_.stop();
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
