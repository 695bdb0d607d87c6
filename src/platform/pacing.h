// How much game time everything costs: one table of pacing figures. The game
// clock advances by these amounts; the window keeps the clock in step with
// real time, headless runs only count it.
#pragma once

#include <cstdint>

namespace grendara {

// All figures in microseconds of game time at speed 100.
struct Pacing {
  // One read of the keyboard during play: 5001 empty polls make an idle turn of
  // about a quarter of a second.
  double keyPoll = 50;
  // One pass of an empty counting loop (damage flash, star pause, preview pauses).
  double countingPass = 15;
  // The muzzle flash stays on the screen this long, longer with plasma.
  double muzzleFlash = 80000;
  double muzzleFlashPlasma = 120000;
  // Drawing: a fixed price per call plus a price per pixel touched. Ellipses
  // and flood fills are the slow primitives of the old console, so long effects
  // build up visibly: an inferno blast takes about 1.5 s, the rocket rings about
  // 0.5 s, a kill splatter about 0.3 s, a flamethrower burst about 0.2 s, a
  // forest painting about 0.2 s; a turn's status lines, sight and minimap a few ms.
  double ellipseCall = 100;
  double ellipsePixel = 6;
  double fillCall = 1700;
  double fillPixel = 1;
  double boxCall = 50;
  double boxPixel = 0.5;
  double lineCall = 50;
  double linePixel = 0.5;
  double plotCall = 2;
  double textCell = 10;
  double blockCall = 20;
  double blockPixel = 0.2;
  double turtleMove = 30;
  double clearScreen = 200;
  double setScreenMode = 1000;
};

// The figures at speed 100.
inline constexpr Pacing kPacing{};

// The same table scaled for --speed PERCENT (200 runs twice as fast).
Pacing scaledPacing(int speedPercent);

}  // namespace grendara
