// The GP2X machine on stand-ins for its device files: the pad read from a file
// in place of the chip's register window, the screen mapped from a file in
// place of the framebuffer, the sound written to a file in place of the OSS
// device. Each test makes the stand-ins it needs; they live in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "display/picture.h"
#include "input/input.h"
#include "machine/pad.h"
#include "machine/screen.h"
#include "platform/gp2x/sound.h"
#include "sound/notes.h"
#include "sound/synth.h"

namespace {

constexpr int PadButtons = 19;

void makeStandinFolder() {
    const std::string path = RIVERSTEP_GP2X_REGISTERS;
    mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
}

// The register window as the pad maps it: 64 KB, every pin high (released)
// but the given ones of ports C (0x1184), D (0x1186) and M (0x1198).
void writeRegisters(uint16_t portC, uint16_t portD, uint16_t portM) {
    std::vector<uint8_t> window(0x10000, 0xff);
    const auto put = [&](size_t offset, uint16_t value) {
        window[offset] = value & 0xff;
        window[offset + 1] = value >> 8;
    };
    put(0x1184, portC);
    put(0x1186, portD);
    put(0x1198, portM);
    std::ofstream(RIVERSTEP_GP2X_REGISTERS, std::ios::binary)
        .write(reinterpret_cast<const char*>(window.data()), window.size());
}

uint16_t low(std::initializer_list<int> bits) {
    uint16_t value = 0xffff;
    for (int bit : bits) value &= static_cast<uint16_t>(~(1u << bit));
    return value;
}

std::set<int> buttonsDown() {
    padUpdate();
    std::set<int> down;
    for (int button = 0; button < padButtonCount(nullptr); ++button) {
        if (padButton(nullptr, button)) down.insert(button);
    }
    return down;
}

std::string describe(const std::set<int>& buttons) {
    std::string text;
    for (int button : buttons) text += std::to_string(button) + " ";
    return text.empty() ? "none" : text;
}

class Gp2xMachineTest : public testing::Test {
protected:
    void SetUp() override {
        makeStandinFolder();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

// One pad per process: padOpen maps the window once, so the rows rewrite the
// file under the mapping, as the chip changes its pins under the game's.
TEST_F(Gp2xMachineTest, ThePadPresentsEachPinAsTheDevicesButtonOfThatNumber) {
    remove(RIVERSTEP_GP2X_REGISTERS);
    EXPECT_EQ(padOpen(), nullptr);
    EXPECT_EQ(padButtonCount(nullptr), PadButtons);
    EXPECT_EQ(buttonsDown(), std::set<int>{}) << "without the register window every button is up";

    writeRegisters(0xffff, 0xffff, 0xffff);
    EXPECT_EQ(padOpen(), nullptr) << "the pad is no SDL joystick";
    struct Row {
        const char* sentence;
        uint16_t portC, portD, portM;
        std::set<int> down;
    };
    const Row rows[] = {
        {"every pin high: nothing is pressed", 0xffff, 0xffff, 0xffff, {}},
        {"C13 low: B, the step button, is 13", low({13}), 0xffff, 0xffff, {13}},
        {"C8 and C11 low: Start is 8 and R, quit, is 11", low({8, 11}), 0xffff, 0xffff, {8, 11}},
        {"C9, C10, C12, C14, C15 low: Select 9, L 10, A 12, X 14, Y 15", low({9, 10, 12, 14, 15}), 0xffff, 0xffff,
         {9, 10, 12, 14, 15}},
        {"M0 to M7 low: the eight directions are 0 to 7", 0xffff, 0xffff, low({0, 1, 2, 3, 4, 5, 6, 7}),
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"M1 low: the F100's stick up-left is 1 alone", 0xffff, 0xffff, low({1}), {1}},
        {"M0 and M2 low: the F200's d-pad up-left is up and left", 0xffff, 0xffff, low({0, 2}), {0, 2}},
        {"D7, D6, D11 low: volume up 16, volume down 17, the stick pressed 18", 0xffff, low({7, 6, 11}), 0xffff,
         {16, 17, 18}},
        {"pins of no button low (C0 to C7, D0 to D5, M8 to M15): nothing", low({0, 1, 2, 3, 4, 5, 6, 7}),
         low({0, 1, 2, 3, 4, 5}), low({8, 9, 10, 11, 12, 13, 14, 15}), {}},
        {"every pin low: all 19 buttons", 0, 0, 0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const Row& row : rows) {
        writeRegisters(row.portC, row.portD, row.portM);
        EXPECT_EQ(describe(buttonsDown()), describe(row.down)) << row.sentence;
    }
}

// Through Input, as the game asks: B pressed is a step, and SIGTERM, which SDL
// turns into a quit request, holds quit from then on.
TEST_F(Gp2xMachineTest, ThroughInputBStepsAndAQuitRequestHoldsQuit) {
    writeRegisters(0xffff, 0xffff, 0xffff);
    Input input;
    input.setMapping(ActionStep, 13);
    input.setMapping(ActionStart, 8);
    input.setMapping(ActionQuit, 11);
    EXPECT_EQ(input.length, 2 * PadButtons + 8);
    input.update();
    EXPECT_EQ(input.query(Pressed, ActionStep), 0) << "nothing pressed yet";
    writeRegisters(low({13}), 0xffff, 0xffff);
    input.update();
    EXPECT_EQ(input.query(Pressed, ActionStep), 1) << "B went down: a step";
    EXPECT_EQ(input.query(Held, ActionQuit), 0) << "R is up";
    std::raise(SIGTERM);
    input.update();
    EXPECT_EQ(input.query(Held, ActionQuit), 1) << "the quit request holds R";
    writeRegisters(0xffff, 0xffff, 0xffff);
    input.update();
    EXPECT_EQ(input.query(Held, ActionQuit), 1) << "and keeps holding it";
}

TEST_F(Gp2xMachineTest, TheScreenIsTheFramebufferMappedAtOneAddress) {
    remove(RIVERSTEP_GP2X_FRAMEBUFFER);
    const Screen missing = screenOpen(0);
    EXPECT_EQ(missing.pixels, nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find(RIVERSTEP_GP2X_FRAMEBUFFER), std::string::npos)
        << "the error names the device: " << SDL_GetError();

    const std::vector<char> blank(ScreenWidth * ScreenHeight * 2, 0);
    std::ofstream(RIVERSTEP_GP2X_FRAMEBUFFER, std::ios::binary).write(blank.data(), blank.size());
    const Screen screen = screenOpen(0);
    ASSERT_NE(screen.pixels, nullptr) << SDL_GetError();
    EXPECT_EQ(screen.pitch, ScreenWidth * 2) << "320 pixels of 16 bits a row";
    // Pixels drawn are on the framebuffer at once, with nothing presented.
    const struct {
        int x, y;
        uint16_t colour;
    } pixels[] = {{0, 0, 0xf800}, {319, 0, 0x07e0}, {0, 239, 0x001f}, {319, 239, 0xffff}, {160, 120, 0x1234}};
    for (const auto& pixel : pixels) screen.pixels[pixel.y * screen.pitch / 2 + pixel.x] = pixel.colour;
    std::ifstream file(RIVERSTEP_GP2X_FRAMEBUFFER, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), blank.size());
    for (const auto& pixel : pixels) {
        const size_t at = (pixel.y * ScreenWidth + pixel.x) * 2;
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, pixel.colour) << "pixel " << pixel.x << "," << pixel.y;
    }
}

std::vector<uint8_t> readAll(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The synthesiser's own rendering of the same notes, buffer by buffer as the
// audio callback fills SDL's buffers.
std::vector<uint8_t> rendered(const NoteQueue& notes, int32_t start, size_t bytes) {
    noteQueue = notes;
    periodStart = start;
    std::vector<uint8_t> samples(bytes, 0);
    for (size_t at = 0; at < bytes; at += AudioBufferSamples * 2) {
        renderNotes(noteQueue, samples.data() + at, AudioBufferSamples * 2);
    }
    return samples;
}

TEST_F(Gp2xMachineTest, TheSoundWritesTheSynthesisersBuffersKeptAFewAheadOfTheClock) {
    remove(RIVERSTEP_GP2X_DSP);
    EXPECT_FALSE(soundOpen()) << "no device: the game plays silently";
    soundPump();

    std::ofstream(RIVERSTEP_GP2X_DSP, std::ios::binary).flush();
    clearNotes();
    queueNote(440, 880, 20000, 3, Triangle);
    queueNote(300, 300, 15000, 2, Square);
    queueNote(1000, 200, 13000, 4, Noise);
    noiseRandom = [] { return 12345; };
    const NoteQueue notes = noteQueue;
    const int32_t start = periodStart;

    ASSERT_TRUE(soundOpen()) << "a file stands in for the device";
    const uint32_t opened = SDL_GetTicks();
    soundPump();
    const uint32_t ahead = soundSamplesRendered();
    EXPECT_GE(ahead, uint32_t{SoundFragments} * AudioBufferSamples) << "the device's buffers ahead from the start";
    SDL_Delay(150);
    soundPump();
    const uint32_t elapsed = SDL_GetTicks() - opened;
    const uint32_t total = soundSamplesRendered();
    EXPECT_EQ(total % AudioBufferSamples, 0u) << "whole buffers";
    EXPECT_GE(total, 150u * SampleRate / 1000) << "every sample due by the clock";
    EXPECT_LE(total, elapsed * SampleRate / 1000 + (SoundFragments + 1) * AudioBufferSamples)
        << "and no more than the device's buffers ahead";

    const std::vector<uint8_t> written = readAll(RIVERSTEP_GP2X_DSP);
    ASSERT_EQ(written.size(), total * 2u) << "signed 16-bit mono: two bytes a sample";
    EXPECT_TRUE(written == rendered(notes, start, written.size())) << "the synthesiser's samples, sample for sample";
    noiseRandom = rand;
}

}  // namespace
