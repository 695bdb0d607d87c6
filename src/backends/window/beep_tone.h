// The samples of the beep: a short square-wave tone like the PC speaker's.
#pragma once

#include <cstdint>
#include <vector>

namespace grendara {

// Signed 16-bit mono samples of a square wave of `frequency` Hz lasting
// `seconds`, swinging between +amplitude and -amplitude.
std::vector<std::int16_t> squareWave(int sampleRate, double frequency, double seconds,
                                     std::int16_t amplitude);

}  // namespace grendara
