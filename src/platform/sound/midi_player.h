// The resident MIDI player: requests to the music device and the start-time
// bookkeeping the soundtrack uses to know when a track has played out.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "platform/sound/music_device.h"
#include "platform/time/game_clock.h"

namespace grendara {

class MidiPlayer {
 public:
  static constexpr int kDefaultInterrupt = 0x81;
  static constexpr int kRequestLoad = 0x500;
  static constexpr int kRequestPlay = 0x501;
  static constexpr int kRequestStop = 0x502;

  MidiPlayer(MusicDevice& device, const GameClock& clock);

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
    int interrupt = 0;
    int code = 0;
    std::string path;
  };
  std::span<const Request> requests() const { return {log_.data(), logged_}; }

 private:
  void request(int code, const std::string& path = {});
  static constexpr std::size_t kLoggedRequests = 32;
  static constexpr std::size_t kPathRoom = 256;

  MusicDevice& device_;
  const GameClock& clock_;
  float startTime_ = 0;
  // Whether a track has been started since the last stop: kept apart from the
  // start time, which is 0 as well for a track started at midnight's tick.
  bool started_ = false;
  int interrupt_ = kDefaultInterrupt;
  std::array<Request, kLoggedRequests> log_;  // the first `logged_` entries, oldest first
  std::size_t logged_ = 0;
  std::string file_;  // the last track's file name, its room reused by the next
};

}  // namespace grendara
