/*
 * Hands the arguments to start_program and returns its exit code.
 */
#include "program/start_program.h"

int main(int argc, char** argv) { return start_program(argc, argv); }
