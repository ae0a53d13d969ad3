#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes and dialogs) in Chinese, from the
// translations Qt ships (Debian: qt6-translations-l10n). False where they are not
// installed; Qt's texts then stay English.
bool install_chinese_qt_texts(QCoreApplication& application);
