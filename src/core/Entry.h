#pragma once

// The program's spine: start-up, the main loop and the way out.

// Creates the global objects, configures the game and opens the display full
// screen, in start-up order. On the desktop the pictures of start-up and the
// font are made on workers, and the sound device opens, while the display
// opens, so loading overlaps it; in a browser the page had start-up's pictures
// made as their files arrived, before the game started, and start-up takes
// them as they are.
int StartUp();
// Loads the shared font and the images every screen draws from.
int LoadData();
// Once the first frame is up: starts making what start-up leaves for later
// (on the desktop, the title's picture, on a worker while the splash shows).
void AfterFirstFrame();
// Ctrl+X: an X that went down while a Ctrl key was held. Every pending X is
// taken; an X pressed just before Ctrl is no chord.
bool QuitChordPressed();
// One pass of the main loop: logic, drawing, read-back, flip, a short sleep.
// False when the program is to end.
bool MainLoopPass();
// Passes until the quit chord or the game asks to end.
int RunMainLoop();
// Ends the program at once.
[[noreturn]] int Finish();
// The whole program.
[[noreturn]] int BrindlewickMain();
