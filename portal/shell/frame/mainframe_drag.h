// Moving and resizing the borderless main window with the mouse: through
// the window system when it offers that, else by following the mouse.
#pragma once
#include <QPoint>
#include <Qt>

class QWidget;

namespace harrowport {

// The window edges a hit code of EdgeHitTest stands for (none for -1).
Qt::Edges EdgesOfHitCode(int hitCode);
// The cursor shown over an edge of that hit code.
Qt::CursorShape CursorOfHitCode(int hitCode);

// Starts moving the window (no edges) or resizing it at the edges, from a
// left-button press at the global point. Without the window system's help
// the window follows the mouse until the button is released, never smaller
// than its minimum size.
void StartWindowDrag(QWidget* window, const QPoint& globalPress, Qt::Edges edges);

}  // namespace harrowport
