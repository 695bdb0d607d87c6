// The preview of Krovnika Krellot: its calls on the platform step by step,
// the picture at each of its pauses, the melt, the cleared screen it leaves,
// and its length on the game clock.
#include "screens/preview.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "support/pixel_count.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::RecordingPlatform;
using testing::testFonts;
using testing::TestGame;
using testing::textAt;

// One stretch of the preview: the calls it makes, `times` over. In a call,
// "-> {x}" takes the number the die showed as x, "{x}" and "{x+48}" stand for
// that number and that number plus 48; a call ending in "*" need only start
// with what comes before it.
struct Stretch {
  const char* what;
  int times;
  std::vector<std::string_view> calls;
};

// The steps of the preview, call by call, in the platform's own words. A
// pause of n counts is an empty counting loop of n passes; every fill runs up
// to its own colour; the buffer for the melt holds 3001 words.
const Stretch kPreviewSteps[] = {
    {"the logo",
     1,
     {"clearScreen", "setScreenMode 7",
      // Colour 4 first; the strokes of the letters are ours (the logo's
      // picture is held to its columns below).
      "drawTurtle \"c4*", "locateText 2 23", "printText \"Ind.\"", "locateText 10 10",
      "printText \"Presents...\"", "countingLoop 100000"}},
    {"the green screen",
     1,
     {"clearScreen", "setScreenMode 13", "clearScreen", "floodFill 1 1 2 2"}},
    {"the hero",
     1,
     {
         "drawEllipse 120 55 20 14",  "floodFill 120 60 14 14",  // head
         "fillBox 100 70 140 100 5",                             // body
         "fillBox 90 75 150 85 5",                               // shoulders
         "fillBox 140 75 150 90 5",                              // right arm
         "drawEllipse 145 90 5 14",   "floodFill 145 90 14 14",  // right hand
         "fillBox 87 75 93 90 8",                                // left arm, raised
         "drawEllipse 90 80 5 14",    "floodFill 90 80 14 14",   // left hand
         "drawEllipse 90 75 5 8",                                // the eyepiece it holds
         "floodFill 90 74 8 8",       "floodFill 90 76 8 8",     // filled above and below
         "drawEllipse 90 75 3 0",     "floodFill 90 75 0 0",     // its glass
         "fillBox 100 100 140 110 1",                            // belt
         "fillBox 100 100 118 125 1",                            // left leg
         "fillBox 122 100 140 125 1",                            // right leg
         "countingLoop 50000",
     }},
    {"the red eye", 1, {"drawEllipse 90 75 2 4", "floodFill 90 75 4 4", "countingLoop 50000"}},
    {"the red discs",
     50,
     {"rollDie 640 -> {x}", "rollDie 350 -> {y}", "drawEllipse {x} {y} 100 4",
      "floodFill {x} {y} 4 4"}},
    {"the title",
     1,
     {"drawLine 75 60 50 85 14", "drawLine 50 85 75 105 14", "drawLine 75 105 60 85 14",
      "drawLine 60 85 75 60 14", "floodFill 60 80 14 14", "setColors 14", "locateText 11 11",
      "printText \"ROVNIKA\"", "drawLine 185 60 160 85 14", "drawLine 160 85 185 105 14",
      "drawLine 185 105 170 85 14", "drawLine 170 85 185 60 14", "floodFill 170 80 14 14",
      "locateText 11 25", "printText \"RELLOT!!!!!\"", "countingLoop 150000"}},
    {"the melt",
     3000,
     // a 49 x 49 square slides down one pixel
     {"rollDie 271 -> {x}", "rollDie 150 -> {y}", "grabBlock {x} {y} {x+48} {y+48} buffer 3001",
      "putBlock {x} {y+1} buffer 3001"}},
    {"the end", 1, {"clearScreen"}},
};

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0;;) {
    const std::size_t blank = text.find(' ', at);
    out.push_back(text.substr(at, blank - at));
    if (blank == std::string_view::npos) return out;
    at = blank + 1;
  }
}

std::optional<int> integer(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Whether `call` is the call `pattern` asks for; a die's number is kept in
// `numbers` under its name.
bool matches(std::string_view pattern, std::string_view call, std::map<char, int>& numbers) {
  if (pattern.ends_with('*')) return call.starts_with(pattern.substr(0, pattern.size() - 1));
  const auto want = words(pattern), got = words(call);
  if (want.size() != got.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::string_view w = want[i];
    if (!(w.size() >= 3 && w.front() == '{' && w.back() == '}')) {
      if (w != got[i]) return false;
      continue;
    }
    const auto value = integer(got[i]);
    if (!value) return false;
    const char name = w[1];
    if (i > 0 && want[i - 1] == "->") {
      numbers[name] = *value;
      continue;
    }
    const auto known = numbers.find(name);
    // "{x}", "{x+48}" or "{x-1}"
    const std::string_view offset = w.substr(2, w.size() - 3);
    const int plus = offset.empty() ? 0 : integer(offset.substr(offset[0] == '+')).value_or(0);
    if (known == numbers.end() || *value != known->second + plus) return false;
  }
  return true;
}

// Holds the recorded calls to the steps; on the first call out of place, says
// where in which step it went wrong and what came just before.
::testing::AssertionResult followsTheSteps(const std::vector<std::string>& calls,
                                           std::span<const Stretch> steps) {
  std::map<char, int> numbers;
  std::size_t at = 0;
  auto before = [&] {
    std::ostringstream out;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < at; ++i) out << "\n    " << calls[i];
    return out.str();
  };
  for (const Stretch& step : steps)
    for (int time = 1; time <= step.times; ++time)
      for (std::string_view pattern : step.calls) {
        const char* got = at < calls.size() ? calls[at].c_str() : "(no more calls)";
        if (at >= calls.size() || !matches(pattern, calls[at], numbers))
          return ::testing::AssertionFailure()
                 << "call " << at + 1 << ", in " << step.what << " (" << time << " of "
                 << step.times << "): expected `" << pattern << "`, got `" << got
                 << "`; the calls before it:" << before();
        ++at;
      }
  if (at < calls.size())
    return ::testing::AssertionFailure()
           << "call " << at + 1 << " after the last step: `" << calls[at] << "`";
  return ::testing::AssertionSuccess();
}

TEST(Preview, MakesTheCallsOfItsStepsInOrderAndNoOthers) {
  TestGame t;
  RecordingPlatform recorder{t.platform};
  // Every text is placed by its own locateText: where the cursor goes after
  // it is not part of the preview.
  recorder.recordEndings = false;
  showPreview(recorder);
  EXPECT_TRUE(followsTheSteps(recorder.calls, kPreviewSteps));
}

TEST(Preview, AStepOutOfPlaceIsReportedWhereItIs) {
  // The matcher itself: a die's number carried into later calls, a wrong
  // offset, a missing and an extra call.
  const Stretch steps[] = {{"slides", 2, {"rollDie 9 -> {x}", "putBlock {x} {x+1} buffer 3"}}};
  EXPECT_TRUE(followsTheSteps(
      {"rollDie 9 -> 4", "putBlock 4 5 buffer 3", "rollDie 9 -> 7", "putBlock 7 8 buffer 3"},
      steps));
  const std::vector<std::string> wrongOffset = {"rollDie 9 -> 4", "putBlock 4 5 buffer 3",
                                                "rollDie 9 -> 7", "putBlock 7 7 buffer 3"};
  const auto failure = followsTheSteps(wrongOffset, steps);
  EXPECT_FALSE(failure);
  EXPECT_NE(std::string(failure.message()).find("call 4, in slides (2 of 2)"), std::string::npos)
      << failure.message();
  EXPECT_FALSE(followsTheSteps({"rollDie 9 -> 4", "putBlock 4 5 buffer 3"}, steps));
  EXPECT_FALSE(followsTheSteps({"rollDie 9 -> 4", "putBlock 4 5 buffer 3", "rollDie 9 -> 7",
                                "putBlock 7 8 buffer 3", "clearScreen"},
                               steps));
}

// The screen as it stood at one moment.
struct Snapshot {
  int mode = 0;
  std::vector<std::uint8_t> pixels;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 320 + x]; }
};

// Runs the preview once, keeping the picture at each pause (the only single
// stretches of game time of half a second or more) and the last picture
// before the screen is cleared at its end.
struct PreviewRun {
  TestGame t;
  std::vector<Snapshot> pauses;
  Snapshot melted;
  std::int64_t length = 0;

  PreviewRun() {
    std::int64_t before = t.platform.clock().micros();
    bool titleShown = false;
    t.backend.onTime = [&](const Framebuffer& fb) {
      const std::int64_t now = t.platform.clock().micros();
      if (now - before >= 500000) {
        pauses.push_back({fb.mode().number, fb.pixels()});
        titleShown = pauses.size() == 4;
      } else if (titleShown && fb.version() != melted.pixels.size() && !blank(fb)) {
        melted = {fb.mode().number, fb.pixels()};
      }
      before = now;
    };
    const std::int64_t start = t.platform.clock().micros();
    showPreview(t.platform);
    length = t.platform.clock().micros() - start;
    t.backend.onTime = nullptr;
  }
  static bool blank(const Framebuffer& fb) {
    for (std::uint8_t p : fb.pixels())
      if (p != 0) return false;
    return true;
  }
  // The text in a snapshot's cells (8 x 8 in both preview modes).
  static std::string text(const Snapshot& s, int row, int column, int length) {
    return testing::readCells(testFonts(), 8, row, column, length,
                              [&](int x, int y) { return s.at(x, y) != 0; });
  }
};

constexpr int kRed = 4, kGreen = 2, kYellow = 14, kMagenta = 5, kBlue = 1, kDarkGrey = 8;

TEST(Preview, PausesOnTheLogoTheHeroTheRedEyeAndTheTitle) {
  PreviewRun run;
  ASSERT_EQ(run.pauses.size(), 4u);

  // The logo: TAVO in red across rows 0-19, four letters 6 wide with 30 clear
  // columns between them from x 60; "Ind." to its right, "Presents..." below.
  const Snapshot& logo = run.pauses[0];
  EXPECT_EQ(logo.mode, 7);
  std::string columns;
  for (int x = 50; x < 184; ++x) {
    bool red = false;
    for (int y = 0; y < 20; ++y) red |= logo.at(x, y) == kRed;
    columns += red ? '#' : '.';
  }
  const std::string letter(6, '#'), gap(30, '.');
  EXPECT_EQ(columns, std::string(10, '.') + letter + gap + letter + gap + letter + gap + letter +
                         std::string(10, '.'));
  for (int x = 60; x < 320; ++x) EXPECT_NE(logo.at(x, 20), kRed) << x;  // 20 rows high
  EXPECT_EQ(logo.at(60, 0), kRed);                                      // the T's bar
  EXPECT_EQ(logo.at(62, 19), kRed);                                     // its stem
  EXPECT_EQ(logo.at(96, 10), kRed);                                     // the A's bar
  EXPECT_EQ(logo.at(98, 10), kRed);                                     //
  EXPECT_NE(logo.at(98, 15), kRed);                                     // open below it
  EXPECT_EQ(logo.at(168, 10), kRed);                                    // the O's sides
  EXPECT_EQ(logo.at(173, 10), kRed);
  EXPECT_NE(logo.at(170, 10), kRed);  // and its hollow
  EXPECT_EQ(PreviewRun::text(logo, 2, 23, 4), "Ind.");
  EXPECT_EQ(PreviewRun::text(logo, 10, 10, 11), "Presents...");

  // The hero on a green screen, in 256-colour mode.
  const Snapshot& hero = run.pauses[1];
  EXPECT_EQ(hero.mode, 13);
  struct Pixel {
    const char* what;
    int x, y, colour;
  };
  const Pixel heroPixels[] = {
      {"the green screen", 5, 5, kGreen},   {"the green screen's far corner", 319, 199, kGreen},
      {"the head", 120, 55, kYellow},       {"the body", 120, 90, kMagenta},
      {"the shoulders", 97, 80, kMagenta},  {"the right arm", 148, 80, kMagenta},
      {"the right hand", 145, 92, kYellow}, {"the raised left arm", 88, 88, kDarkGrey},
      {"the eyepiece", 86, 75, kDarkGrey},  {"its dark glass", 90, 75, 0},
      {"the belt", 130, 105, kBlue},        {"the left leg", 110, 120, kBlue},
      {"the right leg", 130, 120, kBlue},   {"between the legs", 120, 120, kGreen},
  };
  for (const Pixel& p : heroPixels) EXPECT_EQ(hero.at(p.x, p.y), p.colour) << p.what;

  // The glass turns red; nothing else changes.
  const Snapshot& eye = run.pauses[2];
  EXPECT_EQ(eye.at(90, 75), kRed);
  EXPECT_EQ(eye.at(120, 55), kYellow);
  int changed = 0;
  for (std::size_t i = 0; i < eye.pixels.size(); ++i) changed += eye.pixels[i] != hero.pixels[i];
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, 30);

  // The title: two filled yellow chevrons and the rest of each word, over a
  // picture the red discs have mostly covered.
  const Snapshot& title = run.pauses[3];
  EXPECT_EQ(title.at(60, 80), kYellow);   // inside the first chevron
  EXPECT_EQ(title.at(170, 80), kYellow);  // inside the second, 110 to the right
  EXPECT_EQ(title.at(50, 85), kYellow);   // their points
  EXPECT_EQ(title.at(160, 85), kYellow);
  EXPECT_EQ(PreviewRun::text(title, 11, 11, 7), "ROVNIKA");
  EXPECT_EQ(PreviewRun::text(title, 11, 25, 11), "RELLOT!!!!!");
  int red = 0;
  for (std::uint8_t p : title.pixels) red += p == kRed;
  EXPECT_GT(red, 320 * 200 / 2);
}

TEST(Preview, TheMeltRunsThePictureDownAndTheScreenIsClearedAfter) {
  PreviewRun run;
  ASSERT_EQ(run.pauses.size(), 4u);
  const Snapshot& title = run.pauses[3];
  ASSERT_EQ(run.melted.pixels.size(), title.pixels.size());
  // Squares start at row 1 at the highest and land one row lower: the top two
  // rows never change, the rest runs down.
  int changedTop = 0, changedBelow = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      (y < 2 ? changedTop : changedBelow) += run.melted.at(x, y) != title.at(x, y);
  EXPECT_EQ(changedTop, 0);
  EXPECT_GT(changedBelow, 500);
  // The yellow of the chevrons and words has run below where it was drawn.
  int yellowLow = 0;
  for (int y = 110; y < 200; ++y)
    for (int x = 0; x < 320; ++x) yellowLow += run.melted.at(x, y) == kYellow;
  EXPECT_GT(yellowLow, 0);

  for (std::uint8_t p : run.t.platform.screen().pixels()) ASSERT_EQ(p, 0);
}

TEST(Preview, LastsItsPausesAndDrawingOnTheGameClock) {
  PreviewRun run;
  const Pacing& pc = kPacing;
  // The counted pauses, the 3000 grabs and puts of 49 x 49 squares, the
  // green fill of the whole screen, two mode changes and four clears; the
  // rest (logo, hero, discs, chevrons, words) is small beside them.
  const double pauses = (100000 + 50000 + 50000 + 150000) * pc.countingPass;
  const double melt = 2 * 3000 * (pc.blockCall + 49 * 49 * pc.blockPixel);
  const double green = pc.fillCall + 320 * 200 * pc.fillPixel;
  const double expected = pauses + melt + green + 2 * pc.setScreenMode + 4 * pc.clearScreen;
  std::printf("the preview lasts %.2f s of game time; the pacing table gives %.2f s\n",
              run.length / 1e6, expected / 1e6);
  ::testing::Test::RecordProperty("previewMicros", std::to_string(run.length));
  EXPECT_NEAR(static_cast<double>(run.length), expected, expected * 0.10);
}

TEST(Preview, ReadsNoKeyAndLeavesTypedKeysForTheMenu) {
  TestGame t;
  t.keys("1\n");
  showPreview(t.platform);
  EXPECT_EQ(t.platform.promptLine(""), "1");
}

}  // namespace
}  // namespace grendara
