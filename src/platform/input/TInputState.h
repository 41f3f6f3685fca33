#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "platform/input/TGamepadMap.h"
#include "platform/input/TInputEvent.h"

// Key and mouse bookkeeping shared by every backend. A hit is counted when a
// key or button goes down and stays pending until the first asker takes it.
// Game pads press the same keys (see TGamepadMap), and so do a touch screen's
// buttons; a key is held while the keyboard, any pad or a touch button holds it.
//
// Touch buttons and pads differ from keys in two ways the bookkeeping makes up
// for, each lasting the whole logic step in which the game first asks about the
// key (BeginStep marks where a step begins), however often that step asks. A
// click or a quick tap presses and lets go before the game has looked, so a
// touched key reads as held for the step that first asks about it. And neither
// a finger nor a pad auto-repeats: where a flush leaves a held key up until the
// keyboard's next repeat brings it back (with no new hit), a button still
// touched or a pad's button still held reads up for one step after a flush and
// is held again from then on.
class TInputState {
public:
    static constexpr int KEY_COUNT = 256;
    static constexpr int BUTTON_COUNT = 4; // 1 left, 2 right, 3 middle

    void Apply(const TInputEvent& event);
    // A logic step begins: what the last step was shown of the touch buttons
    // and pads (a tap held, a hold through a flush read up) lasts no longer.
    void BeginStep();

    // Presses since the last question, reset to 0 by asking.
    int KeyHit(int key);
    // Presses of key made while modifier (Modifier::CTRL or ALT) was held;
    // taking them takes them from KeyHit as well.
    int ChordHit(int key, int modifier);
    // 1 while held. Asking takes a touch button's tap: seen held, a button
    // already let go reads up from the next step on.
    int KeyDown(int key);
    int MouseHit(int button);
    int MouseDown(int button) const;
    // The next typed character, or 0.
    int GetChar();
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    // 1 once after the system asked the application to quit.
    int TakeQuitRequest();
    // Game pads plugged in (or heard from) and not unplugged since.
    int PadCount() const { return pads_.PadCount(); }

    // Clears key hits, held keys (the pads' and the touch buttons' too, as
    // above) and typed characters.
    void FlushKeys();
    // Clears mouse button hits and held buttons.
    void FlushMouse();

private:
    static bool ValidKey(int key) { return key >= 0 && key < KEY_COUNT; }
    static bool ValidButton(int button) { return button >= 1 && button < BUTTON_COUNT; }

    // What holds a key in this step, once seen: the keyboard aside.
    enum class TStepHold : uint8_t { Live, Down, Up };

    void HitByPad(int key);
    void CountChords(int key);
    void Touch(int key, bool down);
    // A new press by a touch button or a pad: held at once, even after a flush.
    void PressedAnew(int key);
    // Whether a touch button or a pad holds key, as seen in this step.
    bool TouchOrPadHolds(int key);
    bool Holds(int left, int right) const { return keyDown_[left] || keyDown_[right]; }
    std::array<int, KEY_COUNT>* ChordHits(int modifier);

    std::array<int, KEY_COUNT> keyHits_{};
    // Presses made while a Ctrl or an Alt key was held at that moment.
    std::array<int, KEY_COUNT> ctrlHits_{};
    std::array<int, KEY_COUNT> altHits_{};

    std::array<bool, KEY_COUNT> keyDown_{}; // by the keyboard
    // Touch buttons: a finger on it; pressed and not yet asked about.
    std::array<bool, KEY_COUNT> touchHeld_{};
    std::array<bool, KEY_COUNT> touchUnseen_{};
    // Held by a touch button or a pad through a flush, not asked about since.
    std::array<bool, KEY_COUNT> heldThroughFlush_{};
    std::array<TStepHold, KEY_COUNT> stepHold_{};
    std::array<int, BUTTON_COUNT> mouseHits_{};
    std::array<bool, BUTTON_COUNT> mouseDown_{};
    std::deque<int> typed_;
    int mouseX_ = 0;
    int mouseY_ = 0;
    bool quitRequested_ = false;
    TGamepadMap pads_;
};
