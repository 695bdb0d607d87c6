// The real keyboard: the fifteen-key buffer and what each key gives the game.
#include "platform/input/keyboard_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/key_map.h"

namespace grendara {
namespace {

// Checks the two parts of real keyboard input: the bounded queue of keys, and the mapping from key
// presses and typed text to what the game gets. The queue tests push one-key strings and drain
// them with take, with empty ending the loop. The mapping tests build a KeyDown through press and
// compare the KeyAction it leads to, while typed text goes through keysFromText. The two paths
// meet at the keypad digits: a press gives nothing where typed text brings the digit, so one
// stroke gives one key.
TEST(KeyboardBuffer, HoldsFifteenKeysInOrderAndDropsTheRest) {
  KeyboardBuffer buffer;
  const std::string typed = "abcdefghijklmnopqrst";  // 20 keys while the game is busy
  int kept = 0;
  // push says whether it kept the key, so the sum counts the accepted ones.
  for (char c : typed) kept += buffer.push(std::string(1, c)) ? 1 : 0;
  EXPECT_EQ(kept, 15);
  std::string read;
  while (!buffer.empty()) read += buffer.take();
  EXPECT_EQ(read, "abcdefghijklmno");  // the first fifteen; the sixteenth on were lost
  // Taking from an empty buffer gives an empty string instead of failing.
  EXPECT_EQ(buffer.take(), "");
}

TEST(KeyboardBuffer, ATakenKeyMakesRoomForOneMore) {
  KeyboardBuffer buffer;
  for (int i = 0; i < 15; ++i) buffer.push("x");
  // A full buffer refuses the new key and keeps the old ones. The one place that take frees goes
  // to "y", so "z" is refused again, and draining gives fourteen "x" and then "y".
  EXPECT_FALSE(buffer.push("late"));
  EXPECT_EQ(buffer.take(), "x");
  EXPECT_TRUE(buffer.push("y"));
  EXPECT_FALSE(buffer.push("z"));
  std::string last;
  while (!buffer.empty()) last = buffer.take();
  EXPECT_EQ(last, "y");
}

struct KeyCase {
  const char* name;
  KeyDown down;
  KeyAction action;
};

// The defaults stand for a plain first press, so a row spells out flags only up to the last one it
// needs: press(P::enter, false, false, true) is Enter repeating with NumLock and Alt off.
// typesText marks a press that brings typed text as well.
KeyDown press(PhysicalKey key, bool numLock = false, bool alt = false, bool repeat = false,
              bool typesText = false) {
  return {key, numLock, alt, repeat, typesText};
}
KeyAction gives(const char* text) {
  return {KeyAction::Kind::key, text};
}
const KeyAction kNothing{};
const KeyAction kFullscreen{KeyAction::Kind::toggleFullscreen, {}};
const KeyAction kScreenshot{KeyAction::Kind::screenshot, {}};

TEST(KeyMap, EachKeyGivesItsKeyTextOrWindowAction) {
  using P = PhysicalKey;
  const KeyCase cases[] = {
      {"Enter", press(P::enter), gives("\r")},
      {"keypad Enter", press(P::keypadEnter), gives("\r")},
      {"Enter held down repeats", press(P::enter, false, false, true), gives("\r")},
      {"Backspace", press(P::backspace), gives("\b")},
      {"Escape", press(P::escape), gives("\x1b")},
      {"left arrow", press(P::left), gives("4")},
      {"right arrow", press(P::right), gives("6")},
      {"up arrow", press(P::up), gives("8")},
      {"down arrow", press(P::down), gives("2")},
      {"arrow with NumLock on", press(P::left, true), gives("4")},
      {"keypad 4, NumLock off", press(P::keypad4), gives("4")},
      {"keypad 6, NumLock off", press(P::keypad6), gives("6")},
      {"keypad 8, NumLock off", press(P::keypad8), gives("8")},
      {"keypad 2, NumLock off", press(P::keypad2), gives("2")},
      {"keypad 4 held down repeats", press(P::keypad4, false, false, true), gives("4")},
      // With NumLock on the digit comes as typed text: once, not twice.
      {"keypad 4, NumLock on", press(P::keypad4, true), kNothing},
      {"keypad 2, NumLock on", press(P::keypad2, true), kNothing},
      {"keypad digit typed though NumLock seemed off", press(P::keypad8, false, false, false, true),
       kNothing},
      {"Alt+Enter", press(P::enter, false, true), kFullscreen},
      {"Alt+keypad Enter", press(P::keypadEnter, false, true), kFullscreen},
      {"Alt+Enter held down toggles once", press(P::enter, false, true, true), kNothing},
      {"F12", press(P::f12), kScreenshot},
      {"F12 held down saves once", press(P::f12, false, false, true), kNothing},
      {"Pause", press(P::pause), KeyAction{KeyAction::Kind::pause, {}}},
      {"Pause held down pauses once", press(P::pause, false, false, true), kNothing},
      {"F1", press(P::f1), KeyAction{KeyAction::Kind::showKeys, {}}},
      {"F1 held down opens once", press(P::f1, false, false, true), kNothing},
      {"F8", press(P::f8), KeyAction{KeyAction::Kind::muteToggle, {}}},
      {"F8 held down mutes once", press(P::f8, false, false, true), kNothing},
      {"F9", press(P::f9), KeyAction{KeyAction::Kind::volumeDown, {}}},
      {"F9 held down steps on", press(P::f9, false, false, true),
       KeyAction{KeyAction::Kind::volumeDown, {}}},
      {"F10", press(P::f10), KeyAction{KeyAction::Kind::volumeUp, {}}},
      {"any other key", press(P::other), kNothing},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(actionForKeyDown(c.down), c.action) << c.name;
}

TEST(KeyMap, TypedTextGivesOneKeyPerPrintableAsciiCharacter) {
  using V = std::vector<std::string>;
  EXPECT_EQ(keysFromText("a"), (V{"a"}));
  EXPECT_EQ(keysFromText(" "), (V{" "}));
  EXPECT_EQ(keysFromText("~"), (V{"~"}));
  EXPECT_EQ(keysFromText("Ab"), (V{"A", "b"}));  // an input method may send several at once
  EXPECT_EQ(keysFromText("\xc3\xa9"), V{});      // é has no key of its own
  // The three bytes of the euro sign drop out together, and the letters on both sides still come
  // through in order.
  EXPECT_EQ(keysFromText("x\xe2\x82\xacy"), (V{"x", "y"}));
  // 0x7f is ASCII but a control character, one past '~', the last printable one.
  EXPECT_EQ(keysFromText("\x7f"), V{});
  EXPECT_EQ(keysFromText(""), V{});
}

}  // namespace
}  // namespace grendara
