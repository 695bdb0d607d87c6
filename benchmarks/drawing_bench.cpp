// How fast the framebuffer's drawing operations run, one call at a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/console/framebuffer.h"

namespace grendara {
namespace {

// Returned by value, so each benchmark draws on a framebuffer of its own, set up before its timed
// loop and left out of the figure.
Framebuffer playScreen() {
  Framebuffer fb;
  fb.setMode(*screenModeByNumber(8));
  return fb;
}

void BM_FillBox(benchmark::State& state) {
  Framebuffer fb = playScreen();
  for (auto _ : state) fb.fillBox(0, 0, 640, 129, static_cast<int>(state.iterations() & 15));
}
BENCHMARK(BM_FillBox);

void BM_DrawLine(benchmark::State& state) {
  Framebuffer fb = playScreen();
  for (auto _ : state) fb.drawLine(0, 0, 639, 149, 15);
}
BENCHMARK(BM_DrawLine);

void BM_DrawEllipse(benchmark::State& state) {
  Framebuffer fb = playScreen();
  const double radius = static_cast<double>(state.range(0));
  for (auto _ : state) fb.drawEllipse(320, 75, radius, 15);
}
// From the centre at x 320, radius 499 reaches from -179 to 819, past both sides of the 640-pixel
// screen.
BENCHMARK(BM_DrawEllipse)->Arg(5)->Arg(70)->Arg(499);

void BM_DrawArc(benchmark::State& state) {
  Framebuffer fb = playScreen();
  for (auto _ : state) fb.drawArc(320, 80, 80, 2, 1.0, 2.0);
}
BENCHMARK(BM_DrawArc);

// The inferno blast's element: a disc of radius 20 drawn and filled.
void BM_EllipseAndFill(benchmark::State& state) {
  Framebuffer fb = playScreen();
  int colour = 14;
  for (auto _ : state) {
    // The colour is also the fill's border, so it must differ from the disc left by the last pass,
    // or the fill would start on its own border: 4 first, then 14, then 4.
    colour = colour == 14 ? 4 : 14;
    fb.drawEllipse(320, 75, 20, colour);
    fb.floodFill(320, 75, colour, colour);
  }
}
BENCHMARK(BM_EllipseAndFill);

void BM_FloodFillWholeScreen(benchmark::State& state) {
  Framebuffer fb = playScreen();
  int colour = 1;
  for (auto _ : state) {
    // No outline is drawn here, so only the swap between 2 and 1 gives each pass a whole screen to
    // recolour.
    colour = colour == 1 ? 2 : 1;
    fb.floodFill(10, 10, colour, colour);
  }
}
BENCHMARK(BM_FloodFillWholeScreen);

void BM_Turtle(benchmark::State& state) {
  Framebuffer fb = playScreen();
  for (auto _ : state) {
    // The clear is inside the loop, so its cost is part of the figure.
    fb.clear();
    fb.drawTurtle("c4 bu100 bl100 d20 r10 u20 br20 f20 e20 br10 d20 r10 u20", 15);
  }
}
BENCHMARK(BM_Turtle);

void BM_GrabAndPutBlock(benchmark::State& state) {
  Framebuffer fb;
  fb.setMode(*screenModeByNumber(13));
  std::vector<std::int16_t> buffer(3001);
  for (auto _ : state) {
    fb.grabBlock(100, 100, 148, 148, buffer);
    // One row lower than the grab, so the next grab reads rows this put has changed.
    fb.putBlock(100, 101, buffer);
  }
}
BENCHMARK(BM_GrabAndPutBlock);

}  // namespace
}  // namespace grendara
