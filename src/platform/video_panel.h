#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

struct mpv_handle;

// The video area of the player: a plain black panel until a video plays, then
// mpv's picture where the platform can draw it. It fills its home (a picture
// box) and can go full screen and come back.
class VideoPanel : public QWidget {
    Q_OBJECT
public:
    // False under the offscreen and minimal platforms and where no OpenGL context can be made.
    static bool platform_can_draw();

    explicit VideoPanel(QWidget* home);

    // A video has started on `mpv`: from now on the panel draws its picture. The
    // OpenGL surface is made only here, as software OpenGL costs a program that
    // never plays a video a good part of its memory and start-up time.
    void show_picture(std::shared_ptr<mpv_handle> mpv);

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
    bool picture_tried_ = false;
};
