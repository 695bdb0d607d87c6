// composer --out DIR: writes the game's four music tracks, composed here,
// as Standard MIDI Files into DIR. The same files come out on every run.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "tracks.h"

int main(int argc, char** argv) {
  using namespace grendara::composer;
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::cerr << "usage: composer --out DIR\n";
    return 2;
  }
  const std::string dir = argv[2];
  try {
    for (const Composition& c : allTracks()) {
      const std::string path = dir + "/" + c.file;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.midi;
      out.close();
      if (!out) {
        std::cerr << "composer: cannot write " << path << '\n';
        return 1;
      }
      std::printf("%-13s %3d bars at %5.1f beats a minute, %3.0f s, %6zu bytes\n", c.file.c_str(),
                  c.bars, c.beatsPerMinute, c.seconds, c.midi.size());
    }
  } catch (const std::exception& e) {
    std::cerr << "composer: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
