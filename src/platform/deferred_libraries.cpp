/*
 * Defines the libmpv and libespeak-ng functions the program calls as small forwarders. On its
 * first call, each one looks up the real function in the library and then calls it. Each library
 * is opened once, on its first use or in open_all(), and it stays open; a library or symbol that
 * cannot be found ends the program through qFatal. Because the libraries are opened with
 * RTLD_LOCAL, their own symbols stay out of the global namespace. The static_assert ties the
 * headers built against to the soname opened here.
 */
#include "platform/deferred_libraries.h"

#include <QtGlobal>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <dlfcn.h>
#include <limits.h>

// The program links neither library: the functions below stand in for theirs.
// Nothing linked at build time refers to these names, so the program does not
// export them and the libraries, once open, keep calling their own.
static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "built for libmpv.so.2");

namespace {

// RTLD_NOW resolves every symbol of the library while it loads, so a broken library fails here,
// not in the middle of a later call.
void* open_library(const char* file) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) qFatal("%s could not be loaded: %s", file, dlerror());
    return handle;
}

// The function-local static runs open_library once, even when threads race, because C++ makes the
// initialisation of such a static thread-safe. The handle is never closed.
void* mpv_library() {
    static void* const handle = open_library("libmpv.so.2");
    return handle;
}

void* speech_library() {
    static void* const handle = open_library("libespeak-ng.so.1");
    return handle;
}

// dlerror() gives the loader's reason for the failed lookup; qFatal does not return.
void* symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address) qFatal("%s is missing from its library: %s", name, dlerror());
    return address;
}

}  // namespace

// Each stand-in finds the library's function on its first call.
#define FORWARD(library, result, name, parameters, arguments)                                 \
    result name parameters {                                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>(symbol(library(), #name)); \
        return real arguments;                                                                \
    }

// Each line expands to a definition whose signature must match the one the header declares,
// because decltype(&name) takes the pointer type from that declaration. Its static pointer is
// looked up once, on the first call, and thread-safely.
FORWARD(mpv_library, mpv_handle*, mpv_create, (), ())
FORWARD(mpv_library, int, mpv_initialize, (mpv_handle * ctx), (ctx))
FORWARD(mpv_library, void, mpv_terminate_destroy, (mpv_handle * ctx), (ctx))
FORWARD(mpv_library, int, mpv_set_option_string,
        (mpv_handle * ctx, const char* name, const char* data), (ctx, name, data))
FORWARD(mpv_library, int, mpv_command, (mpv_handle * ctx, const char** args), (ctx, args))
FORWARD(mpv_library, int, mpv_command_async,
        (mpv_handle * ctx, uint64_t reply_userdata, const char** args), (ctx, reply_userdata, args))
FORWARD(mpv_library, int, mpv_command_ret, (mpv_handle * ctx, const char** args, mpv_node* result),
        (ctx, args, result))
FORWARD(mpv_library, void, mpv_free_node_contents, (mpv_node * node), (node))
FORWARD(mpv_library, int, mpv_get_property,
        (mpv_handle * ctx, const char* name, mpv_format format, void* data),
        (ctx, name, format, data))
FORWARD(mpv_library, int, mpv_get_property_async,
        (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format),
        (ctx, reply_userdata, name, format))
FORWARD(mpv_library, int, mpv_observe_property,
        (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format),
        (ctx, reply_userdata, name, format))
FORWARD(mpv_library, int, mpv_stream_cb_add_ro,
        (mpv_handle * ctx, const char* protocol, void* user_data,
         mpv_stream_cb_open_ro_fn open_fn),
        (ctx, protocol, user_data, open_fn))
FORWARD(mpv_library, int, mpv_set_property_async,
        (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format,
         void* data),
        (ctx, reply_userdata, name, format, data))
FORWARD(mpv_library, void, mpv_set_wakeup_callback,
        (mpv_handle * ctx, void (*cb)(void* d), void* d), (ctx, cb, d))
FORWARD(mpv_library, void, mpv_wakeup, (mpv_handle * ctx), (ctx))
FORWARD(mpv_library, mpv_event*, mpv_wait_event, (mpv_handle * ctx, double timeout), (ctx, timeout))
FORWARD(mpv_library, int, mpv_render_context_create,
        (mpv_render_context * *res, mpv_handle* mpv, mpv_render_param* params), (res, mpv, params))
FORWARD(mpv_library, void, mpv_render_context_free, (mpv_render_context * ctx), (ctx))
FORWARD(mpv_library, int, mpv_render_context_render,
        (mpv_render_context * ctx, mpv_render_param* params), (ctx, params))
FORWARD(mpv_library, void, mpv_render_context_set_update_callback,
        (mpv_render_context * ctx, mpv_render_update_fn callback, void* callback_ctx),
        (ctx, callback, callback_ctx))
FORWARD(mpv_library, uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx))

FORWARD(speech_library, void, espeak_ng_InitializePath, (const char* path), (path))
FORWARD(speech_library, espeak_ng_STATUS, espeak_ng_Initialize, (espeak_ng_ERROR_CONTEXT * context),
        (context))
FORWARD(speech_library, espeak_ng_STATUS, espeak_ng_InitializeOutput,
        (espeak_ng_OUTPUT_MODE output_mode, int buffer_length, const char* device),
        (output_mode, buffer_length, device))
FORWARD(speech_library, void, espeak_ng_ClearErrorContext, (espeak_ng_ERROR_CONTEXT * context),
        (context))
FORWARD(speech_library, void, espeak_ng_GetStatusCodeMessage,
        (espeak_ng_STATUS status, char* buffer, size_t length), (status, buffer, length))
FORWARD(speech_library, int, espeak_ng_GetSampleRate, (void), ())
FORWARD(speech_library, espeak_ng_STATUS, espeak_ng_SetVoiceByName, (const char* name), (name))
FORWARD(speech_library, espeak_ng_STATUS, espeak_ng_Synthesize,
        (const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE position_type,
         unsigned int end_position, unsigned int flags, unsigned int* unique_identifier,
         void* user_data),
        (text, size, position, position_type, end_position, flags, unique_identifier, user_data))
FORWARD(speech_library, void, espeak_SetSynthCallback, (t_espeak_callback * callback), (callback))
FORWARD(speech_library, const char*, espeak_TextToPhonemes,
        (const void** textptr, int textmode, int phonememode), (textptr, textmode, phonememode))

#undef FORWARD

namespace deferred_libraries {

// Calling this early moves the slow loading away from the first playback or speech call, which
// then finds the handle ready.
void open_all() {
    mpv_library();
    speech_library();
}

// dlinfo with RTLD_DI_ORIGIN writes the folder of the loaded file into a buffer of PATH_MAX bytes.
// The library is opened first if it is not open yet; a failure gives an empty array.
QByteArray speech_library_folder() {
    char folder[PATH_MAX] = {};
    if (dlinfo(speech_library(), RTLD_DI_ORIGIN, folder) != 0) return {};
    return QByteArray(folder);
}

}  // namespace deferred_libraries
