// The FluidSynth music device. One synthesizer holds the soundfont for the
// whole run; each track gets a fresh MIDI file player. FluidSynth must not
// render while a player is made or deleted, so the audio driver is closed
// around every change of track and opened again to play. Reading the
// soundfont takes a while, so it is the worker's first task: the game goes
// on at once and every request waits behind it.
#include "backends/window/fluidsynth_music.h"

#include "backends/window/quiet_sound_libraries.h"
#include "platform/files/regular_file.h"

#ifdef GRENDARA_HAVE_FLUIDSYNTH

#include <SDL.h>
#include <fluidsynth.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "backends/window/steady_soundfont.h"

namespace grendara {
namespace {

void silenceFluidSynth() {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
}

// The largest soundfont and track taken: far beyond any General-MIDI set or tune.
constexpr std::size_t kSoundfontLimit = std::size_t{2} << 30, kTrackLimit = 4u << 20;

// The synthesizer's gain at full volume: the tracks' loudest chords stay clear of clipping.
constexpr double kFullGain = 0.45;

// Loudness is heard roughly as the square of the amplitude: half the volume
// is a clearly quieter half, not a barely quieter one.
double gainForVolume(int volume) {
  const double share = std::clamp(volume, 0, 100) / 100.0;
  return kFullGain * share * share;
}

// A soundfont file begins with a RIFF header of form "sfbk": anything else
// is known at once to be no soundfont, before the long read.
bool hasSoundfontHeader(const std::string& path) {
  char head[12] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(head, sizeof head);
  return in && std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "sfbk";
}

struct Request {
  enum Kind { load, start, stop, pause, resume, level } kind;
  std::string path;
  int volume = 0;  // for a level
};

}  // namespace

struct FluidSynthMusic::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* audio = nullptr;
  fluid_player_t* player = nullptr;
  std::vector<std::string> drivers;  // the one that opened first
  std::string soundfont;
  // Deleted after the synthesizer that reads it.
  std::shared_ptr<SteadySoundfont> steady;
  bool unreadable = false;  // the soundfont did not read: every request does nothing
  bool sdlAudio = false;
  std::function<void(const std::string&)> warn;
  std::set<std::string> tracksWarned;
  bool outputWarned = false;
  bool playing = false;  // a track was started and not stopped since
  bool held = false;     // paused: the sound output stays closed

  std::mutex mutex;
  std::condition_variable wake, done;
  std::deque<Request> requests;
  // Busy from the start: the soundfont is read before any request.
  bool busy = true, quitting = false;
  std::thread worker;

  ~Impl() {
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        quitting = true;
      }
      wake.notify_one();
      worker.join();
    }
    closeAudio();
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool tryDriver(const std::string& name) {
    // FluidSynth's SDL driver needs SDL's audio started by its host.
    if (name == "sdl2" && !sdlAudio) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      sdlAudio = true;
    }
    fluid_settings_setstr(settings, "audio.driver", name.c_str());
    audio = new_fluid_audio_driver(settings, synth);
    return audio != nullptr;
  }

  bool openAudio() {
    if (audio) return true;
    for (const std::string& name : drivers)
      if (tryDriver(name)) return true;
    return false;
  }

  void closeAudio() {
    if (audio) delete_fluid_audio_driver(audio);
    audio = nullptr;
  }

  // Said once, as the window says a soundfont that is missing; the music is silent from then on.
  void readSoundfont() {
    steady = SteadySoundfont::open(soundfont);
    if (steady && fluid_synth_sfload(synth, steady->name().c_str(), 1) != FLUID_FAILED) return;
    unreadable = true;
    tell("no music: cannot read the soundfont " + soundfont);
  }

  void carryOut(const Request& r) {
    // Cut short or written over, the soundfont plays silence from then on:
    // the music stops for good, with one line.
    if (!unreadable && steady && steady->changed()) {
      unreadable = true;
      closeAudio();
      tell("the music stops: the soundfont " + soundfont + " changed while the game ran");
    }
    if (unreadable) return;
    switch (r.kind) {
      case Request::load:
        closeAudio();
        if (player) delete_fluid_player(player);
        // Whatever still sounds from the last track must not come back
        // when the driver opens again.
        fluid_synth_system_reset(synth);
        player = new_fluid_player(synth);
        playing = false;
        if (player) addTrack(r.path);
        break;
      case Request::start:
        // Nothing to play keeps the sound output closed.
        playing = player && fluid_player_play(player) == FLUID_OK &&
                  fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
        if (playing && !held) playOn();
        break;
      case Request::stop:
        closeAudio();
        if (player) fluid_player_stop(player);
        fluid_synth_all_sounds_off(synth, -1);
        playing = false;
        break;
      // The player keeps time by the samples the output takes: with the
      // output closed the track stands still, its notes held, and goes on
      // where it stood.
      case Request::pause:
        held = true;
        closeAudio();
        break;
      case Request::resume:
        held = false;
        if (playing) playOn();
        break;
      // The sound keys: the track plays on, louder or quieter.
      case Request::level:
        fluid_synth_set_gain(synth, static_cast<float>(gainForVolume(r.volume)));
        break;
    }
  }

  void playOn() {
    if (!openAudio() && !outputWarned) {
      outputWarned = true;
      tell("the music stops: the sound output (" + drivers.front() + ") no longer opens");
    }
  }

  void tell(const std::string& line) {
    if (warn) warn(line);
  }

  // A track that cannot be played is said once, however often it comes round.
  void addTrack(const std::string& path) {
    std::string trouble = whyNotReadable(path, kTrackLimit);
    if (trouble.empty() && !fluid_is_midifile(path.c_str())) trouble = "it is no MIDI file";
    if (trouble.empty()) {
      fluid_player_add(player, path.c_str());
    } else if (tracksWarned.insert(path).second) {
      tell("cannot play the track " + path + " (" + trouble + ")");
    }
  }

  // The output that opened at the trial is closed here too: closing waits
  // for its buffers to drain, as long as reading the soundfont may take.
  void run() {
    closeAudio();
    readSoundfont();
    std::unique_lock lock(mutex);
    busy = false;
    done.notify_all();
    for (;;) {
      wake.wait(lock, [&] { return quitting || !requests.empty(); });
      if (quitting) return;
      const Request r = std::move(requests.front());
      requests.pop_front();
      busy = true;
      lock.unlock();
      carryOut(r);
      lock.lock();
      busy = false;
      if (requests.empty()) done.notify_all();
    }
  }

  void post(Request r) {
    {
      std::lock_guard lock(mutex);
      requests.push_back(std::move(r));
    }
    wake.notify_one();
  }
};

std::unique_ptr<FluidSynthMusic> FluidSynthMusic::open(const FluidSynthOptions& options,
                                                       std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return nullptr;
  };
  if (const std::string trouble = whyNotReadable(options.soundfont, kSoundfontLimit);
      !trouble.empty())
    return fail("no soundfont at " + options.soundfont + " (" + trouble + ")");
  if (!hasSoundfontHeader(options.soundfont))
    return fail("cannot read the soundfont " + options.soundfont);
  silenceFluidSynth();
  quietSoundLibraries();

  auto impl = std::make_unique<Impl>();
  impl->settings = new_fluid_settings();
  if (!impl->settings) return fail("FluidSynth cannot start");
  fluid_settings_setnum(impl->settings, "synth.gain", gainForVolume(options.volume));
  // Samples are read from the soundfont as the tracks' instruments need them:
  // a large soundfont then costs little more memory than a small one.
  // They come from the file as it was at the start (SteadySoundfont).
  fluid_settings_setint(impl->settings, "synth.dynamic-sample-loading", 1);
  // Background music needs no short latency; big buffers keep it from breaking up.
  fluid_settings_setint(impl->settings, "audio.period-size", 1024);
  fluid_settings_setint(impl->settings, "audio.periods", 4);
  if (!options.outputFile.empty()) {
    fluid_settings_setstr(impl->settings, "audio.file.name", options.outputFile.c_str());
    fluid_settings_setstr(impl->settings, "audio.file.type", "raw");
    fluid_settings_setstr(impl->settings, "audio.file.format", "s16");
    fluid_settings_setstr(impl->settings, "audio.file.endian", "little");
  }
  impl->synth = new_fluid_synth(impl->settings);
  if (!impl->synth) return fail("FluidSynth cannot start");
  addSteadyLoader(impl->settings, impl->synth);

  // The sound output is tried before the soundfont is read: that takes a
  // while and is no use with nowhere to play.
  std::string tried;
  for (const std::string& name : options.drivers) {
    if (impl->tryDriver(name)) {
      impl->drivers = options.drivers;
      std::rotate(impl->drivers.begin(),
                  std::find(impl->drivers.begin(), impl->drivers.end(), name), impl->drivers.end());
      break;
    }
    tried += (tried.empty() ? "" : ", ") + name;
  }
  if (impl->drivers.empty()) return fail("no sound output opened (tried " + tried + ")");

  impl->soundfont = options.soundfont;
  impl->warn = options.warn;
  Impl* worker = impl.get();
  impl->worker = std::thread([worker] { worker->run(); });
  return std::unique_ptr<FluidSynthMusic>(new FluidSynthMusic(std::move(impl)));
}

FluidSynthMusic::FluidSynthMusic(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FluidSynthMusic::~FluidSynthMusic() = default;

void FluidSynthMusic::load(const std::string& path) {
  impl_->post({Request::load, path});
}
void FluidSynthMusic::start() {
  impl_->post({Request::start, {}});
}
void FluidSynthMusic::stop() {
  impl_->post({Request::stop, {}});
}

void FluidSynthMusic::pause() {
  impl_->post({Request::pause, {}});
}
void FluidSynthMusic::resume() {
  impl_->post({Request::resume, {}});
}
void FluidSynthMusic::setVolume(int volume) {
  impl_->post({Request::level, {}, volume});
}

void FluidSynthMusic::settle() {
  std::unique_lock lock(impl_->mutex);
  impl_->done.wait(lock, [&] { return impl_->requests.empty() && !impl_->busy; });
}

const std::string& FluidSynthMusic::driver() const {
  return impl_->drivers.front();
}

}  // namespace grendara

#else  // built without FluidSynth: there is never music

namespace grendara {

struct FluidSynthMusic::Impl {
  std::string driver;
};

std::unique_ptr<FluidSynthMusic> FluidSynthMusic::open(const FluidSynthOptions&, std::string* why) {
  if (why) *why = "this build has no FluidSynth";
  return nullptr;
}

FluidSynthMusic::FluidSynthMusic(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FluidSynthMusic::~FluidSynthMusic() = default;
void FluidSynthMusic::load(const std::string&) {}
void FluidSynthMusic::start() {}
void FluidSynthMusic::stop() {}
void FluidSynthMusic::pause() {}
void FluidSynthMusic::resume() {}
void FluidSynthMusic::setVolume(int) {}
void FluidSynthMusic::settle() {}
const std::string& FluidSynthMusic::driver() const {
  return impl_->driver;
}

}  // namespace grendara

#endif
