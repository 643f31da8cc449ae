// The cloud checks at login, exit and switch, and the settings actions.
#include "portal/shell/cloud/cloud_login_check.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_client.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/cloud/progress_view.h"

namespace cloud {

namespace {

CloudDialogs& Dialogs() {
    static CloudDialogs d;
    return d;
}

CloudRuns& Runs() {
    static CloudRuns r;
    return r;
}

// A run that the program has not installed is a failure, never a silent
// success.
template <class F>
const F& Need(const F& fn, const char* name) {
    if (!fn) throw std::runtime_error(std::string("云备份的") + name + "未接入");
    return fn;
}

std::string Tagged(const std::string& pattern) {
    // "[%s]" + text with the company's taxpayer number.
    return "[" + GetCurNsrsbh() + "]" + pattern;
}

OpeningChoice ShowOpening(OpeningRequest& req) {
    basalt::CloseSplash();
    if (!Dialogs().opening) {
        CloudLog("云备份开通对话框未接入");
        basalt::InfoMsgBox("云备份开通对话框尚未接入，暂无法开通云备份。");
        return OpeningChoice::Closed;
    }
    return Dialogs().opening(req);
}

bool ShowPassword(PasswordRequest& req) {
    basalt::CloseSplash();
    if (!Dialogs().password) {
        CloudLog("云备份密码对话框未接入");
        basalt::InfoMsgBox("云备份密码对话框尚未接入，暂无法验证云备份密码。");
        return false;
    }
    return Dialogs().password(req);
}

void SendCloudException(const std::string& optType, const std::string& errMsg) {
    GatherCloudStatistic("orvix_ColudException", "云备份异常", {"OptType", "ErrMsg"}, {optType, errMsg});
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsA03() { return orvix::GetFrameAppCode() == "A03"; }

// The automatic restore: its failure leaves the local data behind the
// store, which the clerk must know before entering more.
void RunRestore(bool first) {
    try {
        Need(Runs().cloudRestoreDatas, "数据恢复")(first);
    } catch (const std::exception& e) {
        basalt::InfoMsgBox(std::string("从云端恢复数据失败，本机数据可能不是云端最新的数据，请稍后在“云备份设置”中手工恢复。\r\n") +
                           e.what());
        throw;
    }
}

// Gives the store's lock back when the scope ends, however it ends.
struct UnlockAtEnd {
    portal::ICorvaneCloudInf* holder;
    ~UnlockAtEnd() {
        if (!holder) return;
        std::string message;
        try {
            if (holder->Unlock(0, message) != 1) CloudLog("登录恢复后解锁失败：" + message);
        } catch (const std::exception& e) {
            CloudLog(std::string("登录恢复后解锁失败：") + e.what());
        }
    }
};

// A check's store requests run on a thread of their own while the window
// thread goes on drawing (the splash status, a question just answered) and
// running its timers. A run that put up its own wait (the exit backup's,
// with its cancel) keeps it.
class StoreWait {
public:
    StoreWait() {
        if (cloudstore::RequestWaitInstalled()) return;
        scope_.emplace(harrowport::cloud::QuietStoreWait);
    }

private:
    std::optional<cloudstore::RequestWaitScope> scope_;
};

}  // namespace

void SetCloudDialogs(CloudDialogs dialogs) { Dialogs() = std::move(dialogs); }
void SetCloudRuns(CloudRuns runs) { Runs() = std::move(runs); }

bool CloudBackupConfigured() {
    winsys::IniFile ini(winsys::InstallRoot() + "CloudBackup/Skyrest.ini");
    return !winsys::Trim(ini.ReadString("Store", "Address", "")).empty();
}

bool CloudIsActive(bool& notRegistered, std::string& message, bool acceptWrongPassword, int promptMode) {
    StoreWait waiting;
    TCloudDataAccess& run = GetCloudDataAccess();
    bool result = false;
    notRegistered = false;
    InvalidateAllRecords();
    try {
        const std::vector<std::string> codes = basalt::GetEnabledSubAppCodeList();
        basalt::SplashStatus(kCloudSplashText);
        // The A01 frame draws the runs' progress in its own blues.
        if (orvix::GetFrameAppCode() == "A01")
            harrowport::cloud::GetProgressView().SetColours(0x3E77BA, 0x509AD3, 0x76C2FC);
        message.clear();
        bool anyFace = false;
        bool ended = false;
        for (const std::string& code : codes) {
            std::string msg;
            CloudBinding b{GetCurNsrsbh(), GetCurDjxh(), GetCurQymc(), run.account, run.password};
            portal::ICorvaneCloudInf* face = GetCloudInfFor(code, b, msg, true);
            if (face) anyFace = true;
            if (face && face->GetActive()) {
                result = true;
                continue;
            }
            const int cls = ClassifyCloudError(msg);
            if (cls == 3) {
                notRegistered = true;
                result = true;
                break;
            }
            if (cls == 4) {
                if (promptMode <= 0) {
                    message = msg;
                    result = acceptWrongPassword;
                    break;
                }
                std::string ignored;
                if (CloudRecord* first = GetFirstActiveRecord(true, ignored)) {
                    basalt::SplashStatus(kCloudSplashText);
                    if (!first->Store().isRegister()) {
                        CloudLog("查询到服务端云状态为关闭！");
                        break;
                    }
                }
                PasswordRequest req;
                req.mode = promptMode == 100 ? kPasswordWrong : kPasswordAsk;
                req.account = run.account;
                CloudLog(Tagged("当前未记住密码，提示用户输入密码"));
                if (ShowPassword(req)) {
                    SetCloudAccount(req.account, req.password);
                    CloudLog(Tagged("验证已输入的云备份密码!!"));
                    result = CloudIsActive(notRegistered, message, false, 100);
                    ended = true;
                } else {
                    message = "用户未输入云密码，暂无法使用云!";
                    CloudLog(Tagged("登录取消!!"));
                }
                break;
            }
            if (!msg.empty()) {
                message = msg;
                CloudLog(msg);
            }
        }
        if (!ended) {
            if (!anyFace) {
                if (!message.empty()) {
                    CloudLog(message);
                } else {
                    message = "当前版本的业务系统暂不支持云功能！";
                    CloudLog("当前云未生效，未找到支持云功能的子系统！");
                }
            }
            run.lastDjxh = GetCurDjxh();
        }
    } catch (const std::exception& e) {
        CloudLog(std::string("CloudIsActive异常：") + e.what());
    }
    basalt::CloseSplash();
    std::string ignored;
    if (CloudRecord* first = GetFirstActiveRecord(true, ignored)) run.firstRecord = first;
    return result;
}

bool RecheckOnDjxhChange(const std::string& caller) {
    TCloudDataAccess& run = GetCloudDataAccess();
    const std::string djxh = GetCurDjxh();
    if (djxh == run.lastDjxh) return false;
    CloudLog(caller + " 当前djxh发生变化,原" + run.lastDjxh + " 新" + djxh);
    bool notRegistered = false;
    std::string message;
    return CloudIsActive(notRegistered, message, false, 1);
}

bool ValidateCloudPassword(std::string& message, bool restoreAccountOnFailure, bool restoreHint,
                           bool offerRemember) {
    TCloudDataAccess& run = GetCloudDataAccess();
    const std::string keptAccount = run.account, keptPassword = run.password;
    PasswordRequest req;
    req.mode = restoreHint ? kPasswordAskBeforeRestore : kPasswordAsk;
    req.offerRemember = offerRemember;
    req.account = run.account.empty() ? "001" : run.account;
    message.clear();
    bool notRegistered = false;
    bool result = false;
    for (;;) {
        if (!message.empty()) {
            CloudLog("在云用户验证时异常：" + message);
            req.mode = kPasswordWrong;
            if (ClassifyCloudError(message) != 4) req.hint = "验证失败：" + message;
        }
        if (notRegistered) {
            CloudLog(Tagged("登录失败，未注册 "));
            break;
        }
        CloudLog(Tagged("弹出云备份密码录入界面，需要用户手工输入云备份密码"));
        if (!ShowPassword(req)) {
            message = "取消";
            CloudLog(Tagged("登录取消!"));
            break;
        }
        CloudLog(Tagged("验证已输入的云备份密码!"));
        SetCloudAccount(req.account, req.password);
        if (CloudIsActive(notRegistered, message, false, 0)) {
            result = true;
            break;
        }
        if (message.empty()) message = "云备份未生效";
    }
    if (!result && restoreAccountOnFailure) SetCloudAccount(keptAccount, keptPassword);
    return result;
}

bool RegisterCloudAccount(CloudRecord& record, std::string& message) {
    TCloudDataAccess& run = GetCloudDataAccess();
    const std::string keptAccount = run.account, keptPassword = run.password;
    PasswordRequest req;
    req.mode = kPasswordRegister;
    req.account = run.account.empty() ? "001" : run.account;
    bool result = false;
    if (ShowPassword(req)) {
        if (record.Store().SetCloudUserStatus(true, req.mobile, req.password, req.account, message)) {
            SetCloudAccount(req.account, req.password);
            bool notRegistered = false;
            result = CloudIsActive(notRegistered, message, false, 0);
            if (!result) message = "注册失败：" + message;
        }
    } else {
        message = "取消";
    }
    if (!result) SetCloudAccount(keptAccount, keptPassword);
    return result;
}

void CheckAndAutoEnableCloud() {
    if (IsA03()) return;
    StoreWait waiting;
    try {
        RecheckOnDjxhChange("CheckAndAutoEnableCloud");
        if (GetCloudDataAccess().FbNeedReChkRegister) {
            if (DjxhKnown()) {
                CloudLog("由于进入时无法开通，所以在退出时再尝试开通云");
                CheckCloudRegister(false, true);
            } else {
                CloudLog("由于进入时无法开通，在退出时仍然没有djxh,当前云开通失败");
            }
        } else {
            CloudLog("FbNeedReChkRegister=False");
        }
    } catch (const std::exception& e) {
        CloudLog(std::string("CheckAndAutoEnableCloud错误：") + e.what());
    }
}

bool CheckCloudRegister(bool forced, bool atExit) {
    if (IsA03()) {
        CloudLog("当前为A03不走云备份流程");
        return false;
    }
    StoreWait waiting;
    TCloudDataAccess& run = GetCloudDataAccess();
    const std::string nsrsbh = GetCurNsrsbh();
    CloudLog(Tagged("云备份流程开始！"));
    if (Runs().resetRunState) Runs().resetRunState();
    run.FbNeedReChkRegister = false;
    bool asked = false;
    const bool hasDjxh = DjxhKnown();
    if (!atExit) {
        ClearCloudAccount();
        std::string account, password;
        if (LoadRememberedAccount(account, password)) {
            CloudLog(Tagged("用户为记住密码，从本地获取用户名密码成功！"));
            SetCloudAccount(account, password);
        }
    }
    bool notRegistered = false;
    std::string message;
    if (!CloudIsActive(notRegistered, message, true, 0)) {
        if (AnyRecordBound() && notRegistered) run.FbNeedReChkRegister = true;
        return false;
    }
    bool result = false;
    portal::ICorvaneCloudInf* face = nullptr;
    try {
        std::string mobile, account, password;
        int state = LoadPendingCloudState(nsrsbh, mobile, account, password);
        if (state == kCloudOpenWanted) {
            SetCloudAccount(account, password);
            if (password.empty()) state = kCloudNothingPending;
        }
        std::string ignored;
        CloudRecord* record = GetFirstActiveRecord(true, ignored);
        face = record ? record->Interface() : nullptr;
        if (GetCloudAreaCode().starts_with("13") && notRegistered && CurrentMonthText() == "201801" &&
            ReadOpeningQuestionMonth(nsrsbh) != "201801")
            state = kCloudNothingPending;
        const int previous = state;
        int c = state;
        bool closedDialog = false;
        if (state == kCloudNotNow) {
            if (!notRegistered || (face && face->isRegister())) {
                SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                CloudLog("自动纠正为1003！");
                c = kCloudSettled;
            } else {
                c = kCloudNotNow;
            }
        } else if (state == kCloudOpenWanted) {
            c = kCloudOpenWanted;
        } else {
            CloudLog("用户没有设置过开通状态的，那弹出是否开通的界面");
            if (notRegistered || forced || (face && !face->isRegister())) {
                CloudLog("当前税号没有登记序号时或没有注册过，走这个分支");
                OpeningRequest req;
                req.mode = (!forced && hasDjxh) ? 1 : 0;
                req.account = "001";
                const OpeningChoice choice = ShowOpening(req);
                if (choice == OpeningChoice::Open) {
                    CloudLog("用户点击开通云");
                    mobile = req.mobile;
                    account = req.account;
                    password = req.password;
                    SetCloudAccount(account, password);
                    SaveRememberedAccount(account, password, req.remember);
                    SavePendingCloudState(nsrsbh, mobile, account, kCloudOpenWanted, password);
                    c = kCloudOpenWanted;
                } else if (choice == OpeningChoice::NotNow) {
                    CloudLog("用户点击暂不开通时");
                    SavePendingCloudState(nsrsbh, "", "", kCloudNotNow, "");
                    c = kCloudNotNow;
                } else {
                    closedDialog = true;
                }
                if (!closedDialog) {
                    WriteOpeningQuestionMonth(nsrsbh);
                    asked = true;
                }
            }
        }
        if (!closedDialog) {
            if (!face) {
                if (notRegistered && (c == kCloudOpenWanted || c == kCloudNotNow)) {
                    CloudLog("当前云状态" + std::to_string(c) + "无法立即设置，在退出或切换企业时重试！");
                    run.FbNeedReChkRegister = true;
                }
            } else if (c == kCloudOpenWanted) {
                if (c == previous) CloudIsActive(notRegistered, message, false, 0);
                std::string why;
                if (face->SetCloudUserStatusEx(true, mobile, run.account, run.password, why)) {
                    CloudLog("开通云备份成功！");
                    SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                    if (CloudIsActive(notRegistered, message, false, 0) && !atExit && !forced && asked && hasDjxh)
                        Need(Runs().cloudBackupDatas, "数据备份")(true);
                } else {
                    SendCloudException("首次开通失败", why);
                    run.FbNeedReChkRegister = true;
                    CloudLog(c == previous ? "开通云备份失败！" + why : "开通云备份失败！请稍候再试！谢谢！" + why);
                }
                result = face->isCloudEnabled();
            } else if (c == kCloudNotNow) {
                if (!notRegistered) {
                    std::string why;
                    if (face->SetCloudUserStatusEx(false, mobile, run.account, run.password, why)) {
                        CloudLog("关闭云备份功能成功！");
                        SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                    } else {
                        SendCloudException("首次关闭失败", why);
                        run.FbNeedReChkRegister = true;
                        CloudLog(c == previous ? "关闭云备份功能失败！" + why
                                               : "关闭云备份功能失败！请稍候再试！谢谢！" + why);
                    }
                }
                result = face->isCloudEnabled();
            } else {
                bool stop = false;
                if (!atExit && !forced && face->isRegister()) {
                    if (!face->isCloudEnabled()) {
                        CloudLog(Tagged("当前用户未开通云备份"));
                    } else if (previous != kCloudSettled) {
                        if (record->Store().InitState() == 4 && !ValidateCloudPassword(message, false, true, true)) {
                            stop = true;
                        } else {
                            SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                            if (CloudIsActive(notRegistered, message, false, 0)) {
                                CloudLog(Tagged("进入首次数据恢复"));
                                RunRestore(true);
                            }
                        }
                    } else if (GetCloudAreaCode().starts_with("13")) {
                        CloudLog("河北环境启动时不检测云备份数据是否需要更新！");
                    } else if (record->Store().InitState() == 4 &&
                               !ValidateCloudPassword(message, false, false, true)) {
                        stop = true;
                    } else if (Need(Runs().versionChanged, "版本检查")(*record)) {
                        const int64_t t0 = NowMs();
                        std::string lockMessage;
                        const int lock = LockFirstRecord(false, lockMessage);
                        {
                            // Taken for the restore only: the other computers
                            // of the company back up while this one works.
                            std::string ignored;
                            UnlockAtEnd unlock{lock == 1 ? GetFirstActiveCloudInf(ignored, true) : nullptr};
                            if (CloudIsActive(notRegistered, message, false, 0)) {
                                CloudLog(Tagged("进入非首次数据恢复"));
                                RunRestore(false);
                            }
                        }
                        GatherCloudStatistic(
                            "orvix_CloudPerformance", "云备份处理性能",
                            {"CostTime", "GetFileInfoTime", "MonthCount", "LockConflict", "LockErrMsg", "OptTimeCost"},
                            {std::to_string(NowMs() - t0), std::to_string(run.timeTotal),
                             std::to_string(run.periodsDone.size()), lock == 2 ? "1" : "0", lockMessage,
                             Runs().getOptTimeCost ? Runs().getOptTimeCost() : std::string()});
                    } else {
                        CloudLog("当前ModifyID=" + std::to_string(record->Store().ModifyId()) + "无变化，无需检测数据！");
                    }
                }
                if (!stop) result = face->isCloudEnabled();
            }
        }
    } catch (const std::exception& e) {
        const bool reported = Runs().reportSubSystemErrors && Runs().reportSubSystemErrors();
        if (!reported) SendCloudException("登录时", e.what());
        CloudLog(std::string("CheckCloudRegister异常：") + e.what());
        result = false;
    }
    CloudLog("CheckCloudRegister End");
    if (face) {
        const std::string log = run.optLog.GetDictOPtLogs();
        if (!log.empty()) {
            try {
                face->SendOptLog(0, log);
            } catch (const std::exception& e) {
                CloudLog(std::string("SendOptLog异常：") + e.what());
            }
        }
        run.optLog.Clear();
    }
    return result;
}

int UploadModifiyData() { return Need(Runs().uploadModifiyData, "退出备份")(); }

int RunExitCloudBackup() {
    StoreWait waiting;
    try {
        return UploadModifiyData();
    } catch (const std::exception& e) {
        CloudLog(std::string("UploadModifiyData异常：") + e.what());
        basalt::InfoMsgBox(std::string("本次修改的数据未能备份到云端，数据仅保存在本电脑。\r\n") + e.what());
        return 0;
    }
}

void* ShowCloudSetup(void* owner) {
    StoreWait waiting;
    CheckAndAutoEnableCloud();
    if (!Dialogs().setupPage) {
        CloudLog("云备份设置页面未接入");
        basalt::InfoMsgBox("云备份设置页面尚未接入。");
        return nullptr;
    }
    bool notRegistered = false;
    std::string message;
    CloudIsActive(notRegistered, message, true, 0);
    std::string ignored;
    portal::ICorvaneCloudInf* face = GetFirstActiveCloudInf(ignored, true);
    SetupPageState state = SetupPageState::NotEffective;
    std::string text;
    basalt::SplashStatus(kCloudSplashText);
    try {
        const std::string nsrsbh = GetCurNsrsbh();
        std::string m, a, p;
        if (face && face->isCloudEnabled() && !notRegistered) {
            state = SetupPageState::Opened;
        } else if (face) {
            state = LoadPendingCloudState(nsrsbh, m, a, p) == kCloudOpenWanted ? SetupPageState::Opened
                                                                                : SetupPageState::NotOpened;
        } else {
            int s = LoadPendingCloudState(nsrsbh, m, a, p);
            if (s != kCloudOpenWanted && s != kCloudNotNow) s = ReadCloudSwitch(nsrsbh);
            if (s == 1) state = SetupPageState::Opened;
            else if (s == 2) state = SetupPageState::NotOpened;
            else {
                text = "当前云服务未能生效！" + message;
                CloudLog(text);
            }
        }
    } catch (const std::exception& e) {
        text = "当前云服务未能生效！" + std::string(e.what());
        CloudLog(text);
    }
    basalt::CloseSplash();
    return Dialogs().setupPage(owner, state, text, OnCloudSetupAction);
}

bool OnCloudSetupAction(int action, const std::string& mobile, const std::string& account,
                        const std::string& password, std::string& message) {
    StoreWait waiting;
    try {
        CheckAndAutoEnableCloud();
        TCloudDataAccess& run = GetCloudDataAccess();
        const std::string nsrsbh = GetCurNsrsbh();
        std::string pMobile, pAccount, pPassword;
        const int s = LoadPendingCloudState(nsrsbh, pMobile, pAccount, pPassword);
        if (!DjxhKnown() && (s == 0 || s == 1 || s == 2)) {
            switch (action) {
                case 0:
                    basalt::InfoMsgBox("当前企业未做任何业务操作，无数据需要备份。");
                    return false;
                case 1:
                    basalt::InfoMsgBox("当前企业还没有备份数据到云端，无数据可恢复。");
                    return false;
                case 2: {
                    PasswordRequest req;
                    req.mode = kPasswordRegister;
                    req.account = "001";
                    if (!ShowPassword(req)) {
                        message = "取消";
                        return false;
                    }
                    CloudLog(Tagged("手工开通云备份,登记序号为空暂未生效"));
                    SavePendingCloudState(nsrsbh, req.mobile, req.account, kCloudOpenWanted, req.password);
                    return true;
                }
                case 3:
                    CloudLog(Tagged("手工关闭云备份,登记序号为空暂未生效"));
                    SavePendingCloudState(nsrsbh, pMobile, pAccount, kCloudNotNow, pPassword);
                    return true;
                default:
                    return false;
            }
        }
        const bool manage = action == 2 || action == 3;
        std::string ignored;
        CloudRecord* record = GetFirstActiveRecord(true, ignored);
        if (record) {
            if (record->Store().InitState() == 3) {
                if (!RegisterCloudAccount(*record, message)) {
                    CloudLog(Tagged("新户注册云备份失败"));
                    return false;
                }
                CloudLog(Tagged("新户注册云备份成功"));
            } else if (manage) {
                if (!account.empty() && !password.empty()) SetCloudAccount(account, password);
                else if (!ValidateCloudPassword(message, true, false, false)) return false;
            } else if (record->Store().InitState() == 4) {
                if (!ValidateCloudPassword(message, false, false, true)) return false;
            }
        } else {
            bool notRegistered = false;
            if (CloudIsActive(notRegistered, message, false, 1)) record = GetFirstActiveRecord(manage, ignored);
        }
        portal::ICorvaneCloudInf* face = record ? record->Interface() : nullptr;
        if (!face) {
            const int sw = ReadCloudSwitch(nsrsbh);
            if (sw != 1 && sw != 2) {
                if (message.empty()) message = "当前版本暂不支持云功能！";
            } else if (action == 0) {
                Need(Runs().showCloudError, "错误提示")("手工备份时", "连接错误");
            } else if (action == 1) {
                Need(Runs().showCloudError, "错误提示")("手工恢复时", "连接错误");
            } else if (action == 2) {
                message = "无法连接云服务器，开通失败。";
            } else if (action == 3) {
                message = "无法连接云服务器，关闭失败。";
            }
            return false;
        }
        switch (action) {
            case 0:
                if (run.FbNeedReChkRegister) basalt::InfoMsgBox("当前企业未做任何业务操作，无数据需备份。");
                else Need(Runs().showBackupOrRestore, "手工备份")(true);
                return true;
            case 1:
                if (run.FbNeedReChkRegister) basalt::InfoMsgBox("当前企业还没有备份数据到云端，无数据可恢复。");
                else Need(Runs().showBackupOrRestore, "手工恢复")(false);
                return true;
            case 2: {
                std::string why;
                if (face->SetCloudUserStatusEx(true, mobile, run.account, run.password, why)) {
                    SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                    CloudLog("设置界面->开通云备份成功！");
                    return true;
                }
                SendCloudException("手动开通失败", why);
                CloudLog("设置界面->开通云备份失败！" + why);
                if (ClassifyCloudError(why) == 4) {
                    message = "用户名或密码错误！开通失败！";
                    return false;
                }
                if (s != kCloudOpenWanted && s != kCloudNotNow) {
                    message = "无法连接云服务器，开通失败。";
                    return false;
                }
                SavePendingCloudState(nsrsbh, mobile, run.account, kCloudOpenWanted, run.password);
                return true;
            }
            case 3: {
                std::string why;
                if (face->SetCloudUserStatusEx(false, mobile, run.account, run.password, why)) {
                    SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                    CloudLog("设置界面->关闭云备份成功！");
                    return true;
                }
                CloudLog("设置界面->关闭云备份失败！" + why);
                if (ClassifyCloudError(why) == 4) {
                    message = "用户名或密码错误！关闭失败！";
                } else {
                    SendCloudException("手动关闭失败", why);
                    message = "无法连接云服务器，关闭失败。";
                }
                return false;
            }
            default:
                return false;
        }
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
}

bool UploadDataToCloud(std::string& answer) {
    StoreWait waiting;
    answer.clear();
    const std::string nsrsbh = GetCurNsrsbh();
    bool done = false;
    try {
        bool notRegistered = false;
        std::string message;
        if (CloudIsActive(notRegistered, message, false, 1)) {
            std::string ignored;
            CloudRecord* record = GetFirstActiveRecord(true, ignored);
            portal::ICorvaneCloudInf* face = record ? record->Interface() : nullptr;
            if (face) {
                if (face->isCloudEnabled()) {
                    UploadModifiyData();
                    done = true;
                } else {
                    OpeningRequest req;
                    req.mode = DjxhKnown() ? 1 : 0;
                    req.account = "001";
                    if (ShowOpening(req) == OpeningChoice::Open) {
                        SavePendingCloudState(nsrsbh, req.mobile, req.account, kCloudOpenWanted, req.password);
                        std::string why;
                        if (face->SetCloudUserStatusEx(true, req.mobile, req.account, req.password, why)) {
                            CloudLog("立即体检入口->开通云备份成功！");
                            SavePendingCloudState(nsrsbh, "", "", kCloudSettled, "");
                            if (DjxhKnown()) Need(Runs().cloudBackupDatas, "数据备份")(true);
                            done = true;
                        } else {
                            GetCloudDataAccess().FbNeedReChkRegister = true;
                            answer = "sRetMsg=开通云备份失败！" + why;
                        }
                    }
                }
            }
        } else {
            answer = "sRetMsg=" + (message.empty() ? std::string("当前版本的业务系统暂不支持云功能！") : message);
        }
    } catch (const std::exception& e) {
        CloudLog(std::string("UploadDataToCloud异常：") + e.what());
        if (!done && answer.empty()) answer = std::string("sRetMsg=") + e.what();
    }
    if (done) answer = BuildCloudCompanyJson();
    return done;
}

}  // namespace cloud
