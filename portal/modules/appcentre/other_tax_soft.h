// TfrmOtherTaxSoft: the other tax programs and functions the clerk can start
// from the portal, as rows of three large buttons with a hint box each, from
// the navigator view model "AppComs/YYZX/OtherTaxCfg.app"; on the portable
// device also the device's applications that its function bar configuration
// knows. A button runs through the shell's navigation dispatch, a device
// application on the device with a progress window.
#pragma once
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/appcentre/fun_nav_bar_config.h"

class QVBoxLayout;

namespace keelhub {

class TfrmOtherTaxSoft : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmOtherTaxSoft(QWidget* owner = nullptr);
    ~TfrmOtherTaxSoft() override;

    // Builds the rows anew; false (logged "加载其他办税异常：...") on an error.
    bool LoadButtons();
    void ButtonClick(int index);
    int RowCount() const { return rows_; }
    std::vector<QToolButton*> Buttons() const;
    QLabel* HintOf(int index) const;
    // The folder pictures and the view model are found in.
    const std::string& PortalFolder() const { return folder_; }
    // Progress of a device run ("Msg", "Pos"); a seam the device calls.
    void ShowDeviceProgress(const std::string& params);

    // The shell's dispatch and the device; seams for tests (bound to the
    // running program's exports and to the device library by default).
    std::function<bool(portal::IAction* action)> actionShown;
    std::function<bool(portal::IAction* action, const std::string& params)> runAction;
    std::function<int(std::string& params)> deviceApps;
    std::function<int(std::string& params, TfrmOtherTaxSoft* page)> runDeviceApp;

    QScrollArea* ScrollBox1;
    QWidget* pnlRoot;
    QWidget* pnlHead;
    // Shown instead of the rows when there is nothing to start: why, and
    // what the installation needs for it.
    QLabel* lblNothing;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct TButton {
        QToolButton* button = nullptr;
        QLabel* hint = nullptr;
        svc::Ref<portal::IAction> action;
        const TFunNavBarItemData* device = nullptr;
        std::string softName, extension, runParams;
    };
    QWidget* NewRow();
    TButton& AddButton(const std::string& caption, const std::string& icon, const std::string& hint);
    std::string ActionIcon(portal::IAction* action) const;
    void AddDeviceButtons();
    void ClearRows();
    std::string folder_;
    std::vector<std::unique_ptr<TButton>> buttons_;
    std::unique_ptr<TFunNavBarConfig> funBar_;
    QVBoxLayout* rootLayout_ = nullptr;
    QWidget* currentRow_ = nullptr;
    QWidget* currentHints_ = nullptr;
    bool deviceRunning_ = false;  // a device run is showing its progress
    int rows_ = 0;
    bool loaded_ = false;
};

// The page as a modal window (export ShowOtherTaxSoft).
bool ShowOtherTaxSoftPage(const std::string& params);

// Opens a topic of a compiled HTML help file (the file + "::/" + the topic)
// in the system's viewer of such files. False, with nothing shown, when the
// system has no such viewer, the file is missing or the viewer cannot start.
bool ShowHelpTopic(const std::string& helpFile, const std::string& topic);

}  // namespace keelhub
