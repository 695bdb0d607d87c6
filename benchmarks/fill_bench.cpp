// The flood fill of the whole view beside a memset of as many bytes: how far
// the fill is from the plain cost of writing the pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/layout.h"
#include "platform/colours.h"
#include "platform/console/framebuffer.h"

namespace grendara::bench {
namespace {

constexpr std::size_t kViewBytes = std::size_t{layout::kViewRight} * layout::kViewBottom;

// The view in one colour over a white separator: each fill recolours all of
// it up to the separator, the next one back again.
void BM_FloodFillView(benchmark::State& state) {
  Framebuffer fb;
  fb.setMode(*screenModeByNumber(8));
  fb.fillBox(0, 0, layout::kViewRight - 1, layout::kViewBottom - 1, colour::lightBlue);
  fb.drawLine(0, layout::kSeparatorY, layout::kViewRight - 1, layout::kSeparatorY, colour::white);
  int fill = colour::green;
  for (auto _ : state) {
    const DrawCost cost = fb.floodFill(320, 75, fill, colour::white);
    if (cost.pixels != static_cast<long>(kViewBytes)) {
      state.SkipWithError("the fill did not cover the view");
      break;
    }
    fill = fill == colour::green ? colour::lightBlue : colour::green;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kViewBytes));
}
BENCHMARK(BM_FloodFillView)->Unit(benchmark::kMicrosecond);

void BM_MemsetView(benchmark::State& state) {
  std::vector<std::uint8_t> view(kViewBytes);
  int fill = colour::green;
  for (auto _ : state) {
    std::memset(view.data(), fill, view.size());
    benchmark::DoNotOptimize(view.data());
    benchmark::ClobberMemory();
    fill = fill == colour::green ? colour::lightBlue : colour::green;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kViewBytes));
}
BENCHMARK(BM_MemsetView)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grendara::bench
