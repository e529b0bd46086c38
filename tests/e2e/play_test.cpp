// The built game played as a person plays it: on a private X display of the
// device's size, keys typed, the screen read back at the 156 segment seeds, the
// sound recorded by SDL's disk audio driver; and on desktop-sized displays, in
// its scaled window and full screen. The handheld's game on the screens of
// today's Linux handhelds, full screen alone. The machine has no joystick and
// no sound card; the game must not mind either. A cross-built game runs under
// its emulator.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/segments.h"
#include "sound/notes.h"
#include "sound/synth.h"
#include "tests/e2e/desktop.h"
#include "tests/support/sound.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Generous: a sanitizer build on a busy machine starts slowly.
constexpr milliseconds BoardTimeout{15000};
constexpr milliseconds ExitTimeout{20000};
// Longer than a tick and the game's flip, so that the game sees the key up
// before the next press.
constexpr milliseconds KeyGap{100};
// The window's title, set by the desktop's screen.
const std::string WindowName = "Riverstep";

std::vector<int32_t> range(int32_t first, int32_t last) {
    std::vector<int32_t> result;
    for (int32_t i = first; i <= last; ++i) result.push_back(i);
    return result;
}

void append(std::vector<int32_t>& to, const std::vector<int32_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// What the face must show: some segments lit, some dark, and at least one of
// someLit lit. Segments named in none of them may show anything.
struct Board {
    std::string what;
    std::vector<int32_t> lit;
    std::vector<int32_t> dark;
    std::vector<int32_t> someLit;
};

// Bars of the two digit values the run shows, written out here rather than
// taken from the game: +0 top, +1 upper left, +2 upper right, +3 middle,
// +4 lower left, +5 lower right, +6 bottom.
const std::vector<int32_t> ZeroBars = {0, 1, 2, 4, 5, 6};
const std::vector<int32_t> OneBars = {2, 5};

void addDigit(Board& board, int32_t base, const std::vector<int32_t>& bars) {
    for (int32_t bar = 0; bar < 7; ++bar) {
        const bool on = std::find(bars.begin(), bars.end(), bar) != bars.end();
        (on ? board.lit : board.dark).push_back(base + bar);
    }
}

std::vector<int32_t> figureSegments(int32_t s) { return {10 * s, 10 * s + 6, 10 * s + 7, 10 * s + 8, 10 * s + 9}; }

// A fresh board of level 0 or 1: both are plain or crumbling stations with no
// lanes, the figure waiting on the start bank.
Board levelBoard(const std::string& what, const std::vector<int32_t>& unitsBars, int32_t lives) {
    Board board{what, {StartMarker}, {GoalMarker}, {}};
    addDigit(board, 130, ZeroBars);
    addDigit(board, 137, ZeroBars);
    addDigit(board, 144, unitsBars);
    for (int32_t s = 0; s <= 10; ++s) {
        board.lit.push_back(10 * s + 1);
        append(board.dark, figureSegments(s));
    }
    append(board.dark, range(112, 129));
    for (int32_t marker = 151; marker <= 155; ++marker)
        (marker < 151 + lives ? board.lit : board.dark).push_back(marker);
    return board;
}

// The figure after stepping onto plain station s: head and body with the inner
// pair of legs; where it came from is dark again.
Board figureAt(int32_t s) {
    Board board{"the figure standing on station " + std::to_string(s),
                {10 * s, 10 * s + 7, 10 * s + 8},
                {10 * s + 6, 10 * s + 9, GoalMarker},
                {}};
    if (s == 0) {
        board.dark.push_back(StartMarker);
    } else {
        append(board.dark, figureSegments(s - 1));
    }
    return board;
}

std::string describe(const std::string& states) {
    std::string lit;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i] != '1') continue;
        if (!lit.empty()) lit += ' ';
        lit += std::to_string(i);
    }
    return "lit: " + lit;
}

// SDL's disk audio driver announces itself on standard error; that notice is
// SDL's, not the game's. SDL 2, under the compatibility library, words it its own way.
std::string withoutDiskWriterNotice(const std::string& text) {
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        if (line.rfind("WARNING: You are using the SDL disk writer audio driver!", 0) != 0 &&
            line.rfind(" Writing to file [", 0) != 0 &&
            line.rfind("CRITICAL: You are using the SDL disk i/o audio driver!", 0) != 0 &&
            line.rfind("CRITICAL:  Writing to file [", 0) != 0) {
            kept += line;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return kept;
}

// The start jingle as the synthesiser renders it from its power-on state: the
// two notes that starting a game queues, played buffer by buffer from
// periodStart 0 until the queue runs dry, without the silence after the end.
// periodStart is set, not assumed: a repeated run of the test finds it where
// the last rendering left it.
std::vector<int16_t> renderStartJingle() {
    periodStart = 0;
    queueNote(256, 64, 20000, 20, Sine);
    queueNote(300, 3000, 20000, 30, Sine);
    const std::vector<uint8_t> bytes = renderQueueUntilEmpty();
    std::vector<int16_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    while (!samples.empty() && samples.back() == 0) samples.pop_back();
    return samples;
}

// Lit segments are black: 0 in the game's picture, and in a grab at most a
// trace of colour where xwd passed them through a window's colour map.
bool black(const XwdImage& image, int32_t x, int32_t y) {
    const uint32_t rgb = image.rgb(x, y);
    return (rgb >> 16) < 0x20 && (rgb >> 8 & 0xFF) < 0x20 && (rgb & 0xFF) < 0x20;
}

// Where the game's picture lies in a screen grab: its top left corner and the
// side of the square block that each of its pixels became; cut when the screen
// is smaller than the picture and shows only its top left.
struct View {
    int32_t left = 0;
    int32_t top = 0;
    int32_t scale = 1;
    bool cut = false;
};

// The emulator's words, then the game.
std::vector<std::string> commandFor(const std::string& binary) {
    std::vector<std::string> argv;
    std::istringstream words(RIVERSTEP_EMULATOR);
    for (std::string word; words >> word;) argv.push_back(word);
    argv.push_back(binary);
    return argv;
}

class PlayedGameTest : public ::testing::Test {
protected:
    explicit PlayedGameTest(const std::string& screen = "320x240x16") : work(workDirectory()), display(work, screen) {}

    // Named for the test; a test of a table is named for its row, after a '-'.
    static std::string workDirectory() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string path = std::string(RIVERSTEP_E2E_WORK) + "/" + name;
        mkdir(path.c_str(), 0755);
        return path;
    }

    void SetUp() override { ASSERT_FALSE(display.name().empty()) << display.failure(); }

    // A full-screen game from attract mode, told from the self-test by its
    // stations too, which a cut view still shows: Return starts level 0, Left
    // Ctrl and Right take the first two steps.
    void startAndStepFromAttractMode() {
        Board idle{"attract mode: the start marker alone", {StartMarker}, range(0, 109), {}};
        append(idle.dark, range(130, 155));
        ASSERT_TRUE(shows(idle));
        ASSERT_TRUE(pressFor("Return", levelBoard("level 0's board", ZeroBars, 3)));
        ASSERT_TRUE(pressFor("Control_L", figureAt(0)));
        ASSERT_TRUE(pressFor("Right", figureAt(1)));
    }

    void startGame(const std::vector<std::string>& changes, const std::string& binary = RIVERSTEP_DESKTOP_BINARY) {
        // A sanitizer build of the game would otherwise end with a leak report
        // about the X library's own allocations. SDL 2's settings are the
        // game's own (app/app.cpp), whatever the shell running the tests says.
        const char* lsan = getenv("LSAN_OPTIONS");
        std::vector<std::string> environment = {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                                                "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION",
                                                "LSAN_OPTIONS=" + std::string(lsan ? lsan : "") + (lsan ? ":" : "") +
                                                    "print_suppressions=0:suppressions=" RIVERSTEP_E2E_LSAN};
        environment.insert(environment.end(), changes.begin(), changes.end());
        game.emplace(commandFor(binary), environment, work + "/game");
    }

    // The game shows its picture without GL: nothing of it is mapped into the
    // game's process. On SDL 1.2's compatibility library, SDL 2 left to itself
    // draws through GL, which under Xvfb runs on the processor and puts the
    // picture 15 to 40 ms behind its key (app/app.cpp's settings of SDL 2).
    ::testing::AssertionResult drawsWithoutGl() {
        std::ifstream maps("/proc/" + std::to_string(game->processId()) + "/maps");
        if (!maps) return ::testing::AssertionFailure() << "the game's maps cannot be read";
        for (std::string line; std::getline(maps, line);) {
            if (line.find("/libGL") != std::string::npos || line.find("/libEGL") != std::string::npos ||
                line.find("_dri.so") != std::string::npos) {
                return ::testing::AssertionFailure() << "the game has GL mapped: " << line;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Whether the grab holds the whole picture where the view puts it, or of a
    // cut view as much as the grab has room for.
    bool holdsPicture(const XwdImage& image) const {
        if (view.cut) return view.left == 0 && view.top == 0 && image.width < 320 * view.scale;
        return view.left >= 0 && view.top >= 0 && image.width >= view.left + 320 * view.scale &&
               image.height >= view.top + 240 * view.scale;
    }

    // The 156 segments as '1' (lit: the pixel at the seed, the middle of its
    // block, is black) and '0'; '?' for a seed that a cut view leaves off.
    std::optional<std::string> grabSegments() {
        const std::optional<XwdImage> image = display.grab();
        if (!image || !holdsPicture(*image)) return std::nullopt;
        const int32_t k = view.scale;
        std::string states;
        for (const SegmentSeed& seed : SegmentTable) {
            const int32_t x = view.left + k * seed.x + k / 2, y = view.top + k * seed.y + k / 2;
            if (x >= image->width || y >= image->height) {
                states += '?';
            } else {
                states += black(*image, x, y) ? '1' : '0';
            }
        }
        return states;
    }

    // Waits for the game's window to be shown at the given size; with
    // firstSize, a window first shown at another size fails at once.
    ::testing::AssertionResult windowShown(int32_t width, int32_t height, WindowPlace& place, bool firstSize = false,
                                           milliseconds timeout = BoardTimeout) {
        const auto deadline = steady_clock::now() + timeout;
        std::string last = "no window named " + WindowName;
        do {
            if (game && game->waitForExit(milliseconds(0))) {
                return ::testing::AssertionFailure()
                       << "the game ended while waiting for its window; its errors: " << game->standardError() << "; "
                       << display.serverState();
            }
            if (const std::optional<WindowPlace> seen = display.window(WindowName)) {
                if (seen->viewable && seen->width == width && seen->height == height) {
                    place = *seen;
                    return ::testing::AssertionSuccess();
                }
                if (seen->viewable && firstSize) {
                    return ::testing::AssertionFailure() << "the window was first shown at " << seen->width << "x"
                                                         << seen->height << ", not " << width << "x" << height;
                }
                last = std::to_string(seen->width) + "x" + std::to_string(seen->height) + " at " +
                       std::to_string(seen->x) + "," + std::to_string(seen->y) +
                       (seen->viewable ? "" : ", not viewable");
            }
            std::this_thread::sleep_for(milliseconds(20));
        } while (steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << "never saw a " << width << "x" << height << " window; last " << last;
    }

    // Nearest-neighbour scaling: every picture pixel is one square block of a
    // single value. Blurred or misplaced scaling mixes values within a block.
    ::testing::AssertionResult blocksAreWhole(const XwdImage& image) const {
        if (!holdsPicture(image)) return ::testing::AssertionFailure() << "the grab does not hold the picture";
        const int32_t k = view.scale;
        for (int32_t y = 0; y < 240; ++y) {
            for (int32_t x = 0; x < 320; ++x) {
                const uint32_t value = image.at(view.left + k * x, view.top + k * y);
                for (int32_t i = 0; i < k * k; ++i) {
                    if (image.at(view.left + k * x + i % k, view.top + k * y + i / k) != value) {
                        return ::testing::AssertionFailure()
                               << "picture pixel (" << x << ", " << y << ") is not one " << k << "x" << k << " block";
                    }
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Every pixel of the grab outside the view's picture is black.
    ::testing::AssertionResult blackAround(const XwdImage& image) const {
        const int32_t right = view.left + 320 * view.scale, bottom = view.top + 240 * view.scale;
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                const bool inside = x >= view.left && x < right && y >= view.top && y < bottom;
                if (!inside && !black(image, x, y)) {
                    return ::testing::AssertionFailure() << "screen pixel (" << x << ", " << y << ") is not black";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    void saveLastGrab(const std::string& name) {
        std::ofstream(work + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(display.lastDump().data()),
                   static_cast<std::streamsize>(display.lastDump().size()));
    }

    // Grabs the screen until it shows the board, so that a slow machine only
    // takes longer.
    ::testing::AssertionResult shows(const Board& board) {
        const auto deadline = steady_clock::now() + BoardTimeout;
        std::string last = "no screen grabbed";
        do {
            if (game && game->waitForExit(milliseconds(0))) {
                return ::testing::AssertionFailure()
                       << "the game ended while waiting for " << board.what << "; its errors: " << game->standardError()
                       << "; " << display.serverState();
            }
            if (const std::optional<std::string> states = grabSegments()) {
                auto state = [&](int32_t i) { return (*states)[static_cast<size_t>(i)]; };
                bool ok = board.someLit.empty();
                for (int32_t i : board.someLit) ok = ok || state(i) == '1';
                for (int32_t i : board.lit) ok = ok && state(i) != '0';
                for (int32_t i : board.dark) ok = ok && state(i) != '1';
                if (ok) return ::testing::AssertionSuccess();
                last = describe(*states);
            }
            std::this_thread::sleep_for(milliseconds(20));
        } while (steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << "never saw " << board.what << "; last screen " << last;
    }

    // Holds the key until the board shows, so that even a game that stalls
    // samples it, then lets go and leaves the release as long to be sampled.
    ::testing::AssertionResult pressFor(const std::string& key, const Board& board) {
        if (!display.keyDown(key)) return ::testing::AssertionFailure() << "xdotool could not press " << key;
        ::testing::AssertionResult shown = shows(board);
        const bool released = display.keyUp(key);
        std::this_thread::sleep_for(KeyGap);
        if (!released) return ::testing::AssertionFailure() << "xdotool could not release " << key;
        return shown;
    }

    // Holds quit until the game has gone, then lets go.
    std::optional<int> quit() {
        EXPECT_TRUE(display.keyDown("Escape"));
        const std::optional<int> status = game->waitForExit(ExitTimeout);
        display.keyUp("Escape");
        return status;
    }

    std::string work;
    XDisplay display;
    std::optional<ChildProcess> game;
    View view;
};

TEST_F(PlayedGameTest, FromPowerOnThroughLevelZeroToLevelOneThenQuit) {
    const std::string audioFile = work + "/audio.raw";
    startGame({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile, "SDL_DISKAUDIODELAY=5", "AUDIODEV"});

    ASSERT_TRUE(shows({"the self-test: every segment lit", range(0, SegmentCount - 1), {}, {}}));
    // The lanes may already be drifting by the time the screen is grabbed.
    Board idle{"attract mode: the start marker alone, digits and lives dark", {StartMarker}, range(0, 109), {}};
    idle.dark.push_back(GoalMarker);
    append(idle.dark, range(130, 155));
    ASSERT_TRUE(shows(idle));
    ASSERT_TRUE(shows({"attract mode: lane objects drifting", {StartMarker}, range(130, 155), range(112, 129)}));

    ASSERT_TRUE(pressFor("Return", levelBoard("level 0's board: 000, three lives", ZeroBars, 3)));
    // Level 0 is all plain stations with no lanes: no step is fatal.
    for (int32_t s = 0; s <= 10; ++s) ASSERT_TRUE(pressFor("space", figureAt(s)));
    ASSERT_TRUE(pressFor("space", {"the figure on the goal bank", {GoalMarker}, figureSegments(10), {}}));
    // After the 75-tick pause.
    ASSERT_TRUE(shows(levelBoard("level 1's board: 001, a fourth life", OneBars, 4)));

    ASSERT_TRUE(pressFor("space", figureAt(0)));
    ASSERT_TRUE(pressFor("space", figureAt(1)));
    // Kept for the README's picture of a board in play.
    saveLastGrab("board.xwd");

    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(game->standardOutput(), "");
    EXPECT_EQ(withoutDiskWriterNotice(game->standardError()), "");

    // The recording: silence until the jingle.
    const std::vector<int16_t> jingle = renderStartJingle();
    // 50 frames of two sweeps; a falling sweep loses a few samples wherever a
    // longer period follows one that ended a buffer.
    ASSERT_GT(jingle.size(), 49u * SamplesPerFrame);
    size_t leadingSilence = 0;
    while (leadingSilence < jingle.size() && jingle[leadingSilence] == 0) ++leadingSilence;
    const std::vector<uint8_t> bytes = readFile(audioFile);
    // On SDL 2 each sample is written twice, at twice the rate, and the disk
    // driver records in stereo.
    const size_t copies = recordedCopies();
    const size_t start = soundStart(bytes, leadingSilence, copies);
    ASSERT_LT(start, bytes.size()) << "the start jingle sounded";
    ASSERT_GE(bytes.size(), start + 2 * copies * jingle.size()) << "the recording holds the whole jingle";
    const int tolerance = recordedTolerance();
    for (size_t i = 0; i < copies * jingle.size(); ++i) {
        const int recorded = static_cast<int16_t>(bytes[start + 2 * i] | bytes[start + 2 * i + 1] << 8);
        ASSERT_LE(std::abs(recorded - jingle[i / copies]), tolerance)
            << "sample " << i / copies << " of the jingle, byte " << start + 2 * i << " of the recording";
    }
}

TEST_F(PlayedGameTest, WithoutASoundDeviceTheGamePlaysSilently) {
    // ALSA cannot open a device of that name, on a machine with a sound card too.
    startGame({"SDL_AUDIODRIVER=alsa", "AUDIODEV=riverstep-no-such-device"});

    Board idle{"attract mode", {StartMarker}, range(130, 155), {}};
    ASSERT_TRUE(shows(idle));
    ASSERT_TRUE(pressFor("Return", levelBoard("level 0's board", ZeroBars, 3)));
    ASSERT_TRUE(pressFor("space", figureAt(0)));
    EXPECT_EQ(quit(), 0) << game->standardError();
    EXPECT_EQ(game->standardOutput(), "");
}

// A desktop's screen: the window is as large as a whole scale allows with room
// to spare, 3x on this screen, and reads back crisp. No window manager runs, so
// keys go to the window under the pointer, which Xvfb starts in the middle of
// the screen: inside the game's window on every screen used here.
class ScaledWindowTest : public PlayedGameTest {
protected:
    ScaledWindowTest() : PlayedGameTest("1280x960x24") {}
};

TEST_F(ScaledWindowTest, OnA1280x960ScreenTheWindowIs960x720AndEachPixelAThreeByThreeBlock) {
    startGame({"SDL_AUDIODRIVER=dummy"});

    WindowPlace place;
    ASSERT_TRUE(windowShown(960, 720, place));
    view = {place.x, place.y, 3};
    Board idle{"attract mode in the window", {StartMarker}, range(130, 155), {}};
    ASSERT_TRUE(shows(idle));
    EXPECT_TRUE(drawsWithoutGl());
    ASSERT_TRUE(pressFor("Return", levelBoard("level 0's board in the window", ZeroBars, 3)));
    ASSERT_TRUE(pressFor("space", figureAt(0)));
    const std::optional<XwdImage> image = parseXwd(display.lastDump());
    ASSERT_TRUE(image);
    EXPECT_TRUE(blocksAreWhole(*image));
    // Kept for the README's picture of the window.
    saveLastGrab("window.xwd");

    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(game->standardOutput(), "");
    EXPECT_EQ(game->standardError(), "");
}

// Full screen on request: at the screen's own size, the largest whole scale
// (4x, 1280x960) centred on black, 32 lines above and below; then the window
// again. A 16-bit screen, so that the scaled picture is seen at that depth too.
class FullScreenTest : public PlayedGameTest {
protected:
    FullScreenTest() : PlayedGameTest("1280x1024x16") {}

    // The full-screen view: the window covers the screen, the picture is
    // centred and every pixel of it one block.
    ::testing::AssertionResult fullScreenShows(const Board& board) {
        WindowPlace place;
        if (::testing::AssertionResult shown = windowShown(1280, 1024, place); !shown) return shown;
        if (place.x != 0 || place.y != 0) {
            return ::testing::AssertionFailure() << "the full-screen window is at " << place.x << "," << place.y;
        }
        view = {0, 32, 4};
        if (::testing::AssertionResult shown = shows(board); !shown) return shown;
        const std::optional<XwdImage> image = parseXwd(display.lastDump());
        if (!image) return ::testing::AssertionFailure() << "the last grab cannot be read";
        if (::testing::AssertionResult whole = blocksAreWhole(*image); !whole) return whole;
        return blackAround(*image);
    }
};

TEST_F(FullScreenTest, AltEnterAndF11SwitchBetweenTheWindowAndACentredFullScreenViewWhileTheGameGoesOn) {
    // No window manager runs here, and SDL 2 (under the compatibility library)
    // leaves a full-screen window where the window was unless one places it:
    // the window starts in the corner, as SDL 1.2 puts it anyway.
    startGame({"SDL_AUDIODRIVER=dummy", "SDL_VIDEO_WINDOW_POS=0,0"});
    WindowPlace place;
    ASSERT_TRUE(windowShown(960, 720, place));
    view = {place.x, place.y, 3};
    Board idle{"attract mode", {StartMarker}, range(130, 155), {}};
    ASSERT_TRUE(shows(idle));

    // Alt+Enter is the window's: Return with Alt never starts a game.
    ASSERT_TRUE(display.keyDown("Alt_L"));
    ASSERT_TRUE(display.keyDown("Return"));
    ASSERT_TRUE(display.keyUp("Return"));
    ASSERT_TRUE(display.keyUp("Alt_L"));
    ASSERT_TRUE(fullScreenShows({"attract mode full screen", {StartMarker}, range(130, 155), {}}));
    std::this_thread::sleep_for(5 * KeyGap);
    ASSERT_TRUE(shows({"attract mode still, after Alt+Enter", {StartMarker}, range(130, 155), {}}));

    ASSERT_TRUE(pressFor("Return", levelBoard("level 0's board full screen", ZeroBars, 3)));
    ASSERT_TRUE(pressFor("space", figureAt(0)));

    ASSERT_TRUE(display.keyDown("F11"));
    ASSERT_TRUE(display.keyUp("F11"));
    ASSERT_TRUE(windowShown(960, 720, place));
    view = {place.x, place.y, 3};
    ASSERT_TRUE(pressFor("space", figureAt(1)));

    // Alt with the keypad's Enter is the window's as well.
    ASSERT_TRUE(display.keyDown("Alt_L"));
    ASSERT_TRUE(display.keyDown("KP_Enter"));
    ASSERT_TRUE(display.keyUp("KP_Enter"));
    ASSERT_TRUE(display.keyUp("Alt_L"));
    ASSERT_TRUE(fullScreenShows(figureAt(2)));

    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(game->standardOutput(), "");
    EXPECT_EQ(game->standardError(), "");
}

// The handheld's game on the screens of today's Linux handhelds: the whole
// screen from the first frame, at the screen's own size, the picture at the
// largest whole scale centred on black, or at 1x cut from the top left where
// the screen is smaller than the picture. Played from the keys the handheld's
// launcher sends for its pad.
struct HandheldScreen {
    const char* name;
    const char* screen;  // Xvfb's "WIDTHxHEIGHTxDEPTH"
    int32_t width, height;
    View view;
};

const HandheldScreen HandheldScreens[] = {
    {"At640x480TheFaceIsTwiceTheSizeEdgeToEdge", "640x480x16", 640, 480, {0, 0, 2, false}},
    {"At720x720TheFaceIsTwiceTheSizeCentredOnBlack", "720x720x24", 720, 720, {40, 120, 2, false}},
    {"At256x192TheFaceIsCutFromTheTopLeft", "256x192x16", 256, 192, {0, 0, 1, true}},
};

void PrintTo(const HandheldScreen& screen, std::ostream* out) { *out << screen.screen; }

class HandheldTest : public PlayedGameTest, public ::testing::WithParamInterface<HandheldScreen> {
protected:
    HandheldTest() : PlayedGameTest(GetParam().screen) {}

    // The last grab shows the picture as square blocks on black.
    ::testing::AssertionResult crispOnBlack() {
        const std::optional<XwdImage> image = parseXwd(display.lastDump());
        if (!image) return ::testing::AssertionFailure() << "the last grab cannot be read";
        if (image->width != GetParam().width || image->height != GetParam().height)
            return ::testing::AssertionFailure() << "the grab is " << image->width << "x" << image->height;
        if (::testing::AssertionResult whole = view.cut ? ::testing::AssertionSuccess() : blocksAreWhole(*image); !whole)
            return whole;
        return blackAround(*image);
    }
};

TEST_P(HandheldTest, FullScreenFromTheFirstFrameReturnStartsLeftCtrlAndRightStepEscapeEnds) {
    const HandheldScreen& screen = GetParam();
    startGame({"SDL_AUDIODRIVER=dummy"}, RIVERSTEP_HANDHELD_BINARY);
    WindowPlace place;
    ASSERT_TRUE(windowShown(screen.width, screen.height, place, true));
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
    view = screen.view;
    ASSERT_TRUE(shows({"the self-test at start-up: every segment lit", range(0, SegmentCount - 1), {}, {}}));
    EXPECT_TRUE(crispOnBlack()) << "the self-test";
    EXPECT_TRUE(drawsWithoutGl());

    ASSERT_NO_FATAL_FAILURE(startAndStepFromAttractMode());
    EXPECT_TRUE(crispOnBlack()) << "level 0 in play";
    // Kept for the handheld's port: its screenshot at 640x480.
    saveLastGrab("handheld.xwd");

    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(game->standardOutput(), "");
    EXPECT_EQ(game->standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, HandheldTest, ::testing::ValuesIn(HandheldScreens),
                         [](const ::testing::TestParamInfo<HandheldScreen>& info) { return info.param.name; });

// A gamepad on the desktop, one of each family as the library under the game
// reports it (fake_pad.cpp, preloaded into the game), plugged in after start:
// Start starts, the bottom face button, the d-pad up and right and the stick
// up each take one step, Guide does nothing, and Back held quits.
struct GamepadCase {
    const char* name;
    const char* pad;  // as fake_pad.cpp knows it
};
const GamepadCase GamepadCases[] = {{"Xbox360", "xbox360"}, {"DualShock4", "ds4"}, {"SnesStyleUsb", "snes"}};
void PrintTo(const GamepadCase& pad, std::ostream* out) { *out << pad.pad; }

class GamepadTest : public PlayedGameTest, public ::testing::WithParamInterface<GamepadCase> {
protected:
    // The pad plugged in with these controls held, written whole at once.
    void setPad(const std::string& controls) {
        std::ofstream(padFile + ".new") << GetParam().pad << ' ' << controls << '\n';
        std::rename((padFile + ".new").c_str(), padFile.c_str());
    }

    // Holds the controls until the board shows, then lets go for as long.
    ::testing::AssertionResult holdFor(const std::string& controls, const Board& board) {
        setPad(controls);
        ::testing::AssertionResult shown = shows(board);
        setPad("");
        std::this_thread::sleep_for(KeyGap);
        return shown;
    }

    std::string padFile = work + "/pad";
};

TEST_P(GamepadTest, PluggedInAfterStartItStartsStepsByFaceButtonDpadAndStickIgnoresGuideAndQuitsByBackHeld) {
    if (std::string(RIVERSTEP_FAKE_PAD).empty())
        GTEST_SKIP() << "the fake pad is preloaded into the game's own process, which an emulator is not";
    std::remove(padFile.c_str());  // no pad at start
    // AddressSanitizer wants its runtime loaded first; the fake pad comes before it.
    const char* asan = getenv("ASAN_OPTIONS");
    startGame({"SDL_AUDIODRIVER=dummy", "LD_PRELOAD=" RIVERSTEP_FAKE_PAD, "FAKE_PAD_FILE=" + padFile,
               "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0"});
    Board idle{"attract mode", {StartMarker}, range(0, 109), {}};
    append(idle.dark, range(130, 155));
    ASSERT_TRUE(shows(idle));

    setPad("");  // plugged in
    ASSERT_TRUE(holdFor("T", levelBoard("level 0's board", ZeroBars, 3)));
    ASSERT_TRUE(holdFor("S", figureAt(0)));
    ASSERT_TRUE(holdFor("^", figureAt(1)));
    ASSERT_TRUE(holdFor(">", figureAt(2)));
    ASSERT_TRUE(holdFor("u", figureAt(3)));
    setPad("G");
    std::this_thread::sleep_for(3 * KeyGap);
    setPad("");
    std::this_thread::sleep_for(KeyGap);
    ASSERT_TRUE(shows(figureAt(3))) << "Guide took no step";

    setPad("B");
    EXPECT_EQ(game->waitForExit(ExitTimeout), 0);
    EXPECT_EQ(game->standardOutput(), "");
    EXPECT_EQ(game->standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Pads, GamepadTest, ::testing::ValuesIn(GamepadCases),
                         [](const ::testing::TestParamInfo<GamepadCase>& info) { return info.param.name; });

#ifdef RIVERSTEP_PORT_RUN
// The PortMaster port as a handheld runs it. For each architecture, a
// firmware's root (RIVERSTEP_PORT_RUN/firmware-ARCH: Debian's bash and tools
// and the game's libraries with SDL 2 but no SDL 1.2, so that only the port's
// own library can start it) runs the port's real launcher by name under
// qemu-user (portmaster/on-handheld), from the card as the firmware lays it
// out: /roms/ports holds the unzipped port and PortMaster's folder, where
// control.txt looks for it. PortMaster's own scripts come from the folder that
// RIVERSTEP_PORTMASTER names, at each commit there; without it, from the
// stand-in (portmaster/). gptokeyb is a stand-in that checks the port's key
// mapping against the names gptokeyb's sources accept; the test types the keys
// that gptokeyb sends for the pad.
struct PortCase {
    std::string name;
    std::string arch;
    std::string emulator;
    std::string portMaster;  // PortMaster-GUI's folder at one commit; empty: the stand-in
};

void PrintTo(const PortCase& port, std::ostream* out) { *out << port.name; }

std::vector<PortCase> portCases() {
    const char* shared = getenv("RIVERSTEP_PORTMASTER");
    std::vector<PortCase> cases;
    for (const auto& [arch, emulator] : {std::pair{"aarch64", "qemu-aarch64"}, std::pair{"armhf", "qemu-arm"}}) {
        if (!shared || !*shared) {
            cases.push_back({std::string(arch) + "_StandIn", arch, emulator, ""});
            continue;
        }
        for (const char* commit : {"aa5e541", "92efe43"}) {
            cases.push_back({std::string(arch) + "_PortMaster_" + commit, arch, emulator,
                             std::string(shared) + "/portmaster-gui-" + commit + "/PortMaster"});
        }
    }
    return cases;
}

// gptokeyb presses a key for as long as the pad reports its button held; a
// quick press of a button lasts about a frame.
constexpr milliseconds GptokeybTap{16};
// PortMaster's scripts start dozens of programs under emulation before the game.
constexpr milliseconds LauncherTimeout{90000};

class PortLauncherTest : public PlayedGameTest, public ::testing::WithParamInterface<PortCase> {
protected:
    PortLauncherTest() : PlayedGameTest("640x480x16") {}

    // A key as gptokeyb sends it for a quick press of a button, then the board
    // it leads to.
    ::testing::AssertionResult tapFor(const std::string& key, const Board& board) {
        if (!display.tap(key, GptokeybTap)) return ::testing::AssertionFailure() << "xdotool could not tap " << key;
        return shows(board);
    }
};

TEST_P(PortLauncherTest, TheLauncherStartsTheGameStartAndTheButtonsStepSelectQuitsAndPortMasterTakesOver) {
    const PortCase& port = GetParam();
    const std::string run = RIVERSTEP_PORT_RUN, standIn = RIVERSTEP_PORTMASTER_STANDIN;
    const std::string storage = work + "/storage", ports = storage + "/roms/ports", tty = work + "/tty0";
    // The emulated handheld registers QEMU in a user namespace of its own, which
    // Linux refuses to a process inside a chroot (a clean root of Debian's
    // packages that runs the checks, say): there the launcher cannot run.
    ChildProcess userNamespace({"unshare", "--user", "--map-root-user", "true"}, {}, work + "/user-namespace");
    if (userNamespace.waitForExit(milliseconds(20000)) != 0) {
        GTEST_SKIP() << "no user namespace can be made here: " << userNamespace.standardError();
    }
    if (port.portMaster.empty()) {
        std::cout << "No RIVERSTEP_PORTMASTER: the launcher runs under the stand-in " << standIn << "\n";
    }
    // The card: the port, PortMaster's folder with the stand-in of gptokeyb
    // and gptokeyb's sources beside it, and an empty console.
    const std::string gptokeybSources = port.portMaster.empty() ? "" : port.portMaster + "/../../gptokeyb/src";
    ChildProcess card(
        {"sh", "-c",
         "set -e; rm -rf \"$1\" && mkdir -p \"$1/roms/ports\" && cp -r \"$2\"/. \"$1/roms/ports/\" && "
         "cp -r \"$3\" \"$1/roms/ports/PortMaster\" && cp \"$4\" \"$1/roms/ports/PortMaster/gptokeyb\" && "
         "if [ -n \"$5\" ]; then cp -r \"$5\" \"$1/roms/ports/PortMaster/gptokeyb-src\"; fi; : >\"$6\"",
         "-", storage, run + "/ports", port.portMaster.empty() ? standIn : port.portMaster, standIn + "/gptokeyb",
         gptokeybSources, tty},
        {}, work + "/card");
    ASSERT_EQ(card.waitForExit(milliseconds(20000)), 0) << card.standardError();

    game.emplace(std::vector<std::string>{standIn + "/on-handheld", run + "/" + port.emulator + "-static",
                                          run + "/firmware-" + port.arch, storage, tty, "/roms/ports/Riverstep.sh"},
                 std::vector<std::string>{"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                 work + "/launcher");
    WindowPlace place;
    ASSERT_TRUE(windowShown(640, 480, place, true, LauncherTimeout));
    view = {0, 0, 2, false};
    Board idle{"attract mode: the start marker alone", {StartMarker}, range(0, 109), {}};
    append(idle.dark, range(130, 155));
    ASSERT_TRUE(shows(idle));
    // Start, then the d-pad's left and right.
    ASSERT_TRUE(tapFor("Return", levelBoard("level 0's board", ZeroBars, 3)));
    ASSERT_TRUE(tapFor("Control_L", figureAt(0)));
    ASSERT_TRUE(tapFor("Right", figureAt(1)));
    // Select, a hotkey, sends Escape only once it is let go.
    EXPECT_TRUE(display.tap("Escape", GptokeybTap, GptokeybTap));
    EXPECT_EQ(game->waitForExit(LauncherTimeout), 0) << game->standardError();

    const std::string launcher = game->standardOutput() + game->standardError();
    // The launcher's own complaints name it and the line.
    for (const char* fault :
         {"Argument list too long", "command not found", "Riverstep.sh: line", "gptokeyb still runs"}) {
        EXPECT_EQ(launcher.find(fault), std::string::npos) << "the launcher's output says " << fault << ":\n"
                                                           << launcher;
    }
    const std::vector<uint8_t> logged = readFile(ports + "/PortMaster/gptokeyb.log");
    const std::string gptokeyb(logged.begin(), logged.end());
    EXPECT_EQ(gptokeyb.rfind("gptokeyb -1 riverstep." + port.arch + " -c /roms/ports/riverstep/riverstep.gptk\n", 0), 0)
        << "the launcher started gptokeyb for its game, by the architecture PortMaster found:\n"
        << gptokeyb;
    if (port.portMaster.empty()) {
        EXPECT_NE(gptokeyb.find("gptk: not checked"), std::string::npos) << gptokeyb;
    } else {
        EXPECT_EQ(gptokeyb.find("gptk: n"), std::string::npos) << "every line of the key mapping is gptokeyb's:\n"
                                                               << gptokeyb;
        EXPECT_NE(gptokeyb.find("gptk: known: back = esc\n"), std::string::npos) << gptokeyb;
    }
    const std::vector<uint8_t> console = readFile(tty);
    EXPECT_EQ(std::string(console.begin(), console.end()), "\033c") << "pm_finish reset the console, its last act";
    struct stat status;
    EXPECT_EQ(stat((ports + "/riverstep/log.txt").c_str(), &status), 0) << "the launcher kept the game's output";
}

INSTANTIATE_TEST_SUITE_P(Handhelds, PortLauncherTest, ::testing::ValuesIn(portCases()),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });
#endif

}  // namespace
