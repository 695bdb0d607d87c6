// The game's four tracks, each composed by one function.
#pragma once

#include <string>
#include <vector>

namespace grendara::composer {

struct Composition {
  std::string file;  // the name the game plays it by
  double seconds;    // how long the game lets it play
  int bars;
  double beatsPerMinute;  // the main tempo, before any slowing at the end
  std::string midi;       // the Standard MIDI File
};

Composition wish();      // a wistful theme for the long walk
Composition hdlkahol();  // a driving march
Composition destruct();  // a tense chase
Composition downinit();  // a brooding piece in three

std::vector<Composition> allTracks();

}  // namespace grendara::composer
