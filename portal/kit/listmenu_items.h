// Items of the owner-drawn list and pop-up menus: the item collection
// (TCorvaneMenus) and the item (TCorvaneMenuItem) with its paint states,
// hover, click and selection, radio groups, hereditary pictures, its own
// arrangement, natural size and painting.
#pragma once
#include <QImage>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portal/kit/listmenu_options.h"

class QObject;
class QPainter;
class QWidget;

namespace kit::listmenu {

class TCorvaneMenuPanel;
class TCorvaneMenuItem;
class TCorvanePopupPanel;

enum TMenuType : uint8_t { mtMenu, mtDivider };
enum TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
enum TMenuAutoFlag : uint8_t { maAutomatic, maManual, maParent };

using TMenuNotify = std::function<void(TCorvaneMenuItem* sender)>;
using TMenuSelected = std::function<void(TCorvaneMenuItem* sender, bool& canSelected)>;
using TMenuPaint = std::function<void(TCorvaneMenuItem* sender, QPainter& canvas, TRect rect)>;

// One item collection: the top items of a list or pop-up menu, or the
// sub-menus of an item.
class TCorvaneMenus {
public:
    // Top collection shown by panel; owner is the widget (form) it belongs to.
    TCorvaneMenus(TCorvaneMenuPanel* panel, QWidget* owner);
    // Sub-menus of parentItem.
    explicit TCorvaneMenus(TCorvaneMenuItem* parentItem);
    ~TCorvaneMenus();
    TCorvaneMenus(const TCorvaneMenus&) = delete;
    TCorvaneMenus& operator=(const TCorvaneMenus&) = delete;

    TCorvaneMenuItem* Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TCorvaneMenuItem* Item(int index) const { return items_.at(index).get(); }
    int IndexOf(const TCorvaneMenuItem* item) const;
    void Delete(int index);
    void Clear();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    TMenuOptions& MenuOptions() { return *options_; }
    const TMenuOptions& MenuOptions() const { return *options_; }
    void SetMenuOptions(const TMenuOptions& options) { options_->Assign(options); }
    TCorvaneMenuPanel* Panel() const { return panel_; }
    void SetPanel(TCorvaneMenuPanel* panel) { panel_ = panel; }
    TCorvaneMenuItem* ParentItem() const { return parentItem_; }
    QWidget* Owner() const;

    bool CanShow() const { return canShow_; }
    void SetCanShow(bool on) { canShow_ = on; }
    bool Shown() const { return shown_; }
    void SetShown(bool on) { shown_ = on; }
    bool IsPopup() const { return isPopup_; }

    // First visible item whose bounds hold the point (edges included).
    TCorvaneMenuItem* ItemAtPos(int x, int y) const;
    void Refresh();
    void Hide();
    void HideSubMenus();
    void ClearSelection();
    // Shows the collection as a pop-up at a screen point and runs a local
    // loop until it closes, so the caller gets control back only once the
    // menu is gone.
    void Popup(int x, int y);
    void PopupSubMenu();
    void OptionsChanged() { Refresh(); }
    // The pop-up panel this collection made for itself (sub-menus); null
    // until the first pop-up.
    TCorvanePopupPanel* OwnPopupPanel() const { return ownPanel_.get(); }

private:
    void Update();
    std::vector<std::unique_ptr<TCorvaneMenuItem>> items_;
    std::unique_ptr<TMenuOptions> options_;
    TCorvaneMenuPanel* panel_ = nullptr;
    TCorvaneMenuItem* parentItem_ = nullptr;
    QPointer<QWidget> owner_;
    bool canShow_ = false, shown_ = false, isPopup_ = false;
    int updateCount_ = 0;
    std::unique_ptr<TCorvanePopupPanel> ownPanel_;
};

class TCorvaneMenuItem {
public:
    explicit TCorvaneMenuItem(TCorvaneMenus* collection);
    ~TCorvaneMenuItem();
    TCorvaneMenuItem(const TCorvaneMenuItem&) = delete;
    TCorvaneMenuItem& operator=(const TCorvaneMenuItem&) = delete;

    TMenuType MenuType() const { return menuType_; }
    void SetMenuType(TMenuType v);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    bool CanSelected() const { return canSelected_; }
    void SetCanSelected(bool v) { canSelected_ = v; }
    TMenuAutoFlag AutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuAutoFlag v);
    TMenuAutoFlag AutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(TMenuAutoFlag v);
    TMenuBreak MenuBreak() const { return menuBreak_; }
    void SetMenuBreak(TMenuBreak v);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    uint8_t GroupIndex() const { return groupIndex_; }
    // Raises ECorvaneMenuError when an earlier sibling has a higher index.
    void SetGroupIndex(uint8_t v);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v) { hint_ = v; }
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v);
    int ShortCut() const { return shortCut_; }
    void SetShortCut(int v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    TStyles& Styles() { return *styles_; }
    void SetStyles(const TStyles& styles) { styles_->Assign(styles); }
    TCorvaneMenus& SubMenus() { return *subMenus_; }
    TMenuOptions& SubMenuOptions() { return subMenus_->MenuOptions(); }
    void SetSubMenuOptions(const TMenuOptions& options) { subMenus_->SetMenuOptions(options); }
    TMenuNotify OnClick;
    TMenuSelected OnSelected;
    TMenuPaint OnPaint;
    void* Data = nullptr;

    TCorvaneMenus* Collection() const { return collection_; }
    TCorvaneMenuItem* ParentItem() const { return collection_ ? collection_->ParentItem() : nullptr; }
    int Index() const { return collection_ ? collection_->IndexOf(this) : -1; }
    TMenuPaintState PaintState() const { return state_; }
    void SetPaintState(TMenuPaintState s) { state_ = s; }
    bool Selected() const { return selected_; }
    TRect Bounds() const { return bounds_; }
    TRect ContentRect() const { return content_; }
    TRect IconRect() const { return iconRect_; }
    TRect CaptionRect() const { return captionRect_; }
    std::string GetDisplayName() const { return caption_; }

    void SetSelected(bool on);
    void Changed();
    void Arrange(TRect bounds);
    // Natural width and height (automatic pop-up sizing).
    void Measure(int& width, int& height) const;
    void PaintTo(QPainter& canvas);
    void MouseEnterItem();
    void MouseLeaveItem();
    void ClickItem();
    TMenuStyle& GetCurrentStyle();
    // The icon / background picture of a state, looked up through the
    // hereditary options of the collections above.
    const QImage* IconPicture(int state) const;
    const QImage* BackgroundPicture(int state) const;

private:
    void Paint(QPainter& canvas);
    void DrawCaption(QPainter& canvas, const TMenuStyle& style);
    void UncheckRadioSiblings();
    bool SubMenusShown() const;

    TCorvaneMenus* collection_;
    TMenuType menuType_ = mtMenu;
    bool autoCheck_ = false, canSelected_ = true;
    TMenuAutoFlag autoHotkeys_ = maParent, autoLineReduction_ = maParent;
    TMenuBreak menuBreak_ = mbNone;
    std::string caption_, hint_;
    bool checked_ = false, enabled_ = true, radioItem_ = false, visible_ = true;
    uint8_t groupIndex_ = 0;
    int shortCut_ = 0;
    std::unique_ptr<TStyles> styles_;
    std::unique_ptr<TCorvaneMenus> subMenus_;
    TMenuPaintState state_ = mpsNormal;
    bool selected_ = false;
    TRect bounds_, content_, iconRect_, captionRect_;
    QImage snapshot_;
};

}  // namespace kit::listmenu
