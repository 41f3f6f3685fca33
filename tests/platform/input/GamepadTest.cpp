#include "HeadlessTest.h"

#include <functional>
#include <string>

#include "platform/api/Input.h"
#include "platform/input/TGamepadMap.h"

namespace {
constexpr int KEY_P = 80;
constexpr int KEY_X = 88;
constexpr int KEY_Z = 90;

// Every key code the pads could touch, to see that nothing else is held.
int KeysDown() {
    // KeyDown answers 0 or 1, so the sum is the number of keys held. A key code of 256 or more
    // would go uncounted.
    int down = 0;
    for (int key = 0; key < 256; ++key) {
        down += KeyDown(key);
    }
    return down;
}
} // namespace

using GamepadTest = HeadlessTest;

TEST_F(GamepadTest, ButtonsPressTheKeysTheGameReads) {
    struct Case {
        TPadButton button;
        int key; // 0: presses nothing
    };
    const Case cases[] = {
        {TPadButton::A, KEY_Z},
        {TPadButton::B, KEY_X},
        {TPadButton::X, KEY_X},
        {TPadButton::Y, KEY_P},
        {TPadButton::Start, Key::SPACE},
        {TPadButton::Back, Key::ESCAPE},
        {TPadButton::DpadLeft, Key::LEFT},
        {TPadButton::DpadRight, Key::RIGHT},
        {TPadButton::DpadUp, Key::UP},
        {TPadButton::DpadDown, Key::DOWN},
        {TPadButton::Guide, 0},
        {TPadButton::LeftShoulder, 0},
        {TPadButton::RightShoulder, 0},
        {TPadButton::LeftStick, 0},
        {TPadButton::RightStick, 0},
    };
    backend.QueuePadAdded(0);
    // B and X share a key, so a button has to be let go before the next goes down, or the second
    // would find the key already held and give no hit.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        backend.QueuePadButtonDown(0, c.button);
        if (c.key != 0) {
            EXPECT_EQ(KeyHit(c.key), 1);
            EXPECT_EQ(KeyDown(c.key), 1);
        }
        // Catches a button that holds a second key beside its own, and for the rows with key 0 it
        // is the check that nothing went down.
        EXPECT_EQ(KeysDown(), c.key != 0 ? 1 : 0);
        backend.QueuePadButtonUp(0, c.button);
        EXPECT_EQ(KeysDown(), 0);
        if (c.key != 0) {
            EXPECT_EQ(KeyHit(c.key), 0); // letting go is no press
        }
    }
}

// The two limits differ so that a stick resting near one of them does not flicker. Half of 32768
// is 16384, which already presses; a third is about 10923, so 11000 still holds and 10900 lets go.
TEST_F(GamepadTest, TheLeftStickPressesPastHalfAndLetsGoUnderAThird) {
    struct Step {
        TPadAxis axis;
        int value;
        int left, right, up, down; // held after the move
        int hitKey;                // the key newly pressed, 0 for none
    };
    // The rows are one continuous movement, not separate cases: -16000 presses nothing after 0 and
    // again after -10900, while -11000 stays held only because -16384 came before it. Reordering
    // rows changes what they expect.
    const Step steps[] = {
        {TPadAxis::LeftX, 0, 0, 0, 0, 0, 0},
        {TPadAxis::LeftX, -16000, 0, 0, 0, 0, 0}, // not yet half way
        {TPadAxis::LeftX, -16384, 1, 0, 0, 0, Key::LEFT},
        {TPadAxis::LeftX, -11000, 1, 0, 0, 0, 0}, // eased back, still over a third
        {TPadAxis::LeftX, -16500, 1, 0, 0, 0, 0}, // pushed again: the same press
        {TPadAxis::LeftX, -10900, 0, 0, 0, 0, 0}, // under a third
        {TPadAxis::LeftX, -16000, 0, 0, 0, 0, 0}, // over a third is not enough to press
        {TPadAxis::LeftX, -32768, 1, 0, 0, 0, Key::LEFT},
        {TPadAxis::LeftX, 32767, 0, 1, 0, 0, Key::RIGHT}, // flicked across
        {TPadAxis::LeftY, -20000, 0, 1, 1, 0, Key::UP},
        {TPadAxis::LeftY, 20000, 0, 1, 0, 1, Key::DOWN},
        {TPadAxis::LeftX, 0, 0, 0, 0, 1, 0},
        {TPadAxis::LeftY, 0, 0, 0, 0, 0, 0},
        // The right stick and the triggers press nothing.
        {TPadAxis::RightX, -32768, 0, 0, 0, 0, 0},
        {TPadAxis::RightY, 32767, 0, 0, 0, 0, 0},
        {TPadAxis::LeftTrigger, 32767, 0, 0, 0, 0, 0},
        {TPadAxis::RightTrigger, 32767, 0, 0, 0, 0, 0},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        backend.QueuePadAxis(0, s.axis, s.value);
        EXPECT_EQ(KeyDown(Key::LEFT), s.left);
        EXPECT_EQ(KeyDown(Key::RIGHT), s.right);
        EXPECT_EQ(KeyDown(Key::UP), s.up);
        EXPECT_EQ(KeyDown(Key::DOWN), s.down);
        EXPECT_EQ(KeysDown(), s.left + s.right + s.up + s.down);
        // Reading all four counts after a move also empties them, so a hit in the next row can
        // only come from that row. Flicking across has to release Left and press Right from a
        // single axis event.
        for (int key : {Key::LEFT, Key::RIGHT, Key::UP, Key::DOWN}) {
            EXPECT_EQ(KeyHit(key), key == s.hitKey ? 1 : 0) << key;
        }
    }
}

TEST_F(GamepadTest, AKeyHeldByTwoThingsStaysHeldUntilBothLetGo) {
    struct Holder {
        std::function<void(THeadlessBackend&)> press;
        std::function<void(THeadlessBackend&)> release;
    };
    // The backend is passed in at the call, so the holders are made once and used in several
    // cases.
    const Holder dpad{[](auto& b) { b.QueuePadButtonDown(0, TPadButton::DpadLeft); },
                      [](auto& b) { b.QueuePadButtonUp(0, TPadButton::DpadLeft); }};
    // -30000 is well past the pressing limit and 0 well under the releasing one, so the stick acts
    // as a plain button here.
    const Holder stick{[](auto& b) { b.QueuePadAxis(0, TPadAxis::LeftX, -30000); },
                       [](auto& b) { b.QueuePadAxis(0, TPadAxis::LeftX, 0); }};
    const Holder otherPad{[](auto& b) { b.QueuePadButtonDown(1, TPadButton::DpadLeft); },
                          [](auto& b) { b.QueuePadButtonUp(1, TPadButton::DpadLeft); }};
    const Holder keyboard{[](auto& b) { b.QueueKeyDown(Key::LEFT); },
                          [](auto& b) { b.QueueKeyUp(Key::LEFT); }};
    struct Case {
        const char* what;
        // The cases only refer to the holders above, which must therefore outlive the table.
        const Holder& first;
        const Holder& second;
        // Pad inputs share one press, so a second one adds no hit, on the same pad or another. The
        // keyboard and a pad count separately, which makes 2.
        int hits; // Left's presses seen by the game
    };
    const Case cases[] = {
        {"d-pad, then stick", dpad, stick, 1},
        {"stick, then d-pad", stick, dpad, 1},
        {"two pads", dpad, otherPad, 1},
        {"keyboard, then d-pad", keyboard, dpad, 2},
        {"d-pad, then keyboard", dpad, keyboard, 2},
    };
    backend.QueuePadAdded(0);
    backend.QueuePadAdded(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.first.press(backend);
        c.second.press(backend);
        EXPECT_EQ(KeyDown(Key::LEFT), 1);
        c.first.release(backend);
        EXPECT_EQ(KeyDown(Key::LEFT), 1) << "let go by the first only";
        c.second.release(backend);
        EXPECT_EQ(KeyDown(Key::LEFT), 0);
        // Read once after both releases, so it gathers the hits of both presses and leaves the
        // count empty for the next case.
        EXPECT_EQ(KeyHit(Key::LEFT), c.hits);
    }
    // X and B both launch: one let go leaves it held.
    backend.QueuePadButtonDown(0, TPadButton::X);
    backend.QueuePadButtonDown(0, TPadButton::B);
    backend.QueuePadButtonUp(0, TPadButton::X);
    EXPECT_EQ(KeyDown(KEY_X), 1);
    EXPECT_EQ(KeyHit(KEY_X), 1);
}

TEST_F(GamepadTest, PadsPluggedInDuringPlayWorkAndUnpluggingLetsGoOfWhatTheyHeld) {
    // Everything is queued up front with a time and takes effect only when SetTime reaches it, so
    // the checks below can look at the state between events.
    backend.QueuePadAdded(7, 100);
    backend.QueuePadButtonDown(7, TPadButton::A, 200);
    backend.QueuePadAxis(7, TPadAxis::LeftX, 32767, 200);
    backend.QueuePadAdded(9, 300);
    backend.QueuePadButtonDown(9, TPadButton::DpadRight, 300);
    backend.QueuePadRemoved(7, 400);
    EXPECT_EQ(TPlatform::Instance().Input().PadCount(), 0);
    backend.SetTime(100);
    EXPECT_EQ(TPlatform::Instance().Input().PadCount(), 1);
    backend.SetTime(200);
    EXPECT_EQ(KeyHit(KEY_Z), 1);
    EXPECT_EQ(KeyDown(KEY_Z), 1);
    EXPECT_EQ(KeyHit(Key::RIGHT), 1);
    backend.SetTime(300);
    EXPECT_EQ(TPlatform::Instance().Input().PadCount(), 2);
    EXPECT_EQ(KeyHit(Key::RIGHT), 0); // already held by the first pad's stick
    backend.SetTime(400);
    EXPECT_EQ(TPlatform::Instance().Input().PadCount(), 1);
    // Only the unplugged pad held Z, so it comes up with no button-up event.
    EXPECT_EQ(KeyDown(KEY_Z), 0);
    EXPECT_EQ(KeyDown(Key::RIGHT), 1) << "the second pad still holds it";
    // What the unplugged pad "lets go" later is nothing; the same number
    // plugged in again starts afresh.
    backend.QueuePadButtonUp(7, TPadButton::A);
    backend.QueuePadRemoved(42); // never plugged in
    backend.QueuePadAdded(7);
    backend.QueuePadButtonDown(7, TPadButton::A);
    // The button-up queued while pad 7 was out has not spoiled its next press.
    EXPECT_EQ(KeyHit(KEY_Z), 1);
    EXPECT_EQ(KeyDown(KEY_Z), 1);
    // Pad 7 left with its stick fully right but came back without that state, so pad 9 is the last
    // one holding Right.
    backend.QueuePadRemoved(9);
    EXPECT_EQ(KeyDown(Key::RIGHT), 0);
}

// A flush leaves what the pads hold up for the step it happens in, and held
// again from the next (a pad does not auto-repeat as a held key does). While
// another window has the keyboard a pad is not heard, so a button let go then
// would stay held: losing the focus forgets what they hold until let go and
// pressed again. Neither is a new press.
TEST_F(GamepadTest, PadKeysAreUpForTheStepOfAFlushAndUntilPressedAgainAfterLosingTheFocus) {
    struct Case {
        const char* what;
        std::function<void()> forget;
        bool heldAgainNextStep;
    };
    const Case cases[] = {
        {"FlushKeys", [] { FlushKeys(); }, true},
        {"the window losing the keyboard", [this] { backend.QueueFocusLost(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeginInputStep();
        backend.QueuePadButtonDown(0, TPadButton::A);
        backend.QueuePadAxis(0, TPadAxis::LeftX, -30000);
        EXPECT_EQ(KeysDown(), 2);
        c.forget();
        KeyHit(KEY_Z);
        KeyHit(Key::LEFT);
        EXPECT_EQ(KeysDown(), 0);
        // Still held on the pad: the stick's wobble is no new press.
        backend.QueuePadAxis(0, TPadAxis::LeftX, -31000);
        backend.QueuePadButtonDown(0, TPadButton::A);
        EXPECT_EQ(KeysDown(), 0);
        BeginInputStep();
        EXPECT_EQ(KeysDown(), c.heldAgainNextStep ? 2 : 0);
        EXPECT_EQ(KeyHit(Key::LEFT) + KeyHit(KEY_Z), 0);
        // Let go and pressed again.
        backend.QueuePadAxis(0, TPadAxis::LeftX, 0);
        backend.QueuePadButtonUp(0, TPadButton::A);
        backend.QueuePadButtonDown(0, TPadButton::A);
        EXPECT_EQ(KeyHit(KEY_Z), 1);
        EXPECT_EQ(KeysDown(), 1);
        backend.QueuePadButtonUp(0, TPadButton::A);
    }
}

TEST_F(GamepadTest, NonsenseFromAPadIsIgnored) {
    // Values outside the enums must not be used to look anything up. The axis values are full
    // deflections, so a wrongly accepted axis would show as a held key.
    backend.QueuePadButtonDown(0, static_cast<TPadButton>(-1));
    backend.QueuePadButtonDown(0, static_cast<TPadButton>(99));
    backend.QueuePadAxis(0, static_cast<TPadAxis>(-3), -32768);
    backend.QueuePadAxis(0, static_cast<TPadAxis>(42), 32767);
    backend.QueuePadButtonUp(5, TPadButton::A); // let go, never pressed
    EXPECT_EQ(KeysDown(), 0);
    // More pads than anyone plugs in: the extra ones are not heard.
    for (int pad = 0; pad < 100; ++pad) {
        backend.QueuePadAdded(pad);
    }
    EXPECT_EQ(TPlatform::Instance().Input().PadCount(), TGamepadMap::MAX_PADS);
    // Pads are added in rising order, so 99 is among those turned away as long as MAX_PADS is
    // below 100, while pad 0 is still heard.
    backend.QueuePadButtonDown(99, TPadButton::A);
    EXPECT_EQ(KeyDown(KEY_Z), 0);
    backend.QueuePadButtonDown(0, TPadButton::A);
    EXPECT_EQ(KeyDown(KEY_Z), 1);
}
