// The sending side of the declaration and feedback view: the way of
// declaring, the checks before anything is sent, the declaration service's
// call and what follows it (automatic feedback, result, countdown,
// behaviour log), and the supplementary signing of declared months.
#include <QCheckBox>
#include <QMessageBox>
#include <QPoint>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

#include "contracts/services/global_vars.h"
#include "contracts/values/func_params.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/shared_values.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/declarable_month.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/behaviour_log.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/declare_tips.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/filer_dialog.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"

namespace echodesk {

namespace {

// Takes a declaration from the send button to its shown result. btnFSSBClick chooses between the
// network way (WLSBDeclare) and the file export (JZSBDeclare), directly or through a menu. Both
// check the month first, then collect the confirmed rows, split off those that may not be sent and
// hand the rest to declare_->Declare; the refused rows' lines are merged into the service's error
// object before it is shown. The network way can also sign the data beforehand, and afterwards
// writes the behaviour log, fetches feedback and starts the countdown. btnSignDataClick signs
// declared rows apart from any sending.
constexpr const char* kAwaitingFeedbackHint = "请点击【获取反馈】按钮，获取申报结果。";

svc::Ref<svc::ISysConfig> SendConfig() { return globalvars::GetSysConfig(); }

void RecordUse(const std::string& key, const std::string& name) {
    if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record(key, name, 0);
}

// Null when there is no service factory, so callers test the result before using it.
svc::Ref<svc::ISharedValues> SharedValues() {
    auto factory = svcbase::GetServiceFactory();
    return factory ? factory->GetSharedValues() : nullptr;
}

// The checked rows that may be sent go to sendable; the answer holds a line
// for each that may not.
std::string SplitSendable(svc::IDeclareInfos* checked, svc::IDeclareInfos* sendable) {
    // Stays empty when all checked rows may be sent; MergeRefusals then leaves the service's
    // message as it is.
    std::string refusals;
    for (int i = 0; i < checked->GetCount(); ++i) {
        auto r = checked->GetDeclareInfo(i);
        if (r->CanSend()) {
            sendable->Add(r.get());
            continue;
        }
        // The break goes between lines and not after the last one, because the callers add their
        // own when they put more text behind.
        if (!refusals.empty()) refusals += "\r\n";
        refusals += "报表名称为[" + ReportName(r->GetBBLB()) + "]，报表状态为[" + r->GetStateText() + "]的报表不允许申报。";
        // Sent over the network and not answered yet: only its feedback
        // says whether the office has it.
        if (r->GetStateCode() == 4 && r->GetSBFS() != 1) refusals += kAwaitingFeedbackHint;
    }
    return refusals;
}

// The hint once for each withholding report whose tax fell below that of
// its previous sending.
void SmallerCorrectionHints(svc::IDeclareInfos* sendable) {
    auto config = SendConfig();
    // Three switches can silence the hint: a missing configuration, the configured setting, and
    // GZSBHintWanted.
    if (!config || !config->GetShowGZSBHint() || !GZSBHintWanted()) return;
    auto sb = globalvars::GetSBInfo();
    for (int i = 0; i < sendable->GetCount(); ++i) {
        auto r = sendable->GetDeclareInfo(i);
        if (r->GetBBLB() != kReportSB0603) continue;
        svc::Ref<svc::IDeclareInfo> previous;
        // The previous sending is looked up by the same month and report kind with XZCS one lower.
        // The call's result is not looked at: a record left null means there is nothing to compare
        // with.
        sb->GetDeclareInfoByXZCS(r->GetSDYF(), r->GetBBLB(), r->GetXZCS() - 1, previous);
        // Only the previous tax is rounded to a whole amount, halves to the even side. A previous
        // 100.50 becomes 100, so a present 100.20 gives no hint and 99.99 does.
        if (previous && r->GetSJYNSE() < previous->GetSJYNSE().RoundTo(0, winsys::Rounding::HalfEven))
            ShowGZSBHintDialog();
    }
}

// The months whose declarations accepted unsigned are signed before
// December 2016 is sent.
constexpr const char* kAutoSignMonth = "201612";
constexpr const char* kAutoSignedMonths[] = {"201609", "201610", "201611"};

}  // namespace

// An empty refusal means the month is accepted. The refusal is shown here, so callers just return
// on false.
bool TFrmDeclareFeedback::CheckSDYF() {
    const std::string refusal = globalvars::IncomeMonthRefusal(globalvars::GetSBInfo()->GetSDYF());
    if (refusal.empty()) return true;
    UI()->ShowMessage(refusal);
    return false;
}

// Never stops a declaration: it asks for the filer's name when the trimmed name is empty, and the
// caller goes on whatever was entered.
void TFrmDeclareFeedback::FilerCheck() {
    auto config = SendConfig();
    if (viewfw::IsTavrin2Mode() || !config || !config->GetCheckBSRY()) return;
    auto czy = CZYManager();
    if (czy && winsys::Trim(czy->GetXM()).empty()) ShowAddBSRY();
}

// True when the declaration may go on.
bool TFrmDeclareFeedback::DepartmentPrompt(bool network) {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) return true;
    // The two ways of declaring read different marks of the company: the network way wants
    // FBMSBBABZ to be exactly 1, the export takes FBMSBSFQY as it is.
    const bool registered = network ? agent->GetFBMSBBABZ() == 1 : agent->GetFBMSBSFQY();
    const std::string section = agent->GetKJYWRBM();
    // The question is put only to a company that is registered, has no department number yet and
    // has not switched the reminder off. The reminder is kept per company, with the company code
    // as the section, and counts as on when nothing is stored.
    if (!registered || !agent->GetBMBH().empty() || UserValue(section, "NeedShowDepartmentAtDeclare", "1") != "1")
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"),
                    QStringLiteral("系统检测到当前登录企业已在税局办理分部门备案，但尚未设置部门信息，可能会影响后续申报，"
                                   "是否立即设置？"),
                    QMessageBox::Yes | QMessageBox::No, this);
    // The check box is a child of the box on the stack, so Qt deletes it together with the box.
    auto* notAgain = new QCheckBox(QStringLiteral("不再提醒"), &box);
    box.setCheckBox(notAgain);
    if (box.exec() != QMessageBox::Yes) return true;
    const bool ticked = notAgain->isChecked();
    DepartmentSettingClick();
    if (ticked) SetUserValue(section, "NeedShowDepartmentAtDeclare", "0");
    // Going to the department settings ends this declaration attempt; the clerk starts it again
    // afterwards.
    return false;
}

// Gives the checked rows, or null when the declaration must not go on. The clerk has already seen
// a message or dialog by then, so callers return on null without a word. The steps run from the
// filer's name through the selection and the declare tip to the department question, and a stop at
// one of them spares the clerk the later ones.
svc::Ref<svc::IDeclareInfos> TFrmDeclareFeedback::CheckedRowsConfirmed(bool network) {
    FilerCheck();
    auto checked = globalvars::GetSBInfo()->NewDeclareInfos();
    GetSelectList(checked.get());
    if (checked->GetCount() == 0) {
        UI()->ShowMessage("请选择申报表。");
        return nullptr;
    }
    auto config = SendConfig();
    if (config && config->GetShowDeclareHint() && !ShowDeclareTip()) return nullptr;
    if (!DepartmentPrompt(network)) return nullptr;
    return checked;
}

void TFrmDeclareFeedback::btnFSSBClick(viewfw::TITSSpeedButton* sender) {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.btnFSSBClick");
    // One of the two send buttons stands for the action. It is disabled while the handler runs, so
    // a second click cannot start another declaration in the meantime.
    viewfw::TITSSpeedButton* visible = btnFSSBWL->isHidden() ? btnFSSBJZ : btnFSSBWL;
    visible->setEnabled(false);
    auto shared = SharedValues();
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (agent) {
            // With two or more branches the company code and their number are put into the shared
            // values, for example code X with 3 branches as "X_3".
            const int branches = KJYWRBMCount(agent->GetKJYWRBM());
            if (branches >= 2 && shared)
                shared->SetValue("MultDepartment", agent->GetKJYWRBM() + "_" + std::to_string(branches));
        }
        auto config = SendConfig();
        // Simple mode goes straight to one way: the network when the company's SBMS or the
        // configured ZCMS is 1, otherwise the export. Without simple mode the clerk picks from the
        // menu.
        if (config && config->GetSimpleDeclareMode()) {
            const std::string region = RegionCode();
            // The region code may come in a short or a long form, so both are compared. The
            // refusal also goes to the log with the company code.
            if ((region == "31" || region == "3100") && agent && agent->GetJJLX() == "010") {
                UI()->ShowMessage("企业登记注册类型错误，无法发送申报，请拨打服务热线咨询。");
                svcbase::LogMessage("税号[" + agent->GetKJYWRBM() + "] 企业登记注册类型错误，无法发送申报。");
            } else if ((agent && agent->GetSBMS() == 1) || config->GetZCMS() == 1) {
                WLSBDeclare();
            } else {
                JZSBDeclare();
            }
        } else {
            // A call without a sender still needs a place for the menu, so btnFSSBJZ stands in;
            // the point is the button's lower left corner in screen coordinates.
            QWidget* under = sender ? static_cast<QWidget*>(sender) : static_cast<QWidget*>(btnFSSBJZ);
            pmFSSB->popup(under->mapToGlobal(QPoint(0, under->height())));
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // This and the removal below stand after the catch, so an exception leaves neither a disabled
    // button nor a stale "MultDepartment" behind.
    visible->setEnabled(true);
    if (shared && shared->IndexOfName("MultDepartment") >= 0) shared->Remove("MultDepartment");
}

// The menu's network entry needs the company's DJXH; a value of blanks counts as missing, and the
// clerk is told where to fetch it.
void TFrmDeclareFeedback::mniWLSBClick() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent || winsys::Trim(agent->GetDJXH()).empty()) {
        UI()->ShowMessage("请先在[基础设置]中的[申报设置]功能中获取最新的企业信息再进行网络申报或者选择介质申报。");
        return;
    }
    WLSBDeclare();
}

void TFrmDeclareFeedback::mniJZSBClick() { JZSBDeclare(); }

// Puts the lines of the refused rows in front of the service's own message, so that one dialog
// tells both. With error code kReportFile the message is not text but the path of a report file,
// and the file's contents are extended instead.
void TFrmDeclareFeedback::MergeRefusals(const std::string& refusals, svc::IErrorInfo* error) {
    if (refusals.empty() || !error) return;
    if (error->GetErrorCode() == svc::err::kReportFile) {
        std::ifstream in(error->GetErrorMsg(), std::ios::binary);
        std::stringstream old;
        old << in.rdbuf();
        // The old contents are already in memory and the file is closed before it is opened again
        // with trunc, which empties it.
        in.close();
        std::ofstream out(error->GetErrorMsg(), std::ios::binary | std::ios::trunc);
        // Only the new lines are converted to GBK; the old bytes are written back untouched, since
        // converting them a second time would garble them.
        out << winsys::Utf8ToGbk(refusals + "\r\n") << old.str();
    } else {
        error->SetErrorMsg(refusals + "\r\n" + error->GetErrorMsg());
    }
}

// Looks for the upgrade mark in the text the clerk will read. For a report file that means the
// file's contents, turned from GBK into UTF-8 so that they can match the constant.
bool TFrmDeclareFeedback::UpgradeMessageIn(svc::IErrorInfo* error) {
    if (!error) return false;
    std::string text = error->GetErrorMsg();
    if (error->GetErrorCode() == svc::err::kReportFile) {
        std::ifstream in(text, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        text = winsys::GbkToUtf8(all.str());
    }
    return text.find(svc::declare_text::kMustUpgrade) != std::string::npos;
}

// The network way. The checks run before Declare is called, and the steps after it depend on two
// separate things: the answer's text decides between automatic feedback and the result dialog, the
// result code decides about the countdown.
void TFrmDeclareFeedback::WLSBDeclare() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.WLSBDeclare");
    try {
        auto config = SendConfig();
        auto agent = globalvars::GetKjywrInfo();
        auto sb = globalvars::GetSBInfo();
        // The subscription is offered again at each sending until the user value, kept by KJYWRID,
        // is "1". The sending goes on after the offer.
        if (config && config->GetNeedSSTX() && agent &&
            UserValue("IsSMSSubscribed", std::to_string(agent->GetKJYWRID()), "0") != "1")
            ShowSubscription("DKDJ2.1sb");
        // The use is recorded before the checks, so attempts that are refused further down are
        // counted too.
        if (MemberFunctionOffered()) RecordUse("0201010003", "网络申报-会员");
        else RecordUse("0201010001", "网络申报");
        if (!CheckSDYF()) return;
        auto checked = CheckedRowsConfirmed(true);
        if (!checked) return;
        if (config && config->GetNeedCheckCA() && CaVerify && !CaVerify()) return;
        ShowRegionalNoticeOfCompany();
        auto sendable = sb->NewDeclareInfos();
        const std::string refusalText = SplitSendable(checked.get(), sendable.get());
        // At least one row was checked, so with nothing sendable the refusal text holds at least
        // one line to show.
        if (sendable->GetCount() == 0) {
            UI()->ShowMessage(refusalText);
            return;
        }
        SmallerCorrectionHints(sendable.get());
        // Signing comes before Declare. AutoSignData first catches up on earlier months and merely
        // logs its failures, whereas a failure to sign the rows of this sending is shown and ends
        // it.
        if (config && config->GetNeedSolidificationData()) {
            AutoSignData();
            auto access = DataAccess();
            auto signing = access ? access->GetSolidifyService() : svc::Ref<svc::ISolidifyService>();
            auto progress = UI()->NewProgressView();
            if (!signing || signing->SolidifyData(sendable.get(), progress.get()) != 0) {
                UI()->ShowMessage(signing ? ErrorText(signing->GetLastError().get()) : "签名服务不可用。");
                return;
            }
        }
        if (!declare_) {
            UI()->ShowMessage("创建数据库访问接口失败！");
            return;
        }
        auto param = declare_->NewDeclareParam();
        // 0 is the network way; JZSBDeclare sets 1 for the export.
        param->SetSBFS(0);
        auto progress = UI()->NewProgressView();
        // A steady clock is used because a change of the system time during the sending would
        // falsify the measured seconds.
        const auto before = std::chrono::steady_clock::now();
        const int result = declare_->Declare(param.get(), sendable.get(), progress.get());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        auto error = declare_->GetLastError();
        std::ostringstream xhsj;
        xhsj << seconds;
        // Each call takes the text built so far and returns it with one more value. The entry is
        // written after failed sendings too, with zt telling "True" from "False" by the result
        // code.
        std::string entry;
        entry = portal::SetFuncParamsValue(entry, "sjid", "03250004");
        entry = portal::SetFuncParamsValue(entry, "gndm", "SB_900");
        entry = portal::SetFuncParamsValue(entry, "gnmc", "申报表报送");
        entry = portal::SetFuncParamsValue(entry, "czsj", svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", svcbase::Now()));
        entry = portal::SetFuncParamsValue(entry, "djxh", agent ? agent->GetDJXH() : std::string());
        entry = portal::SetFuncParamsValue(entry, "xhsj", xhsj.str());
        entry = portal::SetFuncParamsValue(entry, "zt", result == 0 ? "True" : "False");
        entry = portal::SetFuncParamsValue(entry, "gjz", "03");
        WriteYHXWRZ(entry);

        const std::string message = ErrorText(error.get());
        // The row count matters because the received mark starts the automatic feedback for a
        // single report; several reports go to the result dialog even when their answer carries
        // the mark.
        if (IsAutoFeedbackAnswer(sendable->GetCount(), message)) {
            // However the wait closed, the feedback of the received report is fetched.
            ShowAutoFeedback(ReceiptCode(message));
            AfterAction();
            // The sent row is the one whose feedback is wanted.
            for (auto* n = VSTSBFKGrid->GetFirst(); n; n = VSTSBFKGrid->GetNextSibling(n)) {
                auto* r = static_cast<svc::IDeclareInfo*>(n->Data);
                VSTSBFKGrid->SetCheckState(
                    n, r && r->GetBBLB() == sendable->GetDeclareInfo(0)->GetBBLB() ? Qt::Checked : Qt::Unchecked);
            }
            GetFeedback();
        } else {
            MergeRefusals(refusalText, error.get());
            // The mark is looked for after the merge, while the help page opens after the result
            // dialog has been called.
            const bool upgrade = UpgradeMessageIn(error.get());
            viewfw::ShowErrorInfo("网络申报结果", error.get(), "关闭");
            if (upgrade) {
                if (auto help = svcbase::GetOnlineHelpMgr()) help->OpenCenterStudy("3");
            }
        }
        if (result == 0) {
            // The countdown starts from the configured interval, or from 0 without a
            // configuration.
            countdown_ = config ? config->GetFkInterval() : 0;
            // A result of 0 does not by itself prove a sending: the text tells a cancelled one
            // apart, and then no feedback time is stored. The stored form uses the '-' date
            // separator that CountdownSeconds expects when it parses the time.
            if (message != svc::declare_text::kUserCancelled) {
                globalvars::GetUserConfig()->SetLastSBFKTime(LastSBFKTimeText(svcbase::Now()));
                StartCountdown();
            }
        }
        AfterAction();
        StartCountdown();
        // One use entry per row handed to the service, whatever the result was.
        for (int i = 0; i < sendable->GetCount(); ++i) RecordUse("SBJL", sendable->GetDeclareInfo(i)->GetRecordKey());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.WLSBDeclare]") + e.what());
    }
}

// The export way. It shares the month check, row selection and refusal handling with WLSBDeclare,
// but has no signing, behaviour log, automatic feedback or countdown.
void TFrmDeclareFeedback::JZSBDeclare() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.JZSBDeclare");
    try {
        auto config = SendConfig();
        auto sb = globalvars::GetSBInfo();
        RecordUse("0201020001", "介质申报");
        // A file of a month the office does not take yet would stand as
        // exported while its sending is refused.
        if (!CheckSDYF()) return;
        auto checked = CheckedRowsConfirmed(false);
        if (!checked) return;
        ShowRegionalNoticeOfCompany();
        auto sendable = sb->NewDeclareInfos();
        // Rows that may not be sent are left out of the export by the same rule as in the network
        // way.
        const std::string refusalText = SplitSendable(checked.get(), sendable.get());
        if (sendable->GetCount() == 0) {
            if (!refusalText.empty()) UI()->ShowMessage(refusalText);
            return;
        }
        SmallerCorrectionHints(sendable.get());
        if (!declare_) {
            UI()->ShowMessage("创建数据库访问接口失败！");
            return;
        }
        // The clerk chooses where the file goes (a folder for several
        // reports); a cancelled choice reaches the service as no file.
        std::string target;
        // For one report target goes in as the suggested file name and comes back as the choice.
        // It must be cleared on cancel, or the suggestion would pass for a chosen file.
        if (sendable->GetCount() == 1) {
            target = sendable->GetDeclareInfo(0)->GetWYSBH() + ".zip";
            if (!UI()->SaveFileDialog("导出申报文件", "申报文件（*.zip）|*.zip", "zip", target)) target.clear();
        } else if (!UI()->SelectFolderDialog("导出申报文件", target)) {
            target.clear();
        }
        auto param = declare_->NewDeclareParam();
        param->SetSBFS(1);
        param->SetFKFilePath(target);
        auto progress = UI()->NewProgressView();
        const int result = declare_->Declare(param.get(), sendable.get(), progress.get());
        auto error = declare_->GetLastError();
        // An export changes only the grid's state: the clerk is told where
        // each file went.
        if (result == 0 && error->GetErrorCode() != svc::err::kReportFile && error->GetErrorMsg().empty()) {
            // Built only when the service succeeded and left no message of its own, so a report or
            // text from it is not overwritten.
            std::string text = "申报文件已导出：";
            for (int i = 0; i < sendable->GetCount(); ++i) {
                auto r = sendable->GetDeclareInfo(i);
                // For one report target is the file itself; for several it is the folder, and a
                // report with WYSBH A1 is listed as A1.zip inside it.
                const std::string file =
                    sendable->GetCount() == 1 ? target : winsys::IncludeTrailingSlash(target) + r->GetWYSBH() + ".zip";
                text += "\r\n【" + ReportName(r->GetBBLB()) + "】" + file;
            }
            // The text is stored in the error object because MergeRefusals and the result dialog
            // below both work from there.
            error->SetError(1, text);
        }
        MergeRefusals(refusalText, error.get());
        viewfw::ShowErrorInfo("介质申报结果", error.get(), "关闭");
        AfterAction();
        for (int i = 0; i < sendable->GetCount(); ++i) RecordUse("SBJL", sendable->GetDeclareInfo(i)->GetRecordKey());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.JZSBDeclare]") + e.what());
    }
}

void TFrmDeclareFeedback::ShowRegionalNoticeOfCompany() {
    auto agent = globalvars::GetKjywrInfo();
    // Comparing the first two characters covers short and long region codes alike, such as "32"
    // and "3200". The callback is tested because it may not be set.
    if (agent && RegionCode().substr(0, 2) == "32" && RegionalNotice) RegionalNotice(agent->GetZGSWJG());
}

// Runs its work once per company, and only while the month being declared is kAutoSignMonth. The
// user value "IsAutoSignData" is set at the very end, so a failed load or signing returns before
// it and the next sending tries again.
void TFrmDeclareFeedback::AutoSignData() {
    auto sb = globalvars::GetSBInfo();
    auto agent = globalvars::GetKjywrInfo();
    if (sb->GetSDYF() != kAutoSignMonth || !agent) return;
    const std::string company = agent->GetKJYWRBM();
    if (UserValue("IsAutoSignData", company, "0") == "1") return;
    auto toSign = sb->NewDeclareInfos();
    for (const char* month : kAutoSignedMonths) {
        svc::Ref<svc::IDeclareInfos> loaded;
        // A month that cannot be loaded ends the whole run, rather than letting the company be
        // marked as done with rows still missing.
        if (sb->LoadDeclareInfos(loaded, true, month, "", -1, -1, -1) != 0) {
            svcbase::LogMessage(ErrorText(sb->GetErrorInfo().get()));
            return;
        }
        // The list is tested as well as the result code, since a successful load may still leave
        // it null.
        for (int i = 0; loaded && i < loaded->GetCount(); ++i) {
            auto r = loaded->GetDeclareInfo(i);
            // The same pair of marks selects the rows in btnSignDataClick; the two places must
            // stay alike.
            if (r->GetSBBZ() == 2 && r->GetSBFKBZ() == 3) toSign->Add(r.get());
        }
    }
    if (toSign->GetCount() == 0) {
        // Having nothing to sign counts as done: the code goes on to set the mark, and the three
        // months are not loaded again.
        svcbase::LogMessage("9、10、11月份没有需要补签的数据！");
    } else {
        auto access = DataAccess();
        auto signing = access ? access->GetSolidifyService() : svc::Ref<svc::ISolidifyService>();
        auto progress = UI()->NewProgressView();
        TProgressCloser closer(progress.get());
        if (!signing || signing->SolidifyData(toSign.get(), progress.get()) != 0) {
            svcbase::LogMessage(signing ? ErrorText(signing->GetLastError().get()) : "签名服务不可用。");
            return;
        }
    }
    SetUserValue("IsAutoSignData", company, "1");
}

// Decides whether the signing button is shown. Whatever is missing, be it configuration, platform
// manager or signing service, gives false, and so does an exception, which is logged here and does
// not reach the caller.
bool TFrmDeclareFeedback::NeedSignData() {
    try {
        auto config = SendConfig();
        auto platform = globalvars::GetPlatformManager();
        // Both the configured signing and the platform parameter must be on before the signing
        // service is asked about the current month.
        if (!config || !config->GetNeedSolidificationData() || !platform ||
            platform->GetPlatformParam("SFCAYH") != "1")
            return false;
        auto access = DataAccess();
        auto signing = access ? access->GetSolidifyService() : svc::Ref<svc::ISolidifyService>();
        return signing && signing->NeedSolidify(globalvars::GetSBInfo()->GetSDYF());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDeclareFeedback.NeedSignData]") + e.what());
        return false;
    }
}

// Signs the rows of the current month that still need it. They are loaded afresh through the
// declaration service, so the check marks in the grid play no part.
void TFrmDeclareFeedback::btnSignDataClick() {
    svcbase::MethodTrace trace("TFrmDeclareFeedback.btnSignDataClick");
    try {
        auto sb = globalvars::GetSBInfo();
        svc::Ref<svc::IDeclareInfos> loaded;
        if (sb->LoadDeclareInfos(loaded, true, sb->GetSDYF(), "", -1, -1, -1) != 0) {
            UI()->ShowMessage(ErrorText(sb->GetErrorInfo().get()));
            return;
        }
        auto toSign = sb->NewDeclareInfos();
        for (int i = 0; loaded && i < loaded->GetCount(); ++i) {
            auto r = loaded->GetDeclareInfo(i);
            if (r->GetSBBZ() == 2 && r->GetSBFKBZ() == 3) toSign->Add(r.get());
        }
        if (toSign->GetCount() == 0) {
            UI()->ShowMessage("没有需要补签的数据！");
            return;
        }
        auto access = DataAccess();
        auto signing = access ? access->GetSolidifyService() : svc::Ref<svc::ISolidifyService>();
        auto progress = UI()->NewProgressView();
        // Unlike AutoSignData, which logs, this reports failures to the clerk, who asked for the
        // signing; the button then keeps its present visibility.
        if (!signing || signing->SolidifyData(toSign.get(), progress.get()) != 0) {
            UI()->ShowMessage(signing ? ErrorText(signing->GetLastError().get()) : "签名服务不可用。");
            return;
        }
        // The need is asked again after the signing, so the button disappears once nothing is left
        // to sign.
        btnSignData->setVisible(NeedSignData());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace echodesk
