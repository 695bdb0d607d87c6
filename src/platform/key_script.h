// Key scripts (--keys): a recorded or written sequence of key presses, empty
// polls and passing time that feeds the keyboard as the game reads it.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/key_wait.h"

namespace grendara {

// The PC's control characters as key texts.
inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kBackspaceKey = "\b";
inline constexpr std::string_view kEscapeKey = "\x1b";

// One step of a script: a key press, polls that find nothing, or passing time.
struct ScriptItem {
  enum class Kind { key, emptyPolls, time };
  Kind kind = Kind::key;
  std::string text;    // the key
  long count = 0;      // empty polls
  double seconds = 0;  // passing time

  static ScriptItem key(std::string k) { return {Kind::key, std::move(k), 0, 0}; }
  static ScriptItem emptyPolls(long n) { return {Kind::emptyPolls, {}, n, 0}; }
  static ScriptItem time(double s) { return {Kind::time, {}, 0, s}; }
};

struct KeyScript {
  std::optional<double> clockAtStart;  // \c{S}
  std::vector<ScriptItem> items;
};

struct KeyScriptError {
  int line, column;
  std::string message;
  std::string describe() const;
};

// Parses a script; a malformed escape names its line and column.
std::variant<KeyScript, KeyScriptError> parseKeyScript(std::string_view text);

// Reads a script to its end without keeping it, as a check before a run: its
// clock at start when it names one, or its first error.
std::variant<std::optional<double>, KeyScriptError> checkKeyScript(std::istream& in);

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
  // the script is used up. Passing time is reported through `passTime`.
  template <class PassTime>
  std::optional<std::string> poll(PassTime&& passTime);
  // The next key typed at a prompt: empty polls are skipped; nullopt when used up.
  template <class PassTime>
  std::optional<std::string> nextTyped(PassTime&& passTime);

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
        passTime(item->seconds);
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
    if (item->kind == ScriptItem::Kind::time) passTime(item->seconds);
  }
}

}  // namespace grendara
