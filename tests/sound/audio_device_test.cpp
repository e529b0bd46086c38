// The real device path: openAudio with SDL's disk audio driver, which writes
// every buffer the callback fills to a file. SDL's audio thread runs here; the
// test reads the queue only under the audio lock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/audio_device.h"
#include "sound/notes.h"
#include "sound/synth.h"
#include "tests/support/sound.h"

namespace {

struct QueuedNote {
    int32_t startFrequency, endFrequency, volume, lengthFrames, waveform;
};

// A sweep that crosses buffer ends unevenly, then a rising sine and a square.
// No Noise: its samples depend on rand draws from other threads.
const QueuedNote Melody[] = {
    {350, 56, 20000, 3, Triangle},
    {1000, 2000, 18000, 2, Sine},
    {2205, 2205, 15000, 1, Square},
};

void queueMelody() {
    for (const QueuedNote& n : Melody)
        queueNote(n.startFrequency, n.endFrequency, n.volume, n.lengthFrames, n.waveform);
}

int32_t lockedCount() {
    SDL_LockAudio();
    const int32_t count = noteQueue.count;
    SDL_UnlockAudio();
    return count;
}

bool waitUntilQueueEmpty(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (lockedCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The melody rendered by calling the callback directly, from the state the
// device run started with, 256 bytes at a time until the queue is empty.
std::vector<uint8_t> renderDirectly() {
    noteQueue = NoteQueue{};
    periodStart = 0;
    queueMelody();
    return renderQueueUntilEmpty();
}

std::string temporaryFile() {
    std::string path = testing::TempDir() + "riverstep_audio_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return fd >= 0 ? path : std::string();
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool allZero(const uint8_t* first, const uint8_t* last) {
    for (; first != last; ++first)
        if (*first != 0) return false;
    return true;
}

TEST(AudioDeviceTest, TheDiskDriverReceivesExactlyWhatTheSynthesiserRenders) {
    // The compatibility library's device runs at twice the rate, each sample
    // written twice so that SDL 2 resamples nothing, and SDL 2's disk driver
    // takes it in stereo: there each sample comes four times, untouched.
    const size_t copies = recordedCopies();
    const std::string path = temporaryFile();
    ASSERT_FALSE(path.empty());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);  // close to the 5.8 ms of a real buffer

    // Queued before the device opens, so that the first callback holds the
    // melody's first samples.
    noteQueue = NoteQueue{};
    periodStart = 0;
    queueMelody();
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    openAudio();
    const bool emptied = waitUntilQueueEmpty(std::chrono::seconds(20));
    SDL_Quit();
    const std::vector<uint8_t> file = readAll(path);
    unlink(path.c_str());
    ASSERT_TRUE(emptied) << "the device never played the queue out";

    const std::vector<uint8_t> expected = renderDirectly();
    // While still paused, SDL writes silence without calling back; the melody
    // starts with the triangle's 0.
    const size_t start = soundStart(file, 1, copies);
    ASSERT_LT(start, file.size()) << "the melody never sounded";
    ASSERT_GE(file.size() - start, copies * expected.size()) << "the melody did not reach the file whole";

    const int tolerance = recordedTolerance();
    for (size_t i = 0; i < copies * expected.size(); i += 2) {
        const size_t j = i / copies / 2 * 2;
        const int recorded = static_cast<int16_t>(file[start + i] | file[start + i + 1] << 8);
        const int rendered = static_cast<int16_t>(expected[j] | expected[j + 1] << 8);
        ASSERT_LE(std::abs(recorded - rendered), tolerance)
            << "sample " << j / 2 << " of the melody differs (copy " << i / 2 % copies << ")";
    }
    EXPECT_TRUE(allZero(file.data() + start + copies * expected.size(), file.data() + file.size()))
        << "only silence follows the melody";
}

TEST(AudioDeviceTest, WithoutADeviceTheGameRunsSilentlyAndTheQueueFills) {
    // The disk driver initialises but cannot open its file, as a device that is
    // present but cannot be opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-riverstep-dir/audio.raw", 1);
    noteQueue = NoteQueue{};
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();

    openAudio();
    for (int32_t i = 0; i < NoteQueueCapacity + 1; ++i) queueNote(440, 440, 15000, 2, Triangle);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // ample time for callbacks, were any to run

    EXPECT_EQ(lockedCount(), NoteQueueCapacity);
    EXPECT_EQ(noteQueue.notes[0].position, 0) << "no callback ran";
    SDL_Quit();
}

}  // namespace
