// The income lists' month operations: the import wizard (copy an earlier
// month, import a file, zero-income rows), zero wages for the taxpayers
// without a row, whole-month clearing, the prompts after the first load and
// the footers of the stock-option list.
#include <QString>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/error_info.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/user_config.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/importer/import_text_file.h"
#include "subapp/views/sheafview/importer/import_wizard.h"
#include "subapp/views/sheafview/income/income_form_base.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/income_step_guide.h"
#include "subapp/views/sheafview/incomemodes/batch_zero_wage.h"
#include "subapp/views/sheafview/incomemodes/income_search_frames.h"
#include "platform/vcl/controls.h"

namespace sheafview::income {

namespace {

void OpsTell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

bool OpsAsk(const std::string& text) {
    auto ui = viewfw::UIServiceOrNull();
    return ui && ui->ShowQuestion(text, svc::kQuestionYesNo) == svc::kAnswerYes;
}

svc::Ref<svc::IProgressView> OpsProgress() {
    auto ui = viewfw::UIServiceOrNull();
    return ui ? ui->GetProgressView() : nullptr;
}

void Band(svc::IProgressView* p, int from, int to) {
    if (p) p->SetProgressRange(from, to);
}

void CloseProgress(svc::IProgressView* p) {
    if (p) p->Close();
}

int RowCount(svc::ITaxItemManager* m) {
    svc::Ref<svc::ITaxItems> all = m ? m->GetTaxItems() : nullptr;
    return all ? all->GetCount() : 0;
}

// The taxpayers without a row of this kind in the income month; null when
// the manager failed.
svc::Ref<svc::INsrItems> MissingTaxpayers(svc::ITaxItemManager* m, svc::IProgressView* progress) {
    auto nsr = nsraccess::TaxNsrManager();
    svc::Ref<svc::INsrItems> list = nsr ? nsr->NewNsrItems() : nullptr;
    if (!list) return nullptr;
    if (m->LoadNsrByOption(list.get(), 0, "", progress) != 0) return nullptr;
    return list;
}

constexpr const char* kZeroDoneFormat = "系统已根据人员登记信息生成了[%1]月份的工资薪金数据，请检查！";

}  // namespace

// ---- whole-month clearing ----

bool TFrmIncomeDeleteMonth::ClearMonthRows() {
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    svc::Ref<svc::ITaxItems> none = Manager()->CreateTaxItems();
    const int r = Manager()->SaveObjects(none.get(), "SAVETYPE=DELFFYF;", progress.get());
    CloseProgress(progress.get());
    bool done = false;
    if (r != 0) {
        viewfw::ShowErrorInfo("整月清除", Manager()->GetLastError().get(), "关闭");
    } else {
        if (svc::Ref<svc::ITaxItems> all = Manager()->GetTaxItems()) {
            all->Clear();
            all->Changed();
        }
        ShowGridData(false, false);
        done = true;
    }
    ShowTSLHZInfo();
    return done;
}

void TFrmIncomeDeleteMonth::DeleteMonthData() {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".DeleteMonthData");
    try {
        const std::string m = MonthText();
        if (!OpsAsk(ClearQuestion(m))) return;
        if (ClearMonthRows()) OpsTell(ClearReport(m));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- the import wizard ----

bool TFrmIncomeImport::WizardImport() {
    auto sb = globalvars::GetSBInfo();
    if (sb && sb->SBLock("SB0603", sb->GetSDYF())) {
        OpsTell("本发放月份的数据已经正常申报，不能再导入数据！");
        return false;
    }
    std::string month = SDYF(), file, mode;
    const std::string history = Manager()->GetHistorySBYFList();
    ShowImportWizard(Manager()->GetItemCaption(), history, Manager()->GetImportRuleKey(), month, file, mode,
                     Manager()->GetColumnInfos().get(), Manager());
    TImportCopyGuard copy(file);
    bool done = false;
    if (mode == kImportModeCopy) done = CopyFromMonth(month);
    else if (mode == kImportModeFile) done = DoImportFromFile(file);
    else if (mode == kImportModeZero) done = GenerateZeroIncome();
    ShowTSLHZInfo();
    if (done) ScrollGridLeft();
    return done;
}

bool TFrmIncomeImport::DoImport() {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".DoImport");
    try {
        return WizardImport();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TFrmIncomeImport::CopyFromMonth(const std::string& month) {
    if (RowCount(Manager()) > 0 &&
        !OpsAsk("您选择的所得期间已经存在收入数据，继续进行导入可能修改现有的数据，是否继续导入？"))
        return false;
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    Band(progress.get(), 0, 50);
    svc::Ref<svc::ITaxItems> copied = Manager()->CreateTaxItems();
    if (Manager()->ImportFromPreMonth(month, 0, copied.get(), progress.get()) == -1) {
        CloseProgress(progress.get());
        viewfw::ShowErrorInfo("导入结果", Manager()->GetLastError().get(), "关闭");
        return false;
    }
    viewfw::ShowErrorInfo("复制结果", Manager()->GetLastError().get(), "关闭");
    Band(progress.get(), 50, 100);
    svc::Ref<svc::ITaxItems> failed = Manager()->CreateTaxItems();
    LoadData(failed.get(), progress.get());
    CloseProgress(progress.get());
    return true;
}

bool TFrmIncomeImport::GenerateZeroIncome() {
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    Band(progress.get(), 0, 40);
    svc::Ref<svc::INsrItems> missing = MissingTaxpayers(Manager(), progress.get());
    if (!missing) {
        CloseProgress(progress.get());
        viewfw::ShowErrorInfo("生成结果", Manager()->GetLastError().get(), "关闭");
        return false;
    }
    if (missing->GetCount() == 0) {
        CloseProgress(progress.get());
        OpsTell("当月不存在没有工资信息的员工。");
        return false;
    }
    Band(progress.get(), 40, 95);
    if (Manager()->GenerateZeroSRObjects(missing.get(), Manager()->GetTaxItems().get(), progress.get(), "") != 0) {
        CloseProgress(progress.get());
        viewfw::ShowErrorInfo("生成结果", Manager()->GetLastError().get(), "关闭");
        return false;
    }
    Band(progress.get(), 95, 100);
    ShowGridData(false, false);
    CloseProgress(progress.get());
    OpsTell(QString::fromUtf8(kZeroDoneFormat).arg(QString::fromStdString(SDYF())).toStdString());
    return true;
}

bool TfrmPrizeIncomeKind::GenerateZeroIncome() {
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    Band(progress.get(), 0, 40);
    svc::Ref<svc::INsrItems> missing = MissingTaxpayers(Manager(), progress.get());
    if (!missing) {
        CloseProgress(progress.get());
        viewfw::ShowErrorInfo("生成结果", Manager()->GetLastError().get(), "关闭");
        return false;
    }
    if (missing->GetCount() == 0) {
        CloseProgress(progress.get());
        OpsTell("没有发现可以生成零奖金的纳税人。");
        return false;
    }
    Band(progress.get(), 40, 70);
    if (Manager()->GenerateZeroSRObjects(missing.get(), Manager()->GetTaxItems().get(), progress.get(), "") != 0) {
        CloseProgress(progress.get());
        viewfw::ShowErrorInfo("生成结果", Manager()->GetLastError().get(), "关闭");
        return false;
    }
    svc::Ref<svc::IErrorInfo> copy = svcbase::CreateErrorInfo();
    if (auto err = Manager()->GetLastError(); copy && err) copy->Assign(err.get());
    Band(progress.get(), 70, 100);
    svc::Ref<svc::ITaxItems> failed = Manager()->CreateTaxItems();
    LoadData(failed.get(), progress.get());
    CloseProgress(progress.get());
    viewfw::ShowErrorInfo("生成结果", copy.get(), "关闭");
    return true;
}

void TFrmIncomeImport::ConfirmZeroIncome() {
    if (OpsAsk("您确定要为没有工资信息的员工生成零工资吗?")) GenerateZeroIncome();
}

void TFrmIncomeImport::PromptCreateZeroIncome() {
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    svc::Ref<svc::INsrItems> missing = MissingTaxpayers(Manager(), progress.get());
    CloseProgress(progress.get());
    if (!missing || missing->GetCount() == 0) return;
    // These modes let the clerk choose per employee, and mark those with no
    // income at all abnormal instead.
    if (viewfw::IsTaxManagementMode() || viewfw::IsTavrin2Mode()) {
        if (incomemodes::ShowBatchZeroWage(Manager(), missing.get())) ShowGridData(false, false);
        return;
    }
    if (!OpsAsk("尚有[" + std::to_string(missing->GetCount()) + "]名员工没有工资信息。\r\n" +
                "系统将为他们生成零工资信息，是否继续？"))
        return;
    Band(progress.get(), 0, 90);
    if (Manager()->GenerateZeroSRObjects(missing.get(), Manager()->GetTaxItems().get(), progress.get(), "") != 0) {
        CloseProgress(progress.get());
        viewfw::ShowErrorInfo("零工资生成", Manager()->GetLastError().get(), "关闭");
        return;
    }
    Band(progress.get(), 90, 100);
    ShowGridData(false, false);
    CloseProgress(progress.get());
    OpsTell(QString::fromUtf8(kZeroDoneFormat).arg(QString::fromStdString(SDYF())).toStdString());
}

bool TFrmIncomeImport::AutoCreateZeroIncome() {
    svc::Ref<svc::INsrItems> missing = MissingTaxpayers(Manager(), nullptr);
    if (!missing || missing->GetCount() == 0) return true;
    if (!OpsAsk(QStringLiteral("尚有[%1]名员工没有工资信息。\r\n系统将为他们生成零工资信息，是否继续？")
                    .arg(missing->GetCount())
                    .toStdString()))
        return true;
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    const int r = Manager()->GenerateZeroSRObjects(missing.get(), Manager()->GetTaxItems().get(), progress.get(), "");
    CloseProgress(progress.get());
    if (r != 0) return false;
    ShowGridData(false, false);
    return true;
}

// ---- the kinds' imports and first-load prompts ----

void SetTavrinFuncParams(std::string& params) {
    try {
        auto funcs = viewfw::BaseFuncsOrNull();
        auto platform = globalvars::GetPlatformManager();
        if (!funcs || !platform) throw std::runtime_error("基础函数或平台管理接口不可用");
        auto agent = globalvars::GetKjywrInfo();
        params = funcs->SetParamValue(params, "channelCode", "SBDR");
        params = funcs->SetParamValue(params, "nsrsbh", agent ? agent->GetKJYWRBM() : std::string());
        params = funcs->SetParamValue(params, "locationCode", platform->GetCurrentXZQHDM());
        // The portal reaches the start-parameter routine through the
        // module's export of that name, never through a code address.
        params = funcs->SetParamValue(params, "XinSBParamsCallBack", "GetTavrinStartParams");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[SetTavrinFuncParams]") + e.what());
    }
}

void TfrmNormalIncomeKind::ShowPopupNotice() {
    try {
        auto platform = globalvars::GetPlatformManager();
        auto funcs = viewfw::BaseFuncsOrNull();
        if (!platform || !funcs) throw std::runtime_error("平台管理接口不可用");
        std::string params;
        SetTavrinFuncParams(params);
        std::string answer = params;
        platform->ShowNotice("L3", "L3001-03", answer);
        const std::string has = winsys::Trim(funcs->GetParamValue(answer, "hasNotice"));
        int64_t n = 0;
        if (winsys::SameText(has, "True") || (winsys::TryStrToInt64(has, n) && n != 0)) {
            answer = params;
            platform->ShowNotice("L3", "L3001-04", answer);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNormalIncome.ShowPopupNotice]") + e.what());
    }
}

bool TfrmNormalIncomeKind::DoImport() {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".DoImport");
    try {
        if (viewfw::IsTaxManagementMode()) ShowPopupNotice();
        const bool done = WizardImport();
        // Zero wages are offered only after rows came in: a failed or
        // cancelled import leaves nothing to complete.
        if (done) PromptCreateZeroIncome();
        return done;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TfrmForigenNormalIncomeKind::DoImport() {
    svcbase::MethodTrace trace(std::string(spec_->className) + ".DoImport");
    try {
        const bool done = WizardImport();
        if (done) AutoCreateZeroIncome();
        return done;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TfrmNormalIncomeKind::LoadDataAfterProcess(std::string& message, bool& cancel) {
    message.clear();
    cancel = false;
    if (Locked()) return;
    if (RowCount(Manager()) > 0) {
        PromptCreateZeroIncome();
    } else {
        auto nsr = nsraccess::TaxNsrManager();
        if (nsr && nsr->GetCurSdyfNsrCount() > 0) {
            if (OpsAsk("您本月[" + MonthText() + "]还没有生成过正常工资薪金明细数据。\r\n" +
                       "需要使用自动导入正常工资薪金数据向导吗？"))
                DoImport();
        } else {
            PromptCreateZeroIncome();
        }
    }
    ShowGridData(false, false);
}

void TfrmForigenNormalIncomeKind::LoadDataAfterProcess(std::string& message, bool& cancel) {
    message.clear();
    cancel = false;
    if (Locked()) return;
    auto nsr = nsraccess::TaxNsrManager();
    if (RowCount(Manager()) > 0 || !nsr || nsr->GetCurSdyfNsrCount() == 0) {
        if (!AutoCreateZeroIncome()) {
            auto err = Manager()->GetLastError();
            message = err ? err->GetErrorMsg() : std::string();
            cancel = true;
        }
        return;
    }
    if (OpsAsk("您本月[" + MonthText() + "]还没有生成过外籍人员正常工资薪金明细数据。\r\n" +
               "需要使用自动导入外籍人员正常工资薪金数据向导吗？"))
        DoImport();
}

void TfrmAnnuityKind::LoadDataAfterProcess(std::string& message, bool& cancel) {
    if (SDYF() >= "201401") OpsTell("本报表仅适用于“补报2013年及以前年度月份的企业年金（企业缴纳部分）”的情形。");
    TFrmGZXJIncome::LoadDataAfterProcess(message, cancel);
}

void TfrmQTSDKind::LoadDataAfterProcess(std::string& message, bool& cancel) {
    OpsTell("此项目由财税部门专项文件规定，非列举项目请勿随意填报。如有疑问，请电话咨询当地税务机关！");
    TfrmUnNormalIncomeKind::LoadDataAfterProcess(message, cancel);
}

bool TfrmYearIncomeKind::DoImport() {
    svcbase::MethodTrace trace("TfrmYearIncome.DoImport");
    try {
        const bool done = DoImportFromFile("");
        if (done) {
            auto sb = globalvars::GetSBInfo();
            OpsTell("系统已为您生成" + (sb ? sb->GetSDNF() : std::string()) +
                    "年特定行业工资薪金数据，若生成的数据不能满足实际申报需要，请进行手工修改！");
        }
        ShowTSLHZInfo();
        return done;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TfrmYearIncomeKind::LoadDataAfterProcess(std::string& message, bool& cancel) {
    TFrmIncomeBZCXTJ::LoadDataAfterProcess(message, cancel);
    if (Locked()) return;
    svc::Ref<svc::IProgressView> progress = OpsProgress();
    svc::Ref<svc::INsrItems> missing = MissingTaxpayers(Manager(), progress.get());
    CloseProgress(progress.get());
    if (!missing) {
        viewfw::ShowErrorInfo("查询无记录纳税人", Manager()->GetLastError().get(), "关闭");
        return;
    }
    if (missing->GetCount() == 0) return;
    const int before = RowCount(Manager());
    const std::string question =
        before > 0 ? QStringLiteral("系统发现存在%1个纳税人没有填写特定行业数据。\r\n如果选择确认，将根据上年工资薪金数据自动为您生成数据。")
                         .arg(missing->GetCount())
                         .toStdString()
                   : std::string("本报表数据取自于上年工资薪金数据之和，如果点击确认，将自动取上年工资薪金数据生成本次填报数据。您可在此基础上进行修改并完成申报。");
    if (!OpsAsk(question)) return;
    Manager()->GenerateZeroSRObjects(missing.get(), Manager()->GetTaxItems().get(), nullptr, "");
    viewfw::ShowErrorInfo("自动生成特定行业数据", Manager()->GetLastError().get(), "关闭");
    ShowGridData(false, false);
    if (RowCount(Manager()) > before) {
        auto sb = globalvars::GetSBInfo();
        OpsTell("系统已为您生成" + (sb ? sb->GetSDNF() : std::string()) +
                "年特定行业工资薪金数据，若生成的数据不能满足实际申报需要，请进行手工修改！");
    }
}

void TfrmStockIncomeKind::InitColumnFooter(svc::IColumnInfo* info, viewfw::TVSTColumn* column) {
    static const char* const kNoSum[] = {"GPQQXQGPMGJG", "GPQQZFMGSQJG", "GPQQGPSL",       "GPZZXQRGPJG",
                                         "GPZZSQRGPJG",  "GPZZXQGPFS",   "XZXGPDJRJG",     "XZXGPJJZJG",
                                         "XZXGPBJLDXGPFS", "XZXGPJJGPFS", "XZXGPBJLDXZFJE"};
    for (const char* p : kNoSum)
        if (info->GetPropName() == p) return;
    TFrmGZXJIncome::InitColumnFooter(info, column);
}

void TfrmNormalIncomeKind::CheckBeforeQuery(std::string& message, bool& cancel) {
    message.clear();
    cancel = false;
    try {
        auto platform = globalvars::GetPlatformManager();
        auto config = globalvars::GetUserConfig();
        auto agent = globalvars::GetKjywrInfo();
        auto app = globalvars::GetSubAppInfo();
        if (!platform || !config || !app) return;
        const std::string step =
            WageGuideStep(platform->GetCurrentXZQHDM(), config->ReadUserValue("SysConfig", "ZCGZXJTip", "0"),
                          winsys::JoinPath(app->GetPath(), "data/VADIZStartUp.ini"), agent ? agent->GetKJYWRBM() : "");
        if (step.empty()) return;
        const std::string file = winsys::JoinPath(app->GetHelpPath(), "help/StepInfo.xml");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(winsys::ToNativePath(file), ec)) return;
        std::string result = ShowStepInfo(file, vcl::ShownFrame(Host()->window()), step);
        if (result.find("CheckEd") != std::string::npos) config->WriteUserValue("SysConfig", "ZCGZXJTip", "1");
        result = winsys::ReplaceAll(result, ",CheckEd", "");
        if (result.empty()) return;
        // The guide names a function of this sub-application without its
        // prefix.
        std::string answer;
        if (platform->OpenFunction(0, app->GetCode() + result, answer)) {
            cancel = true;
        } else if (auto funcs = viewfw::BaseFuncsOrNull()) {
            OpsTell(funcs->GetParamValue(answer, "ExecuteMsg"));
        }
    } catch (const std::exception& e) {
        if (auto ui = viewfw::UIServiceOrNull()) ui->ShowErrorMessage(e.what());
    }
}

namespace {

template <class TFrame>
viewfw::TSearchFrame* MakeSearchFrame(QWidget* owner, svc::IInterface* manager) {
    return viewfw::TSearchFrame::Create<TFrame>(owner, manager);
}

}  // namespace

TSearchFrameMaker SearchFrameOf(const std::string& frameName) {
    using namespace sheafview::incomemodes;
    static const std::pair<const char*, TSearchFrameMaker> kFrames[] = {
        {"TFrmBZCX", &MakeSearchFrame<TFrmBZCX>},   {"TFrmZCGZCX", &MakeSearchFrame<TFrmZCGZCX>},
        {"TFrmXSGCX", &MakeSearchFrame<TFrmXSGCX>}, {"TFrmFGZCX", &MakeSearchFrame<TFrmFGZCX>},
        {"TFrmWJCX", &MakeSearchFrame<TFrmWJCX>},   {"TFrmBZCX2", &MakeSearchFrame<TFrmBZCX2>},
        {"TFrmWJCX2", &MakeSearchFrame<TFrmWJCX2>},
    };
    for (const auto& [name, make] : kFrames)
        if (frameName == name) return make;
    return {};
}

}  // namespace sheafview::income
