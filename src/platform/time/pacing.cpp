// Scaling of the pacing figures for --speed.
#include "platform/time/pacing.h"

namespace grendara {

// A figure declared outside the list would keep its speed-100 value at any --speed.
#define GRENDARA_COUNT_FIGURE(name, value) +1
static_assert(sizeof(Pacing) == sizeof(double) * (0 GRENDARA_PACING_FIGURES(GRENDARA_COUNT_FIGURE)),
              "every pacing figure belongs in GRENDARA_PACING_FIGURES");
#undef GRENDARA_COUNT_FIGURE

Pacing scaledPacing(int speedPercent) {
  Pacing p = kPacing;
  if (speedPercent <= 0 || speedPercent == 100) return p;
  const double f = 100.0 / speedPercent;
#define GRENDARA_SCALE_FIGURE(name, value) p.name *= f;
  GRENDARA_PACING_FIGURES(GRENDARA_SCALE_FIGURE)
#undef GRENDARA_SCALE_FIGURE
  return p;
}

}  // namespace grendara
