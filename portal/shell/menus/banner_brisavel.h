// TBrisavelAppBanner, the banner of the Brisavel micro portal: the channel
// bar on a coloured strip along the bottom (its buttons can be centred as a
// group), the system and tool bars in a head line at the top right, and the
// current company's title with its industry, which the user may change
// through a drop-down list. Channel buttons are selected and found by
// application code and identifier for the main window and the container.
#pragma once
#include <QLabel>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/banner_named.h"
#include "portal/shell/menus/industry_select.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

inline constexpr const char kBrisavelAppBannerClass[] = "TBrisavelAppBanner";

class TBrisavelAppBanner : public TNamedControlsBanner {
    Q_OBJECT
public:
    explicit TBrisavelAppBanner(QWidget* owner);
    ~TBrisavelAppBanner() override;

    menubar::TMenuBar* GetOtherToolbar() override { return OtherToolbar; }
    bool AfterApplyViewModel(std::string&) override { return true; }
    std::string BannerClassName() const override { return kBrisavelAppBannerClass; }
    void GetTitleInfo(std::string& text) override { text = lblTitleInfo->text().toStdString(); }
    void SetTitleInfo(const std::string& text) override { lblTitleInfo->setText(QString::fromStdString(text)); }

    bool SetViewModelToControls() override;
    // A rebuild asked for while one runs is merged into one more at its end.
    bool SetViewModelToNavigatebar() override;
    bool SetViewModelToToolbar() override;
    bool SetViewModelToOtherToolbar() override;
    bool SetViewModelToBackGround() override;
    void UnselectOtherChannels(const std::string& appCode, const std::string& execCode) override;
    void SelectChannel(const std::string& appCode, const std::string& id) override;
    portal::TExecPropModel* FindChannelExecProp(const std::string& appCode, const std::string& id) override;
    void SetIndustryName(const std::string& text) override;
    void SetCompanyTitle(const std::string& text) override;

    // The item's three looks from the back-image model's pictures (their
    // colours, the normal picture's width); the width counts into
    // TotalChannelWidth.
    void ApplyItemColours(menubar::TQoxMenuItem* item, portal::IImageModel* image, bool hideIcon);
    // The channel strip's left area: centres the buttons (horizontal
    // alignment 1) or starts them at the panel's left (0).
    void pnlAppBannerResize();
    // The industry label: the drop-down list, when the industry may change.
    void lblHyMcClick();
    void OnIndustryPicked(const THyInfo* record);

    int TotalChannelWidth = 0;
    int ApplyDepth = 0;
    TfrmSelectHY* SelectIndustryForm = nullptr;
    // The industries (the hidden combo box's items of the design).
    TNavIndustryList Industries;

    QWidget* pnlHead;
    QLabel* Label2;
    QLabel* lblTitleInfo;
    QLabel* lblHyMc;
    QWidget* pnlEditHYMC;
    QLabel* btnHyDropDown;
    QLabel* Label1;
    QWidget* pnlEdit;
    QWidget* pnlOtherToolArea;
    menubar::TMenuBar* OtherToolbar;
    QWidget* pnlNavBarBackground;
    QWidget* pnlLeftArea;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutHeadLine();
    void FitLabel(QLabel* label);
    svc::Ref<portal::IActionList> ChannelPanel() const;
};

}  // namespace harrowport
