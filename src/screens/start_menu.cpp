// The start menu: play, leave, or watch the preview of the studio's other
// game. It comes before the first game and after every death.
#include "platform/colours.h"
#include "screens/preview.h"
#include "screens/screens.h"

namespace grendara {
namespace {

constexpr const char* kMenuLines[] = {
    "GRENDARA", "A game by Odran Kesselt",      "", "1---Play the award winning GRENDARA",
    "2---Exit", "3---Preview Krovnika Krellot",
};

}  // namespace

void showStartMenu(Platform& p) {
  for (;;) {
    p.setScreenMode(9);
    p.clearScreen();
    p.setColors(colour::white, colour::black);
    for (const char* line : kMenuLines) p.printText(line, Ending::newline);
    // Compared exactly as typed: " 2" is not "2", and plays.
    const std::string choice = p.promptLine("");
    // The music plays on to the end: only the quit screen stops it.
    if (choice == "2") p.endProgram();
    if (choice != "3") return;
    showPreview(p);
  }
}

}  // namespace grendara
