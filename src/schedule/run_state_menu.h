#pragma once

class MainWindow;

// Connects "开启运行作息表", "停止运行作息表" and the seven items of 临时切换星期.
void wire_run_state(MainWindow& window);
