// The resident MIDI player: requests to the music device and the start-time
// bookkeeping the soundtrack uses to know when a track has played out.
#pragma once

#include <cstddef>
#include <string>

#include "platform/sound/music_device.h"
#include "platform/time/game_clock.h"

namespace grendara {

class MidiPlayer {
 public:
  MidiPlayer(MusicDevice& device, const GameClock& clock);

  // Nothing playing, start time 0.
  void prepare();
  // Loads and starts the track (".MID" appended to a name without a dot); -1.
  int playMusicFile(const std::string& path);
  void stopMusic();
  // Seconds since the track started, across midnight; `seconds` is left
  // alone when no track has been started since the last stop.
  void musicElapsed(float& seconds) const;

  float startTime() const { return startTime_; }

 private:
  static constexpr std::size_t kPathRoom = 256;

  MusicDevice& device_;
  const GameClock& clock_;
  float startTime_ = 0;
  // Whether a track has been started since the last stop: kept apart from the
  // start time, which is 0 as well for a track started at midnight's tick.
  bool started_ = false;
  std::string file_;  // the last track's file name, its room reused by the next
};

}  // namespace grendara
