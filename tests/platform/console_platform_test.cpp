// The platform services as the game sees them: the line reader, the keyboard
// fed from a script, the pacing of polls and the colours.
#include "platform/console_platform.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::testFonts;
using testing::TestGame;
using testing::textAt;
using testing::WatchingBackend;

TEST(PromptLine, EchoesTheLineAndTakesBackspace) {
  TestGame t;
  t.keys("mex\\b\\bend up\n");
  EXPECT_EQ(t.platform.promptLine("? "), "mend up");
  EXPECT_EQ(textAt(t.platform.screen(), testFonts(), 1, 1, 10), "? mend up ");
  EXPECT_EQ(t.platform.console().row(), 2);  // Enter ends the line
}

TEST(PromptLine, BackspaceOnAnEmptyLineAndEscapeEraseNothingOfThePrompt) {
  TestGame t;
  t.keys("\\bab\\ecd\n");
  EXPECT_EQ(t.platform.promptLine("Go "), "cd");
  EXPECT_EQ(textAt(t.platform.screen(), testFonts(), 1, 1, 6), "Go cd ");
}

TEST(PromptLine, ALineLongerThanTheScreenTakes255CharactersAsThePCsDid) {
  TestGame t;
  // 400 typed over five screen rows and more: the first 255 are kept, the
  // rest are neither taken nor echoed, and Backspace still works at the end.
  t.keys(std::string(400, 'k') + "\\bz\n");
  const std::string line = t.platform.promptLine("");
  EXPECT_EQ(line, std::string(254, 'k') + "z");
  EXPECT_EQ(textAt(t.platform.screen(), testFonts(), 4, 14, 3), "kz ");
}

TEST(PromptLine, TheCaretShowsWhileTyping) {
  TestGame t;
  t.keys("a");  // the script ends before Enter: the run ends at the prompt
  EXPECT_THROW(t.platform.promptLine(""), ProgramEnd);
  // The caret stands in the cell after the "a".
  bool ink = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) ink |= t.pixel(x, y) != 0;
  EXPECT_TRUE(ink);
}

// A real keyboard that types `keys` at prompts, one a wait, and keeps the
// first row of the screen as each wait finds it: what a window shows at once
// while it waits.
struct TypingBackend final : HeadlessBackend {
  std::vector<std::string> keys;
  std::vector<std::string> seen;
  bool hasKeyboard() const override { return true; }
  TypedKey waitKey(const Framebuffer& screen) override {
    seen.push_back(textAt(screen, testFonts(), 1, 1, 6));
    if (seen.size() > keys.size()) throw ProgramEnd{0};
    return {keys[seen.size() - 1], 0};
  }
};

TEST(PromptLine, EachWaitForAKeyFindsTheKeysBeforeItEchoedWithTheCaretAfterThem) {
  // So the window can show a key's echo the moment the next wait begins,
  // not a frame later.
  TypingBackend keyboard;
  keyboard.keys = {"a", "b", std::string(kBackspaceKey), std::string(kEnterKey)};
  ConsolePlatform platform(keyboard, testFonts(), kPacing);
  EXPECT_EQ(platform.promptLine("? "), "a");
  EXPECT_EQ(keyboard.seen, (std::vector<std::string>{"? _   ", "? a_  ", "? ab_ ", "? a_  "}));
}

TEST(PromptNumber, AsksAgainUntilAWholeSixteenBitNumberComes) {
  struct Case {
    const char* typed;
    int value;
    int redos;
  } cases[] = {
      {"250\n", 250, 0},       {" -7 \n", -7, 0},    {"32767\n", 32767, 0},
      {"-32768\n", -32768, 0}, {"40000\n5\n", 5, 1}, {"abc\n\n12x\n3\n", 3, 3},
      {"+12\n", 12, 0},        {"1.5\n2\n", 2, 1},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.keys(c.typed);
    EXPECT_EQ(t.platform.promptNumber("How many? "), c.value) << c.typed;
    // Each refusal prints its line and asks again below it.
    EXPECT_EQ(t.platform.console().row(), 2 + 2 * c.redos) << c.typed;
    if (c.redos > 0) {
      EXPECT_EQ(textAt(t.platform.screen(), testFonts(), 2, 1, 15), "Redo from start");
    }
  }
}

TEST(PromptLine, TellsTheBackendWhileAPromptWaitsAndWhetherItReadsANumber) {
  TestGame t;
  t.keys("a\\nabc\\n\\n3\\nk");
  EXPECT_EQ(t.platform.promptLine(""), "a");
  EXPECT_EQ(t.backend.prompts, (std::vector<std::string>{"line", "closed"}));
  // Once for the number, however often it is asked again.
  EXPECT_EQ(t.platform.promptNumber("How many? "), 3);
  EXPECT_EQ(t.backend.prompts, (std::vector<std::string>{"line", "closed", "number", "closed"}));
  // A key polled in play is no prompt.
  EXPECT_EQ(t.platform.pollKey(), "k");
  EXPECT_EQ(t.backend.prompts.size(), 4u);
}

TEST(PollKey, TakesScriptKeysAndEndsTheRunWhenTheyAreUsedUp) {
  TestGame t;
  t.keys("a\\pb");
  EXPECT_EQ(t.platform.pollKey(), "a");
  EXPECT_EQ(t.platform.pollKey(), "");
  EXPECT_EQ(t.platform.pollKey(), "b");
  EXPECT_THROW(t.platform.pollKey(), ProgramEnd);
}

TEST(PollKey, EachPollCostsFiftyMicrosecondsOfGameTime) {
  TestGame t;
  t.keys("\\i");
  const auto before = t.platform.clock().micros();
  for (int i = 0; i < 5001; ++i) t.platform.pollKey();
  EXPECT_NEAR(static_cast<double>(t.platform.clock().micros() - before), 250050, 1);
}

// A wait for a key as the game's turn keeps one: a count of empty polls up
// to a limit, the key of the last poll. Where the run ends, what it left.
struct Wait {
  float count = 0;
  std::string key;
  bool operator==(const Wait&) const = default;
};

// What waits left behind: each finished wait and the clock after it, the
// unfinished one where the run ended, and the recording.
struct WaitRun {
  std::vector<std::pair<Wait, std::int64_t>> waits;
  Wait unfinished;
  std::string recording;
  GameClock clock;
  bool operator==(const WaitRun&) const = default;
};

// Waits of up to `limit` counted polls, one after another until the script
// is used up; `skip` lets the platform count the sure empty polls at once.
WaitRun waitUntilTheEnd(std::string_view keys, int speed, long limit, bool skip) {
  WatchingBackend backend;
  ConsolePlatform platform(backend, testFonts(), scaledPacing(speed));
  WaitRun run;
  std::ostringstream warnings;
  KeyRecorder recorder(
      [&run](std::string_view text) {
        run.recording += text;
        return std::string();
      },
      "test", warnings);
  platform.setRecorder(&recorder);
  platform.setKeyScript(testing::script(keys));
  try {
    for (;;) {
      Wait& w = run.unfinished;
      for (;;) {
        if (skip && w.count < static_cast<float>(limit)) {
          const long empty = platform.countEmptyPolls(limit - static_cast<long>(w.count));
          if (empty > 0) {
            w.key.clear();
            w.count += static_cast<float>(empty);
          }
        }
        w.key = platform.pollKey();
        if (w.count == static_cast<float>(limit) || !w.key.empty()) break;
        w.count += 1;
      }
      run.waits.emplace_back(w, platform.clock().micros());
      w = {};
    }
  } catch (const ProgramEnd&) {
  }
  recorder.finish();
  run.clock = platform.clock();
  return run;
}

TEST(CountEmptyPolls, LeavesEveryWaitAsPollingOneByOneDoes) {
  const char* scripts[] = {
      "\\i", "\\p{3}a\\p{2}b",           "ab",     "\\p{10}\\t{0.5}\\p{10}x\\i",
      "",    "\\p{12345}y\\t{0.000001}", "\\p{40}"};
  for (const char* keys : scripts) {
    for (long limit : {0L, 1L, 6L, 5000L}) {
      for (int speed : {100, 300, 7}) {
        const WaitRun counted = waitUntilTheEnd(keys, speed, limit, true);
        const WaitRun oneByOne = waitUntilTheEnd(keys, speed, limit, false);
        EXPECT_TRUE(counted == oneByOne) << keys << " limit " << limit << " speed " << speed;
        EXPECT_EQ(counted.unfinished.count, oneByOne.unfinished.count) << keys << " " << limit;
        EXPECT_EQ(counted.recording, oneByOne.recording) << keys << " limit " << limit;
      }
    }
  }
}

TEST(Colours, TheBackgroundShowsInEveryBlackPixelAtOnce) {
  TestGame t;
  t.platform.setScreenMode(8);
  t.platform.fillBox(0, 0, 9, 9, 14);
  t.platform.setColors(0, 4);
  const Framebuffer& fb = t.platform.screen();
  EXPECT_EQ(fb.pixel(20, 20), 0);                        // nothing repainted...
  EXPECT_EQ(fb.displayColour(0), standardPalette()[4]);  // ...yet black shows red
  EXPECT_EQ(fb.displayColour(14), standardPalette()[14]);
}

}  // namespace
}  // namespace grendara
