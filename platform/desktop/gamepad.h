// A gamepad as the pad's step, start and quit buttons: which of a joystick's
// buttons, hat and axes are which control, by the pad's name and shape as the
// SDL 1.2 libraries report them, and one tick's state read into the three
// buttons. No SDL calls here: the desktop's pad (platform/desktop/pad.cpp)
// opens the joystick and hands its state over. Main thread only.
#pragma once
#include <cstdint>

// Buttons read of a joystick; any beyond are never a control.
constexpr int GamepadMostButtons = 32;
// A joystick with fewer buttons is no gamepad (an accelerometer, a tablet).
constexpr int GamepadFewestButtons = 4;

// What SDL reports of a joystick.
struct GamepadShape {
    const char* name;
    int buttons;
    int axes;
    int hats;
};

// Where the controls sit on one joystick; -1 where it has none. The left
// stick (or a d-pad on two axes) is always axes 0 and 1, the d-pad hat hat 0.
struct GamepadLayout {
    int8_t step[4];  // the bottom face button, and d-pad buttons up and right
    int8_t start;    // Start, Options, +
    int8_t quit;     // Back, Select, Share, -
};

// The layout of a joystick. controllerOrder: the library presents it in SDL
// 2's game-controller order (sdl12-compat with SDL12COMPAT_USE_GAME_CONTROLLERS
// on: 21 buttons A, B, X, Y, Back, Guide, Start, ..., d-pad up, down, left,
// right; 6 axes, the triggers 4 and 5; no hat). Otherwise the built-in table by
// name and shape, in the Linux input layer's order, which both libraries keep;
// a pad it does not know gets the generic USB pad's layout: the first four
// buttons step, the 9th is Select and the 10th Start (on a pad of 6 to 9
// buttons the last two).
GamepadLayout gamepadLayout(const GamepadShape& shape, bool controllerOrder);

// One tick's state of a joystick, as SDL reports it.
struct GamepadState {
    uint8_t buttons[GamepadMostButtons];
    int16_t x;    // axis 0: right positive
    int16_t y;    // axis 1: down positive
    uint8_t hat;  // hat 0, SDL's SDL_HAT_* bits
};

// No button down, the stick near the centre, the hat centred (the other axes,
// the triggers among them, aside).
bool gamepadAtRest(const GamepadState& state);

// The pad's three buttons as one tick shows them.
struct GamepadControls {
    bool step;
    bool start;
    bool quit;
};

// Reads one pad tick after tick. Step and start count each push once: the
// stick pushed up or right past half way is one push until it comes back
// within a quarter of the centre, and a push while another control holds the
// button reads up for one tick, then down, as the keyboard's presses do. Quit
// is held as long as Back is. Guide and the triggers are never read.
class GamepadReader {
public:
    GamepadReader() = default;
    explicit GamepadReader(const GamepadLayout& layout);
    GamepadControls read(const GamepadState& state);

private:
    struct Button {
        bool waiting = false;  // a push no tick has shown yet
        bool shown = false;
    };
    static bool show(Button& button, bool held, bool pushed);

    GamepadLayout layout{{-1, -1, -1, -1}, -1, -1};
    bool stickPushed = false;
    bool stepHeld[6] = {};  // each of the step's sources at the last read
    bool startHeld = false;
    Button step;
    Button start;
};
