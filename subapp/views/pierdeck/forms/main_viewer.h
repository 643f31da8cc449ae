// Tfrm_MainViewer: the first page of the withholding sub-application, which
// the entry's ShowFrmView puts in a tab of the shell. It shows the income
// month being worked on with its month picker, the flow of a month's steps
// as owner-drawn cells that open the functions by code, and the tax notices;
// after showing it runs the start work (certificate kind, cross-company
// check, pending feedback, reminders). Other views tell it of changes with
// 0x5451.
#pragma once
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "contracts/portal/function_nav.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/pierdeck/forms/flow_cells.h"
#include "subapp/views/pierdeck/forms/frm_rq.h"
#include "subapp/views/pierdeck/main_frame_business.h"

class QGridLayout;

namespace pierdeck {

class Tfrm_MainViewer : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    // The messages the form posts to itself and receives.
    static constexpr uint32_t kMsgEnable = 0x0411;
    static constexpr uint32_t kMsgStartTools = 0x0412;
    static constexpr uint32_t kMsgStartWork = 0x0413;
    static constexpr uint32_t kMsgRefreshMarks = 0x0414;
    static constexpr uint32_t kMsgAppNotice = 0x0415;
    static constexpr uint32_t kMsgCompanyChanged = 3329;
    static constexpr const char* kEndProcessText = "49144";

    explicit Tfrm_MainViewer(QWidget* owner = nullptr);
    ~Tfrm_MainViewer() override;

    // Published parts.
    kit::TPlovaPanel* pnlSDYF;
    QLabel* lblSDYF;
    QDateEdit* dtSDYF;
    QLabel* imgSDYF;
    QPushButton* btnTransDataToXSB;
    QLabel* imgNew;
    QLabel* imgWarn;
    QWidget* imgContainer;
    QLabel* imgTitle;
    QWidget* grdViewers;
    QWidget* grdNews;
    kit::TPlovaPanel* pnlBottom;
    QWidget* pnlSDYFSelect;
    QTimer* tmrSHCA;
    QTimer* StudyTimer;
    TFrmRQ* FrmRQ;

    TMainFrameBusiness& Business() { return business_; }
    // The cells of the flow of steps and of the notices, in grid order.
    const std::vector<TFlowGridCell*>& FlowCells() const { return flowCells_; }
    const std::vector<TFlowGridCell*>& NewsCells() const { return newsCells_; }
    // The month the picker shows ("YYYYMM").
    std::string ShownMonth() const;

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    void FormShow() override;
    // The view's tab came to the front: the counts are refreshed and the
    // custom hints are on.
    void FormActivate() override;
    void TabActivated() override { FormActivate(); }

    void InitSDYF();
    void InitMenus();
    void BuildFlowGrid();
    void FillNotices();
    // 0x0414: the counts of the taxpayer cell and the declaration step's
    // states.
    void RefreshMarks();
    // Gives each row of steps the height its cells need to show every line
    // (on a small window the notices under them give up the room).
    void FitFlowRows();
    // Shows the notices that fit the room left under the steps, whole.
    void FitNoticeRows();
    // The month change to the picker's month (dtSDYFCloseUp): true when the
    // income month changed.
    bool dtSDYFCloseUp();
    bool ChangeMonth(const std::string& month);
    // The month picker reported a pick (labels null: the current month).
    void PickMonth(QLabel* year, QLabel* month);
    // A click on the month field or its image.
    void ToggleMonthPicker();
    // 0x0413.
    void StartWork();
    // 0x0412.
    void StartCompanionTools();
    // The shell's function guide over the main frame with the guide file the
    // system configuration names (ShowDKDJGuid).
    void ShowDKDJGuid();
    // The upgrade's step guide of sub-application 93's help, once.
    void ShowUpgradeSteps();
    // Opens a function by its code (under parent, with the parameters)
    // through the platform manager; on refusal the container's reason is
    // shown. True when it opened.
    bool OpenFunction(const std::string& funcCode, intptr_t parent = 0, const std::string& params = {});
    void tmrSHCATimer();
    void StudyTimerTimer();
    // Fetches the feedback of the records and says what came of it.
    void DownLoadFeedback(svc::IDeclareInfos* records);

    // Seam for tests: how the month change offers the add-report-month
    // dialog (true with the kind when the month was added).
    std::function<bool(const std::string& month, std::string& kind)> OfferAddMonth;
    // Whether the start work ran (once per form).
    bool StartWorkDone() const { return startWorkDone_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PostSelf(uint32_t msg, winsys::LPARAM lParam = 0);
    void CopyData(winsys::LPARAM lParam);
    void ReloadAfterCompanyChange();
    void UpdateReductionMenu();
    QPixmap Picture(const std::string& name) const;
    void ClearGrid(QWidget* grid, std::vector<TFlowGridCell*>& cells);
    void SetPickerMonth(const std::string& month);
    void Tell(const std::string& text);
    bool MenusContain(const std::string& funcCode) const;

    TMainFrameBusiness business_;
    std::vector<TFlowGridCell*> flowCells_, newsCells_;
    std::vector<TNaturalPersonCell*> countCells_;
    // The declaration step, which shows the month's declaration states.
    TDeclareCell* declareCell_ = nullptr;
    QStringList handledCompanies_;
    std::vector<std::string> menus_;
    QGridLayout* flowLayout_ = nullptr;
    QGridLayout* newsLayout_ = nullptr;
    QWidget* body_ = nullptr;   // the month, the steps and the notices, one under another
    bool startWorkDone_ = false, toolsDone_ = false, noticeDone_ = false;
    // The shell's function guide of this view, held while the view lives.
    svc::Ref<portal::IFunctionNavInterface> guide_;
};

// Makes the main view for ShowFrmView (the entry's maker): the form's
// window handle, 0 when it could not be made. The form lives until the
// module unloads.
uintptr_t MakeMainView(intptr_t appHandle);
// The form MakeMainView made; null before.
Tfrm_MainViewer* MainViewForm();

}  // namespace pierdeck
