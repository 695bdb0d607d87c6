// The bounded wait for a key that ends every turn of play, which key scripts'
// idle-turn escape stands for.
#pragma once

namespace grendara {

// A turn's wait polls the keyboard at most this many times, plus one.
inline constexpr int kKeyWaitPolls = 5000;
// One whole idle turn: every poll of the wait, all of them empty.
inline constexpr long kIdleTurnPolls = kKeyWaitPolls + 1;

}  // namespace grendara
