// The synthesiser, sample for sample: renderNotes is called directly on
// buffers pre-filled with SDL's silence, with no device open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "sound/notes.h"
#include "sound/synth.h"

namespace {

constexpr int BufferBytes = 2 * AudioBufferSamples;

class SynthTest : public testing::Test {
protected:
    void SetUp() override {
        noteQueue = NoteQueue{};
        periodStart = 0;
    }

    // One callback on a silent buffer of lenBytes, read back as samples.
    static std::vector<int16_t> callback(int lenBytes = BufferBytes) {
        std::vector<uint8_t> bytes(static_cast<size_t>(lenBytes), 0);
        renderNotes(noteQueue, bytes.data(), lenBytes);
        std::vector<int16_t> samples;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
        return samples;
    }

    // n callbacks of 128 samples, laid end to end.
    static std::vector<int16_t> render(int n) {
        std::vector<int16_t> all;
        for (int b = 0; b < n; ++b) {
            const std::vector<int16_t> one = callback();
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }
};

TEST(SineTableTest, EveryEntryIsTheRoundedQuarterSine) {
    for (int k = 0; k <= 128; ++k)
        EXPECT_EQ(SineTable[k], std::lround(32768.0 * std::sin(k * M_PI / 256.0))) << "entry " << k;

    const struct {
        int k;
        uint16_t value;
    } checks[] = {{1, 402},     {2, 804},     {5, 2009},    {32, 12540},  {64, 23170},
                  {96, 30274}, {120, 32610}, {121, 32647}, {127, 32766}, {128, 32768}};
    for (const auto& c : checks) EXPECT_EQ(SineTable[c.k], c.value) << "entry " << c.k;
}

TEST(TriangleTest, RisesFallsAndRisesAgainOverTheLeftOverSamples) {
    const struct {
        int32_t period;
        int32_t step;  // w = 0, step, 2 x step, ... below period
        std::vector<int16_t> values;
    } cases[] = {
        {100, 5, {0,      6144,   12288,  18432,  24576,  30720,  24576,  18432,  12288,  6144,
                  0,      -6144,  -12288, -18432, -24576, -30720, -24576, -18432, -12288, -6144}},
        {10, 1, {0, 15360, 30720, 15360, 0, -15360, -30720, -15360, 0, 15360}},
        {7, 1, {0, 30720, 0, -30720, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> got;
        for (int32_t w = 0; w < c.period; w += c.step) got.push_back(triangleValue(w, c.period));
        EXPECT_EQ(got, c.values) << "period " << c.period;
    }
}

// The callback walks the triangle rather than dividing for each sample: every
// period the game can play, begun afresh or taken up at any sample of a period
// an earlier buffer began, must come out exactly as triangleValue says.
TEST(TriangleTest, TheWalkGivesTriangleValueForEveryPeriodAndEverySample) {
    for (int32_t period = 4; period <= SampleRate / 4; ++period) {
        TriangleWalk walk;
        walk.begin(period);
        for (int32_t w = 0; w < period; ++w, walk.next())
            ASSERT_EQ(walk.value(), triangleValue(w, period)) << "period " << period << ", w " << w;
        const int32_t from = period * 7 / 11;
        walk.resume(from, period);
        for (int32_t w = from; w < period; ++w, walk.next())
            ASSERT_EQ(walk.value(), triangleValue(w, period))
                << "period " << period << ", resumed at " << from << ", w " << w;
    }
}

TEST(RenderSampleTest, ShapesTheTriangleByWaveformAndVolume) {
    const struct {
        int32_t waveform;
        int16_t t;
        int16_t volume;
        int16_t sample;
    } cases[] = {
        {Sine, 30720, 20000, 9951},       // the peak, SineTable[120], scaled down
        {Sine, -30720, 20000, -9952},     // the shift rounds toward minus infinity
        {Sine, 6272, 20000, 2961},        // halfway between entries 24 and 25
        {Sine, 0, 20000, 0},
        {Triangle, 30720, 20000, 9375},
        {Triangle, -1, 20000, -1},        // -20000 >> 16 is -1, not 0
        {Square, 0, 20000, 0},
        {Square, 1, 20000, 10000},
        {Square, -30720, 20000, -10000},
        {Square, 5, 20001, 10000},        // half the volume, shifted
        {Silence, 30720, 32767, 0},
        {Noise, 3, 20000, 0},             // magnitudes 0 and -1 make no noise
        {Noise, -3, 20000, 0},
        {7, 30720, 20000, 9375},          // unknown codes play as Triangle
        {-1, -30720, 20000, -9375},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderSample(c.waveform, c.t, c.volume), c.sample)
            << "waveform " << c.waveform << ", t " << c.t << ", volume " << c.volume;
}

TEST(RenderSampleTest, NoiseDrawsFromRandBelowTheTrianglesMagnitudeWithItsSign) {
    // (30720 x 20000) >> 16 is 9375: draws fall in 0..9374, or -9374..0.
    for (const int16_t t : {30720, -30720}) {
        srand(7);
        std::vector<int32_t> expected;
        for (int i = 0; i < 200; ++i) expected.push_back(t > 0 ? rand() % 9375 : -(rand() % 9375));
        srand(7);
        std::vector<int32_t> got;
        for (int i = 0; i < 200; ++i) got.push_back(renderSample(Noise, t, 20000));
        EXPECT_EQ(got, expected) << "t " << t;
    }
}

// Noise takes the draw's remainder by a multiplication once a magnitude has
// been met; every magnitude the waveform can divide by (t = -32768 and volume
// -2e give e) must answer what the division does, for the draws at the edges:
// 0, around e, and around the largest multiple of e that a draw can reach.
TEST(RenderSampleTest, NoiseTakesTheRemainderOfEveryDrawAsTheDivisionDoes) {
    static int draw;
    noiseRandom = [] { return draw; };
    constexpr int Largest = 0x7fffffff;  // no C library's rand goes beyond it
    for (int32_t e = 2; e <= 16384; ++e) {
        const int top = Largest - Largest % e;
        for (const int d : {0, 1, e - 1, e, e + 1, top - 1, top, Largest}) {
            draw = d;
            for (int pass = 0; pass < 2; ++pass)  // the first meets e, the second knows it
                ASSERT_EQ(renderSample(Noise, -32768, static_cast<int16_t>(-2 * e)), d % e)
                    << "draw " << d << " below " << e << ", pass " << pass;
        }
    }
    noiseRandom = rand;
}

TEST_F(SynthTest, FixedPitchesRepeatTheirPeriodAcrossTheBuffer) {
    const struct {
        int32_t waveform;
        int32_t frequency;
        std::vector<int16_t> period;
    } cases[] = {
        {Triangle, 3000, {0, 9375, 0, -9375, 0, 0, 0}},
        {Square, 2205, {0, 10000, 10000, 10000, 0, -10000, -10000, -10000, 0, 10000}},
    };
    for (const auto& c : cases) {
        SetUp();
        queueNote(c.frequency, c.frequency, 20000, 1, c.waveform);
        const std::vector<int16_t> samples = callback();
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i], c.period[i % c.period.size()]) << c.frequency << " Hz, sample " << i;
    }
}

TEST_F(SynthTest, AOneFrameNoteRunsOneWholePeriodPastItsLength) {
    // 3000 Hz has a period of 7: position 441 is not past the length, so a 64th
    // period follows and the note lasts 448 samples.
    queueNote(3000, 3000, 20000, 1, Triangle);
    const std::vector<int16_t> samples = render(4);
    const int16_t period[] = {0, 9375, 0, -9375, 0, 0, 0};
    for (size_t i = 0; i < 448; ++i) ASSERT_EQ(samples[i], period[i % 7]) << "sample " << i;
    for (size_t i = 448; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << "sample " << i;
    EXPECT_EQ(noteQueue.count, 0);
}

TEST_F(SynthTest, ANoteEndingMidBufferLeavesSilenceAndPeriodStartDropsByTheWholeBuffer) {
    queueNote(3000, 3000, 20000, 1, Triangle);
    render(3);
    ASSERT_EQ(noteQueue.count, 1);

    const std::vector<int16_t> last = callback();

    EXPECT_EQ(noteQueue.count, 0);
    EXPECT_EQ(last[60], -9375);  // w = 3 of the note's last period
    for (size_t i = 64; i < last.size(); ++i) ASSERT_EQ(last[i], 0) << "sample " << i;
    // The last period began at sample 441 - 384 = 57 of this buffer.
    EXPECT_EQ(periodStart, 57 - AudioBufferSamples);
}

TEST_F(SynthTest, AnEmptyQueueWritesNothingAndKeepsPeriodStart) {
    periodStart = -37;
    std::vector<uint8_t> bytes(BufferBytes, 0x5a);
    renderNotes(noteQueue, bytes.data(), BufferBytes);
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0x5a) << "byte " << i;
    EXPECT_EQ(periodStart, -37);
}

TEST_F(SynthTest, ASweepMovesInStepsOfWholeSamplesPerPeriod) {
    // 1000 -> 2000 Hz over one frame; the pitch is worked out afresh at the end
    // of every period, and the periods lie end to end.
    const std::vector<int32_t> periods = {22, 21, 20, 19, 18, 17, 17, 16, 16, 16, 15, 15, 14, 14, 14, 14,
                                          13, 13, 13, 13, 12, 12, 12, 12, 12, 11, 11, 11, 11, 11, 11};
    queueNote(1000, 2000, 20000, 1, Sine);
    const std::vector<int16_t> samples = render(4);

    std::vector<int16_t> expected;
    for (int32_t period : periods)
        for (int32_t w = 0; w < period; ++w) expected.push_back(renderSample(Sine, triangleValue(w, period), 20000));
    expected.resize(samples.size(), 0);
    EXPECT_EQ(samples, expected);
    EXPECT_EQ(noteQueue.count, 0);

    // The first period (quarter 5) ends with two samples left over past its
    // four quarters, rising from 0 again.
    EXPECT_EQ(samples[20], 0);
    EXPECT_EQ(samples[21], 2902);
}

TEST_F(SynthTest, APeriodEndingWithTheBufferRunsOnUnderTheNextPitch) {
    // 350 -> 56 Hz over three frames: periods of 63 and 65 fill the first buffer
    // exactly. The next pitch (period 68) is counted from the start of the
    // period of 65, so the second buffer begins at its w = 65.
    queueNote(350, 56, 20000, 3, Triangle);
    callback();
    EXPECT_EQ(noteQueue.notes[0].position, 63 + 65);
    EXPECT_EQ(periodStart, -65);

    const std::vector<int16_t> second = callback();
    EXPECT_EQ(second[0], -1655);
    EXPECT_EQ(second[1], -1103);
    EXPECT_EQ(second[2], -552);
    EXPECT_EQ(second[3], 0) << "a new period begins with the fourth sample";
    // 196 after the third sample, then one whole period of 72 at that position.
    EXPECT_EQ(noteQueue.notes[0].position, 196 + 72);
}

TEST_F(SynthTest, ANoteQueuedAfterSilenceStartsAgainstTheOldPeriodStart) {
    const struct {
        int32_t periodStart;
        std::vector<int16_t> firstSamples;  // 3000 Hz, period 7
        int32_t positionAfterFourSamples;
    } cases[] = {
        {-7, {0, 9375, 0, -9375}, 0},   // old period over: a fresh one at sample 0
        {-20, {0, 9375, 0, -9375}, 0},
        {-3, {-9375, 0, 0, 0}, 7},      // w = 3..6 finish the old count, yet a whole period is counted
    };
    for (const auto& c : cases) {
        SetUp();
        periodStart = c.periodStart;
        queueNote(3000, 3000, 20000, 1, Triangle);
        const std::vector<int16_t> samples = callback(8);
        EXPECT_EQ(samples, c.firstSamples) << "from periodStart " << c.periodStart;
        EXPECT_EQ(noteQueue.notes[0].position, c.positionAfterFourSamples) << "from periodStart " << c.periodStart;
    }
}

TEST_F(SynthTest, TheNextNoteStartsAFreshPeriodWithTheFollowingSample) {
    queueNote(3000, 3000, 20000, 1, Triangle);   // 448 samples
    queueNote(2205, 2205, 20000, 1, Square);     // then period 10
    const std::vector<int16_t> samples = render(4);
    const int16_t square[] = {0, 10000, 10000, 10000, 0, -10000, -10000, -10000, 0, 10000};
    EXPECT_EQ(samples[447], 0);
    EXPECT_EQ(samples[446], 0);
    EXPECT_EQ(samples[444], -9375);
    for (size_t i = 448; i < samples.size(); ++i) ASSERT_EQ(samples[i], square[(i - 448) % 10]) << "sample " << i;
    ASSERT_EQ(noteQueue.count, 1);
    EXPECT_EQ(noteQueue.notes[0].waveform, Square);
    EXPECT_EQ(noteQueue.notes[0].position, 60);
}

}  // namespace
