// Key scripts as --keys reads them: any text is either a script or refused at
// a line and column it has, and a script is read to its end the way the game
// reads it (polls during play, lines typed at prompts), its passing time going
// onto a game clock as the platform's does. What --record writes of that read
// reads back the same, key for key and microsecond for microsecond.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/input/key_recorder.h"
#include "platform/input/key_script.h"
#include "platform/time/game_clock.h"

using namespace grendara;

namespace {

// Polls before everything left is typed: a few idle turns' worth, enough to
// mix polls and typing, few enough to keep each run short.
constexpr long kPollBudget = 20000;
// What one poll costs on the game clock.
constexpr double kPollMicros = 50;

void checkError(std::string_view text, const KeyScriptError& error) {
  long lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  FUZZ_CHECK(error.line >= 1 && error.line <= lines);
  FUZZ_CHECK(error.column >= 1 && static_cast<std::size_t>(error.column) <= text.size());
  FUZZ_CHECK(!error.message.empty());
  FUZZ_CHECK(error.describe().find(error.message) != std::string::npos);
}

void checkItems(std::string_view text, const KeyScript& script) {
  // Every item is spelt with at least one character of the text.
  FUZZ_CHECK(script.items.size() <= text.size());
  if (script.clockAtStart)
    FUZZ_CHECK(*script.clockAtStart >= 0 && *script.clockAtStart < kSecondsPerDay);
  if (script.speed) FUZZ_CHECK(*script.speed >= 1 && *script.speed <= 100000);
  for (const ScriptItem& item : script.items) {
    switch (item.kind) {
      case ScriptItem::Kind::key:
        // An empty key would read as a poll that found nothing.
        FUZZ_CHECK(!item.text.empty() && item.text.size() <= 4);
        break;
      case ScriptItem::Kind::emptyPolls:
        FUZZ_CHECK(item.count > 0);
        break;
      case ScriptItem::Kind::time:
        FUZZ_CHECK(item.micros >= 0 && item.micros <= kMaxPauseSeconds * 1e6);
        break;
    }
  }
}

// One key the game met: the polls before it, and the game clock then.
struct Read {
  std::string key;
  long polls;
  std::int64_t micros, tick;
  bool operator==(const Read&) const = default;
};

// A key that is a whole UTF-8 character: only one cut short by the end of
// its script cannot be written again as it was read.
bool whole(const std::string& key) {
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return key.size() == len;
}

// Play polls until Enter; the prompt that follows takes a line up to the
// next Enter; then play polls again. Everything read goes to `recording`
// when given, as --record writes it.
std::vector<Read> readAsTheGame(KeyScript script, std::string* recording = nullptr,
                                std::ostream& warnings = std::cerr) {
  std::optional<KeyRecorder> recorder;
  if (recording)
    recorder.emplace(
        [recording](std::string_view text) {
          *recording += text;
          return std::string();
        },
        "fuzz.keys", warnings);
  if (recorder) FUZZ_CHECK(recorder->start(script).empty());
  GameClock clock(script.clockAtStart.value_or(0));
  const auto passTime = [&](double micros) {
    clock.advance(micros);
    if (recorder) recorder->timePassed(micros);
  };
  KeyScriptReader reader(std::move(script));
  std::vector<Read> reads;
  long polls = 0;
  bool typing = false;
  for (;;) {
    const bool poll = !typing && polls < kPollBudget;
    // A poll costs game time, as the platform's does.
    if (poll) clock.advance(kPollMicros);
    const auto key = poll ? reader.poll(passTime) : reader.nextTyped(passTime);
    if (!key) break;
    if (poll) ++polls;
    if (!poll) FUZZ_CHECK(!key->empty());
    if (recorder) poll ? recorder->polled(*key) : recorder->typed(*key);
    if (!key->empty()) reads.push_back({*key, polls, clock.micros(), clock.tickOfDay()});
    if (*key == kEnterKey) typing = !typing;
  }
  FUZZ_CHECK(reader.exhausted());
  FUZZ_CHECK(!reader.poll(passTime) && !reader.nextTyped(passTime));
  if (recorder) recorder->finish();

  FUZZ_CHECK(clock.micros() >= 0);
  const std::int64_t tick = clock.tickOfDay();
  FUZZ_CHECK(tick >= 0 && tick < static_cast<std::int64_t>(kTicksPerDay));
  const float seconds = clock.secondsOfDay();
  FUZZ_CHECK(seconds >= 0 && seconds < kSecondsPerDay);
  reads.push_back({"<end>", polls, clock.micros(), tick});
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = parseKeyScript(text);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
    checkError(text, *error);
    return 0;
  }
  KeyScript& script = std::get<KeyScript>(parsed);
  checkItems(text, script);

  // Read the way the game reads it, and recorded as the game records it: the
  // recording, read the same way, must meet the same keys at the same moments.
  std::string recording;
  std::ostringstream warnings;
  const ScriptStart start = script;
  const std::vector<Read> reads = readAsTheGame(std::move(script), &recording, warnings);
  FUZZ_CHECK(warnings.str().empty());
  // The last read is the end, after the keys.
  if (std::all_of(reads.begin(), reads.end() - 1, [](const Read& r) { return whole(r.key); })) {
    auto again = parseKeyScript(recording);
    FUZZ_CHECK(std::holds_alternative<KeyScript>(again));
    const ScriptStart& recorded = std::get<KeyScript>(again);
    FUZZ_CHECK(recorded.clockAtStart == start.clockAtStart && recorded.speed == start.speed &&
               recorded.noFlash == start.noFlash);
    const std::vector<Read> replayed = readAsTheGame(std::get<KeyScript>(std::move(again)));
    FUZZ_CHECK(replayed == reads);
  }
  return 0;
}
