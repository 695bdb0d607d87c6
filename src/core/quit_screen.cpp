// The quit question and the credits shown on the way out.
#include "core/quit_screen.h"

#include "game/text_compare.h"
#include "platform/colours.h"
#include "platform/sound/midi_player.h"
#include "world/scene.h"

namespace grendara {
namespace {

using namespace colour;

// Asks whether to quit, then either puts the scene back and returns to play, or prints the credits
// and ends the program. Both answers the player types are kept in the game state.
const char* const kCredits[] = {
    "The Grendara composer, for the four MIDI music files of our own",
    "The FluidSynth developers, whose synthesizer plays the music",
    "The Grendara team, for dovadez, the save-file cipher",
};

constexpr const char* kFeedback =
    "Send comments, complaints and suggestions to feedback@grendara.example";

}  // namespace

void quitScreen(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  p.clearScreen();
  s.quitAnswer = p.promptLine("Are you sure you want to quit? (Y/N) ");
  // Only a lone "y" or "Y" quits; an empty line or "yes" goes back to play.
  if (lowerCased(s.quitAnswer) != "y") {
    // The question wiped the view, so the scene has to be painted again.
    p.clearScreen();
    paintScene(game);
    return;
  }
  p.clearScreen();
  p.printText("", Ending::newline);
  p.setColors(red, black);
  p.printText("Thank you for playing Grendara!", Ending::newline);
  p.printText("", Ending::newline);
  p.setColors(magenta, black);
  p.printText("Thanks to:", Ending::newline);
  for (const char* line : kCredits) p.printText(line, Ending::newline);
  p.printText("", Ending::newline);
  p.setColors(cyan, black);
  p.printText(kFeedback, Ending::newline);
  p.printText("", Ending::newline);
  p.setColors(green, black);
  s.pauseLine = p.promptLine("Press Enter");
  // Music plays on behind the credits until the prompt is answered; it is stopped first because
  // endProgram does not come back here.
  p.midi().stopMusic();
  p.endProgram();
}

}  // namespace grendara
