// Alignment, anchors, hit-test codes and private message numbers that the
// in-house controls share; alignment and anchors of any widget are kept as
// dynamic properties so that plain Qt widgets can be aligned too.
#pragma once
#include <functional>
#include <QRect>

class QWidget;

namespace vcl {

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;
constexpr TAnchors kDefaultAnchors = akLeft | akTop;

// Anchors natural to an alignment (what the original sets with Align).
TAnchors AnchorAlign(TAlign a);

TAlign GetAlign(const QWidget* w);
void SetAlign(QWidget* w, TAlign a);
TAnchors GetAnchors(const QWidget* w);
void SetAnchors(QWidget* w, TAnchors a);

// Hit-test codes of the window frame.
enum HitCode : int {
    HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
    HTMINBUTTON = 8, HTMAXBUTTON = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13,
    HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTCLOSE = 20
};

// Scroll codes of WM_HSCROLL / WM_VSCROLL.
enum ScrollCode : int {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8
};

// Private messages of the portal that the kit sends or answers.
enum PortalMessage : int {
    WM_PORTAL_HELP = 1296, WM_PORTAL_SKINCHANGED = 1303, WM_PORTAL_TOOLPAGE = 1329,
    WM_PORTAL_RUNMAIN = 1366, WM_PROGRESS_REFRESH = 4025, WM_PROGRESS_END = 4026,
    WM_POPUP_CLOSE = 0x4721, WM_SKIN_COPY = 0x0800
};

// Runs fn on the GUI thread: directly when called there, otherwise queued
// to it; with wait the caller blocks until fn has run.
void RunOnMainThread(const std::function<void()>& fn, bool wait);
bool IsMainThread();

// Places a box about to show over the middle of its owner's window, kept on
// the owner's screen. Under a window manager that frames borderless
// windows, Qt's own centring reads such a window's place as its frame's
// corner and put the box beside the window instead of over it.
void CentreOverOwner(QWidget* box, QWidget* owner);

// Where a top-level window shows on the screen, its manager's frame
// included. Qt reads the frame's size from the manager once and keeps it:
// read while the manager was still making the frame (1x1 for a moment), it
// stays a 1x1 box at the frame's corner, and whatever is placed by it lands
// beside the window. Then the window's own place stands in.
QRect ShownFrame(const QWidget* window);

}  // namespace vcl
