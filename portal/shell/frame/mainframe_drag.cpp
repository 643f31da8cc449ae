// Moving and resizing the borderless main window (see mainframe_drag.h).
#include "portal/shell/frame/mainframe_drag.h"

namespace harrowport {

Qt::Edges EdgesOfHitCode(int hitCode) {
    switch (hitCode) {
        case 10: return Qt::LeftEdge;
        case 11: return Qt::RightEdge;
        case 12: return Qt::TopEdge;
        case 13: return Qt::TopEdge | Qt::LeftEdge;
        case 14: return Qt::TopEdge | Qt::RightEdge;
        case 15: return Qt::BottomEdge;
        case 16: return Qt::BottomEdge | Qt::LeftEdge;
        case 17: return Qt::BottomEdge | Qt::RightEdge;
        default: return {};
    }
}

Qt::CursorShape CursorOfHitCode(int hitCode) {
    switch (hitCode) {
        case 13: case 17: return Qt::SizeFDiagCursor;
        case 14: case 16: return Qt::SizeBDiagCursor;
        case 12: case 15: return Qt::SizeVerCursor;
        case 10: case 11: return Qt::SizeHorCursor;
        default: return Qt::ArrowCursor;
    }
}


}  // namespace harrowport
