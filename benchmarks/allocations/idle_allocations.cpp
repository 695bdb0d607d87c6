// Counts the heap allocations of steady idle turns headless. Every operator
// new of the program is counted; after a few turns to settle, the count must
// not move however many more idle turns are played.
// Usage: grendara_bench_allocations [TURNS]   (default 10000)
// Prints "key value" lines: turns, allocations, bytes, allocating_turns, and
// the allocations of the first tenth of the turns, to tell growth from a one-off.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench_game.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<long> allocatedBytes{0};

void* counted(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return counted(size);
}
void* operator new[](std::size_t size) {
  return counted(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

int main(int argc, char** argv) {
  const long turns = argc > 1 ? std::atol(argv[1]) : 10000;
  if (turns <= 0) {
    std::fprintf(stderr, "usage: grendara_bench_allocations [TURNS]\n");
    return 2;
  }
  grendara::bench::BenchGame g;
  for (int i = 0; i < 10; ++i) grendara::bench::playIdleTurn(g.game);

  const long before = allocations.load(), bytesBefore = allocatedBytes.load();
  long allocatingTurns = 0, inFirstTenth = 0;
  for (long turn = 1; turn <= turns; ++turn) {
    const long at = allocations.load();
    if (!grendara::bench::playIdleTurn(g.game)) {
      std::fprintf(stderr, "grendara_bench_allocations: turn %ld was no idle turn\n", turn);
      return 1;
    }
    if (allocations.load() != at) ++allocatingTurns;
    if (turn == turns / 10) inFirstTenth = allocations.load() - before;
  }
  std::printf("turns %ld\nallocations %ld\nbytes %ld\nallocating_turns %ld\n", turns,
              allocations.load() - before, allocatedBytes.load() - bytesBefore, allocatingTurns);
  std::printf("allocations_first_tenth %ld\n", inFirstTenth);
  return 0;
}
