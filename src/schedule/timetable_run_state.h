#pragma once

class MainWindow;

// The timetable runs while timetable_running is 1: the state is stored in
// week.ini, drives the ringing timer 时钟1 and shows on the lamp 打铃状态.
// Neither touches playback or the amplifier.
void start_timetable(MainWindow& window);
void stop_timetable(MainWindow& window);
