/*
 * Reads the built-in skins from a JSON array held as a Qt resource. built_in_skin turns entry n of
 * that array into a SkinColours, reading each colour by its key. The file is read and parsed anew
 * on every call.
 */
#include "core/skin_table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Resources of a static library are registered only when asked for.
static void register_skin_resources() { Q_INIT_RESOURCE(skins); }

namespace {

QJsonArray skin_entries() {
    // A function-local static is initialised only on the first call, so the resources are
    // registered exactly once.
    static const bool registered = (register_skin_resources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/skins/skins.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Invalid JSON, or a document that is not an array, gives an empty array. built_in_skin then
    // returns nothing.
    return QJsonDocument::fromJson(file.readAll()).array();
}

QColor colour(const QJsonObject& entry, const char* key) {
    // A missing key or text that is no colour gives an invalid QColor.
    return QColor::fromString(entry.value(QLatin1String(key)).toString());
}

}  // namespace

std::optional<SkinColours> built_in_skin(int n) {
    if (n < 1 || n > skin_table::count) return std::nullopt;
    const QJsonArray entries = skin_entries();
    // The resource may hold fewer entries than skin_table::count.
    if (n > entries.size()) return std::nullopt;
    // n counts from 1, the array from 0.
    const QJsonObject entry = entries.at(n - 1).toObject();
    SkinColours skin;
    skin.window = colour(entry, "window");
    skin.text = colour(entry, "text");
    skin.panel = colour(entry, "panel");
    skin.panel_text = colour(entry, "panel_text");
    skin.base = colour(entry, "base");
    skin.alt_base = colour(entry, "alt_base");
    skin.base_text = colour(entry, "base_text");
    skin.button = colour(entry, "button");
    skin.button_text = colour(entry, "button_text");
    skin.accent = colour(entry, "accent");
    skin.accent_text = colour(entry, "accent_text");
    skin.border = colour(entry, "border");
    skin.header = colour(entry, "header");
    skin.header_text = colour(entry, "header_text");
    skin.radius = entry.value(QLatin1String("radius")).toInt();
    // A missing or different "shading" value means flat fills.
    skin.gloss = entry.value(QLatin1String("shading")).toString() == QLatin1String("gloss");
    return skin;
}
