// What plays a Standard MIDI File in the background: the window backend's
// synthesizer, or the silent device used headless and as a fallback.
#pragma once

#include <string>

namespace grendara {

class MusicDevice {
 public:
  virtual ~MusicDevice() = default;
  // Loads the file and starts it from the beginning, replacing what plays.
  virtual void load(const std::string& path) = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
};

class SilentMusicDevice final : public MusicDevice {
 public:
  void load(const std::string&) override {}
  void start() override {}
  void stop() override {}
};

}  // namespace grendara
