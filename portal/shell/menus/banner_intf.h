// The header banner's interface IAppBannerIntf, through which the main window
// and the container reach a banner (the banner has model pieces applied
// through the navigation dispatch's IBaseBannerDeal), the "more" menu as the
// main window arranges it, and the banner-class registry by class name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "portal/shell/nav/nav_dispatch.h"

class QWidget;
class QLabel;

namespace kit {
class TPNGImageButtonEx;
}

namespace menubar {
class TMenuBar;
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
    virtual void SetBannerDeal(const svc::Ref<IBaseBannerDeal>& deal) = 0;
    virtual void SetMorePopupMenu(INavPopupMenu* menu) = 0;
    virtual void GetBannerDeal(svc::Ref<IBaseBannerDeal>& deal) = 0;
    virtual INavPopupMenu* GetMorePopupMenu() = 0;
    virtual bool SetViewModelToControls() = 0;
    virtual bool SetViewModelToNavigatebar() = 0;
    virtual bool SetViewModelToSysbar() = 0;
    virtual bool SetViewModelToToolbar() = 0;
    virtual bool SetViewModelToOtherToolbar() = 0;
    virtual void UnselectOtherChannels(const std::string& appCode, const std::string& execCode) = 0;
    virtual void SelectChannel(const std::string& appCode, const std::string& id) = 0;
    virtual portal::TExecPropModel* FindChannelExecProp(const std::string& appCode, const std::string& id) = 0;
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
    // The banner as the navigation dispatch fills it.
    virtual INavBanner* NavBanner() = 0;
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
inline constexpr const char kAppStandardBannerClass[] = "TAppStandardBanner";

}  // namespace harrowport
