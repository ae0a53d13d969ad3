#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

struct mpv_handle;

// The video area of the player: mpv's picture where the platform can draw it,
// a plain black panel elsewhere. It fills its home (a picture box) and can go
// full screen and come back.
class VideoPanel : public QWidget {
    Q_OBJECT
public:
    // False under the offscreen and minimal platforms and where no OpenGL context can be made.
    static bool platform_can_draw();

    // `mpv` null: no picture, the black panel only.
    VideoPanel(std::shared_ptr<mpv_handle> mpv, QWidget* home);

    bool is_full_screen() const { return full_screen_; }
    void set_full_screen(bool on);

Q_SIGNALS:
    void double_clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> home_;
    bool full_screen_ = false;
};
