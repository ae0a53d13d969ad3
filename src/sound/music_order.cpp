/*
 * Each click toggles the other button of the loop and random pair, then reads the random button
 * alone to set random_play and save it as a setting under base_dir.
 */
#include "sound/music_order.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "core/settings.h"

namespace {

void toggle(QAbstractButton* button) { button->setChecked(!button->isChecked()); }

void take_order_from_random_button(MainWindow& window) {
    ProgramState& state = window.state();
    // Only 随机按钮 is read: a click on 循环按钮 has just flipped it, so both clicks end here.
    state.random_play = window.ui.随机按钮->isChecked() ? MusicOrder::random : MusicOrder::in_order;
    write_setting(state.base_dir, week_keys::random, music_order_word(state.random_play));
}

}  // namespace

void click_loop_button(MainWindow& window) {
    toggle(window.ui.随机按钮);
    take_order_from_random_button(window);
}

void click_random_button(MainWindow& window) {
    toggle(window.ui.循环按钮);
    take_order_from_random_button(window);
}
