/*
 * Points the window's state at its temporary folder and gives the services the network scheduler;
 * install_scripted_player hands ownership of a new player to the window and returns a raw pointer
 * for the test to script it with.
 */
#include "support/test_window.h"

#include "support/scripted_media_player.h"

TestWindow::TestWindow(const QDateTime& start) : clock(start) {
    state.base_dir = base.path();
    services.network_scheduler = &network_scheduler;
}

ScriptedMediaPlayer* install_scripted_player(MainWindow& window) {
    auto owned = std::make_unique<ScriptedMediaPlayer>();
    ScriptedMediaPlayer* player = owned.get();
    window.set_player(std::move(owned));
    return player;
}
