// Key scripts: every escape, the errors, and how a reader hands out keys.
#include "platform/input/key_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

namespace grendara {
namespace {

KeyScript parsed(std::string_view text) {
  auto r = parseKeyScript(text);
  EXPECT_TRUE(std::holds_alternative<KeyScript>(r)) << text;
  return std::get<KeyScript>(r);
}

// What a reader finds poll by poll until the script is used up ("<end>").
std::vector<std::string> polls(std::string_view text, int count, double* timePassed = nullptr) {
  KeyScriptReader reader(parsed(text));
  std::vector<std::string> found;
  double passed = 0;
  for (int i = 0; i < count; ++i) {
    auto key = reader.poll([&](double s) { passed += s; });
    found.push_back(key ? *key : "<end>");
  }
  if (timePassed) *timePassed = passed;
  return found;
}

TEST(KeyScript, CharactersAndEscapesBecomeKeys) {
  using V = std::vector<std::string>;
  EXPECT_EQ(polls("ab", 3), (V{"a", "b", "<end>"}));
  EXPECT_EQ(polls("x\ny", 3), (V{"x", "\r", "y"}));    // a line feed is Enter
  EXPECT_EQ(polls("x\r\ny", 3), (V{"x", "\r", "y"}));  // carriage returns are ignored
  EXPECT_EQ(polls("\\\\\\e\\b", 3), (V{"\\", "\x1b", "\b"}));
  EXPECT_EQ(polls("\\n1\\n", 3), (V{"\r", "1", "\r"}));  // \n is Enter too
  EXPECT_EQ(polls("\\px", 2), (V{"", "x"}));
  EXPECT_EQ(polls("\\p{3}x", 4), (V{"", "", "", "x"}));
  EXPECT_EQ(polls("\\p{0}x", 1), (V{"x"}));
  EXPECT_EQ(polls(" ~", 2), (V{" ", "~"}));
  EXPECT_EQ(polls("\xc3\xa9!", 2), (V{"\xc3\xa9", "!"}));  // one UTF-8 character, one key
}

TEST(KeyScript, AnIdleTurnIsFiveThousandAndOneEmptyPolls) {
  auto found = polls("\\ix", 5003);
  for (int i = 0; i < 5001; ++i) ASSERT_EQ(found[i], "") << i;
  EXPECT_EQ(found[5001], "x");
  EXPECT_EQ(found[5002], "<end>");
}

TEST(KeyScript, PassingTimeIsReportedAndTakesNoPoll) {
  double passed = 0;
  auto found = polls("a\\t{2.5}b", 2, &passed);
  EXPECT_EQ(found, (std::vector<std::string>{"a", "b"}));
  EXPECT_DOUBLE_EQ(passed, 2.5e6);
}

TEST(KeyScript, TypingAtAPromptSkipsEmptyPolls) {
  KeyScriptReader reader(parsed("\\i\\p{7}y\\p\\t{1}\n"));
  double passed = 0;
  auto pass = [&](double s) { passed += s; };
  EXPECT_EQ(reader.nextTyped(pass), "y");
  EXPECT_EQ(reader.nextTyped(pass), "\r");
  EXPECT_DOUBLE_EQ(passed, 1e6);
  EXPECT_EQ(reader.nextTyped(pass), std::nullopt);
  EXPECT_TRUE(reader.exhausted());
}

TEST(KeyScript, ClockAtStartOnlyFirst) {
  auto script = parsed("\\c{36000.5}ab");
  ASSERT_TRUE(script.clockAtStart);
  EXPECT_DOUBLE_EQ(*script.clockAtStart, 36000.5);
  EXPECT_EQ(script.items.size(), 2u);
}

TEST(KeyScript, ABackslashAtALineEndGoesOnBelowWithoutAnEnter) {
  using V = std::vector<std::string>;
  EXPECT_EQ(polls("a\\\nb", 3), (V{"a", "b", "<end>"}));
  EXPECT_EQ(polls("a\\\r\nb", 3), (V{"a", "b", "<end>"}));
  EXPECT_EQ(polls("\\p{2}\\\n\\\n6", 3), (V{"", "", "6"}));
  // Lines are still counted for the errors after it.
  auto r = parseKeyScript("a\\\nb\\q");
  ASSERT_TRUE(std::holds_alternative<KeyScriptError>(r));
  EXPECT_EQ(std::get<KeyScriptError>(r).line, 2);
  EXPECT_EQ(std::get<KeyScriptError>(r).column, 2);
}

TEST(KeyScript, TheStartNamesTheClockSpeedAndFlashesInAnyOrder) {
  auto script = parsed("\\s{150}\\f{1}\\\n\\c{36000.25}x");
  EXPECT_EQ(script.clockAtStart, 36000.25);
  EXPECT_EQ(script.speed, 150);
  EXPECT_EQ(script.noFlash, true);
  EXPECT_EQ(script.items.size(), 1u);
  EXPECT_EQ(parsed("\\f{0}").noFlash, false);
  EXPECT_EQ(parsed("x").speed, std::nullopt);
  EXPECT_EQ(parsed("x").noFlash, std::nullopt);

  std::istringstream in("\\c{1}\\s{7}\\f{0}\\p{3}ab\n");
  auto checked = checkKeyScript(in);
  ASSERT_TRUE(std::holds_alternative<ScriptStart>(checked));
  EXPECT_EQ(std::get<ScriptStart>(checked).clockAtStart, 1);
  EXPECT_EQ(std::get<ScriptStart>(checked).speed, 7);
  EXPECT_EQ(std::get<ScriptStart>(checked).noFlash, false);
}

TEST(KeyScript, APauseIsReadToTheMicrosecond) {
  // 0.000123 * 1e6 is not 123 in doubles: read so, recorded prompts would
  // drift from the game they were played in.
  ASSERT_NE(0.000123 * 1e6, 123.0);
  auto script = parsed("\\t{0.000123}\\t{1.015233}\\t{2.5}\\t{1e-6}\\t{.5}\\t{7}");
  ASSERT_EQ(script.items.size(), 6u);
  const double micros[] = {123, 1015233, 2.5e6, 1, 5e5, 7e6};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(script.items[i].micros, micros[i]) << i;
}

TEST(KeyScript, EveryTimeWrittenForAPauseReadsBackExactly) {
  for (double m = 0; m <= 200'000; ++m)
    ASSERT_EQ(microsOfSeconds(secondsText(m)), m) << secondsText(m);
  // Whole and broken microseconds up to a day, spread by a fixed generator.
  std::uint64_t x = 88172645463325252u;
  for (int i = 0; i < 20'000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const double whole = static_cast<double>(x % 86'400'000'000u);
    const double broken = static_cast<double>(x >> 11) / static_cast<double>(1ull << 53) * 86400e6;
    ASSERT_EQ(microsOfSeconds(secondsText(whole)), whole) << secondsText(whole);
    ASSERT_EQ(microsOfSeconds(secondsText(broken)), broken) << secondsText(broken);
    // What it says reads back as a pause, within the day an escape allows.
    ASSERT_TRUE(
        std::holds_alternative<KeyScript>(parseKeyScript("\\t{" + secondsText(broken) + "}")));
  }
  EXPECT_EQ(secondsText(1015233), "1.015233");
  EXPECT_EQ(secondsText(2500000), "2.5");
  EXPECT_EQ(secondsText(0), "0");
}

TEST(KeyScript, ADayLongPauseAndFiveMillionPollsAreTheLongestEscapes) {
  auto script = parsed("\\t{86400}\\p{5000000}");
  ASSERT_EQ(script.items.size(), 2u);
  EXPECT_DOUBLE_EQ(script.items[0].micros, 86400e6);
  EXPECT_EQ(script.items[1].count, 5000000);
}

TEST(KeyScript, TheEscapeLettersAreExactlyThoseTheReaderTakes) {
  for (int c = 1; c < 128; ++c) {
    if (c == '\r') continue;  // skipped everywhere, after a backslash too
    const bool listed = kEscapeLetters.find(static_cast<char>(c)) != std::string_view::npos;
    // Each with a number its braces take, where it takes one.
    const std::string text = std::string("\\") + static_cast<char>(c) + "{1}";
    auto r = parseKeyScript(text);
    const auto* error = std::get_if<KeyScriptError>(&r);
    const bool unknown = error && error->message.rfind("unknown escape", 0) == 0;
    EXPECT_EQ(unknown, !listed) << "\\" << static_cast<char>(c) << ": "
                                << (error ? error->message : "taken");
  }
}

TEST(KeyScript, MalformedEscapesNameTheirLineAndColumn) {
  struct Case {
    const char* text;
    int line, column;
  } cases[] = {
      {"ab\\q", 1, 3},       // unknown escape
      {"a\nbc\\", 2, 3},     // a backslash at the very end
      {"\\p{x}", 1, 1},      // not a number
      {"\\p{2.5}", 1, 1},    // polls are whole
      {"\\p{3", 1, 1},       // no closing brace
      {"x\n\\t{-1}", 2, 1},  // no negative time
      {"\\t", 1, 1},         // time needs braces
      {"a\\c{5}", 1, 2},     // the clock only first
      {"\\c{90000}", 1, 1},  // within a day
      // Pauses and polls too long for the game clock or for any run.
      {"\\t{1e300}", 1, 1},
      {"x\\t{222222222222222222222222222220}", 1, 2},
      {"a\n\\t{86400.5}", 2, 1},
      {"\\p{99999999999999999999}", 1, 1},
      {"\\i\\p{5000001}", 1, 3},
      // The start's settings: only before the first step, once each, in range.
      {"\\s{0}", 1, 1},
      {"\\s{1.5}", 1, 1},
      {"\\s{100001}", 1, 1},
      {"x\\s{100}", 1, 2},
      {"\\s{100}\\s{100}", 1, 8},
      {"\\f{2}", 1, 1},
      {"\\f", 1, 1},
      {"\\p\\f{1}", 1, 3},
  };
  for (const Case& c : cases) {
    auto r = parseKeyScript(c.text);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(r)) << c.text;
    const auto& e = std::get<KeyScriptError>(r);
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.column, c.column) << c.text;
    EXPECT_NE(e.describe().find("line " + std::to_string(c.line)), std::string::npos);
  }
}

}  // namespace
}  // namespace grendara
