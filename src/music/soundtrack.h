// The soundtrack: which track plays, and replacing it once it has played out.
#pragma once

#include <array>
#include <string_view>

#include "game/game.h"

namespace grendara {

// One of the game's four tracks and how long it plays, in whole seconds.
struct Track {
  std::string_view file;
  int length;
};

// A roll of 1 picks the first row, 4 the last.
inline constexpr std::array<Track, 4> kTracks{{
    {"wish.mid", 260},
    {"hdlkahol.mid", 300},
    {"destruct.mid", 203},
    {"downinit.mid", 224},
}};

void chooseTrack(Game& game);
void checkMusic(Game& game);

}  // namespace grendara
