// One whole idle turn headless: the status lines, the reload disc, the sight,
// the minimap, the 5001 empty polls of the key wait, the sight's erase and the
// movement step. Its inverse is how many turns a headless run plays a second.
#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace grendara::bench {
namespace {

void BM_IdleTurn(benchmark::State& state) {
  BenchGame g;
  // The first turns draw what later turns only draw over.
  for (int i = 0; i < 10; ++i) playIdleTurn(g.game);
  for (auto _ : state) {
    if (!playIdleTurn(g.game)) {
      state.SkipWithError("an idle turn went somewhere else than the next turn");
      break;
    }
  }
}
BENCHMARK(BM_IdleTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grendara::bench
