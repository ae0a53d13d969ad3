#pragma once

struct ProgramState;

// Removes the temporary files that a write through a temporary file and a
// rename left behind when the program was killed in between: those of week.ini,
// 铃声.xls and the music lists in the installation folder, of the speech file in
// the bell folder, and sys.mdb's with their journals. Only names that carry the
// program's own mark (temporary_file_template) are touched: a user's
// ".week.ini.backup" or ".week.ini.250901" stays, and so does a temporary of the
// older unmarked form, which no rule could tell from such a name. Run once at
// start-up, after the single-copy check, when no write can be under way.
void remove_write_leftovers(const ProgramState& state);
