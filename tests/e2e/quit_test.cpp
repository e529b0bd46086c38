// A quit request from outside the game: SIGTERM or SIGINT, which SDL turns into
// a quit event, holds the pad's quit button, so the built game tears down, finds
// no menu to hand over to and ends with status 0, as a launcher or a shutdown
// expects. The device's and the handheld's games are started too where the
// build is another machine's; a cross-built game runs under its emulator.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <thread>

#include "tests/e2e/desktop.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::vector<std::string> commandFor(const std::string& binary) {
    std::vector<std::string> argv;
    std::istringstream words(RIVERSTEP_EMULATOR);
    for (std::string word; words >> word;) argv.push_back(word);
    argv.push_back(binary);
    return argv;
}

bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

struct Build {
    const char* name;
    const char* binary;
};

struct Request {
    const char* name;
    int signal;
};

TEST(QuitTest, AQuitSignalAfterStartUpEndsTheGameThroughTeardownWithStatusZero) {
    const Build builds[] = {
        {"game", RIVERSTEP_BINARY},
#ifdef RIVERSTEP_DEVICE_BINARY
        {"device-game", RIVERSTEP_DEVICE_BINARY},
#endif
#ifdef RIVERSTEP_HANDHELD_BINARY
        {"handheld-game", RIVERSTEP_HANDHELD_BINARY},
#endif
    };
    const Request requests[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const Build& build : builds) {
        for (const Request& request : requests) {
            const std::string what = std::string(build.name) + " sent " + request.name;
            const std::string base = std::string(RIVERSTEP_E2E_WORK) + "/quit-" + build.name + "-" + request.name;
            const std::string sound = base + ".raw";
            std::remove(sound.c_str());
            ChildProcess game(
                commandFor(build.binary),
                {"DISPLAY", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound}, base);
            // The sound device opens last in start-up, after SDL has taken over
            // the signals: its file is the sign that start-up is done.
            const auto deadline = steady_clock::now() + milliseconds(60000);
            while (!exists(sound) && !game.waitForExit(milliseconds(0)) && steady_clock::now() < deadline)
                std::this_thread::sleep_for(milliseconds(20));
            ASSERT_TRUE(exists(sound)) << what << ": start-up never opened the sound device\n" << game.standardError();
            ASSERT_TRUE(game.signal(request.signal)) << what << ": the game ended before the request\n"
                                                     << game.standardError();
            const std::optional<int> status = game.waitForExit(milliseconds(20000));
            ASSERT_TRUE(status.has_value()) << what << ": still running 20 s after the request";
            EXPECT_EQ(*status, 0) << what << "\n" << game.standardError();
        }
    }
}

}  // namespace
