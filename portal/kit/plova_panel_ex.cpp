// Extended panel: background capture, composition, translucency and the
// scroll bar views.
#include "portal/kit/plova_panel_ex.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

#include "platform/vcl/qt_color.h"

namespace kit {

using namespace vcl;

// Composes the panel off screen and shows the result in paintEvent. Setters, moves and resizes
// only mark the captured background stale through dirty_; ComposeImage captures it again when the
// face is next needed, asking the parent for its own face first. Captured background, fill,
// caption and borders are layered into face_, and the paint event copies that image out. The
// scrolling half ties two external bars to the children: UpdateBar derives a bar's range from
// where the children end, and the bar's OnChange shifts the children by the distance from the last
// known position.
TPlovaCustomPanelEx::TPlovaCustomPanelEx(QWidget* parent) : TPlovaCustomPanel(parent) {}

// The manager exists only while both flags are set. Calling this again with both set keeps the
// present manager, so its state survives.
void TPlovaCustomPanelEx::CreateDockManager() {
    if (dockSite_ && useDockManager_) {
        if (!dockManager_) dockManager_ = std::make_unique<TPlovaPanelDockManagerEx>(this);
    } else {
        dockManager_.reset();
    }
}

void TPlovaCustomPanelEx::BackgroundChanged() {
    InvalidateBackground(false);
    update();
}

// The panel's properties below are its interface; no form of the program uses
// the extended panel yet, only tests set them.
void TPlovaCustomPanelEx::SetTransparentValue(uint8_t v) {
    if (v == transparentValue_) return;
    transparentValue_ = v;
    InvalidateBackground(false);
    update();
    FaceChanged();
}

void TPlovaCustomPanelEx::SetTransparentEx(bool v) {
    SetTransparent(v);
    InvalidateBackground(false);
    update();
}

void TPlovaCustomPanelEx::SetPictureOptions(unsigned v) {
    pictureOptions_ = v;
    // Setting the same picture again lets a newly added poxAutoSize resize the panel, and repaints
    // it with the new options.
    SetPicture(picture_);
}

void TPlovaCustomPanelEx::SetPicture(const QImage& img) {
    picture_ = img;
    if ((pictureOptions_ & poxAutoSize) && !img.isNull()) resize(img.size());
    update();
    FaceChanged();
}

// Pairs with BeginUpdate and may be nested: after two begins the count goes 2, 1, 0, and only the
// last call repaints. A call without a matching begin does nothing.
void TPlovaCustomPanelEx::EndUpdate(bool invalidateBackground) {
    if (updateCount_ < 0) updateCount_ = 0;
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0) {
        if (invalidateBackground) InvalidateBackground(false);
        update();
    }
}

// With keepSelf false the panel becomes stale and passes this down to its direct transparent
// children of this class; a panel already stale returns at once. With keepSelf true only the
// children are marked. Nothing is repainted here, so callers that want it call update themselves.
void TPlovaCustomPanelEx::InvalidateBackground(bool keepSelf) {
    if (dirty_ && !keepSelf) return;
    if (!keepSelf) dirty_ = true;
    for (auto* c : findChildren<TPlovaCustomPanelEx*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->Transparent()) c->InvalidateBackground(false);
}

void TPlovaCustomPanelEx::CaptureBackground(QImage& bitmap) {
    // The last capture is reused only for the panel's own image, with position and size unchanged
    // and nothing marked stale. Any other bitmap is captured afresh.
    if (geometry() == lastCapture_ && &bitmap == &background_ && !dirty_ && !bitmap.isNull()) return;
    bitmap = QImage(size(), QImage::Format_RGB32);
    // White stays wherever the parent supplies no pixels, and everywhere if there is no parent.
    bitmap.fill(Qt::white);
    QWidget* parent = parentWidget();
    if (auto* pex = qobject_cast<TPlovaCustomPanelEx*>(parent)) {
        // The parent composes its own face first, which may climb further up, so nested
        // translucent panels show through one another. geometry() is in the parent's coordinates
        // and therefore cuts out just the piece under this panel.
        const QImage& pf = pex->ComposeFace();
        QPainter p(&bitmap);
        p.drawImage(QPoint(0, 0), pf, geometry());
    } else if (auto* pp = qobject_cast<TPlovaCustomPanel*>(parent)) {
        QImage pf = pp->RenderPanel();
        QPainter p(&bitmap);
        p.drawImage(QPoint(0, 0), pf, geometry());
    } else if (parent) {
        QImage pf(parent->size(), QImage::Format_ARGB32_Premultiplied);
        pf.fill(parent->palette().color(parent->backgroundRole()));
        parent->render(&pf, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        QPainter p(&bitmap);
        p.drawImage(QPoint(0, 0), pf, geometry());
    }
    // Cleared only after the parent has been composed, because that can mark this panel stale
    // again through the parent's own capture.
    dirty_ = false;
    lastCapture_ = geometry();
    // This panel is fresh now, but its transparent children may still hold pictures of the old
    // look.
    InvalidateBackground(true);
}

// Works in place on the area both images share, and needs 32 bits per pixel in both. Value 255
// keeps the face and 0 gives the background; with 64, a face channel of 200 over 100 becomes 31900
// / 255, rounded to 125. The result is opaque.
void TPlovaCustomPanelEx::BlendBitmaps(QImage& face, const QImage& background, uint8_t value) {
    const int v = value;
    const int w = std::min(face.width(), background.width()), h = std::min(face.height(), background.height());
    for (int y = 0; y < h; ++y) {
        QRgb* f = reinterpret_cast<QRgb*>(face.scanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(background.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            auto mix = [&](int fc, int bc) { return int(std::lround((v * fc + (255 - v) * bc) / 255.0)); };
            f[x] = qRgb(mix(qRed(f[x]), qRed(b[x])), mix(qGreen(f[x]), qGreen(b[x])), mix(qBlue(f[x]), qBlue(b[x])));
        }
    }
}

QRect TPlovaCustomPanelEx::CalcPictureRect(QSize pic, unsigned o, QSize area) {
    int w = pic.width(), h = pic.height(), aw = area.width(), ah = area.height();
    // poxProportional alone only shrinks: a picture that fits the area keeps its size unless
    // tiling or stretching is set too.
    if ((o & poxTile) || (o & poxStretch) || ((o & poxProportional) && (w > aw || h > ah))) {
        // An empty picture has no ratio to divide by and takes the whole area instead.
        if ((o & poxProportional) && w > 0 && h > 0) {
            double r = double(w) / h;
            if (w > h) {
                // The longer side is fitted first and corrected if the other overflows. A 400 x
                // 200 picture in 300 x 100 gets 300 x 150, is too high, and ends as 200 x 100.
                w = aw;
                h = int(aw / r);
                if (h > ah) h = ah, w = int(r * ah);
            } else {
                h = ah;
                w = int(r * ah);
                if (w > aw) w = aw, h = int(aw / r);
            }
        } else {
            w = aw;
            h = ah;
        }
    }
    QRect R(0, 0, w, h);
    // A picture larger than the area gets a negative offset and is cropped on both sides: 300 wide
    // in 100 starts at -100.
    if (o & poxCenter) R.translate((aw - w) / 2, (ah - h) / 2);
    return R;
}

void TPlovaCustomPanelEx::ComposeImage(QImage& result, QImage& background) {
    if (background.isNull() || background.size() != size() || dirty_) {
        // Sets dirty_ so that CaptureBackground cannot take its shortcut and return the old image.
        InvalidateBackground(false);
        CaptureBackground(background);
    }
    TRect R{0, 0, width(), height()};
    // For a transparent panel 255 is a special case: the result is the bare background, without
    // fill, caption or borders. Lower values go through the blend below, where the value is the
    // weight of the face.
    if (Transparent() && transparentValue_ == 255) {
        result = background.copy();
        return;
    }
    // Starting from the background keeps it visible around a picture that does not cover the
    // panel, and through the picture's own transparent pixels.
    QImage faceImg = background.convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&faceImg);
        QRect qr(0, 0, width(), height());
        if (useGradients_) {
            TColor s = gradientStart_, e = gradientStop_;
            if (themeAware_ && ThemesActive()) s = clInactiveCaptionText, e = clInactiveCaption;
            DrawGradientFill(p, R, gradientDirection_, s, e, 1);
        } else if (picture_.isNull()) {
            p.fillRect(qr, ToQColor(color_));
        } else if (pictureOptions_ & poxTile) {
            p.fillRect(CalcPictureRect(picture_.size(), pictureOptions_, size()), QBrush(QPixmap::fromImage(picture_)));
        } else {
            p.drawImage(CalcPictureRect(picture_.size(), pictureOptions_, size()), picture_);
        }
        if (showGrid_) DrawGrid(p, qr);
        if (dockManager_) dockManager_->PaintSite(p);
        DrawCaption(p, qr);
    }
    // Blending comes before the borders, so these keep their full colours while fill, grid, dock
    // site and caption turn translucent. The painter above is closed by then, as the pixels are
    // written directly.
    if (Transparent()) BlendBitmaps(faceImg, background, transparentValue_);
    result = faceImg;
    QPainter p(&result);
    TColor parentColor = clBtnFace;
    if (auto* pp = qobject_cast<TPlovaCustomPanel*>(parentWidget())) parentColor = pp->Color();
    DrawPanelBorders(p, R, borderOuter_, borderInner_, borderWidth_, borderSides_, bevelWidth_, borderColor_,
                     borderHighlight_, borderShadow_, flatColor_, flatColorAdjustment_, color_, parentColor,
                     Transparent(), false);
}

const QImage& TPlovaCustomPanelEx::ComposeFace() {
    ComposeImage(face_, background_);
    return face_;
}

void TPlovaCustomPanelEx::paintEvent(QPaintEvent*) {
    // Stops a nested paint, and draws nothing between BeginUpdate and EndUpdate; the update in the
    // last EndUpdate makes up for it.
    if (painting_ || updateCount_ > 0) return;
    painting_ = true;
    ComposeFace();
    QPainter p(this);
    p.drawImage(0, 0, face_);
    painting_ = false;
    if (OnPaint) OnPaint(this);
}

void TPlovaCustomPanelEx::resizeEvent(QResizeEvent* e) {
    TPlovaCustomPanel::resizeEvent(e);
    InvalidateBackground(false);
}

bool TPlovaCustomPanelEx::event(QEvent* e) {
    const bool r = TPlovaCustomPanel::event(e);
    // The bars go with the panel: hidden with it, and back where needed.
    if (e->type() == QEvent::HideToParent) {
        for (TPlovaScrollBarView* b : {hbar_.data(), vbar_.data()})
            if (b) b->hide();
    } else if (e->type() == QEvent::ShowToParent) {
        UpdateScrollBars();
    }
    return r;
}

void TPlovaCustomPanelEx::moveEvent(QMoveEvent* e) {
    TPlovaCustomPanel::moveEvent(e);
    // ComposeImage compares only sizes, so a move must mark the background stale here or the panel
    // would carry its old surroundings along.
    if (Transparent()) {
        InvalidateBackground(false);
        update();
    }
}

void TPlovaCustomPanelEx::AdjustClientRect(QRect& r) const {
    // isHidden is tested rather than isVisible, so a bar counts even while its window is not shown
    // yet. At position 30 with Max 499 and a height of 200, the area starts 30 higher and is 499
    // high.
    if (vbar_ && !vbar_->isHidden())
        r = QRect(r.left(), r.top() - vbar_->Position(), r.width(), std::max(vbar_->Max(), r.height()));
    if (hbar_ && !hbar_->isHidden())
        r = QRect(r.left() - hbar_->Position(), r.top(), std::max(hbar_->Max(), r.width()), r.height());
    TPlovaCustomPanel::AdjustClientRect(r);
}

void TPlovaCustomPanelEx::SetBounds(int l, int t, int w, int h) {
    int oldW = GetWidth(), oldH = GetHeight();
    TPlovaCustomPanel::SetBounds(l, t, w, h);
    // UpdateBar uses the growth to scroll back when room opens up: from 200 to 260 wide gives 60.
    // A first sizing from zero does not count as growth.
    growW_ = (w > oldW && oldW != 0) ? w - oldW : 0;
    growH_ = (h > oldH && oldH != 0) ? h - oldH : 0;
    if (GetAlign(this) != alNone) {
        UpdateHorzBar();
        UpdateVertBar();
    } else {
        UpdateVertBar();
        UpdateHorzBar();
    }
}

void TPlovaCustomPanelEx::MoveKids(int dx, int dy) { MoveChildren(dx, dy); }

// The bars are given by a form that scrolls the panel; none does yet, only
// tests.
void TPlovaCustomPanelEx::SetHScrollBar(TPlovaScrollBarView* bar) {
    hbar_ = bar;
    if (!bar) return;
    bar->SetKind(sbvHorizontal);
    // The bar starts hidden, and UpdateHorzBar shows it if the children need it. The panel keeps
    // only a QPointer, which turns null when the bar is destroyed.
    bar->hide();
    bar->OnChange = [this](QObject*) {
        // Children move against the bar: from 10 to 25 they shift by -15. lastH_ must follow each
        // move, or the next shift would include this one again.
        MoveKids(-(hbar_->Position() - lastH_), 0);
        lastH_ = hbar_->Position();
    };
    bar->OnLastChange = [this](QObject*) { update(); };
    UpdateHorzBar();
}

void TPlovaCustomPanelEx::SetVScrollBar(TPlovaScrollBarView* bar) {
    vbar_ = bar;
    if (!bar) return;
    bar->SetKind(sbvVertical);
    bar->hide();
    bar->OnChange = [this](QObject*) {
        MoveKids(0, -(vbar_->Position() - lastV_));
        lastV_ = vbar_->Position();
    };
    bar->OnLastChange = [this](QObject*) { update(); };
    UpdateVertBar();
}

void TPlovaCustomPanelEx::UpdateHorzBar() { UpdateBar(true); }
void TPlovaCustomPanelEx::UpdateVertBar() { UpdateBar(false); }

// Child coordinates are already scrolled, so position plus the farthest child end gives the full
// content length. With 500 of content, 200 visible and position 100, the end E is 400, the range 0
// to 499 and the page 200. Hidden children do not count.
void TPlovaCustomPanelEx::UpdateBar(bool horizontal) {
    TPlovaScrollBarView* bar = horizontal ? hbar_ : vbar_;
    if (!bar || scrollGuard_ || !parentWidget()) return;
    int E = 0;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) E = std::max(E, horizontal ? w->x() + w->width() : w->y() + w->height());
    int P = bar->Position();
    int C = horizontal ? ClientRectW().width() : ClientRectW().height();
    int& G = horizontal ? growW_ : growH_;
    int& last = horizontal ? lastH_ : lastV_;
    // Read before setParams, since SetParams can itself show or hide the bar when its enabled
    // state changes.
    bool wasVisible = !bar->isHidden();
    auto move = [&](int d) {
        if (horizontal) MoveKids(d, 0);
        else MoveKids(0, d);
    };
    auto setParams = [&](int mn, int mx, int page, int pos) {
        auto keep = bar->OnChange;
        bar->OnChange = nullptr;   // without events
        bar->SetParams(mn, mx, page, pos);
        bar->OnChange = keep;
    };
    bool visible;
    if (C < E + P) {
        visible = true;
        int M = P + E - 1;
        // The panel grew while a gap lay behind the last child. With 500 of content at position
        // 300, growing from 200 to 250 moves the children by 50 and the position to 250, which
        // fills the gap.
        if (P > 0 && E < C && G > 0) {
            G = std::min(G, P);
            setParams(0, M, C, P - G);
            move(G);
            G = 0;
        } else {
            int pos = P;
            // The content became shorter without the panel growing. If 500 shrinks to 400 at
            // position 300 with 200 visible, E is 100, so the children move by 100 and the
            // position becomes 200.
            if (G == 0 && M < bar->Max() && P > 0 && E < C) {
                int d = std::min(P, C - E);
                move(d);
                pos = P - d;
            }
            setParams(0, M, C, pos);
            G = 0;
        }
        // Taken back from the bar because SetParams may have limited the position; the next
        // OnChange measures its shift from this value.
        last = bar->Position();
    } else {
        visible = false;
        // Everything fits, so the children return to their unscrolled places before the range is
        // emptied.
        if (P > 0) move(P);
        G = 0;
        last = 0;
        setParams(0, 0, 0, 0);
    }
    if (hbar_ && vbar_) hbar_->Both = !vbar_->isHidden();
    if (visible != wasVisible) {
        // Realigning can come back here through SetBounds; the guard makes such nested calls
        // return at once.
        scrollGuard_ = true;
        bar->setVisible(visible);
        // An aligned panel gives the bar its room at once, and lays its own
        // children out in the scrolled area the bar now gives.
        if (GetAlign(this) != alNone) {
            if (auto* p = qobject_cast<TPlovaCustomControl*>(parentWidget())) p->Realign();
            Realign();
        }
        scrollGuard_ = false;
    }
}

}  // namespace kit
