#pragma once

// The game reads keys, never typed text, yet the keyboard's compose sequences are
// read as the display opens: X's input method and, on Wayland, xkbcommon for every
// keyboard that comes along would each parse the locale's whole table (half a
// megabyte, a character at a time: about a twentieth of start-up's work). This
// hands them a table of the game's own instead, held in memory for as long as the
// program runs: one comment line and no sequences, which both read at once and
// without complaint. A table the player named (XCOMPOSEFILE) is left alone, and
// where no such file can be made the locale's is read as before.
class TComposeTable {
public:
    TComposeTable();
    ~TComposeTable();
    TComposeTable(const TComposeTable&) = delete;
    TComposeTable& operator=(const TComposeTable&) = delete;

    // The path handed out, or empty when the player's (or the locale's) is read.
    const char* Path() const;

private:
    // The table's file, on Linux only.
    [[maybe_unused]] int fd_ = -1;
    char path_[32] = "";
};
