#include "platform/mpv_video_widget.h"

#include <QOpenGLContext>
#include <QThreadPool>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace {

const char* first_video_track = "1";
const char* no_video_track = "no";

void* gl_function(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// Waits for mpv's core.
bool video_on_null_output(mpv_handle* mpv) {
    mpv_node output{};
    if (mpv_get_property(mpv, "current-vo", MPV_FORMAT_NODE, &output) < 0) return false;
    const bool null = output.format == MPV_FORMAT_STRING && qstrcmp(output.u.string, "null") == 0;
    mpv_free_node_contents(&output);
    return null;
}

// A video that began before this surface existed went to the null output: its
// track off and on again brings it here. Asked on a worker, as the core may be
// busy opening or closing a file.
void bring_video_from_null_output(std::shared_ptr<mpv_handle> mpv) {
    QThreadPool::globalInstance()->start([mpv = std::move(mpv)] {
        if (!video_on_null_output(mpv.get())) return;
        mpv_set_property_async(mpv.get(), 0, "file-local-options/vid", MPV_FORMAT_STRING,
                               &no_video_track);
        mpv_set_property_async(mpv.get(), 0, "file-local-options/vid", MPV_FORMAT_STRING,
                               &first_video_track);
    });
}

}  // namespace

MpvVideoWidget::MpvVideoWidget(std::shared_ptr<mpv_handle> mpv, QWidget* parent)
    : QOpenGLWidget(parent), mpv_(std::move(mpv)) {}

MpvVideoWidget::~MpvVideoWidget() {
    // The render context goes before the core (which it keeps alive through mpv_).
    if (context()) disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    free_render_context();
    doneCurrent();
}

void MpvVideoWidget::initializeGL() {
    free_render_context();
    mpv_opengl_init_params gl_init{gl_function, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl_init},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (!mpv_ || mpv_render_context_create(&render_, mpv_.get(), params) < 0) {
        render_ = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(
        render_,
        [](void* data) {
            auto* self = static_cast<MpvVideoWidget*>(data);
            self->frames_.post([self] { self->frame_ready(); });
        },
        this);
    // Freeing a render context turns the video of the playing file off: take it up again
    // (for this file only; later files choose their tracks as usual).
    if (replacing_context_) {
        mpv_set_property_async(mpv_.get(), 0, "file-local-options/vid", MPV_FORMAT_STRING,
                               &first_video_track);
        replacing_context_ = false;
    } else {
        bring_video_from_null_output(mpv_);
    }
    // Moving to another top-level window (full screen and back) replaces the OpenGL context.
    connect(
        context(), &QOpenGLContext::aboutToBeDestroyed, this,
        [this] {
            if (!render_) return;
            replacing_context_ = true;
            makeCurrent();
            free_render_context();
            doneCurrent();
        },
        Qt::DirectConnection);
}

void MpvVideoWidget::free_render_context() {
    if (!render_) return;
    mpv_render_context_free(render_);
    render_ = nullptr;
}

void MpvVideoWidget::frame_ready() {
    if (render_ && (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) update();
}

void MpvVideoWidget::paintGL() {
    if (!render_) return;
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()),
                          static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
    int flip_y = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip_y},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(render_, params);
}
