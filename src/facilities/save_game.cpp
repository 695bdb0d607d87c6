// Saved games: eighteen numbers in print zones on one line, scrambled on disk
// by dovadez except while the game itself writes or reads them.
#include "facilities/save_game.h"

#include <array>
#include <vector>

#include "game/text_compare.h"
#include "music/soundtrack.h"
#include "platform/midi_player.h"

namespace grendara {
namespace {

// The fields of a save file, in the order they are written and read.
constexpr std::array<Int16 GameState::*, 18> kSavedFields = {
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

std::vector<Int16> savedValues(const GameState& s) {
  std::vector<Int16> values;
  for (auto field : kSavedFields) values.push_back(s.*field);
  return values;
}

bool sameValues(const std::vector<Int16>& a, const std::vector<Int16>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::vector<Int16> readSaveFile(Platform& p, const std::string& name) {
  p.openTextFile(name, FileMode::reading);
  std::vector<Int16> numbers = p.readNumbersFromFile(static_cast<int>(kSavedFields.size()));
  p.closeAllFiles();
  return numbers;
}

void runCipher(Platform& p, const SaveCipher& cipher, const std::string& file) {
  p.runCommand(cipher.program, {cipher.key, file});
}

// Writes, checks and scrambles the save file; the empty text on success,
// otherwise what went wrong.
std::string writeSaveFile(Platform& p, const SaveCipher& cipher, const GameState& s) {
  // Without the cipher the file would lie on disk in plain text: write nothing.
  if (cipher.program.empty()) return "Game not saved: the dovadez cipher utility is missing.";
  const std::vector<Int16> values = savedValues(s);
  p.openTextFile(s.saveFile, FileMode::writing);
  for (std::size_t i = 0; i < values.size(); ++i)
    p.printToFile(values[i], i + 1 < values.size() ? FileEnding::nextZone : FileEnding::lineEnd);
  p.closeAllFiles();
  if (!sameValues(readSaveFile(p, s.saveFile), values))
    return "Game not saved: could not write that file.";
  runCipher(p, cipher, s.saveFile);
  // A scrambled file no longer reads as the numbers just written.
  if (sameValues(readSaveFile(p, s.saveFile), values))
    return "Game not saved: the dovadez cipher utility failed.";
  return {};
}

void restartMusic(Game& game) {
  chooseTrack(game);
  game.platform.midi().playMusicFile(game.state.trackFile);
}

}  // namespace

void saveGame(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  p.midi().stopMusic();
  p.clearScreen();
  p.printText("What file to save to? Note: Will overwrite!", Ending::newline);
  s.saveFile = p.promptLine("? ");
  const std::string problem = writeSaveFile(p, game.cipher, s);
  if (problem.empty()) {
    p.printText("Game Saved in ", Ending::stay);
    p.printText(s.saveFile, Ending::stay);
    p.printText("!", Ending::newline);
  } else {
    p.printText(problem, Ending::newline);
  }
  s.pauseLine = p.promptLine("");
  restartMusic(game);
}

void loadGame(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  const SaveCipher& cipher = game.cipher;
  p.midi().stopMusic();
  p.clearScreen();
  s.loadAnswer =
      p.promptLine("Are you sure you want to load a game? Current game will be lost! (Y/N) ");
  if (lowerCased(s.loadAnswer) == "y") {
    p.printText("What file to load?", Ending::newline);
    s.saveFile = p.promptLine("? ");
    if (cipher.program.empty()) {
      p.printText("Could not load that game: the dovadez cipher utility is missing.",
                  Ending::newline);
    } else {
      runCipher(p, cipher, s.saveFile);
      const std::vector<Int16> numbers = readSaveFile(p, s.saveFile);
      runCipher(p, cipher, s.saveFile);
      // All or nothing: a short or damaged file leaves the game as it was.
      if (numbers.size() == kSavedFields.size()) {
        for (std::size_t i = 0; i < numbers.size(); ++i) s.*kSavedFields[i] = numbers[i];
        p.clearScreen();
        p.printText("Game loaded: ", Ending::stay);
        p.printText(s.saveFile, Ending::stay);
        p.printText("!", Ending::newline);
      } else {
        p.printText("Could not load that game.", Ending::newline);
      }
    }
    s.pauseLine = p.promptLine("");
  }
  restartMusic(game);
}

}  // namespace grendara
