#include "support/test_window.h"

TestWindow::TestWindow(const QDateTime& start) : clock(start) { state.base_dir = base.path(); }
