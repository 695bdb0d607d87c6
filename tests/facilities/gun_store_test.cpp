// The gun store: healing and refilling on entry, the picture and the menu,
// what each choice costs and does, and where the player stands afterwards.
#include <gtest/gtest.h>

#include <string>

#include "facilities/facilities.h"
#include "game/sight_types.h"
#include "platform/colours.h"
#include "support/run_game.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::jsonNumber;
using testing::runGame;
using testing::slurp;
using testing::testFonts;
using testing::textAt;

// Drives a store visit with scripted keys and checks the results in two places: the game state in
// `s`, and the characters and pixels on the test platform's screen. A test sets up the state, then
// calls either `visit`, for keys that carry the player out again, or `visitUntilPrompt`, which
// leaves the screen as it was when the keys ran out. What the visit wrote into `s` before that
// point stays and can be checked too. The last test plays the whole program instead and reads the
// state file it leaves.
struct GunStoreTest : testing::NewGameTest {
  // Enters the store at (48,27) and types `keys` (Enter is "\n"); the store
  // always ends the step with the next turn.
  void visit(const std::string& keys) {
    // The position is set on every call because a finished visit moves the player one cell west,
    // so a second visit in the same test would otherwise start at (47,27).
    s.mapX = 48;
    s.mapY = 27;
    t.keys(keys);
    EXPECT_EQ(visitGunStore(t.game), AfterVisit::turnCycle);
  }
  // Enters the store and stops at its first prompt the keys do not answer,
  // with the screen as it is there.
  void visitUntilPrompt(const std::string& keys) { EXPECT_THROW(visit(keys), ProgramEnd); }
  // Rows and columns count from 1, so the header's first character is at (1,1).
  std::string text(int row, int column, std::size_t length) const {
    return textAt(t.platform.screen(), testFonts(), row, column, static_cast<int>(length));
  }
};

// Each offer is tried twice from a new game: with exactly its price, which must leave 0 points,
// and with one point less, which must change neither the field nor the points. Offer 4, for
// example, turns a clip of 7 into 19 for 150 points, but at 149 both stay as they were.
TEST_F(GunStoreTest, EachOfferSellsAtExactlyItsPriceAndNotAPointLess) {
  struct Case {
    const char* choice;
    int price;
    // A pointer to member lets one loop check a different field for each offer.
    Int16 GameState::*field;
    // `before` is what a new game starts with, so a change to the starting values has to be made
    // here as well.
    int before, after;
  } cases[] = {
      {"1", 25, &GameState::gunPower, 4, 5},
      {"2", 30, &GameState::fireDelay, 5, 4},
      {"3", 20, &GameState::clipSize, 7, 8},
      {"4", 150, &GameState::clipSize, 7, 19},
      {"5", 50, &GameState::sightType, sight::kOpen, sight::kScope},
      {"6", 20, &GameState::sightType, sight::kOpen, sight::kLaser},
      {"7", 30, &GameState::armor, 100, 110},
      {"8", 300, &GameState::hasAutoLoader, 0, 1},
      {"9", 10, &GameState::hasBearIndicator, 0, 1},
      {"10", 25, &GameState::hasPlasma, 0, 1},
      {"11", 5, &GameState::medikits, 10, 11},
      {"12", 50, &GameState::medikits, 10, 20},
      {"13", 1000, &GameState::hasSuperKey, 0, 1},
      {"14", 500, &GameState::hasFlamethrower, 0, 1},
      {"15", 500, &GameState::bombStock, 5, 10},
  };
  for (const Case& c : cases) {
    startNewGame(t.game);
    s.bearPoints = c.price;
    visit(std::string(c.choice) + "\n\n");  // the second Enter leaves the Super Key screen
    EXPECT_EQ(s.*c.field, c.after) << c.choice;
    EXPECT_EQ(s.bearPoints, 0) << c.choice;

    startNewGame(t.game);
    s.bearPoints = c.price - 1;
    // One Enter is enough even for "13": a refused Super Key shows no screen that waits for
    // another.
    visit(std::string(c.choice) + "\n");
    EXPECT_EQ(s.*c.field, c.before) << c.choice << " one point short";
    EXPECT_EQ(s.bearPoints, c.price - 1) << c.choice << " one point short";
  }
}

// The limit refuses a purchase but does not trim a gun already above it: 25 stays 25 and all 5000
// points are kept. Either upgrade alone lifts the limit, so 10 becomes 11 and 25 points go,
// leaving 4975.
TEST_F(GunStoreTest, GunPowerStopsAtTenUnlessPlasmaOrTheFlamethrowerLiftsIt) {
  struct Case {
    int gunPower, hasPlasma, hasFlamethrower;
    int after, pointsLeft;
  } cases[] = {
      {9, 0, 0, 10, 4975},  {10, 0, 0, 10, 5000}, {25, 0, 0, 25, 5000},
      {10, 1, 0, 11, 4975}, {10, 0, 1, 11, 4975}, {40, 1, 1, 41, 4975},
  };
  for (const Case& c : cases) {
    s.gunPower = c.gunPower;
    s.hasPlasma = c.hasPlasma;
    s.hasFlamethrower = c.hasFlamethrower;
    s.bearPoints = 5000;
    visit("1\n");
    EXPECT_EQ(s.gunPower, c.after) << c.gunPower << " " << c.hasPlasma << c.hasFlamethrower;
    EXPECT_EQ(s.bearPoints, c.pointsLeft) << c.gunPower << " " << c.hasPlasma << c.hasFlamethrower;
  }
}

// Fire delay has no floor at zero. Two purchases at 30 points use up the 60 and take it from 0 to
// -1 and then to -2.
TEST_F(GunStoreTest, RapidityIsSoldBelowZeroFireDelay) {
  s.fireDelay = 0;
  s.bearPoints = 60;
  visit("2\n");
  EXPECT_EQ(s.fireDelay, -1);
  visit("2\n");
  EXPECT_EQ(s.fireDelay, -2);
  EXPECT_EQ(s.bearPoints, 0);
}

TEST_F(GunStoreTest, TheFlamethrowerResetsTheGunEachTimeAndChargesEachTime) {
  s.bearPoints = 1000;
  s.gunPower = 45;  // higher than the flamethrower's: it comes down
  s.fireDelay = 3;
  s.clipSize = 60;
  visit("14\n");
  EXPECT_EQ(s.hasFlamethrower, 1);
  EXPECT_EQ(s.gunPower, 30);
  EXPECT_EQ(s.fireDelay, 1);
  EXPECT_EQ(s.clipSize, 50);
  EXPECT_EQ(s.bearPoints, 500);

  // Now the values lie just off the flamethrower's own on the other side for the delay: 0 must
  // rise to 1, while 33 and 51 must fall to 30 and 50. Owning it already neither blocks the sale
  // nor makes it free.
  s.gunPower = 33;
  s.fireDelay = 0;
  s.clipSize = 51;
  visit("14\n");
  EXPECT_EQ(s.gunPower, 30);
  EXPECT_EQ(s.fireDelay, 1);
  EXPECT_EQ(s.clipSize, 50);
  EXPECT_EQ(s.bearPoints, 0);
}

TEST_F(GunStoreTest, TheLastSightBoughtIsTheOneInUse) {
  struct Case {
    const char* first;
    const char* second;
    int sightType;
  } cases[] = {{"5", "6", sight::kLaser}, {"6", "5", sight::kScope}, {"5", "5", sight::kScope}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    // Enough for the dearest pair, two scopes at 50 points each. Buying the scope twice must leave
    // it in use rather than switch it off.
    s.bearPoints = 100;
    visit(std::string(c.first) + "\n");
    visit(std::string(c.second) + "\n");
    EXPECT_EQ(s.sightType, c.sightType) << c.first << " then " << c.second;
  }
}

TEST_F(GunStoreTest, TheSuperKeyScreenShowsOnlyWhenTheKeyIsPaidFor) {
  // Short of the price, the visit ends without waiting for another Enter.
  s.bearPoints = 999;
  visit("13\n");
  EXPECT_EQ(s.hasSuperKey, 0);

  startNewGame(t.game);
  s.bearPoints = 1000;
  // The keys run out at the key's own screen, after the sale, so both the purchase and the text
  // can be checked.
  visitUntilPrompt("13\n");
  EXPECT_EQ(s.hasSuperKey, 1);
  EXPECT_EQ(text(1, 1, 50), "Congratulations, you have purchased the SUPER KEY!");
  EXPECT_EQ(text(5, 1, 64), "WARNING! Space can bring up any bear from any area at any place.");
  EXPECT_EQ(text(10, 1, 50), "where you are currently positioned on the minimap.");
  // The store's picture is gone: the screen was cleared for these lines.
  EXPECT_EQ(t.pixel(600, 190), colour::black);
}

// A number that is not negative has a blank where the minus sign would stand, and a blank follows
// either kind. Rapidity is shown as 10 less the fire delay, so a delay of 5 reads 5, 0 reads 10
// and 12 reads -2.
TEST_F(GunStoreTest, TheHeaderShowsTheGunAndPointsInTheNumberForm) {
  struct Case {
    int gunPower, fireDelay, clipSize, bearPoints;
    const char* header;
  } cases[] = {
      {4, 5, 7, 0, "Your gun: GunPower:  4  Rapidity:  5  Clip:  7    You have  0  bear points"},
      {30, 0, 50, 1234,
       "Your gun: GunPower:  30  Rapidity:  10  Clip:  50    You have  1234  bear points"},
      {10, 12, 8, -40,
       "Your gun: GunPower:  10  Rapidity: -2  Clip:  8    You have -40  bear points"},
  };
  for (const Case& c : cases) {
    s.gunPower = c.gunPower;
    s.fireDelay = c.fireDelay;
    s.clipSize = c.clipSize;
    s.bearPoints = c.bearPoints;
    visitUntilPrompt("");
    const std::string header = c.header;
    EXPECT_EQ(text(1, 1, header.size()), header);
    // The line ends there, even when it fills the row to the last column.
    if (header.size() < 80) {
      EXPECT_EQ(text(1, static_cast<int>(header.size()) + 1, 1), " ");
    }
    // The second header is exactly 80 characters long. Filling the row must not add a line, so row
    // 2 stays blank and the first offer stays on row 3.
    EXPECT_EQ(text(2, 1, 40), std::string(40, ' '));
    EXPECT_EQ(text(3, 1, 30), "1--- +1 GunPower.....25 points");
  }
}

TEST_F(GunStoreTest, TheMenuListsTheOffersAndLettersUnderTheHeader) {
  visitUntilPrompt("");
  const char* lines[] = {
      "",
      "1--- +1 GunPower.....25 points",
      "2--- +1 Rapidity.....30 points",
      "3--- +1 chamber......20 points",
      "4--- +12 Clip........150 points",
      "5--- Scope...........50 points",
      "6--- Lazar Sighting..20 points",
      "7--- +10 armor.......30 points",
      "8--- AutoLoader......300 points",
      "9--- Bear Indicator..10 points",
      "10-- Plasma Ammo.....25 points",
      "11-- +1 Medikit......5 points",
      "12-- +10 Medikits....50 points",
      "13-- Super Key.......1000 points",
      "14-- Flamethrower....500 points",
      "15-- 5 Inferno Bombs.500 points",
      "S-- Save my Game",
      "L-- Load a new Game",
      "",
      "What'll it be?",
  };
  // The list starts on row 2 with the blank line, which puts offer n on row n + 2 and the question
  // on row 21.
  int row = 2;
  for (const std::string line : lines) {
    // The empty row 20 lies on the counter band, so only row 2 reads as blanks.
    if (!line.empty()) {
      // Only the line's own length is compared, because row 19 also holds the title, further
      // right.
      EXPECT_EQ(text(row, 1, line.size()), line) << "row " << row;
    }
    ++row;
  }
  EXPECT_EQ(text(2, 1, 80), std::string(80, ' '));
  // The title is printed over the counter band: its cells are drawn after the picture.
  EXPECT_EQ(text(19, 36, 9), "GUN STORE");
}

// Neighbouring probes pin down edges: brown at y 130 and black at 129 fix the band's top row.
// Probes where shapes overlap pin down the painting order, since the hands and head must come
// after the bars to show yellow there.
TEST_F(GunStoreTest, ThePictureIsTheCounterTheFigureItsHandsAndHead) {
  visitUntilPrompt("");
  struct Probe {
    const char* what;
    int x, y, colour;
  } probes[] = {
      {"the counter band, below every text", 600, 190, colour::brown},
      {"the counter band's top row", 600, 130, colour::brown},
      {"above the band", 600, 129, colour::black},
      {"the figure's body", 315, 120, colour::magenta},
      {"the top bar", 245, 82, colour::magenta},
      {"the right bar", 385, 100, colour::magenta},
      {"between bar and body", 269, 100, colour::black},
      {"the left hand, over the bar", 254, 110, colour::yellow},
      {"the right hand, over the bar", 376, 110, colour::yellow},
      {"the left hand below the bar", 260, 113, colour::yellow},
      {"the head's centre", 315, 70, colour::yellow},
      {"the head over the top bar", 315, 83, colour::yellow},
  };
  for (const Probe& p : probes) EXPECT_EQ(t.pixel(p.x, p.y), p.colour) << p.what;
}

// The answer is compared as text, not as a number, so "01" and "+1" do not count as 1. It is also
// stored just as typed, blanks included.
TEST_F(GunStoreTest, OnlyTheExactTextOfAChoiceBuysIt) {
  for (const char* typed : {"01", " 1", "1 ", "+1", "1.", "", "0", "16", "one"}) {
    startNewGame(t.game);
    // More than any offer costs, so a purchase that fails here cannot be put down to a lack of
    // points.
    s.bearPoints = 5000;
    visit(std::string(typed) + "\n");
    EXPECT_EQ(s.storeChoice, typed);
    EXPECT_EQ(s.bearPoints, 5000) << '"' << typed << '"';
    EXPECT_EQ(s.gunPower, 4) << '"' << typed << '"';
  }
}

TEST_F(GunStoreTest, TheLettersSaveAndLoadInEitherCase) {
  struct Case {
    const char* typed;
    const char* firstLine;
  } cases[] = {
      {"S", "What file to save to? Note: Will overwrite!"},
      {"s", "What file to save to? Note: Will overwrite!"},
      {"L", "Are you sure you want to load a game? Current game will be lost! (Y/N)"},
      {"l", "Are you sure you want to load a game? Current game will be lost! (Y/N)"},
  };
  for (const Case& c : cases) {
    startNewGame(t.game);
    const auto& calls = t.backend.music.calls;
    // Counted after the new game has started, so the "stop" found below must come from this visit
    // and not from an earlier case.
    const std::size_t before = calls.size();
    visitUntilPrompt(std::string(c.typed) + "\n");
    const std::string line = c.firstLine;
    EXPECT_EQ(text(1, 1, line.size()), line) << c.typed;
    // Both stop the music before asking anything.
    ASSERT_GT(calls.size(), before) << c.typed;
    EXPECT_EQ(calls.back(), "stop") << c.typed;
  }
  // A word that starts with the letter is not the letter.
  for (const char* typed : {"save", "ls", "S "}) {
    startNewGame(t.game);
    SCOPED_TRACE(typed);
    // If the word were taken for the letter, the next question would find no keys left and the
    // visit would end in `ProgramEnd` instead of returning.
    visit(std::string(typed) + "\n");
  }
}

// Runs at both stores, with an empty answer, an unknown one and an offer the player cannot pay
// for. The way out must be the same in all of them.
TEST_F(GunStoreTest, LeavingHealsRefillsAndStepsWestOntoAFreshScene) {
  struct Case {
    int mapX, mapY;
    const char* typed;
  } cases[] = {{48, 27, "\n"}, {80, 18, "\n"}, {48, 27, "2\n"}, {80, 18, "nothing\n"}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    s.mapX = c.mapX;
    s.mapY = c.mapY;
    s.health = 1;
    s.armor = 140;
    s.ammo = 0;
    s.clipSize = 9;
    s.bearKind = 3;
    s.bearPoints = 0;
    // The visit is made directly here because `visit` would put the player back at (48,27).
    t.keys(c.typed);
    EXPECT_EQ(visitGunStore(t.game), AfterVisit::turnCycle);
    EXPECT_EQ(s.mapX, c.mapX - 1) << c.mapX;
    EXPECT_EQ(s.mapY, c.mapY) << c.mapX;
    // Health is filled up to the armor, here 140, and not to a fixed 100.
    EXPECT_EQ(s.health, 140) << c.mapX;
    EXPECT_EQ(s.ammo, 9) << c.mapX;
    EXPECT_EQ(s.bearKind, 0) << c.mapX;
    // Cleared below the view, and the sky of the landscape painted again above.
    EXPECT_EQ(t.pixel(600, 190), colour::black) << c.mapX;
    EXPECT_EQ(t.pixel(5, 5), colour::lightBlue) << c.mapX;
  }
}

// The 12 new chambers arrive empty: the clip grows from 7 to 19, but the ammo was filled to the
// old 7 on entry.
TEST_F(GunStoreTest, TheRefillIsTheClipBeforeAnyPurchase) {
  s.bearPoints = 150;
  s.clipSize = 7;
  s.ammo = 2;
  visit("4\n");
  EXPECT_EQ(s.clipSize, 19);
  EXPECT_EQ(s.ammo, 7);
  EXPECT_EQ(s.health, 100);
}

TEST(GunStoreRun, WalkingOntoTheStoreBuysArmorAndStepsBackWest) {
  // 1000 points from the cheat console; then three cells east from (45,27)
  // onto the store at (48,27), where "7" buys armor.
  const auto run = runGame(testing::kToPlay + "~xwwfl pkp tkyb hnawfp\n1000\nf6667\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string state = slurp(run.state());
  EXPECT_EQ(jsonNumber(state, "mapX"), 47);
  EXPECT_EQ(jsonNumber(state, "mapY"), 27);
  // 1000 points less the 30 for armor.
  EXPECT_EQ(jsonNumber(state, "bearPoints"), 970);
  EXPECT_EQ(jsonNumber(state, "armor"), 110);
  // Healed to the armor on entry, before the purchase raised it.
  EXPECT_EQ(jsonNumber(state, "health"), 100);
  // The choice is kept as text, so it is looked for with its quotes and not read as a number.
  EXPECT_NE(state.find("\"storeChoice\":\"7\""), std::string::npos);
}

}  // namespace
}  // namespace grendara
