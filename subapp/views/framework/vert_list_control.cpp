// The cascading list picker, its drop-down columns and their rows.
#include "subapp/views/framework/vert_list_control.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_msg_hint.h"

namespace viewfw {

namespace {
// Lets the user pick a path of up to four levels whose rows come from the owner's handlers. A
// click on the picker loads the first column; a click on a row asks a handler for its children,
// which fill the next column or, when there are none, end the choice. The path's texts live in the
// drop-down, and the picker reads them there for drawing and for the completeness check. Render
// also settles whether the button clears, so it has to run before that flag is used. The pointer
// below holds the picker opened last.
QPointer<TVertListControl> g_activeVertList;
constexpr int kVisibleRows = 6;
// The byte order is 0x00BBGGRR, so this is red 0x81, green 0x99, blue 0xBD.
constexpr vcl::TColor kChosenRowText = 0xBD9981;

// Accepts LF and CR LF. "A\r\nB\r\n" splits into A, B and an empty last line, which is dropped; an
// empty string gives no lines at all, which callers read as "no children". Empty lines elsewhere
// stay as rows.
QStringList LinesOf(const QString& list) {
    QStringList lines = list.split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
}  // namespace

// Still gives the picker after its list has closed; it changes when another one opens and becomes
// null when the picker is destroyed.
TVertListControl* ActiveVertList() { return g_activeVertList; }

// Complete means a first text and no filled text after an empty one within the columns in use.
// With three columns a, b, "" passes and a, "", c fails. Texts beyond the given count are ignored,
// and the count must not exceed 4.
bool IsPathComplete(const std::array<QString, 4>& texts, int columns) {
    if (columns <= 0 || texts[0].isEmpty()) return false;
    bool gap = false;
    for (int i = 1; i < columns; ++i) {
        if (texts[size_t(i)].isEmpty())
            gap = true;
        else if (gap)
            return false;
    }
    return true;
}

// Empty texts are skipped, so a, "", c reads a/c without a double slash.
QString PathTextOf(const std::array<QString, 4>& texts) {
    QStringList parts;
    for (const QString& t : texts)
        if (!t.isEmpty()) parts << t;
    return parts.join('/');
}

// ---- row -----------------------------------------------------------------

TMyPanel::TMyPanel(QWidget* parent, int column, int index, const QString& text)
    : QWidget(parent), Hint(text), Tag(index), Column(column) {
    setAttribute(Qt::WA_Hover);
    setFont(kit::MakeFont("微软雅黑", 9));
    // Both timers fire once: the bubble appears after half a second over the row and is released
    // one second after it appeared.
    ShowTimer.setInterval(500);
    ShowTimer.setSingleShot(true);
    HideTimer.setInterval(1000);
    HideTimer.setSingleShot(true);
    connect(&ShowTimer, &QTimer::timeout, this, &TMyPanel::ShowBubble);
    connect(&HideTimer, &QTimer::timeout, this, &TMyPanel::ReleaseBubble);
}

// LoadColumn can delete a row while its bubble is up, so the bubble has to go with it.
TMyPanel::~TMyPanel() { ReleaseBubble(); }

// Entering a row calls this for all its siblings; the early return keeps the unchanged ones from
// repainting.
void TMyPanel::SetHovered(bool v) {
    if (v == hovered_) return;
    hovered_ = v;
    update();
}

void TMyPanel::ShowBubble() {
    ReleaseBubble();
    bubble_ = new TControlMsgHint(this);
    bubble_->SetFoneSize(12);
    bubble_->SetFontColor(0x000000);
    bubble_->SetBKColor(0xDDE0DC);
    bubble_->ShowHintAt(ScreenRectOf(this), Hint, 0, 0);
    HideTimer.start();
}

// Runs on leaving, on the timer, before a new bubble and on destruction. Setting the pointer to
// null keeps a later call from releasing the same bubble twice.
void TMyPanel::ReleaseBubble() {
    ReleaseMsgHint(bubble_);
    bubble_ = nullptr;
}

// The highlight is moved here, by clearing the siblings, and leaveEvent does not touch it, so the
// last row entered stays highlighted when the mouse leaves the column.
void TMyPanel::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (auto* box = parentWidget())
        for (auto* sibling : box->findChildren<TMyPanel*>(QString(), Qt::FindDirectChildrenOnly)) sibling->SetHovered(sibling == this);
    // Text is drawn in width() - 30 pixels, so only a row whose text is cut gets a bubble.
    if (QFontMetrics(font()).horizontalAdvance(Hint) > width() - 30) ShowTimer.start();
}

void TMyPanel::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    ShowTimer.stop();
    ReleaseBubble();
}

void TMyPanel::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // The direct parent is the column's box; the drop-down is found further up.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TFrmVertListControl*>(w)) return form->RowClicked(this);
}

void TMyPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), hovered_ ? vcl::ToQColor(0xF9F6F4) : QColor(Qt::white));
    p.setPen(vcl::ToQColor(TextColor));
    p.drawText(QRect(16, 0, std::max(0, width() - 30), height()), Qt::AlignLeft | Qt::AlignVCenter, Hint);
    // The arrow points right, with its tip 8 pixels from the right edge. In a row 25 high the
    // middle is 12 and the arms end 4 above and below. Every row has it, because children are only
    // asked for on a click.
    const int middle = (height() - 10) / 2 + 5;
    for (int i = 0; i <= 4; ++i) {
        SetPixel(p, width() - 8 - i, middle - i, 0x9C9C9C);
        SetPixel(p, width() - 8 - i, middle + i, 0x9C9C9C);
    }
}

// ---- drop-down -----------------------------------------------------------

TFrmVertListControl::TFrmVertListControl(TVertListControl* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName("FrmVertListControl");
    setWindowTitle("FrmVertListControl");
    // Keeps Qt from replaying the press that closed the popup to the widget beneath; on the picker
    // that click could open the list again.
    setAttribute(Qt::WA_NoMouseReplay);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Boxes and bars are made once and reused; only the rows inside them are replaced when a
    // column loads.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QWidget(this);
        box->setObjectName(QString("pnlBox%1").arg(i + 1));
        auto* bar = new QScrollBar(Qt::Vertical, box);
        bar->setObjectName(QString("sc%1").arg(i + 1));
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int v) { Scroll(i, v); });
        boxes_[size_t(i)] = box;
        bars_[size_t(i)] = bar;
        box->hide();
    }
}

TFrmVertListControl::~TFrmVertListControl() = default;

// Asks for visibility relative to the drop-down, so the count is also right while the drop-down
// itself is hidden, as it is when columns load before show().
int TFrmVertListControl::VisibleColumns() const {
    int n = 0;
    for (QWidget* b : boxes_) n += b->isVisibleTo(this) ? 1 : 0;
    return n;
}

// Replaces the rows of column n (0 to 3), hides the columns after it and forgets the choices from
// n on. ChosenText is left alone, so the stored path survives until a choice ends.
void TFrmVertListControl::LoadColumn(int n, const QString& list, int scrollOffset) {
    const int ih = owner_->ItemHeight;
    ColumnRows[size_t(n)] = LinesOf(list);
    // The rows are deleted at once, so a row's own click handling must not reload the column it
    // stands in.
    for (TMyPanel* p : panels_[size_t(n)]) delete p;
    panels_[size_t(n)].clear();
    const int rows = int(ColumnRows[size_t(n)].size());
    QScrollBar* bar = bars_[size_t(n)];
    const bool scrolls = rows > kVisibleRows;
    // Resetting the bar must not call Scroll; the new rows get their places from scrollOffset
    // below.
    bar->blockSignals(true);
    if (scrolls) {
        // Ten rows of 25 pixels give a page of 150 and a range of 0 to 100. A short list leaves
        // the old range in the hidden bar, which is why users of the bar check that it is visible.
        bar->setPageStep(kVisibleRows * ih);
        bar->setRange(0, (rows - kVisibleRows) * ih);   // Qt's maximum leaves out the page
        bar->setValue(0);
    }
    bar->blockSignals(false);
    bar->setVisible(scrolls);
    for (int i = 0; i < 4; ++i) boxes_[size_t(i)]->setVisible(i <= n);
    // Indexes into replaced rows would otherwise name the wrong text in RowClicked or make a new
    // row look already chosen.
    for (int i = n; i < 4; ++i) ChosenIndex[size_t(i)] = -1;
    const bool separator = n < 3 && n + 1 < 4;   // columns 1 to 3 carry one
    int w = kColumnWidth;
    // The pixel left free at the right is where paintEvent draws the separator. With a bar, the
    // bar's width is taken off instead.
    if (separator) w = kColumnWidth - 1;
    if (scrolls) w = kColumnWidth - bar->sizeHint().width();
    for (int i = 0; i < rows; ++i) {
        auto* row = new TMyPanel(boxes_[size_t(n)], n, i, ColumnRows[size_t(n)][i]);
        row->setGeometry(0, i * ih - scrollOffset, w, ih);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        row->show();
        panels_[size_t(n)].push_back(row);
    }
    // In the first three columns the bar stands one pixel further left and overlaps the rows, and
    // rows created later would lie above it.
    bar->raise();
    SizeForm();
}

// Packs the visible columns from the left inside a frame of 2 pixels. The height is always that of
// six rows, even for a shorter list.
void TFrmVertListControl::SizeForm() {
    const int ih = owner_->ItemHeight;
    int x = 2;
    int width = 4;
    for (int i = 0; i < 4; ++i) {
        QWidget* box = boxes_[size_t(i)];
        if (!box->isVisibleTo(this)) continue;
        box->setGeometry(x, 2, kColumnWidth, kVisibleRows * ih);
        QScrollBar* bar = bars_[size_t(i)];
        const int bw = bar->sizeHint().width();
        bar->setGeometry(kColumnWidth - bw - (i < 3 ? 1 : 0), 0, bw, kVisibleRows * ih);
        x += kColumnWidth;
        width += kColumnWidth;
    }
    resize(width, kVisibleRows * ih + 4);
}

// Sets every other row back to black, so the previous choice needs no separate reset; an index of
// -1 marks none.
void TFrmVertListControl::Highlight(int column, int index) {
    for (TMyPanel* p : panels_[size_t(column)]) {
        p->TextColor = p->Tag == index ? kChosenRowText : 0x000000;
        p->update();
    }
}

// Rebuilds the path from the indexes chosen in earlier columns plus this row, then asks the
// handler for the next level. Rows mean a further column; no rows or no handler mean the path ends
// here.
void TFrmVertListControl::RowClicked(TMyPanel* row) {
    const int n = row->Column;
    QString chosen[4];
    for (int k = 0; k < n; ++k) {
        // A column without a valid choice contributes an empty text.
        const int idx = ChosenIndex[size_t(k)];
        chosen[k] = idx >= 0 && idx < ColumnRows[size_t(k)].size() ? ColumnRows[size_t(k)][idx] : QString();
    }
    chosen[n] = row->Hint;
    QString list;
    bool asked = false;
    if (n == 0 && owner_->OnListClick1) {
        owner_->OnListClick1(row, chosen[0], list);
        asked = true;
    } else if (n == 1 && owner_->OnListClick2) {
        owner_->OnListClick2(row, chosen[0], chosen[1], list);
        asked = true;
    } else if (n == 2 && owner_->OnListClick3) {
        owner_->OnListClick3(row, chosen[0], chosen[1], chosen[2], list);
        asked = true;
    } else if (n == 3 && owner_->OnListClick4) {
        // The fourth level has no list to return, so it always ends the choice. The handler runs
        // before ChosenText is updated and gets the new path only through its arguments.
        owner_->OnListClick4(row, chosen[0], chosen[1], chosen[2], chosen[3]);
    }
    if (asked && !LinesOf(list).isEmpty()) {
        // The handler has been asked again, but the next column keeps its rows, its scroll
        // position and its own choice.
        if (ChosenIndex[size_t(n)] == row->Tag) return;   // already chosen: nothing to reload
        ChosenIndex[size_t(n)] = row->Tag;
        Highlight(n, row->Tag);
        // At most column 3 is loaded here, since a click in the last column never sets asked.
        // Loading resets choices from n + 1 on, so the index just stored stays.
        LoadColumn(n + 1, list);
        return;
    }
    // The choice ends here; later columns keep their texts.
    for (int k = 0; k <= n; ++k) ChosenText[size_t(k)] = chosen[k];
    owner_->ChoiceEnded(n);
}

// Rebuilds the columns for the stored texts, calling the handlers with a null sender. With r8 and
// s2 it loads column 0, marks row 8, asks for the children of r8, marks s2 and stops because the
// third text is empty.
void TFrmVertListControl::ReExpand() {
    QString list;
    if (owner_->OnBlankClick) owner_->OnBlankClick(nullptr, list);
    const int ih = owner_->ItemHeight;
    for (int n = 0; n < 4; ++n) {
        LoadColumn(n, list);
        // A stored text missing from the list gives -1: nothing is marked, but the next level is
        // still asked for.
        const int index = ChosenText[size_t(n)].isEmpty() ? -1 : int(ColumnRows[size_t(n)].indexOf(ChosenText[size_t(n)]));
        // Has to follow LoadColumn, which has just set this entry to -1.
        ChosenIndex[size_t(n)] = index;
        if (index >= 0) Highlight(n, index);
        // Only a row beyond the sixth needs scrolling. Signals are not blocked here, so setting
        // the bar moves the rows through Scroll: index 8 gives (8 - 5) * 25 = 75.
        if (index > kVisibleRows - 1 && bars_[size_t(n)]->isVisibleTo(this))
            bars_[size_t(n)]->setValue(std::min((index - (kVisibleRows - 1)) * ih, bars_[size_t(n)]->maximum()));
        // The next column, asked again with the stored texts.
        if (n == 3 || ChosenText[size_t(n) + 1].isEmpty()) break;
        const QString* t = ChosenText.data();
        // Without this, a handler that leaves the list untouched would pass on the previous
        // column's rows.
        list.clear();
        if (n == 0 && owner_->OnListClick1)
            owner_->OnListClick1(nullptr, t[0], list);
        else if (n == 1 && owner_->OnListClick2)
            owner_->OnListClick2(nullptr, t[0], t[1], list);
        else if (n == 2 && owner_->OnListClick3)
            owner_->OnListClick3(nullptr, t[0], t[1], t[2], list);
        else
            break;
        if (LinesOf(list).isEmpty()) break;
    }
    SizeForm();
}

// Places are computed from the row number, not from the current position, so repeated calls do not
// add up.
void TFrmVertListControl::Scroll(int column, int position) {
    const int ih = owner_->ItemHeight;
    for (TMyPanel* p : panels_[size_t(column)]) p->move(0, p->Tag * ih - position);
}

// Scrolls just the column under pos, given in the drop-down's coordinates, and only if its bar
// shows.
void TFrmVertListControl::Wheel(QPoint pos, int delta) {
    const int ih = owner_->ItemHeight;
    for (int i = 0; i < 4; ++i) {
        QWidget* box = boxes_[size_t(i)];
        QScrollBar* bar = bars_[size_t(i)];
        if (!box->isVisibleTo(this) || !bar->isVisibleTo(this) || !box->geometry().contains(pos)) continue;
        const int rows = int(ColumnRows[size_t(i)].size());
        const int limit = std::max(0, (rows - kVisibleRows) * ih);
        // One notch of 120 moves 6 pixels; the division drops the remainder, so a delta below 20
        // moves nothing.
        const int v = std::clamp(bar->value() - delta / 20, 0, limit);
        // With the signal blocked, the rows are moved by the one explicit Scroll call below.
        bar->blockSignals(true);
        bar->setValue(std::min(v, bar->maximum()));
        bar->blockSignals(false);
        Scroll(i, v);
        return;
    }
}

void TFrmVertListControl::wheelEvent(QWheelEvent* e) {
    Wheel(mapFromGlobal(e->globalPosition().toPoint()), e->angleDelta().y());
    e->accept();
}

// Qt can close a popup by itself, for example on a click outside; this is how the picker learns of
// it.
void TFrmVertListControl::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    owner_->DropDownHidden();
}

void TFrmVertListControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.setPen(vcl::ToQColor(0xEBEBEB));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(vcl::ToQColor(0xD8D3D4));
    p.drawRect(1, 1, w - 3, h - 3);
    // Separators at the right edge of every shown column but the last.
    p.setPen(vcl::ToQColor(0xEBEBEB));
    // A separator needs a shown column on both sides. The first one is at x = 2 + 150 - 1 = 151,
    // the pixel the rows leave free.
    for (int i = 0; i < 3; ++i)
        if (boxes_[size_t(i)]->isVisibleTo(this) && boxes_[size_t(i) + 1]->isVisibleTo(this)) {
            const int x = boxes_[size_t(i)]->geometry().right();
            p.drawLine(x, 2, x, h - 3);
        }
}

// ---- picker --------------------------------------------------------------

TVertListControl::TVertListControl(QWidget* parent) : QWidget(parent) {
    resize(120, 32);
    setFocusPolicy(Qt::StrongFocus);
    setFont(kit::MakeFont("微软雅黑", 10));
    setAttribute(Qt::WA_Hover);
    // Created at once, not on first opening, because it stores the chosen texts. As a child widget
    // it is deleted with the picker.
    form_ = new TFrmVertListControl(this);
}

TVertListControl::~TVertListControl() {
    if (g_activeVertList == this) g_activeVertList = nullptr;
    hint_.Release();
}

// Takes 0 to 3 and does not check the text against any list; ReExpand copes with one that is not
// found.
void TVertListControl::SetBoxText(int i, const QString& t) {
    form_->ChosenText[size_t(i)] = t;
    update();
}

void TVertListControl::SetCustomedHintType(THintType t) {
    if (hint_.SetType(t)) update();
}
void TVertListControl::SetCustomedHintText(const QString& t) {
    if (hint_.SetText(t)) update();
}

// Counts handlers up to the first one missing. OnListClick4 is left out because it supplies no
// column.
int TVertListControl::ColumnsInUse() const {
    if (!OnBlankClick) return 0;
    if (!OnListClick1) return 1;
    if (!OnListClick2) return 2;
    if (!OnListClick3) return 3;
    return 4;
}

// Needs the picker to be active as well, so the clear button gives way to the chevron once the
// list closes.
bool TVertListControl::IsComplete() const { return active_ && IsPathComplete(form_->ChosenText, ColumnsInUse()); }

QString TVertListControl::PathText() const { return PathTextOf(form_->ChosenText); }

// Calls none of the owner's handlers. Old row indexes may remain, but the next opening resets them
// when it loads column 0.
void TVertListControl::ClearSelection() {
    for (QString& t : form_->ChosenText) t.clear();
    form_->hide();
    active_ = false;
    update();
}

QRect TVertListControl::ButtonRect() const { return QRect(width() - 22, (height() - 12) / 2, 12, 12); }

// active_ has to be set before Render, since IsComplete depends on it. A first click on a complete
// picker opens the list even on the button's place; only with the list open does the button clear.
void TVertListControl::VertListClick(QPoint pos) {
    setFocus(Qt::MouseFocusReason);
    active_ = true;
    repaint();
    Render();   // settles ClearMode for what shows now
    if (clearMode_ && form_->isVisible() && ButtonRect().contains(pos)) {
        ClearSelection();
        return;
    }
    Toggle();
}

void TVertListControl::Toggle() {
    if (form_->isVisible()) {
        form_->hide();
        active_ = false;
        update();
        return;
    }
    QString list;
    if (OnBlankClick) OnBlankClick(this, list);
    // With no first-level rows nothing opens, and the picker opened last stays the same.
    if (LinesOf(list).isEmpty()) return;
    g_activeVertList = this;
    form_->move(mapToGlobal(QPoint(0, height() + 2)));
    // A complete path is re-expanded, which asks OnBlankClick a second time; otherwise only the
    // first column is loaded. Either way the columns are ready before show(), so the list appears
    // at its final size.
    if (clearMode_)
        form_->ReExpand();
    else
        form_->LoadColumn(0, list);
    form_->show();
}

// Called after the texts are stored, so the repaint shows the new path. The focus returns from the
// popup to the picker.
void TVertListControl::ChoiceEnded(int) {
    update();
    form_->hide();
    active_ = false;
    setFocus(Qt::OtherFocusReason);
}

void TVertListControl::DropDownHidden() {
    active_ = false;
    update();
}

void TVertListControl::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled()) VertListClick(e->position().toPoint());
}

void TVertListControl::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
    if (hint_.IsError()) {
        TControlMsgHint* b = hint_.Prepare(this);
        b->ShowHintFor(hint_.Text(), this, 2, 0);
    }
}

void TVertListControl::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
    // The bubble outlasts a loss of focus while the drop-down is open.
    if (!form_->isVisible()) hint_.Release();
}

void TVertListControl::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    hover_ = true;
    update();
}

void TVertListControl::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    hover_ = false;
    update();
}

// Draws the picker and, as a side effect, sets BorderColor and clearMode_, which VertListClick and
// Toggle rely on.
QImage TVertListControl::Render() {
    const int w = width(), h = height();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const bool enabled = isEnabled();
    vcl::TColor back = 0xFFFFFF, frame = 0xE4E4E4, text = 0x999999;
    if (!enabled) {
        back = kDisabledFill;
    } else if (hasFocus() || active_) {
        frame = 0xF28541;
        text = 0x000000;
    } else if (hover_) {
        frame = 0xF28541;
    }
    // Comes after the state colours so that an error overrides focus, hover and disabled alike.
    if (hint_.IsError()) frame = ControlPalette().ErrorBorder;
    BorderColor = frame;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(vcl::ToQColor(frame));
    p.setBrush(vcl::ToQColor(back));
    // The half-pixel offset centres the one-pixel pen on whole pixels, so straight edges keep the
    // exact frame colour.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.5, 2.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font());
    const QFontMetrics fm(font());
    QString shown = PathText();
    if (shown.isEmpty() && !DefaultText.isEmpty()) {
        shown = DefaultText;
        // The default text stays grey even with the focus, unlike a chosen path.
        text = 0x999999;
    }
    p.setPen(vcl::ToQColor(text));
    // The text ends 30 pixels before the right edge, clear of the button that starts 22 before it.
    p.drawText(QRect(10, (h - fm.height()) / 2, std::max(0, w - 40), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    const QRect button = ButtonRect();
    if (enabled && IsComplete()) {
        // The clear button: a grey disc with a white cross.
        p.fillRect(button, vcl::ToQColor(back));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0xC4, 0xCC));
        p.drawEllipse(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(button.x() + 3.5, button.y() + 3.5), QPointF(button.right() - 2.5, button.bottom() - 2.5));
        p.drawLine(QPointF(button.right() - 2.5, button.y() + 3.5), QPointF(button.x() + 3.5, button.bottom() - 2.5));
        clearMode_ = true;
    } else {
        p.fillRect(button, vcl::ToQColor(back));
        DrawChevron(p, w - 15, (h - 5) / 2 + 5, true, enabled ? frame : 0xD5D5D5);
        clearMode_ = false;
    }
    return img;
}

// Painting goes through Render, so clearMode_ matches what is on the screen.
void TVertListControl::paintEvent(QPaintEvent*) {
    const QImage img = Render();
    QPainter p(this);
    p.drawImage(0, 0, img);
}

}  // namespace viewfw
