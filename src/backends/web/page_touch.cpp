// The way in for the keys of the page's touch pad and system keyboard, and
// the prompts told to the page.
#include "backends/web/page_touch.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "platform/input/key_map.h"
#include "platform/input/key_script.h"

namespace grendara::page {
namespace {

std::function<bool(const std::string&)>& listener() {
  static std::function<bool(const std::string&)> take;
  return take;
}

// The JavaScript stays as written: the formatter would break its arrows.
// clang-format off
EM_JS(void, jsListenToPageKeys, (), {
  globalThis.grendaraKey = (code) => _grendara_page_key(code) != 0;
});
EM_JS(void, jsStopListeningToPageKeys, (), { globalThis.grendaraKey = null; });
EM_JS(void, jsPromptOpened, (int number), { if (globalThis.grendaraTouch) globalThis.grendaraTouch.promptOpened(number != 0); });
EM_JS(void, jsPromptClosed, (), { if (globalThis.grendaraTouch) globalThis.grendaraTouch.promptClosed(); });
// clang-format on

}  // namespace

std::optional<std::string> pageKey(int code) {
  if (code == 13) return std::string(kEnterKey);
  if (code == 8) return std::string(kBackspaceKey);
  if (code < 0x20 || code > 0x7e) return std::nullopt;
  const std::vector<std::string> keys = keysFromText(std::string(1, static_cast<char>(code)));
  if (keys.size() != 1) return std::nullopt;
  return keys.front();
}

void listenToPageKeys(std::function<bool(const std::string&)> take) {
  listener() = std::move(take);
  jsListenToPageKeys();
}

void stopListeningToPageKeys() {
  jsStopListeningToPageKeys();
  listener() = nullptr;
}

void promptOpened(bool number) {
  jsPromptOpened(number ? 1 : 0);
}

void promptClosed() {
  jsPromptClosed();
}

}  // namespace grendara::page

// Called by the page's touch.js for each key its controls press: 0 when the
// keyboard buffer is full and the key should come again later, else 1.
extern "C" EMSCRIPTEN_KEEPALIVE int grendara_page_key(int code) {
  using namespace grendara::page;
  const auto key = pageKey(code);
  if (!key || !listener()) return 1;
  return listener()(*key) ? 1 : 0;
}
