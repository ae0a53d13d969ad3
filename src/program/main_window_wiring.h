#pragma once

class MainWindow;

// Connects every control, menu item, timer and device event of the main window
// to its handler. The window must already hold its player and its port.
void wire_main_window(MainWindow& window);
