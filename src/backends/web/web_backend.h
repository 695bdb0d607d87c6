// The web backend: the game in a browser page. The picture goes to the
// page's canvas, the page's keys fill the keyboard buffer, and the game clock
// keeps in step with the page's clock by yielding to the page while it is
// ahead, so the page never freezes and the game's waits stay plain calls.
#pragma once

#include <functional>
#include <memory>

#include "platform/backend.h"

namespace grendara {

// Muting is the page's: its button silences the music and the beep at once.
struct WebOptions {
  int volume = 100;  // music volume, 0 to 100
  // A replay plays its key script at `replayPace` times real time, and once
  // it is used up the keyboard takes over at real time, `replayEnded` told so.
  bool replay = false;
  int replayPace = 1;
  std::function<void()> replayEnded;
};

// The backend, its key handlers on the page's document already listening.
std::unique_ptr<Backend> makeWebBackend(const WebOptions& options);
// Shows `screen` at once on the page of `web` (a backend makeWebBackend made): the game's last
// picture when it has ended, whatever frame tick it fell between.
void showLastPicture(Backend& web, const Framebuffer& screen);

}  // namespace grendara
