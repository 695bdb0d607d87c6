// A player at a real window, meeting the screens that wait for a typed line:
// what the window shows there is, pixel for pixel, what the headless game
// of the same keys shows.
#include <gtest/gtest.h>

#if defined(GRENDARA_HAVE_WINDOW) && defined(GRENDARA_HAVE_X11)

#include "support/game_window.h"

namespace grendara {
namespace {

using testing::GameWindow;
using testing::samePicture;
using testing::WindowPlayerTest;

using WindowPrompts = WindowPlayerTest;

TEST_F(WindowPrompts, TheTitleThenEnterTheMenuAreTheHeadlessPictures) {
  const auto title = headlessPicture("");
  const auto menu = headlessPicture("\n");
  GameWindow game(desktop(), folder_, testing::kAtTen);
  ASSERT_TRUE(game.opened()) << game.errors();

  const auto atTitle = game.showing(title);
  EXPECT_TRUE(samePicture(atTitle, title, folder_, "title"));
  game.type("\n");
  const auto atMenu = game.showing(menu);
  EXPECT_TRUE(samePicture(atMenu, menu, folder_, "menu"));
  EXPECT_EQ(game.close(), 0) << game.errors();
}

// The store stands three cells east of home: seven presses of 6 cross each
// cell, and the third crossing walks in. The store's picture keeps nothing of
// the walk but the gun's values, so the window's turns need not be the
// headless ones; "juice" keeps the bears from wounding on the way.
TEST_F(WindowPrompts, WalkingIntoTheStoreShowsTheHeadlessStoresMenu) {
  const std::string keys = testing::kToPlay + "~juice\n" + testing::repeat("6", 21);
  const auto store = headlessPicture(keys);
  GameWindow game(desktop(), folder_, testing::kAtTen);
  ASSERT_TRUE(game.opened()) << game.errors();

  ASSERT_TRUE(game.showing(headlessPicture("")).settled) << "no title";
  game.type(keys);
  const auto atStore = game.showing(store, 30);
  EXPECT_TRUE(samePicture(atStore, store, folder_, "store"));
  EXPECT_EQ(game.close(), 0) << game.errors();
}

}  // namespace
}  // namespace grendara

#endif
