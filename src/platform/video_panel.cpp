/*
 * The panel places itself in its home's layout and adds the mpv picture only after a video starts
 * and the platform can draw. For full screen it moves between its home and a top-level window.
 * Closing it while full screen brings it back home instead of closing it.
 */
#include "platform/video_panel.h"

#include "platform/mpv_video_widget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QVBoxLayout>

bool VideoPanel::platform_can_draw() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal") return false;
    // A throwaway context is the probe; if it cannot be created, there is no picture.
    QOpenGLContext probe;
    return probe.create();
}

VideoPanel::VideoPanel(QWidget* home) : QWidget(home), home_(home) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* own_layout = new QVBoxLayout(this);
    own_layout->setContentsMargins(0, 0, 0, 0);

    if (home) {
        auto* home_layout = home->layout();
        // A home with no layout gets a margin-less vertical one, so the panel fills it; the return
        // trip from full screen relies on that layout.
        if (!home_layout) {
            home_layout = new QVBoxLayout(home);
            home_layout->setContentsMargins(0, 0, 0, 0);
        }
        home_layout->addWidget(this);
        // While full screen the panel is a window of its own: it goes when its home goes.
        connect(home, &QObject::destroyed, this, [this] { delete this; });
    }
}

void VideoPanel::show_picture(std::shared_ptr<mpv_handle> mpv) {
    // Only the first call with a handle counts. After a failed probe there is no retry, and later
    // videos reuse the first widget.
    if (picture_tried_ || !mpv) return;
    picture_tried_ = true;
    if (!platform_can_draw()) return;
    auto* picture = new MpvVideoWidget(std::move(mpv), this);
    layout()->addWidget(picture);
    picture->show();
}

void VideoPanel::set_full_screen(bool on) {
    if (on == full_screen_) return;
    full_screen_ = on;
    if (on) {
        // Without a parent it becomes its own window, which can cover the screen; the home's
        // layout loses it.
        setParent(nullptr, Qt::Window);
        showFullScreen();
        return;
    }
    setWindowState(Qt::WindowNoState);
    // If home is gone, home_ is null and the panel stays a plain top-level window.
    if (home_) {
        setParent(home_);
        home_->layout()->addWidget(this);
    }
    show();
}

void VideoPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The event is accepted so the double click stays with the panel and does not reach home.
    event->accept();
    Q_EMIT double_clicked();
}

void VideoPanel::closeEvent(QCloseEvent* event) {
    // Closing the full-screen window brings the picture back into its box.
    event->ignore();
    if (full_screen_) set_full_screen(false);
}
