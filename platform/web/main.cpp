// The browser's loop driver: start-up, then one call per wake-up that runs the
// ticks due by then and shows the face if it changed. The page never blocks,
// so nothing here waits: the self-test's second and the 20 ms schedule are both
// kept by reading the clock at each call. Main thread only.
//
// The calls come from timers set for the next due tick, not from animation
// frames: a browser that is woken only when there is a tick to run, and asked
// for a frame only when the face changed, keeps the page nearly idle. Attract
// mode wakes for every fourth tick and runs the four together: it is silent,
// its picture changes a few times a second and shows at most 60 ms late, and
// a press of Start wakes the loop at once (webWake).
//
// Two things differ from the other machines. A hidden tab or a sleeping
// machine runs no ticks; on return the missed ticks are dropped rather than
// run in one burst, so the game resumes where it stood. And a page has no menu
// to hand over to: quit ends the game in progress and goes back to attract
// mode; the player leaves by closing the tab.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>

#include "app/app.h"
#include "app/frame_loop.h"
#include "display/picture.h"
#include "game/play.h"
#include "machine/audio.h"
#include "machine/screen.h"
#include "platform/web/sound.h"
#include "sound/notes.h"

namespace {

constexpr uint32_t SelfTestMilliseconds = 1000;
// Past this much lateness the ticks stopped (a hidden tab, a sleeping
// machine, a page blocked) rather than merely came late: the schedule moves
// to now.
constexpr int32_t ResumeAfterMilliseconds = 250;
constexpr uint32_t AttractTicksPerWake = 4;

uint32_t faceShownAt = 0;
bool running = false;
bool inGame = false;
uint32_t ticksRun = 0;

// The browser's monotonic clock in milliseconds, modulo 2^32 like SDL's; the
// wall clock could step backwards and stall the schedule.
uint32_t readClock() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

// The next call comes after this many milliseconds.
void wakeIn(int32_t milliseconds) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, milliseconds > 0 ? milliseconds : 0);
}

// Sleeps until the next tick is due; in attract mode, until the fourth is.
void wakeForTicks(uint32_t now) {
    const uint32_t ticks = inGame ? 1 : AttractTicksPerWake;
    wakeIn(static_cast<int32_t>(nextTickTime + (ticks - 1) * TickMilliseconds - now) + 1);
}

bool pageHidden() {
    EmscriptenVisibilityChangeEvent visibility;
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
}

// A hidden page's loop stops altogether, and starts again when the page shows.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* visibility, void*) {
    if (!visibility->hidden) emscripten_resume_main_loop();
    return EM_FALSE;
}

// clang-format off
EM_JS(void, tellPageInGame, (int playing), {
    if (Module['onGameChanged']) Module['onGameChanged'](!!playing);
});
// clang-format on

void frame() {
    const uint32_t now = readClock();
    if (!running) {
        if (now - faceShownAt < SelfTestMilliseconds) {
            wakeIn(static_cast<int32_t>(faceShownAt + SelfTestMilliseconds - now) + 1);
            return;
        }
        startFrameLoop(now);
        running = true;
        wakeForTicks(now);
        return;
    }
    if (pageHidden()) {
        emscripten_pause_main_loop();
        return;
    }
    if (static_cast<int32_t>(now - nextTickTime) > ResumeAfterMilliseconds) nextTickTime = now - 1;
    if (tickDue(now)) {
        const uint32_t before = frameCounter;
        const bool playing = runDueTicks(readClock);
        ticksRun += frameCounter - before;
        if (!playing) {
            // Quit: the game in progress ends, its sound with it.
            clearNotes();
            startFrameLoop(now);
        }
        if (takePictureChanged()) screenPresent();
        if (inGame != (currentHandler == playTick)) {
            inGame = !inGame;
            tellPageInGame(inGame);
        }
    }
    wakeForTicks(readClock());
}

}  // namespace

extern "C" {
// For the page's tests: ticks run since the frame loop started.
EMSCRIPTEN_KEEPALIVE uint32_t webTicksRun() { return ticksRun; }

// For the page: the player pressed something. The loop runs at once instead
// of at its timer, so that attract mode, which wakes less often, starts a game
// as soon as Start goes down; a call with no tick due runs none.
EMSCRIPTEN_KEEPALIVE void webWake() {
    if (!running || pageHidden()) return;
    wakeIn(0);
    emscripten_resume_main_loop();
}
}

int main() {
    openFace();
    faceShownAt = readClock();
    audioOpen();
    // The first call comes with the next animation frame; each call then sets
    // the timer for the next.
    emscripten_set_main_loop(frame, 0, 0);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    return 0;
}
