// A headless backend that lets a test look at the game each time game time
// passes (each drawing call, poll and pause pays its time there).
#pragma once

#include <functional>

#include "backends/headless/headless_backend.h"

namespace grendara::testing {

class WatchingBackend final : public HeadlessBackend {
 public:
  std::function<void(const Framebuffer&)> onTime;
  void clockAdvanced(GameClock&, const Framebuffer& screen) override {
    if (onTime) onTime(screen);
  }
};

}  // namespace grendara::testing
