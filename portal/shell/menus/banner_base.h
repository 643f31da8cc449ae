// The base banner every banner variant descends from: it keeps the model,
// the dispatch, the "more" menu and the texts, and applies the navigator
// model to its controls piece by piece through the dispatch.
#pragma once
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "portal/shell/menus/banner_intf.h"

namespace harrowport {

// Supplies the shared half of a banner: setters store what the shell hands over, getters give it
// back, and the apply steps read it later. Control getters are virtual, so a variant exposes its
// own widgets by overriding them, while the channel methods do nothing until overridden. Storing a
// model or a dispatch changes no control by itself; SetViewModelToControls and its sibling steps
// are the calls that put the model on screen.
class TbaseAppBanner : public QWidget, public IAppBannerIntf {
    Q_OBJECT
public:
    explicit TbaseAppBanner(QWidget* owner);
    ~TbaseAppBanner() override;

    // Getters a variant overrides; the base logs "错误：<name>未实现！".
    menubar::TMenuBar* GetNavigatorChannelBar() override;
    menubar::TMenuBar* GetNavigatorToolBar() override;
    menubar::TMenuBar* GetSysbar() override;
    QLabel* Getlbl_qymc_top() override;
    QLabel* Getlbl_qymc_bottom() override;
    QWidget* GetPnlNavbar_Main() override;
    QWidget* GetPnlNavbar_right() override;
    QWidget* GetPnlRightArea() override;
    QWidget* GetPnlChannel() override;
    QWidget* GetPnlNavbar_Left() override;
    // Clears the caller's string, so text left from an earlier call can't be taken for a title.
    void GetTitleInfo(std::string& text) override { text.clear(); }
    void SetTitleInfo(const std::string&) override {}
    QWidget* GetPnlAppBanner() override;
    QWidget* GetPlovapnlMini() override;
    bool CanShowMoreMenu() override { return true; }
    QWidget* GetImg_logo() override;
    QWidget* GetIMGNavbar_Cap() override;
    QWidget* GetshpLeft() override;
    QWidget* GetshpSysbarHeader() override;
    QWidget* GetshpToolbarHeader() override;
    kit::TPNGImageButtonEx* GetBtnSysMenu() override;
    kit::TPNGImageButtonEx* GetBtnTavrinMenu() override;
    bool CanApplyViewModel() override { return true; }
    bool AfterApplyViewModel(std::string&) override { return true; }
    // Only replaces the stored reference. Controls filled from the previous model keep their look
    // until the apply steps run again.
    void SetNavigatorViewModel(const svc::Ref<portal::INavigatorViewModel>& model) override { model_ = model; }
    void GetNavigatorViewModel(svc::Ref<portal::INavigatorViewModel>& model) override { model = model_; }
    void SetBannerDeal(const svc::Ref<IBaseBannerDeal>& deal) override { deal_ = deal; }
    // Held as a plain pointer, unlike the counted deal_ and model_, so it may be null and has to
    // be tested before use.
    void SetMorePopupMenu(INavPopupMenu* menu) override { more_ = menu; }
    void GetBannerDeal(svc::Ref<IBaseBannerDeal>& deal) override { deal = deal_; }
    INavPopupMenu* GetMorePopupMenu() override { return more_; }
    bool SetViewModelToControls() override;
    bool SetViewModelToNavigatebar() override;
    bool SetViewModelToSysbar() override;
    bool SetViewModelToToolbar() override;
    bool SetViewModelToOtherToolbar() override;
    void UnselectOtherChannels(const std::string&, const std::string&) override {}
    void SelectChannel(const std::string&, const std::string&) override {}
    // Null means that no channel matched, and callers have to expect it.
    portal::TExecPropModel* FindChannelExecProp(const std::string&, const std::string&) override { return nullptr; }
    void GetIndustryName(std::string& text) override { text = industryName_; }
    void GetCompanyTitle(std::string& text) override { text = companyTitle_; }
    // Variants that show the name override this and call it first, so that GetIndustryName and the
    // label work from the same stored text.
    void SetIndustryName(const std::string& text) override { industryName_ = text; }
    void SetCompanyTitle(const std::string& text) override { companyTitle_ = text; }
    void RefreshLayout() override {}

    QWidget* BannerWidget() override { return this; }
    std::string BannerClassName() const override { return "TbaseAppBanner"; }
    void SetBannerEvents(TBannerMouseDown mouseDown, TBannerDblClick dblClick) override;
    void SetContainer(QWidget* container) override { container_ = container; }
    void SetAppPath(const std::string& path) override { appPath_ = path; }
    // Returns a reference into the banner: it follows later SetAppPath calls and must not outlive
    // the banner.
    const std::string& AppPath() const { return appPath_; }
    // The dispatch's view of the banner.
    INavBanner* NavBanner() override { return navBanner_.get(); }
    // The adapter the dispatch fills a bar through (made on first use; null
    // for a null bar).
    INavMenuBar* NavBar(menubar::TMenuBar* bar);

    // Not in the interface.
    virtual menubar::TMenuBar* GetOtherToolbar() { return nullptr; }
    // These three steps are virtual but not part of the interface, so they can be reached only
    // through this class or a descendant.
    virtual bool SetViewModelToAppBanner();
    virtual bool SetViewModelToLogo();
    virtual bool SetViewModelToBackGround();
    void FireDblClick(QWidget* sender);
    void FireMouseDown(QWidget* sender, int button, int shift, int x, int y);

protected:
    const svc::Ref<portal::INavigatorViewModel>& Model() const { return model_; }
    // A borrowed pointer, null until SetBannerDeal has supplied a dispatch, so callers test it
    // before each use.
    IBaseBannerDeal* Deal() const { return deal_.get(); }
    // Logs the failure line and stores the text in the dispatch.
    void ReportStepError(const char* logLine, const char* errText, const std::string& what);
    bool ApplyBar(menubar::TMenuBar* bar, QWidget* header, const svc::Ref<portal::IActionList>& panel, int kind,
                  bool addMore);

private:
    svc::Ref<IBaseBannerDeal> deal_;
    TBannerDblClick onDblClick_;
    svc::Ref<portal::INavigatorViewModel> model_;
    QWidget* container_ = nullptr;
    std::string appPath_;
    INavPopupMenu* more_ = nullptr;
    // Owns one adapter per bar, keyed by the bar's address. The pointer NavBar returns is borrowed
    // and ends with its entry here.
    std::map<menubar::TMenuBar*, std::unique_ptr<INavMenuBar>> navBars_;
    // NavBanner() lends this object out, so a borrower must let go of it before the banner is
    // destroyed.
    std::unique_ptr<INavBanner> navBanner_;
    std::string companyTitle_, industryName_;
    TBannerMouseDown onMouseDown_;
};

}  // namespace harrowport
