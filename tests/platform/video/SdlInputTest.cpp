/*
 * Hand-built SDL events are fed straight into the backend's translator, and the result is read
 * back from the input state as key codes, characters, mouse buttons and pad-held keys. The fixture
 * owns both ends, so within a test the order of feeds and reads matters: each expectation sees
 * what the events before it left behind. The letterbox tests stand apart from events. They fit a
 * 1024 by 768 picture into various window sizes, then map window pixels back to logical ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/input/TInputState.h"
#include "platform/video/TLogicalScreen.h"
#include "platform/video/TSdlBackend.h"

namespace {

// The key code and the scancode are passed separately so that a test can pair them as a non-US
// layout would.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event PadButtonEvent(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// SDL reports a stick as a signed 16-bit value, so -32768 on the horizontal axis is fully left.
SDL_Event PadAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

// For a removal, SDL puts the pad's instance id in this field, the same id its button and axis
// events carry. That is how the translator can tell whose keys to let go.
SDL_Event PadRemovedEvent(SDL_JoystickID pad) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERDEVICEREMOVED;
    event.cdevice.which = pad;
    return event;
}

} // namespace

// GoogleTest builds a new fixture for each test, so held keys, queued characters and known pads
// never carry over from one test to the next.
class SdlInputTest : public ::testing::Test {
protected:
    void Feed(const SDL_Event& event) { backend.Translate(event, input); }

    TSdlBackend backend; // no display: events are translated as they come
    TInputState input;
};

TEST_F(SdlInputTest, KeysArriveAsWindowsKeyCodes) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int code;
    };
    // The last two rows pin down which half of the event decides. Z on the W position must give
    // 90, so the key code wins over the position. An ampersand on the 1 key must give 49, so there
    // the position decides.
    const Case cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163},
        {SDLK_LALT, SDL_SCANCODE_LALT, 164},
        {SDLK_RALT, SDL_SCANCODE_RALT, 165},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
        // A French keyboard: Z where a US one has W, and '&' on the 1 key.
        {SDLK_z, SDL_SCANCODE_W, 90},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
    };
    for (const auto& c : cases) {
        Feed(KeyEvent(SDL_KEYDOWN, c.key, c.scancode));
        // Some rows share a code, such as 13 for both Enter keys, so a hit left over from an
        // earlier row would make this 2.
        EXPECT_EQ(input.KeyHit(c.code), 1) << SDL_GetKeyName(c.key);
        EXPECT_EQ(input.KeyDown(c.code), 1) << SDL_GetKeyName(c.key);
        Feed(KeyEvent(SDL_KEYUP, c.key, c.scancode));
        EXPECT_EQ(input.KeyDown(c.code), 0) << SDL_GetKeyName(c.key);
    }
}

TEST_F(SdlInputTest, AutoRepeatIsNotANewHit) {
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, true));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, true));
    // One press followed by two repeats counts as a single hit, while the key stays down
    // throughout.
    EXPECT_EQ(input.KeyHit(88), 1);
    EXPECT_EQ(input.KeyDown(88), 1);
}

TEST_F(SdlInputTest, TypedTextAndControlKeysBecomeCharacters) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The two bytes c3 a9 are one character in UTF-8: (0x03 << 6) | 0x29 = 0xe9. The queue must
    // therefore receive two characters from these three bytes.
    std::strcpy(text.text.text, "a\xc3\xa9"); // "aé"
    Feed(text);
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)); // its character comes as text only
    // Characters come out in the order they were fed. The closing 0 means the queue is empty,
    // which proves that the A key press added nothing.
    for (int expected : {0x61, 0xe9, 8, 13, 27, 0}) {
        EXPECT_EQ(input.GetChar(), expected);
    }
}

// SDL numbers the middle button 2 and the right one 3, while the game expects right as 2 and
// middle as 3, so the translation has to swap them.
TEST_F(SdlInputTest, MouseButtonsAreNumberedLeftRightMiddleAtTheClickPosition) {
    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40));
    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 50, 60));
    EXPECT_EQ(input.MouseHit(1), 1);
    EXPECT_EQ(input.MouseHit(2), 1);
    EXPECT_EQ(input.MouseHit(3), 1);
    // No motion event was fed, so the position can only come from the last click.
    EXPECT_EQ(input.MouseX(), 50);
    EXPECT_EQ(input.MouseY(), 60);
    Feed(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60));
    EXPECT_EQ(input.MouseDown(1), 0);
    EXPECT_EQ(input.MouseDown(2), 1);
}

TEST_F(SdlInputTest, PadEventsPressTheGameKeysUntilThePadIsUnplugged) {
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_START));
    EXPECT_EQ(input.KeyHit(32), 1);
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_START));
    EXPECT_EQ(input.KeyDown(32), 0);
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A));
    Feed(PadAxisEvent(4, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    // Left is now held twice, by the stick of pad 4 and the direction button of pad 5, which sets
    // up the unplugging checks below.
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // Buttons newer than the usual layout press nothing.
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_PADDLE1));
    EXPECT_EQ(input.KeyDown(90), 1);
    EXPECT_EQ(input.KeyDown(37), 1);
    // No device-added event was fed: a pad is counted once its input arrives.
    EXPECT_EQ(input.PadCount(), 2);
    Feed(PadRemovedEvent(4));
    EXPECT_EQ(input.KeyDown(90), 0);
    EXPECT_EQ(input.KeyDown(37), 1) << "the other pad holds it";
    Feed(PadRemovedEvent(5));
    EXPECT_EQ(input.KeyDown(37), 0);
    EXPECT_EQ(input.PadCount(), 0);
}

TEST_F(SdlInputTest, LosingTheKeyboardLetsGoOfWhatThePadsHold) {
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_A));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    // The pad never sent a button-up, so the loss of focus alone must release the key.
    EXPECT_EQ(input.KeyDown(90), 0);
}

TEST(Letterbox, AnyWindowSizeShowsTheWholeScreenCentredAndMapsTheMouseBack) {
    struct Case {
        int windowWidth, windowHeight;
        int x, y, width, height; // the picture on the window
        int factor;              // blown up without filtering by
        bool whole;              // no filtering at all
        int windowX, windowY;    // a window pixel ...
        int logicalX, logicalY;  // ... and the logical pixel under it
    };
    // The scale is the smaller of the two window-to-screen ratios, and the spare room is halved.
    // For 2560 by 1440 that is min(2.5, 1.875) = 1.875, giving a width of 1920 and a left edge at
    // (2560 - 1920) / 2 = 320. Fractions are dropped: 1366 by 700 gives a width of 933 and an edge
    // at 216.
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768, 1, true, 1023, 767, 1023, 767},
        {2048, 1536, 0, 0, 2048, 1536, 2, true, 1023, 2, 511, 1},
        {2048, 2000, 0, 232, 2048, 1536, 2, true, 2047, 231, 1023, 0}, // bars above, below
        {2560, 1440, 320, 0, 1920, 1440, 1, false, 1280, 720, 512, 384},
        {3840, 2160, 480, 0, 2880, 2160, 2, false, 481, 3, 0, 1},
        {800, 600, 0, 0, 800, 600, 1, false, 400, 300, 512, 384}, // smaller than the game
        {1366, 700, 216, 0, 933, 700, 1, false, 1148, 699, 1022, 766},
        {0, 0, 0, 0, 0, 0, 1, false, 10, 10, 10, 10}, // minimised to nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        const auto box = TLetterbox::Fit(1024, 768, c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        // The factor is the scale rounded down but at least 1: 2.8125 gives 2, and 800 by 600
        // still gives 1. A factor of 1 therefore does not imply an unfiltered picture, which is
        // why Whole is checked separately.
        EXPECT_EQ(box.WholeFactor(), c.factor);
        EXPECT_EQ(box.Whole(), c.whole);
        // No row expects -1, so a mapping that failed to write its results would be caught.
        int x = -1;
        int y = -1;
        box.ToLogical(c.windowX, c.windowY, x, y);
        EXPECT_EQ(x, c.logicalX);
        EXPECT_EQ(y, c.logicalY);
    }
}

TEST(Letterbox, AWiderScreenShowsTheGameCentredWithBarsAndMapsTheMouseBack) {
    const auto box = TLetterbox::Fit(1024, 768, 1920, 1080);
    EXPECT_EQ(box.x, 240);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 1440);
    EXPECT_EQ(box.height, 1080);
    struct Case {
        int windowX, windowY, x, y;
    };
    // The scale is 1080 / 768 = 1.40625, so window row 500 lands on 355.5, cut to 355. Column 1900
    // lies in the right bar, past the picture's end at 1680, and is held at 1023.
    const Case cases[] = {
        {240, 0, 0, 0},          {960, 540, 512, 384},
        {1679, 1079, 1023, 767}, {100, 500, 0, 355}, // left bar: kept on the screen's edge
        {1900, 500, 1023, 355},
    };
    for (const auto& c : cases) {
        int x = -1;
        int y = -1;
        box.ToLogical(c.windowX, c.windowY, x, y);
        EXPECT_EQ(x, c.x) << c.windowX;
        EXPECT_EQ(y, c.y) << c.windowY;
    }
    // A taller screen gets bars above and below.
    const auto tall = TLetterbox::Fit(1024, 768, 1024, 1024);
    // The width already fits at scale 1, so the 256 spare rows split into 128 above and 128 below.
    EXPECT_EQ(tall.y, 128);
    EXPECT_EQ(tall.height, 768);
}
