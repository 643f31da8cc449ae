// TfrmNsrMgrBase: the taxpayer list form. It lists the withholding agent's
// persons page by page under the conditions of its search panel, shows the
// counts of the income month and offers adding, changing, deleting, batch
// changes, import and export of persons. All data work passes through the
// taxpayer manager; the concrete view (nsr_info_mgr.h) binds it. The
// operations are spread over files by duty:
//   nsr_mgr_base.cpp     layout, start-up, loading, paging, counts, tabs
//   nsr_mgr_search.cpp   the search panel and the nationality search
//   nsr_mgr_grid.cpp     the grid, its columns, sorting and painting
//   nsr_mgr_actions.cpp  add, modify, delete, batch change, drop-down entries
//   nsr_mgr_files.cpp    import, template download and export
#pragma once
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/pop_menu_control.h"

namespace sheafview {

// A tab of the list kinds: a caption that shows state 1 (selected) or 2.
class TNsrTab : public QLabel {
    Q_OBJECT
public:
    TNsrTab(const QString& caption, QWidget* parent);
    int StateIndex() const { return state_; }
    void SetStateIndex(int state);
    std::function<void(QObject*)> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int state_ = 2;
};

// The host's close question: may the view be left, and if not, which
// function to go to instead.
using TCloseQueryRec = portal::TViewCloseQuery;
inline constexpr uint32_t kCloseQueryMsg = portal::kViewCloseQueryMsg;

class TfrmNsrMgrBase : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TfrmNsrMgrBase(QWidget* owner = nullptr);
    ~TfrmNsrMgrBase() override;

    // ---- published parts ----
    // Tool bar.
    QLabel* lblTitle;
    viewfw::TITSSpeedButton* btnAdd;
    viewfw::TITSSpeedButton* btnModify;
    viewfw::TITSSpeedButton* btnDel;
    viewfw::TPopControl* btnImport;
    viewfw::TPopControl* btnExport;
    viewfw::TPopControl* btnTopAdvance;
    viewfw::TITSSpeedButton* btnSearch;    // "展开查询条件"
    viewfw::TITSSpeedButton* btnAdvance;   // "高级选项", hidden here
    // Search panel.
    kit::TPlovaPanel* pnlSearchArea;
    kit::TPlovaPanel* pnlBasicSearch;
    viewfw::TITSEdit* edtGH_search;
    viewfw::TITSEdit* edtXM_search;
    viewfw::TITSComboBox* cbxZZLX_search;
    viewfw::TITSComboBox* cbxGJ_search;
    viewfw::TITSEdit* edtGJ;
    kit::TPlovaPanel* pnlSearch;   // beside edtGJ, with the magnifier img3
    QLabel* img3;
    kit::TPlovaPanel* pnlListBox;
    QListWidget* lstNsr;
    viewfw::TITSEdit* edtZZHM_search;
    QLabel* lblGXSJ;
    viewfw::TgsLumaskinDateEdit* dtGXSJ_Q;
    viewfw::TgsLumaskinDateEdit* dtGXSJ_Z;
    viewfw::TITSComboBox* cbxNSRZT_search;
    viewfw::TITSComboBox* cbxSFJCLSGL_search;
    viewfw::TITSComboBox* cbxSFGDTZZ_search;
    QLabel* lblSFGY;
    viewfw::TITSComboBox* cbxSFGY_search;
    viewfw::TITSCheckBox* chbBYWSR;
    viewfw::TITSCheckBox* chbBYWSK;
    viewfw::TITSCheckBox* chbSYWSR;
    viewfw::TITSCheckBox* chbSYWSK;
    viewfw::TITSSpeedButton* btn1;   // "查询"
    viewfw::TITSSpeedButton* btn6;   // "重置"
    // Tabs and the panel beside them.
    kit::TPlovaPanel* pnlMenu;
    TNsrTab* btnChinese;
    TNsrTab* btnForeigner;
    kit::TPlovaPanel* pnlMenuRight;
    // Count panel.
    kit::TPlovaPanel* pnlCount;
    QLabel* img1;
    QLabel* imgRYXD;
    QLabel* lbl1;
    QLabel* lblZRS;
    QLabel* lbl6;
    QLabel* lblBYZJ;
    QLabel* lbl10;
    QLabel* lblFZCZT;
    QLabel* lblSDYF;
    QLabel* lblWXTS;
    // Grid and paging bar.
    kit::TPlovaPanel* pnlGrid;
    kit::TPlovaPanel* pnlPage;
    QLabel* btnSBBBS;
    viewfw::TITSSpeedButton* btnPagePre;
    QLabel* lblPageInfo;
    viewfw::TITSSpeedButton* btnPageNext;
    QLabel* lblPageRecCount;
    viewfw::TITSEdit* edtPageNum;
    viewfw::TITSSpeedButton* btnPageNum;   // "确定"
    QTimer* tmFormInit;
    // Menus behind the drop-down buttons.
    QMenu* pmImport;
    QMenu* pmExport;
    QMenu* pmAdvance;
    QAction* N_ImportFile;
    QAction* N_ModuleDownload;
    QAction* DoExportSelected;
    QAction* DoExportAll;
    QAction* miModify;
    QAction* miDel;
    QAction* N6;    // "批量修改"
    QAction* N12;   // "查询已复制人员"
    QAction* CustomShowCol;
    QAction* HideUnNomalNSR;
    QAction* ShowUnNomalNSR;
    QAction* NYCSFZ;   // "异常身份证处理"
    QAction* NChangeZZHM;   // "更换纳税人证照号码"

    // The form's creation steps that need the finished object (the virtual
    // InitNsrManager among them); MakeView runs them.
    void CreateView();
    template <class T>
    static T* MakeView(QWidget* owner) {
        T* view = new T(owner);
        view->CreateView();
        return view;
    }

    // ---- virtual operations ----
    virtual void InitNsrManager() {}
    virtual void FreeNsrManager();
    struct TViewTitles {
        std::string view, import, exportTitle;
    };
    virtual TViewTitles GetViewTitles();
    virtual void AddNSR();
    virtual void ModifyNSR();
    virtual void DeleteNSR();
    virtual void RestoreExportColumns() {}
    virtual void PrepareExportColumns() {}
    virtual void LoadData(bool withProgress);
    // The report-filling image of the paging bar (the concrete view's).
    virtual void btnSBBBSClick() {}

    // ---- operations of the list ----
    void ShowGridData(bool toFirstPage, bool sorted);
    void RefrashPageInfo(bool toFirstPage);
    void NextPage();
    void PreviousPage();
    void ShowNsrCounts();
    void UpdateActionStates();
    void ApplyCountPanelStyle();
    // "确定" of the page size and typing in its edit.
    void btnPageNumClick();
    void edtPageNumChange();
    // The two tabs.
    void btnChineseClick();
    void btnForeignerClick();

    // ---- start-up ----
    void FormShow() override;
    // (message, close flag).
    void InitForm(std::string& message, bool& closeForm);
    void tmFormInitTimer();
    void DoOnTimeShowView();
    void GetIdentityVerifyResult();
    void ShowRYDJTips();

    // ---- search panel (nsr_mgr_search.cpp) ----
    void InitControlsValue();
    void BuildQueryCondition();
    void ResetQueryConditions();
    void ShowNationalityControls();
    void FillNationalityList(QLineEdit* edit, bool all);
    void btnSearchClick();   // "展开查询条件"
    void HideUnNomalNSRClick();
    void ShowUnNomalNSRClick();
    void edtGJEnter();
    void edtGJChange();
    void edtGJExit();
    void TakeNationality();
    // The nationality drop list watch of the window procedure (activation,
    // mouse activation and button presses): the cursor outside both hides it.
    void WatchNationalityList(const QPoint& globalCursor);

    // ---- grid (nsr_mgr_grid.cpp) ----
    void CreateGrid(QWidget* panel);
    void InitColumns();
    viewfw::TVSTColumn* AddGridColumn(svc::IColumnInfo* info);
    void ApplySort(svc::INsrItems* list);
    void GridHeaderClick(viewfw::TVSTColumn* column, bool ascending);
    void CompareGridValues(const viewfw::TPropVariant& a, const viewfw::TPropVariant& b, const std::string& prop,
                           int& result);
    void GridCellClick(svc::IBusinessObject* row);
    void GridMouseMove(const QPoint& pos);
    void GridPaintText(viewfw::TVSTStringTree* tree, viewfw::TVSTTextStyle& style, viewfw::TVSTNode* node,
                       int column);
    void CustomShowColClick();
    void ScrollGridLeft();
    void RebuildGridColumns(svc::IColumnInfos* list);

    // ---- actions (nsr_mgr_actions.cpp) ----
    void BuildPopMenus();
    void PopSelect(const viewfw::TPopRec& item);
    void RemoveFromQueryItems(svc::INsrItems* list);
    void BatchModify();
    void NYCSFZClick();
    // A person's new identity number, the record and its history kept.
    void ChangeZZHMClick();
    void QueryNsrByClipboard();
    // The selected persons; raises "表格数据的关联对象为nil！" for a row without one.
    svc::Ref<svc::INsrItems> SelectedPersons();

    // ---- files (nsr_mgr_files.cpp) ----
    void DoImport();
    void ImportObjects(const std::string& fileName, const std::string& rule);
    void SaveImportObjects(svc::INsrItems* list);
    void DownloadTemplate(const std::string& path);
    void ExportSelected();
    void ExportAll();
    void DoExport(svc::INsrItems* list, int kind);

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

    // State.
    svc::Ref<svc::ITaxNsrManager> Manager() const { return manager_; }
    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    int ListKind() const { return listKind_; }
    const std::string& ColumnSetName() const { return columnSetName_; }
    // The persons the list shows: the manager's query result.
    svc::Ref<svc::INsrItems> QueryItems();
    // The drop-down records of "更多操作" by name (test seam and the
    // enabled and visible flags the list keeps in step).
    viewfw::TPopRec* PopRecord(const std::string& name);
    // The list's message boxes and questions go through the host's
    // user-interface service.
    void Tell(const std::string& text);
    bool Ask(const std::string& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    // Places the tip beside the counts or under them (see the source).
    void LayoutTip();
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The host's close question; the base leaves the record unchanged
    // unless the foreign persons' vouchers need correcting.
    virtual void CloseQuery(TCloseQueryRec* rec);
    void BuildToolBar();
    void BuildSearchPanel();
    // Lays the search panel's fields out in as many columns as its width
    // holds, its height following the rows.
    void LayoutSearchPanel();
    void BuildBody();
    void LayoutToolBar();
    svc::IProgressView* HostProgress();

    svc::Ref<svc::ITaxNsrManager> manager_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    TViewTitles titles_;
    int listKind_ = 0;
    std::string columnSetName_;
    bool overStatus_ = false, overName_ = false;
    svc::IBusinessObject* hitRow_ = nullptr;
    std::map<std::string, QAction*> actions_;
    svc::Ref<svc::IColumnInfos> gridColumnList_;
    std::vector<svc::Ref<svc::IColumnSetItem>> columnItems_;
    svc::Ref<svc::IProgressView> progress_;   // the host's, while the view lives
    bool startedUp_ = false;
    bool rightPanel_ = false;   // the help panel, once the start-up showed it
    // The search panel's cells in their order: each its widgets at their
    // places in the cell, and how many columns it takes.
    struct TSearchCell {
        std::vector<std::pair<QWidget*, QPoint>> parts;
        int span = 1;
    };
    std::vector<TSearchCell> searchCells_;
};

// The keys of the nationality search edit and its list: true when taken.
bool NationalityKey(TfrmNsrMgrBase* view, QObject* o, QKeyEvent* k);

}  // namespace sheafview
