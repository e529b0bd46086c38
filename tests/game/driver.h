// Drives the game as the frame loop does: scripted buttons, then runTick(), on
// the real screen under the dummy video driver. Shared by the game's tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// A clean board: every segment out, no blinks, no notes, buttons up and seen up,
// gameRandom back to rand.
void resetGame();

// Runs n ticks with every button up.
void runTicks(int n);
// Runs ticks with every button up until the next tick would be tick `frame`.
void runUntilBefore(uint32_t frame);
// Holds the step button for one tick, then lets it up: one tick.
void stepNow();
// A press of step: down for one tick, up for the next (two ticks).
void pressStep();
// A press of start: down for one tick, up for the next (two ticks).
void pressStart();
// Step and start go down in the same tick, then up: one tick.
void stepAndStartNow();

// Builds the board of `lev` with `lifeCount` lives in tick `frame`, as the play
// handler would after a pause, and installs playTick for the ticks after it.
void setUpLevel(int32_t lev, int32_t lifeCount, uint32_t frame);

// Makes gameRandom answer these results in order (then 0), and counts the draws.
void scriptRandom(std::initializer_list<int> results);
void scriptRandom(const std::vector<int>& results);
int randomDraws();

// The arguments a note was queued with, for comparing the note queue.
struct Tone {
    int32_t startFrequency;
    int32_t endFrequency;
    int32_t volume;
    int32_t lengthFrames;
    int32_t waveform;
    bool operator==(const Tone&) const = default;
};
void PrintTo(const Tone& tone, std::ostream* out);
// The queued notes, oldest first.
std::vector<Tone> queuedTones();
