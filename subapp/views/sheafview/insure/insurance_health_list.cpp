// The commercial health insurance deduction list and its Show export.
#include "subapp/views/sheafview/insure/insurance_health_list.h"

#include <QPointer>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "contracts/services/base_funcs.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_health_edit.h"
#include "subapp/views/sheafview/insure/insurance_support.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::insure {

namespace {

// Lists the health insurance deductions of the month per taxpayer and lets the user load, edit,
// delete, import, export and print them through the manager. The class fills in the steps that its
// base list leaves open, such as loading the rows and naming the report kinds. Manager calls
// return 0 for success, and the text of a failure is fetched from GetLastError. LoadRows keeps the
// invalid summaries in invalid_, where DeleteInvalid later finds them. This pointer to the open
// list turns null by itself when the view is destroyed.
QPointer<Tfrm_SYJKBXMain> g_healthList;

// A null row and a row of another type both give null, so the Row methods below need just one
// test.
svc::ISYJKBXSummaryItem* HealthRowOf(svc::IBusinessObject* row) {
    return row ? dynamic_cast<svc::ISYJKBXSummaryItem*>(row) : nullptr;
}

// A number without a precision in the messages is written with two decimals.
std::string HealthAmount(winsys::Currency v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v.ToDouble());
    return buf;
}

}  // namespace

// Null while no list is open.
Tfrm_SYJKBXMain* HealthListView() { return g_healthList.data(); }

Tfrm_SYJKBXMain::Tfrm_SYJKBXMain(QWidget* owner) : TInsuranceListBase(owner) {
    setObjectName(QStringLiteral("frm_SYJKBXMain"));
    setWindowTitle(QStringLiteral("商业健康保险汇总"));
    lblBBInfo->setText(QStringLiteral("商业健康保险税前扣除情况明细表"));
    lblBQKCJECaption->setText(QStringLiteral("总商业健康保险费："));
    lblHint->setText(QStringLiteral("如下背景标识为红色的商业健康保险信息需补充详细信息。"));
    btn_Del->OnClick = [this](QObject*) { btn_DelClick(); };
    manager_ = svcbase::GetSYJKBXManager();
}

Tfrm_SYJKBXMain::~Tfrm_SYJKBXMain() = default;

TInsuranceListBase::TTemplateTexts Tfrm_SYJKBXMain::TemplateTexts() const {
    return {"商业健康保险税前扣除情况明细表.xlsx", "商业健康保险税前扣除情况明细表",
            "商业健康保险税前扣除情况明细表-导入模板", "商业健康保险税前扣除情况模板下载成功！"};
}

svc::Ref<svc::IColumnInfos> Tfrm_SYJKBXMain::ColumnInfos() { return manager_->GetColumnInfos(); }

// A failed initialisation is only written to the log; the user gets no message here.
void Tfrm_SYJKBXMain::PrepareMonth() {
    if (manager_->InitEx(Month(), "") != 0)
        svcbase::LogMessage("[Tfrm_SYJKBXMain.FormCreate]" + manager_->GetLastError()->GetErrorMsg());
}

std::vector<std::pair<std::string, std::string>> Tfrm_SYJKBXMain::ReportKinds() const {
    std::vector<std::pair<std::string, std::string>> kinds{{"SB0603", "扣缴所得税报告表"}};
    // The second report kind is offered unless the configuration says otherwise: if reading it
    // throws, the value stays true.
    bool industry = true;
    try {
        industry = globalvars::GetSysConfig()->GetShowTDHY();
    } catch (const std::exception&) {
    }
    if (industry) kinds.emplace_back("SB0611", "特定行业工资薪金报告表");
    return kinds;
}

bool Tfrm_SYJKBXMain::LoadRows(const std::string& bblb, std::vector<svc::Ref<svc::IBusinessObject>>& rows,
                               std::vector<svc::Ref<svc::IBusinessObject>>& invalid) {
    svc::Ref<svc::ISYJKBXQueryCondition> condition = manager_->NewQueryCondition();
    condition->SetBBLB(bblb);
    condition->SetSDYF(Month());
    svc::Ref<svc::ISYJKBXSummaryItems> summaries = manager_->NewSummaryItems();
    // Dropped before loading, so that after a failed load the invalid rows of an earlier month or
    // report kind are not still held for deletion.
    invalid_ = nullptr;
    // The manager hands back two lists, the usable summaries and the invalid ones; either may be
    // null, which the loops below allow for.
    if (manager_->LoadObjects(condition.get(), summaries, invalid_, HostProgress()) != 0) {
        Tell("数据加载异常。");
        svcbase::LogMessage("Tfrm_SYJKBXMain.LoadDataEx Execute Error:" + manager_->GetLastError()->GetErrorMsg());
        return false;
    }
    for (int i = 0; summaries && i < summaries->GetCount(); ++i)
        if (auto s = summaries->GetSummaryItem(i)) rows.emplace_back(s.get());
    for (int i = 0; invalid_ && i < invalid_->GetCount(); ++i)
        if (auto s = invalid_->GetSummaryItem(i)) invalid.emplace_back(s.get());
    return true;
}

bool Tfrm_SYJKBXMain::DeleteInvalid(const std::vector<svc::Ref<svc::IBusinessObject>>&, std::string& error) {
    // Deletes the list kept by the last LoadRows and not the rows passed in, so it has to follow a
    // load. The caller gets the error text only on failure.
    if (manager_->SaveObject_SummaryItems(invalid_.get(), "SAVETYPE=DELETE;", HostProgress()) == 0) return true;
    error = manager_->GetLastError()->GetErrorMsg();
    return false;
}

svc::Ref<svc::INsrItem> Tfrm_SYJKBXMain::RowPerson(svc::IBusinessObject* row) {
    svc::ISYJKBXSummaryItem* s = HealthRowOf(row);
    return s ? s->GetNsrItem() : svc::Ref<svc::INsrItem>();
}

winsys::Currency Tfrm_SYJKBXMain::RowBXHJ(svc::IBusinessObject* row) {
    svc::ISYJKBXSummaryItem* s = HealthRowOf(row);
    return s ? s->GetBXHJ() : winsys::Currency();
}

// True when the row's SYJKBXF differs from its BXHJ; a row that is missing or of another type is
// never unbalanced.
bool Tfrm_SYJKBXMain::RowUnbalanced(svc::IBusinessObject* row) {
    svc::ISYJKBXSummaryItem* s = HealthRowOf(row);
    return s && s->GetSYJKBXF() != s->GetBXHJ();
}

// The cap is 200 for report kind SB0603 and for a missing row; for other kinds it is 200 for each
// of the FTYFS months, so 3 gives 600 and 0 gives a cap of zero.
winsys::Currency Tfrm_SYJKBXMain::PremiumCap(svc::ISYJKBXSummaryItem* row) {
    const winsys::Currency month = *winsys::Currency::Parse("200");
    if (!row || row->GetBBLB() == "SB0603") return month;
    winsys::Currency cap;
    for (int i = 0; i < row->GetFTYFS(); ++i) cap += month;
    return cap;
}

void Tfrm_SYJKBXMain::ModifyRow(svc::IBusinessObject* row) {
    svc::ISYJKBXSummaryItem* s = HealthRowOf(row);
    if (!s) return;
    const winsys::Currency cap = PremiumCap(s);
    // The cap only warns. The editor opens in either case, and a total exactly at the cap gives no
    // message.
    if (s->GetBXHJ() > cap)
        Tell("您当前所得月份填写的商业健康保险费为【" + HealthAmount(s->GetBXHJ()) + "】,已超上限【" + HealthAmount(cap) +
             "】，请注意。");
    ShowSYJKBXEdit(this, s);
}

void Tfrm_SYJKBXMain::btn_DelClick() {
    svcbase::MethodTrace trace("Tfrm_SYJKBXMain.btn_DelClick");
    std::vector<svc::IBusinessObject*> selected;
    // Nodes without a row are left out, so the number in the question below counts rows and not
    // selected nodes.
    for (viewfw::TVSTNode* n : Grid()->vstMain()->GetSelectedNodes())
        if (svc::IBusinessObject* row = viewfw::RowOf(n)) selected.push_back(row);
    if (selected.empty()) {
        Tell("请选择要删除的信息！");
        return;
    }
    if (!Ask("确认要删除这[" + std::to_string(selected.size()) + "]条信息？")) return;
    // The schedules of the chosen taxpayers lose their policies.
    svc::Ref<svc::ISYJKBXSummaryItems> list = manager_->NewSummaryItems();
    for (svc::IBusinessObject* row : selected)
        if (svc::ISYJKBXSummaryItem* s = HealthRowOf(row)) list->Add(s);
    const int result = manager_->SaveObject_SummaryItems(list.get(), "SAVETYPE=DELETE;", nullptr);
    // The manager's report is shown after success as well as failure, but the list is reloaded
    // only when the deletion went through.
    viewfw::ShowErrorInfo("删除", manager_->GetLastError().get(), "关闭");
    if (result == 0) RequestLoad();
}

// Collects the policies of all loaded rows for export and print, leaving out those without an
// SYSBM. When none remains the user is told with the caller's message and the result is null, on
// which both callers stop.
svc::Ref<svc::ISYJKBXItems> Tfrm_SYJKBXMain::FilledPolicies(const char* emptyMessage) {
    svc::Ref<svc::ISYJKBXItems> items = manager_->NewItems();
    for (const auto& row : Rows()) {
        svc::ISYJKBXSummaryItem* s = HealthRowOf(row.get());
        svc::Ref<svc::ISYJKBXItems> policies = s ? s->GetItems() : svc::Ref<svc::ISYJKBXItems>();
        for (int i = 0; policies && i < policies->GetCount(); ++i)
            if (auto p = policies->GetSYJKBXItem(i); p && !p->GetSYSBM().empty()) items->Add(p.get());
    }
    if (items->GetCount() == 0) {
        Tell(emptyMessage);
        return {};
    }
    return items;
}

void Tfrm_SYJKBXMain::ExportRows() {
    svc::Ref<svc::ISYJKBXItems> items = FilledPolicies("当前数据未填写保单明细，请填写后导出。");
    if (!items) return;
    auto ui = viewfw::UIServiceOrNull();
    std::string file = "商业健康保险税前扣除情况明细表";
    // A missing dialog service, a cancelled dialog and an empty name all end the export without a
    // message.
    if (!ui || !ui->SaveFileDialog("商业健康保险税前扣除情况明细表", kWorkbookFilter, "xlsx", file) || file.empty())
        return;
    // The extension is settled first, so that the check below looks at the very name that is
    // written.
    file = WithWorkbookExt(file);
    if (auto funcs = viewfw::BaseFuncsOrNull(); funcs && !funcs->CheckExportFile(file)) return;
    // The outcome is reported through the error object, whether the export succeeded or not.
    manager_->ExportObjectsToFile(file, items.get(), HostProgress());
    viewfw::ShowErrorInfo("导出结果", manager_->GetLastError().get(), "关闭");
}

void Tfrm_SYJKBXMain::PrintRows() {
    svc::Ref<svc::ISYJKBXItems> items = FilledPolicies("当前数据未填写保单明细，请填写后打印。");
    if (!items) return;
    manager_->PrintObjects(items.get(), HostProgress());
    viewfw::ShowErrorInfo("打印", manager_->GetLastError().get(), "关闭");
}

// Reads the workbook into a separate list and stores it only after the user has agreed to the
// import report. Nothing is saved if reading fails, if no usable row was found or if the answer is
// not 1; the view is reloaded only after a successful save.
void Tfrm_SYJKBXMain::ImportFile(const std::string& bblb, const std::string& fileName) {
    svc::Ref<svc::ISYJKBXSummaryItems> list = manager_->NewSummaryItems();
    if (manager_->ImportObjectsEx(bblb, fileName, HostProgress(), list) != 0) {
        Tell(manager_->GetLastError()->GetErrorMsg());
        return;
    }
    svc::Ref<svc::IErrorInfo> error = manager_->GetLastError();
    // Reading can succeed and still yield no rows; the manager's report then tells the user why,
    // and there is nothing to confirm.
    if (!list || list->GetCount() == 0) {
        viewfw::ShowErrorInfo("导入结果", error.get(), "关闭");
        return;
    }
    if (AskImportReport(error.get()) != 1) return;
    if (manager_->SaveObject_SummaryItems(list.get(), "SAVETYPE=INSERT;", HostProgress()) != 0) {
        Tell("导入失败");
        return;
    }
    Tell("导入成功");
    RequestLoad();
}

// ---- the Show export ----------------------------------------------------------------

void ShowSYJKBXMainView(winsys::HWND appHandle, int32_t, char** params) {
    // The factory records the new view in g_healthList, which is what HealthListView returns from
    // then on. RunShowRoutine may give back null, hence the test before the function code is
    // adjusted.
    viewfw::Tfrm_DKDJCustomForm* made = RunShowRoutine("ShowSYJKBXMain", appHandle, params, [](const TShowContext&) {
        auto* view = new Tfrm_SYJKBXMain(nullptr);
        g_healthList = view;
        return view;
    });
    // A code that came with the tax-management sub-application's prefix
    // runs under the running sub-application's own.
    if (made) made->FuncCode = jmxx::OwnPrefixedFuncCode(made->FuncCode);
}

}  // namespace sheafview::insure
