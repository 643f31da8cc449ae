// Keeps a top-level window's idea of where it stands on the screen in step
// with the widget's. Under a reparenting window manager the platform window
// can come up believing it stands at 0,0 while it shows where the widget
// was placed; everything positioned from its mapping (a drop-down list, a
// pop-up menu, a hint) then opens at the wrong place and a click given by
// screen position lands beside its target.
#pragma once

class QWindow;

namespace hostui {

// From now on, each top-level window shown in the process is set to the
// widget's position when the two disagree as it is exposed. Idempotent.
void InstallWindowPositionSync();

// The check itself for one window: answers whether it had to set the
// position. A seam for tests.
bool SyncWindowPosition(QWindow* window);

}  // namespace hostui
