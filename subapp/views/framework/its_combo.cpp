// The in-house combo box: frame and arrow over the native box, tooltip of
// cut items, error bubble above a list-only box.
#include "subapp/views/framework/its_combo.h"


#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <utility>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_msg_hint.h"

namespace viewfw {

namespace {
// Row drawing: the owner's OnDrawItem in the owner-drawn styles, else the
// platform's.
class ComboItemDelegate : public QStyledItemDelegate {
public:
    // The box is also the delegate's QObject parent, so the delegate is deleted with it and the
    // pointer needs no check.
    explicit ComboItemDelegate(TITSComboBox* box) : QStyledItemDelegate(box), box_(box) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        // The style is read at each drawing, so the same delegate serves after SetStyle. An
        // owner-drawn box without a handler falls through to the normal rows.
        const bool ownerDrawn = box_->Style() == csOwnerDrawFixed || box_->Style() == csOwnerDrawVariable;
        if (ownerDrawn && box_->OnDrawItem) {
            // Whatever pen, font or clip the handler sets is undone before the next row is drawn.
            p->save();
            box_->OnDrawItem(box_, index.row(), *p, opt.rect, opt.state & QStyle::State_Selected);
            p->restore();
            return;
        }
        QStyledItemDelegate::paint(p, opt, index);
    }

private:
    TITSComboBox* box_;
};
}  // namespace

TITSComboBox::TITSComboBox(QWidget* parent) : QComboBox(parent) {
    setFont(kit::MakeFont("微软雅黑", 10));
    setItemDelegate(new ComboItemDelegate(this));
    // Creates the line edit and sets it up. The signals are connected further down, so this first
    // setup does not reach the handlers.
    SetStyle(csDropDown);
    resize(120, std::max(sizeHint().height(), 24));
    connect(this, &QComboBox::highlighted, this, &TITSComboBox::ItemHighlighted);
    connect(this, &QComboBox::currentTextChanged, this, [this] { EnteredOrChanged(); });
    // The list is a widget of its own; the filter is how the box learns that the mouse has left it
    // and the tooltip must go.
    view()->installEventFilter(this);
    ApplyColors();
}

TITSComboBox::~TITSComboBox() {
    HideTooltip();
    hint_.Release();
}

// Two styles can be typed in, the others only offer the list. Switching to an editable style makes
// a new line edit, so frame, length limit, key filter and completion have to be applied to it
// again from the stored values.
void TITSComboBox::SetStyle(TComboBoxStyle s) {
    style_ = s;
    const bool editable = s == csDropDown || s == csSimple;
    if (editable != isEditable()) setEditable(editable);
    if (editable) {
        // Keeps Qt from adding typed text to the list when Enter is pressed.
        setInsertPolicy(QComboBox::NoInsert);
        lineEdit()->setFrame(false);
        if (maxLength_ > 0) lineEdit()->setMaxLength(maxLength_);
        lineEdit()->installEventFilter(this);
        SetAutoComplete(autoComplete_);
    }
    Repaint();
}

// The wish is stored even for a list-only box, which has no completer, and SetStyle applies it
// when the box becomes editable.
void TITSComboBox::SetAutoComplete(bool v) {
    autoComplete_ = v;
    if (isEditable() && completer()) completer()->setCompletionMode(v ? QCompleter::InlineCompletion : QCompleter::UnfilteredPopupCompletion);
    if (isEditable() && !v) setCompleter(nullptr);
}

// Prefers a matching row, so that the current index follows the text; Qt compares the whole text
// and its case, and the first of equal rows wins. Unknown text is taken over by an editable box,
// while a list-only box keeps its present choice.
void TITSComboBox::SetText(const QString& t) {
    const int i = findText(t);
    if (i >= 0)
        setCurrentIndex(i);
    else if (isEditable())
        setEditText(t);
}

void TITSComboBox::SetMaxLength(int n) {
    maxLength_ = n;
    // Zero or less means no limit of the box's own, for which QLineEdit's default of 32767 is put
    // back. For a list-only box the number waits for SetStyle.
    if (isEditable()) lineEdit()->setMaxLength(n > 0 ? n : 32767);
}

void TITSComboBox::SetCustomedHintType(THintType t) {
    if (hint_.SetType(t)) Repaint();
}

void TITSComboBox::SetCustomedHintText(const QString& t) {
    if (hint_.SetText(t)) Repaint();
}

// Widens the dropped list to its longest item. The longest is chosen by number of characters, the
// first among equals, and only that one is measured in pixels. An empty list counts as text of
// width 0. With the tooltip for cut items active the width is left alone.
void TITSComboBox::SetAutoCalDropArrayWidth(bool v) {
    autoCal_ = v;
    if (!v || activeHint_) return;
    int longest = -1;
    for (int i = 0; i < count(); ++i)
        if (longest < 0 || itemText(i).size() > itemText(longest).size()) longest = i;
    const int textWidth = longest < 0 ? 0 : fontMetrics().horizontalAdvance(itemText(longest));
    droppedWidth_ = textWidth + kSysThumbWidth + 5;
    view()->setMinimumWidth(droppedWidth_);
}

// Measures again on focus and on each change of text, as the items may have changed. While
// activeHint_ is on it passes false, which also stores autoCal_ as off.
void TITSComboBox::EnteredOrChanged() { SetAutoCalDropArrayWidth(autoCal_ && !activeHint_); }

QString TITSComboBox::TooltipText(int index) const {
    const QString item = itemText(index);
    // The related texts are matched by row and may be fewer than the items; a row without one
    // shows the plain item. With the header words Bank and Code, item A and related text 01, the
    // result is Bank[A], four spaces, Code[01].
    if (!ShowRelateItems || index < 0 || index >= relateItems_.size()) return item;
    return ItemsHeaderWord + "[" + item + "]" + "    " + RelateItemsHeaderWord + "[" + relateItems_.at(index) + "]";
}

bool TITSComboBox::TooltipShowing() const { return tooltip_ && tooltip_->isVisible(); }
QString TITSComboBox::TooltipShown() const { return tooltip_ ? tooltip_->text() : QString(); }

void TITSComboBox::HideTooltip() {
    if (tooltip_) tooltip_->hide();
}

// Shows the full text of a row that does not fit. The old tooltip goes first, so each early return
// leaves none on screen.
void TITSComboBox::ItemHighlighted(int index) {
    HideTooltip();
    if (!dropped_ || !activeHint_ || index < 0 || index >= count()) return;
    const QRect row = view()->visualRect(view()->model()->index(index, modelColumn()));
    if (!row.isValid() || !view()->viewport()->rect().intersects(row)) return;   // not among the visible rows
    // The limit is the one taken when the box was first shown: at 100 pixels an item of 100 gets
    // no tooltip and one of 101 does.
    if (fontMetrics().horizontalAdvance(itemText(index)) <= dropListWidth_) return;
    const QString tip = TooltipText(index);
    if (!tooltip_) {
        // Made on first need and reused after that. It must not take the focus or activate, which
        // would disturb the open list.
        tooltip_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        tooltip_->setAttribute(Qt::WA_ShowWithoutActivating);
        tooltip_->setAutoFillBackground(true);
        tooltip_->setFont(font());
    }
    // Set on each showing, because the colours can change between two of them.
    QPalette pal = tooltip_->palette();
    pal.setColor(QPalette::Window, vcl::ToQColor(HintBackGroundColor));
    pal.setColor(QPalette::WindowText, vcl::ToQColor(tooltipTextColor_));
    tooltip_->setPalette(pal);
    tooltip_->setText(tip);
    const QFontMetrics fm(font());
    tooltip_->setGeometry(QRect(QCursor::pos(), QSize(fm.horizontalAdvance(tip) + 20, fm.height() + 2)));
    tooltip_->show();
}

void TITSComboBox::showPopup() {
    HideTooltip();
    // Set before the list opens, because ItemHighlighted ignores rows while it is false and the
    // repaint needs it to turn the arrow.
    dropped_ = true;
    Repaint();
    // Runs before Qt lays out the list, so a handler can still fill or change the items.
    if (OnDropDown) OnDropDown(this);
    QComboBox::showPopup();
}

void TITSComboBox::hidePopup() {
    QComboBox::hidePopup();
    HideTooltip();
    dropped_ = false;
    Repaint();
    if (OnCloseUp) OnCloseUp(this);
}

// Goes through ApplyColors first, so the hot and idle text colours follow the flags set by the
// event handlers.
void TITSComboBox::Repaint() {
    ++repaints_;
    ApplyColors();
    update();
}

// Setting the palette sends a change event back to the box; changeEvent reacts to the enabled
// state alone, so this does not loop. A disabled box keeps the text colours last set.
void TITSComboBox::ApplyColors() {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, vcl::ToQColor(color_));
    pal.setColor(QPalette::Button, vcl::ToQColor(color_));
    if (isEnabled()) {
        const QColor text = vcl::ToQColor(hot_ ? kHotText : kIdleText);
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::ButtonText, text);
    }
    setPalette(pal);
}

bool TITSComboBox::eventFilter(QObject* o, QEvent* e) {
    // The box's own line edit takes the keys first in the editable styles.
    if (e->type() == QEvent::KeyPress && isEditable() && o == lineEdit()) {
        // Returning true keeps Enter from the line edit, and the posted Tab goes to the box. While
        // the list is down Enter is left alone.
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && tabOnEnter_ && !dropped_) {
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
            return true;
        }
    }
    if (o == view() && e->type() == QEvent::Leave) HideTooltip();
    return QComboBox::eventFilter(o, e);
}

// Serves the list-only styles, where the box itself receives the keys.
void TITSComboBox::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && tabOnEnter_) {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TITSComboBox::focusInEvent(QFocusEvent* e) {
    EnteredOrChanged();
    QComboBox::focusInEvent(e);
    hot_ = true;
    Repaint();
    // The bubble shows above a list-only box and follows it.
    if (style_ == csDropDownList && hint_.IsError()) {
        TControlMsgHint* b = hint_.Prepare(this);
        b->ShowHintFor(hint_.Text(), this, 2, 2);
    }
    // Reads the mark left by focusOutEvent and clears it at once, so it excuses a single return.
    // Coming back from the box's own list or from another window is no new entry and does not run
    // OnEnter.
    const bool fromOwnList = std::exchange(inOwnList_, false);
    if (OnEnter && !IsWindowSwitch(e) && !fromOwnList) OnEnter(this);
}

void TITSComboBox::focusOutEvent(QFocusEvent* e) {
    HideTooltip();
    QComboBox::focusOutEvent(e);
    hot_ = false;
    Repaint();
    hint_.Release();
    // The box's own list taking the focus is no leaving: the clerk is still
    // choosing in the box.
    const QWidget* now = QApplication::focusWidget();
    inOwnList_ = now && view() && (now == view() || view()->isAncestorOf(now));
    // Mirrors the test in focusInEvent, so that a trip into the list and back runs neither OnExit
    // nor OnEnter.
    if (OnExit && !IsWindowSwitch(e) && !inOwnList_) OnExit(this);
}

void TITSComboBox::mousePressEvent(QMouseEvent* e) {
    HideTooltip();
    QComboBox::mousePressEvent(e);
    hot_ = true;
    Repaint();
}

void TITSComboBox::mouseReleaseEvent(QMouseEvent* e) {
    QComboBox::mouseReleaseEvent(e);
    hot_ = true;
    Repaint();
}

void TITSComboBox::enterEvent(QEnterEvent* e) {
    QComboBox::enterEvent(e);
    hot_ = true;
    Repaint();
    if (OnMouseMoveIn) OnMouseMoveIn(this);
}

void TITSComboBox::leaveEvent(QEvent* e) {
    QComboBox::leaveEvent(e);
    // A box with the focus stays hot when the mouse leaves; focusOutEvent cools it later.
    if (!hasFocus()) hot_ = false;
    Repaint();
    if (OnMouseMoveOut) OnMouseMoveOut(this);
}

void TITSComboBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        // Replaces whatever fill colour was in force, in both directions.
        color_ = isEnabled() ? vcl::clWindow : kDisabledFill;
        ApplyColors();
    }
    QComboBox::changeEvent(e);
}

void TITSComboBox::showEvent(QShowEvent* e) {
    QComboBox::showEvent(e);
    // Done once, on the first showing, when the layout has given the box its width. The width less
    // the thumb becomes the limit for cut items.
    if (!loaded_) {   // the form has loaded
        loaded_ = true;
        dropListWidth_ = width() - kSysThumbWidth;
        SetAutoCalDropArrayWidth(autoCal_);
    }
}

// Qt paints the whole box first and the overlay then covers parts of it, so the order matters.
void TITSComboBox::paintEvent(QPaintEvent* e) {
    QComboBox::paintEvent(e);
    QPainter p(this);
    PaintOverlay(p);
}

void TITSComboBox::PaintOverlay(QPainter& p) {
    const TControlPalette& pal = ControlPalette();
    const int w = width(), h = height();
    const int T = kSysThumbWidth;
    // Covers the native drop button; Qt's styles draw it a little wider
    // than the system thumb, so two more pixels go.
    p.fillRect(QRect(QPoint(w - T - 4, 0), QPoint(w - 1, h - 1)), vcl::ToQColor(isEnabled() ? vcl::clWhite : color_));
    if (!isEditable() && isEnabled()) {
        // A list box that takes a choice looks like a field that takes one:
        // the style's button shading and the idle grey would make it look
        // disabled. Its choice reads like entered text.
        const QRect field(QPoint(1, 1), QPoint(w - T - 5, h - 2));
        p.fillRect(field, vcl::ToQColor(color_));
        p.setFont(font());
        p.setPen(vcl::ToQColor(kHotText));
        p.drawText(field.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 6));
    }
    vcl::TColor inner = pal.NormalBorder, outer = pal.NormalGlow;
    const int mid = h / 2;
    // The tip lies 2 pixels below the middle when closed and 2 above it when open: 14 and 10 for a
    // height of 24.
    int tip = mid + 2;
    // An error colours the frame before the open state does, but the arrow still turns. A disabled
    // box shows no error.
    if (isEnabled() && hint_.IsError()) {
        inner = pal.ErrorBorder;
        outer = pal.ErrorGlow;
        tip = dropped_ ? mid - 2 : mid + 2;
    } else if (dropped_) {
        inner = pal.ActiveBorder;
        outer = pal.ActiveGlow;
        tip = mid - 2;
    }
    DrawChevron(p, w - T / 2 - 4, tip, !dropped_, inner);
    // Comes last, so the fills above cannot cut into the frame.
    DrawRoundFrame(p, vcl::Rect(0, 0, w, h), inner, outer);
}

// Runs the normal painting into a picture, so it includes the overlay; the list and the tooltip
// are separate windows and are not in it.
QImage TITSComboBox::Render() { return grab().toImage(); }

}  // namespace viewfw
