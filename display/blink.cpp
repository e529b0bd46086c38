// The blink list: segments that flash, toggled by the frame loop. Main thread only.
#include "display/blink.h"

#include "display/segments.h"
#include "run/run.h"

BlinkList blinkList;

void blinkAdd(int32_t segment, uint32_t period) {
    if (blinkList.count == BlinkCapacity) return;
    blinkList.entries[blinkList.count++] = {segment, period, frameCounter};
}

void blinkRemove(int32_t segment) {
    bool found = false;
    for (int32_t i = 0; i < blinkList.count; ++i) {
        if (blinkList.entries[i].segment == segment) found = true;
        if (found && i + 1 < blinkList.count) blinkList.entries[i] = blinkList.entries[i + 1];
    }
    if (found) --blinkList.count;
}

void blinkClear() { blinkList.count = 0; }

void serviceBlinks() {
    for (int32_t i = 0; i < blinkList.count; ++i) {
        const BlinkEntry& entry = blinkList.entries[i];
        // Start minus counter, unsigned: this fixes the phase, so that the first
        // interval after the adding tick lasts 2^32 mod period ticks.
        const uint32_t d = entry.startFrame - frameCounter;
        if (d % entry.period == 0) segmentToggle(entry.segment);
    }
}
