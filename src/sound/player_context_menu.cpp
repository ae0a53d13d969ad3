/*
 * Builds a one-time popup menu whose items mirror the transport buttons. Each item copies its
 * button's enabled, checkable and checked state when the menu opens and, when chosen, clicks that
 * button, so the button's own handler does the work. Full screen has no button and calls
 * toggle_full_screen directly. The menu deletes itself when closed.
 */
#include "sound/player_context_menu.h"

#include <QMenu>

#include "core/main_window.h"
#include "platform/media_player.h"
#include "sound/transport.h"

namespace {

// An item that clicks a button of the transport, enabled as that button is.
QAction* add_button_item(QMenu& menu, const QString& text, QAbstractButton* button) {
    QAction* item = menu.addAction(text);
    item->setEnabled(button->isEnabled());
    item->setCheckable(button->isCheckable());
    item->setChecked(button->isChecked());
    // The button is the connection's context, so if it is destroyed first the item calls nothing.
    QObject::connect(item, &QAction::triggered, button, [button] { button->click(); });
    return item;
}

}  // namespace

void show_player_context_menu(MainWindow& window, const QPoint& global_position) {
    Ui::MainWindow& ui = window.ui;
    auto* menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("player_context_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Play and pause share one place, as their buttons do.
    if (ui.暂停按钮->isHidden())
        add_button_item(*menu, QStringLiteral("播放"), ui.播放按钮);
    else
        add_button_item(*menu, QStringLiteral("暂停"), ui.暂停按钮);
    add_button_item(*menu, QStringLiteral("停止"), ui.停止按钮);
    QAction* full_screen = menu->addAction(QStringLiteral("全屏"));
    full_screen->setCheckable(true);
    // Unchecked when the window has no player.
    full_screen->setChecked(window.player() && window.player()->full_screen());
    QObject::connect(full_screen, &QAction::triggered, &window,
                     [&window] { toggle_full_screen(window); });
    add_button_item(*menu, QStringLiteral("静音"), ui.喇叭钮);
    menu->popup(global_position);
}
