// A private X display with a screen of a chosen size (the device's 320x240
// 16-bit one unless told), and the processes that run on it: the game, keys
// typed with xdotool, windows measured with xwininfo and screen grabs with xwd.
// Test thread only. Every process started here is ended and reaped by the
// object that started it, and is killed with the test if the test dies.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/xwd.h"

// A program running beside the test, its standard output and error in files.
class ChildProcess {
public:
    // Starts argv[0], found on PATH, with the test's environment changed by
    // `environment`: "NAME=value" sets a variable, a bare "NAME" removes it.
    // Output goes to outputBase + ".out" and ".err". keepOpen, when not -1, is a
    // descriptor of the test that the program inherits. A program that cannot be
    // started ends at once with status 127.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& outputBase, int keepOpen = -1);
    // Ends the program if it still runs (SIGTERM, then SIGKILL) and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status once the program has ended, 128 + the signal when a signal
    // ended it; nothing while it still runs after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // Sends the program a signal; false when it has already ended.
    bool signal(int number);
    std::string standardOutput() const;
    std::string standardError() const;
    // The program's process, to read its /proc entries while it runs.
    pid_t processId() const { return pid; }

private:
    pid_t pid = -1;
    std::optional<int> status;
    std::string outputBase;
};

// The whole contents of a file; empty when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);

// Where a window lies on the screen, as xwininfo reports it.
struct WindowPlace {
    int32_t x = 0;  // of the top left corner, from the screen's
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool viewable = false;  // mapped, with every ancestor mapped
};

// Xvfb on a display number it picks itself, so tests never collide.
class XDisplay {
public:
    // Starts the server with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"),
    // keeping its files under workDirectory; on failure name() is empty and
    // the reason is in failure().
    explicit XDisplay(const std::string& workDirectory, const std::string& screen = "320x240x16");
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& name() const { return displayName; }  // ":N"
    const std::string& failure() const { return why; }
    // Whether the server still runs, and if not how it ended.
    std::string serverState();

    // xdotool on this display; true when the key event was sent. Key names are
    // X keysym names: "space", "Return", "Escape".
    bool keyDown(const std::string& key);
    bool keyUp(const std::string& key);
    // The key pressed and released after `held`, by one xdotool, so that the
    // tap lasts that long and no longer; a pause of `before` comes first.
    bool tap(const std::string& key, std::chrono::milliseconds held,
             std::chrono::milliseconds before = std::chrono::milliseconds(0));
    // The top-level window of that name; nothing while there is none. The
    // size of a viewable window is one it had while viewable.
    std::optional<WindowPlace> window(const std::string& name);
    // The whole screen as xwd dumps it; nothing if the grab failed.
    std::optional<XwdImage> grab();
    // The raw dump of the last successful grab, kept to save a screenshot.
    const std::vector<uint8_t>& lastDump() const { return dump; }

private:
    bool run(const std::vector<std::string>& argv, const std::string& outputName);
    // One xwininfo of the window, whose size may be older than its map state.
    std::optional<WindowPlace> lookAt(const std::string& name);

    std::string work;
    std::string displayName;
    std::string why;
    std::optional<ChildProcess> server;
    std::vector<uint8_t> dump;
};
