#pragma once

// Key codes are Windows virtual-key codes: 8 Backspace, 13 Enter, 27 Esc,
// 32 Space, 37 to 40 the arrows, 65 to 90 the letters, 162/163 left/right
// Ctrl, 164/165 left/right Alt.
namespace Key {
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
constexpr int SPACE = 32;
constexpr int LEFT = 37;
constexpr int UP = 38;
constexpr int RIGHT = 39;
constexpr int DOWN = 40;
constexpr int LCONTROL = 162;
constexpr int RCONTROL = 163;
constexpr int LALT = 164;
constexpr int RALT = 165;
} // namespace Key

// The modifiers of a chord: either Ctrl key, or either Alt key.
namespace Modifier {
constexpr int CTRL = 1;
constexpr int ALT = 2;
} // namespace Modifier
