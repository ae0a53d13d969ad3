/*
 * Maps key 随机's words to a MusicOrder and back: "是" and "否" only, anything else is none, and none
 * writes back as "".
 */
#include "core/play_modes.h"

MusicOrder music_order_from_word(const QString& word) {
    if (word == u"是") return MusicOrder::random;
    if (word == u"否") return MusicOrder::in_order;
    return MusicOrder::none;
}

QString music_order_word(MusicOrder order) {
    switch (order) {
        case MusicOrder::random:
            return QStringLiteral("是");
        case MusicOrder::in_order:
            return QStringLiteral("否");
        case MusicOrder::none:
            break;
    }
    return QString();
}
