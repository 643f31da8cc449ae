// Windows that take the shell's skin-changed message (1303) from the kit's
// listener besides the base dialogs and tool pages.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/winsys/window.h"

namespace kit {

// The kit's listener: passes 1303 on to every open base dialog, tool page
// and registered window.
winsys::HWND SkinListenerHandle();
// The window of a form of another kind that the listener passes 1303 on to
// as well; unregistered (and destroyed) when the form goes.
winsys::HWND RegisterSkinWindow(const char* className,
                                std::function<winsys::LRESULT(uint32_t, winsys::WPARAM, winsys::LPARAM)> proc);
void UnregisterSkinWindow(winsys::HWND handle);

}  // namespace kit
