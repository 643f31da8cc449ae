// TFrmDeclareFeedback ("申报及反馈"): the declaration records of the income
// month, one row per report kind, whose reports the clerk sends over the
// network or exports as a file, whose feedback is fetched or imported, and
// which may be printed, paid, voided or signed afterwards. Opening it
// regenerates the changed reports; every action reloads the rows and tells
// the main view. The sending side lives in declare_send.cpp, the feedback,
// void and payment side in declare_feedback_actions.cpp.
#pragma once
#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <functional>
#include <string>

#include "contracts/services/data_access.h"
#include "contracts/services/declare_info.h"
#include "platform/winsys/window.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vst_tree.h"

namespace echodesk {

// The colour of the operation column's marks: the view's blue, brown inside the
// tax-management software and in the "Tavrin2" run mode.
QColor FeedbackMarkColour();

class TFrmDeclareFeedback : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrmDeclareFeedback(QWidget* owner = nullptr);
    ~TFrmDeclareFeedback() override;

    // Header.
    QLabel* lblSDYF;
    QLabel* lblTime;
    QWidget* pnlTop;
    QWidget* pnlsfdy;
    QLabel* pnlDepartmentSetting;
    viewfw::TITSSpeedButton* btnDXDY;
    // Tool bar.
    viewfw::TITSSpeedButton* btnFSSBWL;
    viewfw::TITSSpeedButton* btnFSSBJZ;
    viewfw::TITSSpeedButton* btnHQFK;
    viewfw::TITSSpeedButton* btnPrint;
    viewfw::TITSSpeedButton* btnSignData;
    viewfw::TITSSpeedButton* btnSKJN;
    QMenu* pmFSSB;
    QAction* mniWLSB;
    QAction* mniJZSB;
    QMenu* pmHQFK;
    QAction* mniWLFK;
    QAction* mniJZFK;
    // The grid and the hint pictures below it.
    viewfw::TVSTStringTree* VSTSBFKGrid;
    QWidget* pnlTip;
    QLabel* ImageWLSB;
    QLabel* ImageJZSB;
    QTimer* tmrSBFK;
    QTimer* tmrCreateData;

    // The rows, in grid order.
    svc::IDeclareInfos* Rows() const { return rows_.get(); }
    svc::IDeclareFeedback* DeclareService() const { return declare_.get(); }
    // A seam for tests: another declaration service in place of the
    // data-access service's.
    void SetDeclareService(svc::Ref<svc::IDeclareFeedback> service) { declare_ = std::move(service); }
    int Countdown() const { return countdown_; }
    bool MediumMode() const { return mediumMode_; }
    // The main-view messages this view posted (code 2).
    int MainViewPosts() const { return mainViewPosts_; }

    void FormShow() override;
    void FormClose() override;
    // The start work after showing (generation, rows, countdown).
    void tmrCreateDataTimer();
    void tmrSBFKTimer();
    void LoadSBFKData();
    void RefreshSBFKView(svc::IDeclareInfos* list);
    // The checked rows, in grid order, added to list.
    void GetSelectList(svc::IDeclareInfos* list);
    // Checks the row of the record (test and keyboard seam: the clicks of the
    // grid end here too).
    void CheckRow(int index, bool checked);
    // Whether the operation column shows (a seam for tests).
    bool ColumnOperationVisible() const;
    void btnPrintClick();

    // Sending (declare_send.cpp).
    void btnFSSBClick(viewfw::TITSSpeedButton* sender);
    void mniWLSBClick();
    void mniJZSBClick();
    void btnSignDataClick();
    bool NeedSignData();
    // The income-month check before a network sending or a void.
    bool CheckSDYF();
    void WLSBDeclare();
    void JZSBDeclare();
    // The once-per-company signing of the declarations of September to
    // November 2016 accepted unsigned, run before sending December 2016.
    void AutoSignData();
    // In region 32, the announcement of the company's tax office.
    void ShowRegionalNoticeOfCompany();

    // Feedback, void and payment (declare_feedback_actions.cpp).
    void btnHQFKClick();
    void mniWLFKClick();
    void mniJZFKClick();
    void GetFeedback();
    void JZFKFeedback();
    void ShowFeedbackDetails(svc::IDeclareInfo* record);
    void VoidRow(svc::IDeclareInfo* record);
    int DoInvalidAction(svc::IDeclareInfo* record);
    void btnSKJNClick();
    void GoToPayPage();
    // The payment page's function code for the company's payment mode
    // (empty: none), and whether the installation can open it.
    std::string PayPageCode();
    bool CanPay();
    // The operation column of a row: void, else feedback details.
    void OperationClick(int index);
    // What the grid point (its own coordinates) lies on: the void picture or
    // the feedback icon of the operation column, or the report name's link.
    enum class THotZone { None, VoidPicture, FeedbackIcon, ReportLink };
    THotZone HotZoneAt(QPoint p);
    bool CanVoid(svc::IDeclareInfo* record);

    // The CA verification before a network sending or void; a seam for
    // tests (the CA check of ca_verify.h by default).
    std::function<bool()> CaVerify;
    // The regional announcement of the company's tax office before a
    // sending; a seam for tests (the entry module's announcement by
    // default, which shows only while its dates are due).
    std::function<void(const std::string& taxOfficeCode)> RegionalNotice;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LayoutControls();
    void LayoutHeader();
    void SetSendButtonsEnabled(bool enabled);
    void StartCountdown();
    void AfterAction();
    svc::IDeclareInfo* RowAt(viewfw::TVSTNode* node) const;
    void GridClick();
    void GridPaintOperation(QPainter& p, viewfw::TVSTNode* node, const QRect& cell);
    void ShowRefusals(const std::string& text, svc::IErrorInfo* error, bool& mergedIntoFile);
    void MergeRefusals(const std::string& refusals, svc::IErrorInfo* error);
    bool UpgradeMessageIn(svc::IErrorInfo* error);
    void DepartmentSettingClick();
    void ShowSubscription(const std::string& channel);
    bool DepartmentPrompt(bool network);
    // The checked rows once the filer, the tip and the department prompt
    // let the declaration go on; null when it stops.
    svc::Ref<svc::IDeclareInfos> CheckedRowsConfirmed(bool network);
    void FilerCheck();

    svc::Ref<svc::IDeclareInfos> rows_;
    svc::Ref<svc::IDeclareFeedback> declare_;
    int countdown_ = 0;
    bool mediumMode_ = false;
    bool columnOperation_ = false;
    bool mustPay_ = false;
    int mainViewPosts_ = 0;
    QPoint pressPoint_;
    viewfw::TVSTNode* pressNode_ = nullptr;
    int pressColumn_ = -1;
};

// The export's work: the month of "KeyValue" switched to, the view made by
// the shared Show steps. True when the view was made and its handle written.
bool ShowDeclareAndFeedbackView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace echodesk
