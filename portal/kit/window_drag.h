// Moving and resizing a borderless window with the mouse: through the
// window system when it offers that, else by following the mouse (a
// display without a window manager that moves windows for programs, and on
// X, where the managers start such a move from the wrong place or not at all).
#pragma once
#include <QPoint>
#include <Qt>

class QWidget;

namespace kit {

// Starts moving the window (no edges) or resizing it at the edges, from a
// left-button press at the global point. Without the window system's help
// the window follows the mouse until the button is released, never smaller
// than its minimum size.
void StartWindowDrag(QWidget* window, const QPoint& globalPress, Qt::Edges edges = {});

}  // namespace kit
