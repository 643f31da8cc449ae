// The custom hint window and its layout.
#include "subapp/views/framework/custom_hint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/display_compositing.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

namespace {

// Replaces the tool tips of the process with a self-drawn bubble. SetAppHintClass installs an
// application-wide event filter that follows the pointer, waits out the pause and passes the tip
// to ActivateHint. That breaks the text into lines counted in GBK bytes, places the box below or
// above the pointer, draws it into an image and mixes it with the screen behind. The settings form
// made with each hint window overwrites the shared pauses and supplies the fonts and some of the
// colours.
constexpr size_t kLineBytes = 54;
// Milliseconds, in force until the first settings form is built; its constructor then sets 100
// here and 600000 for the hide pause.
int g_hintPause = 500;
int g_hintHidePause = 60000;

QLabel* SettingLabel(QWidget* owner, const char* name, const char* caption, vcl::TColor color) {
    auto* l = new QLabel(QString::fromUtf8(caption), owner);
    l->setObjectName(QString::fromLatin1(name));
    // The colour is kept as a number beside the palette, so FontColorOf gets the exact value back
    // without converting a QColor.
    l->setProperty("FontColor", static_cast<uint>(color));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, vcl::ToQColor(color));
    l->setPalette(p);
    return l;
}

// Blanks around the number are ignored, but any other extra character gives the fallback.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Whether the byte at index starts a double-byte character of the line.
std::vector<bool> LeadBytes(const std::string& gbk) {
    // The second byte of a character can also be 0x81 or more, so a byte can be judged only by
    // scanning from the line's start. D6 D0 41 gives true, false, false; a lone high byte at the
    // end is not marked.
    std::vector<bool> lead(gbk.size(), false);
    for (size_t i = 0; i < gbk.size(); ++i) {
        if (static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size()) {
            lead[i] = true;
            ++i;
        }
    }
    return lead;
}

// The process's tool tips shown in the custom hint while it is on. A widget
// with a tip shows it once the pointer rested on it for the settings' hint
// pause, not after the style's longer wake-up; the tool tip event that comes
// later for the same widget then changes nothing.
class THintRouter : public QObject {
public:
    THintRouter() {
        // The hint window and its settings (the pauses) exist from the switch on.
        window_ = new TCustomHint();
        wake_.setSingleShot(true);
        QObject::connect(&wake_, &QTimer::timeout, this, [this] { Wake(); });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            auto* w = qobject_cast<QWidget*>(o);
            const QString text = w ? w->toolTip() : QString();
            // False lets the event go on to the widget, which may answer it itself; the true
            // returns below keep Qt's own tip from showing.
            if (!w || text.isEmpty()) return false;
            // The hint is settled here, so the running pause must not bring it up a second time.
            wake_.stop();
            if (window_ && window_->isVisible() && shownFor_ == w) return true;
            if (OtherModuleShows()) return true;
            Show(w, static_cast<const QHelpEvent*>(e)->globalPos());
            return true;
        }
        if (e->type() == QEvent::Enter) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->toolTip().isEmpty() && w->isEnabled()) {
                pending_ = w;
                pointer_ = static_cast<const QEnterEvent*>(e)->globalPosition().toPoint();
                // Starting a running timer restarts it, so entering another widget with a tip
                // begins a new pause.
                wake_.start(TCustomHint::HintPause());
            }
            return false;
        }
        if (e->type() == QEvent::MouseMove && o == pending_) {
            // Qt sends moves without a pressed button only to widgets with mouse tracking; for the
            // others the position of entry stays.
            pointer_ = static_cast<const QMouseEvent*>(e)->globalPosition().toPoint();
            return false;
        }
        if (e->type() == QEvent::Leave || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress ||
            e->type() == QEvent::Wheel || e->type() == QEvent::Hide) {
            const bool own = e->type() == QEvent::Leave || e->type() == QEvent::Hide;
            // Leave and Hide stop the pause only when they come from the pending widget, while a
            // press, key or wheel stops it wherever it happens.
            if (!own || o == pending_) wake_.stop();
            // Hide is left out here, since HideHint itself causes such an event when the window
            // goes.
            if (window_ && e->type() != QEvent::Hide) window_->HideHint();
        }
        return false;
    }
    // The window has no parent, so the router has to free it; the guarded pointer is null if it is
    // already gone.
    ~THintRouter() override { delete window_; }

private:
    void Show(QWidget* w, QPoint at) {
        if (!window_) window_ = new TCustomHint();
        shownFor_ = w;
        window_->ActivateHint(at + QPoint(0, 16), w->toolTip(), w->window());
    }
    // The pause is over: the tip of the widget the pointer still rests on.
    void Wake() {
        QWidget* w = pending_;
        // The widget may have been destroyed, hidden or stripped of its tip during the pause; a
        // destroyed one reads as null.
        if (!w || !w->isVisible() || w->toolTip().isEmpty()) return;
        if (!QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(pointer_)) return;
        if (OtherModuleShows()) return;
        Show(w, pointer_);
    }
    // Every view module keeps its own router; the one whose pause ended
    // first shows the tip, the others leave it, also when the style's tool
    // tip event comes to them later.
    bool OtherModuleShows() const {
        // Other modules' windows are known only by the object name that the TCustomHint
        // constructor sets, so that name must stay the same in both places.
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != window_ && other->objectName() == QLatin1String("CustomHint") && other->isVisible())
                return true;
        return false;
    }
    QPointer<TCustomHint> window_;
    QPointer<QWidget> pending_, shownFor_;
    QPoint pointer_;   // where the pointer was last seen over the pending widget
    QTimer wake_;
};

THintRouter* g_router = nullptr;

}  // namespace

// ---- settings form -----------------------------------------------------------

Tfrm_GSDKDJHint::Tfrm_GSDKDJHint(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("frm_GSDKDJHint"));
    lbl_Font = SettingLabel(this, "lbl_Font", "HintFont", vcl::clWhite);
    lbl_Font->setFont(kit::MakeFont("微软雅黑", 13, true));
    lbl_BorderColor = SettingLabel(this, "lbl_BorderColor", "BorderColor", 13339716);
    lbl_BgkColor = SettingLabel(this, "lbl_BgkColor", "BackgroundColor", 13411718);
    lbl_ng_Font = SettingLabel(this, "lbl_ng_Font", "HintFont", 7237230);
    lbl_ng_Font->setFont(kit::MakeFont("微软雅黑", 19, true));
    lbl_ng_BorderColor = SettingLabel(this, "lbl_ng_BorderColor", "BorderColor", 11064001);
    lbl_ng_BgkColor = SettingLabel(this, "lbl_ng_BgkColor", "BackgroundColor", vcl::clWhite);
    edt_HintPause = new QLineEdit(QStringLiteral("100"), this);
    edt_HintPause->setObjectName(QStringLiteral("edt_HintPause"));
    edt_HHPause = new QLineEdit(QStringLiteral("600000"), this);
    edt_HHPause->setObjectName(QStringLiteral("edt_HHPause"));
    // An explicitly hidden child stays hidden when its parent is shown; without this the form
    // would appear inside the hint window.
    hide();
    g_hintHidePause = NumberOr(edt_HHPause->text(), 60000);
    g_hintPause = NumberOr(edt_HintPause->text(), 500);
}

vcl::TColor Tfrm_GSDKDJHint::FontColorOf(const QLabel* l) {
    return l ? static_cast<vcl::TColor>(l->property("FontColor").toUInt()) : 0;
}

// ---- layout and drawing ------------------------------------------------------------

THintLayout LayoutHintText(const std::string& utf8, int unitWidth, int unitHeight,
                           const std::function<int(const std::string&)>& textWidth) {
    THintLayout out;
    // A tenth of the height, rounded down, goes between lines: height 19 gives 20. DrawHintBubble
    // steps by the same formula, and the two must agree for the text to fit its box.
    const int pitch = unitHeight + static_cast<int>(unitHeight * 0.1);
    const bool hasBreak = utf8.find('\n') != std::string::npos;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        std::string gbk = winsys::Utf8ToGbk(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Text with CR LF breaks leaves a CR at the end of each line.
        if (!gbk.empty() && gbk.back() == '\r') gbk.pop_back();
        // Break the line after 54 bytes, or 53 when a character would be cut.
        while (gbk.size() > kLineBytes) {
            const std::vector<bool> lead = LeadBytes(gbk);
            // With double-byte characters alone, byte 53 is a second half and the cut falls at 54,
            // after 27 characters. One ASCII letter in front shifts them, byte 53 becomes a first
            // half, and the cut falls at 53.
            const size_t cut = lead[kLineBytes - 1] ? kLineBytes - 1 : kLineBytes;
            out.lines.push_back(winsys::GbkToUtf8(gbk.substr(0, cut)));
            gbk.erase(0, cut);
        }
        // An empty line is kept too, so blank lines in the text take up their height.
        out.lines.push_back(winsys::GbkToUtf8(gbk));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const size_t bytes = winsys::GbkLength(utf8);
    if (hasBreak) {
        out.width = 27 * unitWidth;
        out.height = pitch * static_cast<int>(out.lines.size());
    } else if (bytes <= kLineBytes - 1) {
        // Without a measuring function two bytes count as one unit: 10 bytes at unit width 14 give
        // 70.
        out.width = textWidth ? textWidth(utf8) : unitWidth * static_cast<int>(bytes) / 2;
        out.height = unitHeight;
    } else {
        out.width = 27 * unitWidth + unitWidth / 2;
        out.height = pitch * static_cast<int>((bytes + kLineBytes - 1) / kLineBytes);
    }
    return out;
}

THintPlacement PlaceHint(QPoint proposed, QSize box, const QRect& desktop) {
    THintPlacement p;
    p.box = QRect(QPoint(proposed.x() - box.width() / 2, proposed.y()), box);
    if (p.box.bottom() > desktop.bottom()) {
        // For a proposed y of 1000, a height of 58 and a desktop ending at 1039, the box would
        // reach 1057, so its top moves to 1000 - 73 = 927.
        p.box.moveTop(p.box.top() - (box.height() + 15));
        p.pointerOnTop = false;
        p.textTop = 15;
    }
    return p;
}

QImage DrawHintBubble(const THintLayout& layout, bool pointerOnTop, bool taxManagement, const QFont& font,
                      vcl::TColor borderColor, vcl::TColor fillColor) {
    // The margins of 30 and 39 are repeated in ActivateHint for the window's size; a change must
    // be made in both.
    QImage img(layout.width + 30, layout.height + 39, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Room for the pointer is left on its side: a layout of 100 by 20 gives an image of 130 by 59
    // and, with the pointer on top, a body of 124 by 46 at (2, 11).
    const QRectF body(2, pointerOnTop ? 11 : 2, img.width() - 2 - 4, img.height() - (pointerOnTop ? 11 + 2 : 2 + 13));
    QPainterPath path;
    path.addRoundedRect(body, 2, 2);
    const qreal cx = img.width() / 2.0;
    QPainterPath pointer;
    if (pointerOnTop) {
        // The pointer reaches half a pixel into the body, so that united() merges both into one
        // outline with no line between them.
        pointer.moveTo(cx - 8, body.top() + 0.5);
        pointer.lineTo(cx, body.top() - 9);
        pointer.lineTo(cx + 8, body.top() + 0.5);
    } else {
        pointer.moveTo(cx - 8, body.bottom() - 0.5);
        pointer.lineTo(cx, body.bottom() + 9);
        pointer.lineTo(cx + 8, body.bottom() - 0.5);
    }
    pointer.closeSubpath();
    path = path.united(pointer);
    p.setPen(QPen(vcl::ToQColor(borderColor), 1));
    p.setBrush(vcl::ToQColor(fillColor));
    p.drawPath(path);
    p.setFont(font);
    p.setPen(vcl::ToQColor(taxManagement ? 7237230 : 3355443));
    const QFontMetrics fm(font);
    const int unitHeight = fm.height();
    const int pitch = unitHeight + static_cast<int>(unitHeight * 0.1);
    // Either way the text starts 13 pixels below the body's top: 11 + 13 or 2 + 13.
    int y = pointerOnTop ? 24 : 15;
    for (const std::string& line : layout.lines) {
        p.drawText(QRect(15, y, img.width() - 15, unitHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(line));
        y += pitch;
    }
    return img;
}

// ---- the window ---------------------------------------------------------------------

TCustomHint::TCustomHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("CustomHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Opaque: a display without compositing shows a translucent window's
    // clear pixels black; the bitmap carries what lies behind instead.
    settings_ = new Tfrm_GSDKDJHint(this);
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, [this] { HideHint(); });
}

TCustomHint::~TCustomHint() = default;

void TCustomHint::SetAppHintClass(bool on) {
    if (!qApp) return;
    // Hints go off first; the new class takes over when they come back on.
    QToolTip::hideText();
    // The old router goes even when hints are being switched on again, so two filters are never
    // installed at once. The new one starts with a fresh window and settings.
    if (g_router) {
        qApp->removeEventFilter(g_router);
        delete g_router;
        g_router = nullptr;
    }
    if (on) {
        g_router = new THintRouter();
        qApp->installEventFilter(g_router);
    }
}

bool TCustomHint::CustomHintsOn() { return g_router != nullptr; }
int TCustomHint::HintPause() { return g_hintPause; }
int TCustomHint::HintHidePause() { return g_hintHidePause; }

void TCustomHint::ActivateHint(QPoint proposed, const QString& text, QWidget* under) {
    const bool tax = IsTaxManagementMode();
    const QFont font = tax ? settings_->lbl_ng_Font->font() : settings_->lbl_Font->font();
    const QFontMetrics fm(font);
    // One full-width character is the unit of the layout; it takes two GBK bytes, so a line of 54
    // bytes is 27 units wide.
    const int w = fm.horizontalAdvance(QStringLiteral("中"));
    const int h = fm.height();
    const THintLayout layout = LayoutHintText(text.toStdString(), w, h, [&fm](const std::string& s) {
        return fm.horizontalAdvance(QString::fromStdString(s));
    });
    const QSize size(layout.width + 30, layout.height + 39);
    const QScreen* screen = QGuiApplication::screenAt(proposed);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const THintPlacement place = PlaceHint(proposed, size, desktop);
    pointerOnTop_ = place.pointerOnTop;
    const vcl::TColor border = tax ? Tfrm_GSDKDJHint::FontColorOf(settings_->lbl_ng_BorderColor) : 15262947;
    const vcl::TColor fill = tax ? Tfrm_GSDKDJHint::FontColorOf(settings_->lbl_ng_BgkColor) : vcl::clWhite;
    try {
        bitmap_ = DrawHintBubble(layout, pointerOnTop_, tax, font, border, fill);
    } catch (const std::exception& e) {
        // bitmap_ keeps its former picture when drawing fails, and the hint is still shown.
        svcbase::LogMessage(std::string("[TDrawHint.HintTextOut]") + e.what());
    }
    // The screen under the box, so that the rounded corners show it.
    shown_ = kit::PictureBehind(place.box, this, under);
    QPainter p(&shown_);
    p.drawImage(0, 0, bitmap_);
    p.end();
    setGeometry(place.box);
    show();
    raise();
    update();
    // Restarts a countdown left over from an earlier hint, which would otherwise hide this one too
    // soon. HideHint can therefore leave the timer running.
    hideTimer_->start(HintHidePause());
}

void TCustomHint::HideHint() { hide(); }

void TCustomHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Until the first ActivateHint has filled shown_, the plain bitmap stands in.
    p.drawImage(0, 0, shown_.isNull() ? bitmap_ : shown_);
}

}  // namespace viewfw
