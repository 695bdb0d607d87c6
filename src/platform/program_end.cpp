// The request to end the run, as a signal handler may make it.
#include <csignal>

#include "platform/backend.h"

namespace grendara {
namespace {

volatile std::sig_atomic_t endRequested = 0;

}  // namespace

void requestProgramEnd() {
  endRequested = 1;
}

bool programEndRequested() {
  return endRequested != 0;
}

void endIfRequested() {
  if (programEndRequested()) throw ProgramEnd{0};
}

}  // namespace grendara
