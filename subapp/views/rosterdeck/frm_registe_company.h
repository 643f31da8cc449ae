// TFrmRegisteCompany: the modal wizard that registers the installation's
// first withholding company and sets it up. Its steps (the company step of
// the region, tax information, filer, login password, automatic backup)
// run one after the other in one panel under the step band; it closes with
// OK after the last step, and may be left (after a confirmation) only until
// the first step registered a company.
#pragma once
#include <QLabel>
#include <QStackedWidget>
#include <memory>
#include <vector>

#include "contracts/services/dkdj_company_manager.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/frame_reg_base.h"
#include "subapp/views/rosterdeck/procedure_flow.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

class TFrmRegisteCompany : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TFrmRegisteCompany(QWidget* owner = nullptr);
    ~TFrmRegisteCompany() override;

    QWidget* pnlHeader;
    QLabel* lbl1;
    QLabel* lbl_NetConfig;
    QLabel* img_Close;
    QWidget* pnlprocedure;
    QLabel* imgProcedure;
    QLabel* lblTaxInfo;
    QStackedWidget* pgcStep;
    QWidget* pnlStep1;
    QWidget* pnlBottom;
    viewfw::TITSSpeedButton* btnNext;
    QWidget* pnlNotRegBottom;

    // Runs at every showing, after the base dialog's own.
    void FormShow() override;
    void FormClose();
    void btnNextClick();
    void lbl_NetConfigClick();
    void img_CloseClick();

    // Builds the wizard's own steps (nothing when it holds steps already).
    void InitProcedureView();
    // Appends a step; the first one shows at once.
    void AddStep(TFrameRegBase* frame);
    void NextStep();
    QSize GetProcedureSize() const;
    bool HasRegionalProduct();
    // The company manager's steps instead of the wizard's own (no band).
    void InitRegisteStepUI(const TRegisteStepPlan& plan);

    // Shows the wizard modally: 0 with the registered company after the last
    // step, 3 when the clerk left it, -1 otherwise (also when it ended
    // without a registered company, which is then said).
    int ShowRegiste(svc::Ref<svc::IKjywrInfo>& company);

    int StepIndex() const { return stepIndex_; }
    int StepCount() const { return static_cast<int>(steps_.size()); }
    TFrameRegBase* CurrentStep() const { return current_; }
    TFrameRegBase* Step(int i) const { return steps_.at(static_cast<size_t>(i)); }
    TProcedureFlow* Flow() const { return flow_.get(); }
    svc::Ref<svc::IKjywrInfo> RegisteredCompany() const { return company_; }

    // Escape and the window's close ask as the close picture does.
    void reject() override;
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void DrawFlow(unsigned current);
    void ShowStep(TFrameRegBase* frame);

    std::vector<TFrameRegBase*> steps_;   // children of the wizard
    int stepIndex_ = 0;
    TFrameRegBase* current_ = nullptr;
    std::unique_ptr<TProcedureFlow> flow_;
    svc::Ref<svc::IKjywrInfo> company_;
    bool leaving_ = false, closed_ = false;
};

// A step frame by its class name, owned by the wizard; nullptr for a name
// it does not know.
TFrameRegBase* NewRegStep(const std::string& frame, QWidget* owner);

// The wizard as the company service's registration view: each run makes
// the wizard, shows it modally and frees it.
svc::Ref<svc::IDKDJRegisteView> NewRegisteView();

// The company manager's registration: the wizard with the manager's steps;
// true when it closed with OK.
bool ShowRegisteWizard(const TRegisteStepPlan& plan);

}  // namespace rosterdeck
