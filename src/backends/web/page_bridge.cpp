// The page's side of the web backend, in the page's own JavaScript. The page
// (page.js) puts its services at globalThis.grendaraPage before the game starts.
#include "backends/web/page_bridge.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>

#include "backends/web/page_saves.h"

namespace grendara::page {
namespace {

// The longest text taken from the address or the storage: far more keys than any game needs.
constexpr int kTextLimit = 4 << 20;

// The JavaScript stays as written: the formatter would break its arrows.
// clang-format off
EM_JS(double, jsNow, (), { return performance.now(); });

EM_ASYNC_JS(void, jsWaitForKey, (int millis, int untilFrame), {
  Module.grendaraWakeAtFrame = untilFrame != 0;
  await new Promise((resolve) => {
    const timer = setTimeout(resolve, millis);
    Module.grendaraWake = () => {
      clearTimeout(timer);
      resolve();
    };
  });
  Module.grendaraWake = null;
});

EM_ASYNC_JS(void, jsYield, (), {
  await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(0);
  });
});

EM_JS(void, jsWake, (), {
  if (Module.grendaraWake) Module.grendaraWake();
});

// Each picture asks for the next animation frame, which opens the way for the
// next picture and wakes a waiting game that holds one back.
EM_JS(void, jsShowPicture,
      (const std::uint8_t* rgba, int width, int height, int top, int bottom), {
  globalThis.grendaraPage.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width,
                                      height, top, bottom);
  Module.grendaraShownAt = performance.now();
  Module.grendaraFrameOpen = false;
  requestAnimationFrame(() => {
    Module.grendaraFrameOpen = true;
    if (Module.grendaraWake && Module.grendaraWakeAtFrame) Module.grendaraWake();
  });
});

// A hidden page shows no frames: after a tenth of a second the way is open.
EM_JS(int, jsFrameOpen, (), {
  return Module.grendaraFrameOpen !== false || performance.now() - Module.grendaraShownAt > 100;
});

EM_JS(void, jsToggleFullscreen, (), { globalThis.grendaraPage.toggleFullscreen(); });
EM_JS(void, jsSaveScreenshot, (), { globalThis.grendaraPage.saveScreenshot(); });
EM_JS(int, jsPaused, (), { return globalThis.grendaraPage.paused() ? 1 : 0; });
EM_JS(void, jsTogglePause, (), { globalThis.grendaraPage.togglePause(); });
EM_JS(void, jsBeep, (), { globalThis.grendaraPage.beep(); });
EM_JS(void, jsLoadMusic, (const char* bytes, int size),
      { globalThis.grendaraPage.music.load(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, jsStartMusic, (), { globalThis.grendaraPage.music.start(); });
EM_JS(void, jsStopMusic, (), { globalThis.grendaraPage.music.stop(); });
EM_JS(void, jsSetMusicVolume, (int volume), { globalThis.grendaraPage.music.setVolume(volume); });

// kind 0: an address parameter, 1: a stored setting, 2: the name of the address's key script.
// The length in UTF-8 bytes, -1 when there is none.
EM_JS(int, jsTextLength, (int kind, const char* name, int size), {
  const key = UTF8ToString(name, size);
  const text = kind == 0   ? new URLSearchParams(location.search).get(key)
               : kind == 1 ? localStorage.getItem("grendara." + key)
                           : (Module.grendaraScript ? Module.grendaraScript.name : null);
  if (text == null) return -1;
  Module.grendaraText = text;
  return lengthBytesUTF8(text);
});

EM_JS(void, jsTextCopy, (char* buffer, int size), {
  stringToUTF8(Module.grendaraText, buffer, size);
  Module.grendaraText = null;
});

EM_ASYNC_JS(void, jsMountSaves, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdirTree(path);
  FS.mount(IDBFS, {}, path);
  await new Promise(
      (resolve) => FS.syncfs(
                        true, (error) => {
                          if (error)
                            console.warn("grendara: the saved games could not be read in:", error);
                          resolve();
                        }));
});

EM_ASYNC_JS(void, jsSyncSaves, (), {
  await new Promise((resolve) => FS.syncfs(
                                      false, (error) => {
                                        if (error)
                                          console.warn("grendara: the save could not be stored:",
                                                       error);
                                        resolve();
                                      }));
});

// The address's key script as page.js read it: -1 when there is none, else its size in bytes;
// then whether it came as text, and its bytes, which the page lets go of once copied.
EM_JS(int, jsScriptSize, (), {
  return Module.grendaraScript ? Module.grendaraScript.bytes.length : -1;
});
EM_JS(int, jsScriptIsText, (), { return Module.grendaraScript.text ? 1 : 0; });
EM_JS(void, jsScriptCopy, (char* buffer), {
  HEAPU8.set(Module.grendaraScript.bytes, buffer);
  Module.grendaraScript.bytes = new Uint8Array(0);
});

EM_JS(void, jsPublishResult, (const char* state, int stateSize, const char* png, int pngSize,
                              int status), {
  const bytes = HEAPU8.subarray(png, png + pngSize);
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  window.grendaraResult = {
    state : JSON.parse(UTF8ToString(state, stateSize)),
    screenshot : "data:image/png;base64," + btoa(binary),
    status,
  };
});

EM_JS(void, jsPublishError, (const char* line, int size, int status), {
  window.grendaraResult =
      Object.assign({}, window.grendaraResult, {error : UTF8ToString(line, size), status});
});

EM_JS(void, jsShowMessage, (const char* line, int size),
      { globalThis.grendaraPage.showMessage(UTF8ToString(line, size)); });
EM_JS(void, jsGameEnded, (), { globalThis.grendaraPage.gameEnded(); });
// clang-format on

int millis(std::int64_t micros) {
  // Rounded up, so a wait never ends just short of its time.
  return static_cast<int>(std::clamp<std::int64_t>((micros + 999) / 1000, 0, INT_MAX));
}

std::optional<std::string> text(int kind, std::string_view name) {
  const int length = jsTextLength(kind, name.data(), static_cast<int>(name.size()));
  if (length < 0 || length > kTextLimit) return std::nullopt;
  std::string value(static_cast<std::size_t>(length) + 1, '\0');
  jsTextCopy(value.data(), length + 1);
  value.resize(static_cast<std::size_t>(length));
  return value;
}

}  // namespace

std::int64_t realMicros() {
  return static_cast<std::int64_t>(jsNow() * 1000.0);
}

void sleepMicros(std::int64_t micros) {
  emscripten_sleep(static_cast<unsigned>(millis(micros)));
}

void yieldToPage() {
  jsYield();
}

void waitForKey(std::int64_t micros, bool untilFrame) {
  jsWaitForKey(millis(micros), untilFrame ? 1 : 0);
}

void wakeWaiter() {
  jsWake();
}

void showPicture(const std::uint8_t* rgba, int width, int height, int top, int bottom) {
  jsShowPicture(rgba, width, height, top, bottom);
}

bool frameOpen() {
  return jsFrameOpen() != 0;
}

void toggleFullscreen() {
  jsToggleFullscreen();
}

void saveScreenshot() {
  jsSaveScreenshot();
}

bool paused() {
  return jsPaused() != 0;
}

void togglePause() {
  jsTogglePause();
}

void beep() {
  jsBeep();
}

void loadMusic(const std::string& bytes) {
  jsLoadMusic(bytes.data(), static_cast<int>(bytes.size()));
}

void startMusic() {
  jsStartMusic();
}

void stopMusic() {
  jsStopMusic();
}

void setMusicVolume(int volume) {
  jsSetMusicVolume(volume);
}

std::optional<std::string> addressParameter(std::string_view name) {
  return text(0, name);
}

std::optional<std::string> storedSetting(std::string_view name) {
  return text(1, name);
}

void mountSaves(const std::string& folder) {
  jsMountSaves(folder.c_str());
  offerSaves(folder);
}

void syncSaves() {
  jsSyncSaves();
}

std::optional<LinkScript> linkScript(std::size_t limit) {
  const int size = jsScriptSize();
  if (size < 0) return std::nullopt;
  LinkScript script;
  script.name = text(2, "").value_or("");
  script.text = jsScriptIsText() != 0;
  script.size = static_cast<std::size_t>(size);
  if (script.size <= limit) {
    script.bytes.resize(script.size);
    jsScriptCopy(script.bytes.data());
  }
  return script;
}

void publishResult(const std::string& stateJson, const std::string& png, int status) {
  jsPublishResult(stateJson.data(), static_cast<int>(stateJson.size()), png.data(),
                  static_cast<int>(png.size()), status);
}

void publishError(const std::string& line, int status) {
  jsPublishError(line.data(), static_cast<int>(line.size()), status);
}

void showMessage(const std::string& line) {
  jsShowMessage(line.data(), static_cast<int>(line.size()));
}

void gameEnded() {
  jsGameEnded();
}

}  // namespace grendara::page
