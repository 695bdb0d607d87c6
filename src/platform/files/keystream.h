// The save-file scrambler's one rule: every byte XORed with a keystream that
// the five-digit key alone decides, so scrambling twice gives the bytes back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace grendara::dovadez {

// Scrambles (or, run again, unscrambles) `bytes` in place with `key`, one
// that isCipherKey accepts: the keystream is ChaCha20's, keyed by a BLAKE2b
// hash of the key's digits. False when the library cannot start.
bool scramble(std::span<std::uint8_t> bytes, std::string_view key);

}  // namespace grendara::dovadez
