// Saved games: eighteen numbers in print zones on one line, scrambled on disk
// by dovadez except while the game itself writes or reads them.
#include "facilities/save_game.h"

#include <array>
#include <string>
#include <string_view>

#include "game/text_compare.h"
#include "music/soundtrack.h"
#include "platform/number_text.h"
#include "platform/sound/midi_player.h"

namespace grendara {
namespace {

// The fields of a save file, in the order they are written and read.
constexpr std::array<Int16 GameState::*, kSavedFieldCount> kSavedFields = {
    &GameState::hasBearIndicator,
    &GameState::sightType,
    &GameState::hasAutoLoader,
    &GameState::gunPower,
    &GameState::hitOddsBase,
    &GameState::bearPoints,
    &GameState::armor,
    &GameState::health,
    &GameState::fireDelay,
    &GameState::medikits,
    &GameState::attackOdds,
    &GameState::clipSize,
    &GameState::mapX,
    &GameState::mapY,
    &GameState::hasSuperKey,
    &GameState::hasPlasma,
    &GameState::hasFlamethrower,
    &GameState::bombStock,
};

// The most a save file can hold: eighteen numbers in their print zones and
// the line end come to 254 bytes.
constexpr std::size_t kSaveFileLimit = 4096;

// The save file's one line: each number in its print zone, the last one
// followed by the line end.
std::string saveText(const GameState& s) {
  std::string text;
  for (std::size_t i = 0; i < kSavedFields.size(); ++i) {
    text += formatNumber(s.*kSavedFields[i]);
    if (i + 1 < kSavedFields.size()) {
      text.append(14 - text.size() % 14, ' ');
    } else {
      text += "\r\n";
    }
  }
  return text;
}

void restartMusic(Game& game) {
  chooseTrack(game);
  game.platform.midi().playMusicFile(game.state.trackFile);
}

}  // namespace

SavedValues readSaveText(std::string_view text) {
  SavedValues read;
  auto separator = [](char c) {
    return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t';
  };
  std::size_t at = 0;
  for (Int16& value : read.values) {
    while (at < text.size() && separator(text[at])) ++at;
    if (at == text.size()) {
      read.why = "it is too short for a saved game";
      return read;
    }
    std::size_t end = at;
    while (end < text.size() && !separator(text[end])) ++end;
    const std::string_view token = text.substr(at, end - at);
    at = end;
    if (auto n = parseNumber(token)) {
      value = *n;
    } else {
      read.why = looksLikeNumber(token) ? "it holds a number out of range"
                                        : "the key is wrong or the file is damaged";
      return read;
    }
  }
  // A save is whole only with the line end the game writes after the last
  // number: without it the file was cut short, perhaps inside that number.
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::string_view end = text.substr(at);
  if (!end.starts_with("\r\n") && !end.starts_with("\n"))
    read.why = "the key is wrong or the file is damaged";
  return read;
}

void saveGame(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  p.midi().stopMusic();
  p.clearScreen();
  p.printText("What file to save to? Note: Will overwrite!", Ending::newline);
  s.saveFile = p.promptLine("? ");
  const FileOutcome saved = p.saveScrambled(s.saveFile, saveText(s), game.cipher);
  if (saved.done) {
    p.printText("Game Saved in ", Ending::stay);
    p.printText(s.saveFile, Ending::stay);
    p.printText("!", Ending::newline);
  } else {
    p.printText("Game not saved: " + saved.why + ".", Ending::newline);
  }
  s.pauseLine = p.promptLine("");
  restartMusic(game);
}

void loadGame(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  p.midi().stopMusic();
  p.clearScreen();
  s.loadAnswer =
      p.promptLine("Are you sure you want to load a game? Current game will be lost! (Y/N) ");
  if (lowerCased(s.loadAnswer) == "y") {
    p.printText("What file to load?", Ending::newline);
    s.saveFile = p.promptLine("? ");
    std::string text;
    const FileOutcome loaded = p.loadScrambled(s.saveFile, kSaveFileLimit, game.cipher, text);
    const SavedValues read = loaded.done ? readSaveText(text) : SavedValues{};
    const std::string why = loaded.done ? read.why : loaded.why;
    // All or nothing: a file that does not hold all eighteen numbers leaves
    // the game as it was.
    if (why.empty()) {
      for (std::size_t i = 0; i < kSavedFields.size(); ++i) s.*kSavedFields[i] = read.values[i];
      p.clearScreen();
      p.printText("Game loaded: ", Ending::stay);
      p.printText(s.saveFile, Ending::stay);
      p.printText("!", Ending::newline);
    } else {
      p.printText("Could not load that game: " + why + ".", Ending::newline);
    }
    s.pauseLine = p.promptLine("");
  }
  restartMusic(game);
}

}  // namespace grendara
