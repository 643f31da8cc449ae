// The two insurance platform views and their Show exports: TfrmZBXSYJKBX
// ("中保信商业健康保险", ShowZBXSYJKBX) over the platform health insurance
// manager, TfrmZBXSYYLBX ("中保信税延养老保险", ShowZBXSYYLBX) over the
// pension one; both download with the automatic deduction manager's
// credential first.
#pragma once
#include <string>

#include "contracts/services/zbx_health_managers.h"
#include "contracts/services/zbx_pension_managers.h"
#include "platform/winsys/window.h"
#include "subapp/views/sheafview/insure/insurance_platform_base.h"

namespace sheafview::insure {

class TfrmZBXSYJKBX : public TZbxInsuranceBase {
    Q_OBJECT
public:
    explicit TfrmZBXSYJKBX(QWidget* owner = nullptr);
    ~TfrmZBXSYJKBX() override;
    viewfw::TITSEdit* edtSYSBM;

protected:
    std::string LogName() const override { return "Tfrm_ZBXInsurance"; }
    std::vector<TColumnDef> Columns() const override;
    int Kind() const override { return 0; }
    std::string InsuranceName() const override { return "商业健康保险"; }
    std::string DeclaredMessage() const override { return "本月已申报，无法扣除商业健康保险费。"; }
    std::string ExportTitle() const override { return "商业健康保险扣除导出"; }
    std::string ExportEmptyMessage() const override { return "请先选择要导出保单信息。"; }
    std::string PrintEmptyMessage() const override { return "请先选择要打印的保单信息。"; }
    std::string IntroductionFile() const override { return "商业健康险扣除功能简介.doc"; }
    void ClearConditions() override;
    int LoadRows(std::vector<svc::Ref<svc::IBusinessObject>>& rows, std::string& error) override;
    int DownloadPolicies(std::string& error) override;
    int Deduct(const std::vector<svc::IBusinessObject*>& rows, const std::string& sdxm, std::string& report) override;
    int Export(const std::vector<svc::IBusinessObject*>& rows, const std::string& file, std::string& error) override;
    int Print(const std::vector<svc::IBusinessObject*>& rows, std::string& error) override;
    std::string DKZTName(const std::string& code) override { return manager_->DKZTCodeToName(code); }
    std::string CellText(svc::IBusinessObject* row, int column) override;

private:
    svc::Ref<svc::IZBXSYJKBXItems> ListOf(const std::vector<svc::IBusinessObject*>& rows);
    svc::Ref<svc::IZBXSYJKBXManager> manager_;
    svc::Ref<svc::IZBXSYJKBXQueryCondition> condition_;
};

class TfrmZBXSYYLBX : public TZbxInsuranceBase {
    Q_OBJECT
public:
    explicit TfrmZBXSYYLBX(QWidget* owner = nullptr);
    ~TfrmZBXSYYLBX() override;
    viewfw::TITSEdit* edtSYYLZHBH;
    viewfw::TITSEdit* edtBSJYM;
    QLabel* Label2;   // the note on the monthly average premium
    QLabel* Image1;   // its picture

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // The note fills the tab bar right of the tabs, wrapped at its edge; the
    // bar grows to hold its lines.
    void LayoutTabNote();
    std::string LogName() const override { return "TfrmZBXSYYLBX"; }
    std::vector<TColumnDef> Columns() const override;
    int Kind() const override { return 1; }
    std::string InsuranceName() const override { return "税延养老保险"; }
    std::string DeclaredMessage() const override { return "本月已申报，无法扣除税延养老保险费。"; }
    std::string ExportTitle() const override { return "税延养老保险扣除导出"; }
    std::string ExportEmptyMessage() const override { return "请先选择要导出凭证信息。"; }
    std::string PrintEmptyMessage() const override { return "请先选择要打印的凭证信息。"; }
    std::string IntroductionFile() const override { return "税延养老险扣除功能简介.doc"; }
    void ClearConditions() override;
    int LoadRows(std::vector<svc::Ref<svc::IBusinessObject>>& rows, std::string& error) override;
    int DownloadPolicies(std::string& error) override;
    int Deduct(const std::vector<svc::IBusinessObject*>& rows, const std::string& sdxm, std::string& report) override;
    int Export(const std::vector<svc::IBusinessObject*>& rows, const std::string& file, std::string& error) override;
    int Print(const std::vector<svc::IBusinessObject*>& rows, std::string& error) override;
    std::string DKZTName(const std::string& code) override { return manager_->DKZTCodeToName(code); }
    std::string CellText(svc::IBusinessObject* row, int column) override;

private:
    svc::Ref<svc::IZBXSYYLBXItems> ListOf(const std::vector<svc::IBusinessObject*>& rows);
    svc::Ref<svc::IZBXSYYLBXManager> manager_;
    svc::Ref<svc::IZBXSYYLBXQueryCondition> condition_;
};

// The views the last Show exports made (null once gone): seams for tests.
TfrmZBXSYJKBX* ZbxHealthView();
TfrmZBXSYYLBX* ZbxPensionView();
// The exports' steps (the exports are in exports.cpp).
void ShowZBXSYJKBXView(winsys::HWND appHandle, int32_t reserved, char** params);
void ShowZBXSYYLBXView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::insure
