// The short square-wave beep, queued on an SDL audio device.
#include "platform/window/beeper.h"

#include "platform/window/beep_tone.h"

namespace grendara {
namespace {

constexpr double kFrequency = 800;
constexpr double kSeconds = 0.2;
constexpr std::int16_t kAmplitude = 6000;  // a fifth of full scale is loud enough
constexpr Uint64 kSettleMillis = 1000;

}  // namespace

Beeper::~Beeper() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Beeper::open() {
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  tone_ = squareWave(want.freq, kFrequency, kSeconds, kAmplitude);
}

void Beeper::beep() {
  if (!tried_) open();
  if (!device_) return;
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  // Beeps in quick succession play one after the other, but never pile up
  // into seconds of beeping behind the game.
  if (SDL_GetQueuedAudioSize(device_) > bytes) return;
  SDL_QueueAudio(device_, tone_.data(), bytes);
  lastBeep_ = SDL_GetTicks64();
  if (!playing_) {
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
}

void Beeper::settle() {
  // The queue empties while the device still plays its last buffer: wait a while longer.
  if (!playing_ || SDL_GetTicks64() - lastBeep_ < kSettleMillis) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  SDL_PauseAudioDevice(device_, 1);
  playing_ = false;
}

}  // namespace grendara
