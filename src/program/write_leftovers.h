#pragma once

struct ProgramState;

// Removes the temporary files that a write through a temporary file and a
// rename left behind when the program was killed in between: those of week.ini,
// 铃声.xls and the music lists in the installation folder, and of the speech file
// in the bell folder (sys.mdb's are removed whenever it is opened). Only names of
// exactly the form the program gives its temporaries are touched. Run once at
// start-up, when no write of this copy can be under way.
void remove_write_leftovers(const ProgramState& state);
