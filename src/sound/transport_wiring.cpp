/*
 * Hooks each transport control of the main window to its handler. The lambdas capture the window
 * or the session by reference, and each connection names one of them as context, so Qt drops the
 * connection when that object is destroyed. 图片框2, a plain frame, gets its double-click through a
 * filter object and its right-click through a custom context-menu signal.
 */
#include "sound/transport_wiring.h"

#include "core/main_window.h"
#include "sound/playback_session.h"
#include "sound/player_context_menu.h"
#include "sound/transport.h"

#include <QEvent>

namespace {

// 图片框2 is a plain frame: its double-click comes through an event filter.
class DoubleClickFilter final : public QObject {
public:
    // Parented to the watched widget, so it is deleted with that widget and the bare new in
    // wire_transport needs no other owner.
    DoubleClickFilter(QObject* watched, std::function<void()> action)
        : QObject(watched), action_(std::move(action)) {
        watched->installEventFilter(this);
    }

    // Swallows only double-clicks; returning false passes every other event on to the frame.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void wire_transport(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    Ui::MainWindow& ui = window.ui;
    QObject::connect(ui.停止按钮, &QPushButton::clicked, &playback,
                     [&playback] { stop_on_request(playback); });
    QObject::connect(ui.播放按钮, &QPushButton::clicked, &window,
                     [&window] { resume_playback(window); });
    QObject::connect(ui.暂停按钮, &QPushButton::clicked, &window,
                     [&window] { pause_playback(window); });
    QObject::connect(ui.多功能条1, &QSlider::valueChanged, &window,
                     [&window] { show_playback_time(window); });
    QObject::connect(ui.多功能条2, &QSlider::valueChanged, &window,
                     [&window] { apply_volume(window); });
    QObject::connect(ui.喇叭钮, &QPushButton::clicked, &window, [&window] { apply_mute(window); });
    QObject::connect(ui.超级按钮2, &QPushButton::clicked, &window,
                     [&window] { toggle_video_area(window); });
    new DoubleClickFilter(ui.图片框2, [&window] { toggle_full_screen(window); });
    ui.图片框2->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui.图片框2, &QWidget::customContextMenuRequested, &window,
                     [&window](const QPoint& at) {
                         // The request gives a point in the frame's coordinates, but the menu is
                         // placed in screen coordinates.
                         show_player_context_menu(window, window.ui.图片框2->mapToGlobal(at));
                     });
}
