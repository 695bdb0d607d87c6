// Keeping game time in step with real time: when the window sleeps, for how
// long, and how lag is forgiven; driven by a fake real-time clock.
#include "platform/time/real_time_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace grendara {
namespace {

constexpr PacerSettings kSettings{4000, 50000};

// Real time that moves only when the test says so; sleeps overrun a little,
// as real sleeps do.
struct FakeTime {
  std::int64_t now = 1000000000;
  std::vector<std::int64_t> sleeps;
  void sleep(std::int64_t micros) {
    sleeps.push_back(micros);
    now += (micros + 999) / 1000 * 1000 + 80;  // whole milliseconds, then a wake-up delay
  }
};

TEST(RealTimePacer, TheFirstCallTiesGameTimeToRealTime) {
  RealTimePacer pacer(kSettings);
  EXPECT_EQ(pacer.lead(123456, 999), 0);
  EXPECT_EQ(pacer.lead(123456 + 3000, 999), 3000);
  EXPECT_EQ(pacer.lead(123456, 999 + 2000), -2000);
}

TEST(RealTimePacer, SleepsOnlyOnceTheGameIsMoreThanTheSlackAhead) {
  RealTimePacer pacer(kSettings);
  EXPECT_EQ(pacer.sleepNeeded(0, 0), 0);
  EXPECT_EQ(pacer.sleepNeeded(4000, 0), 0);     // at the slack: not yet
  EXPECT_EQ(pacer.sleepNeeded(4001, 0), 4001);  // past it: the whole lead
  EXPECT_EQ(pacer.sleepNeeded(9000, 3000), 6000);
  EXPECT_EQ(pacer.sleepNeeded(9000, 9000), 0);
}

TEST(RealTimePacer, IdlePollingSleepsInChunksAndStaysInStepWithRealTime) {
  // A second of idle turns: 20000 keyboard polls of 50 us game time, each
  // taking 1 us of real time.
  RealTimePacer pacer(kSettings);
  FakeTime real;
  const std::int64_t realStart = real.now;
  std::int64_t game = 0, worstLead = 0;
  for (int poll = 0; poll < 20000; ++poll) {
    game += 50;
    real.now += 1;
    if (const std::int64_t sleep = pacer.sleepNeeded(game, real.now)) real.sleep(sleep);
    worstLead = std::max(worstLead, pacer.lead(game, real.now));
  }
  // Never a sleep per poll: each sleep covers more than the slack.
  ASSERT_FALSE(real.sleeps.empty());
  EXPECT_GT(*std::min_element(real.sleeps.begin(), real.sleeps.end()), kSettings.slack);
  EXPECT_LE(real.sleeps.size(), 1000000u / kSettings.slack);
  // The game is never more than the slack ahead, and a second of game time
  // took a second of real time to within the last sleep's overrun.
  EXPECT_LE(worstLead, kSettings.slack);
  EXPECT_NEAR(static_cast<double>(real.now - realStart), 1e6, 2000);
}

TEST(RealTimePacer, LagWithinTheAllowanceIsMadeUpWithoutSleeping) {
  RealTimePacer pacer(kSettings);
  pacer.sleepNeeded(0, 0);
  EXPECT_EQ(pacer.sleepNeeded(0, 30000), 0);  // a slow drawing: 30 ms behind
  EXPECT_EQ(pacer.lead(0, 30000), -30000);    // still owed
  EXPECT_EQ(pacer.sleepNeeded(30000 + 5000, 30000), 5000);
}

TEST(RealTimePacer, AStallIsForgivenDownToTheAllowedLag) {
  RealTimePacer pacer(kSettings);
  pacer.sleepNeeded(0, 0);
  // The game sat for two seconds without its clock moving.
  EXPECT_EQ(pacer.sleepNeeded(10000, 2000000), 0);
  EXPECT_EQ(pacer.lead(10000, 2000000), -kSettings.maxLag);
  // So only 50 ms are run through without sleeping, not two seconds.
  EXPECT_EQ(pacer.sleepNeeded(10000 + kSettings.maxLag + 4500, 2000000), 4500);
  // Real time and game time run on together from the new anchor.
  EXPECT_EQ(pacer.lead(10000 + kSettings.maxLag + 1000000, 3000000), 0);
}

TEST(RealTimePacer, TimeAtAPromptPassesOnBothClocksAndKeepsTheLead) {
  RealTimePacer pacer(kSettings);
  pacer.sleepNeeded(0, 0);
  const std::int64_t before = pacer.lead(2000, 500);
  // Waiting 7 s for a key: the game clock is advanced by the real time waited.
  EXPECT_EQ(pacer.lead(2000 + 7000000, 500 + 7000000), before);
  EXPECT_EQ(pacer.sleepNeeded(2000 + 7000000, 500 + 7000000), 0);
}

TEST(RealTimePacer, APauseHoldsGameTimeBackWithoutAnyLagToMakeUp) {
  RealTimePacer pacer(kSettings);
  pacer.sleepNeeded(0, 0);
  const std::int64_t before = pacer.lead(2000, 500);
  // Paused for 30 s: game time stood still while real time ran on.
  pacer.holdBack(30000000);
  EXPECT_EQ(pacer.lead(2000, 500 + 30000000), before);
  // No poll came due in the pause, and the game goes on at its old pace.
  EXPECT_EQ(pacer.pollsDue(2000, 500 + 30000000, 5001, 50), 0);
  EXPECT_EQ(pacer.sleepNeeded(2000 + 10000, 500 + 30000000), 10000 + before);
}

TEST(RealTimePacer, APollIsDueOnceRealTimeReachesItsMomentOfGameTime) {
  struct Case {
    std::int64_t game, real;  // the clock before the polls, and real time now
    long most;
    double every;
    long due;
  } cases[] = {
      {0, 0, 5001, 50, 0},             // the first poll's moment is 50 us away
      {0, 49, 5001, 50, 0},            // not yet
      {0, 50, 5001, 50, 1},            // ...and has come
      {0, 250049, 5001, 50, 5000},     // all but the last
      {0, 250050, 5001, 50, 5001},     // the whole idle turn
      {0, 999999999, 5001, 50, 5001},  // never more than were asked for
      {1000, 500, 5001, 50, 0},        // the game ahead of real time
      {0, 1001, 5001, 50.0 / 3, 60},   // a --speed 300 poll
      {0, 1000, 5001, 0, 5001},        // polls that take no time
      {0, 1000, 0, 50, 0},             // no polls at all
  };
  for (const Case& c : cases) {
    RealTimePacer pacer(kSettings);
    pacer.lead(0, 0);  // game time 0 is due at real time 0
    EXPECT_EQ(pacer.pollsDue(c.game, c.real, c.most, c.every), c.due)
        << c.game << " " << c.real << " " << c.most << " " << c.every;
  }
}

TEST(Cadence, IsDueAtFirstThenOncePerInterval) {
  Cadence pump(20000);
  EXPECT_TRUE(pump.due(5));
  pump.done(100);
  EXPECT_FALSE(pump.due(100));
  EXPECT_FALSE(pump.due(20099));
  EXPECT_TRUE(pump.due(20100));
}

TEST(FrameSchedule, AChangeIsShownAtTheNextFrameTickAndNotBefore) {
  FrameSchedule frames(16000);
  EXPECT_FALSE(frames.due(1000000));  // nothing changed, nothing to show
  frames.changed(100500);             // ticks at 96000, 112000, ...
  EXPECT_FALSE(frames.due(111999));
  EXPECT_EQ(frames.untilDue(104000), 8000);
  // Drawn again before the tick (the sight erased, then put back): still that tick.
  frames.changed(101000);
  EXPECT_TRUE(frames.due(112000));
  frames.presented();
  EXPECT_FALSE(frames.due(112000));
}

TEST(FrameSchedule, ShowsAtMostOneFramePerTick) {
  FrameSchedule frames(16000);
  frames.changed(112000);  // exactly on a tick: the next one, so no two frames share a tick
  EXPECT_FALSE(frames.due(127999));
  EXPECT_TRUE(frames.due(128000));
}

TEST(FrameSchedule, AChangeBroughtForwardGoesOutAtOnceButStillOneFrameATick) {
  FrameSchedule frames(16000);  // ticks at ..., 96000, 112000, 128000, ...
  frames.bringForward(100000);  // nothing waits: nothing to show
  EXPECT_FALSE(frames.due(100000));
  frames.changed(100500);
  frames.bringForward(101000);  // the game waits for a key: out now, not at 112000
  EXPECT_TRUE(frames.due(101000));
  frames.presented();
  // The next change in the same tick waits for the next one, brought forward or not.
  frames.changed(106000);
  frames.bringForward(106000);
  EXPECT_FALSE(frames.due(111999));
  EXPECT_TRUE(frames.due(112000));
  frames.presented();  // the frame of tick 112000
  frames.changed(120000);
  frames.bringForward(120000);
  EXPECT_FALSE(frames.due(127999)) << "tick 112000 has had its frame";
  EXPECT_TRUE(frames.due(128000));
  frames.presented();  // the frame of tick 128000
  frames.changed(150000);
  frames.bringForward(150000);  // a later tick: out now, not at 160000
  EXPECT_TRUE(frames.due(150000));
}

}  // namespace
}  // namespace grendara
