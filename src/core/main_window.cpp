#include "core/main_window.h"

#include "core/platform_services.h"
#include "core/grid_control.h"
#include "core/program_state.h"
#include "platform/media_player.h"
#include "platform/second_ticker.h"
#include "platform/serial_port.h"

#include <QCloseEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

MainWindow::MainWindow(ProgramState& state, PlatformServices& services, QWidget* parent)
    : QMainWindow(parent), state_(state), services_(services) {
    Q_INIT_RESOURCE(app);  // resources of a static library are not registered by themselves
    ui.setupUi(this);
    setFixedSize(861, 555);
    move(50, 50);
    // The main grid only shows the timetable: it is edited in the editor windows.
    ui.高级表格1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    时钟1 = new SecondTicker(services.clock, services.scheduler, this);
    时钟1->setObjectName(QStringLiteral("时钟1"));
    时钟2 = new SecondTicker(services.clock, services.scheduler, this);
    时钟2->setObjectName(QStringLiteral("时钟2"));
    时钟3 = new QTimer(this);
    时钟3->setObjectName(QStringLiteral("时钟3"));
    时钟3->setInterval(100);

    托盘 = new QMenu(this);
    托盘->setObjectName(QStringLiteral("托盘"));
    for (const auto& [name, text] : {std::pair{"action_tray_help", "帮助"},
                                     std::pair{"action_tray_about", "关于"},
                                     std::pair{"action_tray_exit", "退出"}}) {
        QAction* action = 托盘->addAction(QString::fromUtf8(text));
        action->setObjectName(QLatin1String(name));
    }
    托盘图标1 = new QSystemTrayIcon(this);
    托盘图标1->setObjectName(QStringLiteral("托盘图标1"));
    托盘图标1->setContextMenu(托盘);
}

MainWindow::~MainWindow() = default;

void MainWindow::set_player(std::unique_ptr<MediaPlayer> player) { player_ = std::move(player); }

void MainWindow::set_port(std::unique_ptr<SerialPort> port) { port_ = std::move(port); }

void MainWindow::set_remote_password(const QString& stored) {
    state_.remote_password = stored;
    Q_EMIT remote_password_changed(stored);
}

bool MainWindow::tray_icon_seen() const {
    return 托盘图标1->isVisible() && services_.tray_available();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // hide_main_window: bells, tasks and servers go on behind the tray icon. While
    // no icon can be seen, a hidden window could never come back: minimise it.
    if (tray_icon_seen()) {
        hide();
        come_back_when_the_tray_goes();
    } else {
        showMinimized();
    }
    event->ignore();
}

QCoro::Task<> MainWindow::come_back_when_the_tray_goes() {
    if (watching_tray_) co_return;
    watching_tray_ = true;
    for (;;) {
        co_await services_.scheduler.delay(tray_check_ms, this);
        if (isVisible()) break;  // brought back through the icon
        if (!tray_icon_seen()) {
            showMinimized();
            break;
        }
    }
    watching_tray_ = false;
}
