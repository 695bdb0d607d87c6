// The title screen: the game's name, its version and the studio's notice,
// then Enter leads on to the start menu.
#include "platform/colours.h"
#include "screens/screens.h"

namespace grendara {
namespace {

using namespace colour;

// The trademark notice: the studio and the company it belongs to.
struct NoticeLine {
  int row, column;
  const char* text;
};
constexpr NoticeLine kNotice[] = {
    {12, 30, "GRENDARA is a trademark"},
    {13, 33, "of Tavo Ind.,"},
    {14, 25, "a division of Vostrel Holdings"},
};

}  // namespace

void showTitleScreen(Platform& p) {
  p.setScreenMode(8);
  p.clearScreen();
  p.locateText(8, 35);
  p.setColors(red, black);
  p.printText("GRENDARA", Ending::newline);
  p.setColors(yellow, black);
  p.locateText(9, 36);
  p.printText("Version 2.0", Ending::newline);
  p.setColors(white);
  for (const NoticeLine& line : kNotice) {
    p.locateText(line.row, line.column);
    p.printText(line.text, Ending::newline);
  }
  p.locateText(15, 40);
  // Whatever is typed, Enter goes on.
  p.promptLine("");
  showStartMenu(p);
}

}  // namespace grendara
