// The month picker.
#include "subapp/views/pierdeck/forms/frm_rq.h"

#include <QApplication>
#include <QMouseEvent>
#include <stdexcept>

#include "portal/kit/kit_skin.h"
#include "subapp/views/pierdeck/month_text.h"

namespace pierdeck {
namespace {

// Fills a host panel with a month picker: a year with paging buttons, twelve month labels and a
// line for the current month. Clicks on the labels arrive through eventFilter and leave through
// the OnPick callback. Open also installs the picker as a filter on the whole application, which
// is how a press outside the panel closes it; Close removes that filter again.
QString LabelColorSheet(uint32_t bgr) {
    // The lowest byte is red and the third is blue, so 0x0000FF gives rgb(255,0,0).
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return QStringLiteral("color: rgb(%1,%2,%3);").arg(r).arg(g).arg(b);
}

}  // namespace

// The panel is both the parent and the popup that Open and Close show and hide; it must not be
// null, and it is resized to fit the picker.
TFrmRQ::TFrmRQ(QWidget* panel) : QWidget(panel), panel_(panel) {
    if (!panel) throw std::invalid_argument("AParent can not nil!");
    setObjectName(QStringLiteral("FrmRQ"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    const QFont font = kit::MakeFont("微软雅黑", 10);
    setFont(font);
    resize(216, 150);
    move(0, 0);

    btnPagePre = new QPushButton(QStringLiteral("<"), this);
    btnPagePre->setObjectName(QStringLiteral("btnPagePre"));
    btnPagePre->setGeometry(8, 6, 28, 24);
    btnPagePre->setFlat(true);
    btnPagePre->setCursor(Qt::PointingHandCursor);
    lblNF = new QLabel(this);
    lblNF->setObjectName(QStringLiteral("lblNF"));
    lblNF->setGeometry(40, 6, 136, 24);
    lblNF->setAlignment(Qt::AlignCenter);
    QFont yearFont = font;
    yearFont.setBold(true);
    lblNF->setFont(yearFont);
    btnPageNext = new QPushButton(QStringLiteral(">"), this);
    btnPageNext->setObjectName(QStringLiteral("btnPageNext"));
    btnPageNext->setGeometry(180, 6, 28, 24);
    btnPageNext->setFlat(true);
    btnPageNext->setCursor(Qt::PointingHandCursor);
    for (int i = 0; i < 12; ++i) {
        auto* l = new QLabel(QStringLiteral(" %1 ").arg(i + 1), this);
        l->setObjectName(QStringLiteral("lbl%1YF").arg(i + 1));
        // Four labels a row, 50 pixels apart across and 28 down: June (i = 5) lands in column 1 of
        // row 1, at x 62 and y 64.
        l->setGeometry(12 + (i % 4) * 50, 36 + (i / 4) * 28, 42, 24);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(LabelColorSheet(kColor));
        l->setAttribute(Qt::WA_Hover);
        // QLabel has no clicked signal, so hovering and clicks are picked up in eventFilter.
        l->installEventFilter(this);
        MonthLabels[i] = l;
    }
    lblDQSJ = new QLabel(this);
    lblDQSJ->setObjectName(QStringLiteral("lblDQSJ"));
    lblDQSJ->setGeometry(12, 124, 192, 20);
    lblDQSJ->setAlignment(Qt::AlignCenter);
    lblDQSJ->setCursor(Qt::PointingHandCursor);
    lblDQSJ->installEventFilter(this);
    connect(btnPagePre, &QPushButton::clicked, this, [this] { btnPagePreClick(); });
    connect(btnPageNext, &QPushButton::clicked, this, [this] { btnPageNextClick(); });
    panel->resize(width(), height());
    FormShow();
    show();
}

TFrmRQ::~TFrmRQ() {
    // A picker destroyed while open is still registered with the application, so the filter is
    // removed here as in Close.
    if (open_) qApp->removeEventFilter(this);
}

int TFrmRQ::TodayYear() const { return std::stoi(MonthOf(Now()).substr(0, 4)); }

// The label's text is the only store of the shown year; paging reads it back and writes it again.
int TFrmRQ::ShownYear() const { return lblNF->text().toInt(); }

void TFrmRQ::SetYear(int year) { lblNF->setText(QString::number(year)); }

void TFrmRQ::FormShow() {
    lblDQSJ->setText(QString::fromStdString("当月" + MonthCaption(PrevMonth(MonthOf(Now())))));
    SetYear(TodayYear());
}

void TFrmRQ::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Each show returns to today's year, so paging done in an earlier opening is dropped.
    FormShow();
}

void TFrmRQ::Open() {
    // open_ keeps installing and removing the application filter paired, even when Open or Close
    // is called twice.
    if (!open_) qApp->installEventFilter(this);
    open_ = true;
    panel_->show();
    panel_->raise();
}

void TFrmRQ::Close() {
    if (open_) qApp->removeEventFilter(this);
    open_ = false;
    panel_->hide();
}

void TFrmRQ::btnPagePreClick() { SetYear(ShownYear() - 1); }
void TFrmRQ::btnPageNextClick() { SetYear(ShownYear() + 1); }

void TFrmRQ::lblDQSJClick() {
    SetYear(TodayYear());
    // Two null labels tell the callback that the current-month line was chosen and not a numbered
    // month.
    if (OnPick) OnPick(nullptr, nullptr);
}

void TFrmRQ::MonthClick(int month) {
    if (month < 1 || month > 12) return;
    // The callback gets the labels themselves: the year's text is a plain number, the month's has
    // a space on each side, such as " 3 ".
    if (OnPick) OnPick(lblNF, MonthLabels[month - 1]);
}

// Sees the events of the labels and, while open, those of the whole application. A label's release
// then comes through the application filter first, and returning true ends it there, so one click
// picks once.
bool TFrmRQ::eventFilter(QObject* o, QEvent* e) {
    if (o == lblDQSJ && e->type() == QEvent::MouseButtonRelease) {
        lblDQSJClick();
        return true;
    }
    for (int i = 0; i < 12; ++i) {
        if (o != MonthLabels[i]) continue;
        if (e->type() == QEvent::Enter) MonthLabels[i]->setStyleSheet(LabelColorSheet(kHotColor));
        else if (e->type() == QEvent::Leave) MonthLabels[i]->setStyleSheet(LabelColorSheet(kColor));
        else if (e->type() == QEvent::MouseButtonRelease) {
            MonthClick(i + 1);
            return true;
        }
        return false;
    }
    // While open, every left press of the application passes here: one
    // outside the panel closes the picker.
    if (open_ && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            // The press may belong to any widget, so panel and pointer are compared in screen
            // coordinates. A 216 by 150 panel at (100, 200) covers x 100 to 315 and y 200 to 349.
            const QRect area(panel_->mapToGlobal(QPoint(0, 0)), panel_->size());
            if (!area.contains(me->globalPosition().toPoint())) {
                Close();
                // A year paged beyond today's is not kept after closing.
                if (panel_->isHidden() && ShownYear() > TodayYear()) SetYear(TodayYear());
            }
        }
    }
    // The picker is not installed as a filter on itself, so its own leave event arrives here only
    // through the application filter, while open.
    if (o == this && e->type() == QEvent::Leave && OnMouseLeave) OnMouseLeave();
    // The press that closed the picker is passed on, so the widget under the pointer still
    // receives it.
    return false;
}

}  // namespace pierdeck
