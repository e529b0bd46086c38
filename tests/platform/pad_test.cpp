// The desktop pad and the window's keys: Alt+Enter, with Return or the keypad's
// Enter, belongs to the window, so the Enter it holds is never start, while Alt
// stays a step key; F11 is no button at all. Every key that stands for a
// button does so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "input/input.h"
#include "tests/support/screen.h"

namespace {

// Builds a key event from zeroed memory. The type goes into both the event and its key part, and
// the state follows from it: SDL_KEYDOWN gives SDL_PRESSED, anything else SDL_RELEASED. The
// modifier has to be passed by hand, because no real keyboard stands behind these events to supply
// one.
SDL_Event keyEvent(uint8_t type, SDLKey key, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}
// The modifier belongs to the single event, not to a keyboard state: AltReturnDown says by itself
// that Alt was held, whether or not AltDown was pushed before it. Pushing these does not set SDL's
// key state either, which is why a Tick lists the keys that are down separately.
const SDL_Event AltDown = keyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
const SDL_Event AltUp = keyEvent(SDL_KEYUP, SDLK_LALT);
const SDL_Event AltReturnDown = keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
const SDL_Event RightAltReturnDown = keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT);
const SDL_Event ReturnDown = keyEvent(SDL_KEYDOWN, SDLK_RETURN);
const SDL_Event ReturnUp = keyEvent(SDL_KEYUP, SDLK_RETURN);
const SDL_Event KeypadEnterDown = keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER);
const SDL_Event KeypadEnterUp = keyEvent(SDL_KEYUP, SDLK_KP_ENTER);
const SDL_Event AltKeypadEnterDown = keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_LALT);
const SDL_Event F11Down = keyEvent(SDL_KEYDOWN, SDLK_F11);
const SDL_Event SpaceDown = keyEvent(SDL_KEYDOWN, SDLK_SPACE);
const SDL_Event SpaceUp = keyEvent(SDL_KEYUP, SDLK_SPACE);

// Every key the pad reads, so that each history starts with all of them up.
constexpr SDLKey PadKeys[] = {SDLK_SPACE, SDLK_LCTRL, SDLK_LALT,     SDLK_UP,
                              SDLK_RIGHT, SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE};

// One tick: the events it drains, the keys SDL then reports down, and the
// answers "held step, pressed step, held start, pressed start".
struct Tick {
    // Pushed in this order before the tick's update. They may disagree with the keys listed as
    // down, as when SDL reports a release late.
    std::vector<SDL_Event> events;
    // Must come from PadKeys, since only those are cleared again for the next tick.
    std::vector<SDLKey> down;
    // One digit per answer: "1100" is a step pressed in this tick, "1000" the same step still held
    // in a later one.
    const char* answers;
};

// Ticks run in order on one Input, so each row depends on what the rows before it left behind.
struct History {
    const char* name;
    std::vector<Tick> ticks;
};

// Runs one history against the app's Input. SDL_GetKeyState returns a pointer to SDL's own array,
// so writing through it changes what a later reader of the key state sees.
void play(const History& history) {
    Uint8* keys = SDL_GetKeyState(nullptr);
    for (SDLKey key : PadKeys) keys[key] = 0;
    // An update with the keys up comes first, so that a key held at the end of the previous
    // history is let go before tick 1 and its next press counts as new.
    app->input->update();
    for (size_t i = 0; i < history.ticks.size(); ++i) {
        const Tick& tick = history.ticks[i];
        // Each event is copied because the history is const and SDL_PushEvent takes a pointer to a
        // non-const event.
        for (SDL_Event event : tick.events) SDL_PushEvent(&event);
        // The state is rebuilt for every tick, so a key missing from the tick's list is up even if
        // the tick before held it.
        for (SDLKey key : PadKeys) keys[key] = 0;
        for (SDLKey key : tick.down) keys[key] = 1;
        app->input->update();
        EXPECT_EQ(stepAndStartAnswers(*app->input), tick.answers) << history.name << ", tick " << i + 1;
    }
    // The array belongs to SDL and outlives this call, so no key may stay down in it.
    for (SDLKey key : PadKeys) keys[key] = 0;
}

TEST(DesktopPadTest, ReturnWithAltBelongsToTheWindowUntilItIsUp) {
    openGameScreen();
    // In the second history Return stays down after Alt is up and still answers "0000"; only after
    // its release in tick 5 does a new press give "0011". The third shows that the release event
    // alone is not enough: the key state must show Return up as well.
    const History histories[] = {
        {"Alt+Enter, Return let go first: Alt steps, Return never starts",
         {{{AltDown}, {SDLK_LALT}, "1100"},
          {{AltReturnDown}, {SDLK_RETURN, SDLK_LALT}, "1000"},
          {{ReturnUp}, {SDLK_LALT}, "1000"},
          {{AltUp}, {}, "0000"}}},
        {"Alt+Enter, Alt let go first: the Return still held is not start",
         {{{AltDown}, {SDLK_LALT}, "1100"},
          {{AltReturnDown}, {SDLK_RETURN, SDLK_LALT}, "1000"},
          {{AltUp}, {SDLK_RETURN}, "0000"},
          {{}, {SDLK_RETURN}, "0000"},
          {{ReturnUp}, {}, "0000"},
          {{ReturnDown}, {SDLK_RETURN}, "0011"}}},
        {"a release that SDL's key state still contradicts does not give Return back",
         {{{RightAltReturnDown}, {SDLK_RETURN}, "0000"},
          {{ReturnUp}, {SDLK_RETURN}, "0000"},
          {{ReturnUp}, {}, "0000"},
          {{ReturnDown}, {SDLK_RETURN}, "0011"}}},
        {"plain Return starts; F11 is no button and leaves start held",
         {{{F11Down}, {}, "0000"}, {{ReturnDown}, {SDLK_RETURN}, "0011"}, {{F11Down}, {SDLK_RETURN}, "0010"}}},
        {"the keypad's Enter starts like Return",
         {{{KeypadEnterDown}, {SDLK_KP_ENTER}, "0011"},
          {{}, {SDLK_KP_ENTER}, "0010"},
          {{KeypadEnterUp}, {}, "0000"}}},
        {"Alt with the keypad's Enter is the window's as Alt+Return is: it never starts",
         {{{AltDown}, {SDLK_LALT}, "1100"},
          {{AltKeypadEnterDown}, {SDLK_KP_ENTER, SDLK_LALT}, "1000"},
          {{AltUp}, {SDLK_KP_ENTER}, "0000"},
          {{KeypadEnterUp}, {}, "0000"},
          {{KeypadEnterDown}, {SDLK_KP_ENTER}, "0011"}}},
        {"the keypad's Enter held for the window does not hold back a plain Return",
         {{{AltKeypadEnterDown}, {SDLK_KP_ENTER}, "0000"},
          {{ReturnDown}, {SDLK_KP_ENTER, SDLK_RETURN}, "0011"},
          {{ReturnUp}, {SDLK_KP_ENTER}, "0000"}}},
        {"Alt held through the change of view it asked for steps once, whatever SDL reports meanwhile",
         {{{AltDown}, {SDLK_LALT}, "1100"},
          {{AltReturnDown}, {SDLK_RETURN, SDLK_LALT}, "1000"},
          {{AltUp, AltDown}, {SDLK_LALT}, "1000"},
          {{ReturnUp, AltUp, AltDown}, {SDLK_LALT}, "1000"},
          {{AltUp}, {}, "0000"},
          {{AltDown}, {SDLK_LALT}, "1100"}}},
        {"Up and Right step like Space and Left Ctrl",
         {{{}, {SDLK_UP}, "1100"},
          {{}, {}, "0000"},
          {{}, {SDLK_RIGHT}, "1100"},
          {{}, {SDLK_RIGHT, SDLK_UP}, "1000"},
          {{}, {SDLK_SPACE}, "1000"},
          {{}, {SDLK_LCTRL}, "1000"},
          {{}, {}, "0000"}}},
    };
    // The histories share one Input, and some end with a key down, such as Return in the second,
    // so they rely on play to clear the keys before each.
    for (const History& history : histories) play(history);
    releaseAllButtons();
}

// A tick reads the key state as it stands, and a tap can go down and up
// between two ticks: every press is still seen, for one tick, in order.
TEST(DesktopPadTest, PressesBetweenTwoTicksAreEachSeen) {
    openGameScreen();
    // A tap leaves the key state empty, so its "1100" can only come from the events. When a
    // release and a press arrive together, the tick answers "0000" and the press waits for the
    // next one, even though the key state shows Space down in both.
    const History histories[] = {
        {"a tap between two ticks reads down in the next and up in the one after",
         {{{SpaceDown, SpaceUp}, {}, "1100"},
          {{}, {}, "0000"},
          {{ReturnDown, ReturnUp}, {}, "0011"},
          {{}, {}, "0000"}}},
        {"a release and a new press between two ticks read up, then down",
         {{{SpaceDown}, {SDLK_SPACE}, "1100"},
          {{SpaceUp, SpaceDown}, {SDLK_SPACE}, "0000"},
          {{}, {SDLK_SPACE}, "1100"},
          {{SpaceUp}, {}, "0000"}}},
        {"a tap in the ticks after a tap's press is a press of its own",
         {{{SpaceDown, SpaceUp}, {}, "1100"},
          {{SpaceDown, SpaceUp}, {}, "0000"},
          {{}, {}, "1100"},
          {{}, {}, "0000"}}},
        {"two taps between the same two ticks are one press",
         {{{SpaceDown, SpaceUp, SpaceDown, SpaceUp}, {}, "1100"}, {{}, {}, "0000"}}},
        {"an Alt+Return tap is the window's: Alt steps, Return never starts",
         {{{AltDown, AltReturnDown, ReturnUp, AltUp}, {}, "1100"}, {{}, {}, "0000"}}},
    };
    // Each of these histories ends on a tick that answers "0000", so no postponed press runs over
    // into the next one.
    for (const History& history : histories) play(history);
    releaseAllButtons();
}

}  // namespace
