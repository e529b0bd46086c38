// The work of the game's costliest moments, for counting instructions: the
// program sets a moment up, then runs it through costRegion, between two
// marker calls, which tools/count-instructions finds in the instruction stream
// (callgrind's calls on the build machine, qemu's execution log for ARM). Each
// moment runs on the replay's headless machine, with the same code as on
// every machine.
//
//   cost setup63   the set-up tick of level 63 over its own board (a life lost)
//   cost setup100  the set-up tick from level 99's board to level 100's
//   cost step      a step tick: the figure leaves the start bank on level 1
//   cost fill      every segment lit and put out, one fill a region
//   cost pixels    the pixels those fills paint, for a cost per pixel
//   cost audio     every buffer of each of the game's notes, one region a buffer
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/app.h"
#include "app/frame_loop.h"
#include "display/picture.h"
#include "display/segments.h"
#include "game/play.h"
#include "game/setup.h"
#include "game/state.h"
#include "sound/notes.h"
#include "sound/synth.h"
#include "tests/replay/machine.h"

// The markers: calls that the counting tools can see, and that the compiler
// may neither drop nor merge. Everything between them is one region.
extern "C" [[gnu::noinline]] void costStart() { asm volatile(""); }
extern "C" [[gnu::noinline]] void costStop() { asm volatile(""); }
// What the next region runs, read through a volatile, so that the compiler
// makes no copy of costRegion for each moment: the counting tools know it by
// its name.
void (*volatile regionWork)();
extern "C" [[gnu::noinline]] void costRegion() {
    costStart();
    regionWork();
    costStop();
}

namespace {

void measure(void (*work)()) {
    regionWork = work;
    costRegion();
}

// A moment that goes wrong measures the wrong thing: it ends the program.
void expect(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "cost: %s\n", what);
    exit(1);
}

void measureTick() {
    measure([] { runTick(); });
}

// The board of `from` on screen, in the pause after a life lost or a level
// cleared; the next tick builds the board of `to`.
void setupTick(int32_t from, int32_t to) {
    currentHandler = playTick;
    lives = 3;
    level = from;
    setupLevel();
    level = to;
    playPhase = Pausing;
    phaseTimer = 0;
    measureTick();
    expect(playPhase == Playing && level == to, "the set-up tick built no board");
}

void stepTick() {
    currentHandler = playTick;
    lives = 3;
    level = 1;
    setupLevel();
    runTick();
    holdReplayButtons(ReplayStep);
    measureTick();
    expect(figureStation == 0, "the step tick took no step");
}

// Every segment lit and put out again, one fill a region.
const SegmentSeed* fillSeed;
uint32_t fillColour;
void fills() {
    for (int32_t i = 0; i < SegmentCount; ++i) {
        fillSeed = &SegmentTable[i];
        for (const uint32_t colour : {0u, static_cast<uint32_t>(fillSeed->colour)}) {
            fillColour = colour;
            measure([] { floodFill(fillSeed->x, fillSeed->y, fillColour); });
        }
    }
}

// The pixels those fills paint, counted from the screen; the same on every
// machine, and printed by a run without markers.
void fillPixels() {
    static uint16_t before[ScreenWidth * ScreenHeight];
    long pixels = 0;
    for (int32_t i = 0; i < SegmentCount; ++i) {
        const SegmentSeed& seed = SegmentTable[i];
        for (const uint32_t colour : {0u, static_cast<uint32_t>(seed.colour)}) {
            for (int32_t p = 0; p < ScreenWidth * ScreenHeight; ++p)
                before[p] = readPixel(p % ScreenWidth, p / ScreenWidth);
            floodFill(seed.x, seed.y, colour);
            for (int32_t p = 0; p < ScreenWidth * ScreenHeight; ++p)
                pixels += readPixel(p % ScreenWidth, p / ScreenWidth) != before[p];
        }
    }
    printf("%ld\n", pixels);
}

// The game's notes, each rendered to its end in the device's 128-sample
// buffers, one region a buffer.
struct GameNote {
    int32_t startFrequency, endFrequency, volume, lengthFrames, waveform;
};
constexpr GameNote GameNotes[] = {
    {256, 64, 20000, 20, Sine},    // the start jingle, falling
    {300, 3000, 20000, 30, Sine},  // and rising
    {750, 750, 16000, 2, Noise},   // the window's tick
    {72, 56, 13000, 5, Noise},     // a platform sinking
    {150, 200, 16000, 4, Square},  // a step
    {700, 100, 19000, 6, Square},  // a death
    {1200, 1200, 19000, 3, Square},
};

uint8_t buffer[2 * AudioBufferSamples];
void audioBuffers() {
    for (const GameNote& n : GameNotes) {
        queueNote(n.startFrequency, n.endFrequency, n.volume, n.lengthFrames, n.waveform);
        while (noteQueue.count > 0) {
            memset(buffer, 0, sizeof buffer);
            measure([] { renderNotes(noteQueue, buffer, sizeof buffer); });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* moment = argc > 1 ? argv[1] : "";
    app = new App{};
    app->screen = screenOpen(0);
    openInputAndPaintFace();
    startFrameLoop(0);
    runTick();
    if (strcmp(moment, "setup63") == 0) {
        setupTick(63, 63);
    } else if (strcmp(moment, "setup100") == 0) {
        setupTick(99, 100);
    } else if (strcmp(moment, "step") == 0) {
        stepTick();
    } else if (strcmp(moment, "fill") == 0) {
        fills();
    } else if (strcmp(moment, "pixels") == 0) {
        fillPixels();
    } else if (strcmp(moment, "audio") == 0) {
        prepareSynth();  // as start-up does before the audio device opens
        audioBuffers();
    } else {
        fprintf(stderr, "cost: setup63, setup100, step, fill, pixels or audio\n");
        return 2;
    }
    return 0;
}
