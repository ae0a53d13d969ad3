#pragma once

#include <QWidget>

#include "ui_speech_window.h"

class MainWindow;
class SpeechEngine;
class WeatherSession;

// SpeechWindow 请输入要播诵的内容: a text typed or loaded, spoken a chosen number
// of times, saved as the speech file 铃声/语音.wav, and the weather forecast
// announced. Not modal; it deletes itself when closed. Closing it stops all
// speech, whoever started it, and leaves the engine ready for the next text.
class SpeechWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpeechWindow(WeatherSession& weather);

    Ui::SpeechWindow ui;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // 载入文本: a chosen text file, read as GBK, replaces the text.
    void load_speech_text();
    // 开始播诵: the text queued once, to be read as many times as the count says.
    void speak_typed_text();
    // 存档播放: the text spoken into the speech file, off the GUI thread; the
    // message says whether a file that plays was written.
    void save_speech_file();
    void speak_forecast();
    void stop_speech();

    MainWindow& main_;
    WeatherSession& weather_;
};

// 按钮6 "语音台" of the main window: opens the speech window, or brings the open
// one to the front.
void wire_speech_window(WeatherSession& weather);
