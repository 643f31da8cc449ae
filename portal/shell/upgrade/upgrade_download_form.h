// TfrmUpgradeDownload, "软件升级": offered when an automatic upgrade could
// not be carried out; links to the manual upgrade package the rules choose
// (one link, or one per network carrier), else to the service page.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

#include "portal/kit/custom_dlg_new.h"

namespace harrowport {

// The page offered when no rule names a package.
inline constexpr const char kUpgradeServicePage[] = "https://www.corvane.com/service/";

class TfrmUpgradeDownload : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmUpgradeDownload(QWidget* owner = nullptr);

    void SetProductVers(const std::string& text) { productVers_ = text; }
    // "2": the upgrade information could not be fetched; else the package
    // could not be downloaded.
    void SetUpgradeType(const std::string& text) { upgradeType_ = text; }
    // Chooses the links and the tip from the rule file (empty: the
    // installation's) and today's date ("yyyymmdd", empty: the local date).
    void InitLinks(const std::string& ruleFile = {}, const std::string& today = {});

    void lblUrlDownloadClick();
    void lblwtURLClick();
    // Opens an address in the system's browser; tests replace it.
    std::function<void(const std::string& url)> OpenURL;

    const std::string& MainURL() const { return url_; }
    const std::string& DxURL() const { return dx_; }
    const std::string& WtURL() const { return wt_; }

    QLabel* lblTip;
    QLabel* imgDownload;
    QLabel* lblUrlDownload;
    QLabel* imgwtURL;
    QLabel* lblwtURL;
    QPushButton* btnBtnCenter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string productVers_, upgradeType_;
    std::string url_, dx_, wt_;
};

// The tip text of the individuation value: "#13#10" a line break, "#32" a
// full-width space (any letter case).
std::string UpgradeTipText(const std::string& value);

}  // namespace harrowport
