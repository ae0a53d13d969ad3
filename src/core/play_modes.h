#pragma once

#include <QString>

// What the player is playing. Only music is ever tested: the list advances at
// the end of a track, and the play button gives the music-list look, only for it.
enum class PlaybackKind {
    none,     // nothing started since the program began
    bell,     // "铃声": a timetable bell, an audition, a remote bell or the alarm
    music,    // "音乐": a track of the current music list
    station,  // "电台"
    anthem,   // "国歌"
    request,  // "点歌": a file the user chose
};

// The order in which the music list moves on at the end of a track; week.ini
// key 随机 holds it as "是" (random) or "否" (in order). Any other text there
// leaves the list standing at the end of a track.
enum class MusicOrder { none, random, in_order };

MusicOrder music_order_from_word(const QString& word);
// "是", "否", or "" for none.
QString music_order_word(MusicOrder order);
