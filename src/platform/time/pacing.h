// How much game time everything costs: one table of pacing figures. The game
// clock advances by these amounts; the window keeps the clock in step with
// real time, headless runs only count it.
#pragma once

namespace grendara {

// Every figure once, in microseconds of game time at speed 100. The table and
// its scaling for --speed are both written from this list.
#define GRENDARA_PACING_FIGURES(F)                                                     \
  /* One read of the keyboard during play: 5001 empty polls make an idle turn of */    \
  /* about a quarter of a second. */                                                   \
  F(keyPoll, 50)                                                                       \
  /* One pass of an empty counting loop (damage flash, star pause, preview pauses). */ \
  F(countingPass, 15)                                                                  \
  /* Drawing: a fixed price per call plus a price per pixel touched. Ellipses and */   \
  /* flood fills are the slow primitives of the old console, so long effects build */  \
  /* up visibly: an inferno blast takes about 1.5 s, the rocket rings about 0.5 s, */  \
  /* a kill splatter about 0.3 s, a flamethrower burst about 0.2 s, a forest */        \
  /* painting about 0.2 s; a turn's status lines, sight and minimap a few ms. */       \
  F(ellipseCall, 100)                                                                  \
  F(ellipsePixel, 6)                                                                   \
  F(fillCall, 1700)                                                                    \
  F(fillPixel, 1)                                                                      \
  F(boxCall, 50)                                                                       \
  F(boxPixel, 0.5)                                                                     \
  F(lineCall, 50)                                                                      \
  F(linePixel, 0.5)                                                                    \
  F(plotCall, 2)                                                                       \
  F(textCell, 10)                                                                      \
  F(blockCall, 20)                                                                     \
  F(blockPixel, 0.2)                                                                   \
  F(turtleMove, 30)                                                                    \
  F(clearScreen, 200)                                                                  \
  F(setScreenMode, 1000)

struct Pacing {
#define GRENDARA_PACING_FIELD(name, value) double name = value;
  GRENDARA_PACING_FIGURES(GRENDARA_PACING_FIELD)
#undef GRENDARA_PACING_FIELD
};

// The figures at speed 100.
inline constexpr Pacing kPacing{};

// The same table scaled for --speed PERCENT (200 runs twice as fast).
Pacing scaledPacing(int speedPercent);

}  // namespace grendara
