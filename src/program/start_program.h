#pragma once

// The program's entry: creates the state, loads the main window, runs the
// message loop, runs the exit routine once and returns the exit code.
int start_program(int argc, char** argv);
