// Cutting a soundfont down to what some tracks play: the presets they
// select (as FluidSynth finds them, its fallbacks included), the instruments
// those reach and the samples those play, with the sample data they span.
#pragma once

#include "soundfont.h"
#include "track_use.h"

namespace grendara::soundfont {

struct CutOptions {
  // Keep only the zones whose key and velocity ranges hold a note the tracks play through them;
  // a zone no note reaches makes no voice, so the sound stays the same.
  bool onlyPlayedZones = true;
};

SoundFont cut(const SoundFont& font, const TrackUse& use, const CutOptions& options = {});

// The preset FluidSynth plays for a choice, or -1: the program itself, else for drums program 0
// of bank 128, else program `program` of bank 0, else program 0 of bank 0.
int findPreset(const SoundFont& font, const Choice& choice);

}  // namespace grendara::soundfont
