#include "core/program_exit.h"

#include <QCoreApplication>

void ProgramExit::end(int exit_code) {
    if (ending_) return;
    ending_ = true;
    exit_code_ = exit_code;
    // Does nothing before the loop runs; the start routine checks ending() instead.
    QCoreApplication::exit(exit_code);
}
