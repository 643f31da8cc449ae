// The header banner's two interfaces: IAppBannerIntf, through which the main
// window and the container reach a banner, and IBaseBannerDeal, which the
// navigation dispatch implements so that a banner can have model pieces
// applied; plus the banner-class registry by class name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"

class QWidget;
class QLabel;

namespace kit {
class TPNGImageButtonEx;
}

namespace menubar {
class TMenuBar;
class TQoxMenuItem;
class TMenuDivider;
class TMenuItemData;
}  // namespace menubar

namespace harrowport {

// The channel bar's "more" pop-up menu as the banner and the main window
// use it: item i mirrors channel item i (all but the last channel item).
class IMorePopupMenu {
public:
    virtual ~IMorePopupMenu() = default;
    virtual int ItemCount() const = 0;
    virtual bool ItemVisible(int i) const = 0;
    virtual void SetItemVisible(int i, bool visible) = 0;
    virtual bool ItemEnabled(int i) const = 0;
    virtual void SetItemEnabled(int i, bool enabled) = 0;
    virtual bool ItemCanSelect(int i) const = 0;
    virtual void SetItemCanSelect(int i, bool canSelect) = 0;
    // Size of one item along the menu (its width in a horizontal menu).
    virtual int ItemSize(int i) const = 0;
    virtual void SetItemSize(int i, int size) = 0;
    virtual void SetAutoSize(bool autoHeight, bool autoWidth) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int w) = 0;
    virtual void SetHeight(int h) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Opens at a screen point.
    virtual void Popup(int x, int y) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

// An industry of the installation (code and name).
struct TIndustryRecord {
    std::string code, name;
};

// Implemented by the navigation dispatch; the banners call it to have model
// pieces applied to their controls. Bar kind 5 is the channel bar, 0 any
// other bar.
class IBaseBannerDeal {
public:
    static constexpr const char* kIID = "{CE37D7D9-9118-4568-A4BE-037A7715CA9F}";
    virtual ~IBaseBannerDeal() = default;
    virtual void ApplyContainer(QWidget* control, const svc::Ref<portal::IPanel>& model) = 0;
    virtual void ApplyImage(QWidget* image, const svc::Ref<portal::IImageModel>& model) = 0;
    virtual void ResolveImagePath(const std::string& folder, const std::string& fileName, std::string& fullPath) = 0;
    virtual void ApplyPanelBackground(QWidget* panel, const svc::Ref<portal::IImageModel>& model) = 0;
    virtual void ApplyMenuBar(menubar::TMenuBar* bar, const svc::Ref<portal::IActionList>& actions, int barKind) = 0;
    virtual void SetMenuBarTransparent(menubar::TMenuBar* bar) = 0;
    virtual void ApplyMenuItem(menubar::TQoxMenuItem* item, const svc::Ref<portal::IAction>& action, int barKind) = 0;
    virtual void SetPopMenuMore(IMorePopupMenu* menu, const svc::Ref<portal::IActionList>& actions, int barKind) = 0;
    virtual void ApplyDivider(menubar::TMenuDivider* divider, const svc::Ref<portal::IAction>& action,
                              int position) = 0;
    virtual void GetErrMsg(std::string& text) = 0;
    virtual void SetErrMsg(const std::string& text) = 0;
    virtual std::function<void(menubar::TQoxMenuItem*, bool&)> GetOnMenuSelect() = 0;
    virtual void ShowMenuHint(menubar::TQoxMenuItem* item) = 0;
    virtual void HideMenuHint() = 0;
    virtual void LoadIndustries(std::vector<TIndustryRecord>& list) = 0;
    virtual bool ChangeIndustry(const TIndustryRecord& industry) = 0;
    virtual bool FindCurIndustry(const std::vector<TIndustryRecord>& list, TIndustryRecord& found) = 0;
    virtual void ApplyPopupMenuItem(void* listMenuItem, const svc::Ref<portal::IAction>& action, int barKind) = 0;
    virtual std::shared_ptr<menubar::TMenuItemData> NewExecProp(const svc::Ref<portal::IAction>& action,
                                                                void* owner) = 0;
    virtual bool CheckActionVisible(const svc::Ref<portal::IAction>& action) = 0;
};

using TBannerMouseDown = std::function<void(QWidget* sender, int button, int shift, int x, int y)>;
using TBannerDblClick = std::function<void(QWidget* sender)>;

// Every banner implements it. The main window owns the banner; the getters
// answer the banner's own controls (null where a variant has none, after a
// logged "错误：<getter>未实现！" in the base).
class IAppBannerIntf {
public:
    static constexpr const char* kIID = "{DBBC4DD4-B509-40BA-91A5-83245DB4CB9E}";
    virtual ~IAppBannerIntf() = default;
    virtual menubar::TMenuBar* GetNavigatorChannelBar() = 0;
    virtual menubar::TMenuBar* GetNavigatorToolBar() = 0;
    virtual menubar::TMenuBar* GetSysbar() = 0;
    virtual QLabel* Getlbl_qymc_top() = 0;
    virtual QLabel* Getlbl_qymc_bottom() = 0;
    virtual QWidget* GetPnlNavbar_Main() = 0;
    virtual QWidget* GetPnlNavbar_right() = 0;
    virtual QWidget* GetPnlRightArea() = 0;
    virtual QWidget* GetPnlChannel() = 0;
    virtual QWidget* GetPnlNavbar_Left() = 0;
    virtual void GetTitleInfo(std::string& text) = 0;
    virtual void SetTitleInfo(const std::string& text) = 0;
    virtual QWidget* GetPnlAppBanner() = 0;
    virtual QWidget* GetPlovapnlMini() = 0;
    virtual bool CanShowMoreMenu() = 0;
    virtual QWidget* GetImg_logo() = 0;
    virtual QWidget* GetIMGNavbar_Cap() = 0;
    virtual QWidget* GetshpLeft() = 0;
    virtual QWidget* GetshpSysbarHeader() = 0;
    virtual QWidget* GetshpToolbarHeader() = 0;
    virtual kit::TPNGImageButtonEx* GetBtnSysMenu() = 0;
    virtual kit::TPNGImageButtonEx* GetBtnTavrinMenu() = 0;
    virtual bool CanApplyViewModel() = 0;
    virtual bool AfterApplyViewModel(std::string& text) = 0;
    virtual void SetNavigatorViewModel(const svc::Ref<portal::INavigatorViewModel>& model) = 0;
    virtual void GetNavigatorViewModel(svc::Ref<portal::INavigatorViewModel>& model) = 0;
    virtual void SetBannerDeal(std::shared_ptr<IBaseBannerDeal> deal) = 0;
    virtual void SetMorePopupMenu(IMorePopupMenu* menu) = 0;
    virtual void GetBannerDeal(std::shared_ptr<IBaseBannerDeal>& deal) = 0;
    virtual IMorePopupMenu* GetMorePopupMenu() = 0;
    virtual bool SetViewModelToControls() = 0;
    virtual bool SetViewModelToNavigatebar() = 0;
    virtual bool SetViewModelToSysbar() = 0;
    virtual bool SetViewModelToToolbar() = 0;
    virtual bool SetViewModelToOtherToolbar() = 0;
    virtual void UnselectOtherChannels(const std::string& appCode, const std::string& execCode) = 0;
    virtual void SelectChannel(const std::string& appCode, const std::string& id) = 0;
    virtual menubar::TMenuItemData* FindChannelExecProp(const std::string& appCode, const std::string& id) = 0;
    virtual void GetIndustryName(std::string& text) = 0;
    virtual void GetCompanyTitle(std::string& text) = 0;
    virtual void SetIndustryName(const std::string& text) = 0;
    virtual void SetCompanyTitle(const std::string& text) = 0;
    virtual void RefreshLayout() = 0;

    // Not in the slot table: the banner's widget, its class name and what
    // the main window sets on it when it places it.
    virtual QWidget* BannerWidget() = 0;
    virtual std::string BannerClassName() const = 0;
    virtual void SetBannerEvents(TBannerMouseDown mouseDown, TBannerDblClick dblClick) = 0;
    virtual void SetContainer(QWidget* container) = 0;
    virtual void SetAppPath(const std::string& path) = 0;
};

// A banner class: makes a banner with the given owner widget.
using TBannerClass = std::function<std::unique_ptr<IAppBannerIntf>(QWidget* owner)>;

// Adds the class unless one of the same name (ignoring case) is registered;
// true when added.
bool RegisterBannerClass(const std::string& className, TBannerClass bannerClass);
// The class registered under the name (ignoring case); empty when none.
TBannerClass GetBannerClassByName(const std::string& className);
// The class name a request resolves to: the registered name (as registered)
// when the name is known, else "TAppStandardBanner" (also for an empty name).
std::string ResolveBannerClassName(const std::string& className);
// Makes the banner of the class the name resolves to.
std::unique_ptr<IAppBannerIntf> CreateAppBanner(const std::string& className, QWidget* owner);
inline constexpr const char kStandardBannerClass[] = "TAppStandardBanner";

}  // namespace harrowport
