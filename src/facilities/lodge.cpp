// The hunters' lodges: the gun refilled, and a way home. Not open yet.
#include "facilities/facilities.h"

namespace grendara {

AfterVisit visitLodge(Game&) {
  return AfterVisit::backToMovement;
}

}  // namespace grendara
