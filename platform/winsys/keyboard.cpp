#include "platform/winsys/keyboard.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace winsys {
namespace {

// libX11 is taken at run time: Qt's X11 platform plugin has it loaded
// already, and a program without X keeps working without it.
using Display = void;
using Atom = unsigned long;
using OpenDisplayFn = Display* (*)(const char*);
using CloseDisplayFn = int (*)(Display*);
using InternAtomFn = Atom (*)(Display*, const char*, int);
using NamedIndicatorFn = int (*)(Display*, Atom, int*, int*, void*, int*);
using ErrorHandler = int (*)(Display*, void*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);

// Xlib's own handler ends the process on any error; a refused query only
// means the state is unknown.
int IgnoreXError(Display*, void*) { return 0; }

std::mutex probe_mutex;
std::function<CapsLockState()>& Probe() {
    static std::function<CapsLockState()> probe;
    return probe;
}

CapsLockState AskDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return CapsLockState::Unknown;
    static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return CapsLockState::Unknown;
    auto open = reinterpret_cast<OpenDisplayFn>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplayFn>(dlsym(x11, "XCloseDisplay"));
    auto intern = reinterpret_cast<InternAtomFn>(dlsym(x11, "XInternAtom"));
    auto named = reinterpret_cast<NamedIndicatorFn>(dlsym(x11, "XkbGetNamedIndicator"));
    auto onError = reinterpret_cast<SetErrorHandlerFn>(dlsym(x11, "XSetErrorHandler"));
    if (!open || !close || !intern || !named || !onError) return CapsLockState::Unknown;
    Display* display = open(name);
    if (!display) return CapsLockState::Unknown;
    CapsLockState result = CapsLockState::Unknown;
    const ErrorHandler previous = onError(IgnoreXError);
    // Only an existing atom: a server that never heard of the indicator has none.
    const Atom caps = intern(display, "Caps Lock", 1);
    int index = 0, on = 0;
    if (caps && named(display, caps, &index, &on, nullptr, nullptr))
        result = on ? CapsLockState::On : CapsLockState::Off;
    close(display);
    onError(previous);
    return result;
}

}  // namespace

CapsLockState CapsLockStatus(bool onX11) {
    {
        std::lock_guard<std::mutex> lock(probe_mutex);
        if (Probe()) return Probe()();
    }
    return onX11 ? AskDisplay() : CapsLockState::Unknown;
}

void SetCapsLockProbe(std::function<CapsLockState()> probe) {
    std::lock_guard<std::mutex> lock(probe_mutex);
    Probe() = std::move(probe);
}

}  // namespace winsys
