// Scaling of the pacing figures for --speed.
#include "platform/pacing.h"

#include <initializer_list>

namespace grendara {

// Multiplies a copy of the speed-100 costs by 100 / speedPercent, so 200 halves them; zero or less
// leaves them unscaled.
Pacing scaledPacing(int speedPercent) {
  Pacing p = kPacing;
  if (speedPercent <= 0 || speedPercent == 100) return p;
  const double f = 100.0 / speedPercent;
  // A figure added to Pacing must be listed here too, or it stays unscaled.
  for (double* figure :
       {&p.keyPoll, &p.countingPass, &p.muzzleFlash, &p.muzzleFlashPlasma, &p.ellipseCall,
        &p.ellipsePixel, &p.fillCall, &p.fillPixel, &p.boxCall, &p.boxPixel, &p.lineCall,
        &p.linePixel, &p.plotCall, &p.textCell, &p.blockCall, &p.blockPixel, &p.turtleMove,
        &p.clearScreen, &p.setScreenMode}) {
    *figure *= f;
  }
  return p;
}

}  // namespace grendara
