// What pauses the window's game and what lets it go on, and the notice shown
// over the picture meanwhile.
#include "backends/window/window_pause.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "backends/window/pause_notice.h"

namespace grendara {
namespace {

struct PauseCase {
  const char* what;
  bool whenUnfocused;
  // Called in this order on a fresh WindowPause; the order matters, as the Pause key after a lost
  // focus lets the game go on, while before it the pause outlasts the focus's return.
  std::vector<void (WindowPause::*)()> events;
  bool paused;
};

TEST(PauseState, EachWayToPauseAndToGoOn) {
  using W = WindowPause;
  const PauseCase cases[] = {
      {"at the start", true, {}, false},
      {"the Pause key", true, {&W::pauseKey}, true},
      {"the Pause key twice", true, {&W::pauseKey, &W::pauseKey}, false},
      {"the focus lost", true, {&W::focusLost}, true},
      {"the focus lost and back", true, {&W::focusLost, &W::focusGained}, false},
      {"the focus lost, unwanted", false, {&W::focusLost}, false},
      {"minimised, focus pausing unwanted", false, {&W::hidden}, true},
      {"minimised and shown again",
       true,
       {&W::hidden, &W::focusLost, &W::shown, &W::focusGained},
       false},
      {"shown again without the focus", true, {&W::hidden, &W::focusLost, &W::shown}, true},
      {"the Pause key, then the focus away and back",
       true,
       {&W::pauseKey, &W::focusLost, &W::focusGained},
       true},
      {"the Pause key lets a lost focus's pause go", true, {&W::focusLost, &W::pauseKey}, false},
  };
  for (const PauseCase& c : cases) {
    // A new object for each case, so no pause carries over from the one before.
    WindowPause pause(c.whenUnfocused);
    for (auto event : c.events) (pause.*event)();
    EXPECT_EQ(pause.paused(), c.paused) << c.what;
  }
}

TEST(PauseNotice, IsACentredBoxAndTouchesNothingElse) {
  for (const auto& [width, height] : {std::pair{640, 200}, {320, 200}, {640, 350}}) {
    const Rect box = pauseNoticeBox(width, height);
    // With an odd space left over, the box sits half a pixel towards the top left: width 640 and a
    // box of 201 leave 439, so x is 219 and 2 * 219 + 201 = 639, which is 640 - 1.
    EXPECT_EQ(box.x * 2 + box.w, width - (width - box.w) % 2);
    EXPECT_EQ(box.y * 2 + box.h, height - (height - box.h) % 2);
    // Every byte starts as 7, a mark by which painted pixels are told from untouched ones.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 7);
    drawPauseNotice(rgb, width, height);
    long ink = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        if (!inside) {
          ASSERT_EQ(p[0], 7) << width << "x" << height << " at " << x << "," << y;
        } else {
          // Blue must have changed all over the box, so the notice leaves no hole for the picture
          // to show through.
          EXPECT_NE(p[2], 7);
          // Red at full strength tells the white from the blue ground.
          ink += p[0] == 255;
        }
      }
    // The frame and the word's letters, in white on the blue.
    EXPECT_GT(ink, 2 * (box.w + box.h) + 100);
  }
}

}  // namespace
}  // namespace grendara
