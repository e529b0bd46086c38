// The fixed 20 ms tick: its schedule, its body and the loop that runs it.
// Main thread only.
#pragma once
#include <cstdint>

#include "run/run.h"

// Due time of the next tick on SDL's millisecond clock.
extern uint32_t nextTickTime;

constexpr uint32_t TickMilliseconds = 20;
// The longest a batch of ticks runs on the clock before the picture is shown:
// a machine whose ticks cost more than 20 ms still shows one this often.
constexpr uint32_t MaxBatchMilliseconds = 100;

// The body of one tick: advance the counter, sample the buttons, stop when quit
// is held (false, nothing else runs), else call the handler and service the
// blinks (true). The loop calls it for every due tick; tests call it directly.
bool runTick();

// Installs enterAttract, resets the counter and makes the first tick due 20 ms
// after `now`. The loop starts with it; a loop driven from outside calls it once.
void startFrameLoop(uint32_t now);
// Whether the clock reading `now` is past the due time. The clock wraps after
// 49.7 days; the difference is taken modulo 2^32, so a due time just past the
// wrap is still ahead of a reading just before it.
bool tickDue(uint32_t now);
// Runs every tick that is due, back to back, reading the clock before each and
// advancing the schedule by 20 ms each, until none is due or the batch has run
// for MaxBatchMilliseconds (the ticks still due then run in the next batch,
// after the picture). False as soon as a tick ends with quit held. The frame
// loop's batch; a loop driven from outside calls it per frame.
bool runDueTicks(uint32_t (*readClock)());

// What the loop waits on and shows through: SDL's clock, the machine's wait and
// its screen in the game (app/main.cpp); a script in tests. idle is called
// between readings of the clock while no tick is due, with the milliseconds
// left until the first reading at which one is (1 or more).
struct LoopPlatform {
    uint32_t (*readClock)();
    void (*idle)(uint32_t remaining);
    void (*present)();
};

// Installs enterAttract, resets the counter and runs ticks on schedule, catching
// up on missed ones and presenting once per batch: after a stall every missed
// tick runs before one picture, and on a machine too slow for the ticks the
// picture still moves. Returns when quit is held.
void runFrameLoop(const LoopPlatform& platform);
