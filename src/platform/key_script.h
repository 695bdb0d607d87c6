// Key scripts (--keys): a recorded or written sequence of key presses, empty
// polls and passing time that feeds the keyboard as the game reads it.
#pragma once

#include <cstddef>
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

// Hands out a script's items as the keyboard is read.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(KeyScript script) : script_(std::move(script)) {}

  // What one poll during play finds: a key, the empty text, or nullopt when
  // the script is used up. Passing time is reported through `passTime`.
  template <class PassTime>
  std::optional<std::string> poll(PassTime&& passTime);
  // The next key typed at a prompt: empty polls are skipped; nullopt when used up.
  template <class PassTime>
  std::optional<std::string> nextTyped(PassTime&& passTime);

  bool exhausted() const { return next_ >= script_.items.size() && pendingEmpty_ == 0; }

 private:
  KeyScript script_;
  std::size_t next_ = 0;
  long pendingEmpty_ = 0;
};

template <class PassTime>
std::optional<std::string> KeyScriptReader::poll(PassTime&& passTime) {
  for (;;) {
    if (pendingEmpty_ > 0) {
      --pendingEmpty_;
      return std::string();
    }
    if (next_ >= script_.items.size()) return std::nullopt;
    const ScriptItem& item = script_.items[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::key:
        return item.text;
      case ScriptItem::Kind::emptyPolls:
        pendingEmpty_ = item.count;
        break;
      case ScriptItem::Kind::time:
        passTime(item.seconds);
        break;
    }
  }
}

template <class PassTime>
std::optional<std::string> KeyScriptReader::nextTyped(PassTime&& passTime) {
  pendingEmpty_ = 0;
  for (;;) {
    if (next_ >= script_.items.size()) return std::nullopt;
    const ScriptItem& item = script_.items[next_++];
    if (item.kind == ScriptItem::Kind::key) return item.text;
    if (item.kind == ScriptItem::Kind::time) passTime(item.seconds);
  }
}

}  // namespace grendara
