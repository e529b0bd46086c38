// Process entry: start-up, the frame loop, then teardown and the hand-over.
// The loop runs on SDL's millisecond clock, waits the machine's way and shows
// a batch only when one of its fills painted something.
#include <SDL.h>

#include "app/app.h"
#include "app/frame_loop.h"
#include "display/picture.h"
#include "machine/screen.h"
#include "machine/wait.h"

namespace {

const LoopPlatform SdlLoopPlatform = {
    [] { return static_cast<uint32_t>(SDL_GetTicks()); },
    waitForTick,
    [] {
        if (takePictureChanged()) screenPresent();
    },
};

}  // namespace

int main() {
    startup();
    runFrameLoop(SdlLoopPlatform);
    teardown();
    return 0;
}
