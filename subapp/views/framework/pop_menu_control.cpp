// The drop-down menu button, its list form and the folder chooser.
#include "subapp/views/framework/pop_menu_control.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/hostui/folder_dialog.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_palette.h"

namespace viewfw {

namespace {
// The control whose list is shown; the list form serves it.
QPointer<TPopControl> g_currentPop;

const QColor kRowHover(244, 246, 249);
}  // namespace

// ---- list form -----------------------------------------------------------

TFrmPopMenuControl::TFrmPopMenuControl(TPopControl* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName("FrmPopMenuControl");
    setAttribute(Qt::WA_NoMouseReplay);   // a click on the control while shown only closes the list
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TFrmPopMenuControl::Build() {
    for (Row& r : rows_) delete r.panel;
    rows_.clear();
    shown_.clear();
    if (!g_currentPop) return;
    TPopControl* c = g_currentPop;
    for (const TPopRec& item : items_)
        if (item.Visible) shown_.push_back(item);
    const int n = std::min<int>(int(shown_.size()), std::max(0, c->ShowMaxCount));
    shown_.resize(size_t(n));
    if (n == 0) return;
    const QFontMetrics fm(c->font());
    int widest = 0;
    for (const TPopRec& item : shown_) widest = std::max(widest, fm.horizontalAdvance(item.Caption));
    const int w = std::max(widest + 36, c->width());
    resize(w, n * c->ItemHeight + 20);
    for (int i = 0; i < n; ++i) {
        auto* panel = new QWidget(this);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        panel->setPalette(pal);
        panel->setGeometry(2, 10 + i * c->ItemHeight, w - 4, c->ItemHeight);
        panel->setAttribute(Qt::WA_Hover);
        auto* label = new QLabel(shown_[size_t(i)].Caption, panel);
        label->setFont(c->font());
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, shown_[size_t(i)].Enabled ? QColor(Qt::black) : QColor(153, 153, 153));
        label->setPalette(lp);
        label->adjustSize();
        label->move(16, (c->ItemHeight - label->height()) / 2);
        panel->installEventFilter(this);
        label->installEventFilter(this);
        panel->show();
        rows_.push_back(Row{panel, label});
    }
}

void TFrmPopMenuControl::ClickRow(QObject* sender) {
    int row = -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].panel == sender || rows_[i].label == sender) row = int(i);
    if (row >= 0 && g_currentPop) {
        const TPopRec item = shown_[size_t(row)];
        TPopControl* c = g_currentPop;
        hide();
        if (item.Enabled && c->OnPopSelect) c->OnPopSelect(sender, item);
        return;
    }
    hide();
}

bool TFrmPopMenuControl::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::HoverEnter) {
        for (Row& r : rows_) {
            const bool over = r.panel == o || r.label == o;
            QPalette pal = r.panel->palette();
            pal.setColor(QPalette::Window, over ? kRowHover : QColor(Qt::white));
            r.panel->setPalette(pal);
        }
    } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ClickRow(o);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TFrmPopMenuControl::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (owner_) owner_->update();
}

void TFrmPopMenuControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.setPen(QColor(235, 235, 235));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QColor(212, 211, 216));
    p.drawRect(1, 1, w - 3, h - 3);
}

// ---- button --------------------------------------------------------------

TPopControl::TPopControl(QWidget* parent) : QWidget(parent) {
    resize(120, 32);
    setFont(kit::MakeFont("微软雅黑", 10));
    setFocusPolicy(Qt::StrongFocus);
    SetButtonKind(bkUsually);
    list_ = new TFrmPopMenuControl(this);
}

TPopControl::~TPopControl() {
    if (g_currentPop == this) g_currentPop = nullptr;
}

void TPopControl::SetText(const QString& t) {
    text_ = t;
    update();
}

void TPopControl::SetDefaultText(const QString& t) {
    defaultText_ = t;
    update();
}

void TPopControl::SetButtonKind(TButtonKind k) {
    kind_ = k;
    fontColor_ = k == bkUsually ? vcl::clWhite : vcl::RGB(65, 133, 242);
    update();
}

void TPopControl::AddItem(const TPopRec& item) { list_->Items().push_back(item); }

void TPopControl::AddItem(const TPopRec* item) {
    if (item) AddItem(*item);
}

bool TPopControl::ListShowing() const { return list_ && list_->isVisible(); }

void TPopControl::DropDown() {
    if (ListShowing()) {
        list_->hide();
        return;
    }
    g_currentPop = this;
    if (list_->Items().empty()) return;
    list_->Build();
    if (list_->RowCount() == 0) return;
    list_->move(mapToGlobal(QPoint(0, height())));
    list_->show();
}

void TPopControl::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (OnCustomClick)
        OnCustomClick(this);
    else
        DropDown();
}

void TPopControl::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick(this);
}

void TPopControl::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) update();
}

QImage TPopControl::Render() const {
    const int w = width(), h = height();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    const bool enabled = isEnabled();
    vcl::TColor textColor = fontColor_, arrow = fontColor_;
    if (!enabled) {
        p.fillRect(0, 0, w, h, QColor(240, 242, 245));
        p.setPen(QColor(228, 228, 228));
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
        textColor = vcl::RGB(153, 153, 153);
        arrow = vcl::RGB(213, 213, 213);
    } else if (kind_ == bkUsually) {
        p.fillRect(0, 0, w, h, QColor(53, 116, 219));
        DrawFilledButtonCorners(p, QRect(0, 0, w, h));
    } else {
        p.setPen(vcl::ToQColor(BorderColor));
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    }
    p.setFont(font());
    const QFontMetrics fm(font());
    QString shown = text_;
    if (shown.isEmpty() && !defaultText_.isEmpty()) {
        shown = defaultText_;
        textColor = vcl::RGB(153, 153, 153);
    }
    p.setPen(vcl::ToQColor(textColor));
    const int tx = (w - fm.horizontalAdvance(shown) - 20) / 2;
    const int ty = (h - fm.height()) / 2;
    p.drawText(QRect(tx, ty, fm.horizontalAdvance(shown) + 1, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    DrawChevron(p, w - 15, (h - 5) / 2 + 5, true, arrow);
    return img;
}

void TPopControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

// ---- folder chooser ------------------------------------------------------

bool SelectFolder(const QString& title, const QString& root, QString& folder) {
    if (!folder.isEmpty() && !QDir(folder).exists()) folder.clear();
    return hostui::ChooseFolder(title, root, folder);
}

}  // namespace viewfw
