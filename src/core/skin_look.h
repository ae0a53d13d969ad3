#pragma once

#include <QPalette>
#include <QString>

struct SkinColours;

// The application style sheet that draws every window in the skin's colours.
QString skin_style_sheet(const SkinColours& skin);
// The matching palette, for what the style sheet does not cover (dialogs, scroll bars).
QPalette skin_palette(const SkinColours& skin);
