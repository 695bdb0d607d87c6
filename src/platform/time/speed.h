// The game's pace as --speed, the settings file and a recording's \s{P} give
// it: a whole percentage of the normal pace, within these bounds.
#pragma once

namespace grendara {

inline constexpr int kSlowestSpeed = 1, kFastestSpeed = 100000;

}  // namespace grendara
