#pragma once

// The decision to end the program, taken anywhere (a second copy, an unusable
// timetable, the exit menu, a termination signal). Before the event loop runs,
// the start routine sees it and never enters the loop; inside the loop it
// quits the loop. Callers stop their own remaining steps when ending() is true.
class ProgramExit {
public:
    void end(int exit_code);
    bool ending() const { return ending_; }
    int exit_code() const { return exit_code_; }

private:
    bool ending_ = false;
    int exit_code_ = 0;
};
