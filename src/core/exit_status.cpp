// The line the program ends with when it cannot run as asked.
#include "core/exit_status.h"

namespace grendara {

int failWith(std::ostream& errors, const std::string& message, int status) {
  errors << "grendara: " << message << '\n';
  return status;
}

}  // namespace grendara
