// TFrmIncomeBase: the form of every income window. An embeddable view with
// the controls an income list needs (tool bar, totals, query panel, grid
// area, paging, month box, tip line, start timer); it holds the function
// code and the controller (IIncomeBase) and decides nothing about incomes.
// It titles itself from the function code, tells the main view when it
// closes and leads back to the income overview when its page is closed.
// TFrmIncomeNormalBase (income_normal_window.h) derives from it.
#pragma once
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <string>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/income/income_base.h"

namespace sheafview::income {

// A control's own enabled switch, whatever its parents' (the window is
// disabled during its first load).
inline bool OwnEnabled(const QWidget* w) { return w && !w->testAttribute(Qt::WA_ForceDisabled); }

class TFrmIncomeBase : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrmIncomeBase(QWidget* owner = nullptr);
    ~TFrmIncomeBase() override;

    // Published parts.
    QWidget* tlbMainToolBar;
    viewfw::TITSSpeedButton* BtnSDXM;
    viewfw::TITSSpeedButton* BtnSave;
    viewfw::TITSSpeedButton* BtnAdd;
    viewfw::TITSSpeedButton* BtnDel;
    viewfw::TITSSpeedButton* BtnModify;
    viewfw::TITSSpeedButton* BtnFind;
    viewfw::TITSSpeedButton* BtnImport;
    viewfw::TITSSpeedButton* Btnexport;
    viewfw::TITSSpeedButton* BtnPrint;
    viewfw::TITSSpeedButton* BtnAdvance;
    QMenu* MenuExport;
    QAction* miExportCurPage;
    QAction* miExportAll;
    QMenu* pm_Advance;
    QAction* miModify;
    QAction* miDel;
    QAction* miPrint;
    QAction* N1;
    QAction* miEditCol;
    QAction* miMonthDelete;
    QAction* miZeroIncome;
    QMenu* pm_Import;
    QAction* N_ImportFile;
    QAction* N_ModuleDownload;
    QWidget* pnlHead;
    QWidget* PanelTop;
    QWidget* Panel1;
    QLabel* lblBBInfo;
    QLabel* lbl_NY;
    QLabel* lblRS;
    QLabel* lblSRZE;
    QLabel* lblYNSE;
    QLabel* lblSNSE;
    QWidget* tbcSearchPanel;
    QWidget* pnlSearch;
    QWidget* tbcClientPanel;
    QLabel* lblPageRecCount;
    QLabel* lblPageInfo;
    kit::TPNGImageButtonEx* imgPagePrev;
    kit::TPNGImageButtonEx* imgPageNext;
    kit::TPNGImageButtonEx* img_Close;
    kit::TPNGImageButtonEx* img_Open;
    QLineEdit* edtPageNum;
    viewfw::TITSSpeedButton* btnPageNum;
    QComboBox* LBYF;
    QLabel* lblSDYF;
    QLabel* lbl_sjynse;
    QWidget* pnlTip;
    QLabel* lblWXTS;
    QTimer* tmInitSystem;

    // Stores the code and the controller; 0, or -1 after an exception
    // (logged "[TFrmIncomeBase.InitIncome]").
    int InitIncome(const std::string& funcCode, svc::Ref<IIncomeBase> controller);
    IIncomeBase* Controller() const { return controller_.get(); }
    // The controller as its class (the window tells it when it is shown
    // again; tests reach its grid and state).
    TIncomeBase* ControllerObject() const;
    // Run by the controller after every button refresh; empty here.
    virtual void UpdateButtonState() {}
    // Equal codes once a leading code of the running or the tax-management
    // sub-application is removed from each (case ignored); false when either
    // is shorter than 3 characters.
    static bool SameFuncCode(const std::string& a, const std::string& b);
    // The window caption for the function code (the item name of the
    // specific-industry or restricted-share manager, the function's name).
    std::string TitleOfFuncCode() const;

    // The controller's hook of the window procedure (installed by the
    // controller, removed when it goes).
    using TMessageHook = std::function<bool(uint32_t, winsys::WPARAM, winsys::LPARAM, winsys::LRESULT&)>;
    void SetMessageHook(TMessageHook hook) { messageHook_ = std::move(hook); }
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    // The page's close button: closes and opens the income overview.
    void spToolPageCloseClick() override;
    // Posts of code 2 to the main view so far (test seam).
    int MainViewPosts() const { return mainViewPosts_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    // Releases the controller once (destruction and close).
    void ReleaseController();

    svc::Ref<IIncomeBase> controller_;

private:
    TMessageHook messageHook_;
    int mainViewPosts_ = 0;
    bool destroyed_ = false;
};

}  // namespace sheafview::income
