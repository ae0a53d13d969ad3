#pragma once

#include <QString>

class QListWidget;
class SettingsWindow;

// The catalogue of music lists in the settings window's 选择列表框1.

// An item of the box with a tick box, ticked or not, added without raising the
// box's change event.
void add_catalogue_item(QListWidget* box, const QString& name, bool ticked);

// 按钮4 "添加": a new, empty list under the name the user types. A name that is
// empty or holds "/" or "\" is refused with a message: it names no file in the
// installation folder.
void add_music_list(SettingsWindow& window);
// 按钮5 "删除": the current item's list file deleted, the name taken out of the
// catalogue and the box. Nothing happens while the box has no current item.
void delete_music_list(SettingsWindow& window);
