// The MIDI player's requests and its start-time bookkeeping.
#include "platform/midi_player.h"

namespace grendara {

// Sends load, play and stop requests to the device and remembers when play began. playMusicFile
// loads before it starts and reads the clock last. musicElapsed relies on started_, which prepare
// and stopMusic clear.
void MidiPlayer::prepare() {
  startTime_ = 0;
  started_ = false;
  interrupt_ = kDefaultInterrupt;
  device_.stop();
}

void MidiPlayer::request(int code, const std::string& path) {
  // Set before logging, so no request is recorded with interrupt 0.
  if (interrupt_ == 0) interrupt_ = kDefaultInterrupt;
  // Only the latest requests matter to anyone looking; keep the log short.
  if (requests_.size() >= 32) requests_.erase(requests_.begin());
  requests_.push_back({interrupt_, code, path});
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
  std::string file = path;
  if (file.find('.') == std::string::npos) file += ".MID";
  request(kRequestLoad, file);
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
  // The clock starts again at midnight: started at 86390 and read at 5, -86385 becomes 15.
  if (elapsed < 0) elapsed += 86400.0f;
  seconds = elapsed;
}

}  // namespace grendara
