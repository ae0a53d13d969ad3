/*
 * random_between draws from Qt's global generator; bounded leaves out its upper end, so high + 1
 * lets high come up.
 */
#include "sound/playback_session.h"

#include <QAbstractItemView>
#include <QRandomGenerator>

PlaybackSession::PlaybackSession(MainWindow& window)
    : random_between([](int low, int high) {
          return static_cast<int>(QRandomGenerator::global()->bounded(low, high + 1));
      }),
      window_(window) {}
