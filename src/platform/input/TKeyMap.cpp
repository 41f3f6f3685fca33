/*
 * A key is looked up by the character it types, then by position in a table, then by its letter
 * position, and the first code that is not 0 wins. The character has to come first: on a French
 * layout M sits at the semicolon's position, and the table would make it 186 instead of 77.
 * Nothing is stored between calls.
 */
#include "platform/input/TKeyMap.h"

#include <utility>

namespace {

// Keys by position, for everything whose meaning does not move with the layout.
constexpr std::pair<SDL_Scancode, int> SCANCODE_KEYS[] = {
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},
    {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},
    {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},
    {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_F1, 112},
    {SDL_SCANCODE_F2, 113},
    {SDL_SCANCODE_F3, 114},
    {SDL_SCANCODE_F4, 115},
    {SDL_SCANCODE_F5, 116},
    {SDL_SCANCODE_F6, 117},
    {SDL_SCANCODE_F7, 118},
    {SDL_SCANCODE_F8, 119},
    {SDL_SCANCODE_F9, 120},
    {SDL_SCANCODE_F10, 121},
    {SDL_SCANCODE_F11, 122},
    {SDL_SCANCODE_F12, 123},
    {SDL_SCANCODE_F13, 124},
    {SDL_SCANCODE_F14, 125},
    {SDL_SCANCODE_F15, 126},
    {SDL_SCANCODE_F16, 127},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_KP_COMMA, 108},
};

// Each scancode is listed once, so the order of the table does not matter. Two scancodes may share
// a code, as Return and keypad Enter share 13.
int ByScancode(SDL_Scancode scancode) {
    for (const auto& [code, key] : SCANCODE_KEYS) {
        if (code == scancode) {
            return key;
        }
    }
    return 0;
}

// Letters by what they type, so Z is Z on every layout; digits also by
// position, since some layouts type symbols on the top row.
int ByCharacter(SDL_Keycode key, SDL_Scancode scancode) {
    // SDL names letter keys by their lowercase characters, while virtual-key codes are the
    // capitals: z is 25 past a, giving 65 + 25 = 90.
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    // Keypad digits have keycodes of their own outside this range, so they go on to the table and
    // stay distinct: keypad 1 is 97, the top row's 1 is 49.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    // On a French layout the key at SDL_SCANCODE_1 types an ampersand and still gives 49. SDL
    // numbers the 0 key after 9, not before 1, so it is handled apart below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    return scancode == SDL_SCANCODE_0 ? '0' : 0;
}

} // namespace

int TKeyMap::VirtualKey(SDL_Keycode key, SDL_Scancode scancode) {
    if (int code = ByCharacter(key, scancode)) {
        return code;
    }
    // The table holds no letter positions, so a key found here could not have matched the fallback
    // below.
    if (int code = ByScancode(scancode)) {
        return code;
    }
    // A letter key that types something else on this layout still has its place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // On a Russian layout the key at SDL_SCANCODE_A gives 65 this way.
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    return 0;
}

int TKeyMap::ControlCharacter(int virtualKey) {
    switch (virtualKey) {
    // For these three the key code and the character are the same number, so it is returned as it
    // is. Other keys give 0, Tab (9) included.
    case 8:
    case 13:
    case 27:
        return virtualKey;
    default:
        return 0;
    }
}
