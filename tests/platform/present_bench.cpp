// Not a test: times the desktop's present, the face converted and scaled 3x
// into a 16-bit and a 32-bit display surface, as the window shows it on a
// 1920x1080 desktop; and 4x into 32 bits, full screen there. Build Release and
// run by hand.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "display/picture.h"
#include "display/segments.h"
#include "platform/shared/scale.h"
#include "tests/support/screen.h"

namespace {

// Arguments: bits per pixel, scale.
void BM_ScalePicture(benchmark::State& state) {
    openGameScreen();
    for (int32_t i = 0; i < SegmentCount; i += 3) segmentOn(i);
    const int32_t bits = static_cast<int32_t>(state.range(0)), scale = static_cast<int32_t>(state.range(1));
    SDL_Surface* target = bits == 16 ? SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth * scale, ScreenHeight * scale,
                                                            16, 0xF800, 0x07E0, 0x001F, 0)
                                     : SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth * scale, ScreenHeight * scale,
                                                            32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    for (auto _ : state) {
        scalePicture(app->screen.pixels, app->screen.pitch, target, scale, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{target->pitch} * target->h);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_ScalePicture)->Args({16, 3})->Args({32, 3})->Args({32, 4})->Args({16, 1});

}  // namespace
