// The command keys, the cooldown, the cheat console and the quit question.
#include "core/command_keys.h"

#include <gtest/gtest.h>

#include "core/program_start.h"
#include "game/sight_types.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::TestGame;

struct CommandKeyTest : testing::NewGameTest {
  Next press(const std::string& key) {
    s.key = key;
    return handleCommandKey(t.game);
  }
};

// "f" switches between 50 and 5, and any other value, such as 7, goes to 50. The arrows step by
// one with no stop at 200 or 0, so 0 becomes -1.
TEST_F(CommandKeyTest, IntervalKeys) {
  struct Case {
    int interval;
    const char* key;
    int want;
  } cases[] = {
      {7, "f", 50}, {50, "f", 5}, {5, "f", 50}, {5, ">", 6}, {200, ">", 201},
      {1, "<", 0},  {0, "<", -1}, {5, "F", 5},  {5, "", 5},
  };
  for (const Case& c : cases) {
    s.interval = c.interval;
    press(c.key);
    EXPECT_EQ(s.interval, c.want) << c.interval << " " << c.key;
  }
}

TEST_F(CommandKeyTest, BombsAndMedikitsNeedTheirConditions) {
  s.bombStock = 1;
  press("i");
  EXPECT_EQ(s.bombStock, 0);
  EXPECT_EQ(s.bombsPlanted, 1);
  press("i");  // none left to plant
  EXPECT_EQ(s.bombsPlanted, 1);

  s.health = 90;
  s.medikits = 2;
  // A medikit adds 25, so 90 becomes 115.
  press("m");
  EXPECT_EQ(s.health, 115);  // may pass armor until the next turn cuts it back
  EXPECT_EQ(s.medikits, 1);
  // One medikit is left here, so the bear alone can be what refuses it. Below, the bear is gone
  // and the empty stock is the reason.
  s.bearKind = 4;
  press("m");  // not with a bear in view
  EXPECT_EQ(s.medikits, 1);
  s.bearKind = 0;
  s.medikits = 0;
  press("m");
  EXPECT_EQ(s.health, 115);
  for (const char* capital : {"I", "M", "L"}) {
    s.bombStock = 3;
    press(capital);
    EXPECT_EQ(s.bombStock, 3) << capital;
  }
}

TEST_F(CommandKeyTest, LandingParksTheBearsAndPaintsTheGround) {
  s.inSpace = 1;
  s.bearKind = 7;
  s.bearAX = 100;
  s.bearEX = 55;
  t.platform.fillBox(0, 0, 639, 149, 0);  // the starfield's black
  press("l");
  EXPECT_EQ(s.inSpace, 0);
  EXPECT_EQ(s.bearKind, 0);
  // Landing moves the A anchor to its parked place at -400, while bearEX keeps its 55, as it does
  // after an inferno blast.
  EXPECT_EQ(s.bearAX, -400);
  EXPECT_EQ(s.bearEX, 55);
  EXPECT_EQ(t.pixel(5, 5), 9);  // the plain's sky over the screen as it was
}

// The return value picks the next step of the turn, not whether the key did something: "f" changes
// the interval and still goes on to movement.
TEST_F(CommandKeyTest, TheFireKeyShootsAndEveryOtherKeyMoves) {
  EXPECT_EQ(press(" "), Next::fireShot);
  for (const char* key : {"", "6", "q", "f"}) EXPECT_EQ(press(key), Next::movementStep) << key;
}

TEST_F(CommandKeyTest, TheCooldownSwallowsExactlyFireDelayKeys) {
  s.fireDelay = 5;
  s.cooldownLeft = s.fireDelay;
  s.interval = 5;
  t.keys("");  // a quit or cheat key would read a line: none must be asked for
  for (const char* key : {"f", "x", "~", " ", "6"}) {
    EXPECT_EQ(press(key), Next::movementStep) << key;
    // The key is blanked as well as ignored, so the movement step that follows does not see the
    // "6" either. Likewise the space bar leads to movement and fires nothing.
    EXPECT_EQ(s.key, "") << key;
    EXPECT_EQ(s.interval, 5) << key;
  }
  EXPECT_EQ(s.cooldownLeft, 0);
  press("f");  // the sixth key is handled
  EXPECT_EQ(s.interval, 50);
}

TEST_F(CommandKeyTest, TheOpenSightIsErasedInTheColourOfTheGroundUnderIt) {
  struct Case {
    int mapX, mapY, inSpace, ring, dot;
  } cases[] = {
      {45, 27, 0, 9, 9},  // plain: sky blue
      {30, 10, 0, 2, 2},  // forest: green
      {45, 27, 1, 0, 9},  // space: the ring goes black, the dot stays blue
      {30, 10, 1, 0, 2},
  };
  for (const Case& c : cases) {
    s.mapX = c.mapX;
    s.mapY = c.mapY;
    s.inSpace = c.inSpace;
    s.sightType = sight::kOpen;
    s.wobbleX = 4;
    s.wobbleY = -3;
    // White is none of the expected colours, so each pixel checked must have been painted by the
    // press. The fill runs down to row 199 to take in the minimap, where the marker for cell (45,
    // 27) sits at (45, 177).
    t.platform.fillBox(0, 0, 639, 199, 15);
    press("");
    // The ring moves with the wobble and the dot does not: with a wobble of (4, -3) the ring's
    // right edge is at (394, 72), while the dot stays at (320, 75).
    EXPECT_EQ(t.pixel(320 + 4 + 70, 75 - 3), c.ring) << c.mapX << "," << c.mapY << " " << c.inSpace;
    EXPECT_EQ(t.pixel(320, 75), c.dot);
    EXPECT_EQ(t.pixel(c.mapX, c.mapY + 150), 0);  // the marker is off the minimap
  }
}

TEST_F(CommandKeyTest, ScopeAndLaserAreErasedInSkyBlueEvenOverTheForest) {
  struct Case {
    int sightType, x1, y1, x2, y2;  // two pixels of the figure
  } cases[] = {{sight::kScope, 300, 75, 320, 68}, {sight::kLaser, 323, 75, 321, 75}};
  for (const Case& c : cases) {
    s.sightType = c.sightType;
    // This is the forest cell where the open sight is erased in green, 2. The scope and the laser
    // go in 9 there all the same.
    s.mapX = 30;
    s.mapY = 10;
    t.platform.fillBox(0, 0, 639, 149, 15);
    press("");
    EXPECT_EQ(t.pixel(c.x1, c.y1), 9) << c.sightType;
    EXPECT_EQ(t.pixel(c.x2, c.y2), 9) << c.sightType;
  }
}

TEST_F(CommandKeyTest, EveryCheatPhraseDoesWhatItSays) {
  struct Case {
    const char* phrase;
    Int16 GameState::*field;
    int want;
  } cases[] = {
      {"tank drive", &GameState::autoKillMode, 1},
      {"mend up", &GameState::health, 100},
      {"medbag", &GameState::medikits, 10},
      {"red beam", &GameState::sightType, sight::kLaser},
      {"eyeglass", &GameState::sightType, sight::kScope},
      {"big blast", &GameState::rocketMode, 1},
      {"skyway", &GameState::inSpace, 1},
      {"juice", &GameState::noBearDamage, 1},
      {"ion cannon fire", &GameState::gunPower, 10},
  };
  // Each phrase gets its own game, and the state is returned as a copy because that game ends with
  // the call. Health 40 and 3 medikits are low enough for "mend up" and "medbag" to show.
  auto type = [&](const std::string& phrase) {
    TestGame game;
    startNewGame(game.game);
    game.s.health = 40;
    game.s.medikits = 3;
    game.keys(phrase + "\n");
    game.s.key = "~";
    handleCommandKey(game.game);
    return game.s;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(type(c.phrase).*c.field, c.want) << c.phrase;
    std::string capitals = c.phrase;
    for (char& ch : capitals) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(type(capitals).*c.field, c.want) << capitals;
    // A phrase must match the whole line, so one with a word added has to do nothing. The
    // comparison is with an empty line, not a fixed value, because the untouched value differs
    // from field to field.
    const GameState untouched = type(std::string(c.phrase) + " now");
    const GameState plain = type("");
    EXPECT_EQ(untouched.*c.field, plain.*c.field) << c.phrase << " now";
  }
  const GameState ion = type("ion cannon fire");
  EXPECT_EQ(ion.hasPlasma, 1);
  EXPECT_EQ(ion.fireDelay, 1);
  EXPECT_EQ(ion.clipSize, 12);
  EXPECT_EQ(ion.hasAutoLoader, 1);
}

TEST_F(CommandKeyTest, CheatsThatSwitchBackOff) {
  s.autoKillMode = 1;
  s.rocketMode = 1;
  t.keys("halt tank drive\n");
  press("~");
  t.keys("Small Blast\n");
  press("~");
  EXPECT_EQ(s.autoKillMode, 0);
  EXPECT_EQ(s.rocketMode, 0);
}

TEST_F(CommandKeyTest, TheBearPointsPhraseAsksUntilANumberComes) {
  // One press reads all three lines: the phrase, an answer that is no number and is asked again,
  // and 250. The number replaces the 7 instead of adding to it, and cheatText keeps the phrase,
  // not the answers.
  t.keys("xwwfl pkp tkyb hnawfp\nlots\n250\n");
  s.bearPoints = 7;
  press("~");
  EXPECT_EQ(s.bearPoints, 250);
  EXPECT_EQ(s.cheatText, "xwwfl pkp tkyb hnawfp");
}

TEST_F(CommandKeyTest, TheCheatConsoleRepaintsTheSceneWhateverWasTyped) {
  // Filling the screen with red first means that the sky at (5, 5) and the black at (300, 170)
  // must both come from the repaint.
  t.platform.fillBox(0, 0, 639, 199, 4);
  t.keys("nonsense\n");
  press("~");
  EXPECT_EQ(t.pixel(5, 5), 9);
  EXPECT_EQ(t.pixel(300, 170), 0);  // cleared: no status lines until the next turn
}

TEST_F(CommandKeyTest, AnyAnswerButYReturnsToAFreshlyPaintedScene) {
  // "yes" is in the list because a longer answer that starts with y does not count as a y.
  for (const char* answer : {"yes\n", "n\n", "\n"}) {
    t.platform.fillBox(0, 0, 639, 199, 4);
    t.keys(answer);
    EXPECT_EQ(press("x"), Next::movementStep);
    EXPECT_EQ(t.pixel(5, 5), 9) << answer;
    EXPECT_EQ(t.pixel(5, 140), 8) << answer;
  }
}

TEST_F(CommandKeyTest, AConfirmedQuitShowsTheCreditsAndEndsTheProgram) {
  for (const char* key : {"x", "X"}) {
    TestGame game;
    startNewGame(game.game);
    game.keys("Y\n\n");
    game.s.key = key;
    // Quitting leaves by an exception, so the platform and the state are still there to be read
    // afterwards. Each key needs a game of its own, since the first one has ended.
    EXPECT_THROW(handleCommandKey(game.game), ProgramEnd);
    EXPECT_EQ(game.s.quitAnswer, "Y");
    const std::string thanks =
        testing::textAt(game.platform.screen(), testing::testFonts(), 2, 1, 31);
    EXPECT_EQ(thanks, "Thank you for playing Grendara!");
    EXPECT_EQ(game.platform.midi().startTime(), 0);  // the music was stopped
  }
}

}  // namespace
}  // namespace grendara
