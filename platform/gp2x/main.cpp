// The GP2X's process entry: start-up, the frame loop, then teardown and the
// hand-over to the menu, as app/main.cpp, but with the machine's own sound:
// OSS written from the loop's wait (platform/gp2x/wait.cpp) in place of SDL's
// audio thread, which Linux 2.4's LinuxThreads would have to start.
#include <SDL.h>

#include "app/app.h"
#include "app/frame_loop.h"
#include "display/picture.h"
#include "platform/gp2x/sound.h"
#include "platform/screen.h"
#include "platform/wait.h"

namespace {

const LoopPlatform Gp2xLoopPlatform = {
    [] { return static_cast<uint32_t>(SDL_GetTicks()); },
    waitForTick,
    [] {
        if (takePictureChanged()) screenPresent();
    },
};

}  // namespace

int main() {
    openFace();
    // Last, so that nothing can sound during the self-test.
    soundOpen();
    runFrameLoop(Gp2xLoopPlatform);
    teardown();
    return 0;
}
