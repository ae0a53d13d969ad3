#pragma once

class MainWindow;

// 循环按钮 and 随机按钮 are a pair of check buttons that stay opposite: a click on
// either toggles the other one too, and 随机按钮 then gives the order of the list
// (random_play, and the week.ini key 随机: "是" random, "否" in order).
void click_loop_button(MainWindow& window);
void click_random_button(MainWindow& window);
