// The synthesiser: renders the head of a note queue it is handed into audio
// buffers. Runs on SDL's audio thread, inside the lock SDL holds around every
// callback, or on the main thread of a machine that feeds its sound device
// itself; tests call it directly on their own thread with no device open.
#pragma once
#include <cstdint>

#include "sound/notes.h"

// A quarter sine wave: entry k is 32768 x sin(k x pi / 256) rounded to the
// nearest integer, k = 0..128. Entry 128 is 32768, hence unsigned.
extern const uint16_t SineTable[129];

// First sample of the current waveform period, counted from the first sample of
// the buffer being filled; 0 or negative between callbacks. Never reset: it
// carries over buffers, notes and clearNotes. Audio thread only (tests set it
// while no device runs).
extern int32_t periodStart;

// Samples per waveform period for a note at its current position: 22050 over
// the linearly swept frequency, both divisions truncating.
int32_t notePeriod(const Note& note);

// The triangle at sample w (0 <= w < period) of a period of at least 4 samples:
// rises from 0 to 30720, falls to -30720, rises to 0; the 1 to 3 samples left
// over past 4 quarters rise from 0 again.
int16_t triangleValue(int32_t w, int32_t period);

// triangleValue sample by sample without its divisions, as the callback
// renders: the quarter, the sample's place in it and the quotient and
// remainder of place x peak over quarter, each carried to the next sample.
// Only a new period pays for divisions, and only when its length differs from
// the last one's: a CPU without a divide instruction calls a routine for each.
class TriangleWalk {
public:
    // The first sample of a period of the given length (at least 4).
    void begin(int32_t period);
    // Sample w of such a period, w below its length: where a buffer takes up a
    // period that an earlier one began.
    void resume(int32_t w, int32_t period);
    // triangleValue of the current sample.
    int16_t value() const {
        // (quarter - r) x peak / quarter is the peak less the quotient rounded up.
        const int32_t falling = Peak - quotient - (remainder != 0 ? 1 : 0);
        switch (k) {
            case 1: return static_cast<int16_t>(falling);
            case 2: return static_cast<int16_t>(-quotient);
            case 3: return static_cast<int16_t>(-falling);
            default: return static_cast<int16_t>(quotient);
        }
    }
    // On to the next sample of the same period.
    void next() {
        if (++r == quarter) {
            ++k;
            r = quotient = remainder = 0;
            return;
        }
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= quarter) {
            ++quotient;
            remainder -= quarter;
        }
    }
    // The triangle's peak, 15 x 2048: small enough that |t| x 32767 fits in 32
    // bits and that the sine lookup never needs entries above 121.
    static constexpr int32_t Peak = 30720;

private:
    int32_t length = 0, quarter = 1, stepQuotient = 0, stepRemainder = 0;
    int32_t k = 0, r = 0, quotient = 0, remainder = 0;
};

// Where Noise draws from: the C library's rand in the game. A replay points it
// at a fixed sequence, since every C library's rand answers its own numbers.
// Set only while no audio device runs.
extern int (*noiseRandom)();

// One output sample shaped from the triangle by the waveform code (any unknown
// code plays as Triangle) and the volume. Noise draws from noiseRandom.
int16_t renderSample(int32_t waveform, int16_t triangle, int16_t volume);

// Start-up, before the audio device opens: works out once what the callback
// would otherwise divide for as it meets it (the noise's reciprocals), so that
// no buffer pays for it later.
void prepareSynth();
// Fills stream (lenBytes bytes, signed 16-bit little-endian mono, already
// silence) from the queue's head note, removing each note as it ends. With an
// empty queue it writes nothing and leaves periodStart. The caller holds the
// queue's lock.
void renderNotes(NoteQueue& queue, uint8_t* stream, int lenBytes);
// renderNotes as SDL's audio callback: userdata is the queue.
void audioCallback(void* userdata, uint8_t* stream, int lenBytes);
