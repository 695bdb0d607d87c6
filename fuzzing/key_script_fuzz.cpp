// Key scripts as --keys reads them: any text is either a script or refused at
// a line and column it has, and a script is read to its end the way the game
// reads it (polls during play, lines typed at prompts), its passing time going
// onto a game clock as the platform's does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/game_clock.h"
#include "platform/key_script.h"

using namespace grendara;

namespace {

// Polls before everything left is typed: a few idle turns' worth, enough to
// mix polls and typing, few enough to keep each run short.
constexpr long kPollBudget = 20000;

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

  GameClock clock(script.clockAtStart.value_or(0));
  const auto passTime = [&clock](double micros) { clock.advance(micros); };
  KeyScriptReader reader(std::move(script));
  // Play polls until Enter; the prompt that follows takes a line up to the
  // next Enter; then play polls again.
  long polls = 0;
  bool typing = false;
  for (;;) {
    const bool poll = !typing && polls < kPollBudget;
    const auto key = poll ? reader.poll(passTime) : reader.nextTyped(passTime);
    if (!key) break;
    if (poll) ++polls;
    if (!poll) FUZZ_CHECK(!key->empty());
    if (*key == kEnterKey) typing = !typing;
  }
  FUZZ_CHECK(reader.exhausted());
  FUZZ_CHECK(!reader.poll(passTime) && !reader.nextTyped(passTime));

  FUZZ_CHECK(clock.micros() >= 0);
  const std::int64_t tick = clock.tickOfDay();
  FUZZ_CHECK(tick >= 0 && tick < static_cast<std::int64_t>(kTicksPerDay));
  const float seconds = clock.secondsOfDay();
  FUZZ_CHECK(seconds >= 0 && seconds < kSecondsPerDay);
  return 0;
}
