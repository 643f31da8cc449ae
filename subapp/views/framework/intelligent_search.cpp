// The search box, its pop-up with the filtered list and their keys.
#include "subapp/views/framework/intelligent_search.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_msg_hint.h"

namespace viewfw {

namespace {
QPointer<TIntelligentSearch> g_activeSearch;
}

TIntelligentSearch* ActiveSearch() { return g_activeSearch; }

QRect PlaceSearchPopup(const QRect& box, const QSize& popup, const QRect& work) {
    int x = box.x(), y = box.y();
    const int w = std::min(popup.width(), work.width());
    int h = popup.height();
    const int workRight = work.x() + work.width(), workBottom = work.y() + work.height();
    if (x + w > workRight) x = workRight - w;
    if (x < work.x()) x = work.x();
    const int boxBottom = box.y() + box.height();
    if (y + h > workBottom && workBottom - boxBottom < box.y() - work.y()) y = box.y() - h;
    if (y < work.y()) {
        h -= work.y() - y;
        y = work.y();
    }
    if (y + h > workBottom) h = workBottom - y;
    return QRect(x, y, box.width(), h);
}

// ---- pop-up --------------------------------------------------------------

Tfrm_IntelligentSearchPop::Tfrm_IntelligentSearchPop() : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("frm_IntelligentSearchPop");
    resize(177, 164);
    setFont(kit::MakeFont("宋体", 14, true));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    Edit = new QLineEdit(this);
    Edit->setObjectName("Edit");
    Edit->setFrame(false);
    lstListView = new QListWidget(this);
    lstListView->setObjectName("lstListView");
    lstListView->setFrameShape(QFrame::NoFrame);
    lstListView->setUniformItemSizes(true);
    Edit->installEventFilter(this);
    lstListView->installEventFilter(this);
    connect(Edit, &QLineEdit::textChanged, this, [this] {
        if (!navigating_) {
            Filter();
            FillList();
        }
    });
    connect(lstListView, &QListWidget::itemClicked, this, [this] { Choose(); });
    connect(lstListView, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
}

Tfrm_IntelligentSearchPop::~Tfrm_IntelligentSearchPop() { hint_.Release(); }

TIntelligentSearch* Tfrm_IntelligentSearchPop::Box() const { return g_activeSearch; }

void Tfrm_IntelligentSearchPop::Filter() {
    matches_ = items_.Filter(Edit->text().toStdString());
}

void Tfrm_IntelligentSearchPop::FillList() {
    lstListView->clear();
    const int maxCount = Box() ? Box()->ShowMaxCount : 1000;
    const size_t n = std::min(matches_.size(), size_t(std::max(0, maxCount)));
    for (size_t i = 0; i < n; ++i) {
        auto* row = new QListWidgetItem(QString::fromStdString(items_.Text(matches_[i])));
        row->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(items_.Data(matches_[i]))));
        row->setSizeHint(QSize(0, 17));
        lstListView->addItem(row);
    }
}

QStringList Tfrm_IntelligentSearchPop::Rows() const {
    QStringList rows;
    for (int i = 0; i < lstListView->count(); ++i) rows << lstListView->item(i)->text();
    return rows;
}

void Tfrm_IntelligentSearchPop::Choose() {
    QListWidgetItem* row = lstListView->currentItem();
    TIntelligentSearch* box = Box();
    if (row && box) {
        box->SetText(row->text());
        if (box->OnCompleteSelect)
            box->OnCompleteSelect(box, reinterpret_cast<void*>(row->data(Qt::UserRole).value<quintptr>()));
    }
    Close();
}

void Tfrm_IntelligentSearchPop::Close() { hide(); }

void Tfrm_IntelligentSearchPop::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (TIntelligentSearch* box = Box()) {
        Edit->setFont(box->font());
        lstListView->setFont(box->font());
        navigating_ = true;   // filled below, once
        Edit->setText(box->Text());
        navigating_ = false;
    }
    Layout();
    Edit->setFocus(Qt::PopupFocusReason);
    Filter();
    FillList();
    QMetaObject::invokeMethod(this, &Tfrm_IntelligentSearchPop::ShowErrorBubble, Qt::QueuedConnection);
}

void Tfrm_IntelligentSearchPop::ShowErrorBubble() {
    if (!isVisible() || !hint_.IsError()) return;
    TControlMsgHint* b = hint_.Prepare(this);
    b->ShowHintAt(ScreenRectOf(this), hint_.Text(), 2, 0x0200);
}

void Tfrm_IntelligentSearchPop::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    navigating_ = false;
    hint_.Release();
    if (Box()) Box()->update();
}

void Tfrm_IntelligentSearchPop::Layout() {
    const int boxHeight = Box() ? Box()->height() : 25;
    Edit->setGeometry(4, 4, width() - 30, std::max(boxHeight - 8, 10));
    lstListView->setGeometry(1, boxHeight, width() - 2, std::max(0, height() - boxHeight - 2));
}

void Tfrm_IntelligentSearchPop::resizeEvent(QResizeEvent*) { Layout(); }

void Tfrm_IntelligentSearchPop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TIntelligentSearch* box = Box();
    const vcl::TColor frame = hint_.IsError() ? ControlPalette().ErrorBorder : box ? box->BorderColor : vcl::clBlack;
    p.setPen(vcl::ToQColor(frame));
    p.drawRect(0, 0, width() - 1, height() - 1);
    if (box && !box->BitMap().isNull()) p.drawImage(width() - 25, 1, box->BitMap());
    const int boxHeight = box ? box->height() : 25;
    p.drawLine(0, boxHeight - 1, width() - 1, boxHeight - 1);
}

bool Tfrm_IntelligentSearchPop::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress || (o != Edit && o != lstListView)) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Choose();
        return true;
    }
    const bool arrow = key == Qt::Key_Down || key == Qt::Key_Up;
    if (o == Edit) {
        navigating_ = arrow;
        if (arrow) lstListView->setFocus(Qt::OtherFocusReason);
        return arrow;
    }
    if (arrow) {
        navigating_ = true;
        const int count = lstListView->count();
        const int next = lstListView->currentRow() + (key == Qt::Key_Down ? 1 : -1);
        if (count > 0 && next >= 0 && next < count) {
            lstListView->setCurrentRow(next);
            Edit->setText(lstListView->item(next)->text());   // no refiltering while navigating
        }
        return true;
    }
    // Any other key in the list types into the edit again.
    navigating_ = false;
    Edit->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(Edit, e);
    return true;
}

// ---- box -----------------------------------------------------------------

TIntelligentSearch::TIntelligentSearch(QWidget* parent) : QWidget(parent) {
    resize(120, 25);
    setFocusPolicy(Qt::StrongFocus);
    setFont(kit::MakeFont("微软雅黑", 10));
    setAttribute(Qt::WA_Hover);
    pop_ = new Tfrm_IntelligentSearchPop();
}

TIntelligentSearch::~TIntelligentSearch() {
    if (g_activeSearch == this) g_activeSearch = nullptr;
    delete pop_;
}

void TIntelligentSearch::SetText(const QString& t) {
    text_ = t;
    update();
}
void TIntelligentSearch::SetDefaultText(const QString& t) {
    defaultText_ = t;
    update();
}
void TIntelligentSearch::SetBitMap(const QImage& b) {
    bitmap_ = b.copy();
    update();
}

void TIntelligentSearch::SetCustomedHintType(THintType t) {
    if (pop_) pop_->Hint().SetType(t);
}
void TIntelligentSearch::SetCustomedHintText(const QString& t) {
    if (pop_ && pop_->Hint().SetText(t)) update();
}

void TIntelligentSearch::AddItem(const QString& text, void* data) { pop_->SearchItems().Add(text.toStdString(), data); }

void TIntelligentSearch::ClearItems() { pop_->SearchItems().Clear(); }

void TIntelligentSearch::Open() {
    g_activeSearch = this;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    pop_->setGeometry(PlaceSearchPopup(ScreenRectOf(this), QSize(177, 164), work));
    pop_->show();
}

void TIntelligentSearch::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (isEnabled()) Open();
}

void TIntelligentSearch::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Entering the box opens it; coming back from the pop-up or another
    // window does not.
    const Qt::FocusReason r = e->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason)
        if (!pop_->isVisible()) Open();
}

void TIntelligentSearch::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    hot_ = true;
    update();
}
void TIntelligentSearch::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    hot_ = false;
    update();
}
void TIntelligentSearch::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) update();
}

QImage TIntelligentSearch::Render() const {
    const int w = width(), h = height();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    const bool enabled = isEnabled();
    img.fill(enabled ? QColor(Qt::white) : vcl::ToQColor(kDisabledFill));
    QPainter p(&img);
    const bool error = enabled && pop_ && pop_->Hint().IsError();
    p.setPen(vcl::ToQColor(error ? ControlPalette().ErrorBorder : BorderColor));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setFont(font());
    const QFontMetrics fm(font());
    QString shown = text_;
    QColor colour = vcl::ToQColor(enabled ? kFilledText : kIdleText);
    if (shown.isEmpty() && !defaultText_.isEmpty()) {
        shown = defaultText_;
        colour = vcl::ToQColor(kPromptText);
    }
    p.setPen(colour);
    p.drawText(QRect(5, (h - fm.height()) / 2, w - 30, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!bitmap_.isNull()) p.drawImage(w - 25, 1, bitmap_);
    return img;
}

void TIntelligentSearch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

}  // namespace viewfw
