// Replays in the page: the live game's recording, kept by the page's
// replay.js for the player to download, and a recording the player opened or
// dropped on the page, which replay.js keeps over the reload that plays it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grendara::page {

// The recording's next text, as the desktop's recorder writes it to its file.
void keepRecorded(std::string_view text);

// A recording to play back, taken from the page (so the next load plays live
// again), and how many times real time its game plays at.
struct Replay {
  std::string script;
  int pace = 1;
};
std::optional<Replay> takeReplay();

// The replay is used up and the keyboard takes over: the state dump's text
// and the PNG's bytes of the game as it stands.
void replayEnded(const std::string& stateJson, const std::string& png);
// A recording that cannot be played: why, in one line.
void replayRefused(const std::string& line);

}  // namespace grendara::page
