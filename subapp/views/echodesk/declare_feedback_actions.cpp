// The feedback side of the declaration and feedback view: fetching the
// feedback over the network, importing a feedback file, one row's feedback
// details, voiding a declaration and the way to the payment page.
#include <QPoint>
#include <exception>
#include <fstream>
#include <utility>
#include <vector>

#include "contracts/services/ca_manager.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/framework/view_routines.h"

namespace echodesk {

namespace {

svc::Ref<svc::ISysConfig> FeedbackConfig() { return globalvars::GetSysConfig(); }

void RecordFeedbackUse(const std::string& key, const std::string& name) {
    if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record(key, name, 0);
}

// What a feedback did, for each report it changed: the result the grid
// now shows, under the caption that says where it came from.
std::string FeedbackOutcome(const std::string& head, const std::vector<svc::Ref<svc::IDeclareInfo>>& changed) {
    std::string text = head;
    for (const auto& r : changed) text += "\r\n【" + ReportName(r->GetBBLB()) + "】" + r->GetStateText();
    return text;
}

std::vector<svc::Ref<svc::IDeclareInfo>> AllOf(svc::IDeclareInfos* records) {
    std::vector<svc::Ref<svc::IDeclareInfo>> all;
    for (int i = 0; records && i < records->GetCount(); ++i) all.push_back(records->GetDeclareInfo(i));
    return all;
}

// The record is being voided or was voided.
bool VoidDoneOrPending(svc::IDeclareInfo* r) {
    auto last = r->GetLastInvalidInfo();
    return last && (last->GetZT() == 1 || last->GetZT() == 2);
}

}  // namespace

void TFrmDeclareFeedback::btnHQFKClick() {
    auto config = FeedbackConfig();
    if (config && config->GetSimpleDeclareMode()) {
        auto agent = globalvars::GetKjywrInfo();
        if ((agent && agent->GetSBMS() == 1) || config->GetZCMS() == 1) GetFeedback();
        else JZFKFeedback();
        return;
    }
    pmHQFK->popup(btnHQFK->mapToGlobal(QPoint(0, btnHQFK->height())));
}

void TFrmDeclareFeedback::mniWLFKClick() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent || winsys::Trim(agent->GetDJXH()).empty()) {
        UI()->ShowMessage("请先在[基础设置]中的[申报设置]功能中获取最新的企业信息再进行网络反馈或者选择介质反馈。");
        return;
    }
    GetFeedback();
}

void TFrmDeclareFeedback::mniJZFKClick() { JZFKFeedback(); }

void TFrmDeclareFeedback::GetFeedback() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.GetFeedback");
    try {
        RecordFeedbackUse("0201010002", "网络反馈");
        mustPay_ = false;
        auto sb = globalvars::GetSBInfo();
        if (rows_->GetCount() == 0) {
            UI()->ShowMessage("请选择申报表。");
            return;
        }
        auto checked = sb->NewDeclareInfos();
        GetSelectList(checked.get());
        if (checked->GetCount() == 0) {
            UI()->ShowMessage("没有选择报表记录！");
            return;
        }
        auto fetch = sb->NewDeclareInfos();
        std::string refusals;
        for (int i = 0; i < checked->GetCount(); ++i) {
            auto r = checked->GetDeclareInfo(i);
            if (r->GetSBBZ() == 2) {
                fetch->Add(r.get());
            } else {
                if (!refusals.empty()) refusals += "\r\n";
                refusals += "报表名称为[" + ReportName(r->GetBBLB()) + "]，报表状态为[" + r->GetStateText() +
                            "]的报表不允许反馈。";
            }
        }
        if (fetch->GetCount() == 0) {
            UI()->ShowMessage(refusals);
            return;
        }
        if (!declare_) {
            UI()->ShowMessage("创建数据库访问接口失败！");
            return;
        }
        auto param = declare_->NewDeclareParam();
        param->SetFKFS(0);
        auto progress = UI()->NewProgressView();
        const int result = declare_->GetFeedback(param.get(), fetch.get(), progress.get());
        auto error = declare_->GetLastError();
        // A feedback that changed only the grid still tells the clerk its result.
        if (result == 0 && error->GetErrorCode() != svc::err::kReportFile && error->GetErrorMsg().empty())
            error->SetError(1, FeedbackOutcome("获取反馈成功，申报结果如下：", AllOf(fetch.get())));
        MergeRefusals(refusals, error.get());
        const bool upgrade = UpgradeMessageIn(error.get());
        for (int i = 0; i < fetch->GetCount(); ++i) {
            auto r = fetch->GetDeclareInfo(i);
            if (VoidDoneOrPending(r.get())) continue;
            if (r->GetSBFKBZ() == 3 && r->GetSJYNSE() > winsys::Currency::FromInt(1)) mustPay_ = true;
        }
        auto config = FeedbackConfig();
        bool payHandled = false;
        // The payment is offered only where a payment page can open.
        if (mustPay_ && config && config->GetPayType() > 0 && CanPay()) {
            // The pay prompt: a plain message counts as handled; a report
            // file offers "立即缴款".
            if (error->GetErrorCode() != svc::err::kReportFile) {
                if (!error->GetErrorMsg().empty()) UI()->ShowMessage(error->GetErrorMsg());
                payHandled = true;
            } else if (error->GetErrorMsg().empty()) {
                payHandled = true;
            } else if (UI()->ShowResult(error->GetErrorMsg(), true, "立即缴款;取消", "网络反馈结果") == 1) {
                std::remove(error->GetErrorMsg().c_str());
                payHandled = true;
                GoToPayPage();
            }
        } else {
            viewfw::ShowErrorInfo("网络反馈结果", error.get(), "关闭");
        }
        if (upgrade) {
            if (auto help = svcbase::GetOnlineHelpMgr()) help->OpenCenterStudy("3");
        }
        if (result == 0) {
            countdown_ = config ? config->GetFkInterval() : 0;
            globalvars::GetUserConfig()->SetLastSBFKTime(LastSBFKTimeText(svcbase::Now()));
            SetSendButtonsEnabled(false);
            tmrSBFK->start();
        }
        AfterAction();
        StartCountdown();
        if (config && config->GetShowSwitchSKJN() && !payHandled) {
            for (int i = 0; i < rows_->GetCount(); ++i) {
                auto r = rows_->GetDeclareInfo(i);
                if (r->GetBBLB() == kReportSB0603 && r->GetSBFKBZ() == 3 && r->GetKKFKBZ() == 0) {
                    OpenFunc(MenuCode("104-04-04-00-00"), "Handle=" + std::to_string(Handle()) + ";", false);
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.GetFeedback]") + e.what());
    }
}

void TFrmDeclareFeedback::JZFKFeedback() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.JZFKFeedback");
    try {
        RecordFeedbackUse("0201020002", "介质反馈");
        // The reports exported to the office whose result has not come: the
        // file chosen must answer one of them.
        auto waiting = globalvars::GetSBInfo()->NewDeclareInfos();
        for (int i = 0; i < rows_->GetCount(); ++i) {
            auto r = rows_->GetDeclareInfo(i);
            const int fk = r->GetSBFKBZ();
            if (r->GetSBBZ() == 2 && r->GetSBFS() == 1 && (fk == 0 || fk == 1 || fk == 5)) waiting->Add(r.get());
        }
        if (waiting->GetCount() == 0) {
            UI()->ShowMessage("没有已导出等待反馈的申报表，不需要导入反馈文件。");
            return;
        }
        auto ca = globalvars::GetCAManager();
        std::string path, second;
        // The chooser tells its own failures; the second text is its message.
        if (!ca || ca->GetFKFileFromMedia(path, second) != 0) {
            if (!second.empty()) UI()->ShowMessage(second);
            return;
        }
        if (!declare_) {
            UI()->ShowMessage("创建数据库访问接口失败！");
            return;
        }
        auto param = declare_->NewDeclareParam();
        param->SetFKFilePath(path);
        param->SetFKFS(1);
        auto progress = UI()->NewProgressView();
        std::vector<std::pair<int, int>> before;
        for (int i = 0; i < waiting->GetCount(); ++i)
            before.emplace_back(waiting->GetDeclareInfo(i)->GetSBBZ(), waiting->GetDeclareInfo(i)->GetSBFKBZ());
        const int result = declare_->GetFeedback(param.get(), waiting.get(), progress.get());
        auto error = declare_->GetLastError();
        if (result == 0 && error->GetErrorCode() != svc::err::kReportFile && error->GetErrorMsg().empty()) {
            // The file answers one of the waiting reports: the one it moved on.
            std::vector<svc::Ref<svc::IDeclareInfo>> changed;
            for (int i = 0; i < waiting->GetCount(); ++i) {
                auto r = waiting->GetDeclareInfo(i);
                if (std::make_pair(r->GetSBBZ(), r->GetSBFKBZ()) != before[size_t(i)]) changed.push_back(r);
            }
            error->SetError(1, FeedbackOutcome("反馈文件已导入，申报结果如下：", changed));
        }
        viewfw::ShowErrorInfo("介质反馈结果", error.get(), "关闭");
        AfterAction();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.JZFKFeedback]") + e.what());
    }
}

void TFrmDeclareFeedback::ShowFeedbackDetails(svc::IDeclareInfo* r) {
    if (!r || !declare_) return;
    std::string text = "“获取反馈”操作完成。\r\n【" + ReportName(r->GetBBLB()) + "】\r\n" +
                       "------------------------------------------------------------------\r\n" +
                       "申报反馈信息如下：\r\n所得月份：" + MonthText(r->GetSDYF()) + "\r\n";
    if (r->GetSBFKBZ() == 5 && r->GetSBBZ() == 2) r->SetSBFKXX("申报处理中");
    if (!r->GetSBFKXX().empty()) text += "申报反馈信息：" + r->GetSBFKXX() + "\r\n";
    if (!r->GetKKFKXX().empty()) text += "扣款反馈信息：" + r->GetKKFKXX() + "\r\n";
    text += "******************************************************************\r\n";
    auto funcs = globalvars::GetBaseFuncs();
    const std::string file = funcs->GetTempFileNameWithExt(".~tmp");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << winsys::Utf8ToGbk(text);
    }
    auto error = svcbase::CreateErrorInfo();
    error->SetError(svc::err::kReportFile, file);
    viewfw::ShowErrorInfo("反馈结果", error.get(), "关闭");
}

void TFrmDeclareFeedback::VoidRow(svc::IDeclareInfo* record) {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.VoidRow");
    try {
        auto sb = globalvars::GetSBInfo();
        if (record->GetSBFS() == 1) {
            if (UI()->ShowQuestion("您当前已导出的申报文件，还未收到反馈，请确认是否已申报过。若已申报过请不要作废申报，"
                                   "否则会造成数据与税局不一致。是否继续？",
                                   svc::kQuestionOKCancel) != svc::kAnswerOK)
                return;
            auto list = sb->NewDeclareInfos();
            list->Add(record);
            if (!declare_ || declare_->InvalidExported(list.get(), 0) != 0)
                viewfw::ShowErrorInfo("作废申报结果", declare_ ? declare_->GetLastError().get() : nullptr, "关闭");
            else
                UI()->ShowMessage("作废成功。");
            LoadSBFKData();
            return;
        }
        auto access = DataAccess();
        auto amend = access ? access->GetAmendDeclare() : svc::Ref<svc::IAmendDeclare>();
        if (!amend || !amend->CanInvalid(record) || !declare_) return;
        // The void goes only on a feedback fetched just now: without it the
        // record's flags may be those of an older state.
        auto one = sb->NewDeclareInfos();
        one->Add(record);
        auto param = declare_->NewDeclareParam();
        param->SetSBFS(0);
        auto progress = UI()->NewProgressView();
        if (declare_->GetFeedback(param.get(), one.get(), progress.get()) != 0) {
            viewfw::ShowErrorInfo("作废", declare_->GetLastError().get(), "关闭");
            LoadSBFKData();
            return;
        }
        sb->RefreshDeclareInfos();
        auto fresh = sb->GetDeclareInfos()->FindDeclareInfo(record->GetSDYF(), record->GetBBLB());
        if (!fresh || fresh->GetSBFKBZ() == 6 || fresh->GetKKFKBZ() == 1) {
            LoadSBFKData();
            return;
        }
        auto config = FeedbackConfig();
        auto czy = CZYManager();
        if (config && config->GetNeedCheckCA() && !(czy && czy->GetSFQY()) && CaVerify && !CaVerify()) return;
        DoInvalidAction(fresh.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

int TFrmDeclareFeedback::DoInvalidAction(svc::IDeclareInfo* record) {
    svcbase::MethodTrace trace("TFrmCorrectDeclare.DoInvalidAction");
    auto progress = UI()->NewProgressView();
    TProgressCloser closer(progress.get());
    try {
        auto access = DataAccess();
        auto amend = access ? access->GetAmendDeclare() : svc::Ref<svc::IAmendDeclare>();
        if (!amend || !amend->CanInvalid(record) || !CheckSDYF()) return -1;
        if (UI()->ShowQuestion("您确定要作废[" + MonthText(record->GetSDYF()) + "]的申报吗？", svc::kQuestionYesNo) != svc::kAnswerYes)
            return -1;
        if (progress) progress->Show("正在执行作废申报", 100, "进度");
        if (!amend->Invalid(record, progress.get())) {
            viewfw::ShowErrorInfo("作废", amend->GetLastError().get(), "关闭");
            return -1;
        }
        auto sb = globalvars::GetSBInfo();
        if (record->GetSDYF() != sb->GetSDYF()) {
            auto system = svcbase::GetDKDJManager();
            if (!system || system->SetSDYF(record->GetSDYF(), kReportSB0603, progress.get(), {}) != 0) {
                viewfw::ShowErrorInfo("作废", amend->GetLastError().get(), "关闭");
                return -1;
            }
        }
        UI()->ShowMessage("当前【" + MonthText(record->GetSDYF()) +
                          "】申报表已向局端发起作废请求，请在申报表报送中获取作废反馈");
        OpenFunc(MenuCode("103-02-00-00-00"));
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

void TFrmDeclareFeedback::btnSKJNClick() {
    try {
        GoToPayPage();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.btnSKJNClick]") + e.what());
    }
}

std::string TFrmDeclareFeedback::PayPageCode() {
    auto agent = globalvars::GetKjywrInfo();
    const std::string model = winsys::Trim(UserValue(agent ? agent->GetKJYWRBM() : std::string(), "PayTaxModel", ""));
    std::string code;
    if (!model.empty()) {
        code = model == "SFXY" ? "104-04-01-00-00" : "104-04-03-00-00";
    } else {
        auto config = FeedbackConfig();
        switch (config ? config->GetPayType() : 0) {
            case 1: code = "104-01-01-00-00"; break;
            case 2: code = "104-04-03-00-00"; break;
            case 3: code = "104-04-01-00-00"; break;
            default: break;
        }
    }
    return code.empty() ? std::string() : MenuCode(code);
}

bool TFrmDeclareFeedback::CanPay() {
    const std::string code = PayPageCode();
    auto platform = globalvars::GetPlatformManager();
    return !code.empty() && platform && platform->CanOpenFunction(code);
}

void TFrmDeclareFeedback::GoToPayPage() {
    try {
        const std::string code = PayPageCode();
        if (code.empty()) return;
        OpenFunc(code, "Handle=" + std::to_string(Handle()) + ";");
        close();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.GoToPayPage]") + e.what());
    }
}

}  // namespace echodesk
