// The main window's window procedure: plain messages and copy-data codes
// from modules, hosted forms and other processes of this user. Numbers that
// name forms are only compared with the live forms; routines and texts
// arrive by registered id and by value, never by address.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <map>
#include <mutex>
#include <unistd.h>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/basalt/process_data.h"
#include "platform/lumaskin/controls.h"
#include "platform/winsys/process.h"
#include "portal/kit/skin_windows.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/eventbus/framework_debug_log.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/guide/main_guides.h"
#include "portal/shell/notice/bulletin_form.h"
#include "portal/shell/pages/container_base_forms.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/pubroutines/usage_records.h"
#include "portal/shell/splash/splash_status.h"
#include "portal/shell/upgrade/upgrade_download_form.h"

namespace harrowport {

namespace {

// Asked of the active business form on behalf of message 1330.
constexpr uint32_t kActiveFormQueryMsg = 1331;

std::mutex g_msgRoutineMutex;
std::map<int, std::function<int(intptr_t)>>& MsgRoutineTable() {
    static std::map<int, std::function<int(intptr_t)>> table;
    return table;
}
int g_msgNextRoutineId = 1;

// Fields of "a|b|c" split at the first n-1 bars, each trimmed.
std::vector<std::string> MsgFields(const std::string& text, size_t n) {
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < n) {
        const auto bar = text.find('|', start);
        if (bar == std::string::npos) break;
        out.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    out.push_back(text.substr(start));
    for (std::string& f : out) {
        const auto b = f.find_first_not_of(" \t\r\n");
        f = b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(" \t\r\n") - b + 1);
    }
    return out;
}

uintptr_t MsgNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return 0;
    return static_cast<uintptr_t>(std::stoull(text));
}

}  // namespace

int RegisterMainThreadRoutine(std::function<int(intptr_t)> routine) {
    std::lock_guard lock(g_msgRoutineMutex);
    const int id = g_msgNextRoutineId++;
    MsgRoutineTable()[id] = std::move(routine);
    return id;
}

void UnregisterMainThreadRoutine(int id) {
    std::lock_guard lock(g_msgRoutineMutex);
    MsgRoutineTable().erase(id);
}

intptr_t Tfrm_MainFrame::RunMainThreadRoutine(winsys::WPARAM id, winsys::LPARAM argument) {
    std::function<int(intptr_t)> routine;
    {
        std::lock_guard lock(g_msgRoutineMutex);
        auto it = MsgRoutineTable().find(static_cast<int>(id));
        if (id == 0 || it == MsgRoutineTable().end()) return -1;
        routine = it->second;
    }
    try {
        return routine(argument);
    } catch (const std::exception& e) {
        LogDebugText(std::string("[Tfrm_MainFrame.WndProc]") + e.what());
        return -1;
    }
}

void Tfrm_MainFrame::ShowAntNotify(const std::string&) {
    agent::TCorvaneAgentHelper& helper = agent::GetAgentHelper();
    if (!helper.IsShowHelpFloat()) return;
    helper.AutoShow(0);
    guide::SetAntNotifyParams(helper.AgentParams());
    // The agent's guide comes with its last tool list.
    guide::SetAntGuideData(helper.ToolList(), helper.AgentParams());
    winsys::PostMessage(handle_, 3033, 0, 0);
}

void Tfrm_MainFrame::ShowUpgradeDownload(const std::string& params) {
    LogDebugText("接受授权升级界面提醒消息:参数:" + MaskArgumentSecrets(params));
    // The installed products as "code=version;" for the rules.
    std::string products;
    GetCPList(products);
    LogDebugText("productVers:" + products);
    auto* form = kit::Tfrm_CustomDlgNew::Create<TfrmUpgradeDownload>(this);
    form->SetProductVers(products);
    form->SetUpgradeType(portal::GetFuncParamsValue(params, "upgradeType"));
    form->InitLinks();
    form->ShowModal();
    kit::Tfrm_CustomDlgNew::Destroy(form);
}

void Tfrm_MainFrame::ReapplySkin() {
    ApplyFrameSkin();
    if (BulletinFormExists()) {
        GetBulletinForm()->ApplyBulletinSkin();
        QCoreApplication::processEvents();
    }
    // Every hosted form dresses itself anew through its own window.
    for (size_t i = 0; i < tabs_.size(); ++i) {
        QWidget* form = tabs_[i]->Form.data();
        const auto handle = form ? static_cast<winsys::HWND>(form->property(portal::kWidgetHandleProperty).toULongLong()) : 0;
        if (!handle) continue;
        winsys::SendMessage(handle, kShellPageSkinMsg, 0, 0);
        QCoreApplication::processEvents();
    }
    // The shell's open dialogs, and the login form while it stands over the
    // window at a re-login, dress themselves anew too.
    winsys::SendMessage(kit::SkinListenerHandle(), kShellPageSkinMsg, 0, 0);
}

void Tfrm_MainFrame::CloseAllShowModalForms() {
    LogDebugText("begin CONST_WM_USER_CLOSE_AllShowModalForm ");
    const QWidgetList forms = QApplication::topLevelWidgets();
    for (int i = 0; i < forms.size(); ++i) {
        QPointer<QWidget> form = forms[i];
        if (!form || !form->isVisible() || !form->isModal()) continue;
        LogDebugText(std::string("Screen.Forms[i].className:") + form->metaObject()->className());
        form->hide();
        QCoreApplication::processEvents();
        if (auto* dialog = qobject_cast<QDialog*>(form.data())) dialog->reject();
        QCoreApplication::processEvents();
    }
    LogDebugText("end CONST_WM_USER_CLOSE_AllShowModalForm ");
}

void Tfrm_MainFrame::NewNoticesArrived(const std::string& text) {
    std::string error;
    // Anything but the module's own call-back first asks the module for new
    // notices; without any the form stays as it is.
    if (text != "callback" && !GetAppFrameWork().ImportBulletinToForm(error)) {
        if (!error.empty()) LogDebugText("ImportBulletinToForm: " + error);
        return;
    }
    GetAppFrameWork().PopupNewBulletins(this, error);
}

winsys::LRESULT Tfrm_MainFrame::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (closing_ || closed_) return 0;
    switch (msg) {
        case winsys::WM_COPYDATA: {
            const auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(lParam);
            if (!cds) return 0;
            std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
            if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
            return HandleCopyData(cds->dwData, text, cds->senderPid, cds->senderUid);
        }
        case winsys::WM_SYSCOMMAND:
            if (wParam == winsys::SC_RESTORE) showNormal();
            if ((wParam & 0xFFF0) == 0xF030) FillWorkArea();
            return 0;
        case winsys::WM_ACTIVATE:
            if (!bringing_) BringToFront();
            return 0;
        case winsys::WM_CLOSE:
        case 1281:
        case 1305: CloseMainFrame(false); return 0;
        case 1312: ExecuteCommand("AppLogout"); return 0;
        case 1313: ExecuteCommand("AppChangeCompany"); return 0;
        case 1330: {
            // The active business form answers through the window it carries
            // (1331); the home page and a form without one answer nothing.
            const int index = pcWindows ? pcWindows->ActivePageIndex() : -1;
            if (index < 1 || index >= static_cast<int>(tabs_.size()) || !tabs_[index]->Form) return 0;
            const QVariant carried = tabs_[index]->Form->property(portal::kWidgetHandleProperty);
            const auto handle = carried.isValid() ? static_cast<winsys::HWND>(carried.toULongLong()) : winsys::HWND{};
            if (!handle) return 0;
            const winsys::LRESULT answer = winsys::SendMessage(handle, kActiveFormQueryMsg, 0, 0);
            QCoreApplication::processEvents();
            return answer;
        }
        case 1284: ShowHelpPage(GetHelpHtml()); return 0;
        case 1286:
            if (HelpOpen()) {
                pnlHelpInfo->hide();
                SetHelpOpen(false);
            }
            return 0;
        // F1 in a hosted page.
        case kShellPageHelpMsg: ShowAppHelp(); return 0;
        case kShellPageSkinMsg: ReapplySkin(); return 0;
        // The module library ends the program after this (its upgrade check
        // was refused): the manual upgrade is offered first.
        case 3025: ShowUpgradeDownload(upgradeReminderParams_); return 0;
        case 1344: GetAppFrameWork().RefreshStatusBar(); return 0;
        case 2036:
            LogDebugText("begin Recive WM_WM_CLOSESPLASH Msg.");
            CloseSplash();
            LogDebugText("End Recive WM_WM_CLOSESPLASH Msg.");
            return 0;
        case 1332: CloseTabs(true, false); return 0;
        case 1365: CloseTabs(lParam == 1, wParam == 1); return 0;
        case 1366: return RunMainThreadRoutine(wParam, lParam);
        case 1362:
            // Other makers' channels changed: the banner is reloaded and the
            // message button dressed again.
            RunMenuMessage(msg, {});
            return 0;
        case 2049:
            if (windowStateByte_ == 2) FillWorkArea();
            return 0;
        case 2313:
            // Start parameters come as copy-data 2313 with the text itself.
            LogDebugText("2313: 启动参数须以文本发送，地址不予读取");
            return 0;
        case 2323:
            // The cloud settings page, owned by this window; the sender shows it.
            return reinterpret_cast<winsys::LRESULT>(::cloud::ShowCloudSetup(this));
        // A relocation held back by a form that was waiting for the clerk
        // (the text stays in this window; the message carries nothing).
        case 3022: RunQueuedLocate(); return 0;
        // The guides over this window: the device guide (posted after the
        // first show), the assistant's guide and the function's own guide.
        case 3023: guide::ShowTavrinMainGuide(this); return 0;
        case 3033: guide::ShowAntGuide(this); return 0;
        case 3034: guide::ShowCustomGuide(this, curFuncCode_); return 0;
        case 5120:
            BringToFront();
            return 0;
        case 3076: {
            LogDebugText("begin Recive CONST_WM_USER_CLEAR_MENUS_SELECT Msg..");
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (r.deselectMenuItem) r.deselectMenuItem({}, true);
            LogDebugText("End Recive CONST_WM_USER_CLEAR_MENUS_SELECT Msg..");
            return 0;
        }
        case 3124:
            LogDebugText("begin Recive :WM_SQSJ_QUERYCLINTEXIT ");
            basalt::SplashStatus("正在关闭数据库，请勿强制终止软件 ...");
            basalt::CloseAllDBConn();
            basalt::CloseSplash();
            LogDebugText("End Recive :WM_SQSJ_QUERYCLINTEXIT ");
            return 0;
        default: return 0;
    }
}

winsys::LRESULT Tfrm_MainFrame::HandleCopyData(uintptr_t code, const std::string& text, int senderPid,
                                               uint32_t senderUid) {
    if (closing_ || closed_) return 0;
    if (senderUid != static_cast<uint32_t>(::getuid())) {
        LogDebugText("copy-data " + std::to_string(code) + " from another user ignored");
        return 0;
    }
    switch (code) {
        case kCopyDataBringToFront:
            // A second start of the portal asks for the running one.
            LogDebugText("Harrowport.BringToFront");
            BringToFront();
            return 0;
        case 1282: {
            // parent|kind|code|caption|form|has-help: the form number is only
            // looked up among the hosted forms.
            std::string show = text, prev;
            if (!portal::GetFuncParamsValue(text, "ModalFormMsg").empty()) {
                show = portal::GetFuncParamsValue(text, "ModalFormMsg");
                prev = portal::GetFuncParamsValue(text, "PrevFuncCode");
            }
            const auto f = MsgFields(show, 6);
            if (f.size() < 5) return 0;
            const uintptr_t id = MsgNumber(f[4]);
            if (!id) return 0;
            QWidget* parent = f[0] == "!00!" ? pnl_Client : FindWidgetOfHandle(basalt::GetCurParentForm());
            if (!parent) parent = pnl_Client;
            // The form is taken only among the widgets below the parent.
            QWidget* form = FindWidgetOfHandle(static_cast<winsys::HWND>(id));
            if (form && form != parent && !parent->isAncestorOf(form)) form = nullptr;
            const std::string hasHelp = f.size() > 5 ? f[5] : std::string("0");
            const bool closeOthers = portal::GetFuncParamsValue(text, "CloseOldForm") == "1";
            if (!form || !AddFormTabEx(f[2], false, closeOthers, f[1], form, f[3], hasHelp, prev)) {
                LogDebugText("warning not Found Form  ExecuteFunc Again Funccode:" + f[2] + ";");
                std::vector<char> buffer(5120, '\0');
                basalt::ExecuteFunc(reinterpret_cast<void*>(parent), f[2], buffer.data(), buffer.size());
            }
            if (pnlBroswer) pnlBroswer->hide();
            return 0;
        }
        case 3126: {
            LogDebugText("begin  Recive CONST_WM_USER_ONLINE_HELP_GATHER.. Params:" + text);
            const std::string rest = portal::DeleteFuncParamsKeyValue(text, "innnerMsgParamUUID");
            GatherOrvixPortalAnt("01004-02-02", "在线咨询", rest, {});
            LogDebugText("End  Recive CONST_WM_USER_ONLINE_HELP_GATHER.. ");
            return 0;
        }
        case 1298: {
            const auto f = MsgFields(text, 3);
            if (f.size() < 3 || f[2].empty()) return 0;
            const int i = IndexOfTabForm(MsgNumber(f[1]));
            if (i > 0) {
                tabs_[i]->Caption = f[2];
                pcWindows->setTabText(i, QString::fromStdString(f[2]));
            } else {
                SetFormTabCaption(f[0], f[2]);
            }
            return 0;
        }
        case 1301: {
            const auto f = MsgFields(text, 2);
            if (!(f.size() > 1 && ActivateTabByForm(MsgNumber(f[1])))) ActivateTabByCode(f[0]);
            // A page shown over the body gives the activated tab its place.
            if (pnlBroswer) pnlBroswer->hide();
            return 0;
        }
        case 1302: {
            if (text.empty()) {
                PurgeStaleTabs();
                return 0;
            }
            const auto f = MsgFields(text, 2);
            if (!(f.size() > 1 && RemoveTabByForm(MsgNumber(f[1])))) RemoveTabByCode(f[0]);
            return 0;
        }
        case 1304: {
            const auto f = MsgFields(text, 2);
            const uintptr_t n = MsgNumber(f[0]);
            if (n < 1 || n > 5 || f.size() < 2) return 0;
            // Panels 1 to 5 are those of the hidden status bar; what the
            // clerk sees of panel 1 is the company display.
            if (n == 1) GetAppFrameWork().ShowCompanyName(f[1]);
            return 0;
        }
        case 3026: {
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (!r.restartAsOperator) {
                LogDebugText("RestartAsOperator: 程序未提供按操作员重新启动");
                return -1;
            }
            return r.restartAsOperator(text) ? 0 : -1;
        }
        case 1312:
        case 1313: {
            const TMainFrameRequests& r = GetMainFrameRequests();
            std::string request = text;
            if (r.reLogin) r.reLogin(request, code == 1312, false, false);
            else LogDebugText("重新登录：程序未提供重新登录服务");
            return 0;
        }
        case 1314:
        case 1363:
            // Menu-visibility rules and channel badges go through the
            // program's one menus object of this window.
            RunMenuMessage(code, text);
            return 0;
        case 1315: {
            const auto f = MsgFields(text, 2);
            const int i = f.size() > 1 ? IndexOfTabForm(MsgNumber(f[1])) : -1;
            if (i > 0) CloseTab(i);
            return 0;
        }
        // 1: a form kept its tab (the clerk cancelled), and every tab stayed.
        case 1316: return CloseTabsExcept(text) ? 0 : 1;
        case 1319:
        case 2304:
        case 2305:
        case 2306:
        case 2307:
        case 2308:
        case 2309:
        case 2310:
        case 2311:
        case 2312: {
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (!r.companyContext) {
                LogDebugText("企业上下文请求" + std::to_string(code) + "：程序未提供");
                return code == 1319 ? 0 : -1;
            }
            return r.companyContext(code, text);
        }
        case 1364: {
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (!r.writeLoginRecord) {
                LogDebugText("WriteLoginRecord: 程序未提供共享内存记录");
                return -1;
            }
            return r.writeLoginRecord() ? 0 : -1;
        }
        case 1328:
            if (!text.empty()) {
                lblAppUserInfo->setText(QString::fromStdString(text));
                pnlAppCaption->show();
            }
            return 0;
        case 1329: ApplyPageModeText(text); return 0;
        case 1318: NewNoticesArrived(text); return 0;
        case 1367: CloseAllShowModalForms(); return 0;
        case 3027: {
            LogDebugText("begin  Recive CONST_WM_USER_REDIFFER.. Params:[" + text + "]");
            const TMainFrameRequests& r = GetMainFrameRequests();
            const bool applied = r.reDiffer && r.reDiffer(text);
            if (!r.reDiffer) LogDebugText("ReDiffer: 程序未提供地区差异");
            LogDebugText("End  Recive CONST_WM_USER_REDIFFER.. ");
            return applied ? 0 : -1;
        }
        case 3029: GetAppFrameWork().ShowIndustry(); return 0;
        case 1360: {
            LogDebugText("begin  Recive CONST_WM_USER_EXC_APPSFUNC.. Params:" + text);
            const int status = DoExecuteFuncEx(text);
            LogDebugText("end  Recive CONST_WM_USER_EXC_APPSFUNC.. Params:" + text);
            return status;
        }
        case 1361: SetLeftListVisible(text == "1" || text == "true" || text == "True"); return 0;
        case 2313: ExecuteStartParams(text); return 0;
        case 2322: {
            std::string answer = portal::SetFuncParamsValue(
                text, "RDCJNSRSBH", basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""));
            const std::string uuid = portal::GetFuncParamsValue(text, "innnerMsgParamUUID");
            if (!uuid.empty()) basalt::GetUserInfoVO()->setStringParameter(uuid, answer);
            return 0;
        }
        case 3024:
            // An automatic upgrade failed: offer the manual package once the
            // sender has its answer.
            upgradeReminderParams_ = text;
            QTimer::singleShot(0, this, [this] { ShowUpgradeDownload(upgradeReminderParams_); });
            return 0;
        case 3030: {
            // The sender's first argument may carry a password or a token.
            LogDebugText("begin  Recive CONST_WM_USER_RELOCATE_OPERATE_ACTION.. Params:" + MaskArgumentSecrets(text));
            const std::string kill = portal::GetFuncParamsValue(text, "killProcess");
            const int pid = static_cast<int>(MsgNumber(kill));
            if (pid != 0) {
                // Only the sending process may be ended, and only when it is
                // another process of this user.
                if (pid == senderPid && pid != static_cast<int>(::getpid())) {
                    const TMainFrameRequests& r = GetMainFrameRequests();
                    if (r.terminateProcess) r.terminateProcess(pid, 5000);
                    else {
                        winsys::KillProcess(pid);
                        winsys::WaitProcess(pid, 5000);
                    }
                } else {
                    LogDebugText("killProcess[" + kill + "] refused: not the sending process");
                }
            }
            LocateOperatorAction(text);
            LogDebugText("End  Recive CONST_WM_USER_RELOCATE_OPERATE_ACTION.. ");
            return 0;
        }
        case 3031: {
            // The request was registered in this process; the text is its
            // number.
            TWebShowRequest request;
            if (!TakeWebShowRequest(MsgNumber(text), request)) {
                LogDebugText("ShowWebFromRecord: 未找到网页请求[" + text + "]");
                return -1;
            }
            QWidget* parent = pnl_Client;
            if (portal::GetFuncParamsValue(request.params, "") == "1") {
                parent = pnlBroswer;
                pnlBroswer->setGeometry(pnl_Body->rect());
                pnlBroswer->show();
                pnlBroswer->raise();
            }
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (!r.webShow) {
                LogDebugText("ShowWebFromRecord: 程序未提供网页显示");
                return -1;
            }
            return r.webShow(parent, request) ? 0 : -1;
        }
        case 3032:
            LogDebugText("begin Recive CONST_WM_USER_ANT_SHOW_NOTIFY Msg..");
            ShowAntNotify(text);
            LogDebugText("End Recive CONST_WM_USER_ANT_SHOW_NOTIFY Msg..");
            return 0;
        case 3035: {
            // A menu path's last step for the desktop agent.
            const std::string antId = portal::GetFuncParamsValue(text, "AntId");
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (antId.empty()) return -1;
            if (!r.agentFunction) {
                LogDebugText("ExecAppRegFuncByCode[" + antId + "]: 程序未提供桌面助手");
                return -1;
            }
            return r.agentFunction(antId) ? 0 : -1;
        }
        case 3074: {
            LogDebugText("begin Recive CONST_WM_USER_LEFT_MENU_ENABLE_MSG Msg..:" + text);
            LeftMenuEnabled = portal::GetFuncParamsValue(text, "enable") != "0";
            pnl_ListBox->setEnabled(LeftMenuEnabled);
            if (Banner) Banner->setEnabled(LeftMenuEnabled);
            // The container's menu selection holds still with the bars.
            SetContainerNavigationEnabled(LeftMenuEnabled);
            LogDebugText("End Recive CONST_WM_USER_LEFT_MENU_ENABLE_MSG Msg..");
            return 0;
        }
        case 3075:
            LogDebugText("begin Recive CONST_WM_USER_RECIVE_MESSAGECENTER Msg..");
            RunMessageLink(TMessageLinkMoment::PopMsg, portal::SetFuncParamsValue({}, "ShowMsgCenterPopMsg", "1"));
            LogDebugText("End Recive CONST_WM_USER_RECIVE_MESSAGECENTER Msg..");
            return 0;
        case 3330: {
            LogDebugText("Begin Recive CONST_WM_USER_NoticeCurFormMsgIn param:[" + text + "]");
            const int msgId = static_cast<int>(MsgNumber(portal::GetFuncParamsValue(text, "MsgId")));
            const std::string filter = "," + portal::GetFuncParamsValue(text, "FilterList") + ",";
            const bool noFilter = portal::GetFuncParamsValue(text, "NoNeedFilter") == "1";
            // Numbers of the system's own range are never passed on.
            for (int i = msgId > 1024 ? static_cast<int>(tabs_.size()) - 1 : -1; i >= 0; --i) {
                QWidget* form = tabs_[i]->Form;
                if (!form) continue;
                LogDebugText("workForm.className:[" + std::string(form->metaObject()->className()) + "],Name:[" +
                             form->objectName().toStdString() + "],funcode:[" + tabs_[i]->FuncCode + "]");
                if (!noFilter && filter.find("," + tabs_[i]->FuncCode + ",") == std::string::npos) continue;
                // A hosted form answers messages through the window handle it carries.
                const QVariant carried = form->property(portal::kWidgetHandleProperty);
                const winsys::HWND handle = carried.isValid() ? static_cast<winsys::HWND>(carried.toULongLong()) : 0;
                if (handle) winsys::PostMessage(handle, static_cast<uint32_t>(msgId), 0, 0);
                LogDebugText("Post Msg:" + std::to_string(msgId) + ",workHandle:[" + std::to_string(handle) + "]");
            }
            LogDebugText("End Recive  CONST_WM_USER_NoticeCurFormMsgIn");
            return 0;
        }
        default: return 0;
    }
}

void ConnectModuleMessagesToMainFrame() {
    kit::SetShellMessageSink([](int msg, int wparam, const std::string& text) {
        const winsys::HWND main = basalt::GetMainFrameHandle();
        if (!main) return;
        if (text.empty()) winsys::SendMessage(main, static_cast<uint32_t>(msg), static_cast<winsys::WPARAM>(wparam), 0);
        else winsys::SendCopyData(main, 0, static_cast<uintptr_t>(msg), text + std::string(1, '\0'));
    });
}

}  // namespace harrowport
