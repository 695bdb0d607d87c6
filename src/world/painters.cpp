// The landscape painters.
#include "world/painters.h"

namespace grendara {

void paintPlain(Platform& p) {
  p.fillBox(0, 0, 640, 129, 9);
  p.fillBox(0, 130, 640, 149, 8);
}

}  // namespace grendara
