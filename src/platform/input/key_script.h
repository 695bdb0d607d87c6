// Key scripts (--keys): a recorded or written sequence of key presses, empty
// polls and passing time that feeds the keyboard as the game reads it.
//
// Each character is one key press; a line feed is Enter; carriage returns are
// skipped. Escapes:
//   \\       a backslash           \e      Escape
//   \n       Enter                 \b      Backspace
//   \p       one empty poll        \p{N}   N empty polls
//   \i       one idle turn of empty polls
//   \t{S}    S seconds of game time pass here, read to the microsecond
//   \ and a line end: the line goes on below, with no Enter
// Before the first key, poll or pause, each once, what the run starts with:
//   \c{S}    the time of day       \s{P}   --speed P
//   \f{1}    with --no-flash       \f{0}   without it
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/key_wait.h"
#include "platform/time/time_of_day.h"

namespace grendara {

// The PC's control characters as key texts.
inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kBackspaceKey = "\b";
inline constexpr std::string_view kEscapeKey = "\x1b";

// Every character the reader takes after a backslash, in the order the
// manual lists them; '\n' is the line end that goes on below.
inline constexpr std::string_view kEscapeLetters = "\\enbpitcsf\n";

// The most one escape may ask for: about a thousand idle turns of empty polls,
// a day's pause. Real scripts stay far below; longer runs take several. The
// game clock counts microseconds in 64 bits: a hundred million day-long
// pauses would fill it.
inline constexpr long kMaxEmptyPolls = 5'000'000;
inline constexpr double kMaxPauseSeconds = kSecondsPerDay;
// The longest key script read, on the desktop and in the page: far more keys than any game needs.
inline constexpr std::size_t kKeyScriptLimit = 64u << 20;

// One step of a script: a key press, polls that find nothing, or passing time.
struct ScriptItem {
  enum class Kind { key, emptyPolls, time };
  Kind kind = Kind::key;
  std::string text;   // the key
  long count = 0;     // empty polls
  double micros = 0;  // passing time, in microseconds of game time

  static ScriptItem key(std::string k) { return {Kind::key, std::move(k), 0, 0}; }
  static ScriptItem emptyPolls(long n) { return {Kind::emptyPolls, {}, n, 0}; }
  static ScriptItem time(double micros) { return {Kind::time, {}, 0, micros}; }
};

// What a script says of the run before its first step: the time of day at
// start, and the settings that shape game time. A recording names them all,
// so that its replay plays the very same game.
struct ScriptStart {
  std::optional<double> clockAtStart;  // \c{S}
  std::optional<int> speed;            // \s{P}, as --speed
  std::optional<bool> noFlash;         // \f{1} as --no-flash, \f{0} without
};

struct KeyScript : ScriptStart {
  std::vector<ScriptItem> items;
};

struct KeyScriptError {
  int line, column;
  std::string message;
  std::string describe() const;
};

// Parses a script; a malformed escape names its line and column.
std::variant<KeyScript, KeyScriptError> parseKeyScript(std::string_view text);

// Reads a script to its end without keeping it, as a check before a run: what
// it says of the start, or its first error.
std::variant<ScriptStart, KeyScriptError> checkKeyScript(std::istream& in);

// The number in a \t{S} escape, S seconds, as the microseconds of game time it
// stands for: the decimal S times a million, rounded once, so that a recorded
// whole number of microseconds comes back exactly. nullopt for no number.
std::optional<double> microsOfSeconds(std::string_view decimal);
// The text S of a \t{S} that stands for exactly `micros` microseconds.
std::string secondsText(double micros);

// Hands out a script's steps as the keyboard is read: from a parsed script,
// or straight from a stream (a file of any length, one step at a time).
class KeyScriptReader {
 public:
  explicit KeyScriptReader(KeyScript script);
  explicit KeyScriptReader(std::unique_ptr<std::istream> in);
  KeyScriptReader(KeyScriptReader&&) noexcept;
  KeyScriptReader& operator=(KeyScriptReader&&) noexcept;
  ~KeyScriptReader();

  // What one poll during play finds: a key, the empty text, or nullopt when
  // the script is used up. Passing time is reported through `passTime`, in
  // microseconds.
  template <class PassTime>
  std::optional<std::string> poll(PassTime&& passTime);
  // The next key typed at a prompt: empty polls are skipped; nullopt when used up.
  template <class PassTime>
  std::optional<std::string> nextTyped(PassTime&& passTime);
  // Up to `most` polls at once from a run of empty polls already begun by
  // `poll`: as many empty texts, no further step read.
  long takeEmptyPolls(long most) {
    if (most <= 0) return 0;
    const long taken = pendingEmpty_ < most ? pendingEmpty_ : most;
    pendingEmpty_ -= taken;
    return taken;
  }

  bool exhausted() const;

 private:
  struct Stream;
  std::optional<ScriptItem> nextItem();

  KeyScript script_;
  std::size_t next_ = 0;
  std::unique_ptr<Stream> stream_;
  long pendingEmpty_ = 0;
};

template <class PassTime>
std::optional<std::string> KeyScriptReader::poll(PassTime&& passTime) {
  for (;;) {
    if (pendingEmpty_ > 0) {
      --pendingEmpty_;
      return std::string();
    }
    const std::optional<ScriptItem> item = nextItem();
    if (!item) return std::nullopt;
    switch (item->kind) {
      case ScriptItem::Kind::key:
        return item->text;
      case ScriptItem::Kind::emptyPolls:
        pendingEmpty_ = item->count;
        break;
      case ScriptItem::Kind::time:
        passTime(item->micros);
        break;
    }
  }
}

template <class PassTime>
std::optional<std::string> KeyScriptReader::nextTyped(PassTime&& passTime) {
  pendingEmpty_ = 0;
  for (;;) {
    const std::optional<ScriptItem> item = nextItem();
    if (!item) return std::nullopt;
    if (item->kind == ScriptItem::Kind::key) return item->text;
    if (item->kind == ScriptItem::Kind::time) passTime(item->micros);
  }
}

}  // namespace grendara
