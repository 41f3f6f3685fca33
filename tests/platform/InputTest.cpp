#include "HeadlessTest.h"

#include "platform/api/Clock.h"
#include "platform/api/Input.h"

using InputTest = HeadlessTest;

TEST_F(InputTest, KeyHitCountsPressesForTheFirstAskerOnly) {
    backend.QueueKeyPress(Key::SPACE);
    backend.QueueKeyPress(Key::SPACE);
    EXPECT_EQ(KeyHit(Key::SPACE), 2);
    EXPECT_EQ(KeyHit(Key::SPACE), 0);
}

TEST_F(InputTest, AutoRepeatKeepsAKeyHeldWithoutANewHit) {
    backend.QueueKeyDown(Key::LEFT);
    // The trailing true marks this key-down as a repeat, so two downs in a row give one hit, not
    // two.
    backend.Queue({TInputEventKind::KeyDown, Key::LEFT, 0, 0, true});
    EXPECT_EQ(KeyHit(Key::LEFT), 1);
    EXPECT_EQ(KeyDown(Key::LEFT), 1);
    backend.QueueKeyUp(Key::LEFT);
    EXPECT_EQ(KeyDown(Key::LEFT), 0);
}

TEST_F(InputTest, EventsArriveWhenTheClockReachesThem) {
    backend.QueueKeyPress(Key::ESCAPE, 50);
    EXPECT_EQ(KeyHit(Key::ESCAPE), 0);
    // The press is stamped 50, so the ask above finds nothing, and the same ask counts it once the
    // clock has moved on.
    Delay(50);
    EXPECT_EQ(MilliSecs(), 50);
    EXPECT_EQ(KeyHit(Key::ESCAPE), 1);
}

TEST_F(InputTest, FlushKeysClearsHitsHeldKeysAndTypedCharactersButNotTheMouse) {
    backend.QueueKeyDown(Key::SPACE);
    backend.QueueChar('a');
    backend.QueueMouseDown(1);
    // Nothing is asked between queueing and this flush, so it must also cover events that no call
    // has polled yet.
    FlushKeys();
    EXPECT_EQ(KeyHit(Key::SPACE), 0);
    EXPECT_EQ(KeyDown(Key::SPACE), 0);
    EXPECT_EQ(GetChar(), 0);
    EXPECT_EQ(MouseHit(1), 1);
}

TEST_F(InputTest, FlushMouseClearsClicksButNotKeys) {
    backend.QueueMouseDown(2);
    backend.QueueKeyDown(Key::SPACE);
    FlushMouse();
    EXPECT_EQ(MouseHit(2), 0);
    EXPECT_EQ(KeyHit(Key::SPACE), 1);
}

TEST_F(InputTest, TypedCharactersComeInOrderThenZero) {
    backend.QueueChar('H');
    backend.QueueChar('i');
    backend.QueueChar(Key::BACKSPACE);
    EXPECT_EQ(GetChar(), 'H');
    EXPECT_EQ(GetChar(), 'i');
    EXPECT_EQ(GetChar(), Key::BACKSPACE);
    EXPECT_EQ(GetChar(), 0);
}

TEST_F(InputTest, MousePositionAndButtons) {
    backend.QueueMouseMove(300, 200);
    backend.QueueMouseDown(3);
    EXPECT_EQ(MouseX(), 300);
    EXPECT_EQ(MouseY(), 200);
    EXPECT_EQ(MouseDown(3), 1);
    EXPECT_EQ(MouseHit(3), 1);
    EXPECT_EQ(MouseHit(3), 0);
}

TEST_F(InputTest, OutOfRangeCodesAreIgnored) {
    // Bad codes go in as events and again as questions; the questions must answer 0.
    backend.QueueKeyDown(-1);
    backend.QueueKeyDown(1000);
    backend.QueueMouseDown(9);
    EXPECT_EQ(KeyHit(-1), 0);
    EXPECT_EQ(KeyHit(1000), 0);
    EXPECT_EQ(KeyDown(1000), 0);
    EXPECT_EQ(MouseHit(9), 0);
}
