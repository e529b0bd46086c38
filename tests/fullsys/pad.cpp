// riverstep-pad: the emulated handheld's pad, made through uinput as the pad
// of an RK3326 handheld that the firmwares and PortMaster know: its name, its
// ids, its buttons in the kernel driver's order, and the by-path link that the
// firmware's udev makes for it, which PortMaster's get_controls looks for.
// Built statically for the guest by tools/check-fullsys.
//
//   riverstep-pad COMMANDS
//
// Follows the file COMMANDS as it grows (the host appends to it through a
// shared folder), one command a line:  press BUTTON MILLISECONDS  with BUTTON
// one of a, b, x, y, start, select, up, down, left, right. Each press and
// release is logged on standard output.
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

// The buttons in the order of their codes, which is the order SDL numbers
// them in: b0 south .. b15 the sixth trigger, as the pad's mapping in
// PortMaster's gamecontrollerdb.txt expects (a:b1, back:b10, start:b15).
const int Buttons[] = {BTN_SOUTH,
                       BTN_EAST,
                       BTN_NORTH,
                       BTN_WEST,
                       BTN_TL,
                       BTN_TR,
                       BTN_DPAD_UP,
                       BTN_DPAD_DOWN,
                       BTN_DPAD_LEFT,
                       BTN_DPAD_RIGHT,
                       BTN_TRIGGER_HAPPY1,
                       BTN_TRIGGER_HAPPY2,
                       BTN_TRIGGER_HAPPY3,
                       BTN_TRIGGER_HAPPY4,
                       BTN_TRIGGER_HAPPY5,
                       BTN_TRIGGER_HAPPY6};

const std::map<std::string, int> Names = {{"a", BTN_EAST},
                                          {"b", BTN_SOUTH},
                                          {"x", BTN_NORTH},
                                          {"y", BTN_WEST},
                                          {"start", BTN_TRIGGER_HAPPY6},
                                          {"select", BTN_TRIGGER_HAPPY1},
                                          {"up", BTN_DPAD_UP},
                                          {"down", BTN_DPAD_DOWN},
                                          {"left", BTN_DPAD_LEFT},
                                          {"right", BTN_DPAD_RIGHT}};

const char* const ByPath = "/dev/input/by-path/platform-odroidgo2-joypad-event-joystick";

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool emit(int fd, int type, int code, int value) {
    input_event event{};
    event.type = static_cast<unsigned short>(type);
    event.code = static_cast<unsigned short>(code);
    event.value = value;
    return write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

bool set(int fd, unsigned long request, int value) { return ioctl(fd, request, value) == 0; }

int makePad() {
    const int fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (fd < 0) return -1;
    bool ok = set(fd, UI_SET_EVBIT, EV_KEY) && set(fd, UI_SET_EVBIT, EV_ABS);
    for (int button : Buttons) ok = ok && set(fd, UI_SET_KEYBIT, button);
    for (int axis : {ABS_X, ABS_Y}) {
        uinput_abs_setup abs{};
        abs.code = static_cast<unsigned short>(axis);
        abs.absinfo.minimum = -1800;
        abs.absinfo.maximum = 1800;
        abs.absinfo.flat = 32;
        ok = ok && ioctl(fd, UI_ABS_SETUP, &abs) == 0;
    }
    uinput_setup setup{};
    std::snprintf(setup.name, UINPUT_MAX_NAME_SIZE, "GO-Advance Gamepad");
    setup.id.bustype = BUS_HOST;
    setup.id.vendor = 0x484b;
    setup.id.product = 0x1000;
    setup.id.version = 0x0100;
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    return ok ? fd : -1;
}

// The pad's event node, found through its input device in sysfs.
std::string eventNode(int fd) {
    char name[64] = {};
    if (ioctl(fd, UI_GET_SYSNAME(sizeof name), name) < 0) return "";
    for (int i = 0; i < 32; ++i) {
        const std::string node = "event" + std::to_string(i);
        if (access(("/sys/devices/virtual/input/" + std::string(name) + "/" + node).c_str(), F_OK) == 0) return node;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: riverstep-pad COMMANDS\n");
        return 2;
    }
    const int fd = makePad();
    if (fd < 0) {
        std::perror("riverstep-pad: uinput");
        return 1;
    }
    std::string node;
    for (int tries = 0; node.empty() && tries < 100; ++tries) {
        node = eventNode(fd);
        if (node.empty()) usleep(50000);
    }
    mkdir("/dev/input/by-path", 0755);
    if (node.empty() || symlink(("../" + node).c_str(), ByPath) != 0) {
        std::perror("riverstep-pad: by-path link");
        return 1;
    }
    std::printf("%.3f pad on /dev/input/%s\n", now(), node.c_str());
    std::fflush(stdout);

    size_t done = 0;
    for (;;) {
        std::ifstream commands(argv[1]);
        std::string text((std::istreambuf_iterator<char>(commands)), std::istreambuf_iterator<char>());
        size_t end;
        while ((end = text.find('\n', done)) != std::string::npos) {
            std::istringstream line(text.substr(done, end - done));
            done = end + 1;
            std::string verb, button;
            int milliseconds = 0;
            line >> verb >> button >> milliseconds;
            const auto code = Names.find(button);
            if (verb != "press" || code == Names.end() || milliseconds <= 0) {
                std::printf("%.3f bad command: %s\n", now(), line.str().c_str());
                continue;
            }
            emit(fd, EV_KEY, code->second, 1);
            emit(fd, EV_SYN, SYN_REPORT, 0);
            std::printf("%.3f %s down\n", now(), button.c_str());
            usleep(static_cast<useconds_t>(milliseconds) * 1000);
            emit(fd, EV_KEY, code->second, 0);
            emit(fd, EV_SYN, SYN_REPORT, 0);
            std::printf("%.3f %s up\n", now(), button.c_str());
            std::fflush(stdout);
        }
        usleep(50000);
    }
}
