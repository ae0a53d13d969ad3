#pragma once

class MainWindow;
class QPoint;

// The player's own context menu over the video area: play or pause, stop, full
// screen and mute. Each item does what its control in the window does, so the
// buttons keep showing the player's state.
void show_player_context_menu(MainWindow& window, const QPoint& global_position);
