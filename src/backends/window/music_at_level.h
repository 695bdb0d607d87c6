// The window's music at the sound keys' level. Muted or at volume 0 from the
// start, no synthesizer and no sound output are opened; the first time the
// sound keys make something to hear, the synthesizer opens and plays the
// track the game asked for last.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/window/fluidsynth_music.h"
#include "platform/sound/music_device.h"

namespace grendara {

class MusicAtLevel final : public MusicDevice {
 public:
  // `open` gives the synthesizer at a volume, or nullptr when it cannot play
  // (and says why); it is called at most once.
  using Open = std::function<std::unique_ptr<FluidSynthMusic>(int volume)>;
  MusicAtLevel(Open open, int heard);

  void load(const std::string& path) override;
  void start() override;
  void stop() override;
  // The window's pause.
  void pause();
  void resume();
  // The volume heard from now on, 0 to 100.
  void setLevel(int heard);

 private:
  void openOnce(int heard);

  Open open_;
  bool tried_ = false;
  std::unique_ptr<FluidSynthMusic> synth_;
  std::optional<std::string> track_;  // the track loaded last
  bool playing_ = false, held_ = false;
};

}  // namespace grendara
