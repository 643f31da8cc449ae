// Margins, padding, the alignment engine and the scroll-bar settings.
#include "portal/kit/plova_controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace kit {

using namespace vcl;

// ---- margins -------------------------------------------------------------

void TPlovaMargins::SetSide(int i, int v) {
    // Negative values count as 0. Clamping comes before the comparison, so setting -3 on a side
    // that is already 0 is no change and does not notify.
    if (v < 0) v = 0;
    if (v_[i] == v) return;
    v_[i] = v;
    Change();
}

// Index 0 to 3 gives left, top, width and height of the box that includes the margins. A control
// at 10,10 of size 100 by 20 with margins of 3 gives 7, 7, 106 and 26. Without a parent the
// margins are left out.
int TPlovaMargins::ControlBound(int index) const {
    if (!control_) return 0;
    bool withMargins = control_->parentWidget() != nullptr;
    switch (index) {
        case 0: return control_->GetLeft() - (withMargins ? Left() : 0);
        case 1: return control_->GetTop() - (withMargins ? Top() : 0);
        case 2: return control_->GetWidth() + (withMargins ? Left() + Right() : 0);
        case 3: return control_->GetHeight() + (withMargins ? Top() + Bottom() : 0);
        default: return 0;
    }
}

// The inverse of ControlBound: the box 7,7,106,26 with margins of 3 puts the control back at 10,10
// with size 100 by 20. The two must change together, or each alignment pass would shift the
// control.
void TPlovaMargins::SetControlBounds(int left, int top, int width, int height, bool aligning) {
    if (!control_) return;
    // The old flag is put back at the end, so a call nested in another alignment does not end it
    // early.
    bool old = control_->Aligning();
    if (aligning) control_->SetAligningFlag(true);
    if (control_->parentWidget())
        control_->SetBounds(left + Left(), top + Top(), width - Left() - Right(), height - Top() - Bottom());
    else
        control_->SetBounds(left, top, width, height);
    if (aligning) control_->SetAligningFlag(old);
}

// Copies the four sides directly and notifies once, instead of up to four times through SetSide.
void TPlovaMargins::Assign(const TPlovaMargins& src) {
    for (int i = 0; i < 4; ++i) v_[i] = src.v_[i];
    Change();
}

// ---- base control --------------------------------------------------------

TPlovaCustomControl::TPlovaCustomControl(QWidget* parent)
    : QWidget(parent), margins_(new TPlovaMargins(this)), padding_(new TPlovaPadding(this)) {
    margins_->OnChange = [this](TPlovaMargins*) { MarginsChanged(); };
    padding_->OnChange = [this](TPlovaMargins*) { PaddingChanged(); };
    // AlignControls compares against this copy to find out that the anchors were changed since.
    savedAnchors_ = GetAnchors(this);
}

TPlovaCustomControl::~TPlovaCustomControl() {
    delete padding_;
    delete margins_;
}

void TPlovaCustomControl::SetAlignWithMargins(bool v) {
    if (alignWithMargins_ == v) return;
    alignWithMargins_ = v;
    RequestParentAlign();
}

// While a bounds update is open the getters answer the pending values, so several changes in a row
// build on each other though the widget has not moved yet.
int TPlovaCustomControl::GetLeft() const { return boundsCounter_ > 0 ? pending_[0] : x(); }
int TPlovaCustomControl::GetTop() const { return boundsCounter_ > 0 ? pending_[1] : y(); }
int TPlovaCustomControl::GetWidth() const { return boundsCounter_ > 0 ? pending_[2] : width(); }
int TPlovaCustomControl::GetHeight() const { return boundsCounter_ > 0 ? pending_[3] : height(); }

// Applies the bounds, then lets the children and the parent follow. Between BeginBoundsUpdate and
// EndBoundsUpdate it just stores them.
void TPlovaCustomControl::SetBounds(int l, int t, int w, int h) {
    if (boundsCounter_ > 0) {
        pending_[0] = l, pending_[1] = t, pending_[2] = w, pending_[3] = h;
        return;
    }
    // Stops here when nothing changes; parent and child alignment call each other through this
    // method, and this lets that settle.
    if (l == GetLeft() && t == GetTop() && w == GetWidth() && h == GetHeight()) return;
    // Taken before setGeometry, after which GetWidth and GetHeight would already answer the new
    // size.
    const bool resized = w != GetWidth() || h != GetHeight();
    DisableAlign();
    setGeometry(l, t, std::max(w, 0), std::max(h, 0));
    RefreshAnchorRules();
    EnableAlign();
    // A shown control got its resize event while aligning was off: its
    // children follow the new size now.
    if (resized) Realign();
    // During the parent's own pass the flag is set and the parent is not asked again; otherwise
    // placing a child would restart the loop that places it.
    if (!aligningFlag_) RequestParentAlign();
}

void TPlovaCustomControl::BeginBoundsUpdate() {
    // The outermost call takes the live geometry as the starting point; nested calls must not
    // overwrite changes already pending.
    if (boundsCounter_ == 0) pending_[0] = x(), pending_[1] = y(), pending_[2] = width(), pending_[3] = height();
    ++boundsCounter_;
}

void TPlovaCustomControl::EndBoundsUpdate() {
    // An End without a Begin is ignored, so the counter stays at 0 or above.
    if (boundsCounter_ < 1) return;
    // The counter has to reach 0 before SetBounds is called, or SetBounds would store the values
    // as pending again.
    if (--boundsCounter_ == 0) SetBounds(pending_[0], pending_[1], pending_[2], pending_[3]);
}

void TPlovaCustomControl::AdjustClientRect(QRect& r) const {
    r.adjust(padding_->Left(), padding_->Top(), -padding_->Right(), -padding_->Bottom());
}

void TPlovaCustomControl::RequestParentAlign() {
    // Under a parent of another widget class there is no alignment engine to ask, and nothing
    // happens.
    if (auto* p = qobject_cast<TPlovaCustomControl*>(parentWidget())) p->Realign(this);
}

// aControl is the child that asked, or null. A call made while aligning is off is dropped here,
// which is why SetBounds calls Realign itself after EnableAlign.
void TPlovaCustomControl::Realign(QWidget* aControl) {
    if (alignDisabled_ > 0) return;
    QRect r = ClientRectW();
    AlignControls(aControl, r);
}

void TPlovaCustomControl::GetAlignClientSize(QWidget*, QSize& size) const {
    QRect r = ClientRectW();
    size = QSize(r.width() - padding_->Left() - padding_->Right(), r.height() - padding_->Top() - padding_->Bottom());
}

void TPlovaCustomControl::RefreshAnchorRules() {
    // A move made by the parent's alignment must not become the new reference for the anchors.
    if (aligningFlag_) return;
    QRect o = OuterBounds(this);
    anchorCentre_ = QPoint(o.x() + o.width() / 2, o.y() + o.height() / 2);
    TAnchors a = GetAnchors(this);
    if (a == kDefaultAnchors) {
        referenceParentSize_ = QSize(0, 0);
    } else {
        // The horizontal reference depends on the anchors: the width when both sides are held, the
        // left edge when just the right is, otherwise the centre. A box at x 10, 100 wide, gives
        // 100, 10 or 60. The next line does the same vertically.
        int rx = (a & akRight) ? ((a & akLeft) ? o.width() : o.x()) : o.x() + o.width() / 2;
        int ry = (a & akBottom) ? ((a & akTop) ? o.height() : o.y()) : o.y() + o.height() / 2;
        anchorRule_ = QPoint(rx, ry);
        if (auto* p = qobject_cast<TPlovaCustomControl*>(parentWidget())) p->GetAlignClientSize(this, referenceParentSize_);
        else if (parentWidget()) referenceParentSize_ = parentWidget()->size();
    }
    savedAnchors_ = a;
}

// Widgets of other classes carry no margins, so their plain geometry is the outer box.
QRect TPlovaCustomControl::OuterBounds(QWidget* w) {
    if (auto* c = qobject_cast<TPlovaCustomControl*>(w))
        return QRect(c->Margins().ControlBound(0), c->Margins().ControlBound(1), c->Margins().ControlBound(2),
                     c->Margins().ControlBound(3));
    return w->geometry();
}

// Gathers the children, sorts those of each alignment by position and lets PositionControl cut
// each one's strip out of r. Children without alignment come last and just follow their anchors.
// The client size is recorded at the end for the next pass.
void TPlovaCustomControl::AlignControls(QWidget* aControl, QRect& r) {
    ++alignRuns_;
    if (GetAnchors(this) != savedAnchors_) RefreshAnchorRules();
    // The engine runs in both modes; without AlignWithMargins the children's
    // own margins are not applied, as the plain base class aligns them.
    std::vector<QWidget*> kids;
    bool any = false;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and popups owned by this widget are children too, but have their own screen
        // position.
        if (!w || w->isWindow()) continue;
        if (w->property("vclNoAlign").toBool()) continue;
        kids.push_back(w);
        // With no aligned child and default anchors throughout, the placing is skipped altogether.
        if (GetAlign(w) != alNone || GetAnchors(w) != kDefaultAnchors) any = true;
    }
    if (any) {
        AdjustClientRect(r);
        QSize newSize;
        GetAlignClientSize(nullptr, newSize);
        const bool withMargins = alignWithMargins_;
        auto outer = [&](QWidget* w) { return withMargins ? OuterBounds(w) : w->geometry(); };
        // The order decides who gets the corners. In a 200 by 100 area, an alTop child 20 high
        // takes the full width, an alLeft child 50 wide then gets 80 of height, and alClient is
        // left with 150 by 80 at 50,20.
        for (int a : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) {
            std::vector<QWidget*> list;
            auto insertBefore = [&](QWidget* c, QWidget* e) {
                QRect C = outer(c), E = outer(e);
                // The child nearest the edge goes first and so stays outermost. For alTop and
                // alLeft a tie keeps the order already in the list; for alBottom and alRight the
                // newcomer goes in front.
                switch (a) {
                    case alTop: return C.y() < E.y();
                    case alBottom: return C.y() + C.height() >= E.y() + E.height();
                    case alLeft: return C.x() < E.x();
                    case alRight: return C.x() + C.width() >= E.x() + E.width();
                    default: return false;
                }
            };
            // The child that asked enters the list first, so at the top and left it wins a tie
            // against a sibling in the same place.
            if (aControl && GetAlign(aControl) == a && aControl->parentWidget() == this &&
                (a == alNone || !aControl->isHidden()))
                list.push_back(aControl);
            for (QWidget* w : kids) {
                if (w == aControl || GetAlign(w) != a) continue;
                // Hidden aligned children give up their space; hidden unaligned ones still follow
                // their anchors and are in the right place when shown.
                if (a != alNone && w->isHidden()) continue;
                auto it = std::find_if(list.begin(), list.end(), [&](QWidget* e) { return insertBefore(w, e); });
                list.insert(it, w);
            }
            for (QWidget* w : list) PositionControl(w, a, r, newSize);
        }
    }
    // Set after the children are placed, because PositionControl measures the anchor shift from
    // the previous size.
    prevClientSize_ = ClientRectW().size();
    if (isVisible()) AdjustSize();
}

void TPlovaCustomControl::SetAutoSize(bool v) {
    if (autoSize_ == v) return;
    autoSize_ = v;
    if (v) AdjustSize();
}

void TPlovaCustomControl::GetControlExtents(int& left, int& top, int& right, int& bottom) const {
    // With no child to count, left stays at the maximum and right at 0; CanAutoSize reads left >
    // right as nothing to fit.
    left = top = std::numeric_limits<int>::max();
    right = bottom = 0;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden() || w->property("vclNoAlign").toBool()) continue;
        // The child's own outer size (with its margins when aligned with
        // them), so that auto-sizing leaves room for every child margin.
        QRect o2 = alignWithMargins_ ? OuterBounds(w) : w->geometry();
        left = std::min(left, o2.x());
        top = std::min(top, o2.y());
        right = std::max(right, o2.x() + o2.width());
        bottom = std::max(bottom, o2.y() + o2.height());
    }
}

bool TPlovaCustomControl::CanAutoSize(int& newWidth, int& newHeight) {
    int l, t, r, b;
    GetControlExtents(l, t, r, b);
    if (l > r || t > b) return false;   // no visible child: keep the size
    QRect c = ClientRectW();
    AdjustClientRect(c);
    // Children sit at widget coordinates; the client area starts at c.
    const int extraW = width() - c.width(), extraH = height() - c.height();
    const TAlign a = GetAlign(this);
    // A direction the parent's alignment dictates is left alone. With a client area from x 10 to
    // 190 in a 200 wide control and a child from 30 to 130, the width becomes 130 - 10 + 20 = 140:
    // the gap before the child and the padding after it stay.
    if (a != alTop && a != alBottom && a != alClient) newWidth = (r - std::min(l, c.left())) + extraW;
    if (a != alLeft && a != alRight && a != alClient) newHeight = (b - std::min(t, c.top())) + extraH;
    return true;
}

void TPlovaCustomControl::AdjustSize() {
    // SetBounds below realigns the children, which comes back here; autoSizing_ ends that
    // recursion.
    if (!autoSize_ || autoSizing_) return;
    int w = GetWidth(), h = GetHeight();
    if (!CanAutoSize(w, h)) return;
    autoSizing_ = true;
    SetBounds(GetLeft(), GetTop(), std::max(w, 0), std::max(h, 0));
    autoSizing_ = false;
}

namespace {
// a × b / c rounded to the nearest integer, halves away from zero, as the
// proportional anchor rule has always scaled.
int MulDiv(int a, int b, int c) { return c == 0 ? -1 : int(std::llround(double(int64_t(a) * b) / c)); }
}  // namespace

// Works in two steps: anchors first shift the child by the change of the client size, then an
// aligned child takes its strip from r, which is reduced for the ones that follow.
void TPlovaCustomControl::PositionControl(QWidget* child, int align, QRect& r, QSize newSize) {
    auto* pc = qobject_cast<TPlovaCustomControl*>(child);
    const bool withMargins = alignWithMargins_ && pc;
    TAnchors anchors = GetAnchors(child);
    // An aligned child whose anchors are the usual ones for its alignment needs no anchor step,
    // since the strip alone determines its place.
    if (align == alNone || anchors != AnchorAlign(TAlign(align))) {
        if (anchors != kDefaultAnchors) {
            QSize old = prevClientSize_;
            QRect g = child->geometry();
            int L = g.x(), T = g.y(), W = g.width(), H = g.height();
            // Before the first recorded size there is nothing to compare with, and the
            // proportional rule would divide by 0.
            if (old.width() != 0 && old.height() != 0) {
                int rx = (anchors & akRight) ? ((anchors & akLeft) ? W : L) : L + W / 2;
                int ry = (anchors & akBottom) ? ((anchors & akTop) ? H : T) : T + H / 2;
                // When old is 200 and newSize 260, a child held on both sides grows from 80 to
                // 140; one held at the right moves from x 110 to 170; one held at neither, 40 wide
                // at x 80, has its centre scaled from 100 to 130 and lands at 110.
                if ((anchors & akRight) && (anchors & akLeft)) W = newSize.width() - (old.width() - rx);
                else if (anchors & akRight) L = newSize.width() - (old.width() - rx);
                else if (!(anchors & akLeft)) L = MulDiv(rx, newSize.width(), old.width()) - W / 2;
                if ((anchors & akBottom) && (anchors & akTop)) H = newSize.height() - (old.height() - ry);
                else if (anchors & akBottom) T = newSize.height() - (old.height() - ry);
                else if (!(anchors & akTop)) T = MulDiv(ry, newSize.height(), old.height()) - H / 2;
                if (pc) {
                    // The flag keeps SetBounds from asking this control to align again in the
                    // middle of its own pass.
                    pc->SetAligningFlag(true);
                    pc->SetBounds(L, T, W, H);
                    pc->SetAligningFlag(false);
                } else {
                    child->setGeometry(L, T, std::max(W, 0), std::max(H, 0));
                }
            }
        }
        // Unaligned children take nothing from r.
        if (align == alNone) return;
    }
    QRect ob = withMargins ? OuterBounds(child) : child->geometry();
    int w = r.width(), h = r.height();
    // Along the edge the child fills r; across it, it keeps its own size. alClient fills both ways
    // and alCustom keeps both. When r is already used up and its size negative, the child's own
    // size serves as well.
    if (w < 0 || align == alLeft || align == alRight || align == alCustom) w = ob.width();
    if (h < 0 || align == alTop || align == alBottom || align == alCustom) h = ob.height();
    int left = r.left(), top = r.top();
    switch (align) {
        case alTop: r.setTop(r.top() + h); break;
        // QRect's bottom() is the last row inside, hence the + 1. In an area 100 high from 0, a
        // child 20 high moves the bottom from 99 to 79 and starts at 80.
        case alBottom: r.setBottom(r.bottom() - h); top = r.bottom() + 1; break;
        case alLeft: r.setLeft(r.left() + w); break;
        case alRight: r.setRight(r.right() - w); left = r.right() + 1; break;
        case alCustom: left = ob.x(), top = ob.y(); break;
        default: break;
    }
    if (withMargins) {
        // Passes the outer box; SetControlBounds takes the margins off and handles the aligning
        // flag itself.
        pc->Margins().SetControlBounds(left, top, w, h, true);
    } else if (pc) {
        pc->SetAligningFlag(true);
        pc->SetBounds(left, top, w, h);
        pc->SetAligningFlag(false);
    } else {
        child->setGeometry(left, top, std::max(w, 0), std::max(h, 0));
    }
    // A child may not accept the size it was given, through its size limits for one. The
    // difference is taken from r: an alTop child asked for 20 that came out 30 makes the next one
    // start 10 lower.
    QRect got = withMargins ? OuterBounds(child) : child->geometry();
    int dw = got.width() - w, dh = got.height() - h;
    if (dw != 0 || dh != 0) {
        switch (align) {
            case alTop: r.setTop(r.top() + dh); break;
            case alBottom: r.setBottom(r.bottom() - dh); break;
            case alLeft: r.setLeft(r.left() + dw); break;
            case alRight: r.setRight(r.right() - dw); break;
            case alClient: r.setRight(r.right() + dw); r.setBottom(r.bottom() + dh); break;
            default: break;
        }
    }
}

// Takes this control's limits in and out as outer sizes. They are converted to the client area,
// combined with the children's limits and converted back. A limit of 0 means none.
void TPlovaCustomControl::CalcChildConstraints(int& minW, int& minH, int& maxW, int& maxH) {
    std::vector<QWidget*> kids;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->property("vclNoAlign").toBool())
            kids.push_back(w);
    if (kids.empty()) return;
    QRect c = ClientRectW();
    AdjustClientRect(c);
    // Without any client area the children's limits cannot be related to the control's size, so
    // the limits stay as given.
    if (c.isEmpty()) return;
    const int dw = width() - c.width(), dh = height() - c.height();
    auto toClient = [](int& v, int d) {
        if (v > 0) v = std::max(v - d, 0);
    };
    toClient(minW, dw), toClient(maxW, dw), toClient(minH, dh), toClient(maxH, dh);
    int childMinW = 0, childMinH = 0, sumW = 0, sumH = 0, limW = 0, limH = 0;
    auto limit = [](int& lim, int v) {
        // Keeps the smallest limit that is set; a plain min would let an unset 0 win.
        if (v > 0) lim = lim > 0 ? std::min(lim, v) : v;
    };
    for (QWidget* w : kids) {
        if (w->isHidden()) continue;
        const TAlign a = GetAlign(w);
        const TAnchors an = GetAnchors(w);
        int cMinW = w->minimumWidth(), cMinH = w->minimumHeight();
        // Qt expresses no maximum as QWIDGETSIZE_MAX; here it becomes 0.
        int cMaxW = w->maximumWidth() >= QWIDGETSIZE_MAX ? 0 : w->maximumWidth();
        int cMaxH = w->maximumHeight() >= QWIDGETSIZE_MAX ? 0 : w->maximumHeight();
        // A child stretched across the width by its alignment, or by anchors on both sides, is
        // bound to the control's width, so its own limits restrict the control.
        bool spanW = a == alTop || a == alBottom || a == alClient || ((an & akLeft) && (an & akRight) && a == alNone);
        bool spanH = a == alLeft || a == alRight || a == alClient || ((an & akTop) && (an & akBottom) && a == alNone);
        if (spanW) {
            childMinW = std::max(childMinW, cMinW);
            limit(limW, cMaxW);
        }
        if (spanH) {
            childMinH = std::max(childMinH, cMinH);
            limit(limH, cMaxH);
        }
        // Children side by side in the other direction add up.
        if (a == alLeft || a == alRight) sumW += std::max(cMinW, w->width());
        if (a == alTop || a == alBottom) sumH += std::max(cMinH, w->height());
    }
    // The widest stretched child and the side panes have to fit next to each other: a minimum of
    // 120 beside an alLeft pane of 80 asks for 200. Minimums are just raised here and maximums
    // just lowered.
    if (childMinW + sumW > minW) minW = childMinW + sumW;
    if (childMinH + sumH > minH) minH = childMinH + sumH;
    if (limW > 0 && (maxW == 0 || maxW > limW)) maxW = limW;
    if (limH > 0 && (maxH == 0 || maxH > limH)) maxH = limH;
    auto back = [](int& v, int d) {
        if (v > 0) v += d;
    };
    back(minW, dw), back(maxW, dw), back(minH, dh), back(maxH, dh);
}

// Uses move() and not SetBounds, so shifting the children neither renews their anchor references
// nor asks for an alignment that would put them back.
void TPlovaCustomControl::MoveChildren(int dx, int dy) {
    DisableAlign();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->property("vclNoAlign").toBool())
            w->move(w->x() + dx, w->y() + dy);
    EnableAlign();
}

int TPlovaCustomControl::HitTest(QPoint pos) {
    int result = HTCLIENT;
    bool done = false;
    if (OnHitTest) OnHitTest(pos, result, done);
    // The handler's result counts when it also sets done; otherwise the widget's own rectangle
    // decides, and a result it wrote is ignored.
    return done ? result : (rect().contains(pos) ? int(HTCLIENT) : int(HTNOWHERE));
}

bool TPlovaCustomControl::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) {
        Realign();
        return true;
    }
    // A new parent gives new references for the anchors.
    if (e->type() == QEvent::ParentChange && parentWidget()) RefreshAnchorRules();
    // ChildAdded arrives while the child may still be under construction, so the alignment is
    // posted and runs later through the LayoutRequest branch above.
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    return QWidget::event(e);
}

void TPlovaCustomControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The first resize carries no valid old size; there is then nothing to convert and the
    // recorded size stays.
    if (e->oldSize().isValid()) {
        // The client size before the change keeps anchored children in place.
        QSize d = size() - ClientRectW().size();
        // Takes the present frame off the old outer size, which gives the old client size.
        prevClientSize_ = e->oldSize() - d;
    }
    Realign();
}

// ---- scroll bar settings -------------------------------------------------

TPlovaScrollBar::TPlovaScrollBar(IScrollBarHost* control, TScrollBarKind kind) : control_(control), kind_(kind) {}

void TPlovaScrollBar::Assign(const TPlovaScrollBar& src) {
    visible_ = src.visible_;
    // Clamped to this bar's own range, not the source's: position 500 becomes 100 where calcRange_
    // is 100.
    SetPosition(src.position_);
    Increment = src.Increment;
    UpdateBarState();
}

// Visible length along this bar's direction. With controlSB the host's figure is used as it is.
// Otherwise assumeSB answers as if the other bar were showing, and its absence as if it were
// hidden. If the metric were 17 and the border 1, a height of 300 would become 284 with the bar
// assumed, or 316 with a showing bar discounted.
int TPlovaScrollBar::ClientExtent(bool controlSB, bool assumeSB) const {
    if (!control_) return 0;
    int borderAdjust = control_->HostHasBorder() ? 1 : 0;
    int other = kind_ == sbVertical ? sbHorizontal : sbVertical;
    int adj = 0;
    if (!controlSB) {
        bool otherShowing = control_->HostBarShowing(other);
        if (assumeSB && !otherShowing) adj = borderAdjust - kScrollMetric;
        else if (!assumeSB && otherShowing) adj = kScrollMetric - borderAdjust;
    }
    return kind_ == sbVertical ? control_->HostClientHeight() + adj : control_->HostClientWidth() + adj;
}

void TPlovaScrollBar::UpdateBar(bool controlSB, bool assumeSB) {
    // calcRange_ is the furthest position: a range of 1000 with 300 visible gives 700. A bar that
    // is not visible gets 0, and the content then goes back to its start.
    calcRange_ = visible_ ? std::max(range_ - ClientExtent(controlSB, assumeSB), 0) : 0;
    UpdateNeeded = false;
    if (control_)
        control_->HostApplyBar(kind_, calcRange_ > 0, calcRange_ > 0 ? range_ : 0,
                               ClientExtent(controlSB, assumeSB) + 1, position_);
    // Clamps the position to the new calcRange_ and moves the children along if it had to change.
    SetPosition(position_);
    PageIncrement = ClientExtent(true, false) * 9 / 10;
    if (Smooth) Increment = std::max(PageIncrement / 10, 1);
}

void TPlovaScrollBar::SetPosition(int v) {
    v = std::clamp(v, 0, calcRange_);
    if (v == position_) return;
    int old = position_;
    // Stored before the host is called, so a host that reads the bar while moving its children
    // sees the new position.
    position_ = v;
    if (control_) {
        // Content moves against the position: going from 0 to 40 shifts the children by -40.
        if (kind_ == sbHorizontal) control_->HostMoveChildren(old - v, 0);
        else control_->HostMoveChildren(0, old - v);
        control_->HostApplyBar(kind_, calcRange_ > 0, calcRange_ > 0 ? range_ : 0, ClientExtent(false, false) + 1,
                               position_);
    }
}

void TPlovaScrollBar::SetRange(int v) {
    // With automatic range on, even an equal value goes on, because an explicit range has to
    // switch the automatic one off.
    if (v == range_ && !autoScroll_) return;
    autoScroll_ = false;
    range_ = std::max(v, 0);
    UpdateBarState();
}

void TPlovaScrollBar::SetAutoScroll(bool v) {
    if (autoScroll_ == v) return;
    autoScroll_ = v;
    // Switching off keeps the last calculated range; switching on measures the children at once.
    if (v) RecalcAutoRange();
    UpdateBarState();
}

void TPlovaScrollBar::SetVisible(bool v) {
    visible_ = v;
    UpdateNeeded = true;
    UpdateBarState();
}

void TPlovaScrollBar::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    // A colour of its own ends following the parent's.
    parentColor_ = false;
    UpdateNeeded = true;
    UpdateBarState();
}

void TPlovaScrollBar::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    if (v) {
        if (color_ != 0x00E0C9A1) {
            color_ = 0x00E0C9A1;
            parentColor_ = false;   // as the colour setter does
        }
    }
}

void TPlovaScrollBar::SetStyle(TScrollBarStyle s) {
    if (s == style_) return;
    style_ = s;
    // Raised before UpdateBarState; UpdateBar clears it again once it has run.
    UpdateNeeded = true;
    UpdateBarState();
}

void TPlovaScrollBar::SetThumbSize(int v) {
    if (v == thumbSize_) return;
    thumbSize_ = v;
    UpdateNeeded = true;
    UpdateBarState();
}

void TPlovaScrollBar::SetButtonSize(int v) {
    if (v == buttonSize_) return;
    buttonSize_ = v;   // 0 stands for the system metric
    UpdateNeeded = true;
    UpdateBarState();
}

void TPlovaScrollBar::SetSize(int v) {
    if (v == size_) return;
    size_ = v;
    UpdateNeeded = true;
    UpdateBarState();
}

// Finds how far the children reach. Those whose place follows the client size, such as children
// anchored to both sides, are left out, or the range would depend on the window it is meant to
// scroll.
void TPlovaScrollBar::RecalcAutoRange() {
    if (!control_) return;
    int newRange = 0, alignMargin = 0;
    for (QWidget* w : control_->HostChildren()) {
        if (w->isHidden()) continue;
        TAlign a = GetAlign(w);
        TAnchors an = GetAnchors(w);
        if (kind_ == sbHorizontal) {
            if ((a == alNone && (an & akLeft) && !(an & akRight)) || a == alLeft)
                newRange = std::max(newRange, position_ + w->x() + w->width());
            else if (a == alRight) alignMargin += w->width();
        } else {
            // Scrolling has moved the children, so position_ is added to get back to unscrolled
            // coordinates: at position 40 a child at y 260, 30 high, reaches 330.
            if ((a == alNone && (an & akTop) && !(an & akBottom)) || a == alTop)
                newRange = std::max(newRange, position_ + w->y() + w->height());
            else if (a == alBottom) alignMargin += w->height();
        }
    }
    // Children aligned to the far edge sit at the window's end wherever that is, so their sizes
    // are added up and put after the furthest fixed child.
    range_ = std::max(newRange + alignMargin + Margin, 0);
    UpdateBarState();
}

void TPlovaScrollBar::HandleScrollMessage(int code, int pos, int trackPos) {
    // One move as the user sees it: new position, immediate repaint, then the notification with
    // the clamped position.
    auto step = [&](int delta) {
        SetPosition(position_ + delta);
        if (control_) control_->HostUpdate();
        if (OnStep) OnStep(position_);
    };
    // In the Win32 numbering the codes below SB_THUMBPOSITION are the two line and two page moves;
    // thumb and end moves are not animated.
    if (Smooth && code < SB_THUMBPOSITION) {
        bool line = code == SB_LINEUP || code == SB_LINEDOWN;
        int total = line ? Increment : PageIncrement, div = line ? LineDiv : PageDiv;
        // Splits the distance into equal steps and a remainder: 27 over 4 steps is 6 each with 3
        // left over. A divisor of 0 or less means a single step.
        int st = div > 0 ? total / div : total, rest = div > 0 ? total % div : 0, count = div > 0 ? div : 1;
        int sign = (code == SB_LINEUP || code == SB_PAGEUP) ? -1 : 1;
        // Set one delay into the past so that the first step runs without waiting.
        auto last = std::chrono::steady_clock::now() - std::chrono::milliseconds(Delay);
        for (int i = 0; i < count; ++i) {
            auto now = std::chrono::steady_clock::now();
            auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
            // Sleeps for what is left of the delay after the last step. The whole animation runs
            // inside this call, so the calling thread is held until it ends.
            if (passed.count() < Delay) std::this_thread::sleep_for(std::chrono::milliseconds(Delay) - passed);
            last = std::chrono::steady_clock::now();
            step(sign * st);
        }
        if (rest > 0) step(sign * rest);
        return;
    }
    switch (code) {
        case SB_LINEUP: step(-Increment); break;
        case SB_LINEDOWN: step(Increment); break;
        // Without smooth scrolling a page is the full visible length, not the nine tenths in
        // PageIncrement.
        case SB_PAGEUP: step(-ClientExtent(true, false)); break;
        case SB_PAGEDOWN: step(ClientExtent(true, false)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // With Tracking off, dragging leaves the content alone until the thumb is released.
            if (code == SB_THUMBTRACK && !Tracking) break;
            // The position in a Win32 scroll message has 16 bits, so longer ranges use trackPos; a
            // negative trackPos falls back to pos.
            SetPosition(calcRange_ > 32767 && trackPos >= 0 ? trackPos : pos);
            break;
        case SB_TOP: SetPosition(0); break;
        case SB_BOTTOM: SetPosition(calcRange_); break;
        default: break;
    }
}

void TPlovaScrollBar::ResetForRightToLeft() {
    if (kind_ != sbHorizontal || !control_ || !control_->HostBarShowing(sbHorizontal)) return;
    // SetPosition clamps range_ to calcRange_, so right-to-left content starts at its far right: a
    // range of 1000 with 300 visible ends at 700.
    SetPosition(control_->HostRightToLeft() ? range_ : 0);
}

}  // namespace kit
