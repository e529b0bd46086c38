// The synthesiser: integer-only rendering of the note queue's head into SDL's
// audio buffers. Audio thread only, under the lock SDL holds for each callback.
#include "sound/synth.h"

#include <cstdlib>

const uint16_t SineTable[129] = {
    0,     402,   804,   1206,  1608,  2009,  2411,  2811,   // 0
    3212,  3612,  4011,  4410,  4808,  5205,  5602,  5998,   // 8
    6393,  6787,  7180,  7571,  7962,  8351,  8740,  9127,   // 16
    9512,  9896,  10279, 10660, 11039, 11417, 11793, 12167,  // 24
    12540, 12910, 13279, 13646, 14010, 14373, 14733, 15091,  // 32
    15447, 15800, 16151, 16500, 16846, 17190, 17531, 17869,  // 40
    18205, 18538, 18868, 19195, 19520, 19841, 20160, 20475,  // 48
    20788, 21097, 21403, 21706, 22006, 22302, 22595, 22884,  // 56
    23170, 23453, 23732, 24008, 24279, 24548, 24812, 25073,  // 64
    25330, 25583, 25833, 26078, 26320, 26557, 26791, 27020,  // 72
    27246, 27467, 27684, 27897, 28106, 28311, 28511, 28707,  // 80
    28899, 29086, 29269, 29448, 29622, 29792, 29957, 30118,  // 88
    30274, 30425, 30572, 30715, 30853, 30986, 31114, 31238,  // 96
    31357, 31471, 31581, 31686, 31786, 31881, 31972, 32058,  // 104
    32138, 32214, 32286, 32352, 32413, 32470, 32522, 32568,  // 112
    32610, 32647, 32679, 32706, 32729, 32746, 32758, 32766,  // 120
    32768,                                                   // 128
};

int32_t periodStart = 0;
int (*noiseRandom)() = rand;

namespace {

// The last pitch worked out and its period. Audio thread only (tests call
// notePeriod while no device runs).
int32_t lastFrequency = SampleRate;
int32_t lastPeriod = 1;

constexpr int32_t TrianglePeak = TriangleWalk::Peak;

// Interpolates the quarter sine at |t| / 32768 of a quarter turn, with t's sign.
int32_t bentThroughSine(int32_t t) {
    const int32_t a = t < 0 ? -t : t;
    const int32_t idx = a >> 8;
    const int32_t frac = a & 255;
    const int32_t s = (SineTable[idx] * (256 - frac) + SineTable[idx + 1] * frac) >> 8;
    return t < 0 ? -s : s;
}

// The largest magnitude Noise divides by: (-32768 x -32768) >> 16.
constexpr int32_t NoiseMagnitudes = 16385;
// 2^32 / e rounded up, for each magnitude e the noise can divide by (0 for one
// not worked out yet). Worked out at start-up, before the callback runs
// (prepareSynth); tests that render without it work them out as they meet
// them. Audio thread only after start-up.
uint32_t reciprocals[NoiseMagnitudes];

uint32_t reciprocalOf(int32_t e) {
    uint32_t& reciprocal = reciprocals[e];
    if (reciprocal == 0) reciprocal = 0xffffffffu / static_cast<uint32_t>(e) + 1;
    return reciprocal;
}

// r % e for r >= 0 and 2 <= e < NoiseMagnitudes, exactly as the division
// gives it, by a multiplication: a CPU without a divide instruction pays 40 to
// 100 cycles for each division. The quotient of r x reciprocal is r / e's or
// one more (r < 2^31, so the rounding adds less than one half); one more shows
// as a remainder below zero.
int32_t remainderOf(int32_t r, int32_t e) {
    const auto divisor = static_cast<uint32_t>(e);
    const auto dividend = static_cast<uint32_t>(r);
    const auto quotient = static_cast<uint32_t>(static_cast<uint64_t>(dividend) * reciprocalOf(e) >> 32);
    const uint32_t rest = dividend - quotient * divisor;  // modulo 2^32: "negative" is huge
    return static_cast<int32_t>(rest < divisor ? rest : rest + divisor);
}

// glibc's rand() is MT-Safe: it wraps random_r on the shared state in a private
// lock, so the game thread and this thread may both draw without further care.
// The draws interleave in no fixed order; that only reorders the game's sequence.
int32_t noiseBelow(int32_t e) {
    if (e > 1) return remainderOf(noiseRandom(), e);
    if (e < -1) return -remainderOf(noiseRandom(), -e);
    return 0;
}

void writeSample(uint8_t* stream, int32_t i, int16_t sample) {
    // Byte by byte, so the stream is little-endian whatever the host.
    const auto bits = static_cast<uint16_t>(sample);
    stream[2 * i] = static_cast<uint8_t>(bits & 0xff);
    stream[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

void TriangleWalk::begin(int32_t period) {
    if (period != length) {
        length = period;
        quarter = period / 4;
        stepQuotient = TrianglePeak / quarter;
        stepRemainder = TrianglePeak % quarter;
    }
    k = r = quotient = remainder = 0;
}

void TriangleWalk::resume(int32_t w, int32_t period) {
    begin(period);
    k = w / quarter;
    r = w - k * quarter;
    quotient = r * TrianglePeak / quarter;
    remainder = r * TrianglePeak % quarter;
}

void prepareSynth() {
    for (int32_t e = 2; e < NoiseMagnitudes; ++e) reciprocalOf(e);
}

int32_t notePeriod(const Note& note) {
    // A fixed pitch needs no weighing: the weighted mean of two equal
    // frequencies is that frequency, exactly.
    const int32_t frequency =
        note.startFrequency == note.endFrequency
            ? note.startFrequency
            : (note.startFrequency * (note.length - note.position) + note.endFrequency * note.position) / note.length;
    // The same frequency gives the same period: a CPU without a divide
    // instruction pays for this one only when the pitch moves.
    if (frequency != lastFrequency) {
        lastFrequency = frequency;
        lastPeriod = SampleRate / frequency;
    }
    return lastPeriod;
}

int16_t triangleValue(int32_t w, int32_t period) {
    const int32_t quarter = period / 4;
    const int32_t k = w / quarter;
    const int32_t r = w - k * quarter;
    switch (k) {
        case 1: return static_cast<int16_t>(((quarter - r) * TrianglePeak) / quarter);
        case 2: return static_cast<int16_t>(-((r * TrianglePeak) / quarter));
        case 3: return static_cast<int16_t>(-(((quarter - r) * TrianglePeak) / quarter));
        default: return static_cast<int16_t>((r * TrianglePeak) / quarter);
    }
}

int16_t renderSample(int32_t waveform, int16_t triangle, int16_t volume) {
    const int32_t t = triangle;
    const int32_t v = volume;
    // >> on a negative int is an arithmetic shift (guaranteed since C++20): the
    // shaped values round toward minus infinity, -20000 >> 16 being -1.
    switch (waveform) {
        case Sine: return static_cast<int16_t>((v * bentThroughSine(t)) >> 16);
        case Square: {
            const int32_t h = v >> 1;
            return static_cast<int16_t>(t > 0 ? h : t < 0 ? -h : 0);
        }
        case Noise: return static_cast<int16_t>(noiseBelow((t * v) >> 16));
        case Silence: return 0;
        default: return static_cast<int16_t>((t * v) >> 16);
    }
}

void renderNotes(NoteQueue& queue, uint8_t* stream, int lenBytes) {
    if (queue.count == 0) return;
    const int32_t samples = lenBytes / 2;
    // The loop keeps the head note's shape and the period's start in locals and
    // reads the queue again only when a period ends: every byte written to the
    // stream could otherwise alias them and have them read anew.
    int32_t start = periodStart;
    int32_t period = notePeriod(queue.notes[0]);
    int32_t waveform = queue.notes[0].waveform;
    int16_t volume = static_cast<int16_t>(queue.notes[0].volume);
    // Counted from the old periodStart: a period begun in an earlier buffer
    // runs on to its end under the pitch worked out now.
    int32_t nextBoundary = start + period;
    TriangleWalk triangle;
    if (nextBoundary > 0) triangle.resume(-start, period);
    for (int32_t i = 0; i < samples; ++i) {
        if (i >= nextBoundary) {
            start = i;
            nextBoundary = i + period;
            triangle.begin(period);
        }
        writeSample(stream, i, renderSample(waveform, triangle.value(), volume));
        triangle.next();
        if (i + 1 >= nextBoundary) {
            Note& head = queue.notes[0];
            head.position += period;
            // The caller holds the queue's lock (SDL holds it around every
            // callback), so the removal takes none of its own.
            if (head.position > head.length) removeHeadNote(queue);
            if (queue.count == 0) break;
            period = notePeriod(queue.notes[0]);
            waveform = queue.notes[0].waveform;
            volume = static_cast<int16_t>(queue.notes[0].volume);
        }
    }
    periodStart = start - samples;
}

void audioCallback(void* userdata, uint8_t* stream, int lenBytes) {
    renderNotes(*static_cast<NoteQueue*>(userdata), stream, lenBytes);
}
