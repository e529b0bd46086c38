// Start-up failures of the real program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    std::string errors;
    int status;
};

// Runs the game with the given environment prefix, no display and no keyboard;
// a cross-built game under its emulator.
Outcome runGame(const std::string& environment) {
    const std::string command =
        "env -u DISPLAY " + environment + " " RIVERSTEP_EMULATOR " " RIVERSTEP_BINARY " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string errors;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) errors += buffer.data();
    const int status = pclose(pipe);
    return {errors, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(StartupTest, WithoutAVideoDeviceTheGameSaysSoOnOneLineAndEndsWithStatusOne) {
    const Outcome outcome = runGame("SDL_VIDEODRIVER=x11");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors.rfind("Couldn't initialize SDL: ", 0), 0u) << outcome.errors;
    EXPECT_GT(outcome.errors.size(), std::string("Couldn't initialize SDL: \n").size()) << "SDL's reason follows";
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << "one line: " << outcome.errors;
}

}  // namespace
