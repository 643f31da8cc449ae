// Item tree of the owner-drawn menu bar: items (TQoxMenuItem) owning
// sub-collections (TQoxMenus), their layout with scroll bars, measuring,
// hit testing and painting, and the selection, expansion, hot tracking and
// pop-up behaviour the host controls drive.
#pragma once
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/winsys/window.h"
#include "portal/shell/menus/menubar_options.h"

class QWidget;

namespace menubar {

class TQoxMenus;
class TQoxMenuItem;
class TPopupPanel;
class TMenuBar;

// Message sent to every registered notification window when an item is
// destroyed (wParam = the item, lParam = 1).
constexpr uint32_t kMenuItemDestroyMsg = 9846;

// What an item carries for its users. The item owns it and frees it with
// itself (or when another value replaces it).
class TMenuItemData {
public:
    virtual ~TMenuItemData() = default;
};

using TItemNotify = std::function<void(TQoxMenuItem* sender)>;
using TOnSelectedEvent = std::function<void(TQoxMenuItem* sender, bool& canSelected)>;
using TOnExpandedEvent = std::function<void(TQoxMenuItem* sender, bool& canExpanded)>;
using TOnMenuItemPaintEvent = std::function<void(TQoxMenuItem* sender, QPainter* canvas, const TRect& rect)>;
// Change handler of a collection: (sender, needLayout).
using TMenusChangeEvent = std::function<void(TPersistentSet* sender, bool needLayout)>;

class TQoxMenuItem : public TPersistentSet {
public:
    // Made by TQoxMenus::Add / Insert.
    TQoxMenuItem(TQoxMenus* collection);
    ~TQoxMenuItem() override;

    // Published properties.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool ShowDivider() const { return showDivider_; }
    void SetShowDivider(bool v);
    bool CanSelected() const { return canSelected_; }
    void SetCanSelected(bool v) { canSelected_ = v; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v) { hint_ = v; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    TMenuStyles& Styles() { return *styles_; }
    const TMenuStyles& Styles() const { return *styles_; }
    void SetStyles(const TMenuStyles& v) { styles_->Assign(v); }
    TQoxMenus& SubMenus() { return *subMenus_; }
    const TQoxMenus& SubMenus() const { return *subMenus_; }
    // Adopts the collection (the item owns it from then on).
    void SetSubMenus(std::unique_ptr<TQoxMenus> menus);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    const TMenuFont& FlashNumFont() const { return flashFont_; }
    void SetFlashNumFont(const TMenuFont& f);
    TColor FlashBackColor() const { return flashBackColor_; }
    void SetFlashBackColor(TColor c);
    int FlashNumtopMargin() const { return flashTop_; }
    void SetFlashNumtopMargin(int v);
    int FlashNumRightMargin() const { return flashRight_; }
    void SetFlashNumRightMargin(int v);
    int FlashNumInnerMargin() const { return flashInner_; }
    void SetFlashNumInnerMargin(int v);
    bool FlashNumAlwaysdisplay() const { return flashAlways_; }
    void SetFlashNumAlwaysdisplay(bool v) { flashAlways_ = v; }
    TItemNotify OnClick, OnMouseEnter, OnMouseLeave;
    TOnSelectedEvent OnSelected;
    TOnExpandedEvent OnExpanded;
    TOnMenuItemPaintEvent OnPaint;

    // Public state.
    TMenuItemState State() const { return state_; }
    void SetState(TMenuItemState s) { state_ = s; }
    bool Selected() const { return selected_; }
    bool Expanded() const { return expanded_; }
    TMenuItemData* Data() const { return data_.get(); }
    void SetData(std::shared_ptr<TMenuItemData> data) { data_ = std::move(data); }
    const std::shared_ptr<TMenuItemData>& DataRef() const { return data_; }
    int FlashNum() const { return flashNum_; }
    void SetFlashNum(int v);
    TMenuPicture& FlashPicture() { return flashPicture_; }
    TQoxMenuItem* OwnerItem() const;
    TQoxMenus* Collection() const { return collection_; }
    int Index() const;
    const TRect& ItemRect() const { return itemRect_; }
    const TRect& BodyRect() const { return bodyRect_; }
    const TRect& DividerRect() const { return dividerRect_; }
    const TRect& SignRect() const { return signRect_; }
    const TRect& IconRect() const { return iconRect_; }
    const TRect& TitleRect() const { return titleRect_; }
    TMenuStyle& CurrentStyle() { return styles_->ByState(state_); }
    const TMenuStyle& CurrentStyle() const { return styles_->ByState(state_); }

    // Layout, measuring and painting.
    void Changed(TPersistentSet* sender) override;
    void Layout(TRect& cursor);
    int MeasureExtent(QPainter* canvas);
    void Paint(QPainter* canvas);

    // Interaction.
    void SetSelected(bool value);
    void SetExpanded(bool value);
    void Click();
    void MouseEnter();
    void MouseLeave();
    bool PopupSubMenus(bool keepOpen);
    void ClosePopup();
    // Screen rectangle of the pop-up panel of SubMenus; without a panel the
    // body in host coordinates.
    TRect GetPopupBounds() const;
    void AddNotifyWindow(winsys::HWND wnd);
    void RemoveNotifyWindow(winsys::HWND wnd);
    // The bar that owns this item's collection directly (root items only).
    TMenuBar* RootBar() const;

private:
    friend class TQoxMenus;
    void BarRefresh();
    void PlaceDivider(TRect& cursor);
    void PlaceBody(TRect& cursor);
    void PlaceSubMenus(TRect& cursor);
    void PaintBadge(QPainter* canvas);
    void PaintTitle(QPainter* canvas);
    void SubMenusChanged(TPersistentSet* sender, bool needLayout);

    TQoxMenus* collection_;
    std::string title_, hint_, name_;
    bool enabled_ = true, showDivider_ = false, canSelected_ = true, showHint_ = false, visible_ = true;
    std::unique_ptr<TMenuStyles> styles_;
    std::unique_ptr<TQoxMenus> subMenus_;
    int tag_ = 0;
    TMenuFont flashFont_;
    TColor flashBackColor_ = 1;
    int flashTop_ = 0, flashRight_ = 0, flashInner_ = 1;
    bool flashAlways_ = false;
    TMenuItemState state_ = misNormal;
    bool selected_ = false, expanded_ = false;
    std::shared_ptr<TMenuItemData> data_;
    int flashNum_ = 0;
    TMenuPicture flashPicture_;
    // Gone with the item: a click's handler may rebuild the menus and so end
    // the item it was called for.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TRect itemRect_, bodyRect_, dividerRect_, signRect_, iconRect_, titleRect_;
    std::vector<winsys::HWND> notifyWindows_;
};

class TQoxMenus : public TPersistentSet {
public:
    // ownerItem: the item whose SubMenus this is (nil for a root
    // collection); hostWidget: the control of a root collection.
    TQoxMenus(TQoxMenuItem* ownerItem, TQoxMenus* parent, QWidget* hostWidget);
    ~TQoxMenus() override;

    TMenuContainer& MenuContainer() { return container_; }
    const TMenuContainer& MenuContainer() const { return container_; }
    TDefaultMenuStyles& DefaultStyles() { return defaultStyles_; }
    int VerScrollPostion() const { return position_; }
    // Clamped to 0..MaxPosition, then Changed.
    void SetVerScrollPostion(int v);

    int Count() const { return int(items_.size()); }
    TQoxMenuItem* Items(int i) const { return items_.at(size_t(i)).get(); }
    TQoxMenuItem* Add();
    TQoxMenuItem* Insert(int index);
    void Delete(int index);
    void ClearItems();
    int IndexOf(const TQoxMenuItem* item) const;
    // Collection update bracket: holds back only the collection update.
    void BeginCollectionUpdate() { ++collectionUpdate_; }
    void EndCollectionUpdate();

    TQoxMenuItem* OwnerItem() const { return ownerItem_; }
    TQoxMenus* ParentMenus() const { return parent_; }
    QWidget* HostWidget() const { return hostWidget_; }
    TMenusChangeEvent OnMenusChange;
    TQoxMenuItem* HotItem() const { return hotItem_; }
    const TRect& AreaRect() const { return areaRect_; }
    const TRect& ContentRect() const { return contentRect_; }
    void SetAreaRect(const TRect& r) { areaRect_ = r; }
    bool VBarShown() const { return vBarShown_; }
    bool HBarShown() const { return hBarShown_; }
    int MaxPosition() const { return maxPosition_; }
    double Ratio() const { return ratio_; }
    const TRect& ScrollBarRect() const { return scrollBarRect_; }
    const TRect& SliderRect() const { return sliderRect_; }
    const TRect& FirstArrowRect() const { return firstArrowRect_; }
    const TRect& LastArrowRect() const { return lastArrowRect_; }
    bool Vertical() const { return container_.ItemAlign() == miaTop || container_.ItemAlign() == miaBottom; }
    bool Changing() const { return changing_; }

    void Changed(TPersistentSet* sender) override;
    void Layout(const TRect& r);
    int ContentExtent() const;
    bool HasSubItems() const;
    TQoxMenuItem* ItemAtPos(int x, int y) const;
    void Paint(QPainter* canvas);

    // Interaction.
    void ClearSelection();
    void CollapseAll();
    void ClosePopupsExcept(TQoxMenuItem* keep);
    void CloseItemPopups(TQoxMenuItem* keep);
    void ShowPopup();
    void HidePopup();
    void ForceClosePopup();
    bool PopupShowing() const { return popupShowing_; }
    TPopupPanel* PopupPanel() const { return panel_; }
    // Creates the panel on first use.
    TPopupPanel* EnsurePanel();
    void ForgetPanel() { panel_ = nullptr; }
    // The control whose client coordinates this collection's rectangles use.
    QWidget* HostControl() const;
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    void MouseEnter();
    void MouseLeave();
    void Click();
    // A click released at (x, y): on the item there, even when the pointer
    // has not moved since the menus were rebuilt or laid out anew (the hot
    // item the last move tracked is gone or elsewhere then).
    void ClickAt(int x, int y);

private:
    friend class TQoxMenuItem;
    // The item under (x, y) becomes the hot one, entered and left as the
    // pointer's moves do.
    void TrackItemAt(int x, int y);
    void CollectionUpdate();
    void PaintScrollBar(QPainter* canvas, TScrollBar* bar, int minSlider);
    void SetBarsNormal();

    TQoxMenuItem* ownerItem_;
    TQoxMenus* parent_;
    QWidget* hostWidget_;
    TMenuContainer container_;
    TDefaultMenuStyles defaultStyles_;
    std::vector<std::unique_ptr<TQoxMenuItem>> items_;
    TQoxMenuItem* hotItem_ = nullptr;
    TPopupPanel* panel_ = nullptr;
    bool popupShowing_ = false, changing_ = false;
    int collectionUpdate_ = 0;
    TRect areaRect_, contentRect_;
    bool vBarShown_ = false, hBarShown_ = false;
    int position_ = 0, maxPosition_ = 0;
    double ratio_ = 0;
    bool dragging_ = false, mouseInside_ = false;
    int lastX_ = 0, lastY_ = 0, dragX_ = 0, dragY_ = 0;
    TRect scrollBarRect_, sliderRect_, firstArrowRect_, lastArrowRect_;
};

// Badge text: the count, or "99+" from 100 on.
std::string FlashNumText(int n);

}  // namespace menubar
