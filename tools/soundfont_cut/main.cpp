// soundfont_cut [--whole-zones] FULL.sf2 CUT.sf2 TRACK.mid...: writes CUT.sf2, the soundfont
// FULL.sf2 holding only what the tracks play. With --whole-zones it keeps every zone of the
// presets and instruments it keeps, whatever notes the tracks play.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cut.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  grendara::soundfont::CutOptions options;
  if (!args.empty() && args.front() == "--whole-zones") {
    options.onlyPlayedZones = false;
    args.erase(args.begin());
  }
  if (args.size() < 3) {
    std::cerr << "usage: soundfont_cut [--whole-zones] FULL.sf2 CUT.sf2 TRACK.mid...\n";
    return 2;
  }
  try {
    grendara::soundfont::TrackUse use;
    for (std::size_t i = 2; i < args.size(); ++i) {
      std::ifstream in(args[i], std::ios::binary);
      if (!in) throw std::runtime_error("cannot read " + args[i]);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      try {
        grendara::soundfont::merge(use, grendara::soundfont::trackUse(bytes.str()));
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(args[i] + ": " + e.what());
      }
    }
    const auto font = grendara::soundfont::readFile(args[0]);
    grendara::soundfont::writeFile(args[1], grendara::soundfont::cut(font, use, options));
  } catch (const std::runtime_error& e) {
    std::cerr << "soundfont_cut: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
