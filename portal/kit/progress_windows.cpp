// Progress bar windows and the progress pie.
#include "portal/kit/progress_windows.h"

#include <QApplication>
#include <QFile>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTextLayout>
#include <QWindow>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/basalt/skin.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/display_compositing.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/window_drag.h"

namespace kit {

using namespace vcl;

namespace {
void SetGauge(QProgressBar* bar, TColor fore, const QFont* font = nullptr) {
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #b4b4b4; background: white; text-align: center; color: black; }"
                                      "QProgressBar::chunk { background-color: %1; }")
                           .arg(ToQColor(fore).name()));
    if (font) bar->setFont(*font);
}

// The window system leaves the caret where it is when a window is disabled;
// Qt moves it out of a disabled field, also in the windows the application
// window owns (they stay usable). Each field gets it back: the owned
// windows' at once, the application window's own when it is enabled again.
QPointer<QWidget> g_appFocus;

void EnableAppWindow(bool on) {
    QWidget* w = ApplicationWindow();
    if (!w) return;
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> owned;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isWindow() && c->focusWidget()) owned.emplace_back(c, c->focusWidget());
    if (!on && w->isEnabled()) g_appFocus = w->focusWidget();
    w->setEnabled(on);
    for (auto& [window, field] : owned)
        if (window && field && field->isEnabled() && window->focusWidget() != field) field->setFocus();
    if (on && w->isEnabled()) {
        if (g_appFocus && g_appFocus->isEnabled() && g_appFocus->window() == w && w->focusWidget() != g_appFocus)
            g_appFocus->setFocus();
        g_appFocus = nullptr;
    }
}

// Start of both drivers: the throttle's interval from Max, the gauge's
// range, the window shown without a modal loop.
void StartBarWindow(TProcBarThrottle& throttle, QProgressBar* bar, QWidget* form, int max, int min) {
    throttle.Counter = 0;
    throttle.Interval = std::max(int(std::lround(max / 100.0)), 1);
    bar->setRange(min, max);
    form->show();
    QApplication::processEvents();
}

// End of both drivers: the application window comes back, the bar goes.
void FreeBarWindow(QWidget* form) {
    EnableAppWindow(true);
    form->close();
    delete form;
}
}  // namespace

Tfrm_Pbar::Tfrm_Pbar(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    pnl_bottom->hide();
    sbtn_Close->hide();
    resize(315, 139);
    RealignBody();
    lbTitle = new QLabel(pnl_client);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setGeometry(21, 7, 273, 18);
    lbTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbpromt = new QLabel(pnl_client);
    lbpromt->setObjectName(QStringLiteral("lbpromt"));
    lbpromt->setGeometry(21, 26, 273, 18);
    PBar = new QProgressBar(pnl_client);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setGeometry(16, 52, 282, 23);
    QFont f = MakeFont("宋体", 9);
    SetGauge(PBar, clMoneyGreen, &f);
    PBar->setValue(50);
    if (basalt::gclTopBarColor() != 0) SetGauge(PBar, basalt::gclTopBarColor(), &f);
}

void Tfrm_Pbar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        e->accept();
        return;
    }
    Tfrm_CustomDlgNew::keyPressEvent(e);
}

// A window manager takes Alt+F4 itself and asks the window to close; that
// request (the window system's, so a spontaneous one) is refused as the key
// is, so the bar stays while its work runs. Every close the program itself
// asks for is allowed: the end of the program closes every window first and
// gives up when one refuses.
void Tfrm_Pbar::closeEvent(QCloseEvent* e) {
    if (e->spontaneous() && !driverCloses_) {
        e->ignore();
        return;
    }
    Tfrm_CustomDlgNew::closeEvent(e);
}

Tfrm_ProgressBar::Tfrm_ProgressBar(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    pnl_Titile->hide();
    pnl_bottom->hide();
    resize(437, 92);
    RealignBody();
    Label1 = new QLabel(QStringLiteral("正在下载，请稍候……"), pnl_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(15, 13, 395, 18);
    PBar = new QProgressBar(pnl_client);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setGeometry(15, 35, 395, 24);
    PBar->setValue(0);
    SetGauge(PBar, basalt::gclTopBarColor());
    btnCancel = new QPushButton(QStringLiteral("取消"), pnl_client);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(346, 64, 64, 22);
    btnCancel->setCursor(Qt::PointingHandCursor);
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

void Tfrm_ProgressBar::CancelClick() {
    if (FOnCancel) FOnCancel(this);
    close();
}

namespace custompbar {

TProcBar::TProcBar(const std::string& caption, const std::string& title) {
    EnableAppWindow(false);
    // Stacked above the application window, not its child: that window is
    // disabled meanwhile, and a child would be disabled with it.
    form_ = new Tfrm_Pbar(nullptr);
    if (QWidget* above = ApplicationWindow()) {
        form_->winId();
        above->winId();
        form_->windowHandle()->setTransientParent(above->windowHandle());
        vcl::CentreOverOwner(form_, above);
    }
    form_->setWindowTitle(QString::fromStdString(caption));
    form_->SetSysTitle(QString::fromStdString(caption));
    form_->lbTitle->setText(QString::fromStdString(title));
}

TProcBar::~TProcBar() {
    form_->LetDriverClose();
    FreeBarWindow(form_);
}

void TProcBar::Start(int max, int min) { StartBarWindow(throttle_, form_->PBar, form_, max, min); }

void TProcBar::Step(const std::string& prompt, int position, const std::string& title) {
    if (!throttle_.Tick()) return;
    ++updates_;
    form_->lbpromt->setText(QString::fromStdString(prompt));
    form_->PBar->setValue(position);
    QString t = QString::fromStdString(title);
    if (position < 2) form_->lbTitle->repaint();
    if (!t.isEmpty() && t != form_->lbTitle->text()) form_->lbTitle->setText(t);
    form_->lbTitle->repaint();
    form_->lbpromt->repaint();
}

}  // namespace custompbar

namespace progressbar {

TProcBar::TProcBar(const std::string& caption, const std::string&, QWidget* owner) {
    EnableAppWindow(false);
    // Owned the way a window owns another (stacked above it), not as a child
    // widget: the application window it stands above is disabled meanwhile,
    // and a child would be disabled with it.
    form_ = new Tfrm_ProgressBar(nullptr);
    form_->setWindowTitle(QString::fromStdString(caption));
    form_->setWindowModality(Qt::ApplicationModal);
    if (QWidget* above = owner ? owner->window() : ApplicationWindow()) {
        form_->winId();
        above->winId();
        form_->windowHandle()->setTransientParent(above->windowHandle());
        vcl::CentreOverOwner(form_, above);
    }
}

TProcBar::~TProcBar() { FreeBarWindow(form_); }

void TProcBar::Start(int max, int min) { StartBarWindow(throttle_, form_->PBar, form_, max, min); }

void TProcBar::SetPrompt(const std::string& text) { form_->Label1->setText(QString::fromStdString(text)); }

void TProcBar::SetOnCancel(std::function<void(QObject*)> ev) { form_->FOnCancel = std::move(ev); }

void TProcBar::Step(const std::string&, int position, const std::string&) {
    if (!throttle_.Tick()) return;
    form_->PBar->setValue(position);
    form_->PBar->repaint();
}

}  // namespace progressbar

// ---- progress pie --------------------------------------------------------

TfrmProgressCake::TfrmProgressCake(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("进度饼"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(500, 300);
}

void TfrmProgressCake::SetPercent(int p) {
    if (p == percent_) return;
    percent_ = p;
    PaintLayered(ImageFile, 100);
}

void TfrmProgressCake::SetMessage(const QString& m) {
    if (m == message_) return;
    message_ = m;
    PaintLayered(ImageFile, 100);
}

void TfrmProgressCake::PaintLayered(const QString& imageFile, int alphaPercent) {
    const int W = width(), H = height();
    const double D = Diameter, T = D / 5, K = T / 2;
    ++layerPaints_;
    layer_ = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    layer_.fill(Qt::transparent);
    QPainter p(&layer_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRectF R((W - D) / 2, (H - D) / 2 - 40, D, D);
    if (!imageFile.isEmpty() && QFile::exists(imageFile)) p.drawImage(QRect(0, 0, W, H), QImage(imageFile));
    p.setBrush(QColor(233, 233, 233));
    p.drawPie(R, 0, 360 * 16);
    QLinearGradient green(R.topLeft(), R.bottomLeft());
    green.setColorAt(0, SecondColour);
    green.setColorAt(1, FirstColour);
    p.setBrush(green);
    // Qt angles run counter-clockwise from three o'clock: twelve o'clock is
    // 90 degrees, clockwise sweeps are negative.
    p.drawPie(R, 90 * 16, -int(std::lround(percent_ * 3.6 * 16)));
    QLinearGradient white(R.topLeft(), R.bottomLeft());
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(252, 252, 252));
    p.setBrush(white);
    p.drawPie(R.adjusted(T, T, -T, -T), 0, 360 * 16);
    // Knobs: the start knob at twelve o'clock, the end knob turned by the percentage.
    QPointF start(R.left() + (D - K) / 2 + K / 2, R.top() + (T - K) / 2 + K / 2);
    QPointF c = R.center();
    double a = percent_ * 3.6 * M_PI / 180.0;
    double dx = start.x() - c.x(), dy = start.y() - c.y();
    QPointF end(c.x() + std::cos(a) * dx - std::sin(a) * dy, c.y() + std::sin(a) * dx + std::cos(a) * dy);
    auto knob = [&](QPointF centre, QColor outer, QColor inner) {
        p.setBrush(outer);
        p.drawEllipse(centre, K / 2, K / 2);
        p.setBrush(inner);
        p.drawEllipse(centre, (K - 4) / 2, (K - 4) / 2);
    };
    knob(start, Qt::white, SecondColour);
    knob(end, percent_ < 100 ? QColor(Qt::white) : ThirdColour, ThirdColour);
    // The percentage shrinks until it fits inside the inner circle (at
    // 100 % the bold digits are wider than the hole).
    {
        QFont f = MakeFont("宋体", PercentFontSize, true);
        QPainterPath path;
        path.addText(0, 0, f, Prefix + QString::number(percent_) + Suffix);
        QRectF b = path.boundingRect();
        const QPointF centre = R.center() + QPointF(0, 6);
        const double room = D / 2 - T - 2;
        auto farthest = [&](double s) {
            double hw = b.width() * s / 2, hh = b.height() * s / 2;
            return std::hypot(hw, hh + std::abs(centre.y() - R.center().y()));
        };
        double scale = 1.0;
        while (scale > 0.05 && farthest(scale) > room) scale *= 0.95;
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.scale(scale, scale);
        t.translate(-b.center().x(), -b.center().y());
        path = t.map(path);
        percentRect_ = path.boundingRect();
        p.setBrush(QColor(104, 104, 104));
        p.drawPath(path);
    }
    // The message wraps within the width, each line centred; the block is
    // centred in its box and starts at the box's top when taller.
    messageLines_.clear();
    backdropRect_ = QRectF();
    {
        const double top = R.top() + D + 20;
        const QRectF box(10, top, W - 20, H - top - 20);
        QFont f = MakeFont("宋体", MessageFontSize, true);
        QTextLayout layout(message_, f);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        const double y0 = std::max(box.top(), box.center().y() - height / 2);
        const bool backdrop = MessageBackdrop && !message_.trimmed().isEmpty();
        if (backdrop) {
            // The lines' bounds widened by 20 on the left and 40 in all,
            // raised by 10 and 20 taller, inside the window.
            double widest = 0;
            for (int i = 0; i < layout.lineCount(); ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
            QRectF b(box.center().x() - widest / 2, y0, widest, height);
            b = QRectF(std::max(0.0, b.left() - 20), std::max(box.top() - 10, b.top() - 10),
                       std::min<double>(W, b.width() + 40), std::min(80.0, b.height() + 20));
            backdropRect_ = b;
            p.setBrush(QColor(0, 0, 0, 90));
            p.drawRoundedRect(b, 5, 5);
        }
        p.setBrush(backdrop ? QColor(Qt::white) : QColor(Qt::black));
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine line = layout.lineAt(i);
            QString text = message_.mid(line.textStart(), line.textLength()).trimmed();
            if (text.isEmpty()) continue;
            QPainterPath path;
            path.addText(0, 0, f, text);
            QRectF b = path.boundingRect();
            path.translate(box.center().x() - b.center().x(), y0 + line.y() + line.ascent());
            messageLines_.push_back(path.boundingRect());
            p.drawPath(path);
        }
    }
    p.end();
    // A display that cannot blend shows the clear pixels black: the cake
    // then carries the picture of what it covers.
    covered_ = DisplayCanComposite() ? QImage() : CoveredPicture();
    if (alphaPercent < 0 || alphaPercent > 100) alphaPercent = 100;
    constantAlpha_ = std::lround(alphaPercent * 2.55) / 255.0;
    update();
}

int TfrmProgressCake::HitTest(QPoint pos) const {
    if (!rect().contains(pos)) return HTNOWHERE;
    return Draggable ? HTCAPTION : HTCLIENT;
}

QImage TfrmProgressCake::CoveredPicture() const {
    // The window the cake stands over: the application's, else the visible
    // window it covers most of.
    return PictureBehind(geometry(), this, ApplicationWindow());
}

void TfrmProgressCake::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!covered_.isNull()) {
        p.drawImage(0, 0, covered_);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setOpacity(constantAlpha_);
    p.drawImage(0, 0, layer_);
}

void TfrmProgressCake::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    QWidget* main = ApplicationWindow();
    QRect area = main ? main->geometry()
                      : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
    if (area.isValid()) move(area.center() - rect().center());
    PaintLayered(ImageFile, 100);
}

void TfrmProgressCake::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (Draggable) StartWindowDrag(this, e->globalPosition().toPoint());
}

namespace {
QPointer<TfrmProgressCake> g_cake;
void FreeCake() { delete g_cake.data(); }
}  // namespace

TfrmProgressCake* GetProgressCake() {
    if (!g_cake) {
        g_cake = new TfrmProgressCake();
        qAddPostRoutine(FreeCake);
    }
    return g_cake;
}

// The process-wide pie: the other tax software page shows a device run's
// progress on it; the cloud forms own their cake and drive it directly.
void ShowProgressCake(QWidget* ownerControl) {
    TfrmProgressCake* c = GetProgressCake();
    c->OwnerControl = ownerControl;
    if (ownerControl) ownerControl->setEnabled(false);
    c->show();
}

void SetProgressCake(int percent, const std::string& message) {
    TfrmProgressCake* c = GetProgressCake();
    c->SetPercent(std::clamp(percent, 0, 100));
    c->SetMessage(QString::fromStdString(message));
}

void HideProgressCake(bool enableOwner) {
    TfrmProgressCake* c = GetProgressCake();
    if (enableOwner && c->OwnerControl) c->OwnerControl->setEnabled(true);
    c->hide();
}

}  // namespace kit
