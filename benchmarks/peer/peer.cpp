// The peer: the smallest well-behaved SDL2 program with a window of the game's
// size, to hold the game's window figures against on the same machine in the
// same run. It shows one picture, draws it again only when the window asks,
// and otherwise sleeps in SDL_WaitEvent; a key pressed turns a small square
// of it on or off at once, as the game shows a key's echo. With --music it first plays one MIDI
// file through FluidSynth as the game's music does: the same soundfont, the
// same sound outputs tried in the same order, the same buffers and sample
// loading, the track played over and over.
// Usage: grendara_peer [--music TRACK.mid [--soundfont FILE.sf2]]
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifdef GRENDARA_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

// The game's first window on a screen with room for it: 320 blocks of 4 x 3.
constexpr int kWidth = 1280, kHeight = 960;

// Any colour but black: the window probe waits for the first picture that is not black.
void drawPicture(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 170));
  SDL_UpdateWindowSurface(window);
}

// A key's answer: the square of a text cell's size at the top left, lit or not.
void toggleSquare(SDL_Window* window, bool lit) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const SDL_Rect square{16, 16, 16, 64};
  SDL_FillRect(
      surface, &square,
      lit ? SDL_MapRGB(surface->format, 255, 255, 85) : SDL_MapRGB(surface->format, 0, 0, 170));
  SDL_UpdateWindowSurfaceRects(window, &square, 1);
}

#ifdef GRENDARA_HAVE_FLUIDSYNTH
struct Music {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  fluid_audio_driver_t* audio = nullptr;
  std::string driver;

  ~Music() {
    if (audio) delete_fluid_audio_driver(audio);
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  bool play(const std::string& track, const std::string& soundfont) {
    settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "audio.period-size", 1024);
    fluid_settings_setint(settings, "audio.periods", 4);
    synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) return false;
    player = new_fluid_player(synth);
    if (!player || fluid_player_add(player, track.c_str()) != FLUID_OK) return false;
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    for (const char* name : {"pulseaudio", "alsa", "sdl2"}) {
      if (std::strcmp(name, "sdl2") == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
      fluid_settings_setstr(settings, "audio.driver", name);
      audio = new_fluid_audio_driver(settings, synth);
      if (audio) {
        driver = name;
        return true;
      }
    }
    return false;
  }
};
#endif

int usage() {
  std::fprintf(stderr, "usage: grendara_peer [--music TRACK.mid [--soundfont FILE.sf2]]\n");
  return 2;
}

// Plays the track when there is one, shows the picture and waits for events
// until the window closes; the music stops before SDL shuts down.
int run(SDL_Window* window, const std::string& track, const std::string& soundfont) {
#ifdef GRENDARA_HAVE_FLUIDSYNTH
  Music music;
  if (!track.empty()) {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    if (!music.play(track, soundfont)) {
      std::fprintf(stderr, "grendara_peer: cannot play %s with %s\n", track.c_str(),
                   soundfont.c_str());
      return 1;
    }
    std::fprintf(stderr, "grendara_peer: playing %s on %s\n", track.c_str(), music.driver.c_str());
  }
#else
  (void)soundfont;
  if (!track.empty()) {
    std::fprintf(stderr, "grendara_peer: built without FluidSynth\n");
    return 1;
  }
#endif

  drawPicture(window);
  bool lit = false;
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      drawPicture(window);
      lit = false;
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      lit = !lit;
      toggleSquare(window, lit);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string track, soundfont = GRENDARA_SOUNDFONT;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--music" && i + 1 < argc) {
      track = argv[++i];
    } else if (arg == "--soundfont" && i + 1 < argc) {
      soundfont = argv[++i];
    } else {
      return usage();
    }
  }

  // The window's pixels go to the display directly, as the game's do without a graphics card.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "grendara_peer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "grendara_peer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }

  const int status = run(window, track, soundfont);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
