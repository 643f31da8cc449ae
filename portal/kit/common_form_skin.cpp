// Form skin: frame painting, hit testing, buttons, fading and pictures.
#include "portal/kit/common_form_skin.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/log.h"
#include "portal/kit/kit_art.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/window_drag.h"

namespace kit {

using namespace vcl;

// ---- pictures ------------------------------------------------------------

void TMyPNGObject::Assign(const lumaskin::TPNGObject* source) {
    // Gives a form a drawn frame in place of the system's. An event filter passes the form's
    // events to SkinWndProc, which paints, turns mouse positions into hit codes and starts drags,
    // button presses and fades. Button flags set by the mouse handlers choose the pictures at the
    // next paint. Pictures report changes through OnChange, and code that rewrites a picture from
    // within such a report clears the handler first and restores it afterwards. The skin does
    // nothing to the form's frame until SetActive is called.
    if (!source) {
        image_ = QImage();   // cleared without a change event
        return;
    }
    auto keep = OnChange;
    OnChange = nullptr;
    lumaskin::TPNGObject::Assign(source);
    OnChange = keep;
    Changed();
}

bool TMyPNGObject::LoadFromStream(const std::string& bytes) {
    // The handler is put aside while the base class loads, so a listener hears of one finished
    // picture. A failed load restores the handler but reports nothing.
    auto keep = OnChange;
    OnChange = nullptr;
    bool ok = lumaskin::TPNGObject::LoadFromStream(bytes);
    OnChange = keep;
    if (ok) Changed();
    return ok;
}

namespace {
// Mixes two colours by the weight a, from 0 (all dst) to 255 (all src), rounding down. With src
// 200, dst 100 and a = 128 a channel becomes (25600 + 12700) / 255 = 150.
inline QRgb Blend(QRgb dst, QRgb src, int a) {
    auto mix = [a](int s, int d) { return (s * a + d * (255 - a)) / 255; };
    return qRgb(mix(qRed(src), qRed(dst)), mix(qGreen(src), qGreen(dst)), mix(qBlue(src), qBlue(dst)));
}
}  // namespace

// Replaces the picture with an opaque one whose right and bottom 100 pixels dissolve into its
// average colour, and returns that colour. Callers fill the area beyond the picture with it, so no
// edge shows. An empty picture is left alone and gives 0.
TColor FadePngEdges(lumaskin::TPNGObject& picture) {
    const int B = 100;
    QImage src = picture.Image().convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    if (w <= 0 || h <= 0) return 0;
    // The sums need 64 bits: a white picture of 4096 by 4096 adds up to 4278190080 per channel,
    // more than a 32-bit int holds.
    int64_t sr = 0, sg = 0, sb = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb v = src.pixel(x, y);
            sr += qRed(v), sg += qGreen(v), sb += qBlue(v);
        }
    const int64_t n = int64_t(w) * h;
    QRgb avg = qRgb(int(sr / n), int(sg / n), int(sb / n));
    QImage bmp(w, h, QImage::Format_RGB32);
    bmp.fill(avg);
    // The part copied unchanged. A picture 300 wide keeps 200 columns; one of 100 or less keeps
    // none and lies wholly in the fading bands.
    const int cw = std::max(w - B, 0), ch = std::max(h - B, 0);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) bmp.setPixel(x, y, src.pixel(x, y) | 0xFF000000u);
    // Blends one source pixel over the average fill. The corner, right and bottom loops cover
    // separate areas, so no pixel is blended twice. In a picture smaller than the band some
    // coordinates are negative, and those are skipped here.
    auto put = [&](int x, int y, int a) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        bmp.setPixel(x, y, Blend(bmp.pixel(x, y), src.pixel(x, y), a));
    };
    for (int j = 0; j < B; ++j)
        for (int i = 0; i < B; ++i) {
            // The corner fades by distance from its inner point, which joins the two straight
            // bands without a step. At i = 24, j = 32 the distance is 40 and the weight 255 - 102
            // = 153; from 99 outwards it stays at 3.
            double d = std::min(std::sqrt(double(i * i + j * j)), 99.0);
            put(w - B + i, h - B + j, 255 - int(std::lround(2.55 * d)));
        }
    for (int c = 0; c < B; ++c)
        for (int y = 0; y < h - B; ++y) put(w - B + c, y, 255 - int(std::lround(2.55 * c)));
    // Bottom band: rows fade out from fully opaque to fully clear.
    const int rows = B;
    const double step = 255.0 / rows;
    for (int f = 0; f < rows; ++f)
        for (int x = 0; x < w - B; ++x) put(x, h - B + f, 255 - int(std::lround(step * f)));
    picture.AssignImage(bmp, lumaskin::COLOR_RGB);
    return RGB(qRed(avg), qGreen(avg), qBlue(avg));
}

// Waits while keeping the program responsive. Events are processed at least once, even for 0 ms,
// and a slow handler can stretch the wait, so the time really spent is returned. Handlers run in
// here may destroy the caller's form, so callers must test it again afterwards.
unsigned DelayProcessMessages(unsigned ms) {
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, int(ms));
    } while (t.elapsed() < qint64(ms));
    return unsigned(t.elapsed());
}

// ---- skin ----------------------------------------------------------------

std::shared_ptr<ICommonFormSkin> CreateCommonFormSkin(QWidget* form) {
    return std::shared_ptr<ICommonFormSkin>(new TCommonFormSkin(form));
}

std::shared_ptr<ICommonFormSkin> NewCommonFormSkin(QWidget* form) { return CreateCommonFormSkin(form); }

TCommonFormSkin::TCommonFormSkin(QWidget* form) : form_(form) {
    RegisterKitArt();
    if (form) form->setFont(MakeFont("微软雅黑", 9));
    // Load and fade come before the handler is attached, because ClientImageChanged would fade the
    // picture itself.
    ClientImage.LoadFromResourceName("Client_Back");
    clientColor_ = FadePngEdges(ClientImage);
    ClientImage.OnChange = [this](lumaskin::TPNGObject*) { ClientImageChanged(); };
    if (lumaskin::TPNGObject::HasResource("Client_Title")) {
        TitleImage.LoadFromResourceName("Client_Title");
        titleColor_ = FadePngEdges(TitleImage);
    } else {
        // With no title picture of its own, the title takes the top rows of the client picture.
        // That one is already faded, so its average colour is reused and the strip is not faded
        // again.
        QImage top = ClientImage.Image().copy(0, 0, ClientImage.Width(), titleHeight_);
        TitleImage.AssignImage(top);
        titleColor_ = clientColor_;
    }
    TitleImage.OnChange = [this](lumaskin::TPNGObject*) { TitleImageChanged(); };
    struct P {
        TMyPNGObject* p;
        const char* n;
    } pics[] = {{&MinDownImg, "Min_Down"},         {&MinHoverImg, "Min_Hover"},         {&MinNormalImg, "Min_Normal"},
                {&MaxDownImg, "Max_Down"},         {&MaxHoverImg, "Max_Hover"},         {&MaxNormalImg, "Max_Normal"},
                {&RestoreDownImg, "Restore_Down"}, {&RestoreHoverImg, "Restore_Hover"}, {&RestoreNormalImg, "Restore_Normal"},
                {&CloseDownImg, "Close_Down"},     {&CloseHoverImg, "Close_Hover"},     {&CloseNormalImg, "Close_Normal"}};
    for (const P& x : pics) x.p->LoadFromResourceName(x.n);
    // This timer polls for the pointer leaving a hovered button; NcMouseMove starts it and
    // HoverTimerTick stops it.
    hoverTimer_.setInterval(30);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] { HoverTimerTick(); });
    showTimer_.setInterval(10);
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, [this] { ShowTimerTick(); });
    if (form) {
        shadow_ = std::make_unique<TFormShadow>(nullptr);
        shadow_->SetTargetForm(form);
    }
}

// Deactivating first takes the event filter off and stops both timers before the members go.
TCommonFormSkin::~TCommonFormSkin() {
    SetActive(false);
    if (shadow_) shadow_->SetShadowActive(false);
}

// Switches the skin on or off; repeating the present state does nothing. On activation the flags
// are changed and a visible form is shown again before the filter is installed, so this does not
// count as a new show and starts no fade.
void TCommonFormSkin::SetActive(bool v) {
    if (v == active_) return;
    active_ = v;
    if (!form_) return;
    if (v) {
        savedFramed_ = !(form_->windowFlags() & Qt::FramelessWindowHint);
        if (!savedFramed_) return;   // a borderless form is never skinned
        savedFlags_ = form_->windowFlags();
        bool visible = form_->isVisible();
        form_->setWindowFlags(savedFlags_ | Qt::FramelessWindowHint);
        // Changing the window flags hides a widget, so a visible form must be shown again. A form
        // not yet visible is made fully transparent instead, and FadeIn raises it from there once
        // it is shown.
        if (!visible) form_->setWindowOpacity(0.0);
        else form_->show();
        // Keeps laid-out children clear of the title and border that the skin paints inside the
        // form's own area.
        form_->setContentsMargins(borderWidth_, titleHeight_ + borderWidth_, borderWidth_, borderWidth_);
        // Without tracking, moves would arrive only while a mouse button is held, and neither
        // hover pictures nor resize cursors would work.
        form_->setMouseTracking(true);
        form_->setMinimumSize(200, titleHeight_);
        form_->installEventFilter(this);
        Shape();
    } else {
        form_->removeEventFilter(this);
        hoverTimer_.stop();
        showTimer_.stop();
    }
}

void TCommonFormSkin::SetAnimate(bool v) {
    if (v == animate_) return;
    animate_ = v;
    if (form_) form_->update();
}

void TCommonFormSkin::SetShowClientImage(bool v) {
    if (v == showClientImage_) return;
    showClientImage_ = v;
    if (form_) form_->update();
}

void TCommonFormSkin::SetBorderColor(TColor v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    RepaintFrame();
}

void TCommonFormSkin::SetBorderWidth(int v) {
    if (v == borderWidth_) return;
    borderWidth_ = v;
    RepaintFrame();
}

// Part of the skin's property set; no form changes its title height, only
// tests do.
void TCommonFormSkin::SetTitleHeight(int v) {
    if (v == titleHeight_) return;
    titleHeight_ = v;
    if (form_ && InEffect()) form_->setContentsMargins(borderWidth_, titleHeight_ + borderWidth_, borderWidth_, borderWidth_);
    RepaintFrame();
}

// Takes over the whole look of another skin. Anything that is not a skin, and the skin itself, is
// ignored. The colours are copied along with the pictures because they are results of a fade that
// is not repeated here.
void TCommonFormSkin::Assign(QObject* source) {
    auto* s = qobject_cast<TCommonFormSkin*>(source);
    if (!s || s == this) return;
    animate_ = s->animate_;
    showClientImage_ = s->showClientImage_;
    borderColor_ = s->borderColor_;
    titleColor_ = s->titleColor_;
    clientColor_ = s->clientColor_;
    // Both lists must keep the same order and length, since the loop pairs the pictures by index.
    TMyPNGObject* mine[] = {&TitleImage,       &ClientImage,     &MinDownImg,      &MinHoverImg,    &MinNormalImg,
                            &MaxDownImg,       &MaxHoverImg,     &MaxNormalImg,    &RestoreDownImg, &RestoreHoverImg,
                            &RestoreNormalImg, &CloseDownImg,    &CloseHoverImg,   &CloseNormalImg};
    const TMyPNGObject* theirs[] = {&s->TitleImage,       &s->ClientImage,   &s->MinDownImg,    &s->MinHoverImg,
                                    &s->MinNormalImg,     &s->MaxDownImg,    &s->MaxHoverImg,   &s->MaxNormalImg,
                                    &s->RestoreDownImg,   &s->RestoreHoverImg, &s->RestoreNormalImg, &s->CloseDownImg,
                                    &s->CloseHoverImg,    &s->CloseNormalImg};
    for (int i = 0; i < 14; ++i) {
        auto keep = mine[i]->OnChange;
        mine[i]->OnChange = nullptr;   // the look is copied as it is, without fading again
        mine[i]->Assign(theirs[i]);
        mine[i]->OnChange = keep;
    }
    titleHeight_ = s->titleHeight_;
    borderWidth_ = s->borderWidth_;
    hitMargin_ = s->hitMargin_;
    RepaintFrame();
}

void TCommonFormSkin::AssignTo(QObject* dest) {
    if (auto* d = qobject_cast<TCommonFormSkin*>(dest)) d->Assign(this);
}

// Part of the skin's property set; no form copies another skin's look yet,
// only tests do.
void TCommonFormSkin::CopyLookFrom(TCommonFormSkin* other) {
    if (other) Assign(other);
    if (form_) form_->update();
}

bool TCommonFormSkin::Maximised() const { return form_ && form_->isMaximized(); }

// The buttons are placed from the right edge leftwards, each starting from its neighbour. A
// missing close button gets width 0, so the next one moves up to the edge.
QRect TCommonFormSkin::CloseRect() const {
    int W = form_ ? form_->width() : 0;
    int cw = HasIcon(Qt::WindowCloseButtonHint) ? CloseNormalImg.Width() : 0;
    return QRect(W - cw, 0, cw, CloseNormalImg.Height());
}

QRect TCommonFormSkin::MaxRect() const {
    QRect c = CloseRect();
    // Without a maximise button the close rectangle is passed on, and the minimise button then
    // sits directly beside it. With a form 400 wide and pictures 30 wide, minimise starts at 340
    // instead of 310.
    if (!HasIcon(Qt::WindowMaximizeButtonHint)) return c;
    return QRect(c.left() - MaxNormalImg.Width(), c.top(), MaxNormalImg.Width(), c.height());
}

// Does not ask whether the form has a minimise button; callers check HasIcon before using the
// result.
QRect TCommonFormSkin::MinRect() const {
    QRect m = MaxRect();
    return QRect(m.left() - MinNormalImg.Width(), m.top(), MinNormalImg.Width(), m.height());
}

// Cuts the resize margin off the top of a button, and off the right of the close button, so the
// form can still be sized along those edges. The bottom edge of the rectangle stays where it is.
QRect TCommonFormSkin::HitRect(QRect r, bool isClose) const {
    r.setTop(hitMargin_);
    if (isClose) r.setWidth(r.width() - hitMargin_);
    return r;
}

// The first match wins: buttons, then sizing edges, then the title. With a form of 400 by 300 and
// a margin of 4, the point (398, 2) is the top right corner, since the close button's hit area
// leaves those pixels out. A maximised form has no sizing edges, so its top rows count as title.
int TCommonFormSkin::HitTest(QPoint p) const {
    if (!form_) return HTNOWHERE;
    const int W = form_->width(), H = form_->height(), m = hitMargin_;
    if (HasIcon(Qt::WindowMinimizeButtonHint) && HitRect(MinRect(), false).contains(p)) return HTMINBUTTON;
    if (HasIcon(Qt::WindowMaximizeButtonHint) && HitRect(MaxRect(), false).contains(p)) return HTMAXBUTTON;
    if (HasIcon(Qt::WindowCloseButtonHint) && HitRect(CloseRect(), true).contains(p)) return HTCLOSE;
    if (!Maximised()) {
        auto in = [&](int l, int t, int r, int b) { return p.x() >= l && p.x() < r && p.y() >= t && p.y() < b; };
        if (in(0, 0, m, m)) return HTTOPLEFT;
        if (in(m, 0, W - m, m)) return HTTOP;
        if (in(W - m, 0, W, m)) return HTTOPRIGHT;
        if (in(W - m, m, W, H - m)) return HTRIGHT;
        if (in(W - m, H - m, W, H)) return HTBOTTOMRIGHT;
        if (in(m, H - m, W - m, H)) return HTBOTTOM;
        if (in(0, H - m, m, H)) return HTBOTTOMLEFT;
        if (in(0, m, m, H - m)) return HTLEFT;
    }
    if (p.x() >= 0 && p.x() < W && p.y() >= 0 && p.y() < titleHeight_) return HTCAPTION;
    return HTCLIENT;
}

// Marks the button under the pointer and clears the other two, so at most one is hovered. Leaving
// a button for a place with none is not noticed here; the poll started below finds that.
void TCommonFormSkin::NcMouseMove(QPoint pos) {
    lastMouse_ = pos;
    struct B {
        Qt::WindowType icon;
        QRect r;
        bool close;
        bool* hover;
    } buttons[] = {{Qt::WindowMinimizeButtonHint, MinRect(), false, &MinHover},
                   {Qt::WindowMaximizeButtonHint, MaxRect(), false, &MaxHover},
                   {Qt::WindowCloseButtonHint, CloseRect(), true, &CloseHover}};
    for (B& b : buttons) {
        if (!HasIcon(b.icon) || !HitRect(b.r, b.close).contains(pos)) continue;
        for (B& o : buttons)
            if (&o != &b) *o.hover = false;
        if (!*b.hover) {
            *b.hover = true;
            RepaintFrame();
            hoverTimer_.start();
            return;
        }
    }
}

void TCommonFormSkin::HoverTimerTick() {
    QPoint pos = form_ ? form_->mapFromGlobal(QCursor::pos()) : lastMouse_;
    // Once the pointer is off the form the last known position counts. The Leave event sets it to
    // (-1, -1), which lies outside the buttons and so ends the hover.
    if (!form_ || !form_->underMouse()) pos = lastMouse_;
    struct B {
        QRect r;
        bool close;
        bool* hover;
    } buttons[] = {{CloseRect(), true, &CloseHover}, {MaxRect(), false, &MaxHover}, {MinRect(), false, &MinHover}};
    for (B& b : buttons)
        if (*b.hover && !HitRect(b.r, b.close).contains(pos)) {
            *b.hover = false;
            // One stop is enough, because no second button can be hovered at the same time.
            hoverTimer_.stop();
            RepaintFrame();
        }
}

void TCommonFormSkin::NcButtonDown(int code) {
    switch (code) {
        case HTMINBUTTON: MinDown = true; break;
        case HTMAXBUTTON: MaxDown = true; break;
        case HTCLOSE: CloseDown = true; break;
        default: return;
    }
    // With the mouse grabbed, the release reaches this form even when the pointer has left it, so
    // a pressed button cannot get stuck. ButtonUp gives the grab back.
    if (form_) form_->grabMouse();
    RepaintFrame();
}

// A button acts only when the release falls on the button that was pressed; a release elsewhere
// cancels the press. The grab and the flag are cleared before the command runs, because closing or
// resizing the form runs further handlers.
void TCommonFormSkin::ButtonUp(QPoint p) {
    auto release = [this] {
        if (form_) form_->releaseMouse();
    };
    if (HasIcon(Qt::WindowMinimizeButtonHint) && MinRect().contains(p) && MinDown) {
        release();
        MinDown = false;
        RepaintFrame();
        SysCommand(SC_MINIMIZE);
    } else if (HasIcon(Qt::WindowMaximizeButtonHint) && MaxRect().contains(p) && MaxDown) {
        release();
        MaxDown = false;
        SysCommand(Maximised() ? SC_RESTORE : SC_MAXIMIZE);
    } else if (HasIcon(Qt::WindowCloseButtonHint) && CloseRect().contains(p) && CloseDown) {
        release();
        CloseDown = false;
        RepaintFrame();
        SysCommand(SC_CLOSE);
    } else if (MinDown || MaxDown || CloseDown) {
        release();
        MinDown = MaxDown = CloseDown = false;
        RepaintFrame();
    }
}

void TCommonFormSkin::NcDoubleClick(QPoint p) {
    if (form_ && p.x() >= 0 && p.x() < form_->width() && p.y() >= 0 && p.y() < titleHeight_)
        SysCommand(Maximised() ? SC_RESTORE : SC_MAXIMIZE);
}

void TCommonFormSkin::SysCommand(int cmd) {
    // Recorded before the form is tested, so a command is noted even when there is no form to
    // carry it out.
    sysCommands_.push_back(cmd);
    if (!form_) return;
    switch (cmd) {
        case SC_MINIMIZE: form_->showMinimized(); break;
        case SC_MAXIMIZE: form_->showMaximized(); break;
        case SC_RESTORE: form_->showNormal(); break;
        case SC_CLOSE: form_->close(); break;
        default: break;
    }
    // The window state may have changed, and a maximised form must lose its rounded mask.
    Shape();
}

void TCommonFormSkin::RepaintFrame() {
    if (form_) form_->update(QRect(0, 0, form_->width(), titleHeight_ + borderWidth_));
    if (form_) form_->update();
}

// Draws the title strip and the top of the border into an image, titleHeight_ + borderWidth_ high.
// Later steps cover earlier ones, so the border comes last.
QImage TCommonFormSkin::RenderFrame() const {
    const int W = form_ ? form_->width() : 0, bw = borderWidth_, th = titleHeight_;
    // At least one pixel wide, because an image of width 0 cannot be painted on.
    QImage bmp(std::max(W, 1), th + bw, QImage::Format_RGB32);
    bmp.fill(ToQColor(titleColor_));
    if (TitleImage.Empty()) return bmp;
    QPainter p(&bmp);
    // Unstretched, a title picture narrower than the form leaves the fill colour showing to its
    // right, the same colour its right edge fades into.
    if (StretchTitle) p.drawImage(QRect(0, bw, W, th), TitleImage.Image());
    else p.drawImage(QPoint(0, bw), TitleImage.Image(), QRect(0, 0, W, th));
    if (HasIcon(Qt::WindowCloseButtonHint)) {
        QIcon icon = QApplication::windowIcon();
        QImage img = icon.isNull() ? DrawGlyph(Glyph::TitleIcon, GlyphState::Normal, 16, 16)
                                   : icon.pixmap(16, 16).toImage();
        p.drawImage(QRect(6, 6, 16, 16), img);
    }
    QFont f = form_ ? form_->font() : QFont();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text leaves 26 pixels for the icon and 120 for the buttons, but keeps at least 10: a
    // form 400 wide gives it 254, one 140 wide gives 10.
    p.drawText(QRect(26, 6, std::max(W - 26 - 120, 10), th - 6), Qt::AlignLeft | Qt::AlignTop,
               form_ ? form_->windowTitle() : QString());
    auto button = [&](bool has, QRect r, const TMyPNGObject& down, const TMyPNGObject& hover,
                      const TMyPNGObject& normal, bool isDown, bool isHover) {
        if (!has) return;
        const TMyPNGObject& pic = isDown ? down : isHover ? hover : normal;
        // A hovered button is drawn one pixel higher than a resting or pressed one, so it seems to
        // lift and then sink when pressed.
        int y = isDown || !isHover ? bw + 1 : bw;
        p.drawImage(QPoint(r.left(), y), pic.Image());
    };
    bool maxed = Maximised();
    button(HasIcon(Qt::WindowMinimizeButtonHint), MinRect(), MinDownImg, MinHoverImg, MinNormalImg, MinDown, MinHover);
    button(HasIcon(Qt::WindowMaximizeButtonHint), MaxRect(), maxed ? RestoreDownImg : MaxDownImg,
           maxed ? RestoreHoverImg : MaxHoverImg, maxed ? RestoreNormalImg : MaxNormalImg, MaxDown, MaxHover);
    button(HasIcon(Qt::WindowCloseButtonHint), CloseRect(), CloseDownImg, CloseHoverImg, CloseNormalImg, CloseDown,
           CloseHover);
    QColor bc = ToQColor(borderColor_);
    p.fillRect(0, 0, W, bw, bc);
    p.fillRect(0, 0, bw, th + bw, bc);
    p.fillRect(W - bw, 0, bw, th + bw, bc);
    return bmp;
}

// Puts the rendered strip on top and adds the rest of the border. With height 300, title 28 and
// border 2, the sides run from row 28 to 297 and the bottom line takes rows 298 and 299.
void TCommonFormSkin::PaintNonClient(QPainter& p) const {
    if (TitleImage.Empty() || !form_) return;
    const int W = form_->width(), H = form_->height(), bw = borderWidth_, th = titleHeight_;
    p.drawImage(0, 0, RenderFrame());
    QColor bc = ToQColor(borderColor_);
    p.fillRect(0, th, bw, H - bw - th, bc);
    p.fillRect(W - bw, th, bw, H - bw - th, bc);
    p.fillRect(0, H - bw, W, bw, bc);
}

void TCommonFormSkin::PaintClient(QPainter& p, const QRect& r) const {
    if (showClientImage_) {
        p.fillRect(r, ToQColor(clientColor_));
        // The source offset continues the picture where the title ends. With title 28 and border
        // 2, the title shows picture row 27 at form row 29, and the client area starts with
        // picture row 28 at form row 30. The fill beneath hides where the faded picture stops.
        p.drawImage(r.topLeft(), ClientImage.Image(), QRect(borderWidth_, titleHeight_, r.width(), r.height()));
    } else {
        p.fillRect(QRect(0, 0, r.width(), r.height()), form_ ? form_->palette().color(QPalette::Window) : Qt::white);
    }
}

// Rounds the corners of a form in its normal state through a mask, and removes the mask in other
// states so that the corners are filled. A mask does not follow the form's size, so this must run
// again after a resize.
void TCommonFormSkin::Shape() {
    if (!form_ || !InEffect() || !active_) return;
    if (form_->windowState() == Qt::WindowNoState) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, form_->width() + 1, form_->height() + 1), 2.5, 2.5);
        form_->setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        form_->clearMask();
    }
}

void TCommonFormSkin::ClientImageChanged() {
    auto keep = ClientImage.OnChange;
    // FadePngEdges writes its result back into this same picture; with the handler attached that
    // could lead straight back here. The empty catch lets the handler be restored after a failure
    // too.
    ClientImage.OnChange = nullptr;
    try {
        clientColor_ = FadePngEdges(ClientImage);
        if (form_) {
            form_->update();
            for (QWidget* w : form_->findChildren<QWidget*>())
                if (w->isVisible()) w->update();
        }
    } catch (...) {
    }
    ClientImage.OnChange = keep;
}

// Repaints without fading: a new title picture is faded by UpdateTitleBmp, which knows when it is
// fully loaded.
void TCommonFormSkin::TitleImageChanged() {
    auto keep = TitleImage.OnChange;
    TitleImage.OnChange = nullptr;
    RepaintFrame();
    TitleImage.OnChange = keep;
}

// The file's suffix, in either case, chooses the reader. A picture that cannot be decoded throws,
// and both callers turn that into a logged false.
bool TCommonFormSkin::LoadPicture(TMyPNGObject& target, const std::string& fileName) {
    QString ext = QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
    if (ext == QLatin1String("bmp")) {
        QImage img(QString::fromStdString(fileName));
        if (img.isNull()) throw std::runtime_error("not a bitmap: " + fileName);
        target.AssignImage(img, lumaskin::COLOR_RGB);
    } else if (ext == QLatin1String("png")) {
        if (!target.LoadFromFile(fileName)) throw std::runtime_error("not a PNG picture: " + fileName);
    }
    return true;
}

bool TCommonFormSkin::UpdateClientBmp(const std::string& fileName, bool withTitle) {
    try {
        if (!QFile::exists(QString::fromStdString(fileName))) return false;
        LoadPicture(ClientImage, fileName);
        if (withTitle) {
            // Must come after the load, since clientColor_ is set by ClientImageChanged, the
            // picture's change handler.
            titleColor_ = clientColor_;
            TitleImage.AssignImage(ClientImage.Image().copy(0, 0, ClientImage.Width(), titleHeight_));
        }
        return true;
    } catch (const std::exception& e) {
        winsys::DebugOutput(std::string("[TCommonFormSkin.UpdateClientBmp]") + e.what());
        return false;
    }
}

bool TCommonFormSkin::UpdateTitleBmp(const std::string& fileName, bool stretch) {
    try {
        if (!QFile::exists(QString::fromStdString(fileName))) return false;
        // Set before loading, so that a repaint caused by the new picture already uses the right
        // mode.
        StretchTitle = stretch;
        LoadPicture(TitleImage, fileName);
        auto keep = TitleImage.OnChange;
        TitleImage.OnChange = nullptr;
        titleColor_ = FadePngEdges(TitleImage);
        TitleImage.OnChange = keep;
        RepaintFrame();
        return true;
    } catch (const std::exception& e) {
        winsys::DebugOutput(std::string("[TCommonFormSkin.UpdateTitleBmp]") + e.what());
        return false;
    }
}

// Raises the form from transparent to opaque in eleven short steps, or at once when animation is
// off. Events keep running between the steps, so the form is disabled meanwhile to take no input,
// and its earlier enabled state is put back at the end.
void TCommonFormSkin::FadeIn() {
    if (!form_) return;
    form_->setWindowOpacity(0.0);
    bool was = form_->isEnabled();
    // Disabling the form takes the focus from its field; it gets it back.
    QPointer<QWidget> focus = form_->focusWidget();
    form_->setEnabled(false);
    form_->setWindowOpacity(10 / 255.0);
    if (shadow_) shadow_->SetShadowActive(true);
    try {
        if (animate_)
            for (int p = 0; p <= 100; p += 10) {
                // The product is cut to a whole step of 255: at p = 10 it is 25 / 255. Full
                // opacity is set after the loop, whatever the last step gave.
                form_->setWindowOpacity(int(2.55 * p) / 255.0);
                DelayProcessMessages(1);
                // An event handled during the wait may have destroyed the form.
                if (!form_) return;
            }
    } catch (...) {
    }
    form_->setWindowOpacity(1.0);
    form_->setEnabled(was);
    if (focus && focus->isEnabled()) focus->setFocus();
}

void TCommonFormSkin::FadeOut() {
    if (!form_) return;
    form_->setWindowOpacity(1.0);
    bool was = form_->isEnabled();
    form_->setEnabled(false);
    // The shadow is switched off rather than freed, so that the form shows
    // it again when it is shown again.
    if (shadow_) shadow_->SetShadowActive(false);
    try {
        if (animate_) {
            // Six steps from 100 down to 0, about twice as fast as fading in. Without animation
            // the opacity stays at 1; FadeIn sets it to 0 itself before the next show.
            for (int p = 100; p >= 0; p -= 20) {
                form_->setWindowOpacity(int(2.55 * p) / 255.0);
                DelayProcessMessages(1);
                if (!form_) return;
            }
            form_->setWindowOpacity(0.0);
        }
    } catch (...) {
    }
    form_->setEnabled(was);
}

void TCommonFormSkin::ShowTimerTick() {
    showTimer_.stop();
    FadeIn();
}

// A form shown inside another control does not fade; an owned top-level
// window (a dialog over its owner has a parent widget) does.
void TCommonFormSkin::DoFormShow() {
    // FadeIn processes events while it runs, so it is left to the timer and starts after the show
    // event has been dealt with.
    if (form_->isWindow()) showTimer_.start();
}

void TCommonFormSkin::DoFormHide() {
    // A form hidden again within the timer's 10 ms must not start fading in afterwards.
    showTimer_.stop();
    if (form_->isWindow()) FadeOut();
}

// Returning true keeps an event from the form; events of other objects, or while the skin is not
// in effect, pass through untouched.
bool TCommonFormSkin::eventFilter(QObject* o, QEvent* e) {
    if (o != form_ || !InEffect()) return false;
    return SkinWndProc(e);
}

bool TCommonFormSkin::SkinWndProc(QEvent* e) {
    switch (e->type()) {
        case QEvent::Paint: {
            QPainter p(form_);
            const int bw = borderWidth_, th = titleHeight_;
            PaintClient(p, QRect(bw, th + bw, form_->width() - 2 * bw, form_->height() - th - 2 * bw));
            PaintNonClient(p);
            // The paint event ends here, otherwise the form's own painting would cover the skin.
            return true;
        }
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            Shape();
            RepaintFrame();
            return false;
        case QEvent::MouseMove: {
            QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
            // While a title button is held down, moves are swallowed: neither hover marks nor the
            // cursor change until the release.
            if (MinDown || MaxDown || CloseDown) return true;
            NcMouseMove(pos);
            int code = HitTest(pos);
            Qt::CursorShape shape = Qt::ArrowCursor;
            if (code == HTLEFT || code == HTRIGHT) shape = Qt::SizeHorCursor;
            else if (code == HTTOP || code == HTBOTTOM) shape = Qt::SizeVerCursor;
            else if (code == HTTOPLEFT || code == HTBOTTOMRIGHT) shape = Qt::SizeFDiagCursor;
            else if (code == HTTOPRIGHT || code == HTBOTTOMLEFT) shape = Qt::SizeBDiagCursor;
            form_->setCursor(shape);
            return false;
        }
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton) return false;
            QPoint pos = me->position().toPoint();
            int code = HitTest(pos);
            // A press only marks the button and grabs the mouse; the command waits for the release
            // in ButtonUp.
            if (code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE) {
                NcButtonDown(code);
                return true;
            }
            if (code == HTCAPTION) {
                // From where the press was: the pointer may have moved on
                // by the time the press is read.
                if (!Maximised()) StartWindowDrag(form_, me->globalPosition().toPoint());
                return true;
            }
            // Equal minimum and maximum sizes mark a form of fixed size. A press on its edge is
            // still consumed but starts no sizing.
            bool sizeable = form_->minimumSize() != form_->maximumSize();
            Qt::Edges edges;
            // The four tests add up, so a corner gives two edges: HTTOPLEFT sets left here and top
            // further down, and both sides are then sized together.
            if (code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
            if (code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
            if (code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT) edges |= Qt::TopEdge;
            if (code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
            if (edges) {
                if (sizeable) StartWindowDrag(form_, me->globalPosition().toPoint(), edges);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                ButtonUp(static_cast<QMouseEvent*>(e)->position().toPoint());
            return false;
        case QEvent::MouseButtonDblClick:
            NcDoubleClick(static_cast<QMouseEvent*>(e)->position().toPoint());
            return false;
        case QEvent::Leave:
            // The pointer left the form (perhaps faster than one move past a
            // button's edge): the hover poll finds it outside every button.
            lastMouse_ = QPoint(-1, -1);
            return false;
        case QEvent::Show:
            DoFormShow();
            return false;
        case QEvent::Hide:
            DoFormHide();
            return false;
        default: return false;
    }
}

}  // namespace kit
