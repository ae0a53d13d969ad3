#include "core/skin.h"

#include <QApplication>
#include <QStyle>

#include "core/program_state.h"
#include "core/settings.h"
#include "core/skin_look.h"
#include "core/skin_table.h"
#include "platform/text.h"

void apply_skin(int n) {
    const std::optional<SkinColours> skin = built_in_skin(n);
    if (!skin) return;
    // The skins are drawn over Fusion so that they look the same on every desktop.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStringLiteral("Fusion"));
    // Setting the sheet again would restyle every widget for nothing.
    const QString sheet = skin_style_sheet(*skin);
    if (qApp->styleSheet() == sheet) return;
    QApplication::setPalette(skin_palette(*skin));
    qApp->setStyleSheet(sheet);
}

void skin_box_changed(const ProgramState& state, const QString& box_text) {
    apply_skin(text::to_integer(box_text));
    write_setting(state.base_dir, week_keys::skin, box_text);
}
