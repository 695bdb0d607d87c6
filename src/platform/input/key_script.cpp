// Reading key scripts: characters are key presses, backslash escapes stand
// for the keys and pauses that cannot be typed as themselves.
#include "platform/input/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <streambuf>

#include "platform/time/speed.h"

namespace grendara {

std::string KeyScriptError::describe() const {
  return "key script line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
         message;
}

namespace {

// The escapes that say what the run starts with: each stands once, before the
// first key, poll or pause, and takes one number in braces.
struct StartEscape {
  char letter;
  const char* form;                         // as the messages write it
  std::string (*needs)();                   // what a wrong number is told
  bool (*takes)(double value);              // beyond braced's: not negative, finite
  bool (*given)(const ScriptStart& start);  // already said once
  void (*set)(ScriptStart& start, double value);
};

const StartEscape kStartEscapes[] = {
    {'c', "\\c{S}", [] { return "needs 0 <= S < " + std::to_string(kSecondsPerDay); },
     [](double v) { return v < kSecondsPerDay; },
     [](const ScriptStart& s) { return s.clockAtStart.has_value(); },
     [](ScriptStart& s, double v) { s.clockAtStart = v; }},
    {'s', "\\s{P}",
     [] {
       return "needs a whole percentage from " + std::to_string(kSlowestSpeed) + " to " +
              std::to_string(kFastestSpeed);
     },
     [](double v) { return v == std::floor(v) && v >= kSlowestSpeed && v <= kFastestSpeed; },
     [](const ScriptStart& s) { return s.speed.has_value(); },
     [](ScriptStart& s, double v) { s.speed = static_cast<int>(v); }},
    {'f', "\\f{B}", [] { return std::string("needs 0 or 1"); },
     [](double v) { return v == 0 || v == 1; },
     [](const ScriptStart& s) { return s.noFlash.has_value(); },
     [](ScriptStart& s, double v) { s.noFlash = v == 1; }},
};

const StartEscape* startEscape(int letter) {
  for (const StartEscape& escape : kStartEscapes)
    if (escape.letter == letter) return &escape;
  return nullptr;
}

// Reads a script one step at a time from a stream, so that a script of any
// length takes no more memory than its longest escape.
class StreamParser {
 public:
  // Read straight from the stream's buffer: a character is a plain call, without the stream's
  // sentry and its guard against exceptions, which in the browser's build cost a call out to
  // the page for every character.
  explicit StreamParser(std::istream& in) : in_(*in.rdbuf()) {}

  // The next step, or nullopt at the end or on an error (then `error` is set).
  std::optional<ScriptItem> next(ScriptStart& start, std::optional<KeyScriptError>& error) {
    std::optional<ScriptItem> item = read(start, error);
    if (item) anyItem_ = true;
    return item;
  }

  bool atEnd() { return in_.sgetc() == EOF; }

 private:
  std::optional<ScriptItem> read(ScriptStart& start, std::optional<KeyScriptError>& error) {
    for (;;) {
      const int line = line_, column = column_;
      const int c = in_.sgetc();
      if (c == EOF) return std::nullopt;
      if (c == '\r') {
        step();
        continue;
      }
      if (c == '\n') {
        step();
        line_++;
        column_ = 1;
        return ScriptItem::key(std::string(kEnterKey));
      }
      if (c != '\\') return ScriptItem::key(takeCharacter());
      step();
      while (in_.sgetc() == '\r') step();
      const int e = in_.sgetc();
      if (e == EOF) return fail(error, {line, column, "a backslash ends the script"});
      step();
      switch (e) {
        case '\n':  // a line break that is no Enter: the line goes on below
          line_++;
          column_ = 1;
          continue;
        case '\\':
          return ScriptItem::key("\\");
        case 'e':
          return ScriptItem::key(std::string(kEscapeKey));
        case 'n':  // Enter, for scripts written on one line
          return ScriptItem::key(std::string(kEnterKey));
        case 'b':
          return ScriptItem::key(std::string(kBackspaceKey));
        case 'i':
          return ScriptItem::emptyPolls(kIdleTurnPolls);
        case 'p': {
          long count = 1;
          if (in_.sgetc() == '{') {
            auto n = braced(line, column, "\\p{N}");
            if (auto* err = std::get_if<KeyScriptError>(&n)) return fail(error, *err);
            const double v = std::get<Braced>(n).value;
            if (v != std::floor(v) || v < 0)
              return fail(error, {line, column, "\\p{N} needs a whole number of polls"});
            if (v > static_cast<double>(kMaxEmptyPolls))
              return fail(error,
                          {line, column,
                           "\\p{N} allows at most " + std::to_string(kMaxEmptyPolls) + " polls"});
            count = static_cast<long>(v);
          }
          if (count > 0) return ScriptItem::emptyPolls(count);
          continue;
        }
        case 't': {
          auto t = braced(line, column, "\\t{S}");
          if (auto* err = std::get_if<KeyScriptError>(&t)) return fail(error, *err);
          if (std::get<Braced>(t).value > kMaxPauseSeconds)
            return fail(error, {line, column,
                                "\\t{S} allows at most " + std::to_string(kSecondsPerDay) +
                                    " seconds (a day)"});
          return ScriptItem::time(microsOfSeconds(std::get<Braced>(t).text).value_or(0));
        }
        default:
          if (const StartEscape* escape = startEscape(e)) {
            if (auto why = takeStart(*escape, line, column, start)) return fail(error, *why);
            continue;
          }
          return fail(error, {line, column,
                              std::string("unknown escape \\") +
                                  (std::isprint(e) ? std::string(1, static_cast<char>(e)) : "?")});
      }
    }
  }

  // A start escape's number into `start`; the error when it stands too late,
  // a second time, or with a number it does not take.
  std::optional<KeyScriptError> takeStart(const StartEscape& escape, int line, int column,
                                          ScriptStart& start) {
    const std::string form = escape.form;
    if (anyItem_ || escape.given(start))
      return KeyScriptError{line, column,
                            form + " stands once, before the first key, poll or pause"};
    auto n = braced(line, column, escape.form);
    if (auto* err = std::get_if<KeyScriptError>(&n)) return *err;
    const double v = std::get<Braced>(n).value;
    if (!escape.takes(v)) return KeyScriptError{line, column, form + " " + escape.needs()};
    escape.set(start, v);
    return std::nullopt;
  }

  static std::optional<ScriptItem> fail(std::optional<KeyScriptError>& error, KeyScriptError what) {
    error = std::move(what);
    return std::nullopt;
  }

  void step() {
    in_.sbumpc();
    ++column_;
  }

  // One character, a whole UTF-8 sequence when it is one.
  std::string takeCharacter() {
    const auto lead = static_cast<unsigned char>(in_.sbumpc());
    std::size_t len = 1;
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    std::string ch(1, static_cast<char>(lead));
    while (ch.size() < len && in_.sgetc() != EOF) ch += static_cast<char>(in_.sbumpc());
    ++column_;
    return ch;
  }

  // A number in braces, as written and as read.
  struct Braced {
    std::string text;
    double value;
  };

  // "{number}" after an escape: a non-negative decimal number of a sane length.
  std::variant<Braced, KeyScriptError> braced(int line, int column, const char* form) {
    const std::string bad = std::string(form) + " needs a number in braces";
    if (in_.sgetc() != '{') return KeyScriptError{line, column, bad};
    step();
    std::string body;
    for (;;) {
      const int c = in_.sbumpc();
      if (c == EOF || c == '\n' || body.size() > kMaxBraced)
        return KeyScriptError{line, column, bad};
      ++column_;
      if (c == '}') break;
      body += static_cast<char>(c);
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (body.empty() || ec != std::errc() || ptr != body.data() + body.size() || !(value >= 0) ||
        !std::isfinite(value))
      return KeyScriptError{line, column, bad};
    return Braced{std::move(body), value};
  }

  // No number in braces needs more characters than this.
  static constexpr std::size_t kMaxBraced = 64;

  std::streambuf& in_;
  int line_ = 1, column_ = 1;
  bool anyItem_ = false;
};

}  // namespace

std::variant<KeyScript, KeyScriptError> parseKeyScript(std::string_view text) {
  std::istringstream in{std::string(text)};
  StreamParser parser(in);
  KeyScript script;
  std::optional<KeyScriptError> error;
  while (auto item = parser.next(script, error)) script.items.push_back(*item);
  if (error) return *error;
  return script;
}

std::variant<ScriptStart, KeyScriptError> checkKeyScript(std::istream& in) {
  StreamParser parser(in);
  ScriptStart start;
  std::optional<KeyScriptError> error;
  while (parser.next(start, error)) {
  }
  if (error) return *error;
  return start;
}

std::optional<double> microsOfSeconds(std::string_view decimal) {
  // The decimal point moves six places right in the text, so the one rounding
  // is from_chars' own: "0.000123" reads as 123, where 0.000123 * 1e6 is not.
  const std::size_t e = std::min(decimal.find_first_of("eE"), decimal.size());
  const std::string_view mantissa = decimal.substr(0, e), exponent = decimal.substr(e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  std::string whole(mantissa.substr(0, point));
  std::string fraction(mantissa.substr(std::min(point + 1, mantissa.size())));
  if (fraction.size() < 6) fraction.append(6 - fraction.size(), '0');
  whole += fraction.substr(0, 6);
  if (fraction.size() > 6) whole += "." + fraction.substr(6);
  whole += exponent;
  double micros = 0;
  auto [ptr, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), micros);
  if (ec != std::errc() || ptr != whole.data() + whole.size()) return std::nullopt;
  return micros;
}

std::string secondsText(double micros) {
  char text[64];
  if (micros == std::floor(micros) && micros >= 0 && micros < 1e17) {
    // Whole microseconds, as a person writes seconds: "2.5", "0.000123".
    const auto whole = static_cast<long long>(micros);
    std::snprintf(text, sizeof text, "%lld.%06lld", whole / 1000000, whole % 1000000);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  }
  // Anything else: every digit of the microseconds, the exponent six lower.
  std::snprintf(text, sizeof text, "%.16e", micros);
  std::string s = text;
  const std::size_t e = s.find('e');
  return s.substr(0, e) + "e" + std::to_string(std::stoi(s.substr(e + 1)) - 6);
}

struct KeyScriptReader::Stream {
  explicit Stream(std::unique_ptr<std::istream> s) : in(std::move(s)), parser(*in) {}
  std::unique_ptr<std::istream> in;
  StreamParser parser;
  ScriptStart start;
};

KeyScriptReader::KeyScriptReader(KeyScript script) : script_(std::move(script)) {}

KeyScriptReader::KeyScriptReader(std::unique_ptr<std::istream> in)
    : stream_(std::make_unique<Stream>(std::move(in))) {}

KeyScriptReader::KeyScriptReader(KeyScriptReader&&) noexcept = default;
KeyScriptReader& KeyScriptReader::operator=(KeyScriptReader&&) noexcept = default;
KeyScriptReader::~KeyScriptReader() = default;

bool KeyScriptReader::exhausted() const {
  if (pendingEmpty_ > 0) return false;
  if (stream_) return stream_->parser.atEnd();
  return next_ >= script_.items.size();
}

std::optional<ScriptItem> KeyScriptReader::nextItem() {
  if (stream_) {
    // The script was checked before the run: an error here ends it like its end.
    std::optional<KeyScriptError> error;
    return stream_->parser.next(stream_->start, error);
  }
  if (next_ >= script_.items.size()) return std::nullopt;
  return script_.items[next_++];
}

}  // namespace grendara
