// Game test driver over the frame loop's tick. Main thread only.
#include "tests/game/driver.h"

#include <cstdlib>

#include "app/app.h"
#include "app/frame_loop.h"
#include "game/play.h"
#include "game/random.h"
#include "game/setup.h"
#include "game/state.h"
#include "input/input.h"
#include "sound/notes.h"
#include "tests/support/screen.h"

namespace {

constexpr int StepButton = 13;
constexpr int StartButton = 8;

std::vector<int> scripted;
// Counts draws past the end of the script too, so a test that compares it with the script's length
// notices one draw too many as well as one too few.
size_t drawn = 0;

int scriptedRandom() {
    const int result = drawn < scripted.size() ? scripted[drawn] : 0;
    ++drawn;
    return result;
}

// Runs as the handler of a single tick, so the board is built inside that tick and playTick first
// runs in the next.
void setUpHandler() {
    setupLevel();
    currentHandler = playTick;
}

void idleHandler() {}

}  // namespace

void resetGame() {
    openGameScreen();
    clearNotes();
    gameRandom = rand;
    // openGameScreen has let every button up and sampled once; one more sample
    // clears the change flags too, so nothing is left over from the test before.
    app->input->update();
    currentHandler = idleHandler;
}

void runTicks(int n) {
    for (int i = 0; i < n; ++i) runTick();
}

// Stops with frameCounter at frame - 1: for 1056 the last tick run is 1055. Runs nothing if that
// tick has already passed.
void runUntilBefore(uint32_t frame) {
    while (frameCounter + 1 < frame) runTick();
}

void stepNow() {
    setButton(StepButton, true);
    runTick();
    // No tick has sampled this release yet. Run one before the next stepNow(), or the button seems
    // held and no new press is seen.
    setButton(StepButton, false);
}

void pressStep() {
    stepNow();
    runTick();
}

void pressStart() {
    setButton(StartButton, true);
    runTick();
    setButton(StartButton, false);
    runTick();
}

void stepAndStartNow() {
    setButton(StepButton, true);
    setButton(StartButton, true);
    runTick();
    releaseAllButtons();
}

void setUpLevel(int32_t lev, int32_t lifeCount, uint32_t frame) {
    level = lev;
    lives = lifeCount;
    levelSelectUsed = 0;
    phaseTimer = 0;
    // runTick() advances the counter, so starting at 1000 builds the board in tick 1001.
    frameCounter = frame - 1;
    currentHandler = setUpHandler;
    runTick();
}

void scriptRandom(std::initializer_list<int> results) { scriptRandom(std::vector<int>(results)); }

void scriptRandom(const std::vector<int>& results) {
    scripted = results;
    drawn = 0;
    gameRandom = scriptedRandom;
}

int randomDraws() { return static_cast<int>(drawn); }

void PrintTo(const Tone& tone, std::ostream* out) {
    // Indexed by waveform, so the order must follow the values of the waveform constants.
    static const char* const names[] = {"Triangle", "Sine", "Square", "Noise", "Silence"};
    *out << "(" << tone.startFrequency << ", " << tone.endFrequency << ", " << tone.volume << ", "
         << tone.lengthFrames << ", " << names[tone.waveform] << ")";
}

std::vector<Tone> queuedTones() {
    std::vector<Tone> tones;
    for (int32_t i = 0; i < noteQueue.count; ++i) {
        const Note& note = noteQueue.notes[i];
        // Notes hold their length in samples; dividing gives back the frames that tests state.
        tones.push_back({note.startFrequency, note.endFrequency, note.volume, note.length / SamplesPerFrame,
                         note.waveform});
    }
    return tones;
}
