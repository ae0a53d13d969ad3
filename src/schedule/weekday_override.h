#pragma once

class MainWindow;

// The tick items under 临时切换星期 put another weekday's timetable column in
// force. Each toggles: choosing the ticked item again gives today's weekday
// back. They read the item's tick as it is when called, so a menu click must
// undo the tick that QAction sets by itself before calling them.
void override_monday(MainWindow& window);
void override_tuesday(MainWindow& window);
void override_wednesday(MainWindow& window);
void override_thursday(MainWindow& window);
void override_friday(MainWindow& window);
void override_saturday(MainWindow& window);
void override_sunday(MainWindow& window);

// Ends any override and removes all seven ticks; timetable_weekday is left for
// the next ringing tick to set.
void end_weekday_override(MainWindow& window);

// Writes "本日执行周…打铃" for timetable_weekday on 周态; any other value leaves it.
void show_timetable_weekday(MainWindow& window);
