// The window's music: Standard MIDI Files played through FluidSynth with a
// General-MIDI soundfont, on whichever sound output opens first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/preferences.h"
#include "platform/sound/music_device.h"

namespace grendara {

struct FluidSynthOptions {
  std::string soundfont = kDefaultSoundfont;
  // FluidSynth's audio drivers, tried in this order.
  std::vector<std::string> drivers{"pulseaudio", "alsa", "sdl2"};
  // Where the "file" driver writes: raw 16-bit stereo samples at 44.1 kHz.
  std::string outputFile;
  // The music's volume, 1 to 100; 100 is the synthesizer's full loudness.
  int volume = 100;
  // Told, once each, of a soundfont that turns out unreadable when read in
  // full (the music is silent then), of a track that cannot be played, of a
  // soundfont cut short or written over during the game (the music stops
  // then) and of a sound output that no longer opens; called from the
  // music's own thread.
  std::function<void(const std::string&)> warn = nullptr;
};

// Plays in the background: every request is handed to a thread of its own
// and the caller goes on at once, so a slow sound server never holds up
// the game.
class FluidSynthMusic final : public MusicDevice {
 public:
  // nullptr, and `why` says what is missing, without a soundfont or any sound
  // output. The soundfont is read in full on the music's own thread.
  static std::unique_ptr<FluidSynthMusic> open(const FluidSynthOptions& options, std::string* why);
  ~FluidSynthMusic() override;
  FluidSynthMusic(const FluidSynthMusic&) = delete;
  FluidSynthMusic& operator=(const FluidSynthMusic&) = delete;

  // A file that is missing or no MIDI file plays nothing (and is warned of
  // the first time).
  void load(const std::string& path) override;
  void start() override;
  void stop() override;
  // The window's pause: the music stands still, then goes on where it stood.
  void pause();
  void resume();
  // The music's volume from now on, 0 to 100, the track playing on.
  void setVolume(int volume);

  // Waits until the soundfont is read and every request so far carried out.
  void settle();
  // The audio driver that opened.
  const std::string& driver() const;

  struct Impl;

 private:
  explicit FluidSynthMusic(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace grendara
