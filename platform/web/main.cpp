// The browser's loop driver: start-up, then one call per animation frame that
// runs the ticks due by then and shows the face. The page never blocks, so
// nothing here waits: the self-test's second and the 20 ms schedule are both
// kept by reading the clock at each frame. Main thread only.
//
// Two things differ from the other machines. A hidden tab or a sleeping
// machine gets no frames; on return the missed ticks are dropped rather than
// run in one burst, so the game resumes where it stood. And a page has no menu
// to hand over to: quit ends the game in progress and goes back to attract
// mode; the player leaves by closing the tab.
#include <emscripten.h>

#include <cstdint>

#include "app/app.h"
#include "app/frame_loop.h"
#include "platform/screen.h"
#include "platform/web/sound.h"
#include "sound/notes.h"

namespace {

constexpr uint32_t SelfTestMilliseconds = 1000;
// Past this much lateness the frames stopped (a hidden tab, a sleeping
// machine) rather than merely came late: the schedule moves to now.
constexpr int32_t ResumeAfterMilliseconds = 250;

uint32_t faceShownAt = 0;
bool running = false;
uint32_t ticksRun = 0;

// The browser's monotonic clock in milliseconds, modulo 2^32 like SDL's; the
// wall clock could step backwards and stall the schedule.
uint32_t readClock() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

void frame() {
    const uint32_t now = readClock();
    if (!running) {
        if (now - faceShownAt < SelfTestMilliseconds) return;
        startFrameLoop(now);
        running = true;
        return;
    }
    if (static_cast<int32_t>(now - nextTickTime) > ResumeAfterMilliseconds) nextTickTime = now - 1;
    if (!tickDue(now)) return;
    const uint32_t before = frameCounter;
    const bool playing = runDueTicks(readClock);
    ticksRun += frameCounter - before;
    if (!playing) {
        // Quit: the game in progress ends, its sound with it.
        clearNotes();
        startFrameLoop(now);
    }
    screenPresent();
}

}  // namespace

extern "C" {
// For the page's tests: ticks run since the frame loop started.
EMSCRIPTEN_KEEPALIVE uint32_t webTicksRun() { return ticksRun; }
}

int main() {
    openFace();
    faceShownAt = readClock();
    openWebAudio();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
