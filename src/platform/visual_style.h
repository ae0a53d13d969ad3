#pragma once

// The platform's visual-style call. Style 2 gives menus, combo boxes and tool
// tips the desktop's opening animations; the skin still draws every control.
// Other style numbers leave the look as it is.
void apply_visual_style(int style);
