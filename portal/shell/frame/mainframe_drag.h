// The main window's edges by hit code, for moving and resizing it with the
// mouse (kit::StartWindowDrag).
#pragma once
#include <Qt>

namespace harrowport {

// The window edges a hit code of EdgeHitTest stands for (none for -1).
Qt::Edges EdgesOfHitCode(int hitCode);
// The cursor shown over an edge of that hit code.
Qt::CursorShape CursorOfHitCode(int hitCode);

}  // namespace harrowport
