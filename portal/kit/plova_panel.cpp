// Panel family: borders, face painting (off screen, one copy), enabled
// state of the children, the scrolling panel and the dock manager.
#include "portal/kit/plova_panel.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/vcl/qt_color.h"

namespace kit {

using namespace vcl;

namespace {
bool g_themes = false;

// Pixels one frame style takes on a side. AdjustBorderRect adds the outer and inner values, so
// outer fsFlat with inner fsStatus and a bevel width of 1 gives 1 + 1 = 2.
int BorderInset(TFrameStyleEx s, int bevelWidth) {
    switch (s) {
        case fsNone: return 0;
        case fsFlat: return 1;
        case fsStatus: case fsPopup: return bevelWidth;
        default: return 2;
    }
}
}  // namespace

bool ThemesActive() { return g_themes; }
void SetThemesActive(bool v) { g_themes = v; }

// A new panel is neither transparent nor has a picture, so it starts out opaque; UpdateOpaque
// keeps the attribute right from then on.
TPlovaCustomPanel::TPlovaCustomPanel(QWidget* parent) : TPlovaCustomControl(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

TPlovaCustomPanel::~TPlovaCustomPanel() {
    // The manager's destructor removes its event filter from the panel, so it runs here while the
    // panel is still whole.
    dockManager_.reset();
    // frameController_ is a QPointer, so a controller destroyed before the panel reads as null
    // here and is not called.
    if (frameController_) frameController_->DetachControl(this);
}

void TPlovaCustomPanel::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    // An explicit colour ends following the parent's. The early return above means that setting
    // the colour the panel already has leaves parentColor_ as it was.
    parentColor_ = false;
    update();
    FaceChanged();
}

void TPlovaCustomPanel::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    if (v) {
        // The parent's colour is copied at this moment, and just from a parent that is itself such
        // a panel; under another kind of parent the panel keeps its present colour.
        if (auto* p = qobject_cast<TPlovaCustomPanel*>(parentWidget())) color_ = p->Color();
    }
    update();
    FaceChanged();
}

void TPlovaCustomPanel::SetCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    update();
}

void TPlovaCustomPanel::SetAlignmentVertical(TAlignmentVertical v) {
    if (v == alignmentVertical_) return;
    alignmentVertical_ = v;
    update();
}

void TPlovaCustomPanel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    // The attribute changes before the repaints below are asked for, so Qt already knows whether
    // the parent has to be painted underneath.
    UpdateOpaque();
    BackgroundChanged();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) w->update();
    FaceChanged();
}

void TPlovaCustomPanel::FaceChanged() {
    // Looks at direct children only. Opaque children cover the face with their own and need no
    // notice.
    for (auto* c : findChildren<TPlovaCustomPanel*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->Transparent()) c->BackgroundChanged();
}

// Images are not compared, so each call repaints. A null image removes the picture and lets the
// panel be opaque again.
void TPlovaCustomPanel::SetBackgroundPicture(const QImage& img) {
    picture_ = img;
    UpdateOpaque();
    update();
    FaceChanged();
}

void TPlovaCustomPanel::UpdateOpaque() {
    // With this attribute set Qt does not paint what lies behind the widget, so it must be off
    // whenever RenderPanel may leave pixels unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, !(transparent_ || !picture_.isNull()));
}

QPoint TPlovaCustomPanel::GetClientCursorPos() const {
    // The result counts from the inner edge of the borders: with no frames and a border width of
    // 4, a cursor at (10, 10) in the widget gives (6, 6).
    return mapFromGlobal(QCursor::pos()) - ClientRectW().topLeft();
}

void TPlovaCustomPanel::MouseEntered() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPlovaCustomPanel::MouseLeft() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TPlovaCustomPanel::SetFrameController(TPlovaFrameController* c) {
    if (frameController_ == c) return;
    // The old controller lets go before the pointer changes, and the new one is stored before
    // AttachControl, so ApplyFrameControllerSettings would already read the new controller if it
    // is called from there.
    if (frameController_) frameController_->DetachControl(this);
    frameController_ = c;
    if (c) c->AttachControl(this);
}

void TPlovaCustomPanel::SetDockSite(bool v) {
    if (v == dockSite_) return;
    dockSite_ = v;
    CreateDockManager();
    // AdjustClientRect insets a dock site by its borders, so the room for the children changes
    // with this flag.
    Realign();
    update();
}

void TPlovaCustomPanel::SetUseDockManager(bool v) {
    if (v == useDockManager_) return;
    useDockManager_ = v;
    CreateDockManager();
    update();
}

void TPlovaCustomPanel::CreateDockManager() {
    // The manager exists exactly while the panel is a dock site using one.
    if (dockSite_ && useDockManager_) {
        // An existing manager is kept, so repeated calls do not install a second event filter. The
        // list of docked clients belongs to the panel and outlives a manager that is dropped.
        if (!dockManager_) dockManager_ = std::make_unique<TPlovaPanelDockManager>(this);
    } else {
        dockManager_.reset();
    }
}

void TPlovaCustomPanel::AdjustClientRect(QRect& r) const {
    TPlovaCustomControl::AdjustClientRect(r);
    if (dockSite_) AdjustBorderRect(r, false);
}

bool TPlovaCustomPanel::CanAutoSize(int& newWidth, int& newHeight) {
    // While a docked client is sizing the panel, it keeps that size.
    if (docking_) return false;
    return TPlovaCustomControl::CanAutoSize(newWidth, newHeight);
}

// Order matters here: a collapsed auto-sizing site first takes its size from dockRect, then the
// client is taken out of alignment, made a child, recorded, placed and shown. A null client or the
// panel itself is ignored.
void TPlovaCustomPanel::DockClient(QWidget* client, const QRect& dockRect) {
    if (!client || client == this) return;
    if (AutoSize()) {
        // Makes CanAutoSize refuse until the client is in place, so that the size taken from
        // dockRect is not auto-sized away in between.
        docking_ = true;
        const TAlign a = GetAlign(this);
        // Just a collapsed site grows, and in one direction: an alTop panel of height 0 given a
        // dockRect of 200 by 60 becomes 60 high and keeps its own width. A site that already has a
        // height keeps it.
        if (a == alTop && GetHeight() == 0) SetBounds(GetLeft(), GetTop(), GetWidth(), dockRect.height());
        else if (a == alBottom && GetHeight() == 0)
            // SetBounds of an alBottom panel keeps the bottom edge, so the
            // panel moves up by the height it takes.
            SetBounds(GetLeft(), GetTop(), GetWidth(), dockRect.height());
        else if (a == alLeft && GetWidth() == 0) SetBounds(GetLeft(), GetTop(), dockRect.width(), GetHeight());
        else if (a == alRight && GetWidth() == 0) SetBounds(GetLeft(), GetTop(), dockRect.width(), GetHeight());
    }
    // Taken before setParent, after which the answer would be true in either case.
    const bool wasHere = client->parentWidget() == this;
    // Docked clients are placed by the dock manager, not by the alignment.
    SetAlign(client, alNone);
    // The mark also makes HostChildren of a scrolling panel pass the client over, so it does not
    // count as scrolled content.
    client->setProperty("vclNoAlign", true);
    if (!wasHere) client->setParent(this);
    bool known = false;
    // Docking a client again must not list it twice, or ZoneOf would divide the site by one client
    // too many. Entries of destroyed clients turn null and are skipped wherever the list is read.
    for (auto& c : dockClients_) known = known || c == client;
    if (!known) dockClients_.emplace_back(client);
    if (auto* pc = qobject_cast<TPlovaCustomControl*>(client); pc && !wasHere) pc->RefreshAnchorRules();
    if (dockManager_) dockManager_->ResetBounds();
    else client->setGeometry(dockRect);
    // Changing the parent makes a widget invisible, and ZoneOf gives a hidden client no zone, so
    // it must be shown before the layout below.
    client->show();
    // Cleared ahead of Realign, so that auto-sizing is allowed again for the final layout.
    docking_ = false;
    Realign();
    update();
}

// A client that is not in the list is left alone. The entry goes first, so that ResetBounds
// afterwards divides the site among the remaining clients.
void TPlovaCustomPanel::UndockClient(QWidget* client, QWidget* newParent) {
    auto it = std::find_if(dockClients_.begin(), dockClients_.end(), [&](const QPointer<QWidget>& c) { return c == client; });
    if (it == dockClients_.end()) return;
    dockClients_.erase(it);
    client->setProperty("vclNoAlign", QVariant());
    // Read before setParent, while the position still counts from this panel.
    const QRect g = client->geometry();
    client->setParent(newParent);
    // A window of its own is placed in screen coordinates so that it stays where it was seen: a
    // client at (14, 0) in a panel whose corner is at (100, 50) on the screen goes to (114, 50).
    // Under a new parent the client is not repositioned here.
    if (!newParent) client->setGeometry(QRect(mapToGlobal(g.topLeft()), g.size()));
    client->show();
    if (dockManager_) dockManager_->ResetBounds();
    Realign();
    update();
}

void TPlovaCustomPanel::AdjustBorderRect(QRect& r, bool includeBorderWidth) const {
    // The band applies to all four sides, while the frame insets below follow borderSides_. With a
    // band of 4 and two frames of 1 pixel, a side in the set is inset by 6 and a side outside it
    // by 4.
    if (includeBorderWidth) r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    for (TFrameStyleEx s : {borderOuter_, borderInner_}) {
        int d = BorderInset(s, bevelWidth_);
        if (HasSide(borderSides_, sdLeft)) r.setLeft(r.left() + d);
        if (HasSide(borderSides_, sdTop)) r.setTop(r.top() + d);
        if (HasSide(borderSides_, sdRight)) r.setRight(r.right() - d);
        if (HasSide(borderSides_, sdBottom)) r.setBottom(r.bottom() - d);
    }
}

QRect TPlovaCustomPanel::ClientRectW() const {
    // The borders and the border-width band lie outside the client area.
    QRect r = rect();
    AdjustBorderRect(r, true);
    return r;
}

void TPlovaCustomPanel::AlignControls(QWidget* aControl, QRect& r) {
    if (dockManager_) dockManager_->ResetBounds();
    AdjustBorderRect(r, false);
    TPlovaCustomControl::AlignControls(aControl, r);
}

void TPlovaCustomPanel::SetBounds(int l, int t, int w, int h) {
    TAlign a = GetAlign(this);
    // The edge the panel is aligned to stays put when its size changes, whatever position was
    // passed. An alBottom panel at top 100 with height 40 set to height 60 gets top 100 + 40 - 60
    // = 80. With an unchanged height the passed top is used.
    if (a == alBottom && h != GetHeight()) t = GetTop() + GetHeight() - h;
    if (a == alRight && w != GetWidth()) l = GetLeft() + GetWidth() - w;
    TPlovaCustomControl::SetBounds(l, t, w, h);
}

void TPlovaCustomPanel::ApplyFrameControllerSettings() {
    // While the controller's frame is not visible the panel keeps its present border and colour
    // settings.
    if (!frameController_ || !frameController_->FrameVisible()) return;
    borderOuter_ = frameController_->FrameStyle();
    borderSides_ = frameController_->FrameSides();
    flatColor_ = frameController_->FrameColor();
    flatColorAdjustment_ = 0;
    color_ = frameController_->Color();
    parentColor_ = frameController_->ParentColor();
    // Both edge colours derive from the controller's colour, so color_ has to be assigned first.
    borderHighlight_ = LightenColor(color_, 100);
    borderShadow_ = DarkenColor(color_, 50);
    update();
}

void TPlovaCustomPanel::RedrawFrame() {
    if (parentWidget()) update();
}

// Builds one picture of the widget's full size: the face first, clipped to the client area, then
// the borders around it. Pixels neither of them touches stay transparent.
QImage TPlovaCustomPanel::RenderPanel() {
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Stands in when the parent is not such a panel and so has no Color to ask for.
    TColor parentColor = clBtnFace;
    if (auto* pp = qobject_cast<TPlovaCustomPanel*>(parentWidget())) parentColor = pp->Color();
    QRect client = ClientRectW();
    p.save();
    // PaintFace and its overrides draw with (0, 0) at the client area's corner, and the clip keeps
    // pictures, grid and captions off the borders.
    p.translate(client.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), client.size()));
    PaintFace(p);
    p.restore();
    TRect inner = DrawPanelBorders(p, TRect{0, 0, width(), height()}, borderOuter_, borderInner_, borderWidth_,
                                   borderSides_, bevelWidth_, borderColor_, borderHighlight_, borderShadow_,
                                   flatColor_, flatColorAdjustment_, color_, parentColor,
                                   transparent_ || !picture_.isNull(), false);
    // TRect ends one past the last pixel and QRect on it, hence the - 1: a Right of 100 becomes a
    // right() of 99, which is still 100 pixels from 0. Being set after PaintFace, the value an
    // OnPaint handler reads is that of the previous paint.
    innerRect_ = QRect(QPoint(inner.Left, inner.Top), QPoint(inner.Right - 1, inner.Bottom - 1));
    return img;
}

// Later steps cover earlier ones: picture, gradient or colour, grid, grabbers of docked clients,
// caption, then the OnPaint handler.
void TPlovaCustomPanel::PaintFace(QPainter& p) {
    QRect client = ClientRectW();
    TRect R{0, 0, client.width(), client.height()};
    // A transparent panel leaves its face unpainted: the parent, painted
    // first, shows through when the face is copied over it.
    if (!picture_.isNull()) {
        // Stretching fills the client area without keeping the picture's proportions; otherwise it
        // is drawn at its own size from the top left corner.
        if (backgroundOptions_ & poStretch) {
            p.drawImage(QRect(0, 0, R.Right, R.Bottom), picture_);
        } else {
            // An opaque panel shows white where the picture does not reach.
            if (!transparent_) p.fillRect(QRect(0, 0, R.Right, R.Bottom), Qt::white);
            p.drawImage(QPoint(0, 0), picture_);
        }
    }
    if (!transparent_) {
        if (useGradients_) {
            TColor s = gradientStart_, e = gradientStop_;
            // With themes active a theme-aware panel uses the caption colours in place of its own
            // gradient pair; the stored pair is not changed.
            if (themeAware_ && ThemesActive()) s = clInactiveCaptionText, e = clInactiveCaption;
            DrawGradientFill(p, R, gradientDirection_, s, e, 1);
        } else if (picture_.isNull()) {
            p.fillRect(QRect(0, 0, R.Right, R.Bottom), ToQColor(color_));
        }
    }
    if (showGrid_) DrawGrid(p, QRect(0, 0, R.Right, R.Bottom));
    if (dockManager_) {
        p.save();
        // The dock manager works in panel coordinates, so the shift made by RenderPanel is undone;
        // otherwise the grabbers would sit too far in by the width of the borders.
        p.translate(-client.topLeft());
        dockManager_->PaintSite(p);
        p.restore();
    }
    DrawCaption(p, QRect(0, 0, R.Right, R.Bottom));
    if (OnPaint) OnPaint(this);
}

void TPlovaCustomPanel::DrawCaption(QPainter& p, QRect r) {
    if (caption_.isEmpty()) return;
    p.setFont(font());
    r.setLeft(r.left() + 1);
    int h = alignment_ == taLeftJustify ? Qt::AlignLeft : alignment_ == taRightJustify ? Qt::AlignRight
                                                                                        : Qt::AlignHCenter;
    int flags = h | Qt::TextWordWrap | Qt::TextExpandTabs;
    // The wrapped height has to be known first, because Qt does not apply vertical alignment flags
    // here; the rectangle itself is moved instead.
    QRect calc = p.boundingRect(r, flags, caption_);
    int th = calc.height();
    if (alignmentVertical_ == avCenter) {
        // bottom() is the last row, so + 1 gives the end. For rows 0 to 39 and a text 16 high the
        // top is (40 + 0 - 16) / 2 = 12. A text taller than the area starts above it and is cut by
        // the clip at both ends.
        int top = (r.bottom() + 1 + r.top() - th) >> 1;
        r = QRect(r.left(), top, r.width(), th);
    } else if (alignmentVertical_ == avBottom) {
        // Leaves one row free below the text: for rows 0 to 39 and a height of 16 the text starts
        // at 23 and ends at 38.
        r.setTop(r.bottom() + 1 - th - 1);
    }
    QColor fc = palette().color(QPalette::WindowText);
    if (!isEnabled()) {
        // A disabled caption looks engraved: a light copy one pixel down and right, then the
        // shadow-coloured text over it. Drawn the other way round, the light copy would cover the
        // text.
        p.setPen(ToQColor(clBtnHighlight));
        p.drawText(r.translated(1, 1), flags, caption_);
        fc = ToQColor(clBtnShadow);
    }
    p.setPen(fc);
    p.drawText(r, flags, caption_);
}

void TPlovaCustomPanel::DrawGrid(QPainter& p, QRect r) {
    int W = r.width(), H = r.height();
    // A spacing of 0 gives no lines in that direction instead of a division by zero. As dots need
    // both directions, one zero spacing leaves no dots at all.
    int nx = gridX_ ? W / gridX_ : 0, ny = gridY_ ? H / gridY_ : 0;
    QColor c = ToQColor(gridColor_);
    if (gridStyle_ == gsDots) {
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j) p.fillRect(r.left() + i * gridX_ - 1, r.top() + j * gridY_ - 1, 1, 1, c);
        return;
    }
    for (int i = 1; i <= nx; ++i) {
        // Lines fall on the last pixel of each cell: a spacing of 8 in a width of 100 gives 12
        // columns, at 7, 15 and so on up to 95. Dotted lines set every second pixel, starting one
        // pixel in.
        int x = r.left() + i * gridX_ - 1;
        if (gridStyle_ == gsSolidLines) p.fillRect(x, r.top(), 1, H, c);
        else
            for (int y = r.top() + 1; y < r.top() + H; y += 2) p.fillRect(x, y, 1, 1, c);
    }
    for (int j = 1; j <= ny; ++j) {
        int y = r.top() + j * gridY_ - 1;
        if (gridStyle_ == gsSolidLines) p.fillRect(r.left(), y, W, 1, c);
        else
            for (int x = r.left() + 1; x < r.left() + W; x += 2) p.fillRect(x, y, 1, 1, c);
    }
}

void TPlovaCustomPanel::paintEvent(QPaintEvent*) {
    // The whole panel is rendered whatever part was asked for. The image is blended over the
    // widget, so its transparent pixels keep what the parent painted there.
    QImage img = RenderPanel();
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void TPlovaCustomPanel::enterEvent(QEnterEvent* e) {
    TPlovaCustomControl::enterEvent(e);
    MouseEntered();
}

void TPlovaCustomPanel::leaveEvent(QEvent* e) {
    TPlovaCustomControl::leaveEvent(e);
    MouseLeft();
}

void TPlovaCustomPanel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        auto kids = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!isEnabled()) {
            // The states are taken once per disabled period. Taking them again after the children
            // were switched off below would record each of them as disabled.
            if (childStates_.empty() || !property("kitStatesTaken").toBool()) {
                childStates_.clear();
                // isEnabled is already false for the children of a disabled panel, so the flag for
                // a child disabled in its own right is read instead. "1" means that the child is
                // to be enabled again.
                for (QWidget* w : kids)
                    childStates_[w] = w->testAttribute(Qt::WA_ForceDisabled) ? QStringLiteral("0") : QStringLiteral("1");
                setProperty("kitStatesTaken", true);
            }
            for (QWidget* w : kids) w->setEnabled(false);
        } else if (property("kitStatesTaken").toBool()) {
            for (QWidget* w : kids) {
                auto it = childStates_.find(w);
                // A child recorded as "0" stays disabled. One that is not in the map, having been
                // added while the panel was disabled, is enabled along with the panel.
                if (it == childStates_.end() || it->second == QStringLiteral("1")) w->setEnabled(true);
            }
            childStates_.clear();
            setProperty("kitStatesTaken", false);
        }
        update();
    }
    TPlovaCustomControl::changeEvent(e);
}

// ---- scroll panel --------------------------------------------------------

TPlovaScrollPanel::TPlovaScrollPanel(QWidget* parent) : TPlovaPanel(parent) {
    hbar_ = new TPlovaScrollBar(this, sbHorizontal);
    vbar_ = new TPlovaScrollBar(this, sbVertical);
    hwidget_ = new QScrollBar(Qt::Horizontal, this);
    vwidget_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* b : {hwidget_, vwidget_}) {
        // Keeps the bars out of HostChildren, and so out of the content that is scrolled and
        // mirrored.
        b->setProperty("vclNoAlign", true);
        b->hide();
    }
    // The bars' actions arrive as scroll messages; the settings object
    // decides the position (smooth steps, tracking) and the bar follows it.
    auto wire = [this](QScrollBar* w, TPlovaScrollBar* bar) {
        // Qt sends this signal after the slider position has moved but before the value follows,
        // so the position set at the end of the handler replaces the one the bar had chosen.
        connect(w, &QAbstractSlider::actionTriggered, this, [this, w, bar](int action) {
            if (syncing_) return;
            // Stays -1 for an action without a scroll message; the bar is then just put back to
            // the stored position.
            int code = -1;
            switch (action) {
                case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
                case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
                case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
                case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
                case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
                case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
                case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
                default: break;
            }
            if (code >= 0) bar->HandleScrollMessage(code, w->sliderPosition());
            syncing_ = true;
            w->setSliderPosition(bar->Position());
            syncing_ = false;
        });
        // The end of a drag is reported separately, so the settings object learns the final
        // position even if it did not follow each SB_THUMBTRACK.
        connect(w, &QAbstractSlider::sliderReleased, this, [this, w, bar] {
            bar->HandleScrollMessage(SB_THUMBPOSITION, w->sliderPosition());
        });
    };
    wire(hwidget_, hbar_);
    wire(vwidget_, vbar_);
    hbar_->SetAutoScroll(true);
    vbar_->SetAutoScroll(true);
}

// The panel owns the two settings objects; the QScrollBar widgets are its child widgets and go
// with it.
TPlovaScrollPanel::~TPlovaScrollPanel() {
    delete hbar_;
    delete vbar_;
}

void TPlovaScrollPanel::SetAutoScroll(bool v) {
    if (v == autoScroll_) return;
    autoScroll_ = v;
    if (v) RecalcRanges();
    else {
        hbar_->SetRange(0);
        vbar_->SetRange(0);
    }
}

void TPlovaScrollPanel::RecalcRanges() {
    // The counter stops recursion, as AlignControls calls back into this method, and lets
    // resizeEvent hold off the calculation while the panel is being laid out.
    if (rangeCalc_ > 0 || !autoScroll_) return;
    ++rangeCalc_;
    hbar_->RecalcAutoRange();
    vbar_->RecalcAutoRange();
    --rangeCalc_;
}

void TPlovaScrollPanel::RefreshScrollBars() {
    // Showing or hiding one bar changes the client area the other depends on, and so may lead back
    // here; a nested call is dropped.
    if (updating_) return;
    updating_ = true;
    if (autoScroll_) RecalcRanges();
    hbar_->UpdateBarState();
    vbar_->UpdateBarState();
    updating_ = false;
}

QRect TPlovaScrollPanel::ClientRectW() const {
    QRect r = TPlovaPanel::ClientRectW();
    // isHidden reports the bar's own state, so the room is already reserved before the panel
    // itself is on screen, when isVisible would still be false.
    if (vwidget_ && !vwidget_->isHidden()) r.setRight(r.right() - TPlovaScrollBar::kScrollMetric);
    if (hwidget_ && !hwidget_->isHidden()) r.setBottom(r.bottom() - TPlovaScrollBar::kScrollMetric);
    return r;
}

void TPlovaScrollPanel::AdjustClientRect(QRect& r) const {
    QRect c = ClientRectW();
    // The passed rectangle is replaced by the scrolled content area: a client width of 200 at left
    // 0 with range 500 and position 50 gives left -50 and width 500. The area is never smaller
    // than the client area at this point.
    r = QRect(c.left() - hbar_->Position(), c.top() - vbar_->Position(), std::max(hbar_->Range(), c.width()),
              std::max(c.height(), vbar_->Range()));
    TPlovaPanel::AdjustClientRect(r);
}

void TPlovaScrollPanel::AlignControls(QWidget* aControl, QRect& r) {
    RecalcRanges();
    TPlovaPanel::AlignControls(aControl, r);
}

int TPlovaScrollPanel::HostClientWidth() const { return ClientRectW().width(); }
int TPlovaScrollPanel::HostClientHeight() const { return ClientRectW().height(); }

bool TPlovaScrollPanel::HostBarShowing(int kind) const {
    const QScrollBar* b = kind == sbHorizontal ? hwidget_ : vwidget_;
    return b && !b->isHidden();
}

void TPlovaScrollPanel::HostApplyBar(int kind, bool show, int max, int page, int position) {
    QScrollBar* b = kind == sbHorizontal ? hwidget_ : vwidget_;
    if (!b) return;
    syncing_ = true;
    // The largest position is the one that brings the last page into view: max 499 with a page of
    // 200 gives 300, showing 300 to 499. Content that fits gives 0. The range comes before the
    // value because QScrollBar limits the value to it.
    b->setRange(0, std::max(max - page + 1, 0));
    b->setPageStep(page);
    b->setValue(position);
    b->setVisible(show);
    syncing_ = false;
    // Showing or hiding this bar changes the length of the other one, which must leave the corner
    // free.
    LayoutBars();
}

std::vector<QWidget*> TPlovaScrollPanel::HostChildren() const {
    std::vector<QWidget*> out;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->property("vclNoAlign").toBool()) out.push_back(w);
    return out;
}

void TPlovaScrollPanel::LayoutBars() {
    // The panel's own ClientRectW already leaves out the bars, so the base version is needed to
    // find the edge they sit on.
    QRect c = TPlovaPanel::ClientRectW();
    int m = TPlovaScrollBar::kScrollMetric;
    bool v = !vwidget_->isHidden(), h = !hwidget_->isHidden();
    vwidget_->setGeometry(c.right() - m + 1, c.top(), m, c.height() - (h ? m : 0));
    hwidget_->setGeometry(c.left(), c.bottom() - m + 1, c.width() - (v ? m : 0), m);
}

void TPlovaScrollPanel::resizeEvent(QResizeEvent* e) {
    // Layout done during the base resize finds the calculation blocked; the ranges are then
    // computed once, below, for the final size.
    ++rangeCalc_;
    TPlovaPanel::resizeEvent(e);
    SizeStateChanged(0);
    --rangeCalc_;
    // Keeps a RefreshScrollBars reached from the calculation from running; it is called explicitly
    // afterwards if either bar is in use.
    updating_ = true;
    RecalcRanges();
    updating_ = false;
    if (hbar_->Visible() || vbar_->Visible()) RefreshScrollBars();
    LayoutBars();
}

void TPlovaScrollPanel::DoFlipChildren() {
    int W = ClientRectW().width();
    const bool wide = HostBarShowing(sbHorizontal) && W < hbar_->Range();
    if (wide) {
        W = hbar_->Range();
        // Scrolling moves the children, so their x values count from the content's start only at
        // position 0, and the mirroring needs that.
        hbar_->SetPosition(0);
    }
    DisableAlign();
    // With W = 500 a child at 10 of width 100 goes to 390, and a second flip brings it back to 10.
    // Alignment is off meanwhile, so that no move triggers a layout of half-mirrored children.
    for (QWidget* w : HostChildren()) w->move(W - w->width() - w->x(), w->y());
    EnableAlign();
    if (wide) hbar_->ResetForRightToLeft();
}

void TPlovaScrollPanel::changeEvent(QEvent* e) {
    TPlovaPanel::changeEvent(e);
    // The reading direction changed: the horizontal bar starts at its
    // right end for right-to-left, at 0 otherwise.
    if (e->type() == QEvent::LayoutDirectionChange) {
        hbar_->ResetForRightToLeft();
        RefreshScrollBars();
    }
}

void TPlovaScrollPanel::BringControlIntoView(QWidget* control) {
    if (!control) return;
    // geometry() counts from the control's parent, so the control is expected to be a direct child
    // of this panel. The margins are kept visible along with it.
    QRect r = control->geometry().adjusted(-hbar_->Margin, -vbar_->Margin, hbar_->Margin, vbar_->Margin);
    QRect c = ClientRectW();
    r.translate(-c.topLeft());
    int L = r.left(), R = r.right() + 1, T = r.top(), B = r.bottom() + 1;
    if (L < 0) hbar_->SetPosition(hbar_->Position() + L);
    else if (R > c.width()) {
        // A control wider than the view shows its left part: with L = 30, R = 330 and a view of
        // 200, R becomes 230 and the position grows by 30, which puts the left edge at 0. One that
        // fits scrolls just far enough to show its right edge.
        if (R - L > c.width()) R = L + c.width();
        hbar_->SetPosition(hbar_->Position() + R - c.width());
    }
    if (T < 0) vbar_->SetPosition(vbar_->Position() + T);
    else if (B > c.height()) {
        if (B - T > c.height()) B = T + c.height();
        vbar_->SetPosition(vbar_->Position() + B - c.height());
    }
}

// ---- dock manager --------------------------------------------------------

TPlovaPanelDockManager::TPlovaPanelDockManager(TPlovaCustomPanel* panel)
    : panel_(panel), captionFont_(QStringLiteral("Verdana")), buttonFont_(QStringLiteral("Marlett")) {
    captionFont_.setPointSize(8);
    buttonFont_.setPointSize(8);
    panel_->installEventFilter(this);
}

TPlovaPanelDockManager::~TPlovaPanelDockManager() { panel_->removeEventFilter(this); }

bool TPlovaPanelDockManager::eventFilter(QObject* watched, QEvent* e) {
    // A click that activates the site repaints the grabbers (their colours
    // follow the focus); the event goes on as before.
    if (watched == panel_ && e->type() == QEvent::MouseButtonPress) panel_->update();
    return false;
}

// Hidden clients, and those since given another parent, take no share; asking for one of them
// gives a null rectangle, which callers test for. Once the client is found, the divisor n is at
// least 1.
QRect TPlovaPanelDockManager::ZoneOf(QWidget* client) const {
    std::vector<QWidget*> clients;
    for (const auto& c : panel_->DockClients())
        if (c && !c->isHidden() && c->parentWidget() == panel_) clients.push_back(c);
    auto it = std::find(clients.begin(), clients.end(), client);
    if (it == clients.end()) return QRect();
    QRect site = panel_->ClientRectW();
    panel_->AdjustClientRect(site);
    // Several clients share the site side by side across the grabbers.
    const int n = int(clients.size()), i = int(it - clients.begin());
    const TAlign a = GetAlign(panel_);
    if (a == alTop || a == alBottom) {
        int w = site.width() / n;
        // The last client takes the remainder of the division: a width of 100 for three clients
        // gives 33, 33 and 34, so no strip is left over.
        return QRect(site.left() + i * w, site.top(), i == n - 1 ? site.width() - i * w : w, site.height());
    }
    int h = site.height() / n;
    return QRect(site.left(), site.top() + i * h, site.width(), i == n - 1 ? site.height() - i * h : h);
}

void TPlovaPanelDockManager::ResetBounds() {
    for (const auto& c : panel_->DockClients()) {
        if (!c || c->parentWidget() != panel_) continue;
        QRect z = ZoneOf(c);
        if (z.isNull()) continue;
        // The client gets the zone without its grabber; PaintSite draws into that strip using the
        // full zone.
        AdjustDockRect(z);
        if (auto* pc = qobject_cast<TPlovaCustomControl*>(c.data())) {
            pc->SetAligningFlag(true);
            // A zone narrower than the grabber comes out negative, for example 10 - 14 = -4, and
            // is raised to 0.
            pc->SetBounds(z.x(), z.y(), std::max(z.width(), 0), std::max(z.height(), 0));
            pc->SetAligningFlag(false);
        } else {
            c->setGeometry(z.x(), z.y(), std::max(z.width(), 0), std::max(z.height(), 0));
        }
    }
}

void TPlovaPanelDockManager::PaintSite(QPainter& canvas) const {
    for (const auto& c : panel_->DockClients()) {
        if (!c || c->isHidden() || c->parentWidget() != panel_) continue;
        QRect z = ZoneOf(c);
        if (!z.isNull()) PaintDockFrame(canvas, c, z);
    }
}

void TPlovaPanelDockManager::AdjustDockRect(QRect& r) const {
    TAlign a = GetAlign(panel_);
    if (a == alTop || a == alBottom) r.setLeft(r.left() + kGrabberSize);
    else r.setTop(r.top() + kGrabberSize);
}

namespace {
// The caption's outline, turned to run upwards from 3 pixels above the
// bar's bottom and centred across it. The glyphs' real extent decides:
// CJK faces stand taller than the caption font's Latin ones, so the size
// shrinks until they fit across the bar, and the text is elided to end
// below the close box.
QPainterPath TurnedCaption(const QFont& captionFont, const QString& text, const QRect& bar) {
    // One pixel stays free on either side, leaving 12 of the 14.
    const double across = TPlovaPanelDockManager::kGrabberSize - 2;
    // 3 pixels are kept below the text and 13 above it for the close box, so a bar 80 high leaves
    // 64. A bar of 16 or less shows no caption.
    const double along = bar.height() - 3 - 13;
    if (text.isEmpty() || along <= 0) return {};
    QFont f = CreateRotatedFont(captionFont, 90);
    auto outline = [&f](const QString& t) {
        QPainterPath p;
        p.addText(0, 0, f, t);
        return p;
    };
    QPainterPath path = outline(text);
    // QFontInfo gives the pixel size in effect, since a font sized in points reports none itself.
    // The size goes down one pixel at a time and stops at 6 even if the text is still too tall.
    for (int px = QFontInfo(f).pixelSize(); path.boundingRect().height() > across && px > 6;) {
        f.setPixelSize(--px);
        path = outline(text);
    }
    QString shown = text;
    // One more character is dropped each round, with an ellipsis in its place. At keep = 0 the
    // text is empty, which ends the loop and draws nothing.
    for (int keep = int(text.size()) - 1; path.boundingRect().width() > along && keep >= 0; --keep) {
        shown = keep > 0 ? text.left(keep) + QChar(0x2026) : QString();
        path = outline(shown);
    }
    if (shown.isEmpty()) return {};
    const QRectF b = path.boundingRect();
    QTransform t;
    // The rotation acts on the outline first and sends (x, y) to (y, -x), so this offset puts the
    // middle of the glyphs on the bar's centre line and their left end 3 pixels above its bottom.
    t.translate(bar.left() + bar.width() / 2.0 - b.center().y(), bar.bottom() + 1 - 3 + b.left());
    t.rotate(-90);   // local x runs up the bar, local y to the right
    return t.map(path);
}
}  // namespace

QPainterPath TPlovaPanelDockManager::VerticalCaption(QWidget* client) const {
    const TAlign a = GetAlign(panel_);
    if (!client || (a != alTop && a != alBottom)) return {};
    QRect z = ZoneOf(client);
    if (z.isNull()) return {};
    // The same strip and title as in PaintDockFrame, so the outline matches what is painted.
    return TurnedCaption(captionFont_, client->windowTitle(), QRect(z.left(), z.top(), kGrabberSize, z.height()));
}

void TPlovaPanelDockManager::PaintDockFrame(QPainter& c, QWidget* client, const QRect& r) const {
    if (!panel_->ShowDockClientCaptions()) return;
    // Without a client the grabber is drawn as active. Focus on a widget inside the client does
    // not count, as hasFocus asks about the client itself.
    bool active = !client || client->hasFocus();
    QColor bg = ToQColor(active ? clActiveCaption : clInactiveCaption);
    QColor fg = ToQColor(active ? clCaptionText : clInactiveCaptionText);
    c.setFont(captionFont_);
    QString text = client ? client->windowTitle() : QString();
    TAlign a = GetAlign(panel_);
    QRect box;
    if (a != alTop && a != alBottom) {
        QRect bar(r.left(), r.top(), r.width(), kGrabberSize);
        c.fillRect(bar, bg);
        c.setPen(fg);
        c.drawText(bar.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        // For a right() of 99 the box covers columns 85 to 97 and rows 1 to 11 below the top,
        // leaving two columns free at the right.
        box = QRect(QPoint(r.right() + 1 - 15, r.top() + 1), QPoint(r.right() + 1 - 2 - 1, r.top() + 12 - 1));
    } else {
        QRect bar(r.left(), r.top(), kGrabberSize, r.height());
        c.fillRect(bar, bg);
        c.save();
        c.setRenderHint(QPainter::Antialiasing);
        c.setPen(Qt::NoPen);
        c.setBrush(ToQColor(clCaptionText));
        c.drawPath(TurnedCaption(captionFont_, text, bar));
        c.restore();
        box = QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + 12 - 1, r.top() + 12 - 1));
    }
    c.setPen(fg);
    // Qt silently substitutes a missing font; a differing family name shows that this happened.
    if (QFontInfo(buttonFont_).family() == buttonFont_.family()) {
        c.setFont(buttonFont_);
        c.drawText(box, Qt::AlignCenter, QStringLiteral("r"));   // the close glyph of that font
    } else {
        // Without the glyph font the letter would show as it is: draw the cross.
        QRect x = box.adjusted(3, 3, -3, -3);
        c.drawLine(x.topLeft(), x.bottomRight());
        c.drawLine(x.bottomLeft(), x.topRight());
    }
}

}  // namespace kit
