// The music of the page: each track's bytes handed to the page's synthesizer
// (FluidSynth built for the browser), which plays them once sound may start.
#pragma once

#include "platform/sound/music_device.h"

namespace grendara {

class WebMusicDevice final : public MusicDevice {
 public:
  explicit WebMusicDevice(int volume);
  // Reads the track from the page's files; a track that cannot be read is silence.
  void load(const std::string& path) override;
  void start() override;
  void stop() override;
};

}  // namespace grendara
