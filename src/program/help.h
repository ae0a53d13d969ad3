#pragma once

class MainWindow;

// Items "帮助(&H)" of "帮助&H" and "帮助" of 托盘: 澄川铃声系统.chm of base_dir in
// the desktop's viewer for it, the path handed over as one argument. Nothing is
// waited for. A missing file says where the help file belongs.
void open_help(MainWindow& window);
