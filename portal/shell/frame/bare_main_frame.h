// The bare main window: a top-level window with the portal's title and a
// status bar, standing in for the full main window so that the message loop
// and the close sequence can run; it comes forward on copy-data 1365.
#pragma once
#include <QLabel>
#include <QMainWindow>
#include <string>

#include "portal/shell/frame/main_frame.h"

namespace harrowport {

class Tfrm_BareMainFrame : public QMainWindow, public IMainFrameWindow {
public:
    explicit Tfrm_BareMainFrame(TMainFrameHooks hooks);
    ~Tfrm_BareMainFrame() override;

    winsys::HWND Handle() const override { return handle_; }
    std::string Caption() const override;
    int Width() const override { return width(); }
    void ShowMainFrame() override;
    bool IsMainFrameVisible() const override { return isVisible(); }
    void BringToFront() override;
    bool CloseMainFrame(bool quiet) override;
    bool IsClosed() const override { return closed_; }
    void SetAppStatusBarText(const std::string& text) override;
    std::string AppStatusBarText() const override;
    void SetBottomCompanyText(const std::string& text) override;
    std::string BottomCompanyText() const override;
    void SetBannerCompanyText(const std::string& text) override { bannerCompany_ = text; }
    std::string BannerCompanyText() const override { return bannerCompany_; }
    void SetIndustryText(const std::string& text) override { industry_ = text; }
    std::string IndustryText() const override { return industry_; }
    void SetBannerCompany(const std::string& name, const std::string& industry) override {
        companyName_ = name;
        industry_ = industry;
    }
    std::string BannerCompanyName() const { return companyName_; }
    void SetFootLogoVisible(bool visible) override { footLogoVisible_ = visible; }
    bool FootLogoVisible() const { return footLogoVisible_; }
    void* NativeWidget() const override { return const_cast<Tfrm_BareMainFrame*>(this); }

    // The message handle's handler: copy-data kCopyDataBringToFront brings
    // the window forward and answers 0; other copy-data answers -1.
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);

    QLabel* lblAppStatusBar = nullptr;
    QLabel* lbl_qymc_bottom = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TMainFrameHooks hooks_;
    winsys::HWND handle_ = 0;
    bool closed_ = false;
    bool quietClose_ = false;
    bool bringing_ = false;
    bool footLogoVisible_ = true;
    std::string bannerCompany_;
    std::string industry_;
    std::string companyName_;
};

}  // namespace harrowport
