// Built into every program of the ThreadSanitizer build only. QProcess starts a
// child with clone(CLONE_VM | CLONE_VFORK); clang 14's ThreadSanitizer treats
// every clone as a fork and its bookkeeping in the child, which shares the
// parent's memory, ends the parent with "CHECK failed". Such a clone goes
// straight to the C library, as posix_spawn's does; any other clone still goes
// through the sanitizer.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int __interceptor_clone(int (*fn)(void*), void* stack, int flags, void* arg,
                                   pid_t* parent_tid, void* tls, pid_t* child_tid);

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list rest;
    va_start(rest, arg);
    auto* const parent_tid = va_arg(rest, pid_t*);
    void* const tls = va_arg(rest, void*);
    auto* const child_tid = va_arg(rest, pid_t*);
    va_end(rest);
    if ((flags & CLONE_VM) == 0)
        return __interceptor_clone(fn, stack, flags, arg, parent_tid, tls, child_tid);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto c_library_clone = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return c_library_clone(fn, stack, flags, arg, parent_tid, tls, child_tid);
}
