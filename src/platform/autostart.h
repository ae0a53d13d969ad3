#pragma once

#include <QString>

// Starting the program when the user logs on, the way desktop sessions do it: an
// autostart entry "quelv.desktop" in $XDG_CONFIG_HOME/autostart (~/.config when
// the variable is unset or not an absolute path). Nothing else is touched.
namespace autostart {

QString entry_path();
bool exists();
// Writes the entry whole (an existing one is replaced): it runs `program_path`
// in the working directory `working_dir`. False when it could not be written.
bool write(const QString& program_path, const QString& working_dir);
void remove();

}  // namespace autostart
