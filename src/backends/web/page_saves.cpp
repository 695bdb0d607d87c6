// The page's saves folder for saves.js: read, listed and written through the
// page's file system, and stored in the browser's storage after a write, as
// the game's own saves are.
#include "backends/web/page_saves.h"

#include <emscripten.h>

namespace grendara::page {
namespace {

// The JavaScript stays as written: the formatter would break its arrows.
// clang-format off
EM_JS(void, jsOfferSaves, (const char* where), {
  const folder = UTF8ToString(where);
  const path = (name) => folder + "/" + name;
  // A save's name is a file's name in the folder itself: no folder of its own, nothing hidden
  // (the game's half-written saves are), printable ASCII as the game's prompt types it.
  const fits = (name) => /^[\x20-\x7e]{1,255}$/.test(name) && !name.includes("/") &&
                         !name.startsWith(".");
  globalThis.grendaraSaves = {
    fits,
    names() {
      return FS.readdir(folder)
          .filter((name) => fits(name) && FS.isFile(FS.stat(path(name)).mode))
          .sort();
    },
    has(name) {
      return fits(name) && FS.analyzePath(path(name)).exists;
    },
    read(name) {
      return FS.readFile(path(name));
    },
    write(name, bytes) {
      FS.writeFile(path(name), bytes);
      return new Promise((resolve, reject) => FS.syncfs(false, (error) => error ? reject(error)
                                                                                 : resolve()));
    },
  };
});
// clang-format on

}  // namespace

void offerSaves(const std::string& folder) {
  jsOfferSaves(folder.c_str());
}

}  // namespace grendara::page
