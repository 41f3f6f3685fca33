#pragma once

#include "platform/input/KeyCodes.h"

// Every question below first takes in pending events.

// Presses of key since it was last asked; asking resets them, so the first
// asker takes them.
int KeyHit(int key);
// Presses of key made while modifier was held at the moment the key went down,
// since they were last asked. A chord is decided when its key goes down, so a
// modifier pressed later never turns a plain press into a chord. Asking takes
// those presses from KeyHit too; KeyHit takes them from here.
int ChordHit(int key, int modifier);
// Ctrl+key: the presses of key made with either Ctrl held; every plain press
// of key pending is dropped as well, so none is left behind.
int CtrlChordHit(int key);
// 1 while key is held.
int KeyDown(int key);
// A logic step of the game begins. A touch button's quick tap, and the step a
// pad's or a touch button's hold through a flush reads up, each last the whole
// step in which KeyDown first asks about the key, however often it asks.
int BeginInputStep();
// Clicks of a mouse button (1 left, 2 right, 3 middle) since it was last asked.
int MouseHit(int button);
int MouseDown(int button);
// The next typed character, or 0.
int GetChar();
// Clears all key hits, held keys and typed characters.
int FlushKeys();
// Clears mouse button clicks.
int FlushMouse();
int MouseX();
int MouseY();
