// Tfrm_SYJKBXMain: the commercial health insurance deduction list
// ("商业健康保险汇总") of the current income month, which the export
// ShowSYJKBXMain opens: one row per taxpayer and report kind, the premium cap
// notice before the policy editor, export, print, import and template.
#pragma once
#include <string>

#include "contracts/services/syjkbx_items.h"
#include "contracts/services/deduction_managers.h"
#include "platform/winsys/window.h"
#include "subapp/views/sheafview/insure/insurance_list_base.h"

namespace sheafview::insure {

class Tfrm_SYJKBXMain : public TInsuranceListBase {
    Q_OBJECT
public:
    explicit Tfrm_SYJKBXMain(QWidget* owner = nullptr);
    ~Tfrm_SYJKBXMain() override;

    svc::ISYJKBXManager* Manager() const { return manager_.get(); }
    // The row's cap: 200.00 a month for "SB0603", FTYFS months otherwise.
    static winsys::Currency PremiumCap(svc::ISYJKBXSummaryItem* row);
    void btn_DelClick();

protected:
    std::string ClassName() const override { return "Tfrm_SYJKBXMain"; }
    std::string ColumnSetName() const override { return "SYJKBXMXB"; }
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

private:
    // Every policy with a code, summary by summary; empty after the message.
    svc::Ref<svc::ISYJKBXItems> FilledPolicies(const char* emptyMessage);

    svc::Ref<svc::ISYJKBXManager> manager_;
    svc::Ref<svc::ISYJKBXSummaryItems> invalid_;
};

// The list the last ShowSYJKBXMain made (null once it is gone): a seam for
// tests; the policy editor is handed its list.
Tfrm_SYJKBXMain* HealthListView();
// The export's steps (the export is in exports.cpp).
void ShowSYJKBXMainView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::insure
