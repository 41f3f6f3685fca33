#include "platform/input/TInputState.h"

#include <algorithm>
#include <cstddef>

#include "platform/input/KeyCodes.h"

namespace {
// Typed characters waiting beyond this are dropped: nobody is reading them.
constexpr std::size_t MAX_TYPED = 256;
} // namespace

void TInputState::Apply(const TInputEvent& event) {
    switch (event.kind) {
    case TInputEventKind::KeyDown:
        if (event.touch) {
            Touch(event.code, true);
        } else if (ValidKey(event.code)) {
            if (!event.repeat) {
                ++keyHits_[event.code];
                CountChords(event.code);
            }
            keyDown_[event.code] = true;
        }
        break;
    case TInputEventKind::KeyUp:
        if (event.touch) {
            Touch(event.code, false);
        } else if (ValidKey(event.code)) {
            keyDown_[event.code] = false;
        }
        break;
    case TInputEventKind::Char:
        if (event.code > 0 && typed_.size() < MAX_TYPED) {
            typed_.push_back(event.code);
        }
        break;
    case TInputEventKind::MouseDown:
        if (ValidButton(event.code)) {
            ++mouseHits_[event.code];
            mouseDown_[event.code] = true;
        }
        break;
    case TInputEventKind::MouseUp:
        if (ValidButton(event.code)) {
            mouseDown_[event.code] = false;
        }
        break;
    case TInputEventKind::MouseMove:
        mouseX_ = event.x;
        mouseY_ = event.y;
        break;
    case TInputEventKind::Quit:
        quitRequested_ = true;
        break;
    case TInputEventKind::PadAdded:
        pads_.Added(event.pad);
        break;
    case TInputEventKind::PadRemoved:
        pads_.Removed(event.pad);
        break;
    case TInputEventKind::PadButtonDown:
    case TInputEventKind::PadButtonUp:
        HitByPad(pads_.Button(event.pad, event.code, event.kind == TInputEventKind::PadButtonDown));
        break;
    case TInputEventKind::PadAxis:
        HitByPad(pads_.Axis(event.pad, event.code, event.value));
        break;
    case TInputEventKind::FocusLost:
        pads_.Forget();
        break;
    }
}

void TInputState::BeginStep() {
    stepHold_.fill(TStepHold::Live);
}

void TInputState::PressedAnew(int key) {
    heldThroughFlush_[key] = false;
    if (stepHold_[key] == TStepHold::Up) {
        stepHold_[key] = TStepHold::Live;
    }
}

void TInputState::HitByPad(int key) {
    if (ValidKey(key) && key != 0) {
        ++keyHits_[key];
        PressedAnew(key);
    }
}

void TInputState::Touch(int key, bool down) {
    if (!ValidKey(key) || key == 0 || touchHeld_[key] == down) {
        return;
    }
    touchHeld_[key] = down;
    if (down) {
        ++keyHits_[key];
        CountChords(key);
        touchUnseen_[key] = true;
        PressedAnew(key);
    }
}

bool TInputState::TouchOrPadHolds(int key) {
    switch (stepHold_[key]) {
    case TStepHold::Down:
        return true;
    case TStepHold::Up:
        return false;
    case TStepHold::Live:
        break;
    }
    const bool held = touchHeld_[key] || pads_.Holds(key);
    const bool flushed = heldThroughFlush_[key];
    heldThroughFlush_[key] = false;
    if (touchUnseen_[key]) {
        // Pressed since the game last looked, perhaps let go again already.
        touchUnseen_[key] = false;
        stepHold_[key] = TStepHold::Down;
        return true;
    }
    if (held && flushed) {
        stepHold_[key] = TStepHold::Up;
        return false;
    }
    return held;
}

void TInputState::CountChords(int key) {
    if (Holds(Key::LCONTROL, Key::RCONTROL)) {
        ++ctrlHits_[key];
    }
    if (Holds(Key::LALT, Key::RALT)) {
        ++altHits_[key];
    }
}

std::array<int, TInputState::KEY_COUNT>* TInputState::ChordHits(int modifier) {
    switch (modifier) {
    case Modifier::CTRL:
        return &ctrlHits_;
    case Modifier::ALT:
        return &altHits_;
    default:
        return nullptr;
    }
}

int TInputState::KeyHit(int key) {
    if (!ValidKey(key)) {
        return 0;
    }
    int hits = keyHits_[key];
    keyHits_[key] = 0;
    ctrlHits_[key] = 0;
    altHits_[key] = 0;
    return hits;
}

int TInputState::ChordHit(int key, int modifier) {
    auto* chords = ChordHits(modifier);
    if (!ValidKey(key) || !chords) {
        return 0;
    }
    int hits = (*chords)[key];
    (*chords)[key] = 0;
    // Of 3 presses, 2 made with Ctrl, asking for Ctrl returns 2 and leaves 1 for KeyHit. A press
    // with Ctrl and Alt both held is in both chord counts, so taking it twice would go below 0
    // without the max.
    keyHits_[key] = std::max(0, keyHits_[key] - hits);
    return hits;
}

int TInputState::KeyDown(int key) {
    if (!ValidKey(key)) {
        return 0;
    }
    // Asked even while the keyboard holds the key, so a tap is taken all the same.
    const bool touchedOrPadded = TouchOrPadHolds(key);
    return keyDown_[key] || touchedOrPadded ? 1 : 0;
}

int TInputState::MouseHit(int button) {
    if (!ValidButton(button)) {
        return 0;
    }
    int hits = mouseHits_[button];
    mouseHits_[button] = 0;
    return hits;
}

int TInputState::MouseDown(int button) const {
    return ValidButton(button) && mouseDown_[button] ? 1 : 0;
}

int TInputState::GetChar() {
    if (typed_.empty()) {
        return 0;
    }
    int code = typed_.front();
    typed_.pop_front();
    return code;
}

int TInputState::TakeQuitRequest() {
    bool requested = quitRequested_;
    quitRequested_ = false;
    return requested ? 1 : 0;
}

void TInputState::FlushKeys() {
    keyHits_.fill(0);
    ctrlHits_.fill(0);
    altHits_.fill(0);
    keyDown_.fill(false);
    touchUnseen_.fill(false);
    for (int key = 0; key < KEY_COUNT; ++key) {
        heldThroughFlush_[key] = touchHeld_[key] || pads_.Holds(key);
    }
    stepHold_.fill(TStepHold::Live);
    typed_.clear();
}

void TInputState::FlushMouse() {
    mouseHits_.fill(0);
    mouseDown_.fill(false);
}
