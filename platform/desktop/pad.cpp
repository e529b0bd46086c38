// A desktop stand-in for the device's pad: 19 buttons, as on the device, whose
// states come from the keyboard (platform/shared/keyboard.h) and from a
// gamepad by its standard layout (platform/desktop/gamepad.h), plugged in at
// any time; closing the window holds quit from then on. F11 and Alt+Enter
// belong to the window, not the pad (platform/desktop/window.h). Main thread
// only.
#include "machine/pad.h"

#include <cstdlib>

#include "machine/screen.h"
#include "platform/desktop/gamepad.h"
#include "platform/desktop/window.h"
#include "platform/shared/keyboard.h"

namespace {

constexpr int StepButton = 13;
constexpr int StartButton = 8;
constexpr int QuitButton = 11;

// The gamepad, one at most. SDL 1.2 sees a joystick plugged in only when its
// joystick subsystem starts, so while none is open it starts again every
// LookAgainTicks updates (a second); it leaves video, sound and the keyboard
// alone on both libraries. Neither library tells when a pad is pulled out (it
// reads at rest from then on), so once the open pad has rested for
// LookAgainAtRestTicks updates (ten seconds) the subsystem starts again too:
// a wireless pad that slept and woke, or a pad pulled out and plugged in
// again, is read again.
constexpr int LookAgainTicks = 50;
constexpr int LookAgainAtRestTicks = 500;
SDL_Joystick* gamepad = nullptr;
GamepadReader gamepadReader;
GamepadControls gamepadControls = {};
int ticksSinceLook = 0;
int ticksAtRest = 0;

// sdl12-compat (SDL 1.2 over SDL 2, which numbers its own releases from
// 1.2.50) presents every pad SDL 2's game-controller database knows in SDL 2's
// standard order when its own setting asks, read as its joystick subsystem
// starts; a value the player set stays. The classic library has no such
// setting and no database: there the built-in table reads the pad.
constexpr const char* ControllerSetting = "SDL12COMPAT_USE_GAME_CONTROLLERS";

// Starts the joystick subsystem again and opens the first joystick with a
// gamepad's buttons.
bool openFirstGamepad(bool controllerOrder) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) continue;
        const GamepadShape shape = {SDL_JoystickName(i), SDL_JoystickNumButtons(joystick),
                                    SDL_JoystickNumAxes(joystick), SDL_JoystickNumHats(joystick)};
        if (shape.buttons >= GamepadFewestButtons) {
            gamepad = joystick;
            gamepadReader = GamepadReader(gamepadLayout(shape, controllerOrder));
            return true;
        }
        SDL_JoystickClose(joystick);
    }
    return false;
}

void lookForGamepad() {
    gamepad = nullptr;
    ticksSinceLook = 0;
    ticksAtRest = 0;
    static const bool playersSetting = getenv(ControllerSetting) != nullptr;
    if (!playersSetting) setenv(ControllerSetting, "1", 1);
    const bool controllerOrder = SDL_Linked_Version()->patch >= 50 && atoi(getenv(ControllerSetting)) != 0;
    if (openFirstGamepad(controllerOrder) || !controllerOrder || playersSetting) return;
    // That view leaves out a pad SDL 2's database does not know: such a pad is
    // read as the library reports it, by the built-in table.
    setenv(ControllerSetting, "0", 1);
    openFirstGamepad(false);
}

void readGamepad() {
    // Whatever stopped the joystick subsystem closed the gamepad with it.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) gamepad = nullptr;
    if (!gamepad) {
        gamepadControls = {};
        if (++ticksSinceLook >= LookAgainTicks) lookForGamepad();
        if (!gamepad) return;
    }
    SDL_JoystickUpdate();
    GamepadState state = {};
    const int buttons = SDL_JoystickNumButtons(gamepad);
    for (int i = 0; i < buttons && i < GamepadMostButtons; ++i) state.buttons[i] = SDL_JoystickGetButton(gamepad, i);
    if (SDL_JoystickNumAxes(gamepad) >= 2) {
        state.x = SDL_JoystickGetAxis(gamepad, 0);
        state.y = SDL_JoystickGetAxis(gamepad, 1);
    }
    if (SDL_JoystickNumHats(gamepad) > 0) state.hat = SDL_JoystickGetHat(gamepad, 0);
    gamepadControls = gamepadReader.read(state);
    ticksAtRest = gamepadAtRest(state) ? ticksAtRest + 1 : 0;
    if (ticksAtRest >= LookAgainAtRestTicks) lookForGamepad();
}

bool windowClosed = false;
// An Enter key (Return or the keypad's) that went down with Alt held is the
// window's (Alt+Enter) until SDL reports it up, even once Alt is let go first:
// it never starts a game nor picks a level. Alt itself stays the step key it
// always was. The key state, not the release event, ends it: around a change
// of view the X11 driver can report the key down again after its release
// event, until a second release.
struct EnterKey {
    SDLKey key;
    bool forWindow;
};
EnterKey enterKeys[] = {{SDLK_RETURN, false}, {SDLK_KP_ENTER, false}};
// Set while the events of one update are drained: the view is to change, or
// the window has lost its contents.
bool toggle = false;
bool exposed = false;

void noteWindowEvent(const SDL_Event& event) {
    exposed |= event.type == SDL_VIDEOEXPOSE;
    if (event.type != SDL_KEYDOWN) return;
    const SDLKey key = event.key.keysym.sym;
    for (EnterKey& enter : enterKeys) {
        if (key != enter.key) continue;
        enter.forWindow = (event.key.keysym.mod & KMOD_ALT) != 0;
        // Two presses in one tick cancel out.
        toggle ^= enter.forWindow;
    }
    if (key == SDLK_F11) toggle = !toggle;
}

bool heldForWindow(SDLKey key) {
    for (const EnterKey& enter : enterKeys) {
        if (key == enter.key) return enter.forWindow;
    }
    return false;
}

}  // namespace

// The gamepad comes and goes, so Input holds no joystick.
SDL_Joystick* padOpen() {
    lookForGamepad();
    return nullptr;
}

int padButtonCount(SDL_Joystick*) { return KeyboardPadButtons; }

void padUpdate() {
    toggle = false;
    exposed = false;
    if (drainKeyboardEvents(noteWindowEvent, heldForWindow)) windowClosed = true;
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (EnterKey& enter : enterKeys) enter.forWindow = enter.forWindow && keys[enter.key];
    // The loop shows only a changed picture, so a window that lost its
    // contents is given them here.
    if (toggle) {
        toggleFullScreen();
        keyboardViewChanged();
    } else if (exposed) {
        screenPresent();
    }
    readGamepad();
}

uint8_t padButton(SDL_Joystick*, int button) {
    if (keyboardButton(button, heldForWindow)) return 1;
    switch (button) {
        case StepButton: return gamepadControls.step;
        case StartButton: return gamepadControls.start;
        case QuitButton: return windowClosed || gamepadControls.quit;
        default: return 0;
    }
}
