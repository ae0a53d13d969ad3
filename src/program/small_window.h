#pragma once

class QDialog;

// The about, calendar and wiring-diagram windows: no caption, a fixed size,
// modal for the user's input only (timers, the port and the network go on),
// gone once closed.
void prepare_small_window(QDialog& window);
