// The turn cycle's steps: corrections, status lines, reload disc, sights, the
// bomb warning and the bounded key wait; and the hand-off loop staying flat.
#include "core/turn_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/headless/headless_backend.h"
#include "core/program_start.h"
#include "core/sight.h"
#include "game/sight_types.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::testFonts;
using testing::TestGame;
using testing::textAt;

struct TurnTest : testing::NewGameTest {
  std::string text(int row, int column, int length) {
    return textAt(t.platform.screen(), testFonts(), row, column, length);
  }
};

TEST_F(TurnTest, CorrectionsComeInTheirOrder) {
  struct Case {
    const char* what;
    int fireDelay, autoLoader, ammo, clip, autoKill, health, armor;
    int wantDelay, wantAmmo, wantHealth;
  } cases[] = {
      {"negative delay is 0 again", -3, 0, 7, 7, 0, 100, 100, 0, 7, 100},
      {"the autoloader refills an empty gun", 5, 1, 0, 12, 0, 100, 100, 5, 12, 100},
      {"no refill without the autoloader", 5, 0, 0, 12, 0, 100, 100, 5, 0, 100},
      {"no refill of a gun with rounds left", 5, 1, 1, 12, 0, 100, 100, 5, 1, 100},
      {"auto-kill holds health at 100, not armor", 5, 0, 7, 7, 1, 20, 150, 5, 7, 100},
      {"then armor still caps it", 5, 0, 7, 7, 1, 20, 80, 5, 7, 80},
      {"a medikit past armor is cut back", 5, 0, 7, 7, 0, 115, 100, 5, 7, 100},
  };
  for (const Case& c : cases) {
    // Every input is written anew for each case, because the corrections change the same state
    // that the next case starts from.
    s.fireDelay = c.fireDelay;
    s.hasAutoLoader = c.autoLoader;
    s.ammo = c.ammo;
    s.clipSize = c.clip;
    s.autoKillMode = c.autoKill;
    s.health = c.health;
    s.armor = c.armor;
    // The order shows in the health: with auto-kill on, 20 is first raised to 100 and then cut to
    // an armor of 80. Capping first would leave 20 alone and end at 100.
    applyCorrections(s);
    EXPECT_EQ(s.fireDelay, c.wantDelay) << c.what;
    EXPECT_EQ(s.ammo, c.wantAmmo) << c.what;
    EXPECT_EQ(s.health, c.wantHealth) << c.what;
  }
}

TEST_F(TurnTest, StatusLinesStandAtTheirCellsInTheNumberForm) {
  s.ammo = 7;
  s.medikits = 10;
  s.health = 100;
  s.bearPoints = -3;
  s.interval = 5;
  drawStatus(t.game);
  // A number is printed with a place for its sign in front and a space behind, so 7 takes three
  // cells after the label's own space, and -3 below puts its minus in the sign's place.
  EXPECT_EQ(text(20, 20, 9), "Ammo:  7 ");
  EXPECT_EQ(text(21, 20, 14), "Medikits:  10 ");
  EXPECT_EQ(text(22, 20, 13), "Health:  100 ");
  EXPECT_EQ(text(23, 20, 11), "Points: -3 ");
  EXPECT_EQ(text(20, 40, 13), "Interval:  5 ");
}

TEST_F(TurnTest, AShorterValueLeavesTheTailOfTheLongerOne) {
  s.health = 100;
  drawStatus(t.game);
  s.health = 8;
  drawStatus(t.game);
  // Nothing clears the line first: the three cells of \" 8 \" cover \" 10\" of the old \" 100 \",
  // and its last 0 stays on the screen.
  EXPECT_EQ(text(22, 20, 13), "Health:  8 0 ");
}

TEST_F(TurnTest, TheReloadDiscIsAFilledGreyDiscAt620And25) {
  drawReloadDisc(t.game);
  // Radius 15 across, 6 up and down on the 640 x 200 screen.
  EXPECT_EQ(t.pixel(620, 25), 8);
  EXPECT_EQ(t.pixel(605, 25), 8);
  EXPECT_EQ(t.pixel(635, 25), 8);
  EXPECT_EQ(t.pixel(620, 19), 8);
  EXPECT_EQ(t.pixel(620, 31), 8);
  EXPECT_EQ(t.pixel(604, 25), 9);  // the sky around it
  EXPECT_EQ(t.pixel(620, 17), 9);
}

TEST_F(TurnTest, TheBearIndicatorIsGreenWithoutABearAndRedWithOne) {
  drawBearIndicator(t.game);
  EXPECT_EQ(t.pixel(635, 160), 0);  // not owned: not drawn
  s.hasBearIndicator = 1;
  drawBearIndicator(t.game);
  EXPECT_EQ(t.pixel(635, 160), 2);
  EXPECT_EQ(t.pixel(630, 160), 0);  // an outline only
  s.bearKind = 3;
  drawBearIndicator(t.game);
  EXPECT_EQ(t.pixel(635, 160), 4);
}

TEST_F(TurnTest, TheOpenSightsRingWandersWithinItsRange) {
  // The starting bounds lie outside the range on the wrong sides, so the first draw replaces all
  // four. The exact checks below then need both ends of each range to be reached, not just
  // respected.
  int minX = 99, maxX = -99, minY = 99, maxY = -99;
  for (int i = 0; i < 3000; ++i) {
    t.platform.clock().advance(60000);  // a new clock tick each time
    drawSight(t.game);
    minX = std::min<int>(minX, s.wobbleX);
    maxX = std::max<int>(maxX, s.wobbleX);
    minY = std::min<int>(minY, s.wobbleY);
    maxY = std::max<int>(maxY, s.wobbleY);
  }
  EXPECT_EQ(minX, -19);
  EXPECT_EQ(maxX, 20);
  EXPECT_EQ(minY, -9);
  EXPECT_EQ(maxY, 10);
}

TEST_F(TurnTest, EachSightDrawsItsOwnFigure) {
  s.aimX = 320;
  s.aimY = 75;
  s.sightType = sight::kOpen;
  drawSight(t.game);
  EXPECT_EQ(t.pixel(320, 75), 7);                                // the dot where the shot goes
  // The dot stays at the aim while the ring's centre is shifted by the wobble. With a wobble of 20
  // and 10, the ring's right end would be at 320 + 20 + 70 = 410, row 85.
  EXPECT_EQ(t.pixel(320 + s.wobbleX + 70, 75 + s.wobbleY), 15);  // the ring's right end
  s.sightType = sight::kScope;
  drawSight(t.game);
  EXPECT_EQ(t.pixel(300, 75), 13);  // the scope's cross and ring
  EXPECT_EQ(t.pixel(320, 68), 13);
  EXPECT_EQ(t.pixel(340, 75), 13);
  s.sightType = sight::kLaser;
  // The earlier figures are still on the screen, so the aim moves to clear sky: the ring reaches
  // no further left than 320 - 19 - 70 = 231.
  s.aimX = 100;
  drawSight(t.game);
  EXPECT_EQ(t.pixel(103, 75), 4);  // the laser's rings, radii 3 to 1
  EXPECT_EQ(t.pixel(101, 75), 4);
  s.sightType = 3;  // a number that names no sight
  // Column 500 is right of everything drawn so far, as the ring ends at 410 at most, so sky here
  // means this call drew nothing.
  s.aimX = 500;
  drawSight(t.game);
  EXPECT_EQ(t.pixel(500, 75), 9);  // no sight at all
}

TEST_F(TurnTest, APlantedBombWarnsAndGoesOffOnlyWithABearInView) {
  s.bombsPlanted = 3;
  s.health = 100;
  plantedBombs(t.game);
  EXPECT_EQ(text(1, 1, 37), "WARNING!  3  inferno bomb(s) planted!");
  EXPECT_EQ(s.bombsPlanted, 3);
  s.bearKind = 2;
  plantedBombs(t.game);
  // One call with a bear in view uses up one bomb, not all three, and costs 10 health.
  EXPECT_EQ(s.bombsPlanted, 2);
  EXPECT_EQ(s.health, 90);
}

TEST_F(TurnTest, TheKeyWaitEndsAfter5001EmptyPollsOrAtTheFirstKey) {
  struct Case {
    const char* keys;
    int autoKill;
    const char* key;
    double micros;
  } cases[] = {
      {"\\i", 0, "", 5001 * 50.0},
      {"\\p{10}x", 0, "x", 11 * 50.0},
      {"\\p{10}x", 1, "", 50.0},  // auto-kill polls exactly once
      {"q", 1, "q", 50.0},
  };
  for (const Case& c : cases) {
    // This replaces what is left of the previous script: the third case leaves its x unread, yet
    // the fourth gets q on its first poll.
    t.keys(c.keys);
    s.autoKillMode = c.autoKill;
    const auto before = t.platform.clock().micros();
    waitForKey(t.game);
    EXPECT_EQ(s.key, c.key) << c.keys;
    EXPECT_EQ(s.waitCount, 0) << c.keys;
    // The clock runs on from case to case, so only the difference counts. Each poll takes 50
    // microseconds, the one that finds the key included: ten empty polls and then x make 11 * 50 =
    // 550.
    EXPECT_NEAR(static_cast<double>(t.platform.clock().micros() - before), c.micros, 1) << c.keys;
  }
}

TEST_F(TurnTest, ARunEndingInTheKeyWaitLeavesTheEmptyPollsCountedSoFar) {
  // The state written as the run ends shows how far the wait had got.
  struct Case {
    const char* keys;
    float count;
    const char* key;  // the last poll's, or the last turn's key when none was made
  } cases[] = {
      {"\\p{40}", 40, ""},
      {"\\p{4999}", 4999, ""},
      {"", 0, "6"},
      {"\\t{1}", 0, "6"},
  };
  for (const Case& c : cases) {
    t.keys(c.keys);
    // A value no poll here can give, so an untouched key is told apart from the empty one that a
    // poll without a press stores.
    s.key = "6";
    EXPECT_THROW(waitForKey(t.game), ProgramEnd) << c.keys;
    EXPECT_EQ(s.waitCount, c.count) << c.keys;
    EXPECT_EQ(s.key, c.key) << c.keys;
    // A wait that returns sets the count back to 0, but the exception skips that, so it is done
    // here before the next case.
    s.waitCount = 0;
  }
}

// A keyboard on which 40 polls pass with nothing pressed, and then the
// window is closed.
class ClosingKeyboard final : public HeadlessBackend {
 public:
  bool hasKeyboard() const override { return true; }
  long emptyPolls(GameClock&, const Framebuffer&, long most, double) override {
    // The caller's limit still holds: a request for fewer than 40 polls gets no more than it asked
    // for.
    return std::min(most, 40L);
  }
  std::string takeKey(GameClock&, const Framebuffer&) override { throw ProgramEnd{0}; }
};

TEST(KeyWait, AWindowClosedWhilePollsPassLeavesThemCounted) {
  ClosingKeyboard keyboard;
  ConsolePlatform platform(keyboard, testFonts(), kPacing);
  Game game(platform);
  game.state.key = "6";
  EXPECT_THROW(waitForKey(game), ProgramEnd);
  EXPECT_EQ(game.state.waitCount, 40);
  EXPECT_EQ(game.state.key, "") << "the polls that passed found nothing";
  // The poll that throws has used its 50 microseconds but is not counted: the clock stands at 41 *
  // 50 = 2050 while the count is 40.
  EXPECT_EQ(platform.clock().micros(), 40 * 50 + 50) << "and the poll the window closed in";
}

TEST(NewGame, SetsItsValuesAndLeavesTheRestAsTheyWere) {
  TestGame t;
  GameState& s = t.s;
  s.inSpace = 1;
  s.autoKillMode = 1;
  s.cooldownLeft = 4;
  s.bearAX = 77;
  s.bearEX = 12;
  s.quitAnswer = "yes";
  // Points and health start away from their new-game values, so the 0 and 100 checked below cannot
  // be leftovers.
  s.bearPoints = 900;
  s.health = -5;
  startNewGame(t.game);
  EXPECT_EQ(s.mapX, 45);
  EXPECT_EQ(s.mapY, 27);
  EXPECT_EQ(s.aimX, 320);
  EXPECT_EQ(s.aimY, 75);
  EXPECT_EQ(s.health, 100);
  EXPECT_EQ(s.ammo, 7);
  EXPECT_EQ(s.bearPoints, 0);
  EXPECT_EQ(s.bombStock, 5);
  EXPECT_EQ(s.gunPower, 4);
  EXPECT_EQ(s.hitOddsBase, 8);
  EXPECT_EQ(s.attackOdds, 8);
  // What a new game does not set survives a death.
  EXPECT_EQ(s.inSpace, 1);
  EXPECT_EQ(s.autoKillMode, 1);
  EXPECT_EQ(s.cooldownLeft, 4);
  EXPECT_EQ(s.bearAX, 77);
  EXPECT_EQ(s.bearEX, 12);
  EXPECT_EQ(s.quitAnswer, "yes");
  EXPECT_EQ(t.platform.screen().width(), 640);
  EXPECT_EQ(t.platform.screen().height(), 200);
}

TEST(ResetAnchors, ParksAnchorsAToDAndLeavesE) {
  GameState s;
  s.bearKind = 6;
  s.bearEX = 120;
  s.bearEY = 10;
  resetAnchors(s);
  for (Int16 v : {s.bearAX, s.bearAY, s.bearBX, s.bearBY, s.bearCX, s.bearCY, s.bearDX, s.bearDY})
    EXPECT_EQ(v, -400);
  EXPECT_EQ(s.bearKind, 0);
  EXPECT_EQ(s.bearEX, 120);
  EXPECT_EQ(s.bearEY, 10);
}

TEST(HandOffs, ThousandsOfTurnsRunInOneFlatLoop) {
  // Every turn's key wait must find the stack exactly as deep as the first.
  TestGame t;
  // Set before the loop starts, this still holds during it, because starting a new game leaves the
  // mode alone.
  t.s.autoKillMode = 1;  // one poll a turn keeps the run short
  std::string keys;
  for (int i = 0; i < 3000; ++i) keys += (i % 3 == 0) ? "a" : "\\p";
  t.keys(keys);
  const char* firstDepth = nullptr;
  long deeper = 0;
  t.game.beforeKeyWait = [&](const Game&) {
    // The address of a local variable stands for the stack's depth. If one turn called the next
    // instead of returning to the loop, this address would move from turn to turn.
    char here;
    if (!firstDepth) firstDepth = &here;
    if (&here != firstDepth) ++deeper;
  };
  EXPECT_THROW(runHandOffs(t.game, Next::startNewGame), ProgramEnd);
  // The script holds 3000 polls, one for each turn; turn 3001 finds it used up, and its key wait
  // ends the run.
  EXPECT_EQ(t.game.turn, 3001);
  EXPECT_EQ(deeper, 0);
}

}  // namespace
}  // namespace grendara
