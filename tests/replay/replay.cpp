// Replays a fixed game headless through the game's own tick and prints two
// digests: one over the 156 segment states after every tick, one over the
// sound the synthesiser renders for the notes queued, in 128-sample buffers at
// the pace a device asks for them. Every machine must print the same digests:
// ARM's unsigned char, its alignment and its division, or a compiler's reading
// of the code, show up here as a difference.
//
// The presses come from a scripted player: a fixed rule over what the board
// shows, with its hesitations drawn from a sequence of its own. Every random
// draw of the game and of the synthesiser's noise comes from fixed sequences
// too, since each C library's rand answers its own numbers.
//
//   replay           the two digests, and what the game went through
//   replay --trace   also a line per tick and per buffer with the digest so
//                    far, to find the first tick where two machines part
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/frame_loop.h"
#include "display/picture.h"
#include "display/segments.h"
#include "game/attract.h"
#include "game/play.h"
#include "game/random.h"
#include "game/state.h"
#include "game/stations.h"
#include "sound/notes.h"
#include "sound/synth.h"
#include "tests/replay/machine.h"

namespace {

constexpr uint32_t ReplayTicks = 21000;

// The C library's rand as a portable formula: 15-bit results of a 32-bit
// linear congruential generator.
struct Sequence {
    uint32_t state;
    int next() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7fff);
    }
};
Sequence gameSequence{1};
Sequence noiseSequence{2};
Sequence playerSequence{3};
int gameDraw() { return gameSequence.next(); }
int noiseDraw() { return noiseSequence.next(); }

// 64-bit FNV-1a.
struct Digest {
    uint64_t value = 14695981039346656037ull;
    void add(const uint8_t* bytes, size_t length) {
        for (size_t i = 0; i < length; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

// What the replay went through, counted from the game's state between ticks.
struct Coverage {
    int games = 0, steps = 0, clears = 0, deaths = 0, gameOvers = 0, levelSelects = 0;
    int crumbling = 0, waiting = 0, window = 0, cycling = 0;  // arrivals on each kind
};

// The scripted player. In attract mode it presses Start after a while. In play
// it steps when it has stood long enough for the station it is on, mostly
// judging right, sometimes hurrying or dawdling; in its second game it uses the
// level select from station 3 of level 0. Near the end it holds quit.
class Player {
public:
    uint8_t buttons(uint32_t tick, int gamesStarted) {
        if (tick >= ReplayTicks) return ReplayQuit;
        if (currentHandler != playTick) {
            waited = currentHandler == attractTick ? waited + 1 : 0;
            if (waited < 250) return 0;
            waited = 0;
            return ReplayStart;
        }
        if (playPhase != Playing) {
            stood = 0;
            return 0;
        }
        ++stood;
        if (gamesStarted == 2 && level == 0 && figureStation == 3 && !levelSelectUsed) return ReplayStart;
        if (stood < patience) return 0;
        stood = 0;
        patience = nextPatience();
        return ReplayStep;
    }

private:
    // Ticks to stand where the figure will arrive, or on the start bank.
    uint32_t nextPatience() {
        const int32_t next = figureStation + 1;
        const int roll = playerSequence.next() % 8;
        if (roll == 0) return 3;   // hurries
        if (roll == 1) return 70;  // dawdles
        if (next > 10) return 6;
        const Station& s = stations[next];
        if (s.waitStation) return 50;
        if (s.windowStation) return 24 + static_cast<uint32_t>(roll) * 2;
        return 6 + static_cast<uint32_t>(roll);
    }

    uint32_t waited = 0;
    uint32_t stood = 0;
    uint32_t patience = 10;
};

void countArrival(Coverage& covered) {
    if (figureStation < 0 || figureStation > 10) return;
    const Station& s = stations[figureStation];
    covered.crumbling += s.crumbleStation;
    covered.waiting += s.waitStation;
    covered.window += s.windowStation;
    covered.cycling += s.cycleStation;
}

}  // namespace

int main(int argc, char** argv) {
    const bool trace = argc > 1 && strcmp(argv[1], "--trace") == 0;
    gameRandom = gameDraw;
    noiseRandom = noiseDraw;
    app = new App{};
    app->screen = screenOpen(0);
    openInputAndPaintFace();
    startFrameLoop(0);

    Digest segments, audio;
    Coverage covered;
    Player player;
    uint32_t buffers = 0;
    uint8_t states[SegmentCount];
    uint8_t buffer[2 * AudioBufferSamples];
    for (uint32_t tick = 1;; ++tick) {
        const StateHandler before = currentHandler;
        const int32_t phaseBefore = playPhase, stationBefore = figureStation;
        const uint8_t selectBefore = levelSelectUsed;
        holdReplayButtons(player.buttons(tick, covered.games));
        if (!runTick()) break;

        if (before == attractTick && currentHandler == playTick) ++covered.games;
        if (before == playTick && phaseBefore == Playing && figureStation == stationBefore + 1) {
            ++covered.steps;
            countArrival(covered);
        }
        if (playPhase != phaseBefore) {
            covered.clears += playPhase == Cleared;
            covered.deaths += playPhase == Died;
            covered.gameOvers += playPhase == GameOver;
        }
        covered.levelSelects += levelSelectUsed && !selectBefore;

        for (int32_t i = 0; i < SegmentCount; ++i)
            states[i] = readPixel(SegmentTable[i].x, SegmentTable[i].y) == 0 ? 1 : 0;
        segments.add(states, sizeof states);
        if (trace) printf("tick %u %016llx\n", tick, static_cast<unsigned long long>(segments.value));

        // The device asks for a buffer every 128 samples, 441 samples a tick.
        for (const uint32_t due = tick * SamplesPerFrame / AudioBufferSamples; buffers < due;) {
            memset(buffer, 0, sizeof buffer);  // SDL hands the callback silence
            renderNotes(noteQueue, buffer, sizeof buffer);
            audio.add(buffer, sizeof buffer);
            ++buffers;
            if (trace) printf("buffer %u %016llx\n", buffers, static_cast<unsigned long long>(audio.value));
        }
    }

    printf("ticks %u, buffers %u\n", frameCounter, buffers);
    printf("segments %016llx\n", static_cast<unsigned long long>(segments.value));
    printf("audio %016llx\n", static_cast<unsigned long long>(audio.value));
    printf("games %d, steps %d, cleared %d, deaths %d, game overs %d, level selects %d\n", covered.games,
           covered.steps, covered.clears, covered.deaths, covered.gameOvers, covered.levelSelects);
    printf("arrivals: crumbling %d, wait %d, window %d, cycling %d\n", covered.crumbling, covered.waiting,
           covered.window, covered.cycling);
    // A replay that no longer reaches all of this would prove less than it claims.
    const bool reachesAll = covered.games >= 2 && covered.steps && covered.clears && covered.deaths &&
                            covered.gameOvers && covered.levelSelects && covered.crumbling && covered.waiting &&
                            covered.window && covered.cycling;
    if (!reachesAll) fprintf(stderr, "replay: the scripted player no longer reaches every part of the game\n");
    return reachesAll ? 0 : 1;
}
