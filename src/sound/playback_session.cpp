#include "sound/playback_session.h"

#include "core/main_window.h"

#include <QRandomGenerator>

PlaybackSession::PlaybackSession(QObject* parent)
    : QObject(parent), random_between([](int low, int high) {
          return static_cast<int>(QRandomGenerator::global()->bounded(low, high + 1));
      }) {
    setObjectName(QStringLiteral("playback_session"));
}

PlaybackSession& playback_session(MainWindow& window) {
    auto* session = window.findChild<PlaybackSession*>(QString(), Qt::FindDirectChildrenOnly);
    return session ? *session : *new PlaybackSession(&window);
}
