#pragma once

#include <QString>
#include <QStringList>

// The file names in `folder` that end in `suffix` (".mp3"), whatever the letter
// case of either, sorted by name so the order is the same on every run.
// A missing folder gives none.
QStringList search_files(const QString& folder, const QString& suffix);
