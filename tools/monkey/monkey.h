// The monkey player: a random key script for the headless game, drawn from a
// seed and weighted toward the keys, prompts and places that play reaches.
#pragma once

#include <cstdint>
#include <string>

namespace monkey {

struct Options {
  std::uint64_t seed = 1;
  long turns = 1000;    // turns the script means to play
  std::string saveDir;  // where saved games go; none saved or loaded when empty
};

// The whole script, from Enter at the title on. The same options give the
// same script.
std::string keyScript(const Options& options);

}  // namespace monkey
