#include "core/skin.h"

#include <QApplication>
#include <QStyle>

#include "core/program_state.h"
#include "core/settings.h"
#include "core/skin_look.h"
#include "core/skin_table.h"
#include "platform/text.h"

QString skin_sheet(int n) {
    const std::optional<SkinColours> skin = built_in_skin(n);
    return skin ? skin_style_sheet(*skin) : QString();
}

void apply_skin(int n) { apply_skin(n, skin_sheet(n)); }

void apply_skin(int n, const QString& sheet) {
    if (sheet.isEmpty()) return;
    // The skins are drawn over Fusion so that they look the same on every desktop.
    // Under a sheet the application's style is the sheet's own, which has no
    // name: Fusion goes under the first sheet only, as setting a style again
    // restyles every widget.
    if (qApp->styleSheet().isEmpty() &&
        QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStringLiteral("Fusion"));
    // Setting the sheet again would restyle every widget for nothing.
    if (qApp->styleSheet() == sheet) return;
    QApplication::setPalette(skin_palette(*built_in_skin(n)));
    qApp->setStyleSheet(sheet);
}

void skin_box_changed(const ProgramState& state, const QString& box_text) {
    apply_skin(text::to_integer(box_text));
    write_setting(state.base_dir, week_keys::skin, box_text);
}
