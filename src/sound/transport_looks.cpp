/*
 * Puts the six playback buttons into one of four fixed looks through a table: each look is an
 * array of six entries in a fixed button order, and apply pairs entry i with button i. Every entry
 * sets its button's enabled state, but visibility changes only where an entry says hidden or
 * shown, so a button marked unchanged keeps the visibility it already had.
 */
#include "sound/transport_looks.h"

#include "core/main_window.h"

#include <array>

namespace {

enum class Shown { unchanged, hidden, shown };

struct ButtonLook {
    bool enabled;
    Shown shown;
};

// In the order 开电台, 选台, 播放按钮, 暂停按钮, 上一首按钮, 下一首按钮.
using Look = std::array<ButtonLook, 6>;

// Of the four looks, only this one shows 开电台 again.
constexpr Look stopped{{{true, Shown::shown},
                        {false, Shown::unchanged},
                        {true, Shown::shown},
                        {false, Shown::hidden},
                        {false, Shown::unchanged},
                        {false, Shown::unchanged}}};
constexpr Look single{{{true, Shown::unchanged},
                       {false, Shown::unchanged},
                       {true, Shown::hidden},
                       {true, Shown::shown},
                       {false, Shown::unchanged},
                       {false, Shown::unchanged}}};
// While a station plays, 开电台 is disabled and 选台 enabled, and the pause button is shown but
// disabled.
constexpr Look radio{{{false, Shown::unchanged},
                      {true, Shown::unchanged},
                      {false, Shown::hidden},
                      {false, Shown::shown},
                      {false, Shown::unchanged},
                      {false, Shown::unchanged}}};
constexpr Look music{{{true, Shown::unchanged},
                      {false, Shown::unchanged},
                      {true, Shown::hidden},
                      {true, Shown::shown},
                      {true, Shown::unchanged},
                      {true, Shown::unchanged}}};

void apply(MainWindow& window, const Look& look) {
    // Must list the buttons in the same order as each Look; swapping two here swaps their states
    // in every look.
    QWidget* const buttons[] = {window.ui.开电台,   window.ui.选台,       window.ui.播放按钮,
                                window.ui.暂停按钮, window.ui.上一首按钮, window.ui.下一首按钮};
    for (std::size_t i = 0; i < look.size(); ++i) {
        buttons[i]->setEnabled(look[i].enabled);
        if (look[i].shown != Shown::unchanged)
            buttons[i]->setVisible(look[i].shown == Shown::shown);
    }
}

}  // namespace

void show_stopped_look(MainWindow& window) { apply(window, stopped); }
void show_single_playing(MainWindow& window) { apply(window, single); }
void show_radio_playing(MainWindow& window) { apply(window, radio); }
void show_music_playing(MainWindow& window) { apply(window, music); }
