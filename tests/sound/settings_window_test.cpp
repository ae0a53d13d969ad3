/*
 * Drives the settings dialog through its widgets against a main window whose serial port is real,
 * so a save or a test button can be checked both in week.ini and on a simulated relay board. The
 * fixture links two port files to one pseudo-terminal, so port numbers 1 and 2 reach the same
 * board. It also points the weather service at a local port with no listener. read_week_ini copies
 * what start-up takes from week.ini into ProgramState, and it runs before open() wherever a test
 * depends on those values. Saves go through 按钮1, and the saved values are read back from week.ini
 * with key().
 */
#include "sound/settings_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTcpServer>
#include <QTest>

#include "core/remote_password.h"
#include "core/settings.h"
#include "platform/serial_port.h"
#include "platform/system_serial_port.h"
#include "platform/text.h"
#include "sound/music_list_file.h"
#include "sound/music_list_window.h"
#include "sound/playback_session.h"
#include "sound/weather.h"
#include "sound/weather_session.h"
#include "support/relay_board.h"
#include "support/scoped_environment.h"
#include "support/test_window.h"
#include "support/wait_for.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each value is cut to a char, so 0xA0 becomes the single byte A0.
QByteArray bytes_of(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) bytes.append(static_cast<char>(value));
    return bytes;
}

// A main window whose 端口1 is the real serial port: port 1 and port 2 lead to
// a relay board on a pseudo-terminal. The weather host refuses at once.
class SettingsTest : public ::testing::Test, protected TestWindow {
protected:
    // The board's frames for on, off and query come first, then its two replies; the replies are
    // the bytes 0x42 and 0x41, which match the dialog's default 开态码 and 关态码.
    SettingsTest()
        : board({bytes_of({0xA0, 0x01, 0x01, 0xA2}), bytes_of({0xA0, 0x01, 0x00, 0xA1}),
                 bytes_of({0xA0, 0x02, 0x00, 0xA2}), "\x42", "\x41"}) {
        // Both links lead to the board, so choosing port 1 or port 2 in the dialog reaches the
        // same line.
        QFile::link(board.slave_path(), base.file(u"ttyS0"_s));
        QFile::link(board.slave_path(), base.file(u"ttyS1"_s));
        auto serial = std::make_unique<SystemSerialPort>(base.file(u"ttyS%1"_s));
        port = serial.get();
        window.set_port(std::move(serial));
        // This server only reserves a free port; it closes when the constructor returns, so later
        // connections to that port are refused at once.
        QTcpServer refusing;
        refusing.listen(QHostAddress::LocalHost, 0);
        services.install.weather_host = services.install.weather_probe_host =
            u"127.0.0.1:%1"_s.arg(refusing.serverPort());
    }

    // What the initialisation takes from week.ini before the window opens.
    void read_week_ini() {
        auto read = [this](const SettingKey& key) { return read_setting(state.base_dir, key); };
        // The baud rate goes straight to the port rather than into ProgramState, where the other
        // values go.
        port->set_baud_rate(text::to_integer(read(week_keys::baud_rate)));
        state.relay_on_code = read(week_keys::on_code);
        state.relay_off_code = read(week_keys::off_code);
        state.relay_query_code = read(week_keys::query_code);
        state.relay_on_reply = read(week_keys::on_reply);
        state.relay_off_reply = read(week_keys::off_reply);
        state.remote_password = read(week_keys::password);
        state.weather_city = read(week_keys::weather_city);
    }

    SettingsWindow* open() { return open_settings_window(playback, weather); }
    QString key(const SettingKey& k) { return read_setting(state.base_dir, k); }
    QByteArray ini() const { return base.read(u"week.ini"_s); }
    // week.ini is held in GBK, so the UTF-8 test text is converted before it is written.
    void write_ini(const char* utf8) {
        base.write(u"week.ini"_s, text::to_gbk(QString::fromUtf8(utf8)));
    }

    // The autostart entry goes to the test's own folder.
    TempDir config;
    // Pointing XDG_CONFIG_HOME at a temporary folder keeps the autostart entry out of the user's
    // configuration.
    ScopedEnvironment config_home{"XDG_CONFIG_HOME", QFile::encodeName(config.path())};
    RelayBoard board;
    // Not owning: set_port hands the port to the window, which then holds it.
    SystemSerialPort* port = nullptr;
    PlaybackSession playback{window};
    WeatherSession weather{window};
};

// Clicks the tick box of an item, as the user does: the press selects the item.
void click_tick(QListWidget* box, QListWidgetItem* item) {
    // The option describes the item as the view draws it, so the style can give the rectangle of
    // its tick box and the click lands on that box itself.
    QStyleOptionViewItem option;
    option.initFrom(box->viewport());
    option.rect = box->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect tick =
        box->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, box);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, tick.center());
}

QStringList ticked(QListWidget* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->checkState() == Qt::Checked) names << box->item(i)->text();
    return names;
}

}  // namespace

TEST_F(SettingsTest, WithoutWeekIniTheWindowShowsTheDefaults) {
    read_week_ini();
    state.station_names.append(u"中央台"_s);
    SettingsWindow* w = open();
    Ui::SettingsWindow& ui = w->ui;

    EXPECT_EQ(w->windowTitle(), u"设置选项"_s);
    EXPECT_EQ(w->size(), QSize(418, 512));
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(ui.编辑框4->text(), u""_s);
    EXPECT_EQ(ui.编辑框1->text(), u""_s);
    EXPECT_EQ(ui.组合框4->currentText(), u""_s);
    EXPECT_EQ(ui.编辑框2->text(), u""_s);
    // An index of -1 means no entry is chosen; 组合框3 has one entry for the single station.
    EXPECT_EQ(ui.组合框2->currentIndex(), -1);
    EXPECT_EQ(ui.组合框3->currentIndex(), -1);
    EXPECT_EQ(ui.组合框3->count(), 1);
    // With no week.ini, the dialog shows the built-in defaults: 9600 baud and the codes 42, 41,
    // 43, 42, 41.
    EXPECT_EQ(ui.编辑框12->text(), u"9600"_s);
    EXPECT_EQ((QStringList{ui.编辑框5->text(), ui.编辑框7->text(), ui.编辑框8->text(),
                           ui.编辑框9->text(), ui.编辑框10->text()}),
              (QStringList{u"42"_s, u"41"_s, u"43"_s, u"42"_s, u"41"_s}));
    EXPECT_FALSE(ui.选择框2->isChecked());
    QStringList homophones;
    for (int i = 0; i < ui.组合框4->count(); ++i) homophones << ui.组合框4->itemText(i);
    EXPECT_EQ(homophones, (QStringList{u" "_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u""_s}));
    EXPECT_FALSE(QFile::exists(base.file(u"week.ini"_s)));  // opening writes nothing
}

TEST_F(SettingsTest, SavingWithoutChangesWritesEveryKeyInItsOrder) {
    read_week_ini();
    QPointer<SettingsWindow> w = open();
    w->ui.按钮1->click();

    // Every owned key is written even when unchanged, in this fixed order, with CRLF line ends and
    // GBK text; with no station chosen, 电台索引 is saved as 0.
    EXPECT_EQ(ini(), text::to_gbk(u"[week]\r\npassword=\r\n城市同音=\r\n天气预报城市=\r\n"
                                  u"电源开提前时间=0\r\ngua=0\r\nport=\r\n波特率=9600\r\n"
                                  u"电台索引=0\r\n开代码=42\r\n关代码=41\r\n查态码=43\r\n"
                                  u"开态码=42\r\n关态码=41\r\n"_s));
    EXPECT_EQ(state.amp_lead_seconds, 0);
    EXPECT_FALSE(w->isVisible());
    // Saving schedules the dialog's deletion; running the deferred deletes shows it is gone, which
    // the QPointer reports as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(SettingsTest, StoredValuesShowAsStoredAndAreSavedAsNumbers) {
    write_ini(
        "[week]\r\nlistfile=a.emp\r\nskin=34\r\n电源开提前时间=7.9\r\ngua=007\r\n"
        "城市同音=2\r\nport=3\r\n标题=实验小学\r\n");
    read_week_ini();
    QPointer<SettingsWindow> w = open();
    Ui::SettingsWindow& ui = w->ui;
    EXPECT_EQ(ui.编辑框4->text(), u"34"_s);
    EXPECT_EQ(ui.编辑框1->text(), u"7.9"_s);
    EXPECT_EQ(ui.编辑框2->text(), u"007"_s);
    EXPECT_EQ(ui.组合框4->currentText(), u"2"_s);
    EXPECT_EQ(ui.组合框2->currentText(), u"3"_s);

    ui.按钮1->click();
    // Stored values are shown as typed but saved as whole numbers: 7.9 becomes 7 and 007 becomes
    // 7.
    EXPECT_EQ(key(week_keys::amp_lead), u"7"_s);
    EXPECT_EQ(key(week_keys::broadcast), u"7"_s);
    EXPECT_EQ(state.broadcast_seconds, 7);
    EXPECT_EQ(key(week_keys::port), u"3"_s);
    EXPECT_EQ(key(week_keys::city_homophone), u"2"_s);
    // Keys the save does not own keep their lines.
    EXPECT_TRUE(ini().startsWith(text::to_gbk(u"[week]\r\nlistfile=a.emp\r\nskin=34\r\n"_s)));
    EXPECT_TRUE(ini().contains(text::to_gbk(u"\r\n标题=实验小学\r\n"_s)));
}

TEST_F(SettingsTest, PortTwelveSelectsNothingAndIsSavedEmpty) {
    write_ini("[week]\r\nport=12\r\n");
    read_week_ini();
    state.relay_port = 12;
    port->set_port_number(12);
    SettingsWindow* w = open();
    // 12 is not among the port choices, so nothing is selected, and the save writes an empty port
    // and sets port 0.
    EXPECT_EQ(w->ui.组合框2->currentIndex(), -1);
    w->ui.按钮1->click();
    EXPECT_TRUE(ini().contains("\r\nport=\r\n"));
    EXPECT_EQ(state.relay_port, 0);
    EXPECT_EQ(port->port_number(), 0);
}

TEST_F(SettingsTest, TypedNumbersAreAppliedAtOnceAndStoredPlain) {
    struct Case {
        const char* typed;
        int number;
    };
    // As these cases show, typed text becomes a number by its digits: "a8" gives 8, "007" gives 7
    // and empty text gives 0.
    for (const Case c : {Case{"8", 8}, Case{"a8", 8}, Case{"007", 7}, Case{"", 0}}) {
        SCOPED_TRACE(c.typed);
        SettingsWindow* w = open();
        w->ui.编辑框1->set_text(QString());
        QTest::keyClicks(w->ui.编辑框1, QString::fromUtf8(c.typed));
        w->ui.编辑框2->clear();
        QTest::keyClicks(w->ui.编辑框2, QString::fromUtf8(c.typed));
        w->ui.按钮1->click();
        EXPECT_EQ(state.amp_lead_seconds, c.number);
        EXPECT_EQ(state.broadcast_seconds, c.number);
        EXPECT_EQ(key(week_keys::amp_lead), QString::number(c.number));
        EXPECT_EQ(key(week_keys::broadcast), QString::number(c.number));
    }
}

TEST_F(SettingsTest, SaveAppliesEveryValueAndRestartsThePort) {
    read_week_ini();
    state.station_names.append(u"中央台"_s);
    state.station_names.append(u"交通台"_s);
    set_forecast_line(window, u"旧的预报"_s);
    SettingsWindow* w = open();
    Ui::SettingsWindow& ui = w->ui;
    ui.编辑框3->setText(u"北京"_s);
    ui.组合框4->setCurrentIndex(1);
    ui.组合框2->setCurrentIndex(1);  // port 2: the board again
    ui.编辑框12->setText(u"19200"_s);
    // Index 1 of 组合框3 is the second station, saved as timetable station 2.
    ui.组合框3->setCurrentIndex(1);
    ui.编辑框5->setText(u"A0 01 01 A2"_s);
    ui.编辑框7->setText(u"A0 01 00 A1"_s);
    ui.编辑框8->setText(u"A0 02 00 A2"_s);
    ui.编辑框9->setText(u"42"_s);
    ui.编辑框10->setText(u"41"_s);
    ui.按钮1->click();

    EXPECT_EQ(state.weather_city, u"北京"_s);
    EXPECT_EQ(state.weather_homophone, u"1"_s);
    // The weather URL is rebuilt from the city and the homophone chosen at index 1, ending in
    // "py=beijing1".
    EXPECT_TRUE(state.weather_url.endsWith(u"py=beijing1"_s));
    EXPECT_EQ(state.relay_port, 2);
    EXPECT_EQ(port->port_number(), 2);
    EXPECT_EQ(port->baud_rate(), 19200);
    EXPECT_EQ(state.timetable_station, 2);
    EXPECT_EQ(key(week_keys::station_index), u"2"_s);
    EXPECT_EQ(key(week_keys::baud_rate), u"19200"_s);
    EXPECT_EQ(state.relay_on_code, u"A0 01 01 A2"_s);
    EXPECT_EQ(state.relay_query_code, u"A0 02 00 A2"_s);
    EXPECT_EQ(key(week_keys::off_code), u"A0 01 00 A1"_s);
    // The weather line was emptied before the fetch, which cannot reach its host.
    EXPECT_TRUE(state.forecast_line.isEmpty());
    EXPECT_TRUE(window.ui.标签3->text().isEmpty());
    // For 300 ms no forecast arrives, since the weather host refuses the connection.
    EXPECT_FALSE(wait_for([this] { return !state.forecast_line.isEmpty(); }, 300));

    // The restarted port is open on port 2 with the new codes.
    EXPECT_TRUE(port->is_open());
    // Sending an on frame through the restarted port proves that it now leads to the board.
    port->send(bytes_of({0xA0, 0x01, 0x01, 0xA2}));
    EXPECT_TRUE(wait_for([this] { return board.on; }));
}

TEST_F(SettingsTest, TestButtonsSendTheTypedCodesUnsaved) {
    write_ini("[week]\r\n关代码=41\r\n");
    read_week_ini();
    port->set_port_number(1);
    port->start();
    SettingsWindow* w = open();
    Ui::SettingsWindow& ui = w->ui;
    ui.编辑框5->setText(u"A0 01 01 A2"_s);
    ui.编辑框7->setText(u"A0 01 00 A1"_s);
    ui.编辑框8->setText(u"A0 02 00 A2"_s);
    // A reply left in the buffer shows that a test send clears it.
    state.relay_reply_buffer = u"42 "_s;

    // 按钮2, 按钮3 and 按钮6 send the typed on, off and query codes in that order, as the board's
    // received bytes show.
    ui.按钮2->click();
    EXPECT_TRUE(state.relay_reply_buffer.isEmpty());
    EXPECT_TRUE(wait_for([this] { return board.on; }));
    ui.按钮3->click();
    EXPECT_TRUE(wait_for([this] { return !board.on; }));
    ui.按钮6->click();
    EXPECT_TRUE(wait_for([this] { return board.replies == 1; }));
    EXPECT_EQ(board.received,
              bytes_of({0xA0, 0x01, 0x01, 0xA2, 0xA0, 0x01, 0x00, 0xA1, 0xA0, 0x02, 0x00, 0xA2}));

    // Closing without saving keeps the stored off code 41, even though the typed code was sent.
    w->close();
    EXPECT_EQ(state.relay_off_code, u"41"_s);
    EXPECT_EQ(key(week_keys::off_code), u"41"_s);
}

TEST_F(SettingsTest, ThePasswordBoxShowsNothingAndAnEmptyBoxKeepsThePassword) {
    write_ini("[week]\r\npassword=旧密码\r\n");
    read_week_ini();

    // A plain password from an older installation: hidden, and hashed by the next save.
    SettingsWindow* w = open();
    EXPECT_TRUE(w->ui.编辑框6->text().isEmpty());
    w->ui.按钮1->click();
    const QString hashed = key(week_keys::password);
    EXPECT_FALSE(hashed.contains(u"旧密码"_s));
    // The old plain password is replaced by a hash that still matches it, so the old password
    // keeps working.
    EXPECT_TRUE(remote_password_matches(hashed, u"旧密码"_s));
    EXPECT_EQ(state.remote_password, hashed);

    // Nothing typed: the stored hash stays as it is and the box never shows it.
    w = open();
    EXPECT_TRUE(w->ui.编辑框6->text().isEmpty());
    w->ui.按钮1->click();
    EXPECT_EQ(key(week_keys::password), hashed);

    // A new password typed: shown as stars, stored as its own hash.
    w = open();
    QTest::keyClicks(w->ui.编辑框6, u"pw9"_s);
    // The box echoes each typed character as a star.
    EXPECT_EQ(w->ui.编辑框6->displayText(), u"***"_s);
    w->ui.按钮1->click();
    EXPECT_TRUE(remote_password_matches(key(week_keys::password), u"pw9"_s));
    EXPECT_FALSE(remote_password_matches(key(week_keys::password), u"旧密码"_s));
    // The plain new password appears nowhere in the file.
    EXPECT_FALSE(ini().contains("pw9"));
}

TEST_F(SettingsTest, AutorunWritesAndRemovesTheAutostartEntry) {
    SettingsWindow* w = open();
    EXPECT_FALSE(w->ui.选择框2->isChecked());
    w->ui.选择框2->click();
    // The click alone writes the entry, under the redirected XDG_CONFIG_HOME.
    const QByteArray entry = config.read(u"autostart/quelv.desktop"_s);
    EXPECT_TRUE(entry.contains(
        "\nExec=\"" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\"\n"));
    // The entry starts the running executable, with the base folder as its working directory.
    EXPECT_TRUE(entry.contains("\nPath=" + state.base_dir.toUtf8() + "\n"));

    w->close();  // the entry stays: it was written at the click, not at 保存
    w = open();
    EXPECT_TRUE(w->ui.选择框2->isChecked());
    w->ui.选择框2->click();
    EXPECT_FALSE(QFile::exists(config.file(u"autostart/quelv.desktop"_s)));
    // Autorun writes only the autostart entry; week.ini is not created.
    EXPECT_FALSE(QFile::exists(base.file(u"week.ini"_s)));
}

TEST_F(SettingsTest, TheSkinBoxStepsWithinItsRangeAndStoresAtOnce) {
    struct Case {
        const char* stored;
        int steps;
        const char* shown;
    };
    // The box holds 1 to 33: up from 33 stays 33, down from 1 stays 1, and empty steps up to 1. A
    // stored 34 is shown as is and only steps down.
    for (const Case c : {Case{"34", 1, "34"}, Case{"34", -1, "33"}, Case{"", 1, "1"},
                         Case{"33", 1, "33"}, Case{"1", -1, "1"}, Case{"5", 2, "7"}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.steps);
        write_ini(QByteArray("[week]\r\nskin=").append(c.stored).append("\r\n").constData());
        SettingsWindow* w = open();
        for (int i = 0; i < std::abs(c.steps); ++i)
            QTest::keyClick(w->ui.编辑框4, c.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(w->ui.编辑框4->text(), QString::fromUtf8(c.shown));
        // Each step is stored in week.ini at once, before any save.
        EXPECT_EQ(key(week_keys::skin), QString::fromUtf8(c.shown));
        w->close();  // closing without 保存 keeps the stored skin
        EXPECT_EQ(key(week_keys::skin), QString::fromUtf8(c.shown));
    }
    SettingsWindow* w = open();
    // The last case left the skin at 7, and typing cannot change it.
    QTest::keyClicks(w->ui.编辑框4, u"9"_s);  // the box takes no typing
    EXPECT_EQ(w->ui.编辑框4->text(), u"7"_s);
}

TEST_F(SettingsTest, TickingAListMakesItCurrent) {
    // Each .emp file starts with a five-digit line, then holds one path per line.
    base.write(u"a.emp"_s, "00002\r\n/m/a1.mp3\r\n/m/a2.mp3\r\n");
    base.write(u"b.emp"_s, "00001\r\n/m/b1.mp3\r\n");
    base.write(u"c.emp"_s, "");
    for (const char* name : {"a", "b", "c"}) state.music_list_names.append(QString::fromUtf8(name));
    state.music_list_file = u"a.emp"_s;
    load_music_list(window);
    // The music list window is opened so the test can watch it follow the current list.
    toggle_music_list_window(playback, weather);
    MusicListWindow* music = playback.music_window;
    ASSERT_TRUE(music);

    SettingsWindow* w = open();
    QListWidget* box = w->ui.选择列表框1;
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(ticked(box), QStringList{u"a"_s});
    // The current list a.emp starts ticked, and nothing is selected.
    EXPECT_TRUE(box->selectedItems().isEmpty());

    // A second tick: two items carry ticks, the last one clicked is current.
    click_tick(box, box->item(1));
    EXPECT_EQ(ticked(box), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(state.music_list_file, u"b.emp"_s);
    // The newly current list is stored in week.ini straight away.
    EXPECT_EQ(key(week_keys::listfile), u"b.emp"_s);
    EXPECT_EQ(state.music_list.items(), QStringList{u"/m/b1.mp3"_s});
    EXPECT_EQ(music->windowTitle(), u"音乐列表(b)"_s);
    ASSERT_EQ(music->ui.播放列表框->topLevelItemCount(), 1);
    EXPECT_EQ(music->ui.播放列表框->topLevelItem(0)->text(0), u"/m/b1.mp3"_s);

    // Unticking the current list's item makes it current again, read afresh from its file.
    base.write(u"b.emp"_s, "00002\r\n/m/b1.mp3\r\n/m/b2.mp3\r\n");
    click_tick(box, box->item(1));
    EXPECT_EQ(ticked(box), QStringList{u"a"_s});
    EXPECT_EQ(state.music_list_file, u"b.emp"_s);
    // The list is read again from disk, so the two paths written just before show up.
    EXPECT_EQ(state.music_list.size(), 2);
    EXPECT_EQ(state.track_index, 2);
    EXPECT_EQ(music->ui.播放列表框->topLevelItemCount(), 2);

    // A new empty list gets its index line when it is first loaded.
    click_tick(box, box->item(2));
    EXPECT_EQ(state.music_list_file, u"c.emp"_s);
    // Loading the empty c.emp writes 00001 into it as its first line.
    EXPECT_EQ(base.read(u"c.emp"_s), QByteArray("00001\r\n"));
}
