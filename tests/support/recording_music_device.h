// A music device that plays nothing and keeps every request it was sent,
// oldest first, so a test sees what the game asked of the music.
#pragma once

#include <string>
#include <vector>

#include "platform/sound/music_device.h"

namespace grendara::testing {

class RecordingMusicDevice final : public MusicDevice {
 public:
  // "load PATH", "start" and "stop", oldest first.
  std::vector<std::string> calls;

  void load(const std::string& path) override { calls.push_back("load " + path); }
  void start() override { calls.push_back("start"); }
  void stop() override { calls.push_back("stop"); }
};

}  // namespace grendara::testing
