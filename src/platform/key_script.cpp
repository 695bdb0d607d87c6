// Reading key scripts: characters are key presses, backslash escapes stand
// for the keys and pauses that cannot be typed as themselves.
#include "platform/key_script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace grendara {

// Turns script text into a list of steps in one pass from left to right. Parser keeps a position
// with a line and column beside it; run looks at the next character, appends a key, empty-poll or
// time step for it, and leaves numbers in braces to braced. The helpers move the position past
// what they consumed, so the loop carries on right after it. The first malformed escape ends the
// parse with an error instead of a partial script, and describe puts its place before the message.
std::string KeyScriptError::describe() const {
  return "key script line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
         message;
}

namespace {

// The most one escape may ask for: about a thousand idle turns of empty polls,
// a day's pause. Real scripts stay far below. The game clock counts
// microseconds in 64 bits: a hundred million day-long pauses would fill it.
constexpr long kMaxEmptyPolls = 5'000'000;
constexpr double kMaxPauseSeconds = 86400;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::variant<KeyScript, KeyScriptError> run() {
    KeyScript script;
    while (pos_ < text_.size()) {
      // Taken before anything is consumed, so an error points at the backslash and not at what
      // follows it.
      const int line = line_, column = column_;
      const char c = text_[pos_];
      // A carriage return gives no key of its own, so a CRLF line end makes one Enter, not two.
      if (c == '\r') {
        step();
        continue;
      }
      if (c == '\n') {
        script.items.push_back(ScriptItem::key(std::string(kEnterKey)));
        step();
        line_++;
        column_ = 1;
        continue;
      }
      if (c != '\\') {
        script.items.push_back(ScriptItem::key(takeCharacter()));
        continue;
      }
      step();
      if (pos_ >= text_.size()) return KeyScriptError{line, column, "a backslash ends the script"};
      const char e = text_[pos_];
      step();
      switch (e) {
        case '\\':
          script.items.push_back(ScriptItem::key("\\"));
          break;
        case 'e':
          script.items.push_back(ScriptItem::key(std::string(kEscapeKey)));
          break;
        case 'n':  // Enter, for scripts written on one line
          script.items.push_back(ScriptItem::key(std::string(kEnterKey)));
          break;
        case 'b':
          script.items.push_back(ScriptItem::key(std::string(kBackspaceKey)));
          break;
        case 'i':
          script.items.push_back(ScriptItem::emptyPolls(kIdleTurnPolls));
          break;
        case 'p': {
          // A bare \p is one empty poll; \p{0} adds no step.
          long count = 1;
          if (pos_ < text_.size() && text_[pos_] == '{') {
            auto n = braced(line, column, "\\p{N}");
            if (auto* err = std::get_if<KeyScriptError>(&n)) return *err;
            const double v = std::get<double>(n);
            if (v != std::floor(v) || v < 0)
              return KeyScriptError{line, column, "\\p{N} needs a whole number of polls"};
            // Checked before the cast, which is undefined for a double too large for a long.
            if (v > static_cast<double>(kMaxEmptyPolls))
              return KeyScriptError{
                  line, column,
                  "\\p{N} allows at most " + std::to_string(kMaxEmptyPolls) + " polls"};
            count = static_cast<long>(v);
          }
          if (count > 0) script.items.push_back(ScriptItem::emptyPolls(count));
          break;
        }
        case 't': {
          auto s = braced(line, column, "\\t{S}");
          if (auto* err = std::get_if<KeyScriptError>(&s)) return *err;
          if (std::get<double>(s) > kMaxPauseSeconds)
            return KeyScriptError{line, column, "\\t{S} allows at most 86400 seconds (a day)"};
          script.items.push_back(ScriptItem::time(std::get<double>(s)));
          break;
        }
        case 'c': {
          // \c adds no step, so clockAtStart is tested as well; otherwise a second \c would
          // replace the first.
          if (!script.items.empty() || script.clockAtStart)
            return KeyScriptError{line, column, "\\c{S} may only stand first in a script"};
          auto s = braced(line, column, "\\c{S}");
          if (auto* err = std::get_if<KeyScriptError>(&s)) return *err;
          const double v = std::get<double>(s);
          // This is a time of day, so 86400 itself is refused, though \t accepts it as a length.
          if (v >= 86400) return KeyScriptError{line, column, "\\c{S} needs 0 <= S < 86400"};
          script.clockAtStart = v;
          break;
        }
        default:
          return KeyScriptError{
              line, column,
              std::string("unknown escape \\") +
                  (std::isprint(static_cast<unsigned char>(e)) ? std::string(1, e) : "?")};
      }
    }
    return script;
  }

 private:
  void step() {
    ++pos_;
    ++column_;
  }

  // One character, a whole UTF-8 sequence when it is one.
  std::string takeCharacter() {
    // The lead byte gives the length, and the column grows by one whatever that is: a lead of 0xC3
    // takes two bytes.
    const auto lead = static_cast<unsigned char>(text_[pos_]);
    std::size_t len = 1;
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    // A sequence cut off by the end of the text yields only the bytes left.
    len = std::min(len, text_.size() - pos_);
    std::string ch(text_.substr(pos_, len));
    pos_ += len;
    ++column_;
    return ch;
  }

  // "{number}" after an escape: a non-negative decimal number.
  std::variant<double, KeyScriptError> braced(int line, int column, const char* form) {
    const std::string bad = std::string(form) + " needs a number in braces";
    if (pos_ >= text_.size() || text_[pos_] != '{') return KeyScriptError{line, column, bad};
    step();
    const std::size_t close = text_.find('}', pos_);
    if (close == std::string_view::npos) return KeyScriptError{line, column, bad};
    const std::string_view body = text_.substr(pos_, close - pos_);
    double value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The number must fill the braces, so "5x" fails; !(value >= 0) also refuses NaN, which
    // from_chars can read.
    if (body.empty() || ec != std::errc() || ptr != body.data() + body.size() || !(value >= 0) ||
        !std::isfinite(value))
      return KeyScriptError{line, column, bad};
    // Must come before pos_ moves: for {2.5} the distance is 3, plus 1 for the closing brace, and
    // step has already counted the opening one.
    column_ += static_cast<int>(close - pos_) + 1;
    pos_ = close + 1;
    return value;
  }

  // Only a view: the caller's text must outlive the parser, while the finished script owns its
  // strings.
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1, column_ = 1;
};

}  // namespace

std::variant<KeyScript, KeyScriptError> parseKeyScript(std::string_view text) {
  return Parser(text).run();
}

}  // namespace grendara
