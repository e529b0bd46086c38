// The replay's machine: a pad played by the replay's script, the picture in
// memory and shown nowhere, no audio device and no menu. It stands behind the
// same seams as the device and the desktop, so the game code above it is the
// one every machine runs. Main thread only.
#pragma once
#include <cstdint>

// The buttons held in the next ticks, a bit each.
enum ReplayButton : uint8_t { ReplayStep = 1, ReplayStart = 2, ReplayQuit = 4 };
void holdReplayButtons(uint8_t buttons);
