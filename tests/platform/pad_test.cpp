// The desktop pad and the window's keys: Alt+Enter belongs to the window, so
// the Return it holds is never start, while Alt stays a step key; F11 is no
// button at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "input/input.h"
#include "tests/support/screen.h"

namespace {

SDL_Event keyEvent(uint8_t type, SDLKey key, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}
const SDL_Event AltDown = keyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
const SDL_Event AltUp = keyEvent(SDL_KEYUP, SDLK_LALT);
const SDL_Event AltReturnDown = keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
const SDL_Event RightAltReturnDown = keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT);
const SDL_Event ReturnDown = keyEvent(SDL_KEYDOWN, SDLK_RETURN);
const SDL_Event ReturnUp = keyEvent(SDL_KEYUP, SDLK_RETURN);
const SDL_Event F11Down = keyEvent(SDL_KEYDOWN, SDLK_F11);

// One tick: the events it drains, the keys SDL then reports down, and the
// answers "held step, pressed step, held start, pressed start".
struct Tick {
    std::vector<SDL_Event> events;
    bool returnDown;
    bool altDown;
    const char* answers;
};

struct History {
    const char* name;
    std::vector<Tick> ticks;
};

TEST(DesktopPadTest, ReturnWithAltBelongsToTheWindowUntilItIsUp) {
    openGameScreen();
    const History histories[] = {
        {"Alt+Enter, Return let go first: Alt steps, Return never starts",
         {{{AltDown}, false, true, "1100"},
          {{AltReturnDown}, true, true, "1000"},
          {{ReturnUp}, false, true, "1000"},
          {{AltUp}, false, false, "0000"}}},
        {"Alt+Enter, Alt let go first: the Return still held is not start",
         {{{AltDown}, false, true, "1100"},
          {{AltReturnDown}, true, true, "1000"},
          {{AltUp}, true, false, "0000"},
          {{}, true, false, "0000"},
          {{ReturnUp}, false, false, "0000"},
          {{ReturnDown}, true, false, "0011"}}},
        {"a release that SDL's key state still contradicts does not give Return back",
         {{{RightAltReturnDown}, true, false, "0000"},
          {{ReturnUp}, true, false, "0000"},
          {{ReturnUp}, false, false, "0000"},
          {{ReturnDown}, true, false, "0011"}}},
        {"plain Return starts; F11 is no button and leaves start held",
         {{{F11Down}, false, false, "0000"}, {{ReturnDown}, true, false, "0011"}, {{F11Down}, true, false, "0010"}}},
    };
    for (const History& history : histories) {
        releaseAllButtons();
        SDL_GetKeyState(nullptr)[SDLK_LALT] = 0;
        app->input->update();
        for (size_t i = 0; i < history.ticks.size(); ++i) {
            const Tick& tick = history.ticks[i];
            for (SDL_Event event : tick.events) SDL_PushEvent(&event);
            setButton(8, tick.returnDown);
            SDL_GetKeyState(nullptr)[SDLK_LALT] = tick.altDown ? 1 : 0;
            app->input->update();
            EXPECT_EQ(stepAndStartAnswers(*app->input), tick.answers) << history.name << ", tick " << i + 1;
        }
    }
    releaseAllButtons();
    SDL_GetKeyState(nullptr)[SDLK_LALT] = 0;
}

}  // namespace
