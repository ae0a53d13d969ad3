/*
 * Gives the status text shown for each play state; undefined, and any number outside the listed
 * states, gets an empty string.
 */
#include "platform/media_player.h"

QString MediaPlayer::status_text(PlayState state) {
    switch (state) {
        case PlayState::ready:
            return QStringLiteral("准备就绪");
        case PlayState::stopped:
            return QStringLiteral("已停止");
        case PlayState::paused:
            return QStringLiteral("已暂停");
        case PlayState::playing:
            return QStringLiteral("正在播放");
        case PlayState::buffering:
            return QStringLiteral("正在缓冲");
        case PlayState::transitioning:
            return QStringLiteral("正在连接");
        case PlayState::undefined:
            break;
    }
    return QString();
}
