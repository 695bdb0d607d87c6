// What a Standard MIDI File asks of a General-MIDI synthesizer: which
// program each channel plays with (bank and program, channel 10 a drum kit)
// and which notes, at which velocities, it plays through each.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace grendara::soundfont {

// A program as a channel selects it: the bank follows the GS rule FluidSynth applies by default
// (a melodic channel's bank is its last controller 0; the drum channel's bank is always 128).
struct Choice {
  int bank = 0, program = 0;
  bool drums = false;
  auto operator<=>(const Choice&) const = default;
};

// Each choice with the (key, velocity) of every note played through it. A channel that plays
// before it selects a program plays through the one a reset synthesizer gives it: program 0 of
// bank 0, or of bank 128 for drums.
using TrackUse = std::map<Choice, std::set<std::pair<int, int>>>;

// Reads one file's bytes; throws std::runtime_error naming what is wrong. Every track is played
// from a reset synthesizer, as FluidSynth's player starts each file.
TrackUse trackUse(const std::string& bytes);

// The uses of several files together.
void merge(TrackUse& into, const TrackUse& from);

}  // namespace grendara::soundfont
