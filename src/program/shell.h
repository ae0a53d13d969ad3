#pragma once

class MainWindow;
class WebClockSync;

// The two "退出" items: the music list resumes at the current track next time,
// then the program ends. No relay code is sent and playback is not stopped.
void exit_program(MainWindow& window);

// A click on the tray icon brings the window back, its grid on the row rung last.
void tray_icon_activated(MainWindow& window);

// The menu items of this shell (exit, calendar, help, wiring diagram, about,
// the web clock sync `clock_sync`) and the tray icon.
void wire_shell(MainWindow& window, WebClockSync& clock_sync);
