// The gun store: every visit heals and refills, then one choice from the menu
// is bought with bear points, or the game is saved or loaded.
#include "facilities/facilities.h"
#include "facilities/save_game.h"
#include "game/figures.h"
#include "game/sight_types.h"
#include "game/text_compare.h"
#include "platform/colours.h"
#include "world/scene.h"

namespace grendara {
namespace {

using namespace colour;
using namespace figures;

// The shopkeeper behind his counter: the counter band, then the figure.
constexpr Step kStorePicture[] = {
    {box(0, 130, 640, 200), brown},     // the counter band
    {box(270, 80, 360, 129), magenta},  // body
    {box(240, 80, 390, 90), magenta},   // top bar
    {box(240, 80, 268, 110), magenta},  // left bar
    {box(362, 80, 390, 110), magenta},  // right bar
    {disc(254, 110, 13), yellow},       // left hand
    {disc(376, 110, 13), yellow},       // right hand
    {disc(315, 70, 35), yellow},        // head
};

constexpr const char* kSuperKeyLines[] = {
    "Congratulations, you have purchased the SUPER KEY!",
    "With this key proceed to the white dot on your mini map.",
    "You will be sent into the furthest reaches of grendara,",
    "Places nobody has every seen.",
    "WARNING! Space can bring up any bear from any area at any place.",
    "Plus a surprise bear: The MUTANT SPACE BEAR FROM HELL!!!",
    "WARNING! This area is only for the grendara ELITE, so be",
    "verrrrrrrryyyy careful.",
    "To exit space at any point in time push L to land. You will land",
    "where you are currently positioned on the minimap.",
};

void superKeyScreen(Game& game) {
  Platform& p = game.platform;
  p.clearScreen();
  for (const char* line : kSuperKeyLines) p.printText(line, Ending::newline);
  game.state.pauseLine = p.promptLine("");
}

struct Offer {
  const char* choice;
  const char* line;
  int price;
  bool (*allowed)(const GameState&);  // besides the price; nullptr when there is no condition
  void (*effect)(Game&);
};

// Shown and tested in this order. GunPower stops at 10 unless plasma or the
// flamethrower is in the gun.
const Offer kOffers[] = {
    {"1", "1--- +1 GunPower.....25 points", 25,
     [](const GameState& s) {
       return s.gunPower < 10 || s.hasPlasma == 1 || s.hasFlamethrower == 1;
     },
     [](Game& g) { g.state.gunPower += 1; }},
    {"2", "2--- +1 Rapidity.....30 points", 30, nullptr, [](Game& g) { g.state.fireDelay -= 1; }},
    {"3", "3--- +1 chamber......20 points", 20, nullptr, [](Game& g) { g.state.clipSize += 1; }},
    {"4", "4--- +12 Clip........150 points", 150, nullptr, [](Game& g) { g.state.clipSize += 12; }},
    {"5", "5--- Scope...........50 points", 50, nullptr,
     [](Game& g) { g.state.sightType = sight::kScope; }},
    {"6", "6--- Lazar Sighting..20 points", 20, nullptr,
     [](Game& g) { g.state.sightType = sight::kLaser; }},
    {"7", "7--- +10 armor.......30 points", 30, nullptr, [](Game& g) { g.state.armor += 10; }},
    {"8", "8--- AutoLoader......300 points", 300, nullptr,
     [](Game& g) { g.state.hasAutoLoader = 1; }},
    {"9", "9--- Bear Indicator..10 points", 10, nullptr,
     [](Game& g) { g.state.hasBearIndicator = 1; }},
    {"10", "10-- Plasma Ammo.....25 points", 25, nullptr, [](Game& g) { g.state.hasPlasma = 1; }},
    {"11", "11-- +1 Medikit......5 points", 5, nullptr, [](Game& g) { g.state.medikits += 1; }},
    {"12", "12-- +10 Medikits....50 points", 50, nullptr, [](Game& g) { g.state.medikits += 10; }},
    {"13", "13-- Super Key.......1000 points", 1000, nullptr,
     [](Game& g) {
       g.state.hasSuperKey = 1;
       superKeyScreen(g);
     }},
    {"14", "14-- Flamethrower....500 points", 500, nullptr,
     [](Game& g) {
       GameState& s = g.state;
       s.hasFlamethrower = 1;
       s.fireDelay = 1;
       s.gunPower = 30;
       s.clipSize = 50;
     }},
    {"15", "15-- 5 Inferno Bombs.500 points", 500, nullptr,
     [](Game& g) { g.state.bombStock += 5; }},
};

void printMenu(Platform& p, const GameState& s) {
  p.locateText(19, 36);
  p.printText("GUN STORE", Ending::newline);
  p.locateText(1, 1);
  p.printText("Your gun: GunPower: ", Ending::stay);
  p.printText(s.gunPower, Ending::stay);
  p.printText(" Rapidity: ", Ending::stay);
  p.printText(10 - s.fireDelay, Ending::stay);
  p.printText(" Clip: ", Ending::stay);
  p.printText(s.clipSize, Ending::stay);
  p.printText("   You have ", Ending::stay);
  p.printText(s.bearPoints, Ending::stay);
  p.printText(" bear points", Ending::newline);
  p.printText("", Ending::newline);
  for (const Offer& offer : kOffers) p.printText(offer.line, Ending::newline);
  p.printText("S-- Save my Game", Ending::newline);
  p.printText("L-- Load a new Game", Ending::newline);
  p.printText("", Ending::newline);
}

}  // namespace

AfterVisit visitGunStore(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  s.bearKind = 0;
  s.health = s.armor;
  s.ammo = s.clipSize;
  p.clearScreen();
  figures::draw(p, kStorePicture);
  printMenu(p, s);
  s.storeChoice = p.promptLine("What'll it be?");

  // A refused choice says nothing and keeps the points.
  for (const Offer& offer : kOffers) {
    if (s.storeChoice != offer.choice || s.bearPoints < offer.price) continue;
    if (offer.allowed && !offer.allowed(s)) continue;
    s.bearPoints -= offer.price;
    offer.effect(game);
  }
  const std::string letter = lowerCased(s.storeChoice);
  if (letter == "s") saveGame(game);
  if (letter == "l") loadGame(game);

  // Back out onto the cell west of the store; the next turn starts at once,
  // before the map clamp and the death check.
  s.mapX -= 1;
  p.clearScreen();
  paintScene(game);
  return AfterVisit::turnCycle;
}

}  // namespace grendara
