// The desktop's gamepad: the pads most players hold, presented as each SDL 1.2
// library reports them, read through Input with the game's bindings. The
// joystick is a stand-in at the link seam: the joystick calls the pad makes are
// wrapped (the linker's --wrap) and answered by a fake pad which, as SDL 1.2
// does, shows a pad plugged in only once the joystick subsystem starts again.
// Starting and stopping that subsystem still goes to the real library, and on
// sdl12-compat (tools/check-compat) the fake reads that library's own setting
// as it starts, presenting a pad SDL 2 knows in SDL 2's game-controller order
// and leaving out one it does not, as the library does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "input/input.h"
#include "platform/desktop/gamepad.h"
#include "tests/support/screen.h"

namespace {

constexpr int None = -1;

// One way a library reports a pad: its name and shape, and where its controls
// sit. The d-pad is hat 0, four buttons (up and right given), or axes 0 and 1.
struct Presentation {
    const char* name;
    int buttons, axes, hats;
    int south, back, start, guide;
    int up, right, down;  // d-pad buttons; None: a hat, or the axes when there is no hat
    int triggers[2];      // axes; None: none
    int16_t triggerRest;
};

// As sdl12-compat presents every pad SDL 2 knows with the setting on: SDL 2's
// order, 21 buttons, 6 axes with the triggers resting at 0, no hat.
Presentation controllerOrder(const char* name) { return {name, 21, 6, 0, 0, 4, 6, 5, 11, 14, 12, {4, 5}, 0}; }

struct Pad {
    const char* family;
    Presentation inputLayer;  // the Linux input layer's order, as both libraries report it
    const char* sdl2Name;     // SDL 2's game-controller name; null: not in its database
};

// Button numbers as Linux's drivers give them (xpad, hid-sony/hid-playstation,
// hid-generic); the triggers, axes 0 to 255, rest at -32768 once scaled.
const Pad Pads[] = {
    {"Xbox 360 pad",
     {"Microsoft X-Box 360 pad", 11, 6, 1, 0, 6, 7, 8, None, None, None, {2, 5}, -32768},
     "Xbox 360 Controller"},
    {"Xbox 360 wireless pad, d-pad as buttons",
     {"Xbox 360 Wireless Receiver", 15, 6, 0, 0, 6, 7, 8, 13, 12, 14, {2, 5}, -32768},
     "Xbox 360 Wireless Controller"},
    {"DualShock 4",
     {"Sony Interactive Entertainment Wireless Controller", 13, 6, 1, 0, 8, 9, 10, None, None, None, {2, 5}, -32768},
     "PS4 Controller"},
    {"SNES-style USB pad (B is button 2)",
     {"USB Gamepad ", 10, 2, 0, 2, 8, 9, None, None, None, None, {None, None}, 0},
     nullptr},
};

// The fake: what is plugged in, what the subsystem saw when it last started,
// and the controls held now.
struct Fake {
    const Pad* plugged = nullptr;
    bool seen = false;
    const Pad* opened = nullptr;  // the pad seen, read while it stays plugged in
    Presentation shown{};
    std::string held;  // the controls' letters, as in Tick below
} fake;

// sdl12-compat numbers its releases from 1.2.50.
bool onSdl12Compat() { return SDL_Linked_Version()->patch >= 50; }

SDL_Joystick* const FakeHandle = reinterpret_cast<SDL_Joystick*>(&fake);

bool has(char control) { return fake.held.find(control) != std::string::npos; }

// A pad pulled out reads as one at rest, as SDL leaves it.
bool readable() { return fake.plugged && fake.plugged == fake.opened; }

}  // namespace

extern "C" {
int __real_SDL_InitSubSystem(Uint32 flags);
void __real_SDL_QuitSubSystem(Uint32 flags);

int __wrap_SDL_InitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_JOYSTICK) {
        fake.seen = false;
        const char* setting = getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        const bool controllerView = onSdl12Compat() && setting && atoi(setting) != 0;
        if (fake.plugged && !(controllerView && !fake.plugged->sdl2Name)) {
            fake.seen = true;
            fake.opened = fake.plugged;
            fake.shown = controllerView ? controllerOrder(fake.plugged->sdl2Name) : fake.plugged->inputLayer;
        }
    }
    return __real_SDL_InitSubSystem(flags);
}
void __wrap_SDL_QuitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_JOYSTICK) fake.seen = false;
    __real_SDL_QuitSubSystem(flags);
}
int __wrap_SDL_NumJoysticks() { return fake.seen ? 1 : 0; }
const char* __wrap_SDL_JoystickName(int index) { return index == 0 && fake.seen ? fake.shown.name : nullptr; }
SDL_Joystick* __wrap_SDL_JoystickOpen(int index) { return index == 0 && fake.seen ? FakeHandle : nullptr; }
void __wrap_SDL_JoystickClose(SDL_Joystick*) {}
void __wrap_SDL_JoystickUpdate() {}
int __wrap_SDL_JoystickNumButtons(SDL_Joystick*) { return fake.shown.buttons; }
int __wrap_SDL_JoystickNumAxes(SDL_Joystick*) { return fake.shown.axes; }
int __wrap_SDL_JoystickNumHats(SDL_Joystick*) { return fake.shown.hats; }
Uint8 __wrap_SDL_JoystickGetButton(SDL_Joystick*, int button) {
    const Presentation& p = fake.shown;
    if (!readable() || button < 0 || button >= p.buttons) return 0;
    const bool buttonDpad = p.up != None;
    return (button == p.south && has('S')) || (button == p.back && has('B')) || (button == p.start && has('T')) ||
           (button == p.guide && has('G')) || (buttonDpad && button == p.up && has('^')) ||
           (buttonDpad && button == p.right && has('>')) || (buttonDpad && button == p.down && has('v'));
}
Sint16 __wrap_SDL_JoystickGetAxis(SDL_Joystick*, int axis) {
    const Presentation& p = fake.shown;
    if (!readable() || axis < 0 || axis >= p.axes) return 0;
    const bool axisDpad = p.up == None && p.hats == 0;
    if (axis == p.triggers[0] || axis == p.triggers[1]) return has('L') ? 32767 : p.triggerRest;
    if (axis == 0) {
        if (has('r') || (axisDpad && has('>'))) return 32767;
        if (has('l')) return -32768;
    }
    if (axis == 1) {
        if (has('u') || (axisDpad && has('^'))) return -32768;
        if (has('m')) return -12000;
        if (has('c')) return -4000;
        if (axisDpad && has('v')) return 32767;
    }
    return 0;
}
Uint8 __wrap_SDL_JoystickGetHat(SDL_Joystick*, int hat) {
    if (!readable() || hat != 0 || fake.shown.hats == 0) return SDL_HAT_CENTERED;
    return (has('^') ? SDL_HAT_UP : 0) | (has('>') ? SDL_HAT_RIGHT : 0) | (has('v') ? SDL_HAT_DOWN : 0);
}
}

namespace {

// The look for a pad plugged in comes within a second of updates.
constexpr int SecondOfUpdates = 50;

void update(const std::string& held) {
    fake.held = held;
    app->input->update();
}

// Plugs the pad in and lets a second of updates pass, so that the game sees it.
void plugIn(const Pad* pad) {
    fake.plugged = pad;
    fake.held.clear();
    // A pad already open is let go of: the tests hand over from one to the next.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    for (int i = 0; i < SecondOfUpdates; ++i) update("");
}

// One tick: the controls held (S the bottom face button, T Start, B Back, G
// Guide; ^ > v the d-pad up, right, down; u r l the stick pushed all the way
// up, right, left; m a third of the way up, c an eighth; L both triggers
// pulled) and the answers then.
struct Tick {
    const char* held;
    const char* answers;
};
struct History {
    const char* sentence;
    std::vector<Tick> ticks;
};

const History Histories[] = {
    {"Start starts, once a push", {{"T", "00110"}, {"T", "00100"}, {"", "00000"}, {"T", "00110"}, {"", "00000"}}},
    {"the bottom face button steps once a push", {{"S", "11000"}, {"S", "10000"}, {"", "00000"}, {"S", "11000"}}},
    {"the d-pad up and right step; down does not", {{"^", "11000"}, {"", "00000"}, {">", "11000"}, {"v", "00000"}}},
    {"the stick up steps once until it comes back near the centre",
     {{"u", "11000"}, {"m", "10000"}, {"u", "10000"}, {"c", "00000"}, {"m", "00000"}, {"u", "11000"}, {"", "00000"}}},
    {"the stick right steps; left does not", {{"r", "11000"}, {"", "00000"}, {"l", "00000"}}},
    {"a second push while another still holds step is a step of its own",
     {{"S", "11000"}, {"S^", "00000"}, {"S^", "11000"}, {"^", "10000"}, {"", "00000"}}},
    {"Back quits while it is held", {{"B", "00001"}, {"B", "00001"}, {"B", "00001"}, {"", "00000"}}},
    {"Guide does nothing", {{"G", "00000"}, {"G", "00000"}, {"", "00000"}}},
    {"the triggers, at rest or pulled, do nothing", {{"L", "00000"}, {"", "00000"}, {"LS", "11000"}}},
};

TEST(GamepadTest, EachPadStartsStepsAndQuitsByItsStandardLayout) {
    openGameScreen();
    for (const Pad& pad : Pads) {
        plugIn(&pad);
        for (const History& history : Histories) {
            update("");
            for (size_t i = 0; i < history.ticks.size(); ++i) {
                update(history.ticks[i].held);
                EXPECT_EQ(stepStartAndQuitAnswers(*app->input), history.ticks[i].answers)
                    << pad.family << " (" << fake.shown.name << "): " << history.sentence << ", tick " << i + 1;
            }
        }
    }
    fake.plugged = nullptr;
    plugIn(nullptr);
}

// Presses Start and lets go, again and again, until the game reads a press or
// `most` updates have passed; answers the updates it took, or nothing.
std::optional<int> updatesUntilStartIsRead(int most) {
    for (int updates = 1; updates <= most; ++updates) {
        update(updates % 2 ? "T" : "");
        if (stepStartAndQuitAnswers(*app->input) == "00110") return updates;
    }
    return std::nullopt;
}

// A pad plugged in after start is seen within a second; one pulled out leaves
// the keyboard as it was, and one plugged in again is seen once the pad that
// went had rested ten seconds (neither library tells that a pad went).
TEST(GamepadTest, APadPluggedInAfterStartIsReadWithinASecondAndOneBackAgainOnceTheLastRested) {
    openGameScreen();
    plugIn(nullptr);
    update("");
    fake.plugged = &Pads[0];
    const std::optional<int> plugged = updatesUntilStartIsRead(2 * SecondOfUpdates);
    ASSERT_TRUE(plugged) << "Start never read in two seconds";
    EXPECT_LE(*plugged, SecondOfUpdates + 1);
    update("");
    update("S");
    EXPECT_EQ(stepStartAndQuitAnswers(*app->input), "11000");

    fake.plugged = nullptr;  // pulled out
    update("");
    EXPECT_EQ(stepStartAndQuitAnswers(*app->input), "00000");
    setButton(13, true);
    app->input->update();
    EXPECT_EQ(stepStartAndQuitAnswers(*app->input), "11000") << "the keyboard steps";
    setButton(13, false);
    app->input->update();
    EXPECT_EQ(stepStartAndQuitAnswers(*app->input), "00000");

    fake.plugged = &Pads[2];  // another plugged in
    const std::optional<int> again = updatesUntilStartIsRead(12 * SecondOfUpdates);
    ASSERT_TRUE(again) << "the pad plugged in again never read in twelve seconds";
    EXPECT_GE(*again, 9 * SecondOfUpdates) << "looked again while the pad had rested less than ten seconds";
    EXPECT_LE(*again, 10 * SecondOfUpdates + 1);
    EXPECT_STREQ(fake.shown.name, onSdl12Compat() ? "PS4 Controller" : Pads[2].inputLayer.name);
}

// The layouts the built-in table gives the families it knows by name and
// shape, and the default for a pad it does not know.
TEST(GamepadTest, TheTableKnowsTheCommonFamiliesAndGuessesTheRest) {
    struct Row {
        const char* sentence;
        GamepadShape shape;
        GamepadLayout expected;
    };
    const Row rows[] = {
        {"Xbox One pad (xpad)", {"Microsoft X-Box One pad", 11, 6, 1}, {{0, -1, -1, -1}, 7, 6}},
        {"an X-input pad of another maker", {"Logitech Gamepad F310", 11, 6, 1}, {{0, -1, -1, -1}, 7, 6}},
        {"Xbox 360 wireless, d-pad as buttons", {"Xbox 360 Wireless Receiver", 15, 6, 0}, {{0, 13, 12, -1}, 7, 6}},
        {"DualSense",
         {"Sony Interactive Entertainment DualSense Wireless Controller", 13, 6, 1},
         {{0, -1, -1, -1}, 9, 8}},
        {"Switch Pro", {"Nintendo Switch Pro Controller", 14, 4, 1}, {{0, -1, -1, -1}, 10, 9}},
        {"Xbox pad over Bluetooth", {"Xbox Wireless Controller", 16, 6, 1}, {{0, -1, -1, -1}, 11, 10}},
        {"8BitDo in D-input mode", {"8BitDo SN30 Pro+", 15, 6, 1}, {{0, -1, -1, -1}, 11, 10}},
        {"an unknown 12-button pad", {"Generic USB Joystick", 12, 4, 1}, {{0, 1, 2, 3}, 9, 8}},
        {"an unknown 13-button pad is no DualShock by its shape alone",
         {"Twin USB Joystick", 13, 6, 1},
         {{0, 1, 2, 3}, 9, 8}},
        {"an unknown 8-button pad: the last two are Select and Start",
         {"USB,2-axis 8-button gamepad", 8, 2, 0},
         {{0, 1, 2, 3}, 7, 6}},
        {"four buttons: they step, and the keyboard starts", {"Arcade Stick", 4, 2, 0}, {{0, 1, 2, 3}, -1, -1}},
    };
    for (const Row& row : rows) {
        const GamepadLayout layout = gamepadLayout(row.shape, false);
        EXPECT_EQ(std::vector<int>(layout.step, layout.step + 4),
                  std::vector<int>(row.expected.step, row.expected.step + 4))
            << row.sentence;
        EXPECT_EQ(layout.start, row.expected.start) << row.sentence;
        EXPECT_EQ(layout.quit, row.expected.quit) << row.sentence;
    }
}

}  // namespace
