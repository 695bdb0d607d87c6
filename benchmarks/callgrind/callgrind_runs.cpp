// One idle turn, or one inferno blast, and nothing more, for callgrind to
// count the instructions of: repeatable figures to hold a speed-up against.
// Under valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect=grendara_measured, exactly the one call is counted;
// everything before it (the fonts, the new game, the turns that settle it) is
// left out.
// Usage: grendara_bench_callgrind idle-turn|inferno-blast
#include <cstdio>
#include <cstring>

#include "bears/weapons.h"
#include "bench_game.h"

namespace {

grendara::Game* measuredGame = nullptr;
void (*measuredRun)(grendara::Game&) = nullptr;

}  // namespace

// The call callgrind counts; never inlined, so its name is there to toggle on.
extern "C" __attribute__((noinline)) void grendara_measured() {
  measuredRun(*measuredGame);
}

int main(int argc, char** argv) {
  using namespace grendara;
  const char* what = argc == 2 ? argv[1] : "";
  bench::BenchGame g;
  // The first turns draw what later turns only draw over.
  for (int i = 0; i < 10; ++i) bench::playIdleTurn(g.game);
  if (std::strcmp(what, "idle-turn") == 0) {
    measuredRun = [](Game& game) { bench::playIdleTurn(game); };
  } else if (std::strcmp(what, "inferno-blast") == 0) {
    bench::bearInTheForest(g.game);
    measuredRun = infernoBlast;
  } else {
    std::fprintf(stderr, "usage: grendara_bench_callgrind idle-turn|inferno-blast\n");
    return 2;
  }
  measuredGame = &g.game;
  grendara_measured();
  return 0;
}
