// The frame loop: ticks of 20 ms with catch-up and one flip per batch.
// Main thread only.
#include "app/frame_loop.h"

#include "display/blink.h"
#include "game/attract.h"
#include "input/input.h"

uint32_t nextTickTime = 0;

bool runTick() {
    ++frameCounter;
    app->input->update();
    if (app->input->query(Held, ActionQuit)) return false;
    currentHandler();
    serviceBlinks();
    return true;
}

void startFrameLoop(uint32_t now) {
    currentHandler = enterAttract;
    frameCounter = 0;
    nextTickTime = now + TickMilliseconds;
}

bool tickDue(uint32_t now) { return static_cast<int32_t>(now - nextTickTime) > 0; }

bool runDueTicks(uint32_t (*readClock)()) {
    // Every due time the clock has passed gets its own tick, each with its own
    // input sample; the schedule advances from the due time, not the clock, so
    // the long-run rate stays 50 per second. A fresh reading before each tick,
    // so that ticks falling due during the batch run in it too. A batch that
    // has itself lasted MaxBatchMilliseconds ends there: the ticks cost more
    // than the clock gives them, the batch would never end, and the picture
    // would freeze while the game goes on. Ticks that come late but cheap, as
    // after a stall, still run together before one picture.
    const uint32_t start = readClock();
    for (uint32_t now = start; tickDue(now); now = readClock()) {
        if (now - start >= MaxBatchMilliseconds) break;
        nextTickTime += TickMilliseconds;
        if (!runTick()) return false;
    }
    return true;
}

void runFrameLoop(const LoopPlatform& platform) {
    startFrameLoop(platform.readClock());
    for (;;) {
        // The machine decides how to wait: the device polls, so that the tick
        // starts as soon as the clock has passed its due time; others sleep.
        for (uint32_t now = platform.readClock(); !tickDue(now); now = platform.readClock()) {
            platform.idle(nextTickTime + 1 - now);
        }
        if (!runDueTicks(platform.readClock)) return;
        platform.present();
    }
}
