// Lumaskin controls.
#include "platform/lumaskin/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include "platform/vcl/qt_color.h"

namespace lumaskin {

TModalSpeedButton::TModalSpeedButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TModalSpeedButton::SetColors(vcl::TColor color, vcl::TColor downColor, vcl::TColor hotColor,
                                  vcl::TColor fontColor) {
    color_ = color;
    down_ = downColor;
    hot_ = hotColor;
    font_ = fontColor;
    update();
}

void TModalSpeedButton::SetButtonKind(TModalButtonKind k) {
    if (kind_ == k) return;
    kind_ = k;
    update();
}

void TModalSpeedButton::enterEvent(QEnterEvent* e) {
    hot_state_ = true;
    update();
    QPushButton::enterEvent(e);
}

void TModalSpeedButton::leaveEvent(QEvent* e) {
    hot_state_ = false;
    update();
    QPushButton::leaveEvent(e);
}

void TModalSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The order decides: disabled beats pressed, pressed beats hovered, and the base colour is
    // what remains. The base paintEvent is not called, so the button is drawn entirely here.
    vcl::TColor c = !isEnabled() ? vcl::RGB(200, 200, 200) : isDown() ? down_ : hot_state_ ? hot_ : color_;
    // The cancel kind is drawn as a plain light button.
    if (kind_ == mbkCancel && isEnabled()) c = vcl::RGB(245, 245, 245);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(vcl::ToQColor(c));
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 3, 3);
    p.setPen(kind_ == mbkCancel ? QColor(80, 80, 80) : vcl::ToQColor(font_));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

TLumaskinEdit::TLumaskinEdit(QWidget* parent) : QLineEdit(parent) {}

// The echo mode alone would show the style's own mask character; the style sheet property replaces
// it. The call replaces the whole style sheet of this edit, so other rules set on the same widget
// do not survive it.
void TLumaskinEdit::SetPasswordChar(QChar c) {
    pwd_ = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    if (!c.isNull()) setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(c.unicode()));
    else setStyleSheet(QString());
}

// Qt also sends this event when the window becomes active again, so OnEnter can run without the
// user having moved between controls. The base goes first, so the hook finds the edit's focus
// handling done.
void TLumaskinEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (OnEnter) OnEnter(this);
}

TLumaskinMemo::TLumaskinMemo(QWidget* parent) : QPlainTextEdit(parent) {}

// "a\nb" gives "a\r\nb\r\n". An empty memo gives an empty string rather than one lone line break.
QString TLumaskinMemo::LinesText() const {
    QString t = toPlainText();
    if (t.isEmpty()) return t;
    QString out;
    for (const QString& line : t.split(QLatin1Char('\n'))) out += line + QStringLiteral("\r\n");
    return out;
}

// The inverse of LinesText: only one final break is dropped, because it ends the last line.
// "a\r\n\r\n" becomes "a\n", which keeps its empty second line and reads back unchanged.
void TLumaskinMemo::SetLinesText(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
    setPlainText(s);
}

void TLumaskinMemo::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (OnEnter) OnEnter(this);
}

TLumaskinPageControlSP::TLumaskinPageControlSP(QWidget* parent) : QTabWidget(parent) {
    // The flag is looked at when the signal comes, so it must be down during the change that is to
    // go unnoticed.
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (ChangeEventAttached && OnChange) OnChange();
    });
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        bool allow = true;
        // A handler that removes the page itself must set allow to false, because the index is
        // looked up again afterwards.
        if (OnTabClose) OnTabClose(index, allow);
        if (allow && index >= 0 && index < count()) {
            QWidget* page = widget(index);
            removeTab(index);
            // removeTab only takes the page out of the strip and does not delete it. The deletion
            // waits for the event loop, so code of the page still on the call stack can finish.
            page->deleteLater();
        }
    });
    connect(tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        if (OnTabDblClick) OnTabDblClick(index);
    });
    tabBar()->installEventFilter(this);
    SetTabHeight(28);
}

TLumaskinTabSheetSP* TLumaskinPageControlSP::AddPage(const QString& caption) {
    auto* sheet = new TLumaskinTabSheetSP(this);
    // The first page becomes current inside addTab, so OnChange can run before the caller has the
    // sheet and could set its Data.
    addTab(sheet, caption);
    ApplyCloseButtons();
    return sheet;
}

// Null for an index out of range and for a page that is not a TLumaskinTabSheetSP.
TLumaskinTabSheetSP* TLumaskinPageControlSP::Page(int index) const {
    return qobject_cast<TLumaskinTabSheetSP*>(widget(index));
}

void TLumaskinPageControlSP::SetActivePageIndex(int index) {
    if (index == currentIndex()) return;
    setCurrentIndex(index);
}

void TLumaskinPageControlSP::SetShowTabCloseButton(bool show) {
    // Set before ApplyCloseButtons, which does nothing while the flag is down. setTabsClosable
    // gives each tab a button, and the pages that opted out then lose theirs.
    showClose_ = show;
    setTabsClosable(show);
    ApplyCloseButtons();
}

void TLumaskinPageControlSP::SetPageCloseButtonVisible(int index, bool visible) {
    QWidget* page = widget(index);
    if (!page) return;
    // The mark sits on the page, not on an index, so it stays right when tabs before it are
    // removed. It can also be set while close buttons are off and takes effect once they are
    // switched on.
    page->setProperty("lumaskinNoClose", !visible);
    ApplyCloseButtons();
}

bool TLumaskinPageControlSP::PageCloseButtonVisible(int index) const {
    QWidget* page = widget(index);
    if (!page || !showClose_) return false;
    QWidget* button = tabBar()->tabButton(index, QTabBar::RightSide);
    return button && !page->property("lumaskinNoClose").toBool();
}

void TLumaskinPageControlSP::ApplyCloseButtons() {
    if (!showClose_) return;
    for (int i = 0; i < count(); ++i) {
        if (!widget(i)->property("lumaskinNoClose").toBool()) continue;
        // The style decides on which side the close button stands, so both are looked at.
        for (auto side : {QTabBar::RightSide, QTabBar::LeftSide}) {
            if (QWidget* b = tabBar()->tabButton(i, side)) {
                b->hide();
                b->resize(0, 0);
                // The tab bar lets go of the button but does not delete it, hence the deleteLater.
                tabBar()->setTabButton(i, side, nullptr);
                b->deleteLater();
            }
        }
    }
}

int TLumaskinPageControlSP::TabAtPos(int x, int y) const {
    const QPoint inBar = tabBar()->mapFrom(this, QPoint(x, y));
    return tabBar()->tabAt(inBar);
}

void TLumaskinPageControlSP::SetTabHeight(int h) {
    tabHeight_ = h;
    tabBar()->setStyleSheet(QString("QTabBar::tab { min-height: %1px; max-height: %1px; }").arg(h));
}

// Border colour, margins and tab height are read at this moment; a margin or border colour set
// later shows only after another call. The inner margin is split over both sides in whole pixels:
// 15 gives 7 px left and 7 px right.
void TLumaskinPageControlSP::SetStripColors(vcl::TColor background, vcl::TColor unselectedTab, vcl::TColor page) {
    const QColor bg = vcl::ToQColor(background), tab = vcl::ToQColor(unselectedTab), pg = vcl::ToQColor(page),
                 border = vcl::ToQColor(frameBorder_);
    // The four colour names fill %1 to %4 in one call; each later arg takes the lowest number
    // left, so the order inner margin, tab margin, height must match %5, %6, %7.
    setStyleSheet(QString("QTabWidget::pane { border: 1px solid %1; background: %2; }"
                          "QTabBar { background: %3; }"
                          "QTabBar::tab { background: %4; border: 1px solid %1; padding: 0 %5px; margin-left: %6px;"
                          " min-height: %7px; max-height: %7px; }"
                          "QTabBar::tab:selected { background: %2; }")
                      .arg(border.name(), pg.name(), bg.name(), tab.name())
                      .arg(tabInnerMargin_ / 2)
                      .arg(tabMargin_)
                      .arg(tabHeight_));
}

bool TLumaskinPageControlSP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar() && event->type() == QEvent::MouseButtonPress && OnMouseDown) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The strip is this control's child: its point is mapped up to the
        // control (mapping "from" a child walks past the window and crashes).
        const QPoint p = tabBar()->mapTo(this, me->position().toPoint());
        // The point is in the same coordinates TabAtPos takes, so a handler can pass it on to find
        // the tab. The press itself is not consumed here and goes on to the base class.
        OnMouseDown(me->button(), p.x(), p.y());
    }
    return QTabWidget::eventFilter(watched, event);
}

}  // namespace lumaskin
