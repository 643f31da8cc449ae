// TfrmNsrManager: the taxpayer information manager view ("人员信息采集"),
// which the export ShowNSRInfoMgr opens. On the list form it binds the
// taxpayer manager and adds the submission of person data and its feedback,
// the jump to report filling, the function description link and the export
// of exactly the columns the grid shows.
#pragma once
#include <QPointer>
#include <map>
#include <string>

#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"

namespace sheafview {

class TfrmNsrManager : public TfrmNsrMgrBase {
    Q_OBJECT
public:
    explicit TfrmNsrManager(QWidget* owner = nullptr);
    ~TfrmNsrManager() override;

    viewfw::TITSSpeedButton* btnBSDJ;   // "报送"
    viewfw::TITSSpeedButton* btnHQFK;   // "获取反馈"
    QLabel* btnGNSM;                    // the vertical "功能说明" link

    void InitNsrManager() override;
    void FormShow() override;
    void PrepareExportColumns() override;
    void RestoreExportColumns() override;

    void btnBSDJClick();
    void btnHQFKClick();
    void btnSBBBSClick() override;
    void btnGNSMClick();

    // The export flags the last export changed, by field name.
    const std::map<std::string, bool>& ExportColumnKeys() const { return exportKeys_; }
    // The help panel stays hidden (Show export's run modes).
    void KeepHelpPanelHidden() { helpHidden_ = true; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::map<std::string, bool> visibleKeys_;
    std::map<std::string, bool> exportKeys_;
    bool helpHidden_ = false;
};

// The view the last ShowNSRInfoMgr made (null once it is gone). A seam for
// tests: the view's dialogs are handed what they need.
TfrmNsrManager* NsrInfoMgrView();
// The Show export's steps for the taxpayer view (the export is in
// exports.cpp): the shared routine, "CZTFCALL" and the run mode.
void ShowNSRInfoMgrView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview
