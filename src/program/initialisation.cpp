#include "program/initialisation.h"

#include "core/bell_list.h"
#include "core/database_loading.h"
#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/skin.h"
#include "platform/callback_result.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/second_ticker.h"
#include "platform/serial_port.h"
#include "platform/text.h"
#include "platform/visual_style.h"
#include "platform/windows_colour.h"
#include "platform/work_beside.h"
#include "program/installation_reading.h"
#include "program/write_leftovers.h"
#include "schedule/weekday_override.h"
#include "sound/music_list_file.h"
#include "sound/relay.h"
#include "sound/weather.h"
#include "sound/weather_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSystemTrayIcon>

#include <qcorotask.h>

#include <QPointer>
#include <memory>

namespace {

const QString kept_timetable_message = QStringLiteral(
    "对不起，数据库《sys.mdb》正被其他程序占用，无法重新加载，系统仍按原来的作息表运行！");

// A missing current list is created holding only the index line of track 1.
// Only a music list's name is created, so a hand-edited listfile cannot reach
// outside the installation folder or make another kind of file.
void create_missing_music_list(const ProgramState& state) {
    const QString& name = state.music_list_file;
    if (!is_music_list_name(name)) return;
    QFile file(state.base_dir + u'/' + name);
    if (file.exists()) return;
    if (file.open(QIODevice::ReadWrite)) file.write("00001\r\n");
}

void apply_order_buttons(MainWindow& window, MusicOrder order) {
    if (order == MusicOrder::random) {
        window.ui.随机按钮->setChecked(true);
        window.ui.循环按钮->setChecked(false);
    } else if (order == MusicOrder::in_order) {
        window.ui.循环按钮->setChecked(true);
        window.ui.随机按钮->setChecked(false);
    }
}

// Keys 2 to 18 of week.ini, each applied before the next is read. The skin's
// sheet comes with `reading` when the key has not changed since.
void apply_settings(MainWindow& window, const InstallationReading& reading) {
    ProgramState& state = window.state();
    auto read = [&state](const SettingKey& key) { return read_setting(state.base_dir, key); };
    window.port()->set_baud_rate(text::to_integer(read(week_keys::baud_rate)));
    state.relay_port = text::to_number(read(week_keys::port));
    state.relay_on_code = read(week_keys::on_code);
    state.relay_off_code = read(week_keys::off_code);
    state.relay_query_code = read(week_keys::query_code);
    state.relay_on_reply = read(week_keys::on_reply);
    state.relay_off_reply = read(week_keys::off_reply);
    const int skin = text::to_integer(read(week_keys::skin));
    apply_skin(skin, skin == reading.skin ? reading.skin_sheet : skin_sheet(skin));
    window.ui.透明标签3->setText(read(week_keys::title));
    window.set_remote_password(read(week_keys::password));
    state.random_play = music_order_from_word(read(week_keys::random));
    apply_order_buttons(window, state.random_play);
    state.amp_lead_seconds = text::to_number(read(week_keys::amp_lead));
    state.broadcast_seconds = text::to_number(read(week_keys::broadcast));
    state.timetable_station = text::to_number(read(week_keys::station_index));
    state.weather_city = read(week_keys::weather_city);
    state.weather_homophone = read(week_keys::city_homophone);
    state.timetable_running = text::to_number(read(week_keys::timetable_state));
}

void show_tray_icon(MainWindow& window) {
    QSystemTrayIcon* tray = window.托盘图标1;
    tray->setIcon(QIcon(QStringLiteral(":/quelv.png")));
    tray->setToolTip(QStringLiteral("学校铃声系统"));
    // Shown even before the desktop has a tray (a log-on start may come first):
    // it docks once one appears.
    tray->show();
}

void apply_timetable_state(MainWindow& window) {
    const int running = window.state().timetable_running;
    if (running == 1) {
        window.时钟1->start();
        window.ui.打铃状态->set_colour(windows_colour::green);
    } else if (running == 0) {
        window.时钟1->stop();
        window.ui.打铃状态->set_colour(windows_colour::black);
    }
}

// The reload's own steps before the initialisation. The grid's old cells are
// handed back, to be freed beside the GUI thread.
GridCells stop_timetable_and_clear_grid(MainWindow& window) {
    window.时钟1->stop();
    GridControl* grid = window.ui.高级表格1;
    GridCells old_cells = grid->reset_handing_back_cells();
    grid->set_row_count(1);  // the header row
    grid->set_text(0, 0, QStringLiteral("播放类型"));
    grid->set_text(0, 1, QStringLiteral("时间"));
    return old_cells;
}

// A text that shares no data with the GUI thread's own.
QString own_copy(const QString& text) { return QString(text.constData(), text.size()); }

InstallationPlace installation_place(MainWindow& window) {
    return {own_copy(window.state().base_dir),
            own_copy(window.services().install.database_password),
            window.services().count_processes};
}

// Reads the installation for the start-up, trying again while another program
// holds sys.mdb locked. The waits hang on the weather session, which goes
// before the window.
QCoro::Task<InstallationReading> read_when_readable(MainWindow& window, WeatherSession& weather) {
    prepare_system_database(window);
    InstallationReading reading = read_installation(installation_place(window));
    window.state().waiting_for_database = reading.tables.opening == DatabaseOpening::busy;
    for (int waited = 0;
         reading.tables.opening == DatabaseOpening::busy && waited < database_wait_ms;
         waited += database_retry_ms) {
        co_await window.services().scheduler.delay(database_retry_ms, &weather);
        reading = read_installation(installation_place(window));
    }
    window.state().waiting_for_database = false;
    co_return reading;
}

QCoro::Task<> start_up(MainWindow& window, WeatherSession& weather) {
    InstallationReading reading = co_await read_when_readable(window, weather);
    initialise_system(window, weather, reading);
    // Only once the single-copy check has passed: another copy may be writing.
    if (!window.services().program_exit.ending()) remove_write_leftovers(window.state());
}

using BesideReading = std::shared_ptr<InstallationReading>;

// Reads the installation on a thread of its own; answered on the GUI thread,
// never when `context` is gone by then.
CallbackResult<BesideReading> read_beside(MainWindow& window, QObject* context) {
    return CallbackResult<BesideReading>([place = installation_place(window),
                                          context](CallbackResult<BesideReading>::Done done) {
        WorkBeside<BesideReading>::start(
            [place] { return std::make_shared<InstallationReading>(read_installation(place)); },
            [guard = QPointer<QObject>(context), done = std::move(done)](BesideReading reading) {
                if (guard) done(std::move(reading));
            });
    });
}

// One reload: the installation read beside the GUI thread, trying again while
// another program holds sys.mdb locked, then swapped in. A reload asked for
// before a read begins is this one.
QCoro::Task<> reload_once(MainWindow& window, WeatherSession& weather) {
    ProgramState& state = window.state();
    prepare_system_database(window);
    BesideReading reading;
    QList<QString> bells_before;
    for (int waited = 0;; waited += database_retry_ms) {
        state.reload_asked = false;
        state.reading_for_reload = true;
        bells_before = state.bell_names.items();
        reading = co_await read_beside(window, &weather);
        state.reading_for_reload = false;
        if (reading->tables.opening != DatabaseOpening::busy || waited >= database_wait_ms) break;
        co_await window.services().scheduler.delay(database_retry_ms, &weather);
    }
    // Nothing is changed yet: the timetable it had goes on.
    if (reading->tables.opening == DatabaseOpening::busy) {
        window.services().message_boxes.warning(&window, kept_timetable_message);
        co_return;
    }
    // The bell editor added or deleted a bell while the worker read: it is read again.
    if (state.bell_names.items() != bells_before) read_bell_folder(*reading, state.base_dir);
    auto old_cells = std::make_shared<GridCells>(stop_timetable_and_clear_grid(window));
    initialise_system(window, weather, *reading);
    // What the reload replaced goes out of memory beside the GUI thread.
    WorkBeside<bool>::start([replaced = std::move(reading), old_cells] { return true; },
                            [](bool) {});
}

// Reloads one at a time, at most one started a second, until none is asked for.
QCoro::Task<> run_reloads(MainWindow& window, WeatherSession& weather) {
    ProgramState& state = window.state();
    const Clock& clock = window.services().clock;
    state.reload_running = true;
    while (state.reload_asked) {
        const qint64 since = clock.steady_milliseconds() - state.last_reload_start_ms;
        if (state.last_reload_start_ms >= 0 && since < reload_interval_ms) {
            co_await window.services().scheduler.delay(
                static_cast<int>(reload_interval_ms - since), &weather);
        }
        state.last_reload_start_ms = clock.steady_milliseconds();
        co_await reload_once(window, weather);
    }
    state.reload_running = false;
}

}  // namespace

void main_window_created(MainWindow& window, WeatherSession& weather) {
    apply_skin(3);
    ProgramState& state = window.state();
    state.base_dir = QDir::currentPath();
    state.track_index = 1;
    state.last_rung_row = 1;
    state.selected_grid_row = 1;
    start_up(window, weather);
}

void initialise_system(MainWindow& window, WeatherSession& weather, InstallationReading& reading) {
    ProgramState& state = window.state();
    ProgramExit& program_exit = window.services().program_exit;

    state.music_list_file =
        music_list_file_on_disk(state.base_dir, read_setting(state.base_dir, week_keys::listfile));
    create_missing_music_list(state);
    load_music_list_catalogue(state);
    load_music_list(window);

    if (reading.copies_running >= 2) {
        program_exit.end(0);
        return;
    }
    show_timetable_weekday(window);
    apply_settings(window, reading);
    window.port()->set_port_number(state.relay_port);
    compose_weather_url(window);

    apply_system_tasks(window, reading.tables);
    apply_radio_stations(window, reading.tables);
    window.ui.播放按钮->hide();
    window.ui.暂停按钮->show();
    state.bell_names.assign(std::move(reading.bell_names));
    apply_timetable(window, reading.tables);
    if (program_exit.ending()) return;
    state.bell_name_listing = std::move(reading.bell_name_listing);

    send_relay_query(window);
    state.player_controls = window.player();
    state.current_media = window.player();
    state.player_settings = window.player();
    state.station_cursor = state.timetable_station;
    show_tray_icon(window);
    apply_visual_style(2);
    fetch_weather(weather);
    window.时钟2->start();
    apply_timetable_state(window);
    send_relay_query(window);
}

void reload_system(MainWindow& window, WeatherSession& weather) {
    ProgramState& state = window.state();
    if (state.waiting_for_database) return;  // the start-up reads it all
    state.reload_asked = true;
    if (!state.reload_running) run_reloads(window, weather);
}
