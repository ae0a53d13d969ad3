#pragma once

#include <QDialog>

#include "ui_settings_window.h"

class MainWindow;
class PlaybackSession;
class WeatherSession;

// SettingsWindow "设置选项": the settings of week.ini, edited and stored by 保存.
// Autorun, the skin box, the music-list box, its 添加 and 删除 and the three
// relay test buttons act at once. Modal; it deletes itself when closed.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // Filled as it is made; `opener` is the window it belongs to.
    SettingsWindow(PlaybackSession& playback, WeatherSession& weather, QWidget* opener);

    MainWindow& main_window() const;
    PlaybackSession& playback() const { return playback_; }
    WeatherSession& weather() const { return weather_; }

    Ui::SettingsWindow ui;

private:
    PlaybackSession& playback_;
    WeatherSession& weather_;
};

// Menu item "系统设置" and 切换列表 of the music-list window: a new settings
// window each time, shown modal. The call returns at once with the open window.
SettingsWindow* open_settings_window(PlaybackSession& playback, WeatherSession& weather,
                                     QWidget* opener = nullptr);

// The creation event: the controls from the program state, 端口1 and week.ini.
// The remote password box stays empty: the stored password is a hash.
void settings_window_created(SettingsWindow& window);
// 保存: every key written, the values applied, 端口1 restarted, the weather
// fetched afresh, the window closed.
void save_settings(SettingsWindow& window);
// 选择框2 "开机运行" clicked: the autostart entry written or removed.
void toggle_autorun(SettingsWindow& window);
// A tick of 选择列表框1 changed: the selected item's list becomes current.
void choose_current_music_list(SettingsWindow& window);
// 按钮2, 按钮3, 按钮6: the code typed in 编辑框5, 编辑框7 or 编辑框8, saved or not.
void test_relay_on_code(SettingsWindow& window);
void test_relay_off_code(SettingsWindow& window);
void test_relay_query_code(SettingsWindow& window);

// Connects the main window's menu item "系统设置".
void wire_settings_menu(PlaybackSession& playback, WeatherSession& weather);
