// The browser's pad: 19 buttons, as on the device, whose states come from the
// page's keyboard, its on-screen Step and Start buttons and any standard-mapping
// gamepad. The keys are the desktop's: Space, Left Ctrl and Left Alt are step
// (13), Return is start (8), Escape is quit (11). Main thread only: the
// browser's events arrive between animation frames, and the game sees them
// through padUpdate once per tick.
#include "platform/pad.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace {

constexpr int PadButtons = 19;

struct KeyBinding {
    const char* code;  // KeyboardEvent.code: the key's place, whatever the layout
    int button;
};
constexpr KeyBinding KeyBindings[] = {
    {"Space", 13}, {"ControlLeft", 13}, {"AltLeft", 13}, {"Enter", 8}, {"Escape", 11},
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

// What the events say now, and what the last padUpdate took from them.
bool keyDown[KeyCount] = {};
bool touchDown[PadButtons] = {};
// A press that began after the last update: it reads as down for one update
// even when it was let go before, so a tap shorter than a tick still counts.
bool pressedSinceUpdate[PadButtons] = {};
int gamepadsConnected = 0;
uint8_t sampled[PadButtons] = {};

int keyIndex(const char* code) {
    for (int i = 0; i < KeyCount; ++i) {
        if (strcmp(KeyBindings[i].code, code) == 0) return i;
    }
    return -1;
}

EM_BOOL keyChanged(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    const int i = keyIndex(event->code);
    if (i < 0) return EM_FALSE;  // the browser's own keys keep working
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && !keyDown[i]) pressedSinceUpdate[KeyBindings[i].button] = true;
    keyDown[i] = down;
    return EM_TRUE;  // no scrolling on Space, no menu bar on Alt
}

// Keys let go while another window had the focus send no release.
EM_BOOL focusLost(int, const EmscriptenFocusEvent*, void*) {
    for (bool& down : keyDown) down = false;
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
    bool held[PadButtons] = {};
    for (int i = 0; i < KeyCount; ++i) held[KeyBindings[i].button] |= keyDown[i];
    readGamepads(held);
    for (int b = 0; b < PadButtons; ++b) {
        sampled[b] = held[b] || touchDown[b] || pressedSinceUpdate[b] ? 1 : 0;
        pressedSinceUpdate[b] = false;
    }
}

uint8_t padButton(SDL_Joystick*, int button) { return button >= 0 && button < PadButtons ? sampled[button] : 0; }

extern "C" {
// For the page's on-screen buttons: a finger, pen or mouse went down on the
// button (down 1) or the last one left it (down 0).
EMSCRIPTEN_KEEPALIVE void webPadTouch(int button, int down) {
    if (button < 0 || button >= PadButtons) return;
    if (down && !touchDown[button]) pressedSinceUpdate[button] = true;
    touchDown[button] = down != 0;
}
}
