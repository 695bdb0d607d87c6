// A headless backend that lets a test look at the game each time game time
// passes (each drawing call, poll and pause pays its time there).
#pragma once

#include <functional>

#include "platform/backend.h"

namespace grendara::testing {

class WatchingBackend final : public Backend {
 public:
  std::function<void(const Framebuffer&)> onTime;
  void clockAdvanced(GameClock&, const Framebuffer& screen) override {
    if (onTime) onTime(screen);
  }
  bool hasKeyboard() const override { return false; }
  std::string takeKey(GameClock&, const Framebuffer&) override { return {}; }
  std::string waitKey(GameClock&, const Framebuffer&) override { throw ProgramEnd{0}; }
  void beep() override {}
  MusicDevice& musicDevice() override { return music_; }

 private:
  SilentMusicDevice music_;
};

}  // namespace grendara::testing
