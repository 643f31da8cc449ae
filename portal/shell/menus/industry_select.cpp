// The industry drop-down (see industry_select.h).
#include "portal/shell/menus/industry_select.h"

#include <QEvent>
#include <QFontMetrics>
#include <QWheelEvent>
#include <algorithm>

#include "platform/vcl/controls.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"

namespace harrowport {

namespace {

// Used twice, as the size of an item's styles and as the row height from which Fill computes the
// form's height. One constant keeps both in step, so that a short list fits without a scroll bar.
constexpr int kIndustryItemSize = 32;

// The industry record an item carries (owned by the caller's list).
class TIndustryItemData : public menubar::TMenuItemData {
public:
    explicit TIndustryItemData(const THyInfo* record) : record(record) {}
    // A plain pointer taken with get() in Fill, so the caller's list must keep the record alive
    // while the items exist. Null when the line came without a record.
    const THyInfo* record;
};

// Sets the four states alike, so that a row keeps its size, font and padding when hovered or
// selected. The background alone differs, white for the normal state and light grey for the other
// three.
void StyleIndustryItem(menubar::TQoxMenuItem* item) {
    menubar::TMenuStyles& s = item->Styles();
    for (menubar::TMenuStyle* st : {&s.NormalStyle(), &s.FocusedStyle(), &s.SelectedStyle(), &s.ExpandedStyle()}) {
        st->SetSize(kIndustryItemSize);
        st->Padding().SetLeft(16);
        st->SetTransparent(false);
        st->SetColor(st == &s.NormalStyle() ? vcl::TColor(0xFFFFFF) : vcl::TColor(0xF1F2F2));
        st->Border().SetBorderSides(menubar::sdBottom);
        st->Border().SetWidth(1);
        st->Border().SetColor(0xFCF7F4);
        menubar::TMenuFont font;
        font.Name = "微软雅黑";
        font.Size = 9;
        font.Color = 0x333333;
        st->Title().SetFont(font);
        st->Title().SetLayout(menubar::tlCenter);
        st->Icon().SetVisible(false);
        st->Icon().SetSize(0);
    }
}

}  // namespace

TfrmSelectHY::TfrmSelectHY(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSelectHY");
    resize(154, 312);
    PlovaPanel1 = new kit::TPlovaPanel(this);
    PlovaPanel1->setObjectName("PlovaPanel1");
    PlovaPanel1->SetBorderWidth(1);
    PlovaPanel1->SetColor(vcl::TColor(0xFFFFFF));
    mbHySelect = new menubar::TMenuBar(PlovaPanel1);
    mbHySelect->setObjectName("mbHySelect");
    mbHySelect->Menus().MenuContainer().SetMultiSelect(false);
    mbHySelect->Menus().MenuContainer().SetOverflowStyle(menubar::osScroll);
    // A long list scrolls (the wheel moves it); the bar shows only then.
    menubar::TVertScrollBar& bar = mbHySelect->Menus().MenuContainer().VertScrollBar();
    bar.SetVisible(true);
    bar.SetAutoShow(true);
    bar.SetWidth(6);
    bar.SetSize(6);
    // The form, the panel and the bar share one filter, so the wheel scrolls the list wherever
    // over the form the pointer stands.
    installEventFilter(this);
    PlovaPanel1->installEventFilter(this);
    mbHySelect->installEventFilter(this);
}

void TfrmSelectHY::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlovaPanel1->setGeometry(rect());
    // One pixel at the sides leaves the panel's border visible. The 7 pixels above and below are
    // the 14 that Fill adds to the height.
    mbHySelect->setGeometry(rect().adjusted(1, 7, -1, -7));
}

void TfrmSelectHY::Fill(const TNavIndustryList& list, const std::string& current, int maxHeight, TOnPick onPick) {
    menubar::TQoxMenus& menus = mbHySelect->Menus();
    menus.ClearItems();
    onPick_ = std::move(onPick);
    const QFontMetrics fm(kit::MakeFont("微软雅黑", 9));
    int widest = 0;
    for (size_t i = 0; i < list.lines.size(); ++i) {
        menubar::TQoxMenuItem* item = menus.Add();
        StyleIndustryItem(item);
        item->SetTitle(list.lines[i]);
        // Lines and objects run in parallel by index. With three lines and two objects the third
        // item carries null, and picking it reports null.
        item->SetData(std::make_shared<TIndustryItemData>(i < list.objects.size() ? list.objects[i].get() : nullptr));
        // Selected before the handler is attached, so that no pick is reported.
        item->SetSelected(winsys::SameText(item->Title(), current));
        widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(list.lines[i])));
        item->OnSelected = [this](menubar::TQoxMenuItem* sender, bool& can) { Picked(sender, can); };
    }
    const int count = static_cast<int>(list.lines.size());
    // Five items with maxHeight 400 and a widest title of 100 give 155 by min(400, 161) + 14 =
    // 175. Twenty items would need 641, so the height stops at 414 and the list scrolls. An empty
    // list gives 155 by 15.
    resize(std::max(155, widest + 40), std::min(maxHeight, count * kIndustryItemSize + 1) + 14);
}

// Moves the selection to the current name with the handler detached, since Picked would otherwise
// report a pick and hide the form that ShowAt is about to show. If no title matches, nothing stays
// selected.
void TfrmSelectHY::SelectQuietly(const std::string& current) {
    menubar::TQoxMenus& menus = mbHySelect->Menus();
    for (int i = 0; i < menus.Count(); ++i) {
        menubar::TQoxMenuItem* item = menus.Items(i);
        const bool match = winsys::SameText(item->Title(), current);
        if (!match) {
            if (item->Selected()) item->SetSelected(false);
            continue;
        }
        if (item->Selected()) continue;
        auto handler = std::move(item->OnSelected);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly
        // before the selection.
        item->OnSelected = nullptr;
        item->SetSelected(true);
        item->OnSelected = std::move(handler);
    }
}

void TfrmSelectHY::ShowAt(int x, int y, const std::string& current) {
    // Uses the width Fill has set, so Fill comes first. With x = 500 and a width of 155 the left
    // edge lands at 423.
    move(x - width() / 2, y);
    SelectQuietly(current);
    show();
    raise();
    // The form must gain the activation here, because changeEvent hides it on losing it.
    activateWindow();
    setFocus();
}

// Leaves canSelect as it came, so the selection itself is not refused. The callback runs before
// the form hides.
void TfrmSelectHY::Picked(menubar::TQoxMenuItem* item, bool& canSelect) {
    (void)canSelect;
    auto* data = item ? dynamic_cast<TIndustryItemData*>(item->Data()) : nullptr;
    if (onPick_) onPick_(data ? data->record : nullptr);
    hide();
}

void TfrmSelectHY::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event comes for gaining as well as losing the activation, hence the isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) hide();
}

bool TfrmSelectHY::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        menubar::TQoxMenus& menus = mbHySelect->Menus();
        // Turned toward the user, the list moves on by 10 pixels.
        menus.SetVerScrollPostion(menus.VerScrollPostion() + (wheel->angleDelta().y() < 0 ? 10 : -10));
        mbHySelect->RepaintMenus();
        // Consumes the wheel, so that the watched control does not scroll a second time by its own
        // handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace harrowport
