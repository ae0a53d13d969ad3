// Pictures of the skins, written only on request.
#include "core/grid_control.h"
#include "core/skin.h"
#include "core/skin_table.h"
#include "platform/windows_colour.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// The window is built at a fixed moment, so clock-driven parts of the pictures do not vary between
// runs.
class SkinTest : public ::testing::Test {
protected:
    // apply_skin sets the style sheet on the whole application, so it is cleared here to keep it
    // from reaching later tests in the same process.
    ~SkinTest() override { qApp->setStyleSheet(QString()); }
    TestWindow w{QDateTime(QDate(2024, 5, 14), QTime(8, 0))};
};

// A window with the controls the other windows are made of, to look at a skin.
std::unique_ptr<QWidget> control_gallery() {
    // The dialog is owned by the unique_ptr. Every control created with new is reparented into it
    // through the layouts and freed with it.
    auto gallery = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(gallery.get());
    auto* group = new QGroupBox(QStringLiteral("系统设置"));
    auto* group_layout = new QVBoxLayout(group);
    auto* edit = new QLineEdit(QStringLiteral("学校铃声系统"));
    auto* spin = new QSpinBox;
    spin->setRange(1, 33);
    spin->setValue(3);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("COM1"), QStringLiteral("COM2")});
    auto* check = new QCheckBox(QStringLiteral("开机自动运行"));
    check->setChecked(true);
    // A disabled edit shows each skin's look for controls that cannot be used.
    auto* disabled = new QLineEdit(QStringLiteral("不可编辑"));
    disabled->setEnabled(false);
    // The explicit initializer_list<QWidget*> is needed because the braced list mixes pointer
    // types and could not be deduced otherwise.
    for (QWidget* control : std::initializer_list<QWidget*>{edit, spin, combo, check, disabled})
        group_layout->addWidget(control);
    auto* list = new QListWidget;
    list->addItems(
        {QStringLiteral("上课铃"), QStringLiteral("下课铃"), QStringLiteral("眼保健操")});
    list->setCurrentRow(1);
    auto* progress = new QProgressBar;
    progress->setValue(40);
    auto* button = new QPushButton(QStringLiteral("保存"));
    for (QWidget* control : std::initializer_list<QWidget*>{group, list, progress, button})
        layout->addWidget(control);
    // A fixed size gives every skin's gallery picture the same dimensions.
    gallery->resize(320, 380);
    return gallery;
}

// Writes the main window, its settings menu and a gallery of controls as PNG
// files for the skins named in QUELV_SKIN_SHOTS ("3,10,32" or "all") into the
// folder QUELV_SCREENSHOT_DIR; skipped unless that folder is given.
TEST_F(SkinTest, Screenshots) {
    const QString folder = qEnvironmentVariable("QUELV_SCREENSHOT_DIR");
    // Without a folder the test is skipped, so normal runs write no files.
    if (folder.isEmpty()) GTEST_SKIP() << "set QUELV_SCREENSHOT_DIR to write screenshots";
    QDir().mkpath(folder);

    std::vector<int> skins;
    // When the variable is unset, skins 3, 10 and 32 are pictured.
    const QString wanted = qEnvironmentVariable("QUELV_SKIN_SHOTS", QStringLiteral("3,10,32"));
    if (wanted == QLatin1String("all")) {
        // "all" covers every number from 1 to skin_table::count.
        for (int n = 1; n <= skin_table::count; ++n) skins.push_back(n);
    } else {
        // A part that is not a number becomes 0 through toInt.
        for (const QString& part : wanted.split(u',')) skins.push_back(part.toInt());
    }

    auto& ui = w.window.ui;
    // Fixed texts replace the live date, weekday, weather and song, so each picture shows the same
    // content.
    ui.画板1->setText(QStringLiteral("2024年05月14日 星期二 08:00:00"));
    ui.周态->setText(QStringLiteral("本日执行周二打铃"));
    ui.标签3->setText(QStringLiteral("今天：晴 18～26℃ 东南风3级   明天：多云 17～24℃"));
    ui.当前歌曲->setText(QStringLiteral("当前：上课铃"));
    ui.画板2->setText(QStringLiteral("00:12 / 00:35"));
    ui.多功能条1->setValue(35);
    ui.多功能条2->setValue(70);
    ui.打铃状态->set_colour(windows_colour::green);
    // Checking one weekday override makes the weekday menu picture show a ticked entry.
    ui.action_override_wednesday->setChecked(true);
    GridControl* grid = ui.高级表格1;
    const QStringList columns{
        QStringLiteral("时间"), QStringLiteral("铃声"), QStringLiteral("周一"),
        QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
        QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
    // The grid is filled through QTableWidget's own methods, with nine columns: a time, a bell,
    // and the seven days.
    grid->setColumnCount(columns.size());
    grid->setHorizontalHeaderLabels(columns);
    grid->setAlternatingRowColors(true);
    const QStringList times{QStringLiteral("07:40:00"), QStringLiteral("08:00:00"),
                            QStringLiteral("08:45:00"), QStringLiteral("08:55:00"),
                            QStringLiteral("09:40:00"), QStringLiteral("10:00:00")};
    const QStringList bells{QStringLiteral("预备铃"),          QStringLiteral("上课铃"),
                            QStringLiteral("下课铃"),          QStringLiteral("上课铃"),
                            QStringLiteral("天气预报+放音乐"), QStringLiteral("眼保健操")};
    grid->setRowCount(times.size());
    for (int row = 0; row < times.size(); ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(times[row]));
        grid->setItem(row, 1, new QTableWidgetItem(bells[row]));
        // Day columns run from 2 to 8, and day < 7 puts "是" in columns 2–6 (周一 to 周五) and "否" in 7
        // and 8 (周六, 周日).
        for (int day = 2; day < columns.size(); ++day)
            grid->setItem(
                row, day,
                new QTableWidgetItem(day < 7 ? QStringLiteral("是") : QStringLiteral("否")));
    }
    // A selected row makes the skin's selection colours appear in the picture.
    grid->selectRow(1);

    const std::unique_ptr<QWidget> gallery = control_gallery();
    for (int n : skins) {
        apply_skin(n);
        w.window.show();
        gallery->show();
        // The number is padded to two digits, so skin 3 writes "<folder>/skin03_main.png" and so
        // on.
        const QString prefix = folder + QStringLiteral("/skin%1_").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(w.window.grab().save(prefix + QStringLiteral("main.png")));
        EXPECT_TRUE(gallery->grab().save(prefix + QStringLiteral("controls.png")));
        // The menus are never popped up, so adjustSize lays each out at its size hint before it is
        // grabbed.
        ui.menu_settings->adjustSize();
        EXPECT_TRUE(ui.menu_settings->grab().save(prefix + QStringLiteral("menu.png")));
        ui.menu_override_weekday->adjustSize();
        EXPECT_TRUE(ui.menu_override_weekday->grab().save(prefix + QStringLiteral("weekdays.png")));
    }
}

}  // namespace
