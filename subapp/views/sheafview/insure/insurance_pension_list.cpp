// The tax-deferred pension insurance deduction list and its Show export.
#include "subapp/views/sheafview/insure/insurance_pension_list.h"

#include <QPointer>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_pension_edit.h"
#include "subapp/views/sheafview/insure/insurance_support.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::insure {

namespace {

QPointer<Tfrm_SYYLBXMain> g_pensionList;

svc::ISYYLBXSummaryItem* PensionRowOf(svc::IBusinessObject* row) {
    return row ? dynamic_cast<svc::ISYYLBXSummaryItem*>(row) : nullptr;
}

int PensionAgent() {
    auto agent = globalvars::GetKjywrInfo();
    return agent ? agent->GetKJYWRID() : -1;
}

}  // namespace

Tfrm_SYYLBXMain* PensionListView() { return g_pensionList.data(); }

Tfrm_SYYLBXMain::Tfrm_SYYLBXMain(QWidget* owner) : TInsuranceListBase(owner) {
    setObjectName(QStringLiteral("frm_SYYLBXMain"));
    setWindowTitle(QStringLiteral("税延养老保险汇总"));
    btn_Modify->SetCaption(QStringLiteral("录入扣除信息"));
    lblBBInfo->setText(QStringLiteral("税延型商业养老保险税前扣除明细表"));
    lblBQKCJECaption->setText(QStringLiteral("总税延养老保险费："));
    lblHint->setText(QStringLiteral("如下背景标识为红色的税延养老保险信息需补充详细信息。"));
    manager_ = svcbase::GetSYYLBXManager();
}

Tfrm_SYYLBXMain::~Tfrm_SYYLBXMain() = default;

void Tfrm_SYYLBXMain::FormShow() {
    TInsuranceListBase::FormShow();
    pnlRight1->hide();
}

TInsuranceListBase::TTemplateTexts Tfrm_SYYLBXMain::TemplateTexts() const {
    return {"税延型商业养老保险税前扣除明细表.xlsx", "税延型商业养老保险税前扣除明细表",
            "税延型商业养老保险税前扣除明细表-导入模板", "税延型商业养老保险税前扣除情况模板下载成功！"};
}

svc::Ref<svc::IColumnInfos> Tfrm_SYYLBXMain::ColumnInfos() { return manager_->GetColumnInfos(); }

void Tfrm_SYYLBXMain::PrepareMonth() {
    if (manager_->Init(Month(), PensionAgent()) != 0)
        svcbase::LogMessage("[Tfrm_SYYLBXMain.FormCreate]" + manager_->GetLastError()->GetErrorMsg());
}

std::vector<std::pair<std::string, std::string>> Tfrm_SYYLBXMain::ReportKinds() const {
    return {{"SB0603", "扣缴所得税报告表"}, {"SB0611", "特定行业工资薪金报告表"}};
}

bool Tfrm_SYYLBXMain::LoadRows(const std::string& bblb, std::vector<svc::Ref<svc::IBusinessObject>>& rows,
                               std::vector<svc::Ref<svc::IBusinessObject>>& invalid) {
    svc::Ref<svc::ISYYLBXQueryCondition> condition = manager_->NewQueryCondition();
    condition->SetBBLB(bblb);
    condition->SetSDYF(Month());
    condition->SetKJYWRID(PensionAgent());
    svc::Ref<svc::ISYYLBXSummaryItems> summaries = manager_->NewSummaryItems();
    invalid_ = nullptr;
    if (manager_->LoadObjects(condition, summaries, invalid_, HostProgress(), true) != 0) {
        Tell("数据加载异常。");
        svcbase::LogMessage("Tfrm_SYYLBXMain.LoadDataEx Execute Error:" + manager_->GetLastError()->GetErrorMsg());
        return false;
    }
    for (int i = 0; summaries && i < summaries->GetCount(); ++i)
        if (auto s = summaries->GetSummaryItem(i)) rows.emplace_back(s.get());
    for (int i = 0; invalid_ && i < invalid_->GetCount(); ++i)
        if (auto s = invalid_->GetSummaryItem(i)) invalid.emplace_back(s.get());
    return true;
}

bool Tfrm_SYYLBXMain::DeleteInvalid(const std::vector<svc::Ref<svc::IBusinessObject>>&, std::string& error) {
    if (manager_->SaveObjects(invalid_.get(), "SAVETYPE=DELETE;", HostProgress()) == 0) return true;
    error = manager_->GetLastError()->GetErrorMsg();
    return false;
}

svc::Ref<svc::INsrItem> Tfrm_SYYLBXMain::RowPerson(svc::IBusinessObject* row) {
    svc::ISYYLBXSummaryItem* s = PensionRowOf(row);
    return s ? s->GetNSRInfo() : svc::Ref<svc::INsrItem>();
}

winsys::Currency Tfrm_SYYLBXMain::RowBXHJ(svc::IBusinessObject* row) {
    svc::ISYYLBXSummaryItem* s = PensionRowOf(row);
    return s ? s->GetBXHJ() : winsys::Currency();
}

bool Tfrm_SYYLBXMain::RowUnbalanced(svc::IBusinessObject* row) {
    svc::ISYYLBXSummaryItem* s = PensionRowOf(row);
    return s && s->GetBXHJ() != s->GetSYYLBXF();
}

bool Tfrm_SYYLBXMain::CompareFlagged(svc::IBusinessObject* a, svc::IBusinessObject* b, int& result) {
    // Unbalanced rows sort first; the rule answers both ways round so that
    // the sort gets a strict ordering.
    const bool fa = RowUnbalanced(a), fb = RowUnbalanced(b);
    if (fa == fb) return false;
    result = fa ? -1 : 1;
    return true;
}

int Tfrm_SYYLBXMain::GridStyle() const {
    return viewfw::IsTavrin2Mode() ? 3 : TInsuranceListBase::GridStyle();
}

void Tfrm_SYYLBXMain::AfterShowRows() {
    viewfw::TVSTStringTree* tree = Grid()->vstMain();
    if (tree->Model()->ColumnCount() > 5) tree->Sort(5, Qt::AscendingOrder);
}

void Tfrm_SYYLBXMain::ModifyRow(svc::IBusinessObject* row) {
    svc::ISYYLBXSummaryItem* s = PensionRowOf(row);
    if (!s) return;
    ShowSYYLBXEdit(this, s);
    LoadDataEx();
}

void Tfrm_SYYLBXMain::ExportRows() {
    std::vector<svc::IBusinessObject*> chosen;
    for (viewfw::TVSTNode* n : Grid()->vstMain()->GetSelectedNodes())
        if (svc::IBusinessObject* row = viewfw::RowOf(n)) chosen.push_back(row);
    if (chosen.empty())
        for (const auto& row : Rows()) chosen.push_back(row.get());
    svc::Ref<svc::ISYYLBXItems> items = manager_->NewItems();
    for (svc::IBusinessObject* row : chosen) {
        svc::ISYYLBXSummaryItem* s = PensionRowOf(row);
        svc::Ref<svc::ISYYLBXItems> details = s ? s->GetSYYLBXItems() : svc::Ref<svc::ISYYLBXItems>();
        for (int i = 0; details && i < details->GetCount(); ++i)
            if (auto d = details->GetSYYLBXItem(i)) items->Add(d.get());
    }
    if (items->GetCount() == 0) {
        Tell("当前数据未填写保单明细，请填写后导出。");
        return;
    }
    std::string company;
    try {
        if (auto agent = globalvars::GetKjywrInfo()) company = agent->GetKJYWRMC();
    } catch (const std::exception&) {
    }
    auto ui = viewfw::UIServiceOrNull();
    std::string file = company + "_" + Month() + "_税延型商业养老保险税前扣除明细表";
    if (!ui || !ui->SaveFileDialog("税延型商业养老保险税前扣除明细表", kWorkbookFilter, "xlsx", file) || file.empty())
        return;
    file = WithWorkbookExt(file);
    if (auto funcs = viewfw::BaseFuncsOrNull(); funcs && !funcs->CheckSaveFile(file)) return;
    manager_->ExportObjects(file, items.get(), HostProgress());
    viewfw::ShowErrorInfo("导出结果", manager_->GetLastError().get(), "关闭");
}

void Tfrm_SYYLBXMain::PrintRows() {
    svc::Ref<svc::ISYYLBXItems> items = manager_->NewItems();
    for (const auto& row : Rows()) {
        svc::ISYYLBXSummaryItem* s = PensionRowOf(row.get());
        svc::Ref<svc::ISYYLBXItems> details = s ? s->GetSYYLBXItems() : svc::Ref<svc::ISYYLBXItems>();
        for (int i = 0; details && i < details->GetCount(); ++i)
            if (auto d = details->GetSYYLBXItem(i); d && !d->GetSYYLZHBH().empty()) items->Add(d.get());
    }
    if (items->GetCount() == 0) {
        Tell("当前数据未填写保单明细，请填写后打印。");
        return;
    }
    manager_->PrintObjects(items.get(), HostProgress());
    viewfw::ShowErrorInfo("打印", manager_->GetLastError().get(), "关闭");
}

void Tfrm_SYYLBXMain::ImportFile(const std::string& bblb, const std::string& fileName) {
    svc::Ref<svc::ISYYLBXSummaryItems> list = manager_->NewSummaryItems();
    if (manager_->ImportObjects(bblb, fileName, list, HostProgress()) != 0) {
        Tell(manager_->GetLastError()->GetErrorMsg());
        return;
    }
    svc::Ref<svc::IErrorInfo> error = manager_->GetLastError();
    if (!list || list->GetCount() == 0) {
        viewfw::ShowErrorInfo("导入结果", error.get(), "关闭");
        return;
    }
    if (AskImportReport(error.get()) != 1) return;
    if (manager_->SaveObjects(list.get(), "SAVETYPE=INSERT;", HostProgress()) != 0) {
        Tell("导入失败");
        return;
    }
    Tell("导入成功");
    RequestLoad();
}

// ---- the Show export ----------------------------------------------------------------

void ShowSYYLBXMainView(winsys::HWND appHandle, int32_t, char** params) {
    viewfw::Tfrm_DKDJCustomForm* made = RunShowRoutine("ShowSYYLBXMain", appHandle, params, [](const TShowContext&) {
        auto* view = new Tfrm_SYYLBXMain(nullptr);
        g_pensionList = view;
        return view;
    });
    // A code that came with the tax-management sub-application's prefix
    // runs under the running sub-application's own.
    if (made) made->FuncCode = jmxx::OwnPrefixedFuncCode(made->FuncCode);
}

}  // namespace sheafview::insure
