// The recorder: what it writes reads back as the very polls, keys and pauses
// recorded, as a person can read it, going out at every key; a failed write
// is one warning.
#include "platform/input/key_recorder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace grendara {
namespace {

// One thing the game met at the keyboard: a poll during play (an empty key
// for one that found nothing), a key typed at a prompt, or game time passing.
struct Step {
  // Which other fields count depends on this: key for poll and typed, micros for time, times for a
  // run of empty polls, which record() and replay() play out one poll at a time.
  enum Kind { poll, typed, time } kind;
  std::string key;
  double micros = 0;
  long times = 1;  // polls in a row that found nothing
  bool operator==(const Step&) const = default;
};

Step polled(std::string key) {
  return {Step::poll, std::move(key)};
}
Step emptyPolls(long n) {
  return {Step::poll, {}, 0, n};
}
Step typed(std::string key) {
  return {Step::typed, std::move(key)};
}
// Microseconds of game time. The recorder writes seconds, so 250000 appears in the script as
// \t{0.25}.
Step waited(double micros) {
  return {Step::time, {}, micros};
}

std::ostream& operator<<(std::ostream& out, const Step& s) {
  // Indexed by Kind, so the names must keep the enum's order.
  const char* kinds[] = {"poll", "typed", "time"};
  return out << kinds[s.kind] << "(" << ::testing::PrintToString(s.key) << ", " << s.micros << ", "
             << s.times << ")";
}

// Consecutive pauses as one, as a wait longer than a day is written in parts;
// consecutive empty polls as one run.
std::vector<Step> joined(const std::vector<Step>& steps) {
  std::vector<Step> out;
  for (const Step& s : steps) {
    // Only empty polls run together. Two polls that each found "6" stay two steps, since the game
    // took two keys.
    const bool emptyPoll = s.kind == Step::poll && s.key.empty();
    if (s.kind == Step::time && !out.empty() && out.back().kind == Step::time) {
      out.back().micros += s.micros;
    } else if (emptyPoll && !out.empty() && out.back().kind == Step::poll &&
               out.back().key.empty()) {
      out.back().times += s.times;
    } else {
      out.push_back(s);
    }
  }
  return out;
}

std::string record(const std::vector<Step>& steps, const ScriptStart& start = {}) {
  std::string text;
  std::ostringstream warnings;
  {
    // The callback stands in the place of a file: an empty string back means the write worked,
    // other text is the reason it failed. The recorder's life ends with this block, before text
    // and warnings are read, so anything it writes on its way out is included.
    KeyRecorder recorder(
        [&](std::string_view t) {
          text += t;
          return std::string();
        },
        "test.keys", warnings);
    EXPECT_EQ(recorder.start(start), "");
    for (const Step& s : steps) {
      if (s.kind == Step::poll)
        for (long i = 0; i < s.times; ++i) recorder.polled(s.key);
      if (s.kind == Step::typed) recorder.typed(s.key);
      if (s.kind == Step::time) recorder.timePassed(s.micros);
    }
  }
  EXPECT_EQ(warnings.str(), "");
  return text;
}

// Reads `text` back the way the game read the recorded steps: a poll where it
// polled, a typed key where it typed.
std::vector<Step> replay(const std::string& text, const std::vector<Step>& like) {
  auto parsed = parseKeyScript(text);
  if (auto* error = std::get_if<KeyScriptError>(&parsed)) {
    ADD_FAILURE() << error->describe() << "\n" << text;
    return {};
  }
  KeyScriptReader reader(std::get<KeyScript>(std::move(parsed)));
  std::vector<Step> found;
  // The reader hands over the pauses before a key through this callback, so they land in found
  // ahead of that key, and the loop below needs no branch for the time steps in `like`.
  auto pass = [&](double micros) { found.push_back(waited(micros)); };
  for (const Step& s : like) {
    if (s.kind == Step::poll)
      for (long i = 0; i < s.times; ++i) {
        // "<end>" matches no recorded key, so a script that runs out too early shows up as a wrong
        // step.
        const std::string key = reader.poll(pass).value_or("<end>");
        found.push_back(key.empty() ? emptyPolls(1) : polled(key));
        // After the push, the step before is second from the end. If it too is an empty poll, the
        // new one is dropped and counted there: three empty polls in a row leave one step with
        // times = 3.
        if (key.empty() && found.size() > 1 && found[found.size() - 2].kind == Step::poll &&
            found[found.size() - 2].key.empty()) {
          found.pop_back();
          found.back().times++;
        }
      }
    if (s.kind == Step::typed) found.push_back(typed(reader.nextTyped(pass).value_or("<end>")));
  }
  // Anything left over would mean that the recording holds more than was played.
  EXPECT_TRUE(reader.exhausted()) << text;
  return found;
}

struct RoundTrip {
  const char* what;
  std::vector<Step> steps;
};

TEST(KeyRecorder, WhatItWritesReadsBackAsTheVeryStepsRecorded) {
  const RoundTrip cases[] = {
      {"keys of play between empty polls",
       {polled(""), polled(""), polled("6"), polled("6"), polled(""), polled(" "), polled("~")}},
      {"keys that the format spells with escapes",
       {polled("\\"), polled("\r"), polled("\b"), polled("\x1b"), polled(""), polled("{"),
        polled("}"), polled("\xc3\xa9")}},
      {"a prompt's keys, each after its wait",
       {waited(1015233), typed("m"), waited(123), typed("e"), typed("\b"), waited(51045),
        typed("\\"), typed("\x1b"), typed("{"), waited(600033), typed("\r")}},
      {"one empty poll before a typed brace", {polled(""), waited(5), typed("{"), typed("\r")}},
      {"more than a day at a prompt", {waited(86400e6 + 7), typed("\r")}},
      {"a script's pauses of any length",
       {waited(0.5), polled("x"), waited(2.5e6), waited(1e-3), polled(""), waited(86399999999.75),
        typed("y")}},
      {"a long typed line", {typed("a"), waited(1),  typed("b"), waited(2),  typed("c"), waited(3),
                             typed("d"), waited(4),  typed("e"), waited(5),  typed("f"), waited(6),
                             typed("g"), waited(7),  typed("h"), waited(8),  typed("i"), waited(9),
                             typed("j"), waited(10), typed("k"), typed("\r")}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = record(c.steps);
    // Both sides are joined because the pause of 86400e6 + 7 is written in parts, which only add
    // up to the recorded step. Microseconds are compared as exact doubles, so 0.5 and
    // 86399999999.75 must survive the trip through seconds and back.
    EXPECT_EQ(joined(replay(text, c.steps)), joined(c.steps)) << text;
  }
}

TEST(KeyRecorder, TheStartNamesTheClockAndTheSettingsAndReadsBackExactly) {
  ScriptStart start;
  start.clockAtStart = 67329.583991000007;
  start.speed = 250;
  start.noFlash = true;
  auto parsed = parseKeyScript(record({polled("6")}, start));
  ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
  const KeyScript& script = std::get<KeyScript>(parsed);
  EXPECT_EQ(script.clockAtStart, start.clockAtStart);
  EXPECT_EQ(script.speed, 250);
  EXPECT_EQ(script.noFlash, true);
}

TEST(KeyRecorder, TheClockOfTheMachineIsWrittenToTheMicrosecondAndReadsBackBitForBit) {
  struct Case {
    double clock;
    const char* written;
  };
  // Trailing zeros are dropped, and the point with them for a whole second: half a second past
  // 36000 is 36000.5, not 36000.500000.
  const Case cases[] = {
      {timeOfDayToTheMicrosecond(80314, 603797), "\\c{80314.603797}"},
      {timeOfDayToTheMicrosecond(86399, 999999), "\\c{86399.999999}"},
      {timeOfDayToTheMicrosecond(0, 1), "\\c{0.000001}"},
      {timeOfDayToTheMicrosecond(36000, 0), "\\c{36000}"},
      {timeOfDayToTheMicrosecond(36000, 500000), "\\c{36000.5}"},
      // A --clock finer than the microsecond is written with every digit it needs.
      {1.0 / 3, "\\c{0.3333333333333333}"},
  };
  for (const Case& c : cases) {
    ScriptStart start;
    start.clockAtStart = c.clock;
    const std::string text = record({polled("6")}, start);
    // The search starts past the first backslash, so the text is cut at the second one and only
    // the \c escape is left to compare.
    EXPECT_EQ(text.substr(0, text.find('\\', 1)), c.written) << text;
    auto parsed = parseKeyScript(text);
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed)) << text;
    // The same double, not merely a near one: the replay's clock is the run's.
    EXPECT_EQ(std::get<KeyScript>(parsed).clockAtStart, c.clock) << text;
  }
}

TEST(KeyRecorder, ARecordingReadsAsAPersonWritesAScript) {
  ScriptStart start;
  start.clockAtStart = 36000;
  start.speed = 100;
  start.noFlash = false;
  // The title and the menu, two steps of play, the cheat console, a quit.
  const std::string text = record(
      {waited(1015233), typed("\r"), waited(586305), typed("1"), waited(80917), typed("\r"),
       polled(""), polled(""), polled("6"), polled(""), polled("8"), polled("~"), waited(605817),
       typed("m"), waited(51045), typed("e"), typed("\r"), polled(""), polled("x")},
      start);
  // A bare line break is the Enter typed at a prompt; a backslash before it marks a break that is
  // layout only. So the pause of 1015233 microseconds and its Enter make the line \t{1.015233},
  // while two empty polls and "6" make \p{2}6 with a backslash at its end.
  EXPECT_EQ(text,
            "\\c{36000}\\s{100}\\f{0}\\\n"
            "\\t{1.015233}\n"
            "\\t{0.586305}1\\t{0.080917}\n"
            "\\p{2}6\\\n"
            "\\p{1}8\\\n"
            "~\\\n"
            "\\t{0.605817}m\\t{0.051045}e\n"
            "\\p{1}x\\\n");
}

TEST(KeyRecorder, MoreEmptyPollsThanOneEscapeHoldsTakeSeveral) {
  // record() polls one at a time, so it is the recorder that counts the run and splits it: one
  // escape filled to the limit, then the 3 left over.
  EXPECT_EQ(record({emptyPolls(kMaxEmptyPolls + 3), polled("6")}),
            "\\p{" + std::to_string(kMaxEmptyPolls) + "}\\p{3}6\\\n");
}

// Empty polls are only counted until something ends their run, as the number in \p{2} is not known
// before. Keys and pauses have nothing to wait for, so each makes a write of its own.
TEST(KeyRecorder, EveryKeyAndPauseGoesOutAtOnceAndEmptyPollsWithTheNextStep) {
  std::vector<std::string> writes;
  std::ostringstream warnings;
  KeyRecorder recorder(
      [&](std::string_view t) {
        writes.emplace_back(t);
        return std::string();
      },
      "test.keys", warnings);
  recorder.start({});
  EXPECT_TRUE(writes.empty());  // nothing to say of the start
  recorder.polled("");
  recorder.polled("");
  EXPECT_TRUE(writes.empty());
  recorder.polled("6");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes.back(), "\\p{2}6\\\n");
  recorder.timePassed(250000);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes.back(), "\\t{0.25}");
  recorder.typed("\r");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes.back(), "\n");
  recorder.polled("");
  // finish() writes the pending run and closes the line. With nothing pending, the second call
  // below makes no write.
  recorder.finish();
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes.back(), "\\p{1}\\\n");
  recorder.finish();
  EXPECT_EQ(writes.size(), 4u);
}

TEST(KeyRecorder, AFailedWriteIsOneWarningAndNothingMoreIsWritten) {
  int calls = 0;
  std::ostringstream warnings;
  KeyRecorder recorder(
      [&](std::string_view) { return ++calls == 3 ? "No space left on device" : std::string(); },
      "game.keys", warnings);
  ScriptStart start;
  // A start with no setting writes nothing, so one is set to make the start the first write. "6"
  // is then the second and "4" the third, the one that fails.
  start.speed = 100;
  ASSERT_EQ(recorder.start(start), "");
  recorder.polled("6");
  EXPECT_TRUE(recorder.good());
  recorder.polled("4");
  EXPECT_FALSE(recorder.good());
  // From here on no step may reach the callback: calls stays at 3, and the warning is not
  // repeated.
  recorder.polled("6");
  recorder.timePassed(5);
  recorder.finish();
  EXPECT_EQ(calls, 3);  // the start, the first key, the key that failed
  EXPECT_EQ(warnings.str(),
            "grendara: cannot write the recording 'game.keys' (No space left on device); the game "
            "plays on unrecorded\n");
}

TEST(KeyRecorder, AStartThatCannotBeWrittenSaysWhyAndWarnsNobody) {
  std::ostringstream warnings;
  KeyRecorder recorder([](std::string_view) { return std::string("No space left on device"); },
                       "game.keys", warnings);
  ScriptStart start;
  // Gives start() something to write; with an empty start there would be no write to fail.
  start.speed = 100;
  // At the start the reason goes back to the caller instead of into warnings, so reporting it is
  // up to the caller, unlike a failure during play.
  EXPECT_EQ(recorder.start(start), "No space left on device");
  EXPECT_FALSE(recorder.good());
  EXPECT_EQ(warnings.str(), "");
}

}  // namespace
}  // namespace grendara
