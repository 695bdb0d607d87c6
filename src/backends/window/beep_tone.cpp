// Builds the beep's square wave.
#include "backends/window/beep_tone.h"

#include <cmath>

namespace grendara {

std::vector<std::int16_t> squareWave(int sampleRate, double frequency, double seconds,
                                     std::int16_t amplitude) {
  if (sampleRate <= 0 || seconds <= 0) return {};
  const auto count = static_cast<std::size_t>(std::lround(sampleRate * seconds));
  std::vector<std::int16_t> samples(count);
  const auto low = static_cast<std::int16_t>(-amplitude);
  for (std::size_t i = 0; i < count; ++i) {
    // The phase from the sample number itself, so the period does not drift
    // when it is not a whole number of samples.
    const double cycles = static_cast<double>(i) * frequency / sampleRate;
    samples[i] = cycles - std::floor(cycles) < 0.5 ? amplitude : low;
  }
  return samples;
}

}  // namespace grendara
