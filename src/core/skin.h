#pragma once

#include <QString>

struct ProgramState;

// Gives every window of the process built-in skin n (1 … 33; 3 is the start-up
// look). Any other number keeps the look in force. The skins are built into
// the program, so nothing is written beside it.
void apply_skin(int n);
// The style sheet of built-in skin n; "" for any other number. Making it reads
// the skin table, which takes milliseconds: safe on any thread, so a reload
// makes it beforehand.
QString skin_sheet(int n);
// apply_skin(n) with `sheet` = skin_sheet(n), made beforehand.
void apply_skin(int n, const QString& sheet);

// Text change of the settings window's skin box: attaches the skin the text
// names and stores the text unchanged under the key "skin".
void skin_box_changed(const ProgramState& state, const QString& box_text);
