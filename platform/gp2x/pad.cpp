// The GP2X's control pad, read from the MMSP2's GPIO pins and presented as the
// device's SDL presented it: 19 buttons, 0 to 7 the stick's directions (up,
// up-left, left, down-left, down, down-right, right, up-right), 8 Start,
// 9 Select, 10 L, 11 R, 12 A, 13 B, 14 X, 15 Y, 16 volume up, 17 volume down,
// 18 the stick pressed. The pins are sampled once per update. A quit request
// from SDL (SIGTERM or SIGINT) holds R (11) from then on, so that teardown and
// the hand-over to the menu run. Where the registers cannot be mapped, every
// button is up. Main thread only.
#include "machine/pad.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/shared/events.h"

namespace {

constexpr int PadButtons = 19;
constexpr int QuitButton = 11;

// The chip's register window as /dev/mem maps it (the build names the file
// and where in it the window starts; tests map a file standing in for it).
constexpr uint32_t RegisterWindowBytes = 0x10000;

// Pin levels of GPIO ports C, D and M: byte offsets into the window of 16-bit
// registers. A pin reads 0 while its button is down.
constexpr uint32_t PortC = 0x1184;
constexpr uint32_t PortD = 0x1186;
constexpr uint32_t PortM = 0x1198;
struct Pin {
    uint32_t port;
    uint16_t bit;
};
// Button n is pin ButtonPins[n]. The F100's stick closes one pin per direction,
// its diagonals included; the F200's d-pad closes only the four straight ones,
// so there a diagonal is two straight buttons held, and 1, 3, 5, 7 and 18 never
// go down.
constexpr Pin ButtonPins[PadButtons] = {
    {PortM, 0},  {PortM, 1},  {PortM, 2},  {PortM, 3},  {PortM, 4},  {PortM, 5},  {PortM, 6},
    {PortM, 7},  {PortC, 8},  {PortC, 9},  {PortC, 10}, {PortC, 11}, {PortC, 12}, {PortC, 13},
    {PortC, 14}, {PortC, 15}, {PortD, 7},  {PortD, 6},  {PortD, 11},
};

const volatile uint8_t* registers = nullptr;  // the mapped window; null without one
uint16_t portLevels[3];                        // C, D and M as the last update read them
bool quitRequested = false;

uint16_t levelOf(uint32_t port) {
    return portLevels[port == PortC ? 0 : port == PortD ? 1 : 2];
}

uint16_t readPort(uint32_t port) { return *reinterpret_cast<const volatile uint16_t*>(registers + port); }

}  // namespace

SDL_Joystick* padOpen() {
    const int file = open(RIVERSTEP_GP2X_REGISTERS, O_RDONLY);
    if (file < 0) return nullptr;
    void* window = mmap64(nullptr, RegisterWindowBytes, PROT_READ, MAP_SHARED, file, RIVERSTEP_GP2X_REGISTERS_OFFSET);
    close(file);
    if (window != MAP_FAILED) registers = static_cast<const volatile uint8_t*>(window);
    // The pad is no SDL joystick: Input keeps a null handle and asks padButton.
    return nullptr;
}

int padButtonCount(SDL_Joystick*) { return PadButtons; }

void padUpdate() {
    // Nothing else reads SDL's events: they are dropped, so that the pad's own
    // cannot fill the queue and crowd out a late quit request.
    if (drainEvents(nullptr)) quitRequested = true;
    if (!registers) return;
    portLevels[0] = readPort(PortC);
    portLevels[1] = readPort(PortD);
    portLevels[2] = readPort(PortM);
}

uint8_t padButton(SDL_Joystick*, int button) {
    if (button == QuitButton && quitRequested) return 1;
    if (!registers || button < 0 || button >= PadButtons) return 0;
    const Pin pin = ButtonPins[button];
    return ((levelOf(pin.port) >> pin.bit) & 1) == 0 ? 1 : 0;
}
