// TZbxInsuranceBase: the insurance information platform's view of the
// policies stored for the current income month, which the health
// (TfrmZBXSYJKBX, "中保信商业健康保险") and pension (TfrmZBXSYYLBX,
// "中保信税延养老保险") views share: the search panel, the deduction-state
// tabs, the download (credential first, with the declaration password when
// the company declares with one), the automatic deduction into the chosen
// income item's rows, export, print and the introduction document. The
// concrete view supplies its manager's calls, columns and texts.
#pragma once
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/business_object.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::insure {

// Posted to the view once it is on screen: the declaration lock is checked.
inline constexpr uint32_t kCheckDeclaredMsg = 0x8101;

class TZbxInsuranceBase : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TZbxInsuranceBase(QWidget* owner = nullptr);
    ~TZbxInsuranceBase() override;

    QLabel* lbl_NY;
    QLabel* lblBBInfo;
    viewfw::TITSSpeedButton* btnAutoFill;
    viewfw::TITSSpeedButton* btnDownload;
    viewfw::TITSSpeedButton* btnExport;
    viewfw::TITSSpeedButton* btnPrint;
    viewfw::TITSSpeedButton* btnQuery;
    QWidget* pnlQuery;
    viewfw::TITSEdit* edtXM;
    viewfw::TITSSpeedButton* btnSearch = nullptr;
    QWidget* pnlData;
    viewfw::TITSSpeedButton* btnAll;
    viewfw::TITSSpeedButton* btnDone;
    viewfw::TITSSpeedButton* btnUnDone;

    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    int StateFilter() const { return stateFilter_; }
    // The loaded rows, in list order.
    const std::vector<svc::Ref<svc::IBusinessObject>>& Items() const { return items_; }

    void FormShow() override;
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    bool LoadData();
    void FilterByState(int state);
    void CheckDeclared();
    void TabButtonClick(viewfw::TITSSpeedButton* sender);
    // Paints a filter tab as in force or not.
    void MarkTab(viewfw::TITSSpeedButton* b, bool pressed);
    void btnQueryClick();
    void btnSearchClick();
    void btnDownloadClick();
    void btnAutoFillClick();
    void btnExportClick();
    void btnPrintClick();
    void imgYWZYClick();
    // The rows whose check boxes are ticked, in grid order.
    std::vector<svc::IBusinessObject*> SelectedRows();

protected:
    struct TColumnDef {
        const char* caption;
        const char* prop;
        int width;
        bool frozen;
        bool amount;
    };
    // ---- what the concrete view supplies ----
    virtual std::string LogName() const = 0;        // "Tfrm_ZBXInsurance", "TfrmZBXSYYLBX"
    virtual std::vector<TColumnDef> Columns() const = 0;
    virtual int Kind() const = 0;                    // 0 health, 1 pension
    virtual std::string InsuranceName() const = 0;   // "商业健康保险", "税延养老保险"
    virtual std::string DeclaredMessage() const = 0;
    virtual std::string ExportTitle() const = 0;
    virtual std::string ExportEmptyMessage() const = 0;
    virtual std::string PrintEmptyMessage() const = 0;
    virtual std::string IntroductionFile() const = 0;
    virtual void ClearConditions() = 0;
    // Loads the rows of the search; -1 with the message.
    virtual int LoadRows(std::vector<svc::Ref<svc::IBusinessObject>>& rows, std::string& error) = 0;
    // Downloads the month's policies; -1 with the message, else their number.
    virtual int DownloadPolicies(std::string& error) = 0;
    // Deducts the rows into the income item; -1 with the message, else 0
    // and the report.
    virtual int Deduct(const std::vector<svc::IBusinessObject*>& rows, const std::string& sdxm,
                       std::string& report) = 0;
    virtual int Export(const std::vector<svc::IBusinessObject*>& rows, const std::string& file, std::string& error) = 0;
    virtual int Print(const std::vector<svc::IBusinessObject*>& rows, std::string& error) = 0;
    virtual std::string DKZTName(const std::string& code) = 0;
    virtual std::string CellText(svc::IBusinessObject* row, int column) = 0;
    // The search panel's edits after edtXM, placed by the concrete view.
    void AddSearchEdit(viewfw::TITSEdit* edit, const char* labelName, const char* caption);

    // Shared cell texts.
    static std::string CountryName(const std::string& code);
    static std::string Amount(svc::IBusinessObject* row, const char* prop);

    void InitGrid();

private:
    void InitTabButtons();
    void GridGetText(svc::IBusinessObject* row, std::string& text, int column);

    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    std::vector<viewfw::TITSSpeedButton*> tabButtons_;
    std::vector<svc::Ref<svc::IBusinessObject>> items_;
    int stateFilter_ = 0;
    int searchX_ = 0;
    bool gridReady_ = false;
};

}  // namespace sheafview::insure
