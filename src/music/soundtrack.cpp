// The soundtrack: a random pick of the four tracks, and a new pick at the
// first turn after the clock says the current one has played its length.
#include "music/soundtrack.h"

#include <string>

#include "platform/sound/midi_player.h"

namespace grendara {

void chooseTrack(Game& game) {
  const Track& track = kTracks[game.platform.rollDie(4) - 1];
  // Built in place: the path's old room is reused, so a new track costs no allocation.
  std::string& file = game.state.trackFile;
  file.assign(game.musicDirectory);
  file += '/';
  file += track.file;
  game.state.trackLength = track.length;
}

void checkMusic(Game& game) {
  GameState& s = game.state;
  game.platform.midi().musicElapsed(s.trackElapsed);
  // The clock decides, not the player: a file that ends early leaves a
  // silence, one that runs long is cut off here.
  if (static_cast<float>(s.trackLength) <= s.trackElapsed) {
    chooseTrack(game);
    game.platform.midi().playMusicFile(s.trackFile);
  }
}

}  // namespace grendara
