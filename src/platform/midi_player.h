// The resident MIDI player: requests to the music device and the start-time
// bookkeeping the soundtrack uses to know when a track has played out.
#pragma once

#include <string>
#include <vector>

#include "platform/game_clock.h"
#include "platform/music_device.h"

namespace grendara {

class MidiPlayer {
 public:
  static constexpr int kDefaultInterrupt = 0x81;
  static constexpr int kRequestLoad = 0x500;
  static constexpr int kRequestPlay = 0x501;
  static constexpr int kRequestStop = 0x502;

  MidiPlayer(MusicDevice& device, const GameClock& clock) : device_(device), clock_(clock) {}

  // Nothing playing, start time 0, the driver reached through interrupt 0x81.
  void prepare();
  // Loads and starts the track (".MID" appended to a name without a dot); -1.
  int playMusicFile(const std::string& path);
  void stopMusic();
  // Seconds since the track started, across midnight; `seconds` is left
  // alone when no track has been started since the last stop.
  void musicElapsed(float& seconds) const;

  float startTime() const { return startTime_; }
  int interruptNumber() const { return interrupt_; }
  void setInterruptNumber(int n) { interrupt_ = n; }
  // Requests sent to the driver, oldest first (code and path), for tests.
  struct Request {
    int interrupt;
    int code;
    std::string path;
  };
  const std::vector<Request>& requests() const { return requests_; }

 private:
  void request(int code, const std::string& path = {});

  MusicDevice& device_;
  const GameClock& clock_;
  float startTime_ = 0;
  // Whether a track has been started since the last stop: kept apart from the
  // start time, which is 0 as well for a track started at midnight's tick.
  bool started_ = false;
  int interrupt_ = kDefaultInterrupt;
  std::vector<Request> requests_;
};

}  // namespace grendara
