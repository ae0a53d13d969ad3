/*
 * Checks apply_skin for every built-in skin from 1 to skin_table::count. Each style sheet must
 * parse without Qt warnings and give a distinct sheet and rendering, and palette and drawn header
 * colours must keep enough contrast. Numbers naming no skin must change nothing, reattaching the
 * skin in force must restyle no widget, lamps must keep their colours, and skin_box_changed must
 * apply a skin while storing the typed text in week.ini. Every test uses a fixture window at a
 * fixed moment, whose destructor clears the application style sheet. Colour checks use the WCAG
 * relative luminance and contrast ratio.
 */
#include "core/skin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <set>

#include "core/settings.h"
#include "core/skin_look.h"
#include "core/skin_table.h"
#include "core/grid_control.h"
#include "platform/ini_file.h"
#include "platform/windows_colour.h"
#include "support/test_window.h"

namespace {

// Collects the style-sheet warnings Qt prints while the test runs.
class StyleSheetWarnings {
public:
    // The shared list is cleared before the handler is installed, and the previous handler is kept
    // so the destructor can restore it.
    StyleSheetWarnings() {
        seen().clear();
        previous_ = qInstallMessageHandler(&StyleSheetWarnings::record);
    }
    // The previous handler is restored before the list is cleared, so no message is recorded into
    // a list that is being emptied.
    ~StyleSheetWarnings() {
        qInstallMessageHandler(previous_);
        seen().clear();
    }
    const QStringList& messages() const { return seen(); }

private:
    // A Qt message handler is a plain function pointer with no object behind it, so the messages
    // live in a function-local static. Every instance shares that one list.
    static QStringList& seen() {
        static QStringList messages;
        return messages;
    }
    // Messages are never passed on to the previous handler. While an instance is alive, all Qt
    // messages are swallowed, and only those mentioning parsing or style sheets (case-insensitive)
    // are kept.
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.contains(QLatin1String("Could not parse"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            seen().append(message);
    }
    QtMessageHandler previous_;
};

// Each sRGB channel is linearised, with values at or below 0.03928 divided by 12.92 and the rest
// raised to the power 2.4, then weighted for green, red and blue. White gives 1.0 and black gives
// 0.
double luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The ratio puts the lighter colour on top and ranges from 1 to 21. White on black gives (1 +
    // 0.05) / (0 + 0.05) = 21.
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
        // Grabbing forces the widgets to be polished, which makes Qt parse the sheet and report
        // errors.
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
        // Sets drop duplicates, so two skins with the same sheet or the same pixels would leave
        // fewer entries than skin_table::count.
        sheets.insert(qApp->styleSheet());
        // The raw image bytes are compared, so any differing pixel makes two looks distinct.
        looks.insert(
            QByteArray(reinterpret_cast<const char*>(look.constBits()), look.sizeInBytes()));
    }
    EXPECT_EQ(sheets.size(), std::size_t(skin_table::count));
    EXPECT_EQ(looks.size(), std::size_t(skin_table::count));
}

// The colour most of the area is painted in, and the one that stands out most from it.
struct DrawnColours {
    QColor background;
    QColor text;
};

// Every pixel in the area, edges included, is counted. The background is the most frequent colour,
// and the text is the colour with the highest contrast against it. If the area holds one colour,
// text equals background and their contrast is 1. Equal counts are settled by hash order.
DrawnColours drawn_colours(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    DrawnColours drawn;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            drawn.background = QColor(it.key());
        }
    }
    drawn.text = drawn.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrast(QColor(it.key()), drawn.background) > contrast(drawn.text, drawn.background))
            drawn.text = QColor(it.key());
    }
    return drawn;
}

TEST_F(SkinTest, EverySkinKeepsTextReadable) {
    // The main grid's header row is made of ordinary cells; look at it as drawn.
    GridControl* grid = w.window.ui.高级表格1;
    grid->set_column_count(2);
    grid->set_row_count(2);
    grid->set_text(0, 0, QStringLiteral("铃音类型"));
    grid->set_text(0, 1, QStringLiteral("播放时间"));
    // A fixed width keeps the header text inside the cell whose pixels are sampled.
    grid->set_column_width(0, 80);
    w.window.show();
    // The cell rectangle is in viewport coordinates, matching the viewport grab sampled below.
    const QRect header_cell = grid->visualRect(grid->model()->index(0, 0));

    for (int n = 1; n <= skin_table::count; ++n) {
        apply_skin(n);
        const DrawnColours header = drawn_colours(grid->viewport()->grab().toImage(), header_cell);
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
        // Every palette pair and both skin colour pairs must reach a ratio of at least 4.5.
        for (const auto& [where, text, background] : pairs)
            EXPECT_GE(contrast(text, background), 4.5) << "skin " << n << ", " << where;
        // The colour drawn most in the header cell must be exactly the skin's header colour.
        EXPECT_EQ(header.background, skin->header) << "skin " << n;
        // Drawn text is smoothed at its edges; its core keeps most of the contrast.
        EXPECT_GE(contrast(header.text, header.background), 3.0) << "skin " << n << ", header row";
    }
}

TEST_F(SkinTest, NumbersNamingNoSkinKeepTheLook) {
    // Skin 5 is recorded first, so each number below is checked against a known sheet and window
    // colour.
    apply_skin(5);
    const QString sheet = qApp->styleSheet();
    const QColor window = QApplication::palette().color(QPalette::Window);
    // None of 0, -1, 34 or 1000 names a skin, so each must leave both the sheet and the palette as
    // they were.
    for (int n : {0, -1, 34, 1000}) {
        apply_skin(n);
        EXPECT_EQ(qApp->styleSheet(), sheet) << n;
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), window) << n;
    }
}

// Counts the style changes a widget is told of.
class StyleChanges : public QObject {
public:
    // The filter returns false, so counting never stops an event from reaching the widget.
    explicit StyleChanges(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++count;
        return false;
    }
};

// Every reload attaches the skin of week.ini again: the skin in force stays as
// it is, and no window is restyled for it.
TEST_F(SkinTest, TheSkinInForceAttachedAgainRestylesNothing) {
    apply_skin(5);
    // The counter is attached after the first apply_skin(5), so only changes made by the later
    // calls are counted.
    StyleChanges changes(w.window.ui.高级表格1);
    apply_skin(5);
    // Attaching skin 5 again, with or without its sheet given explicitly, must send no style
    // change.
    apply_skin(5, skin_sheet(5));
    EXPECT_EQ(changes.count, 0);
    // Switching to skin 6 must restyle the grid, which shows the counter works.
    apply_skin(6);
    EXPECT_GT(changes.count, 0);
    EXPECT_EQ(qApp->styleSheet(), skin_sheet(6));
}

TEST_F(SkinTest, LampsKeepTheirOwnColours) {
    // Centre pixels must match these colours exactly under every skin, so no style sheet may paint
    // over the lamps.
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
    // "07" names skin 7 as "7" does. "34", "abc", "" and "0" name no skin and leave skin 2 in
    // force. In every case the text is stored exactly as typed.
    for (const Case& c : {Case{"7", 7}, Case{"07", 7}, Case{"33", 33}, Case{"34", 2},
                          Case{"abc", 2}, Case{"", 2}, Case{"0", 2}}) {
        // Skin 2 is attached before each case, so a text naming no skin must leave exactly skin
        // 2's sheet.
        apply_skin(2);
        const QString text = QString::fromUtf8(c.box_text);
        skin_box_changed(w.state, text);
        EXPECT_EQ(qApp->styleSheet(), skin_style_sheet(*built_in_skin(c.skin_in_force)))
            << c.box_text;
        // The read value must equal the typed text wrapped in an optional, so even an empty box
        // must leave a present, empty "skin" entry rather than none.
        EXPECT_EQ(ini_file::read(settings_path(w.state.base_dir), QStringLiteral("week"),
                                 QStringLiteral("skin")),
                  std::optional<QString>(text))
            << c.box_text;
    }
}

}  // namespace
