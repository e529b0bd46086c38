// The Input class over the platform's pad. Main thread only.
#include "input/input.h"

#include <cstdlib>
#include <cstring>

#include "machine/pad.h"

// Samples the pad into byte arrays that the constructor allocates and the destructor frees. After
// an update previous holds the newest states, so query reads it, with changed telling a fresh
// press from a held button.
Input::Input() {
    joystick = padOpen();
    length = 2 * padButtonCount(joystick) + 8;
    current = static_cast<uint8_t*>(malloc(length));
    memset(current, 0, length);
    previous = static_cast<uint8_t*>(malloc(length));
    changed = static_cast<uint8_t*>(malloc(length));
    memcpy(previous, current, length);
    memset(changed, 0, length);
}

Input::~Input() {
    free(current);
    free(previous);
    free(changed);
}

void Input::setMapping(int32_t action, int32_t button) { mapping[action] = button; }

void Input::update() {
    padUpdate();
    for (int32_t i = 0; i < padButtonCount(joystick); ++i) current[i] = padButton(joystick, i);
    for (int32_t i = 0; i < length; ++i) {
        // The XOR must come before the copy: going from 0 to 1 gives 1, and the next update, still
        // held, gives 0.
        changed[i] = previous[i] ^ current[i];
        previous[i] = current[i];
    }
}

int32_t Input::query(QueryMode mode, int32_t action) const {
    const int32_t button = mapping[action];
    if (mode == Held) return previous[button];
    return previous[button] && changed[button] ? 1 : 0;
}
