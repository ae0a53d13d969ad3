#include "core/skin.h"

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
#include <set>

#include "core/settings.h"
#include "core/skin_look.h"
#include "core/skin_table.h"
#include "platform/ini_file.h"
#include "platform/windows_colour.h"
#include "support/test_window.h"

namespace {

// Collects the style-sheet warnings Qt prints while the test runs.
class StyleSheetWarnings {
public:
    StyleSheetWarnings() {
        seen().clear();
        previous_ = qInstallMessageHandler(&StyleSheetWarnings::record);
    }
    ~StyleSheetWarnings() {
        qInstallMessageHandler(previous_);
        seen().clear();
    }
    const QStringList& messages() const { return seen(); }

private:
    static QStringList& seen() {
        static QStringList messages;
        return messages;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.contains(QLatin1String("Could not parse"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            seen().append(message);
    }
    QtMessageHandler previous_;
};

double luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QDateTime morning(QDate(2024, 5, 14), QTime(8, 0));

class SkinTest : public ::testing::Test {
protected:
    ~SkinTest() override { qApp->setStyleSheet(QString()); }
    TestWindow w{morning};
};

TEST_F(SkinTest, EverySkinParsesAndLooksDifferent) {
    {
        StyleSheetWarnings warnings;
        qApp->setStyleSheet(QStringLiteral("QPushButton { color: "));
        w.window.grab();
        ASSERT_FALSE(warnings.messages().isEmpty()) << "a broken sheet must be noticed";
        qApp->setStyleSheet(QString());
    }

    std::set<QString> sheets;
    std::set<QByteArray> looks;
    for (int n = 1; n <= skin_table::count; ++n) {
        StyleSheetWarnings skin_warnings;
        apply_skin(n);
        const QImage look = w.window.grab().toImage();
        EXPECT_TRUE(skin_warnings.messages().isEmpty())
            << "skin " << n << ": " << skin_warnings.messages().join(u'\n').toStdString();
        sheets.insert(qApp->styleSheet());
        looks.insert(
            QByteArray(reinterpret_cast<const char*>(look.constBits()), look.sizeInBytes()));
    }
    EXPECT_EQ(sheets.size(), std::size_t(skin_table::count));
    EXPECT_EQ(looks.size(), std::size_t(skin_table::count));
}

TEST_F(SkinTest, EverySkinKeepsTextReadable) {
    for (int n = 1; n <= skin_table::count; ++n) {
        apply_skin(n);
        const QPalette palette = QApplication::palette();
        const std::optional<SkinColours> skin = built_in_skin(n);
        ASSERT_TRUE(skin);
        const std::vector<std::tuple<const char*, QColor, QColor>> pairs{
            {"window", palette.color(QPalette::WindowText), palette.color(QPalette::Window)},
            {"base", palette.color(QPalette::Text), palette.color(QPalette::Base)},
            {"alternate base", palette.color(QPalette::Text),
             palette.color(QPalette::AlternateBase)},
            {"button", palette.color(QPalette::ButtonText), palette.color(QPalette::Button)},
            {"selection", palette.color(QPalette::HighlightedText),
             palette.color(QPalette::Highlight)},
            {"title band", skin->panel_text, skin->panel},
            {"grid header", skin->header_text, skin->header},
        };
        for (const auto& [where, text, background] : pairs)
            EXPECT_GE(contrast(text, background), 4.5) << "skin " << n << ", " << where;
    }
}

TEST_F(SkinTest, NumbersNamingNoSkinKeepTheLook) {
    apply_skin(5);
    const QString sheet = qApp->styleSheet();
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (int n : {0, -1, 34, 1000}) {
        apply_skin(n);
        EXPECT_EQ(qApp->styleSheet(), sheet) << n;
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), window) << n;
    }
}

TEST_F(SkinTest, LampsKeepTheirOwnColours) {
    w.window.ui.打铃状态->set_colour(windows_colour::green);
    w.window.ui.电路1->set_colour(windows_colour::black);
    for (int n = 1; n <= skin_table::count; ++n) {
        apply_skin(n);
        for (auto [lamp, expected] : {std::pair{w.window.ui.打铃状态, QColor(0, 255, 0)},
                                      std::pair{w.window.ui.电路1, QColor(0, 0, 0)}}) {
            const QImage image = lamp->grab().toImage();
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), expected)
                << "skin " << n << ", " << lamp->objectName().toStdString();
        }
    }
}

TEST_F(SkinTest, SkinBoxAttachesTheSkinAndStoresTheTextAsTyped) {
    struct Case {
        const char* box_text;
        int skin_in_force;  // the skin attached before stays for texts naming none
    };
    for (const Case& c : {Case{"7", 7}, Case{"07", 7}, Case{"33", 33}, Case{"34", 2},
                          Case{"abc", 2}, Case{"", 2}, Case{"0", 2}}) {
        apply_skin(2);
        const QString text = QString::fromUtf8(c.box_text);
        skin_box_changed(w.state, text);
        EXPECT_EQ(qApp->styleSheet(), skin_style_sheet(*built_in_skin(c.skin_in_force)))
            << c.box_text;
        EXPECT_EQ(ini_file::read(settings_path(w.state.base_dir), QStringLiteral("week"),
                                 QStringLiteral("skin")),
                  std::optional<QString>(text))
            << c.box_text;
    }
}

// A window with the controls the other windows are made of, to look at a skin.
std::unique_ptr<QWidget> control_gallery() {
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
    auto* disabled = new QLineEdit(QStringLiteral("不可编辑"));
    disabled->setEnabled(false);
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
    gallery->resize(320, 380);
    return gallery;
}

// Writes the main window, its settings menu and a gallery of controls as PNG
// files for the skins named in QUELV_SKIN_SHOTS ("3,10,32" or "all") into the
// folder QUELV_SCREENSHOT_DIR; skipped unless that folder is given.
TEST_F(SkinTest, Screenshots) {
    const QString folder = qEnvironmentVariable("QUELV_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set QUELV_SCREENSHOT_DIR to write screenshots";
    QDir().mkpath(folder);

    std::vector<int> skins;
    const QString wanted = qEnvironmentVariable("QUELV_SKIN_SHOTS", QStringLiteral("3,10,32"));
    if (wanted == QLatin1String("all")) {
        for (int n = 1; n <= skin_table::count; ++n) skins.push_back(n);
    } else {
        for (const QString& part : wanted.split(u',')) skins.push_back(part.toInt());
    }

    auto& ui = w.window.ui;
    ui.画板1->setText(QStringLiteral("2024年05月14日 星期二 08:00:00"));
    ui.周态->setText(QStringLiteral("本日执行周二打铃"));
    ui.标签3->setText(QStringLiteral("今天：晴 18～26℃ 东南风3级   明天：多云 17～24℃"));
    ui.当前歌曲->setText(QStringLiteral("当前：上课铃"));
    ui.画板2->setText(QStringLiteral("00:12 / 00:35"));
    ui.多功能条1->setValue(35);
    ui.多功能条2->setValue(70);
    ui.打铃状态->set_colour(windows_colour::green);
    ui.action_override_wednesday->setChecked(true);
    GridControl* grid = ui.高级表格1;
    const QStringList columns{
        QStringLiteral("时间"), QStringLiteral("铃声"), QStringLiteral("周一"),
        QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
        QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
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
        for (int day = 2; day < columns.size(); ++day)
            grid->setItem(
                row, day,
                new QTableWidgetItem(day < 7 ? QStringLiteral("是") : QStringLiteral("否")));
    }
    grid->selectRow(1);

    const std::unique_ptr<QWidget> gallery = control_gallery();
    for (int n : skins) {
        apply_skin(n);
        w.window.show();
        gallery->show();
        const QString prefix = folder + QStringLiteral("/skin%1_").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(w.window.grab().save(prefix + QStringLiteral("main.png")));
        EXPECT_TRUE(gallery->grab().save(prefix + QStringLiteral("controls.png")));
        ui.menu_settings->adjustSize();
        EXPECT_TRUE(ui.menu_settings->grab().save(prefix + QStringLiteral("menu.png")));
        ui.menu_override_weekday->adjustSize();
        EXPECT_TRUE(ui.menu_override_weekday->grab().save(prefix + QStringLiteral("weekdays.png")));
    }
}

}  // namespace
