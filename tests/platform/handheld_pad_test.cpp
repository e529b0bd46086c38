// The handheld's pad through Input: the keys its launcher sends stand for the
// buttons, Return with Alt among them (there is no window to take it), no
// joystick is opened, and a quit request holds quit from then on. Linked with
// the handheld's machine alone, since the fixtures bring the desktop's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "input/input.h"
#include "machine/pad.h"

namespace {

// Every key the pad reads, and a few it must not.
constexpr SDLKey Keys[] = {SDLK_SPACE,    SDLK_LCTRL,  SDLK_LALT, SDLK_UP,   SDLK_RIGHT, SDLK_RETURN,
                           SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_F11,  SDLK_DOWN, SDLK_LEFT};

// Held step, pressed step, held start, pressed start, held quit.
std::string answers(const Input& input) {
    std::string result;
    for (int32_t answer :
         {input.query(Held, ActionStep), input.query(Pressed, ActionStep), input.query(Held, ActionStart),
          input.query(Pressed, ActionStart), input.query(Held, ActionQuit)})
        result += answer ? '1' : '0';
    return result;
}

// The game's three bindings: step 13, start 8, quit 11.
void mapGameButtons(Input& input) {
    input.setMapping(ActionStep, 13);
    input.setMapping(ActionStart, 8);
    input.setMapping(ActionQuit, 11);
}

SDL_Event keyDown(SDLKey key, SDLMod mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

// The launcher's pad program sends Start and Select as taps of about 16 ms,
// down and up between two ticks: each is still a press, for one tick.
TEST(HandheldPadTest, TapsBetweenTwoTicksAreEachAPress) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    Input input;
    mapGameButtons(input);
    struct Row {
        const char* sentence;
        SDLKey key;
        const char* next;   // the tick after the tap
        const char* after;  // the tick after that
    };
    const Row rows[] = {
        {"a Return tap starts", SDLK_RETURN, "00110", "00000"},
        {"a Left Ctrl tap steps", SDLK_LCTRL, "11000", "00000"},
        {"an Escape tap quits", SDLK_ESCAPE, "00001", "00000"},
    };
    Uint8* keys = SDL_GetKeyState(nullptr);
    for (SDLKey key : Keys) keys[key] = 0;
    for (const Row& row : rows) {
        input.update();
        SDL_Event event = keyDown(row.key, KMOD_NONE);
        SDL_PushEvent(&event);
        event.type = event.key.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        input.update();
        EXPECT_EQ(answers(input), row.next) << row.sentence;
        input.update();
        EXPECT_EQ(answers(input), row.after) << row.sentence << ", a tick later";
    }
    SDL_Quit();
}

// One process, one SDL: a quit request cannot be taken back, so the rows run in
// order, each one update of the pad with these keys down (the first with the
// modifier its press carried) and, before it, the signal when not 0.
TEST(HandheldPadTest, TheLaunchersKeysAreTheButtonsAndNoJoystickIsOpened) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    Input input;
    mapGameButtons(input);
    EXPECT_EQ(input.joystick, nullptr);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) EXPECT_FALSE(SDL_JoystickOpened(i)) << "joystick " << i;
    EXPECT_EQ(input.length, 2 * 19 + 8) << "the arrays cover the device's 19 buttons";

    struct Row {
        const char* sentence;
        std::vector<SDLKey> down;
        SDLMod mod;
        int signal;
        const char* expected;
    };
    const Row rows[] = {
        {"nothing down", {}, KMOD_NONE, 0, "00000"},
        {"Space steps", {SDLK_SPACE}, KMOD_NONE, 0, "11000"},
        {"Left Ctrl steps", {SDLK_LCTRL}, KMOD_LCTRL, 0, "11000"},
        {"Left Alt steps", {SDLK_LALT}, KMOD_LALT, 0, "11000"},
        {"Up steps", {SDLK_UP}, KMOD_NONE, 0, "11000"},
        {"Right steps", {SDLK_RIGHT}, KMOD_NONE, 0, "11000"},
        {"Down, Left and F11 are no buttons", {SDLK_DOWN, SDLK_LEFT, SDLK_F11}, KMOD_NONE, 0, "00000"},
        {"Return starts", {SDLK_RETURN}, KMOD_NONE, 0, "00110"},
        {"the keypad's Enter starts", {SDLK_KP_ENTER}, KMOD_NONE, 0, "00110"},
        {"Return with Alt held starts too: no window takes it, and Alt steps",
         {SDLK_RETURN, SDLK_LALT},
         KMOD_LALT,
         0,
         "11110"},
        {"Escape holds quit", {SDLK_ESCAPE}, KMOD_NONE, 0, "00001"},
        {"Escape let go lets quit go", {}, KMOD_NONE, 0, "00000"},
        {"SIGTERM holds quit", {}, KMOD_NONE, SIGTERM, "00001"},
        {"quit stays held after the request, and steps still count", {SDLK_SPACE}, KMOD_NONE, 0, "11001"},
    };
    Uint8* keys = SDL_GetKeyState(nullptr);
    for (const Row& row : rows) {
        for (SDLKey key : Keys) keys[key] = 0;
        input.update();
        if (row.signal) std::raise(row.signal);
        if (!row.down.empty()) {
            SDL_Event event = keyDown(row.down.front(), row.mod);
            SDL_PushEvent(&event);
        }
        for (SDLKey key : row.down) keys[key] = 1;
        input.update();
        EXPECT_EQ(answers(input), row.expected) << row.sentence;
    }
    EXPECT_EQ(input.joystick, nullptr);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) EXPECT_FALSE(SDL_JoystickOpened(i)) << "joystick " << i;
    SDL_Quit();
}

}  // namespace
