/*
 * Builds the mpv player and gives it a video panel inside 图片框2, with double-click and right-click
 * handlers. Ownership of the player then passes to the window.
 */
#include "sound/media_player_setup.h"

#include "core/main_window.h"
#include "platform/video_panel.h"
#include "sound/player_context_menu.h"
#include "sound/transport.h"

MpvMediaPlayer& install_media_player(MainWindow& window, const MpvMediaPlayer::Options& options) {
    auto player = std::make_unique<MpvMediaPlayer>(options);
    // Taken before the unique_ptr moves into the window; the object itself stays where it is, so
    // the returned reference remains valid.
    MpvMediaPlayer& installed = *player;
    // 图片框2 becomes the panel's Qt parent and deletes it along with itself.
    auto* panel = new VideoPanel(window.ui.图片框2);
    panel->setObjectName(QStringLiteral("播放器1"));
    player->attach_video_panel(panel);
    QObject::connect(panel, &VideoPanel::double_clicked, &window,
                     [&window] { toggle_full_screen(window); });
    // The panel takes its own right-clicks, so the menu is there in full screen too.
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(panel, &QWidget::customContextMenuRequested, &window,
                     [&window, panel](const QPoint& at) {
                         show_player_context_menu(window, panel->mapToGlobal(at));
                     });
    window.set_player(std::move(player));
    return installed;
}
