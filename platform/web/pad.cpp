// The browser's pad: 19 buttons, as on the device, whose states come from the
// page's keyboard, its on-screen Step and Start buttons and any standard-mapping
// gamepad. The keys are the desktop's: Space, Left Ctrl, Left Alt and the Up
// and Right arrows are step (13), Return and the keypad's Enter are start (8),
// Escape is quit (11). On a page quit ends the game
// in progress rather than the program, so it acts on the press: the quit button
// reads down for one update per press, however long it is held. Main thread
// only: the browser's events arrive between animation frames, and the game
// sees them through padUpdate once per tick.
#include "machine/pad.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace {

constexpr int PadButtons = 19;
constexpr int QuitButton = 11;

struct KeyBinding {
    const char* code;  // KeyboardEvent.code: the key's place, whatever the layout
    int button;
};
constexpr KeyBinding KeyBindings[] = {
    {"Space", 13}, {"ControlLeft", 13}, {"AltLeft", 13}, {"ArrowUp", 13}, {"ArrowRight", 13},
    {"Enter", 8},  {"NumpadEnter", 8},  {"Escape", 11},
};
constexpr int KeyCount = sizeof KeyBindings / sizeof KeyBindings[0];

// The standard mapping's numbers: 0 the bottom face button, 8 select, 9 start,
// 12 and 15 up and right on the d-pad.
struct GamepadBinding {
    int gamepadButton;
    int button;
};
constexpr GamepadBinding GamepadBindings[] = {
    {0, 13}, {12, 13}, {15, 13}, {9, 8}, {8, 11},
};

// What the key and touch events say now.
bool keyDown[KeyCount] = {};
bool touchDown[PadButtons] = {};
bool eventDown[PadButtons] = {};  // any key or touch of the button down
// Ticks sample the pad and a whole batch of them runs between two rounds of
// events, so presses and releases can fall between two updates, even several.
// Each press still reads down for one update and each release up for one, in
// the order they came: the updates show the changes one at a time. The changes
// alternate, so their count says them all; past MostUnshownChanges (a key
// hammered while no tick ran) a press and its release are dropped together.
constexpr int MostUnshownChanges = 8;
int unshownChanges[PadButtons] = {};
bool shownDown[PadButtons] = {};  // as the updates have shown the events so far
bool quitPressed = false;         // a press of quit not yet shown
int gamepadsConnected = 0;
bool gamepadQuitHeld = false;
uint8_t sampled[PadButtons] = {};

// Notes the button's state after a key or touch event changed one of its inputs.
void eventChanged(int button) {
    bool down = touchDown[button];
    for (int i = 0; i < KeyCount; ++i) down |= KeyBindings[i].button == button && keyDown[i];
    if (down == eventDown[button]) return;
    eventDown[button] = down;
    if (button == QuitButton) {
        quitPressed |= down;
        return;
    }
    int& unshown = unshownChanges[button];
    unshown += unshown < MostUnshownChanges ? 1 : -1;
}

int keyIndex(const char* code) {
    for (int i = 0; i < KeyCount; ++i) {
        if (strcmp(KeyBindings[i].code, code) == 0) return i;
    }
    return -1;
}

EM_BOOL keyChanged(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    const int i = keyIndex(event->code);
    if (i < 0) return EM_FALSE;  // the browser's own keys keep working
    keyDown[i] = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    eventChanged(KeyBindings[i].button);
    return EM_TRUE;  // no scrolling on Space, no menu bar on Alt
}

// Keys let go while another window had the focus send no release.
EM_BOOL focusLost(int, const EmscriptenFocusEvent*, void*) {
    for (int i = 0; i < KeyCount; ++i) {
        keyDown[i] = false;
        eventChanged(KeyBindings[i].button);
    }
    return EM_FALSE;
}

EM_BOOL gamepadsChanged(int eventType, const EmscriptenGamepadEvent*, void*) {
    gamepadsConnected += eventType == EMSCRIPTEN_EVENT_GAMEPADCONNECTED ? 1 : -1;
    return EM_FALSE;
}

// Gamepads are polled, and only while one is connected.
void readGamepads(bool held[PadButtons]) {
    if (gamepadsConnected <= 0 || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
        for (const GamepadBinding& binding : GamepadBindings) {
            if (binding.gamepadButton < state.numButtons && state.digitalButton[binding.gamepadButton])
                held[binding.button] = true;
        }
    }
}

// A button's state for the next tick: the next change of its keys and touches
// not shown yet, or their state once all are; or a gamepad's button held.
void sampleButton(int b, bool gamepadDown) {
    if (unshownChanges[b] > 0) {
        shownDown[b] = !shownDown[b];
        --unshownChanges[b];
    }
    sampled[b] = shownDown[b] || gamepadDown ? 1 : 0;
}

// Quit reads down at the update after a press and up at the next one.
void sampleQuit(bool gamepadDown) {
    const bool gamepadPress = gamepadDown && !gamepadQuitHeld;
    gamepadQuitHeld = gamepadDown;
    if (sampled[QuitButton]) {
        sampled[QuitButton] = 0;
        quitPressed |= gamepadPress;
    } else {
        sampled[QuitButton] = quitPressed || gamepadPress ? 1 : 0;
        quitPressed = false;
    }
}

}  // namespace

SDL_Joystick* padOpen() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, focusLost);
    emscripten_set_gamepadconnected_callback(nullptr, EM_TRUE, gamepadsChanged);
    emscripten_set_gamepaddisconnected_callback(nullptr, EM_TRUE, gamepadsChanged);
    return nullptr;
}

int padButtonCount(SDL_Joystick*) { return PadButtons; }

void padUpdate() {
    bool gamepad[PadButtons] = {};
    readGamepads(gamepad);
    for (int b = 0; b < PadButtons; ++b) {
        if (b == QuitButton) {
            sampleQuit(gamepad[b]);
        } else {
            sampleButton(b, gamepad[b]);
        }
    }
}

uint8_t padButton(SDL_Joystick*, int button) { return button >= 0 && button < PadButtons ? sampled[button] : 0; }

extern "C" {
// For the page's on-screen buttons: a finger, pen or mouse went down on the
// button (down 1) or the last one left it (down 0).
EMSCRIPTEN_KEEPALIVE void webPadTouch(int button, int down) {
    if (button < 0 || button >= PadButtons) return;
    touchDown[button] = down != 0;
    eventChanged(button);
}
}
