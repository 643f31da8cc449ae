// The navigation dispatch: turns the navigator view model into banner
// controls (panels, pictures, menu bar items, the channel "more" pop-up) and
// decides what each entry does when clicked or selected. The banner's
// controls are reached through the plain target interfaces below, which the
// banner, menu bar and list-menu adapters implement; no Qt here.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "contracts/export.h"
#include "portal/common/view_model_define.h"

namespace harrowport {

// ---- Looks the dispatch writes into the controls ----

enum class TNavStretch : uint8_t { None, StretchAll };
enum class TNavRepeat : uint8_t { None, RepeatAll };
enum class TNavHAlign : uint8_t { Left, Center, Right };
enum class TNavVAlign : uint8_t { Top, Center, Bottom };
enum class TNavGlyphLayout : uint8_t { GlyphTop, GlyphLeft, GlyphBottom, GlyphRight };
// The four item states in the order the view model gives them pictures.
enum TNavItemState : int { nsNormal = 0, nsDisable = 1, nsFocused = 2, nsSelected = 3 };

struct TNavMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TNavMargins&) const = default;
};

// A picture as a control should load it. An empty file means "leave the
// control's picture as it was".
struct TNavPicture {
    std::string file;
    TNavStretch stretch = TNavStretch::None;
    TNavRepeat repeat = TNavRepeat::None;
    TNavHAlign hAlign = TNavHAlign::Left;
    TNavVAlign vAlign = TNavVAlign::Top;
    bool transparent = false;
    bool visible = true;
};

struct TNavFont {
    bool set = false;  // false: leave the control's font alone
    std::string name;
    int size = 0;
    int32_t color = 0;
    bool bold = false, italic = false, underline = false;  // added, never removed
};

// One state of a menu bar item.
struct TNavItemStyle {
    TNavHAlign iconHAlign = TNavHAlign::Center;
    TNavVAlign iconVAlign = TNavVAlign::Center;
    int borderWidth = 0;
    bool titleCentered = true;  // layout and alignment centre
    TNavGlyphLayout glyphLayout = TNavGlyphLayout::GlyphTop;
    bool transparent = false;
    int size = 0;
    TNavMargins margins, titleMargins;
    int paddingTop = 0, paddingBottom = 0;
    // The icon; iconSizeFromPicture: the control sets its icon size to the
    // larger of the loaded picture's width and height.
    TNavPicture icon;
    bool iconSizeFromPicture = true;
    TNavMargins iconMargins;
    bool iconVisible = true;
    TNavFont font;
    TNavPicture background;
    TNavHAlign backHAlign = TNavHAlign::Left;
    TNavVAlign backVAlign = TNavVAlign::Top;
};

class INavMenuItem;
using TNavNotify = std::function<void(void* sender)>;
using TNavSelect = std::function<void(void* sender, bool& canSelected)>;

// A menu bar item (TQoxMenuItem) as the dispatch fills it.
struct TNavMenuItemFill {
    std::string name, title, hint;
    portal::TExecPropModel* data = nullptr;  // owned by the dispatch
    bool enabled = true, showDivider = false, visible = true;
    bool canSelected = false;
    TNavItemStyle styles[4];
    TNavNotify onClick, onMouseEnter, onMouseLeave;
    TNavSelect onSelected;
};

class INavMenuItem {
public:
    virtual ~INavMenuItem() = default;
    virtual TNavMenuItemFill& Fill() = 0;
    // Pushes Fill() into the control.
    virtual void Apply() = 0;
    // The item's rectangle in screen coordinates (for its hint balloon);
    // false when the control cannot tell.
    virtual bool ScreenRect(int& left, int& top, int& right, int& bottom) { return false; }
};

// A menu divider of a bar.
struct TNavDividerFill {
    bool transparent = false;
    int borderWidth = 0;
    bool atBegin = false;  // dpBegin, else dpEnd
    TNavPicture background;
    int size = 0;  // -1: the width of the loaded picture
    int32_t color = 0;
    TNavMargins margins;
};

// A menu bar (TMenuBar) as the dispatch fills it.
struct TNavMenuBarFill {
    bool transparent = false;
    bool rightAligned = false;  // miaRight, else miaLeft
    TNavDividerFill divider;
    bool visible = true, enabled = true;
    int32_t color = 0;
    TNavPicture background;
};

class INavMenuBar {
public:
    virtual ~INavMenuBar() = default;
    virtual TNavMenuBarFill& Fill() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;  // also pushes Fill() into the control
    virtual INavMenuItem* AddItem() = 0;
    virtual void ClearSelection() = 0;
};

// One state of a list-menu (pop-up) item.
struct TNavPopupStyle {
    TNavPicture icon;  // haCenter, vaTop
    TNavFont font;
    int32_t color = 13801808;
    TNavPicture background;  // stretched over the item
};

struct TNavPopupItemFill {
    std::string caption;
    bool visible = true;
    TNavPopupStyle styles[4];
    portal::TExecPropModel* data = nullptr;  // owned by the dispatch
    TNavSelect onSelected;
    // Paint the item's background one pixel wider on both sides in its
    // selected colour (the Brisavel banner's look).
    bool widenedPaint = false;
};

class INavPopupItem {
public:
    virtual ~INavPopupItem() = default;
    virtual TNavPopupItemFill& Fill() = 0;
    virtual void Apply() = 0;
};

struct TNavPopupFill {
    bool itemsLeft = true;
    int containerSize = 80;
    int32_t color = 13801808;
    int32_t borderColor = -1;  // -1: as it was
};

class INavPopupMenu {
public:
    virtual ~INavPopupMenu() = default;
    virtual TNavPopupFill& Fill() = 0;
    virtual void Clear() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual INavPopupItem* AddItem() = 0;
    virtual void ClosePopup() = 0;
};

// A plain control (ApplyContainer).
class INavControl {
public:
    virtual ~INavControl() = default;
    virtual void SetBounds(int width, int height) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetColor(int32_t color) = 0;
};

// A picture control (ApplyImage). Load answers false when the file cannot
// be read.
class INavImage {
public:
    virtual ~INavImage() = default;
    virtual bool Load(const std::string& file) = 0;
    virtual void SetLook(bool transparent, bool stretch, bool visible) = 0;
    virtual int Width() = 0;
    virtual void SetSize(int width, int height) = 0;
};

// An in-house panel with a background picture (ApplyPanelBackground).
class INavPanel {
public:
    virtual ~INavPanel() = default;
    virtual void SetBackground(const std::string& file, bool transparent, bool stretch) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// What the dispatch asks of the main window.
class INavMainWindow {
public:
    virtual ~INavMainWindow() = default;
    virtual void ShowMenuItemPopup(void* sender) = 0;
    virtual void MinimizeApp(void* sender) = 0;
    virtual void SendOperatorInfo(void* sender) = 0;
    virtual void ChangeCompany(void* sender) = 0;
    virtual void ShowDataMgrTools(void* sender) = 0;
    virtual void ToggleMaximize(void* sender) = 0;
    virtual void CloseFrame(void* sender) = 0;
    virtual void MoreMenuClick(void* sender) = 0;
    virtual void PopupSystemMenu(void* sender) = 0;
    virtual void RunOtherProcessAction(void* sender) = 0;
    virtual void RunNavExecProp(void* sender) = 0;
    // 0 normal, other values maximised.
    virtual int WindowStateByte() = 0;
    virtual void SetMessageItem(INavMenuItem* item) = 0;
    virtual void SetMaxItem(INavMenuItem* item) = 0;
    virtual void SetRestoreItem(INavMenuItem* item) = 0;
    virtual void SetMoreItem(INavMenuItem* item) = 0;
    virtual void SetBannerAreaHeight(int height) = 0;
    virtual std::vector<std::string>& ChannelNames() = 0;
    virtual INavPopupMenu* PopMenuMore() = 0;
    virtual bool IsActiveWindow() = 0;
};

// What the dispatch asks of the banner.
class INavBanner {
public:
    virtual ~INavBanner() = default;
    virtual INavMenuBar* GetNavigatorChannelBar() = 0;
    virtual void CollapseLeftShape() = 0;  // GetshpLeft width 0
    // The system-menu button; visible with a click handler, or hidden.
    virtual void ShowSysMenuButton(bool visible, TNavNotify onClick) = 0;
    // False when the banner has no companion button.
    virtual bool ShowTavrinButton(TNavNotify onClick) = 0;
    virtual bool SetViewModelToControls() = 0;
};

// One industry of the industry drop-down.
struct THyInfo {
    std::string Code;
    std::string Name;  // at most 100 characters
};
// A text list with an optional record per line (the drop-down's items).
struct TNavIndustryList {
    std::vector<std::string> lines;
    std::vector<std::unique_ptr<THyInfo>> objects;  // same length as lines
};

// The banner deal the banners call (slots 3-22).
class IBaseBannerDeal : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{CE37D7D9-9118-4568-A4BE-037A7715CA9F}";
    virtual int ApplyContainer(INavControl* control, portal::IPanel* model) = 0;
    virtual void ApplyImage(INavImage* image, portal::IImageModel* model) = 0;
    virtual void ResolveImagePath(const std::string& folder, const std::string& file, std::string& fullPath) = 0;
    virtual void ApplyPanelBackground(INavPanel* panel, portal::IImageModel* model) = 0;
    virtual void ApplyMenuBar(INavMenuBar* bar, portal::IActionList* list, int padding) = 0;
    virtual void SetMenuBarTransparent(INavMenuBar* bar) = 0;
    virtual void ApplyMenuItem(INavMenuItem* item, portal::IAction* action, int padding) = 0;
    virtual void SetPopMenuMore(INavPopupMenu* popup, portal::IActionList* list, int kind) = 0;
    virtual bool ApplyDivider(TNavDividerFill& divider, portal::IAction* action, bool atBegin) = 0;
    virtual void GetErrMsg(std::string& text) = 0;
    virtual void SetErrMsg(const std::string& text) = 0;
    virtual TNavSelect GetOnMenuSelect() = 0;
    virtual void ShowMenuHint(void* sender) = 0;
    virtual void HideMenuHint(void* sender) = 0;
    virtual bool LoadIndustries(TNavIndustryList& list) = 0;
    virtual bool ChangeIndustry(const THyInfo* record) = 0;
    virtual const THyInfo* FindCurIndustry(const TNavIndustryList& list) = 0;
    virtual void ApplyPopupMenuItem(INavPopupItem* item, portal::IAction* action, int kind) = 0;
    virtual portal::TExecPropModel* NewExecProp(portal::IExecPropModel* source, void* owner) = 0;
    virtual bool CheckActionVisible(portal::IAction* action) = 0;

protected:
    ~IBaseBannerDeal() = default;
};

// What the industry side asks of the company services (Keelhub's company
// service and the current company); unset routines are "not provided".
struct NavCompanyHooks {
    // Current company id, and its "HYDM"/"HYMC"/"qyid" values.
    std::function<std::string()> curCompanyId;
    std::function<std::string(const std::string& key)> companyValue;
    std::function<void(const std::string& key, const std::string& value)> setCompanyValue;
    // CompanyMgrChangeHYxx: 0 on success.
    std::function<int(const std::string& companyId, const std::string& code, const std::string& name)>
        changeIndustry;
    // The industry code of the current company's national-tax, else
    // local-tax registration.
    std::function<std::string()> curIndustryCode;
    // Raises an application event on the shell's event bus.
    std::function<void(const std::string& event, const std::string& text)> raiseEvent;
};

class TNavigateDispatch : public portal::TCustomInfObject, public IBaseBannerDeal {
public:
    TNavigateDispatch();
    ~TNavigateDispatch() override;
    int32_t QueryInterface(std::string_view iid, void** out) override;

    // Set by the container before the banner is filled.
    // Another navigator forgets the visibility remembered for the old one's
    // entries; the same (cached) navigator keeps it.
    void SetNavigatorViewModel(svc::Ref<portal::INavigatorViewModel> model);
    portal::INavigatorViewModel* NavigatorViewModel() const { return navigator_.get(); }
    void SetOnMenuClick(TNavNotify handler) { onMenuClick_ = std::move(handler); }
    void SetOnMenuSelect(TNavSelect handler) { onMenuSelect_ = std::move(handler); }
    // The click of a selectable entry (event type 1). A click on the entry
    // already chosen selects nothing new, so this is how that click brings
    // back what the entry shows.
    void SetOnSelectableClick(TNavNotify handler) { onSelectableClick_ = std::move(handler); }
    void SetImageFolder(const std::string& folder) { imageFolder_ = folder; }
    const std::string& ImageFolder() const { return imageFolder_; }
    void SetMainWindow(INavMainWindow* window) { mainWindow_ = window; }
    void SetBanner(INavBanner* banner) { banner_ = banner; }
    void SetCompanyHooks(NavCompanyHooks hooks) { company_ = std::move(hooks); }

    bool ApplyBannerViewModel();
    bool IsBrisavelBanner();
    void HomeClick(void* sender);
    void LearnCenterClick(void* sender);
    void PopupItemSelected(void* sender, bool& canSelected);

    // An item going away gives back the execution properties made for it
    // and stops being the kept learning-centre entry.
    void ReleaseExecProp(void* owner);
    size_t ExecPropCount() const { return execProps_.size(); }
    INavMenuItem* LearnCenterItem() const { return learnCenterItem_; }

    // IBaseBannerDeal
    int ApplyContainer(INavControl* control, portal::IPanel* model) override;
    void ApplyImage(INavImage* image, portal::IImageModel* model) override;
    void ResolveImagePath(const std::string& folder, const std::string& file, std::string& fullPath) override;
    void ApplyPanelBackground(INavPanel* panel, portal::IImageModel* model) override;
    void ApplyMenuBar(INavMenuBar* bar, portal::IActionList* list, int padding) override;
    void SetMenuBarTransparent(INavMenuBar* bar) override;
    void ApplyMenuItem(INavMenuItem* item, portal::IAction* action, int padding) override;
    void SetPopMenuMore(INavPopupMenu* popup, portal::IActionList* list, int kind) override;
    bool ApplyDivider(TNavDividerFill& divider, portal::IAction* action, bool atBegin) override;
    void GetErrMsg(std::string& text) override { text = errMsg_; }
    void SetErrMsg(const std::string& text) override { errMsg_ = text; }
    TNavSelect GetOnMenuSelect() override { return onMenuSelect_; }
    void ShowMenuHint(void* sender) override;
    void HideMenuHint(void* sender) override;
    bool LoadIndustries(TNavIndustryList& list) override;
    bool ChangeIndustry(const THyInfo* record) override;
    const THyInfo* FindCurIndustry(const TNavIndustryList& list) override;
    void ApplyPopupMenuItem(INavPopupItem* item, portal::IAction* action, int kind) override;
    portal::TExecPropModel* NewExecProp(portal::IExecPropModel* source, void* owner) override;
    bool CheckActionVisible(portal::IAction* action) override;

    // Picture rules shared with the list-menu fill.
    TNavPicture IconPicture(portal::IImageProperty* picture, bool withAppPathFallback);
    TNavPicture BackgroundPicture(portal::IImageProperty* picture);

private:
    void ApplyPopupStyle(TNavPopupStyle& style, portal::IImageProperty* icon, portal::IAction* action, int state,
                         portal::IImageProperty* background);

    // A fill writes its decision into the action's Visible, and a refresh
    // fills (and checks) the same cached actions again: every fill and check
    // starts from the visibility the navigator declared, so an entry hidden
    // by its rules can show again (and one shown only for an installation
    // can hide again). An action is known by its address together with its
    // identity (ID, application code, parameters); another object at a
    // known address is taken as new.
    struct NavDeclaredVisible {
        std::string identity;
        bool declared = true;
    };
    // The declared visibility of a known action; a new one is remembered
    // with its current Visible.
    bool DeclaredVisible(portal::IAction* action);
    std::map<portal::IAction*, NavDeclaredVisible> declaredVisible_;

    svc::Ref<portal::INavigatorViewModel> navigator_;
    TNavNotify onMenuClick_;
    TNavSelect onMenuSelect_;
    TNavNotify onSelectableClick_;
    std::string errMsg_;
    std::string imageFolder_;
    INavMainWindow* mainWindow_ = nullptr;
    INavBanner* banner_ = nullptr;
    NavCompanyHooks company_;
    // One model per owner: refilling an owner replaces its model, and an
    // owner that goes away gives its model back, so the list does not grow
    // with every banner refresh.
    std::map<void*, std::unique_ptr<portal::TExecPropModel>> execProps_;
    INavMenuItem* learnCenterItem_ = nullptr;
    std::string learnCenterIcons_[4];
};

// The process's one dispatch, created on first use.
TNavigateDispatch& GetNavigateDispatch();
// Frees the dispatch (tests and shut-down); the next request makes a new one.
void FreeNavigateDispatch();

}  // namespace harrowport

// Export of the shell program: a counted reference to the dispatch's
// IBaseBannerDeal in *out (created on first use). The module library's
// other-tax-software page asks the dispatch through the program's
// NavActionShown and NavRunAction instead (contracts/portal/nav_actions.h),
// which need no shell types.
CORVANE_EXPORT void GetNavDispatch(harrowport::IBaseBannerDeal** out);
