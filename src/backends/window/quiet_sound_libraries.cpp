// The libraries come in with SDL and FluidSynth, so their handlers are looked
// up rather than linked.
#include "backends/window/quiet_sound_libraries.h"

#include <dlfcn.h>

namespace grendara {
namespace {

extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
extern "C" void dropGlibMessage(const char*, int, const char*, void*) {}

}  // namespace

void quietSoundLibraries() {
  using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetAlsaHandler = int (*)(AlsaHandler);
  if (void* set = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
    reinterpret_cast<SetAlsaHandler>(set)(dropAlsaMessage);
  using GlibHandler = void (*)(const char*, int, const char*, void*);
  using SetGlibHandler = GlibHandler (*)(GlibHandler, void*);
  if (void* set = dlsym(RTLD_DEFAULT, "g_log_set_default_handler"))
    reinterpret_cast<SetGlibHandler>(set)(dropGlibMessage, nullptr);
}

}  // namespace grendara
