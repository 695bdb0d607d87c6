// The preview of Krovnika Krellot, step by step: the Tavo logo, the hero, his
// red eye, the red burst, the title with its two chevrons, and the melt.
#include "screens/preview.h"

#include <cstdint>
#include <vector>

#include "game/figures.h"
#include "platform/colours.h"

namespace grendara {
namespace {

using namespace colour;
using namespace figures;

// The studio word TAVO in red across the top: from the centre the pen goes up
// to the top edge and left to x 60; four condensed capitals, 6 pixels wide and
// 20 high (rows 0-19), with 30 clear columns between them, ending at x 173,
// short of the "Ind." that follows at x 176.
constexpr const char* kStudioLogo =
    "c4 bu100 bl100"                     // to (60, 0)
    " r5 bl3 d19 br1 u19"                // T: the bar, a stem two pixels wide
    " br33 bd19 u17 e2 r1 f2 d17"        // A: from the foot of the left leg
    " bu9 l5"                            //    and its bar
    " br36 bu10 d15 f2 d2 r1 u2 e2 u15"  // V
    " br32 r3 f1 d17 g1 l3 h1 u17 e1";   // O, with cut corners

// The hero, part by part: each later part covers the ones before.
constexpr Step kHero[] = {
    {discFilledFrom(120, 55, 20, 120, 60), yellow},  // head
    {box(100, 70, 140, 100), magenta},               // body
    {box(90, 75, 150, 85), magenta},                 // shoulders
    {box(140, 75, 150, 90), magenta},                // right arm
    {disc(145, 90, 5), yellow},                      // right hand
    {box(87, 75, 93, 90), darkGrey},                 // left arm, raised
    {disc(90, 80, 5), yellow},                       // left hand
    {ring(90, 75, 5), darkGrey},                     // the eyepiece held in it
    {fill(90, 74), darkGrey},                        // filled above its centre
    {fill(90, 76), darkGrey},                        // and below
    {disc(90, 75, 3), black},                        // its glass
    {box(100, 100, 140, 110), blue},                 // belt and hips
    {box(100, 100, 118, 125), blue},                 // left leg
    {box(122, 100, 140, 125), blue},                 // right leg
};
// The glass of the eyepiece glows.
constexpr Step kRedEye{disc(90, 75, 2), red};

// One chevron of the title, the K that begins a word, filled yellow; `tipX`
// is its point on the left. The second stands 110 pixels right of the first.
constexpr int kKrovnikaTip = 50, kKrellotTip = 160;

void drawChevron(Platform& p, int tipX) {
  const int outer = tipX + 25, inner = tipX + 10;
  p.drawLine(outer, 60, tipX, 85, yellow);
  p.drawLine(tipX, 85, outer, 105, yellow);
  p.drawLine(outer, 105, inner, 85, yellow);
  p.drawLine(inner, 85, outer, 60, yellow);
  p.floodFill(inner, 80, yellow);
}

// A pause that only counts, as the old machine's empty loops did.
void pause(Platform& p, double counts) {
  p.countingLoop(counts);
}

constexpr int kMeltSlides = 3000;
constexpr int kMeltSquare = 48;  // each slide moves a 49 x 49 square
constexpr std::size_t kBlockWords = 3001;

}  // namespace

void showPreview(Platform& p) {
  p.clearScreen();
  p.setScreenMode(7);
  p.drawTurtle(kStudioLogo);
  p.locateText(2, 23);
  p.printText("Ind.", Ending::newline);
  p.locateText(10, 10);
  p.printText("Presents...", Ending::newline);
  pause(p, 100000);

  p.clearScreen();
  p.setScreenMode(13);
  p.clearScreen();
  p.floodFill(1, 1, green);
  figures::draw(p, kHero);
  pause(p, 50000);
  figures::draw(p, kRedEye);
  pause(p, 50000);

  // Red discs all over; many centres fall off the screen.
  for (int i = 0; i < 50; ++i) {
    const int x = p.rollDie(640);
    const int y = p.rollDie(350);
    p.drawEllipse(x, y, 100, red);
    p.floodFill(x, y, red);
  }

  drawChevron(p, kKrovnikaTip);
  p.setColors(yellow);
  p.locateText(11, 11);
  p.printText("ROVNIKA", Ending::newline);
  drawChevron(p, kKrellotTip);
  p.locateText(11, 25);
  p.printText("RELLOT!!!!!", Ending::newline);
  pause(p, 150000);

  // The picture melts: square after square slides down one pixel.
  meltPicture(p);
  p.clearScreen();
}

void meltPicture(Platform& p) {
  std::vector<std::int16_t> block(kBlockWords);
  for (int i = 0; i < kMeltSlides; ++i) {
    const int x = p.rollDie(271);
    const int y = p.rollDie(150);
    p.grabBlock(x, y, x + kMeltSquare, y + kMeltSquare, block);
    p.putBlock(x, y + 1, block);
  }
}

}  // namespace grendara
