#pragma once

#include <QColor>
#include <optional>

// One built-in skin: the colours and shapes its style sheet and palette are made of.
struct SkinColours {
    QColor window, text;               // window background and its text
    QColor panel, panel_text;          // menu bar and title band
    QColor base, alt_base, base_text;  // grids, lists, edit boxes, menus
    QColor button, button_text;
    QColor accent, accent_text;  // selection, pressed buttons, slider fill
    QColor border;
    QColor header, header_text;  // grid headers
    int radius = 0;              // corner radius in pixels
    bool gloss = false;          // gradient fills instead of flat ones
};

namespace skin_table {
constexpr int count = 33;
}

// Built-in skin n, 1 … skin_table::count; nothing for any other number.
std::optional<SkinColours> built_in_skin(int n);
