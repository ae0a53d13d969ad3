#include "program/help.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"

#include <QFileInfo>

void open_help(MainWindow& window) {
    const QString path = window.state().base_dir + QStringLiteral("/澄川铃声系统.chm");
    PlatformServices& services = window.services();
    if (!QFileInfo::exists(path)) {
        services.message_boxes.warning(&window, QStringLiteral("找不到帮助文件，它应在：\n") + path);
        return;
    }
    // The desktop's opener takes a local file as it takes a web address.
    services.url_opener.open_url(path);
}
