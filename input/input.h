// Button input: samples the pad once per tick and answers queries about the
// three game actions. Main thread only.
#pragma once
#include <SDL.h>

#include <cstdint>

enum QueryMode { Held, Pressed };

// Action indexes into Input::mapping.
enum Action : int32_t { ActionStep = 0, ActionStart = 1, ActionQuit = 2 };

class Input {
public:
    // Opens the pad; every query answers 0 until the first update.
    Input();
    // Releases the button arrays; the pad stays open until SDL shuts down.
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Binds an action to a button number of the pad.
    void setMapping(int32_t action, int32_t button);
    // Once per tick, before any query: samples every button and notes which changed.
    void update();
    // Held: the bound button was down at the last update. Pressed: it went down
    // in the last update. Asking consumes nothing.
    int32_t query(QueryMode mode, int32_t action) const;

    int32_t mapping[3];    // button bound to each action
    uint8_t* current;      // states read by the latest update, 1 = down
    SDL_Joystick* joystick;
    int32_t length;        // of each array: twice the button count, plus 8
    uint8_t* previous;     // states as of the last update
    uint8_t* changed;      // 1 where the last two updates differ
};
