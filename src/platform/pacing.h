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
  // (inferno blast, rocket rings, splatters, flamethrower) build up visibly.
  double ellipseCall = 900;
  double ellipsePixel = 4;
  double fillCall = 1100;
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
