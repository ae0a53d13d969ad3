#pragma once

class PlaybackSession;

// Connects what the user starts outside the timetable and the music lists: the
// menu items "放国歌" and "点歌", a right click on 当前歌曲, and the radio
// buttons 开电台 and 选台.
void wire_requests(PlaybackSession& playback);
