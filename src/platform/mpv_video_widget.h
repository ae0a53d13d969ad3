#pragma once

#include "platform/mailbox.h"

#include <QOpenGLWidget>

#include <memory>

struct mpv_handle;
struct mpv_render_context;

// Draws mpv's picture through its render API. Made only where the platform can
// draw OpenGL (see VideoPanel::platform_can_draw).
class MpvVideoWidget final : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvVideoWidget(std::shared_ptr<mpv_handle> mpv, QWidget* parent);
    ~MpvVideoWidget() override;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void free_render_context();
    void frame_ready();

    std::shared_ptr<mpv_handle> mpv_;
    mpv_render_context* render_ = nullptr;
    bool replacing_context_ = false;  // the context went away under a live render context
    // mpv's word that a new frame is ready, from its own thread to this widget's.
    Mailbox frames_;
};
