// The splash window of the start-up.
#include "portal/shell/splash/splash_form.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/controls.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/splash/splash_status.h"

namespace harrowport {
namespace {

QPointer<Tfrm_PngSplashStatus> g_splashForm;

QFont SplashTextFont() { return kit::MakeFont("微软雅黑", 14, true); }

// The main window while it shows: the window of the page panel that Basalt
// names the main window's parent form.
QWidget* ShownMainWindow() {
    const winsys::HWND panel = basalt::GetgsMainFrameParentForm();
    if (!panel) return nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (!v.isValid() || v.toULongLong() != panel) continue;
        QWidget* main = w->window();
        return main->isVisible() && !main->isMinimized() ? main : nullptr;
    }
    return nullptr;
}

// A dialog that asks the clerk something closes the splash as it opens: the
// splash stays on top of every window, and a window manager keeps it over
// the dialog's buttons. The start-up's next status shows it again.
class TSplashGivesWay : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && g_splashForm && o->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(o);
            if (dialog && dialog->isWindow() &&
                (dialog->isModal() || dialog->windowModality() != Qt::NonModal)) {
                Tfrm_PngSplashStatus* splash = g_splashForm.data();
                g_splashForm = nullptr;
                splash->hide();
                splash->deleteLater();
            }
        }
        return false;
    }
};

}  // namespace

QRect SplashAnchor() {
    if (QWidget* main = ShownMainWindow()) return vcl::ShownFrame(main);
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

Tfrm_PngSplashStatus::Tfrm_PngSplashStatus(QWidget* parent) : QWidget(parent) {
    setObjectName("frm_PngSplashStatus");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kWidth, kHeight);
    timer_.setInterval(40);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        SetBandPosition((band_ + 6) % BarRect().width());
    });
    timer_.start();
}

void Tfrm_PngSplashStatus::SetStatusText(const QString& text) {
    text_ = text;
    update();
}

void Tfrm_PngSplashStatus::SetBandPosition(int x) {
    band_ = x;
    update();
}

QRect Tfrm_PngSplashStatus::TextRect() { return QRect(20, 88, kWidth - 40, 28); }

QRect Tfrm_PngSplashStatus::BarRect() { return QRect(20, kHeight - 28, kWidth - 40, kBarHeight); }

QString Tfrm_PngSplashStatus::LaidOutText() const {
    return QFontMetrics(SplashTextFont()).elidedText(text_, Qt::ElideRight, TextRect().width());
}

QImage Tfrm_PngSplashStatus::Render() const {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    img.fill(kBackColor);
    QPainter p(&img);
    p.setPen(QColor::fromRgb(kBorderColor));
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    p.setFont(kit::MakeFont("微软雅黑", 22, true, true));
    p.setPen(QColor::fromRgb(kBorderColor));
    p.drawText(QRect(20, 24, kWidth - 40, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mirova"));
    p.setFont(SplashTextFont());
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter, LaidOutText());
    QRect bar = BarRect();
    p.fillRect(bar, QColor::fromRgb(kTrackColor));
    // The band wraps round the bar's end.
    int x = bar.left() + band_;
    int first = std::min(kBandWidth, bar.right() + 1 - x);
    p.fillRect(QRect(x, bar.top(), first, bar.height()), QColor::fromRgb(kBandColor));
    if (first < kBandWidth)
        p.fillRect(QRect(bar.left(), bar.top(), kBandWidth - first, bar.height()), QColor::fromRgb(kBandColor));
    return img;
}

void Tfrm_PngSplashStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

Tfrm_PngSplashStatus* CurrentSplashForm() { return g_splashForm.data(); }

void InstallSplashForm() {
    SplashPresenter presenter;
    // Widgets live on the GUI thread; a call from elsewhere waits for it.
    presenter.show = [](const std::string& text) {
        vcl::RunOnMainThread(
            [text] {
                if (!g_splashForm) g_splashForm = new Tfrm_PngSplashStatus;
                g_splashForm->SetStatusText(QString::fromStdString(text));
                // A window without a place opens in the screen's corner, away
                // from the work the splash reports on.
                const QRect anchor = SplashAnchor();
                if (anchor.isValid())
                    g_splashForm->move(anchor.center() - QPoint(Tfrm_PngSplashStatus::kWidth / 2,
                                                                Tfrm_PngSplashStatus::kHeight / 2));
                g_splashForm->show();
                g_splashForm->raise();
            },
            true);
    };
    presenter.close = [] {
        vcl::RunOnMainThread(
            [] {
                if (g_splashForm) delete g_splashForm.data();
            },
            true);
    };
    SetSplashPresenter(std::move(presenter));
    static TSplashGivesWay* givesWay = nullptr;
    if (!givesWay && qApp) {
        givesWay = new TSplashGivesWay(qApp);
        qApp->installEventFilter(givesWay);
    }
    // The modules drive the same splash through the runtime library (a
    // dialog of theirs closes it when it opens).
    basalt::SetSplashHooks({[](const std::string& text) { harrowport::SplashStatus(text); },
                            [] { harrowport::CloseSplash(); }});
}

}  // namespace harrowport
