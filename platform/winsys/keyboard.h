#pragma once
// The keyboard's lock state, asked of the display server (the Caps Lock
// light), for forms that must know it before the first key press.

#include <functional>

namespace winsys {

enum class CapsLockState { Unknown, Off, On };

// The Caps Lock state of the core keyboard on the X display named by
// DISPLAY, through the X keyboard extension's named indicator. Unknown
// without an X display (offscreen, Wayland-only, no libX11) or when the
// server has no "Caps Lock" indicator. onX11 false answers Unknown at once,
// so a program drawing offscreen never opens a connection to a display.
CapsLockState CapsLockStatus(bool onX11 = true);

// Replaces the display query (an empty function restores it), so that tests
// without a real keyboard can set the state. Seam for tests.
void SetCapsLockProbe(std::function<CapsLockState()> probe);

}  // namespace winsys
