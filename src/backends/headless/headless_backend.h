// The headless backend: no window, no keyboard, no sound; the game clock only
// counts, so runs are fast and repeatable.
#pragma once

#include "platform/backend.h"

namespace grendara {

class HeadlessBackend : public Backend {
 public:
  void clockAdvanced(GameClock&, const Framebuffer&) override {}
  bool hasKeyboard() const override { return false; }
  std::string takeKey(GameClock&, const Framebuffer&) override { return {}; }
  // Nobody will ever type at a prompt here: the run ends as the program does.
  TypedKey waitKey(const Framebuffer&) override { throw ProgramEnd{0}; }
  void beep() override {}
  MusicDevice& musicDevice() override { return music_; }

 private:
  SilentMusicDevice music_;
};

}  // namespace grendara
