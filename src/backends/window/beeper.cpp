// The short square-wave beep, queued on an SDL audio device.
#include "backends/window/beeper.h"

#include "backends/window/beep_tone.h"

namespace grendara {
namespace {

constexpr double kFrequency = 800;
constexpr double kSeconds = 0.2;
constexpr std::int16_t kAmplitude = 6000;  // a fifth of full scale is loud enough
constexpr int kSampleRate = 44100;
constexpr Uint64 kSettleMillis = 1000;
// A tone still queued then is looked at again this much later.
constexpr Uint64 kRecheckMillis = 100;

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
  want.freq = kSampleRate;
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
  setVolume(volume_);
}

// Heard as the music is: the amplitude by the square of the volume's share.
void Beeper::setVolume(int volume) {
  volume_ = volume;
  const double share = volume / 100.0;
  tone_ = squareWave(kSampleRate, kFrequency, kSeconds,
                     static_cast<std::int16_t>(kAmplitude * share * share));
}

void Beeper::beep() {
  if (volume_ <= 0) return;
  if (!tried_) open();
  if (!device_) return;
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  // Beeps in quick succession play one after the other, but never pile up
  // into seconds of beeping behind the game.
  if (SDL_GetQueuedAudioSize(device_) > bytes) return;
  SDL_QueueAudio(device_, tone_.data(), bytes);
  settleAt_ = SDL_GetTicks64() + kSettleMillis;
  if (!playing_) {
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
}

void Beeper::settle() {
  // The queue empties while the device still plays its last buffer: wait a while longer.
  const Uint64 now = SDL_GetTicks64();
  if (!playing_ || now < settleAt_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    settleAt_ = now + kRecheckMillis;
    return;
  }
  SDL_PauseAudioDevice(device_, 1);
  playing_ = false;
}

std::optional<std::int64_t> Beeper::untilSettle() const {
  if (!playing_) return std::nullopt;
  const Uint64 now = SDL_GetTicks64();
  return now >= settleAt_ ? 0 : static_cast<std::int64_t>(settleAt_ - now) * 1000;
}

}  // namespace grendara
