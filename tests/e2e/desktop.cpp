// Child processes and the private X display of the end-to-end tests. Test
// thread only.
#include "tests/e2e/desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::string fileText(const std::string& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The test's environment with the changes applied, as execve wants it.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string current = *entry;
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || nameOf(change) == nameOf(current);
        if (!replaced) result.push_back(current);
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& outputBase_, int keepOpen)
    : outputBase(outputBase_) {
    // Everything the child needs is made before fork: after it, only calls that
    // are safe in the child of a threaded process.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = changedEnvironment(environment);
    std::vector<char*> argumentPointers = pointers(arguments);
    std::vector<char*> variablePointers = pointers(variables);
    const int out = open((outputBase + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open((outputBase + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // Killed with the test, so that a crashed test leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(devNull, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (keepOpen != -1) fcntl(keepOpen, F_SETFD, 0);
        execvpe(argumentPointers[0], argumentPointers.data(), variablePointers.data());
        _exit(127);
    }
    for (int fd : {out, err, devNull}) {
        if (fd != -1) close(fd);
    }
    if (pid == -1) status = 127;
}

ChildProcess::~ChildProcess() {
    if (status || pid <= 0) return;
    kill(pid, SIGTERM);
    if (!waitForExit(milliseconds(3000))) {
        kill(pid, SIGKILL);
        waitForExit(milliseconds(10000));
    }
}

std::optional<int> ChildProcess::waitForExit(milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    while (!status) {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        } else if (done == -1) {
            status = 127;
        } else if (steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(milliseconds(10));
        }
    }
    return status;
}

bool ChildProcess::signal(int number) { return !status && pid > 0 && kill(pid, number) == 0; }

std::string ChildProcess::standardOutput() const { return fileText(outputBase + ".out"); }

std::string ChildProcess::standardError() const { return fileText(outputBase + ".err"); }

XDisplay::XDisplay(const std::string& workDirectory, const std::string& screen) : work(workDirectory) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        why = "no pipe for Xvfb";
        return;
    }
    // The server writes its display number to this pipe once it accepts clients.
    // -noreset: SDL opens the display once to test it, closes it and opens it
    // again; a server that resets when its last client leaves can refuse that
    // second connection.
    server.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                                            "-nolisten", "tcp", "-noreset"},
                   std::vector<std::string>{}, work + "/xvfb", ready[1]);
    close(ready[1]);
    std::string number;
    pollfd readable{ready[0], POLLIN, 0};
    const auto deadline = steady_clock::now() + milliseconds(30000);
    while (steady_clock::now() < deadline) {
        if (poll(&readable, 1, 100) <= 0) continue;
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        why = "Xvfb did not start: " + server->standardError();
        return;
    }
    displayName = ":" + number;
}

XDisplay::~XDisplay() = default;

std::string XDisplay::serverState() {
    if (!server) return "no server";
    const std::optional<int> status = server->waitForExit(milliseconds(0));
    if (!status) return "Xvfb on " + displayName + " runs";
    return "Xvfb on " + displayName + " ended with status " + std::to_string(*status) + ": " + server->standardError();
}

bool XDisplay::run(const std::vector<std::string>& argv, const std::string& outputName) {
    ChildProcess tool(argv, {"DISPLAY=" + displayName}, work + "/" + outputName);
    return tool.waitForExit(milliseconds(20000)) == 0;
}

bool XDisplay::keyDown(const std::string& key) { return run({"xdotool", "keydown", key}, "xdotool"); }

bool XDisplay::keyUp(const std::string& key) { return run({"xdotool", "keyup", key}, "xdotool"); }

bool XDisplay::tap(const std::string& key, milliseconds held, milliseconds before) {
    auto seconds = [](milliseconds time) { return std::to_string(static_cast<double>(time.count()) / 1000); };
    return run({"xdotool", "sleep", seconds(before), "keydown", key, "sleep", seconds(held), "keyup", key}, "xdotool");
}

// xwininfo reads a window's size one round trip before its map state, so a
// window resized and then mapped in that gap reads as shown at its old size. A
// size read after the window was seen viewable is one it had while shown: a
// viewable window is therefore read once more, and that second reading holds.
std::optional<WindowPlace> XDisplay::window(const std::string& name) {
    const std::optional<WindowPlace> first = lookAt(name);
    if (!first || !first->viewable) return first;
    return lookAt(name);
}

std::optional<WindowPlace> XDisplay::lookAt(const std::string& name) {
    if (!run({"xwininfo", "-name", name}, "xwininfo")) return std::nullopt;
    const std::string report = fileText(work + "/xwininfo.out");
    // Lines such as "  Absolute upper-left X:  160" and "  Map State: IsViewable".
    auto number = [&](const std::string& label) -> std::optional<int32_t> {
        const size_t at = report.find(label + ":");
        if (at == std::string::npos) return std::nullopt;
        return static_cast<int32_t>(strtol(report.c_str() + at + label.size() + 1, nullptr, 10));
    };
    const std::optional<int32_t> x = number("Absolute upper-left X"), y = number("Absolute upper-left Y"),
                                 width = number("Width"), height = number("Height");
    if (!x || !y || !width || !height) return std::nullopt;
    return WindowPlace{*x, *y, *width, *height, report.find("Map State: IsViewable") != std::string::npos};
}

std::optional<XwdImage> XDisplay::grab() {
    if (!run({"xwd", "-root", "-silent"}, "grab")) return std::nullopt;
    std::vector<uint8_t> bytes = readFile(work + "/grab.out");
    std::optional<XwdImage> image = parseXwd(bytes);
    if (image) dump = std::move(bytes);
    return image;
}
