// The recording and the replay handed between the game and the page's replay.js.
#include "backends/web/page_replay.h"

#include <emscripten.h>

#include <algorithm>

namespace grendara::page {
namespace {

// The JavaScript stays as written: the formatter would break its arrows.
// clang-format off
EM_JS(void, jsKeepRecorded, (const char* text, int size), {
  if (globalThis.grendaraReplay) globalThis.grendaraReplay.recorded(HEAPU8.slice(text, text + size));
});

// The replay's length in bytes and its pace, -1 when there is none; its bytes wait for jsReplayCopy.
EM_JS(int, jsReplayLength, (int* pace), {
  const replay = globalThis.grendaraReplay ? globalThis.grendaraReplay.take() : null;
  if (!replay) return -1;
  HEAP32[pace >> 2] = replay.pace;
  Module.grendaraReplayBytes = replay.bytes;
  return replay.bytes.length;
});

EM_JS(void, jsReplayCopy, (char* buffer), {
  HEAPU8.set(Module.grendaraReplayBytes, buffer);
  Module.grendaraReplayBytes = null;
});

EM_JS(void, jsReplayEnded, (const char* state, int stateSize, const char* png, int pngSize), {
  if (globalThis.grendaraReplay) globalThis.grendaraReplay.ended(UTF8ToString(state, stateSize),
                                   HEAPU8.slice(png, png + pngSize));
});

EM_JS(void, jsReplayRefused, (const char* line, int size), {
  if (globalThis.grendaraReplay) globalThis.grendaraReplay.refused(UTF8ToString(line, size));
});
// clang-format on

}  // namespace

void keepRecorded(std::string_view text) {
  jsKeepRecorded(text.data(), static_cast<int>(text.size()));
}

std::optional<Replay> takeReplay() {
  int pace = 1;
  const int length = jsReplayLength(&pace);
  if (length < 0) return std::nullopt;
  Replay replay;
  replay.pace = std::max(pace, 1);
  replay.script.resize(static_cast<std::size_t>(length));
  if (length > 0) jsReplayCopy(replay.script.data());
  return replay;
}

void replayEnded(const std::string& stateJson, const std::string& png) {
  jsReplayEnded(stateJson.data(), static_cast<int>(stateJson.size()), png.data(),
                static_cast<int>(png.size()));
}

void replayRefused(const std::string& line) {
  jsReplayRefused(line.data(), static_cast<int>(line.size()));
}

}  // namespace grendara::page
