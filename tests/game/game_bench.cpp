// Not a test: times the game's heaviest work per tick on the real screen under
// the dummy video driver. Build Release and run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/frame_loop.h"
#include "game/levels.h"
#include "game/play.h"
#include "game/setup.h"
#include "game/state.h"
#include "tests/game/driver.h"

namespace {

// A whole board: every segment out, the digits, the platforms, the lanes. The
// tick after a pause does this once.
void BM_SetupLevel(benchmark::State& state) {
    resetGame();
    level = static_cast<int32_t>(state.range(0));
    lives = 5;
    levelSelectUsed = 0;
    for (auto _ : state) setupLevel();
}
BENCHMARK(BM_SetupLevel)->Arg(0)->Arg(50)->Arg(119);

// A Playing tick of a busy level, figure on the bank: lanes, six cycling
// platforms and their fins, the blink service, the input sample.
void BM_PlayingTick(benchmark::State& state) {
    resetGame();
    setUpLevel(119, 3, 1001);
    for (auto _ : state) {
        runTick();
        if (playPhase != Playing) setUpLevel(119, 3, frameCounter + 1);
    }
}
BENCHMARK(BM_PlayingTick);

void BM_GenerateLevelCode(benchmark::State& state) {
    int32_t lev = 120;
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateLevelCode(lev));
        lev = lev < 400 ? lev + 1 : 120;
    }
}
BENCHMARK(BM_GenerateLevelCode);

}  // namespace
