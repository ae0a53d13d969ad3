#pragma once

#include <QString>
#include <QStringList>

// The file names in `folder` that end in `suffix` (".mp3"), whatever the letter
// case of either, sorted by name so the order is the same on every run.
// A missing folder gives none.
QStringList search_files(const QString& folder, const QString& suffix);

// The name in `folder` of the file `stem` + `suffix` as it is on disk: that name
// itself, or when there is none the first file whose name differs from it only
// in the letter case of `suffix` (files copied from Windows); otherwise that
// name, as a file yet to be made.
QString file_name_on_disk(const QString& folder, const QString& stem, const QString& suffix);
