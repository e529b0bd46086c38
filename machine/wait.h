// How the frame loop waits while no tick is due. Main thread only.
#pragma once
#include <cstdint>

// Called between readings of the clock, `remaining` milliseconds (1 or more)
// before the first reading at which the next tick is due. The device returns
// at once after SDL_Delay(0), polling, so the tick starts as soon as it is due;
// a desktop sleeps until shortly before, so that a waiting game costs no CPU,
// and the tick still starts within about a millisecond of its due time.
void waitForTick(uint32_t remaining);
