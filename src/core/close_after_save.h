#pragma once

#include <functional>

class MainWindow;
class QCloseEvent;
class QWidget;

// How a window that stores its grid as a table closes. With edits it asks
// "是否确定修改!!!": yes stores them and closes only once they are stored, no
// throws them away with a reload. While a save waits (the window takes no
// input then) the window stays.
class CloseAfterSave {
public:
    CloseAfterSave(QWidget& window, MainWindow& main) : window_(window), main_(main) {}

    // From the window's closeEvent. `save` starts the save, which calls stored()
    // once it has gone through.
    void close_event(QCloseEvent* event, bool modified, const std::function<void()>& save);
    // The edits are stored: the program reloads and the window closes.
    void stored();

private:
    QWidget& window_;
    MainWindow& main_;
    bool saved_ = false;           // the closing's save is done: close
    bool in_close_event_ = false;  // a save started by closeEvent runs
};
