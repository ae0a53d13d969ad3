/*
 * Wraps Qt's modal input and file-open dialogs, and turns a Windows-style filter into Qt's filter
 * syntax.
 */
#include "platform/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>

std::optional<QString> Dialogs::show_input_box(QWidget* parent, const QString& title,
                                               const QString& prompt, const QString& initial) {
    bool confirmed = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &confirmed);
    // QInputDialog leaves `confirmed` false on cancel; an empty confirmed text still counts as an
    // answer.
    if (!confirmed) return std::nullopt;
    return text;
}

QStringList Dialogs::show_open_files(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, title, QString(), file_dialog_filter(filter));
}

QString file_dialog_filter(const QString& windows_filter) {
    const QStringList parts = windows_filter.split(u'|');
    QStringList filters;
    // Parts are read in name and pattern pairs; an odd last part is dropped. For example
    // "Sound|*.wav;*.Mp3" gives "Sound (*.wav *.WAV *.Mp3 *.mp3 *.MP3)", and several filters are
    // joined with ";;".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // File names on Linux have a letter case; on Windows these patterns had none.
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            for (const QString& form : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(form)) patterns.append(form);
        }
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters.join(QStringLiteral(";;"));
}
