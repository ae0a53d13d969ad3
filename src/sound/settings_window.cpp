/*
 * Builds the settings dialog and ties its controls to free functions that read and write the
 * program state and the stored settings. The constructor sets up the controls and calls
 * settings_window_created to fill them from ProgramState, the serial port and the stored keys.
 * Only after that does it connect the handlers, so filling never runs them. save_settings copies
 * the controls back, applies the port number and baud rate, restarts the port, refetches the
 * weather and closes the dialog, while the other handlers act at once. The dialog holds both
 * sessions by reference, so they must outlive it.
 */
#include "sound/settings_window.h"

#include <QCoreApplication>
#include <QRegularExpressionValidator>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "core/remote_password.h"
#include "core/settings.h"
#include "core/skin.h"
#include "platform/autostart.h"
#include "platform/serial_port.h"
#include "platform/text.h"
#include "sound/music_list_catalogue.h"
#include "sound/music_list_file.h"
#include "sound/music_list_window.h"
#include "sound/playback_session.h"
#include "sound/relay.h"
#include "sound/weather.h"
#include "sound/weather_session.h"

namespace {

// Any position outside 0..count()-1 clears the selection instead of passing a bad index. With 3
// items, position 3 and position -1 (a stored station 0) both give -1.
void select_item(QComboBox* box, int position) {
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

}  // namespace

// With no opener the dialog's parent is the session's main window, so it is always owned by a
// widget.
SettingsWindow::SettingsWindow(PlaybackSession& playback, WeatherSession& weather, QWidget* opener)
    : QDialog(opener ? opener : &playback.window()), playback_(playback), weather_(weather) {
    // The dialog frees itself when closed, and each open builds a new one, so no state survives
    // between openings.
    setAttribute(Qt::WA_DeleteOnClose);
    // Blocks input to every other window while open, though show() in open_settings_window still
    // returns at once.
    setWindowModality(Qt::ApplicationModal);
    ui.setupUi(this);
    // Keeps the size setupUi produced, so the form's layout cannot be resized.
    setFixedSize(size());
    // The window definition cannot hold an item that is a lone blank.
    ui.组合框4->setItemText(0, QStringLiteral(" "));
    // Enter in a box neither saves nor sends a relay code.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    // Accepts digits only, including nothing at all, so these boxes can be emptied but never hold
    // a sign or a decimal point.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    ui.编辑框12->setValidator(new QRegularExpressionValidator(digits, ui.编辑框12));
    ui.编辑框2->setValidator(new QRegularExpressionValidator(digits, ui.编辑框2));
    // Amp lead 编辑框1 is bounded to 0..100 and skin 编辑框4 to 1..33.
    ui.编辑框1->set_range(0, 100);
    ui.编辑框4->set_range(1, 33);
    ui.编辑框4->set_typing_allowed(false);

    // Filled before the handlers are connected: filling is no change by the user.
    settings_window_created(*this);

    // save_settings ends by closing the dialog, which deletes it.
    connect(ui.按钮1, &QPushButton::clicked, this, [this] { save_settings(*this); });
    // clicked, not toggled: setChecked during filling emits no clicked, so opening the dialog
    // never writes or removes the autostart entry.
    connect(ui.选择框2, &QCheckBox::clicked, this, [this] { toggle_autorun(*this); });
    // A click on a tick box does not select its item by itself; the choice goes
    // by the selected item, so the clicked one is selected first.
    connect(ui.选择列表框1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        ui.选择列表框1->setCurrentItem(item);
        choose_current_music_list(*this);
    });
    connect(ui.按钮4, &QPushButton::clicked, this, [this] { add_music_list(*this); });
    connect(ui.按钮5, &QPushButton::clicked, this, [this] { delete_music_list(*this); });
    connect(ui.按钮2, &QPushButton::clicked, this, [this] { test_relay_on_code(*this); });
    connect(ui.按钮3, &QPushButton::clicked, this, [this] { test_relay_off_code(*this); });
    connect(ui.按钮6, &QPushButton::clicked, this, [this] { test_relay_query_code(*this); });
    // The skin applies as soon as the box changes, without waiting for 保存.
    connect(ui.编辑框4, &StepBox::text_changed, this,
            [this](const QString& text) { skin_box_changed(main_window().state(), text); });
}

// The main window is reached through the playback session rather than stored separately.
MainWindow& SettingsWindow::main_window() const { return playback_.window(); }

// The returned pointer is valid only until the dialog is closed, since it then deletes itself.
SettingsWindow* open_settings_window(PlaybackSession& playback, WeatherSession& weather,
                                     QWidget* opener) {
    auto* window = new SettingsWindow(playback, weather, opener);
    window->show();
    return window;
}

void settings_window_created(SettingsWindow& window) {
    MainWindow& main_window = window.main_window();
    const ProgramState& state = main_window.state();
    Ui::SettingsWindow& ui = window.ui;
    auto read = [&state](const SettingKey& key) { return read_setting(state.base_dir, key); };

    // Each list name becomes a catalogue item, marked when the file name built from base_dir and
    // that name equals the current music_list_file.
    for (const QString& name : state.music_list_names.items())
        add_catalogue_item(ui.选择列表框1, name,
                           music_list_file_name(state.base_dir, name) == state.music_list_file);
    // The skin, amp lead, homophone, broadcast and port come from the stored keys, while the city,
    // station and relay codes come from ProgramState.
    ui.编辑框4->set_text(read(week_keys::skin));
    ui.编辑框3->setText(state.weather_city);
    ui.编辑框6->clear();
    SerialPort* port = main_window.port();
    // With no serial port the baud box is left empty rather than showing a number.
    ui.编辑框12->setText(port ? QString::number(port->baud_rate()) : QString());
    for (const QString& name : state.station_names.items()) ui.组合框3->addItem(name);
    // timetable_station counts from 1: station 1 selects item 0, while station 0 or one past the
    // list clears the selection.
    select_item(ui.组合框3, state.timetable_station - 1);
    ui.选择框2->setChecked(autostart::exists());
    ui.编辑框1->set_text(read(week_keys::amp_lead));
    ui.组合框4->setEditText(read(week_keys::city_homophone));
    ui.编辑框2->setText(read(week_keys::broadcast));
    ui.编辑框5->setText(state.relay_on_code);
    ui.编辑框7->setText(state.relay_off_code);
    ui.编辑框8->setText(state.relay_query_code);
    ui.编辑框9->setText(state.relay_on_reply);
    ui.编辑框10->setText(state.relay_off_reply);
    // A stored port number N selects item N-1, so port 1 is the first item.
    select_item(ui.组合框2, text::to_number(read(week_keys::port)) - 1);
}

void save_settings(SettingsWindow& window) {
    MainWindow& main_window = window.main_window();
    ProgramState& state = main_window.state();
    const Ui::SettingsWindow& ui = window.ui;
    auto write = [&state](const SettingKey& key, const QString& value) {
        write_setting(state.base_dir, key, value);
    };

    state.weather_city = ui.编辑框3->text();
    state.weather_homophone = ui.组合框4->currentText();
    // state.remote_password is handed in and then written on the next line, so that write comes
    // only after set_remote_password has run.
    main_window.set_remote_password(
        remote_password_to_store(ui.编辑框6->text(), state.remote_password));
    write(week_keys::password, state.remote_password);
    write(week_keys::city_homophone, ui.组合框4->currentText());
    write(week_keys::weather_city, ui.编辑框3->text());
    // The URL is composed after the new city is written, and the forecast line stays blank until
    // fetch_weather runs at the end.
    compose_weather_url(main_window);
    set_forecast_line(main_window, QString());

    // The stored value is the number parsed back from the box, not the typed text.
    state.amp_lead_seconds = text::to_number(ui.编辑框1->text());
    write(week_keys::amp_lead, QString::number(state.amp_lead_seconds));
    state.broadcast_seconds = text::to_number(ui.编辑框2->text());
    write(week_keys::broadcast, QString::number(state.broadcast_seconds));

    SerialPort* port = main_window.port();
    // The port box's text is stored as it stands, while the state and the port get its number.
    write(week_keys::port, ui.组合框2->currentText());
    state.relay_port = text::to_number(ui.组合框2->currentText());
    if (port) port->set_port_number(state.relay_port);
    write(week_keys::baud_rate, ui.编辑框12->text());
    if (port) port->set_baud_rate(text::to_integer(ui.编辑框12->text()));

    // With nothing selected, currentIndex() is -1, so station 0 is saved.
    state.timetable_station = ui.组合框3->currentIndex() + 1;
    write(week_keys::station_index, QString::number(state.timetable_station));

    write(week_keys::on_code, ui.编辑框5->text());
    write(week_keys::off_code, ui.编辑框7->text());
    write(week_keys::query_code, ui.编辑框8->text());
    write(week_keys::on_reply, ui.编辑框9->text());
    write(week_keys::off_reply, ui.编辑框10->text());
    // The state's relay codes change only here; the test buttons send the box text directly.
    state.relay_on_code = ui.编辑框5->text();
    state.relay_off_code = ui.编辑框7->text();
    state.relay_query_code = ui.编辑框8->text();
    state.relay_on_reply = ui.编辑框9->text();
    state.relay_off_reply = ui.编辑框10->text();

    // The restart makes the new port number and baud rate take effect.
    if (port) {
        port->stop();
        port->start();
    }
    fetch_weather(window.weather());
    // Closing comes last because it deletes the dialog.
    window.close();
}

void toggle_autorun(SettingsWindow& window) {
    // The box's state after the click decides: ticked writes an entry with this executable's path
    // and base_dir, unticked removes it.
    if (window.ui.选择框2->isChecked())
        autostart::write(QCoreApplication::applicationFilePath(),
                         window.main_window().state().base_dir);
    else
        autostart::remove();
}

void choose_current_music_list(SettingsWindow& window) {
    const QList<QListWidgetItem*> selected = window.ui.选择列表框1->selectedItems();
    // With nothing selected, the current list stays as it is.
    if (selected.isEmpty()) return;
    MainWindow& main_window = window.main_window();
    ProgramState& state = main_window.state();
    // Only the first selected item counts, not necessarily the item whose tick changed, which is
    // why the constructor selects that item first.
    state.music_list_file = music_list_file_name(state.base_dir, selected.front()->text());
    // The setting is written before loading, so the stored list file matches the loaded one.
    write_setting(state.base_dir, week_keys::listfile, state.music_list_file);
    load_music_list(main_window);
    // The music-list window is refilled only after the new list is loaded.
    refill_music_list_window(window.playback());
}

void test_relay_on_code(SettingsWindow& window) {
    send_relay_code(window.main_window(), window.ui.编辑框5->text());
}

void test_relay_off_code(SettingsWindow& window) {
    send_relay_code(window.main_window(), window.ui.编辑框7->text());
}

void test_relay_query_code(SettingsWindow& window) {
    send_relay_code(window.main_window(), window.ui.编辑框8->text());
}

void wire_settings_menu(PlaybackSession& playback, WeatherSession& weather) {
    MainWindow& main_window = playback.window();
    // Each trigger opens a fresh dialog with no opener, parented to the main window. The lambda
    // keeps the sessions by reference, so they must outlive the main window.
    QObject::connect(main_window.ui.action_settings, &QAction::triggered, &main_window,
                     [&playback, &weather] { open_settings_window(playback, weather); });
}
