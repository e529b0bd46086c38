// Blinking segments: entries that the frame loop services once per tick, after
// the state handler. Main thread only.
#pragma once
#include <cstdint>

struct BlinkEntry {
    int32_t segment;      // the segment toggled
    uint32_t period;      // ticks between toggles, at least 1
    uint32_t startFrame;  // frameCounter of the tick that added the entry
};

constexpr int32_t BlinkCapacity = 160;

struct BlinkList {
    int32_t count;                       // live entries, in the order added
    BlinkEntry entries[BlinkCapacity];
};

// Emptied by level set-up and by entering attract mode.
extern BlinkList blinkList;

// Adds an entry that starts in this tick; the segment itself is not touched.
// On a full list the new entry is dropped.
void blinkAdd(int32_t segment, uint32_t period);
// Removes the earliest entry of the segment, if any; the segment stays as its
// last toggle left it.
void blinkRemove(int32_t segment);
// Removes every entry; no segment is touched.
void blinkClear();
// Frame loop only, once per tick after the handler: toggles the segments due.
void serviceBlinks();
