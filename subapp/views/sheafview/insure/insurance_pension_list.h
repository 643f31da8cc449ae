// Tfrm_SYYLBXMain: the tax-deferred pension insurance deduction list
// ("税延养老保险汇总") of the current income month, which the export
// ShowSYYLBXMain opens; the twin of the health insurance list, with the
// taxpayers whose details do not add up listed first and a reload after
// every use of the deduction editor.
#pragma once
#include <string>

#include "contracts/services/deduction_managers.h"
#include "contracts/services/syylbx_items.h"
#include "platform/winsys/window.h"
#include "subapp/views/sheafview/insure/insurance_list_base.h"

namespace sheafview::insure {

class Tfrm_SYYLBXMain : public TInsuranceListBase {
    Q_OBJECT
public:
    explicit Tfrm_SYYLBXMain(QWidget* owner = nullptr);
    ~Tfrm_SYYLBXMain() override;

    svc::ISYYLBXManager* Manager() const { return manager_.get(); }
    void FormShow() override;

protected:
    std::string ClassName() const override { return "Tfrm_SYYLBXMain"; }
    std::string ColumnSetName() const override { return "SYYLBXMXB"; }
    TTemplateTexts TemplateTexts() const override;
    svc::Ref<svc::IColumnInfos> ColumnInfos() override;
    void PrepareMonth() override;
    bool LoadRows(const std::string& bblb, std::vector<svc::Ref<svc::IBusinessObject>>& rows,
                  std::vector<svc::Ref<svc::IBusinessObject>>& invalid) override;
    bool DeleteInvalid(const std::vector<svc::Ref<svc::IBusinessObject>>& invalid, std::string& error) override;
    svc::Ref<svc::INsrItem> RowPerson(svc::IBusinessObject* row) override;
    winsys::Currency RowBXHJ(svc::IBusinessObject* row) override;
    bool RowUnbalanced(svc::IBusinessObject* row) override;
    void ModifyRow(svc::IBusinessObject* row) override;
    void ExportRows() override;
    void PrintRows() override;
    void ImportFile(const std::string& bblb, const std::string& fileName) override;
    std::vector<std::pair<std::string, std::string>> ReportKinds() const override;
    void AfterShowRows() override;
    // 3 in the "Tavrin2" run mode as well.
    int GridStyle() const override;
    bool CompareFlagged(svc::IBusinessObject* a, svc::IBusinessObject* b, int& result) override;

private:
    svc::Ref<svc::ISYYLBXManager> manager_;
    svc::Ref<svc::ISYYLBXSummaryItems> invalid_;
};

// The list the last ShowSYYLBXMain made (null once it is gone): a seam for tests.
Tfrm_SYYLBXMain* PensionListView();
// The export's steps (the export is in exports.cpp).
void ShowSYYLBXMainView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::insure
