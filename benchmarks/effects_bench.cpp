// The compute time of every long drawing the game makes: the scene paintings,
// the bears, the splatters, the rocket rings, the flamethrower burst, the
// inferno blast and the preview's melting. Each one is timed alone over the
// picture it is drawn on in play, put back before every iteration; the game
// clock only counts, so the pacing it charges costs nothing here.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bears/firing.h"
#include "bears/weapons.h"
#include "bench_game.h"
#include "screens/preview.h"
#include "world/painters.h"

namespace grendara::bench {
namespace {

// Times `draw` alone, iteration after iteration, each time starting from the
// screen and the state the game had when this was called.
template <class Draw>
void timeFromHere(benchmark::State& state, BenchGame& g, Draw draw) {
  const Framebuffer picture = g.platform.screen();
  const GameState values = g.game.state;
  for (auto _ : state) {
    g.platform.screen() = picture;
    g.game.state = values;
    const auto start = std::chrono::steady_clock::now();
    draw();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_PaintScene(benchmark::State& state, void (*paint)(Platform&)) {
  BenchGame g;
  g.platform.clearScreen();
  timeFromHere(state, g, [&] { paint(g.platform); });
}
BENCHMARK_CAPTURE(BM_PaintScene, plain, paintPlain)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintScene, forest, paintForest)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintScene, woods, paintWoods)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintScene, snowfield, paintSnowfield)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintScene, space, paintSpace)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DrawBear(benchmark::State& state) {
  BenchGame g;
  const int kind = static_cast<int>(state.range(0));
  standWhereItComesOut(g.game, *findKind(kind));
  timeFromHere(state, g, [&] { drawBear(g.game, kind); });
}
BENCHMARK(BM_DrawBear)->DenseRange(1, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Over the bear it covers.
void BM_KillSplatter(benchmark::State& state) {
  BenchGame g;
  const BearKind& kind = *findKind(static_cast<int>(state.range(0)));
  standWhereItComesOut(g.game, kind);
  drawBear(g.game, kind.number);
  timeFromHere(state, g, [&] { killSplatter(g.game, kind); });
}
BENCHMARK(BM_KillSplatter)->DenseRange(1, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RocketRings(benchmark::State& state) {
  BenchGame g;
  bearInTheForest(g.game);
  g.game.state.rocketMode = 1;
  timeFromHere(state, g, [&] { rocketShot(g.game); });
}
BENCHMARK(BM_RocketRings)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FlamethrowerBurst(benchmark::State& state) {
  BenchGame g;
  bearInTheForest(g.game);
  timeFromHere(state, g, [&] { flamethrowerBurst(g.game); });
}
BENCHMARK(BM_FlamethrowerBurst)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_InfernoBlast(benchmark::State& state) {
  BenchGame g;
  bearInTheForest(g.game);
  timeFromHere(state, g, [&] { infernoBlast(g.game); });
}
BENCHMARK(BM_InfernoBlast)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The 3000 slides of the preview's last picture, on its 256-colour screen.
void BM_PreviewMelt(benchmark::State& state) {
  BenchGame g;
  Platform& p = g.platform;
  p.setScreenMode(13);
  p.floodFill(1, 1, 2);
  for (int i = 0; i < 50; ++i) {
    const int x = p.rollDie(640), y = p.rollDie(350);
    p.drawEllipse(x, y, 100, 4);
    p.floodFill(x, y, 4);
  }
  timeFromHere(state, g, [&] { meltPicture(p); });
}
BENCHMARK(BM_PreviewMelt)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grendara::bench
