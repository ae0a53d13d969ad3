/*
 * Turns a skin's colours into a Qt style sheet and a matching palette. skin_style_sheet reads a
 * template from the resources, computes one text per placeholder name, and replaces every "@name@"
 * in the template with it. The texts are hex colours, blends made with mix, or vertical gradients
 * from fill when the skin is glossy. skin_palette sets the same colours on palette roles, with the
 * disabled texts blended 55% toward their background.
 */
#include "core/skin_look.h"

#include <QFile>
#include <utility>
#include <vector>

#include "core/skin_table.h"

namespace {

// `share` of b blended into a.
QColor mix(const QColor& a, const QColor& b, double share) {
    // Linear blend per channel: share 0 gives a and share 1 gives b. For example x 0.2, y 1.0 and
    // share 0.15 give 0.2 + 0.8 × 0.15 = 0.32. Alpha is not blended, so the result is opaque.
    auto blend = [share](double x, double y) { return x + (y - x) * share; };
    return QColor::fromRgbF(float(blend(a.redF(), b.redF())), float(blend(a.greenF(), b.greenF())),
                            float(blend(a.blueF(), b.blueF())));
}

// Decides how strong the gloss highlight and shade are in fill.
bool is_light(const QColor& colour) { return colour.lightnessF() > 0.5; }

QString css(const QColor& colour) { return colour.name(QColor::HexRgb); }

// A flat fill, or a gentle top-to-bottom gradient around the colour for glossy skins.
QString fill(const QColor& colour, bool gloss) {
    if (!gloss) return css(colour);
    // A light colour gets 55% white at the top, a dark one only 12%. The bottom is darkened 5% or
    // 15% the same way.
    const QColor top = mix(colour, Qt::white, is_light(colour) ? 0.55 : 0.12);
    const QColor bottom = mix(colour, Qt::black, is_light(colour) ? 0.05 : 0.15);
    // In Qt style sheets, x1:0, y1:0 to x2:0, y2:1 runs the gradient from the top edge to the
    // bottom edge of the widget.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(css(top), css(bottom));
}

QString style_template() {
    QFile file(QStringLiteral(":/skins/skin.qss"));
    // When the resource cannot be opened the template is empty, so skin_style_sheet returns an
    // empty sheet.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString skin_style_sheet(const SkinColours& skin) {
    // Button colour moved 15% toward the accent.
    const QColor button_hover = mix(skin.button, skin.accent, 0.15);
    // Each name appears in the template as "@name@". Derived entries use fixed shares: disabled
    // texts 55% toward their fill, side 6% toward panel, groove 22% toward text.
    const std::vector<std::pair<const char*, QString>> values{
        {"window", css(skin.window)},
        {"text", css(skin.text)},
        {"panel_fill", fill(skin.panel, skin.gloss)},
        {"panel_text", css(skin.panel_text)},
        {"side", css(mix(skin.window, skin.panel, 0.06))},
        {"base", css(skin.base)},
        {"alt_base", css(skin.alt_base)},
        {"base_text", css(skin.base_text)},
        {"disabled_base_text", css(mix(skin.base_text, skin.base, 0.55))},
        {"button_fill", fill(skin.button, skin.gloss)},
        {"button_hover_fill", fill(button_hover, skin.gloss)},
        {"button_text", css(skin.button_text)},
        {"disabled_text", css(mix(skin.button_text, skin.button, 0.55))},
        {"accent", css(skin.accent)},
        {"accent_text", css(skin.accent_text)},
        {"border", css(skin.border)},
        {"groove", css(mix(skin.window, skin.text, 0.22))},
        {"header", css(skin.header)},
        {"header_text", css(skin.header_text)},
        {"radius", QString::number(skin.radius)},
    };
    QString sheet = style_template();
    // QString::replace changes every occurrence of a placeholder. A placeholder not in this list
    // stays in the sheet as written.
    for (const auto& [name, value] : values)
        sheet.replace(u'@' + QLatin1String(name) + u'@', value);
    return sheet;
}

QPalette skin_palette(const SkinColours& skin) {
    // This constructor derives every role from the button and window colours. The loop below then
    // overrides the listed roles.
    QPalette palette(skin.button, skin.window);
    const std::vector<std::pair<QPalette::ColorRole, QColor>> roles{
        {QPalette::Window, skin.window},
        {QPalette::WindowText, skin.text},
        {QPalette::Base, skin.base},
        {QPalette::AlternateBase, skin.alt_base},
        {QPalette::Text, skin.base_text},
        {QPalette::PlaceholderText, mix(skin.base_text, skin.base, 0.45)},
        {QPalette::Button, skin.button},
        {QPalette::ButtonText, skin.button_text},
        {QPalette::BrightText, skin.accent},
        {QPalette::Highlight, skin.accent},
        {QPalette::HighlightedText, skin.accent_text},
        {QPalette::ToolTipBase, skin.base},
        {QPalette::ToolTipText, skin.base_text},
    };
    for (const auto& [role, colour] : roles) palette.setColor(role, colour);
    // setColor without a group sets every colour group, Disabled included. So these Disabled
    // overrides must come after the loop, or the loop would overwrite them.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, mix(skin.text, skin.window, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::Text, mix(skin.base_text, skin.base, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     mix(skin.button_text, skin.button, 0.55));
    return palette;
}
