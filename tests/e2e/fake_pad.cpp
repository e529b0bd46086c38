// A gamepad for the built game where there is none: preloaded into the game
// (LD_PRELOAD), it answers the game's SDL joystick calls from the file that
// FAKE_PAD_FILE names, read again at every joystick update. The file holds one
// line: the pad plugged in (xbox360, ds4 or snes; nothing: none) and the
// controls held, as letters (S the bottom face button, T Start, B Back, G
// Guide, ^ and > the d-pad up and right, u the stick pushed up). As SDL 1.2
// does, a pad plugged in shows only once the joystick subsystem starts again;
// the subsystem's start and stop go on to the real library. Each pad is shown
// as that library reports it: on sdl12-compat with its setting
// SDL12COMPAT_USE_GAME_CONTROLLERS on, in SDL 2's game-controller order, where
// a pad SDL 2 does not know (the SNES-style one) is left out; otherwise in the
// Linux input layer's order.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Presentation {
    const char* name;
    int buttons, axes, hats;
    int south, back, start, guide;
    int up, right;  // d-pad buttons; -1: hat 0 or, with no hat, axes 1 and 0
    int triggers[2];
    Sint16 triggerRest;
};

struct Pad {
    const char* key;
    Presentation inputLayer;
    const char* sdl2Name;  // null: not in SDL 2's database
};

const Pad Pads[] = {
    {"xbox360", {"Microsoft X-Box 360 pad", 11, 6, 1, 0, 6, 7, 8, -1, -1, {2, 5}, -32768}, "Xbox 360 Controller"},
    {"ds4",
     {"Sony Interactive Entertainment Wireless Controller", 13, 6, 1, 0, 8, 9, 10, -1, -1, {2, 5}, -32768},
     "PS4 Controller"},
    {"snes", {"USB Gamepad ", 10, 2, 0, 2, 8, 9, -1, -1, -1, {-1, -1}, 0}, nullptr},
};

const Presentation* shown = nullptr;  // as the subsystem last saw the pad
bool plugged = false;
std::string held;

// The file's pad and controls.
const Pad* readFile() {
    held.clear();
    const char* path = getenv("FAKE_PAD_FILE");
    FILE* file = path ? fopen(path, "r") : nullptr;
    if (!file) return nullptr;
    char key[32] = "", controls[32] = "";
    const int read = fscanf(file, "%31s %31s", key, controls);
    fclose(file);
    if (read >= 2) held = controls;
    for (const Pad& pad : Pads) {
        if (read >= 1 && strcmp(pad.key, key) == 0) return &pad;
    }
    return nullptr;
}

bool has(char control) { return plugged && held.find(control) != std::string::npos; }

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
    const int result = real<int (*)(Uint32)>("SDL_InitSubSystem")(flags);
    if (flags & SDL_INIT_JOYSTICK) {
        const Pad* pad = readFile();
        const char* setting = getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        const bool controllerView = SDL_Linked_Version()->patch >= 50 && setting && atoi(setting) != 0;
        static Presentation controllerOrder;
        shown = nullptr;
        if (pad && controllerView && pad->sdl2Name) {
            controllerOrder = {pad->sdl2Name, 21, 6, 0, 0, 4, 6, 5, 11, 14, {4, 5}, 0};
            shown = &controllerOrder;
        } else if (pad && !controllerView) {
            shown = &pad->inputLayer;
        }
    }
    return result;
}

void SDL_QuitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_JOYSTICK) shown = nullptr;
    real<void (*)(Uint32)>("SDL_QuitSubSystem")(flags);
}

int SDL_NumJoysticks() { return shown ? 1 : 0; }
const char* SDL_JoystickName(int index) { return shown && index == 0 ? shown->name : nullptr; }
SDL_Joystick* SDL_JoystickOpen(int index) {
    return shown && index == 0 ? reinterpret_cast<SDL_Joystick*>(const_cast<Presentation*>(shown)) : nullptr;
}
void SDL_JoystickClose(SDL_Joystick*) {}
void SDL_JoystickUpdate() { plugged = readFile() != nullptr; }
int SDL_JoystickNumButtons(SDL_Joystick*) { return shown ? shown->buttons : 0; }
int SDL_JoystickNumAxes(SDL_Joystick*) { return shown ? shown->axes : 0; }
int SDL_JoystickNumHats(SDL_Joystick*) { return shown ? shown->hats : 0; }

Uint8 SDL_JoystickGetButton(SDL_Joystick*, int button) {
    if (!shown) return 0;
    return (button == shown->south && has('S')) || (button == shown->back && has('B')) ||
           (button == shown->start && has('T')) || (button == shown->guide && has('G')) ||
           (shown->up >= 0 && button == shown->up && has('^')) ||
           (shown->right >= 0 && button == shown->right && has('>'));
}

Sint16 SDL_JoystickGetAxis(SDL_Joystick*, int axis) {
    if (!shown) return 0;
    if (axis == shown->triggers[0] || axis == shown->triggers[1]) return shown->triggerRest;
    const bool dpadOnAxes = shown->up < 0 && shown->hats == 0;
    if (axis == 0 && dpadOnAxes && has('>')) return 32767;
    if (axis == 1 && (has('u') || (dpadOnAxes && has('^')))) return -32768;
    return 0;
}

Uint8 SDL_JoystickGetHat(SDL_Joystick*, int hat) {
    if (!shown || hat != 0 || shown->hats == 0) return SDL_HAT_CENTERED;
    return (has('^') ? SDL_HAT_UP : 0) | (has('>') ? SDL_HAT_RIGHT : 0);
}

}  // extern "C"
