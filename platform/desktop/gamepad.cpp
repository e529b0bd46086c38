// The gamepad's layouts and its reading into step, start and quit. Main thread
// only.
#include "platform/desktop/gamepad.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int8_t None = -1;

// SDL 2's game-controller order, as sdl12-compat presents every pad SDL 2 knows.
constexpr GamepadLayout ControllerOrder = {{0, 11, 14, None}, 6, 4};

// Both SDL 1.2 libraries number a Linux pad's buttons by the input layer's
// codes (BTN_SOUTH, BTN_EAST, ..., BTN_SELECT, BTN_START, BTN_MODE, ...), so a
// driver's set of buttons fixes where each lands: the count tells the family,
// the name breaks a tie. The first row that fits wins.
struct Family {
    const char* words;  // any of them in the name, '|' between, case aside; null: any name
    int fewestButtons;
    int mostButtons;
    bool hat;  // the d-pad is hat 0
    GamepadLayout layout;
};
constexpr Family FamilyTable[] = {
    // Xbox 360, One and Series pads and every pad their driver (xpad) serves:
    // X-input pads, 8BitDo's X-input mode, Steam's virtual pad (a Steam Deck
    // under Steam). A B X Y LB RB Back Start Guide LS RS.
    {nullptr, 11, 11, true, {{0, None, None, None}, 7, 6}},
    // The same with the d-pad as four buttons after them: left, right, up, down.
    {nullptr, 15, 15, false, {{0, 13, 12, None}, 7, 6}},
    // DualShock 4 and DualSense: cross circle triangle square L1 R1 L2 R2
    // Share Options PS L3 R3.
    {"wireless controller|dualsense|dualshock|playstation", 13, 13, true, {{0, None, None, None}, 9, 8}},
    // Switch Pro: B A X Y Capture L R ZL ZR - + Home L3 R3.
    {"nintendo|switch|pro controller", 14, 14, true, {{0, None, None, None}, 10, 9}},
    // Pads whose every HID button the kernel takes for a gamepad's: an Xbox
    // pad over Bluetooth, 8BitDo's D-input mode. A B C X Y Z LB RB LT RT Back
    // Start Guide LS RS, and Share.
    {nullptr, 15, 16, true, {{0, None, None, None}, 11, 10}},
};

bool nameHasWord(const char* name, const char* words) {
    if (!words) return true;
    if (!name) return false;
    const size_t nameLength = strlen(name);
    for (const char* word = words; *word;) {
        const char* end = strchr(word, '|');
        const size_t length = end ? static_cast<size_t>(end - word) : strlen(word);
        for (size_t at = 0; at + length <= nameLength; ++at) {
            size_t i = 0;
            while (i < length && tolower(static_cast<unsigned char>(name[at + i])) == word[i]) ++i;
            if (i == length) return true;
        }
        word += end ? length + 1 : length;
    }
    return false;
}

// A pad the table does not know, as most generic USB pads number theirs.
GamepadLayout genericLayout(int buttons) {
    GamepadLayout layout = {{None, None, None, None}, None, None};
    // Which face button is the bottom one varies from maker to maker.
    for (int8_t i = 0; i < 4 && i < buttons; ++i) layout.step[i] = i;
    if (buttons >= 10) {
        layout.start = 9;
        layout.quit = 8;
    } else if (buttons >= 6) {
        layout.start = static_cast<int8_t>(buttons - 1);
        layout.quit = static_cast<int8_t>(buttons - 2);
    }
    return layout;
}

// The stick's reach up or right, in SDL's units.
constexpr int StickPush = 16384;
constexpr int StickBack = 8192;

}  // namespace

GamepadLayout gamepadLayout(const GamepadShape& shape, bool controllerOrder) {
    if (controllerOrder) return ControllerOrder;
    for (const Family& family : FamilyTable) {
        if (shape.buttons < family.fewestButtons || shape.buttons > family.mostButtons) continue;
        if (family.hat != (shape.hats > 0)) continue;
        if (nameHasWord(shape.name, family.words)) return family.layout;
    }
    return genericLayout(shape.buttons);
}

bool gamepadAtRest(const GamepadState& state) {
    for (uint8_t button : state.buttons) {
        if (button) return false;
    }
    return state.hat == 0 && state.x < StickBack && state.x > -StickBack && state.y < StickBack && state.y > -StickBack;
}

GamepadReader::GamepadReader(const GamepadLayout& layout) : layout(layout) {}

bool GamepadReader::show(Button& button, bool held, bool pushed) {
    button.waiting |= pushed;
    if (!button.waiting) {
        button.shown = held;
    } else if (button.shown) {
        button.shown = false;
    } else {
        button.shown = true;
        button.waiting = false;
    }
    return button.shown;
}

GamepadControls GamepadReader::read(const GamepadState& state) {
    auto down = [&state](int8_t button) {
        return button >= 0 && button < GamepadMostButtons && state.buttons[button] != 0;
    };
    const int reach = state.x > -state.y ? state.x : -state.y;
    if (reach >= StickPush) stickPushed = true;
    if (reach < StickBack) stickPushed = false;

    bool held[6];
    for (int i = 0; i < 4; ++i) held[i] = down(layout.step[i]);
    held[4] = (state.hat & 0x03) != 0;  // SDL_HAT_UP | SDL_HAT_RIGHT
    held[5] = stickPushed;
    bool stepDown = false;
    bool stepPushed = false;
    for (int i = 0; i < 6; ++i) {
        stepDown |= held[i];
        stepPushed |= held[i] && !stepHeld[i];
        stepHeld[i] = held[i];
    }
    const bool startDown = down(layout.start);
    const bool startPushed = startDown && !startHeld;
    startHeld = startDown;
    return {show(step, stepDown, stepPushed), show(start, startDown, startPushed), down(layout.quit)};
}
