// The platform manager stand-in of the service library. It answers from the
// portal's process data (Basalt's sub-application records, configuration
// and value bags), from the portal's companies and tax clerks the shell
// serves through Basalt, and from the connections the portal handed over; the
// portal operations this build does not have answer empty or fail with a
// logged message, unless a test scripts them (host_script.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "contracts/services/class_ref.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/report_printer.h"
#include "contracts/services/ui_service.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/portal_side.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/sub_app_menus.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/passtext/stored_password.h"
#include "platform/tollbury/host_communication.h"
#include "platform/tollbury/host_connections.h"
#include "platform/tollbury/host_table_changes.h"
#include "platform/tollbury/host_platform_crypt.h"
#include "platform/tollbury/host_script.h"
#include "platform/tollbury/host_stand_ins.h"
#include "platform/tollbury/object.h"
#include "platform/tollbury/service_factory.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"

namespace tollbury {
namespace {

// A null bag reads like a missing value, so callers pass Basalt's current bag straight in without
// checking whether there is one.
std::string VOText(portal::TDataVO* vo, const char* name) {
    return vo ? vo->getStringParameter(name, "") : std::string();
}

std::string Param(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }

// The certificate types the sub-applications were set to, by code.
std::map<std::string, std::string>& CertTypes() {
    // Guarded by the script's mutex, not by one of its own: GetCertType, SetSubAppCertType and
    // Script::Clear touch the map while holding S().m. Like the script, it is shared by all
    // platform manager instances of the process.
    static std::map<std::string, std::string> types;
    return types;
}

// The script: one per process, shared by every platform manager instance.
struct Script {
    // Not recursive, so it matters who takes it. Answered, Read, ReadBool, Unbuilt, CompanyValue,
    // WriteBool, Notice, SwitchBy and IsScripted lock it themselves and must not be called while
    // it is held. Record, Begin, FindCompany, AddScriptCompany and CurrentScriptCompany expect the
    // caller to hold it already.
    std::mutex m;
    bool on = false;
    // Keyed by operation name. Some operations add their argument after a colon, such as
    // "OpenFunction:" plus the function code, so that each argument can have its own answer. An
    // empty string is still an answer; only a missing key means that none was set.
    std::map<std::string, std::string> answers;
    std::vector<std::string> companies;
    std::string currentId;
    // One line for each recorded call, the operation first and its arguments after it, parted by
    // "|".
    std::vector<std::string> calls;
    int nextId = 1001;

    // The caller holds m. The on flag is left alone, because SetScripted sets it just before. The
    // id counter goes back to 1001, so each scripted run hands out the same company ids in the
    // same order.
    void Clear() {
        answers.clear();
        companies.clear();
        currentId.clear();
        calls.clear();
        nextId = 1001;
        CertTypes().clear();
    }
};
// Built at the first use, so the order in which static objects of other sources are set up does
// not matter.
Script& S() {
    static Script s;
    return s;
}

// The reminder subscription page of the maker's service, unless the
// sub-application's configuration names another.
constexpr const char* kDefaultSubscribePage =
    "https://sstx.corvane.example/parrot/subscribe/index.html?areaId=%s&dlqd=%s&mac=%s&companys=%s&title=%s";

// The answer room of a function run from a view (the exported-call buffer).
constexpr size_t kOpenFunctionBufferSize = 5120;

// The program that opens PDF files on this desktop; empty without a desktop
// or without such a program.
std::string PdfViewer() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only the start of the name is compared, so a platform name with options after it, or
    // "minimalegl", also counts as having no desktop. An unset variable goes on to the display
    // check.
    if (platform && (std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0))
        return {};
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either an X display or a Wayland display is enough; a variable that is set but empty counts
    // as missing.
    if ((!x || !*x) && (!wayland || !*wayland)) return {};
    std::string answer;
    winsys::ProcessLimits limits;
    limits.wallMs = 5000;
    // Asks the desktop which program is the default for PDF files. The answer is trusted only when
    // the tool started and ended with exit code 0, so a missing xdg-mime reads the same as having
    // no PDF program. The time limit of 5000 ms keeps a hanging tool from holding up the print.
    auto run = winsys::RunLimitedProcess("xdg-mime", {"query", "default", "application/pdf"}, limits,
                                         [&answer](std::string_view part) {
                                             answer.append(part);
                                             return answer.size() < 4096;
                                         });
    return run.started && run.exitCode == 0 ? winsys::Trim(answer) : std::string();
}

// A printed report is a PDF file: it opens in the desktop's PDF program, or,
// without one, the clerk is told where the file is.
void ShowPrintedPdf(svc::IServiceFactory* factory, const std::string& path) {
    if (path.empty()) return;
    std::string why;
    // The short circuit matters: without a PDF program ShellExecute is not tried and why stays
    // empty, so no warning is logged and the clerk just gets the message below. With a program
    // whose start fails, the reason is logged first and the message follows as well.
    if (!PdfViewer().empty() && winsys::ShellExecute("", path, "", "", &why) > 0) return;
    if (!why.empty()) winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager.PrintReport]" + why);
    svc::Ref<svc::IInterface> obj;
    svc::Ref<svc::IUIService> ui;
    // The UI service is looked up through the factory at each call. Without a factory or a
    // registered UI service, ui stays empty and the same text goes to the log, so the path of the
    // saved file is not lost.
    if (factory && factory->CreateService(svc::GuidKey(svc::IUIService::kIID), svc::IUIService::kIID, obj))
        ui = svc::QueryIntf<svc::IUIService>(obj);
    const std::string text = "没有找到可以打开PDF文件的程序，报表已保存为PDF文件：\r\n" + path +
                             "\r\n请用PDF阅读程序打开该文件后打印。";
    if (ui) ui->ShowMessage(text);
    else winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager.PrintReport]" + text);
}

// Only logs. The caller still has to return its own failure or empty value.
void Missing(const std::string& op) {
    winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager]门户未提供" + op + "，操作未完成");
}

// Most operations follow one of a few patterns. Reads go through Read or ReadBool: scripted answer
// first, then process data. Unbuilt serves reads with nothing behind them. Writes go through
// Begin, WriteBool or Notice, which record the call under a script and log a warning without one.
// Some operations call Basalt directly when no script is on. The script is shared by the process,
// while the connections and the change sink belong to one instance.
class HostPlatformManager final
    : public Object<svc::IPlatformManager, IHostConnections, IHostTableChanges, IPlatformScript> {
public:
    static std::string_view StaticClassName() { return "TPlatformManager"; }

    // --- what Basalt's process data answers ---
    std::string GetAppPath() override { return winsys::IncludeTrailingSlash(winsys::InstallRoot()); }
    std::string GetCurSubAppCode() override {
        std::string code;
        return basalt::GetCurSubAppCode(code) ? code : std::string();
    }
    std::vector<std::string> GetSubAppCodes() override {
        std::string scripted;
        // A scripted answer is a comma separated list. Otherwise the list holds just the running
        // sub-application, or nothing when none is running.
        if (Answered("GetSubAppCodes", scripted)) return winsys::Split(scripted, ',');
        std::string cur = GetCurSubAppCode();
        return cur.empty() ? std::vector<std::string>{} : std::vector<std::string>{cur};
    }
    std::string GetRunMode() override { return Read("GetRunMode", [] { return VOText(basalt::GetMainFrameDataVO(), "RunMode"); }); }
    std::string GetCurCompany() override {
        // Gives the same company value as GetCurrentCompanyCode but under its own script key, so a
        // test that scripts one of the two does not change the other.
        return Read("GetCurCompany", [this] { return CompanyValue("QYSBH"); });
    }
    std::string GetLoginType() override {
        return Read("GetLoginType", [] { return VOText(basalt::GetMainFrameDataVO(), "LoginType"); });
    }
    std::string GetUserName() override {
        return Read("GetUserName", [] {
            // The operator's name comes first; XM is used only when CZY_MC is missing or empty.
            std::string name = VOText(basalt::GetUserInfoVO(), "CZY_MC");
            return name.empty() ? VOText(basalt::GetUserInfoVO(), "XM") : name;
        });
    }
    std::string GetRegionCode() override {
        return Read("GetRegionCode", [this] { return CompanyValue("XZQHDM"); });
    }
    svc::Ref<svc::IDBMechanism> GetConnection(const std::string& name) override {
        // The reference is copied while the lock is held, so the caller's connection stays alive
        // even if SetConnection replaces or removes the entry right afterwards. An unknown name
        // gives an empty reference.
        std::lock_guard l(m_);
        auto it = connections_.find(winsys::AsciiUpper(name));
        return it == connections_.end() ? svc::Ref<svc::IDBMechanism>() : it->second;
    }
    void SetConnection(const std::string& name, svc::IDBMechanism* connection) override {
        std::lock_guard l(m_);
        // The name is upper-cased here, at the removal below and in GetConnection alike. All three
        // must keep doing so, or a connection set as "Main" could not be found as "MAIN".
        if (connection) connections_[winsys::AsciiUpper(name)] = svc::Ref<svc::IDBMechanism>(connection);
        else connections_.erase(winsys::AsciiUpper(name));
    }

    // Per sub-application: the folder is Basalt's; names and product codes
    // come from the registered sub-application records; versions from the
    // sub-application's own SysConfig.ini.
    bool GetSubAppEnable(const std::string& code) override {
        // A sub-application counts as enabled when its folder exists; no setting is read. The
        // empty code is refused first, so whatever path Basalt gives for it is not tested.
        return !code.empty() && winsys::DirectoryExists(basalt::GetSubAppPath(code));
    }
    std::string GetSubAppName(const std::string& code) override {
        auto* info = basalt::GetpSubAppInfo(code);
        // An unregistered sub-application, or one without a name, shows its code, so callers have
        // something to display.
        return info && !info->appName.empty() ? info->appName : code;
    }
    std::string GetSubAppPath(const std::string& code) override { return basalt::GetSubAppPath(code); }
    std::string GetSubAppUserDataPath(const std::string& code) override {
        // Appended without a separator, here and for the file names below, so it relies on
        // Basalt's path ending in a slash.
        return basalt::GetSubAppPath(code) + "UserData/";
    }
    std::string GetSubAppProductCode(const std::string& code) override {
        auto* info = basalt::GetpSubAppInfo(code);
        return info ? info->productCode : std::string();
    }
    std::string GetSubAppVersion(const std::string& code) override {
        return basalt::GetSubAppSysConfigParam(code, "SysConfig", "Version", "");
    }
    std::string GetSubAppFrameLowVersion(const std::string& code) override {
        return basalt::GetSubAppSysConfigParam(code, "SysConfig", "FrameLowVersion", "");
    }
    std::string GetSubAppDbcFile(const std::string& code) override {
        return basalt::GetSubAppPath(code) + "GRSDSDB.dbc";
    }
    std::string GetSubAppSysConfigFile(const std::string& code) override {
        return basalt::GetSubAppPath(code) + "SysConfig.ini";
    }
    std::string GetSubAppUserConfigFile(const std::string& code) override {
        return GetSubAppUserDataPath(code) + "UserConfig.ini";
    }

    // --- the portal's current company ---
    std::string GetCurrentCompanyCode() override { return Read("GetCurrentCompanyCode", [this] { return CompanyValue("QYSBH"); }); }
    std::string GetCurrentCompanyId() override { return Read("GetCurrentCompanyId", [this] { return CompanyValue("QYID"); }); }
    std::string GetCurrentCompanyName() override { return Read("GetCurrentCompanyName", [this] { return CompanyValue("QYMC"); }); }
    std::string GetCurrentCompanyText() override {
        return Read("GetCurrentCompanyText", [this] {
            // For a company named "ABC" with the code "123" this gives "ABC[123]". Without a code
            // the text is empty, even when a name is known.
            std::string code = CompanyValue("QYSBH");
            return code.empty() ? std::string() : CompanyValue("QYMC") + "[" + code + "]";
        });
    }
    std::string GetCurrentCompanyVO() override {
        return Read("GetCurrentCompanyVO", [this]() -> std::string {
            {
                // The lock lives only in this inner block, so the process data below is read
                // without it. A scripted company is returned as its whole parameter text. With a
                // script on but no current company the answer is empty and does not fall back to
                // Basalt's company.
                std::lock_guard l(S().m);
                if (S().on) return CurrentScriptCompany();
            }
            auto* vo = basalt::GetCompanyInfoVO();
            // A bag without QYSBH counts as no company at all, whatever else it holds.
            if (!vo || VOText(vo, "QYSBH").empty()) return {};
            std::string text;
            for (int i = 0; i < vo->getCount(); ++i) {
                std::string name = vo->GetParamName(i);
                // Only string entries go into the text; entries with another tag are left out.
                auto* e = vo->FindParameter(name);
                if (e && e->tag == portal::kDataVOString)
                    text = portal::SetFuncParamsValue(text, name, vo->getStringParameter(name, ""));
            }
            return text;
        });
    }
    // The key is the company id, so a test scripts it under "GetCurrentCompanyId"; there is no
    // answer key of its own.
    std::string GetCurrentCompanyKey() override { return GetCurrentCompanyId(); }
    bool IsListedCompany() override { return ReadBool("IsListedCompany", [] { return false; }); }
    // The portal stores them through the routines the shell installs.
    bool WriteCompanyBaseData(const std::string& key, const std::string& data) override {
        // Without a script the shell's routine does the work, outside the script lock. With a
        // script nothing is stored: the call is recorded and succeeds unless an answer other than
        // "1" is set.
        if (!IsScripted()) return basalt::WritePortalCompanyBaseData(key, data);
        return WriteBool("WriteCompanyBaseData", {key, data});
    }
    bool WriteCompanyTaxOfficeData(const std::string& key, const std::string& data) override {
        if (!IsScripted()) return basalt::WritePortalCompanyTaxOfficeData(key, data);
        return WriteBool("WriteCompanyTaxOfficeData", {key, data});
    }
    // The shell shows it: kind 1 in the main window's status line.
    void SetFrameCompanyCaption(const std::string& caption, int kind) override {
        {
            std::lock_guard l(S().m);
            if (S().on) {
                // A scripted call ends here, so the main window is not touched.
                Record("SetFrameCompanyCaption", {caption, std::to_string(kind)});
                return;
            }
        }
        basalt::SetFrameCompanyCaption(caption, kind);
    }

    // --- installation and modes ---
    std::string GetCurrentXZQHDM() override { return Read("GetCurrentXZQHDM", [this] { return GetRegionCode(); }); }
    std::string GetPlatformCode() override { return Unbuilt("GetPlatformCode"); }
    // The answer is text turned into a number, so "2" gives 2, while an empty or non-numeric
    // answer gives 0, the same as the default.
    int GetPlatformMode() override { return std::atoi(Read("GetPlatformMode", [] { return std::string("0"); }).c_str()); }
    bool IsMultiCompany() override { return ReadBool("IsMultiCompany", [] { return false; }); }
    bool IsTavrinMode() override { return ReadBool("IsTavrinMode", [] { return false; }); }
    bool IsTavrinRun() override { return ReadBool("IsTavrinRun", [] { return false; }); }
    bool IsPortableRun() override { return ReadBool("IsPortableRun", [] { return false; }); }
    std::string GetEntryMark() override { return Unbuilt("GetEntryMark"); }
    std::string GetFrameAppCode() override { return Unbuilt("GetFrameAppCode"); }
    // Without a script Unbuilt logs and returns an empty string, which atoi turns into 0.
    int GetAppNumber() override { return std::atoi(Unbuilt("GetAppNumber").c_str()); }
    std::string GetCertType() override {
        return Read("GetCertType", [this] {
            // Fetched before the lock is taken, so Basalt is not called under it. A
            // sub-application with no type set gives an empty string.
            std::string code = GetCurSubAppCode();
            std::lock_guard l(S().m);
            auto it = CertTypes().find(code);
            return it == CertTypes().end() ? std::string() : it->second;
        });
    }
    std::string GetPlatformParam(const std::string& name) override { return Unbuilt("GetPlatformParam:" + name); }
    std::string GetStartParam(const std::string& name) override { return Unbuilt("GetStartParam:" + name); }
    std::string GetAppInfo(const std::string& appCode) override { return Unbuilt("GetAppInfo:" + appCode); }
    bool ExecAppFunction(const std::string& appCode, const std::string& funcCode, std::string& params) override {
        std::string answer;
        // Because an answer string is passed, a scripted call succeeds whatever the answer holds,
        // and params is replaced by it, or emptied when none is set. Without a script the call
        // fails and params keeps its value.
        bool ok = WriteBool("ExecAppFunction", {appCode, funcCode, params}, &answer);
        if (ok) params = answer;
        return ok;
    }

    // A channel's notice is a function of the channel's application, run as
    // the portal runs any application function; without that application
    // there is no notice to show. A scripted answer "raise:<text>" makes the
    // call fail the way a broken portal call does.
    bool ShowNotice(const std::string& channel, const std::string& noticeCode, std::string& params) override {
        std::string scripted;
        // The six characters of "raise:" are cut off, so "raise:timeout" throws with the text
        // "timeout". An answer without that prefix has no effect here and the normal path goes on.
        if (Answered("ShowNotice", scripted) && scripted.rfind("raise:", 0) == 0)
            throw std::runtime_error(scripted.substr(6));
        // Without a script GetAppInfo is always empty, so this branch is always taken there and
        // hasNotice is set to "False". A test that wants to get past it must script "GetAppInfo:"
        // plus the channel with a non-empty text.
        if (channel.empty() || GetAppInfo(channel).empty()) {
            winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager.ShowNotice]应用[" + channel +
                                                        "]未安装，不显示通知[" + noticeCode + "]");
            params = portal::SetFuncParamsValue(params, "hasNotice", "False");
            return false;
        }
        return ExecAppFunction(channel, noticeCode, params);
    }

    // --- what the views ask of the portal ---
    bool OpenFunction(intptr_t parent, const std::string& funcCode, std::string& result) override {
        std::string scripted;
        // The answer key holds the function code, but the recorded line starts with plain
        // "OpenFunction" and has the code as its first argument. A script without an answer for
        // this code goes on to Basalt's runner and records nothing.
        if (Answered("OpenFunction:" + funcCode, scripted)) {
            {
                // Answered has already released the lock, so Record, which needs it held, gets it
                // from a new block. The record must be made before result is overwritten, as
                // result still carries the caller's parameters.
                std::lock_guard l(S().m);
                // The caller's parameters go into the record when it gave any.
                Record("OpenFunction", result.empty() ? std::vector<std::string>{funcCode}
                                                      : std::vector<std::string>{funcCode, result});
            }
            result = scripted;
            // Success is judged by the answer's text: any ExecuteMsg in it means the call failed.
            // An empty answer therefore counts as success.
            return Param(scripted, "ExecuteMsg").empty();
        }
        // The container's execution by function code: Basalt's function
        // runner, which the shell installs; the answer comes back in place.
        std::vector<char> buffer(kOpenFunctionBufferSize, '\0');
        // result goes in as the parameters and comes back as the answer through one buffer. The
        // copy takes the closing zero along, so up to 5119 bytes fit.
        if (result.size() + 1 <= buffer.size()) std::memcpy(buffer.data(), result.c_str(), result.size() + 1);
        const bool ok = basalt::ExecuteFunc(reinterpret_cast<void*>(parent), funcCode, buffer.data(), buffer.size());
        // strnlen stops at the end of the buffer, so an answer that fills it without a closing
        // zero is still read within its bounds.
        std::string answer(buffer.data(), strnlen(buffer.data(), buffer.size()));
        // A failure always leaves a reason: when the runner gave no ExecuteMsg, one naming the
        // function code is added, while other values in the answer are kept.
        if (!ok && Param(answer, "ExecuteMsg").empty())
            answer = portal::SetFuncParamsValue(answer, "ExecuteMsg", "功能[" + funcCode + "]未配置或门户未能执行");
        result = answer;
        return ok;
    }
    // The declaration view of the running sub-application, told the report.
    bool ShowReportSubmit(const std::string& reportCode, std::string& result) override {
        // What result held before is dropped: it first carries the report code in as BBLB and then
        // brings the answer back. A test scripts this under "OpenFunction:" plus the running
        // sub-application's code and the fixed ending below.
        result = portal::SetFuncParamsValue("", "BBLB", reportCode);
        return OpenFunction(0, GetCurSubAppCode() + "103-02-00-00-00", result);
    }
    bool CanOpenFunction(const std::string& funcCode) override {
        // A scripted opening of the code answers for it as well.
        std::string scripted;
        // Uses the same rule as OpenFunction, so under a script both agree: an answer with an
        // ExecuteMsg means that the function cannot be opened. Only without such an answer does
        // "CanOpenFunction:" plus the code count, and last the configured function codes.
        if (Answered("OpenFunction:" + funcCode, scripted)) return Param(scripted, "ExecuteMsg").empty();
        return ReadBool("CanOpenFunction:" + funcCode, [&funcCode] { return basalt::IsFuncCodeConfigured(funcCode); });
    }
    std::string EncodePasswordText(const std::string& text) override { return passtext::EncodeStoredPassword(text); }
    std::string DecodePasswordText(const std::string& text) override { return passtext::DecodeStoredPassword(text); }
    std::string GetCompanyValue(const std::string& key) override {
        // The script key includes the value's name, so a test can override one value and leave the
        // rest to the current company.
        return Read("GetCompanyValue:" + key, [this, &key] { return CompanyValue(key.c_str()); });
    }
    std::string GetPortalCode() override {
        return Read("GetPortalCode", [] {
            std::string code = VOText(basalt::GetMainFrameDataVO(), "PortalCode");
            // The main frame's own value comes first, then the current micro portal, then the
            // default one. With none of them the code is empty.
            if (code.empty()) {
                const basalt::MicroPortalInfo* p = basalt::GetMicroPortalInfo();
                if (!p) p = basalt::GetDefaultMicroPortalInfo();
                code = p ? p->appCode : std::string();
            }
            return code;
        });
    }
    std::string GetCompanyTitle() override {
        return Read("GetCompanyTitle", [this] { return CompanyValue("QYMC"); });
    }
    bool IsTavrinEntry() override { return ReadBool("IsTavrinEntry", [] { return basalt::IsRunAtTavrin(); }); }
    int GetGdsVersion() override {
        // A company without GDSVERSION gives an empty text and so version 0.
        return std::atoi(Read("GetGdsVersion", [this] { return CompanyValue("GDSVERSION"); }).c_str());
    }
    bool GetStateFlag() override { return ReadBool("GetStateFlag", [] { return basalt::GetPortalStateFlag(); }); }
    // The reminder subscription page: its template is a setting of the
    // sub-application's system configuration ("WEBHOST", "SSTXPageUrl");
    // the area is the company's region, the MAC value this computer's
    // adapters and the companies value the portal's taxpayer numbers. A
    // scripted answer is "template|area|mac|companies".
    bool GetSubscribeParams(std::string& addressTemplate, std::string& areaId, std::string& mac,
                            std::string& companies) override {
        std::string scripted;
        if (Answered("GetSubscribeParams", scripted)) {
            const std::vector<std::string> parts = winsys::Split(scripted, '|');
            // Exactly four fields are needed, though area, MAC and companies may be empty:
            // "page|||" is accepted. With any other count the output arguments stay untouched.
            if (parts.size() != 4) return false;
            addressTemplate = parts[0], areaId = parts[1], mac = parts[2], companies = parts[3];
            return !addressTemplate.empty();
        }
        addressTemplate = winsys::Trim(basalt::GetSubAppSysConfigParam(GetCurSubAppCode(), "WEBHOST", "SSTXPageUrl",
                                                                       kDefaultSubscribePage));
        // The built-in page stands in only as the configuration's default value. A template that
        // is still empty after trimming ends the call before the other values are gathered.
        if (addressTemplate.empty()) return false;
        areaId = GetCurrentXZQHDM();
        mac = orvix::GetPhysicalMacAddressListStr();
        companies.clear();
        std::vector<std::string> portalCompanies;
        // A failed read of the companies does not fail the call; the companies value just stays
        // empty. Companies without QYSBH are skipped, so no empty item gets between the commas.
        if (GetPortalCompanies(portalCompanies))
            for (const std::string& c : portalCompanies)
                if (const std::string code = Param(c, "QYSBH"); !code.empty())
                    companies += (companies.empty() ? "" : ",") + code;
        return true;
    }
    // The shell's browser embedded in the panel (its exported web show).
    bool ShowWebPage(intptr_t panel, const std::string& url, const std::string& params) override {
        {
            std::lock_guard l(S().m);
            if (S().on) {
                Record("ShowWebPage", {url, params});
                auto it = S().answers.find("ShowWebPage");
                // Under a script the page counts as shown unless an answer other than "1" is set.
                // The panel is not checked there, so a test needs no real window.
                return it == S().answers.end() || it->second == "1";
            }
        }
        using WebShowFn = void* (*)(void*, const char*, const char*, intptr_t, const char*);
        // The function is looked up in the running program itself at each call. A program that
        // does not export it, such as a test executable, or a zero panel ends in the logged
        // failure below.
        auto show = winsys::GetExportAs<WebShowFn>(winsys::ProgramModule(), "ModuleWebShowProc");
        if (!panel || !show) {
            Missing("ShowWebPage");
            return false;
        }
        // The added value goes into a copy, so the caller's parameters stay as they were.
        const std::string embedded = portal::SetFuncParamsValue(params, "ctrType", "1");
        return show(reinterpret_cast<void*>(panel), url.c_str(), "", 0, embedded.c_str()) != nullptr;
    }
    // The main frame's installed version as the portal's.
    std::string GetPortalVersion() override {
        return Read("GetPortalVersion", [] {
            const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
            return main ? main->version : std::string();
        });
    }
    int UpdatePortalTaxPerson(const std::string& user, const std::string& mobile, const std::string& name,
                              const std::string& userCode, const std::string& address,
                              const std::string& params) override {
        {
            std::lock_guard l(S().m);
            if (S().on) {
                int forced = 0;
                // Begin returning true means that no answer is set, which counts as success and
                // gives 0; a set answer is returned as its number. Its branch for a missing script
                // cannot be reached here, as on was tested under the same lock.
                return Begin("UpdatePortalTaxPerson", {user, mobile, name, userCode, address, params}, forced) ? 0
                                                                                                             : forced;
            }
        }
        return basalt::UpdatePortalTaxClerk(user, mobile, name, userCode, address, params);
    }
    // Kept for the process; the portal's certificate type of that
    // sub-application answers it from then on.
    bool SetSubAppCertType(const std::string& subAppCode, const std::string& certType) override {
        std::lock_guard l(S().m);
        if (S().on) Record("SetSubAppCertType", {subAppCode, certType});
        // Stored with or without a script, so GetCertType sees it at once. The entry lasts until
        // SetScripted is called, since switching the script on or off also clears this map.
        CertTypes()[subAppCode] = certType;
        return true;
    }

    // This build's portal cannot rebind another company's data: it keeps the
    // mismatch in its own log as a warning, so the office's support sees
    // which company and report it concerns.
    void ProtectCrossCompanyData(int kjywrid, const std::string& companyCode, const std::string& wysbh) override {
        {
            std::lock_guard l(S().m);
            // Recording does not end the call: the warning below is logged under a script too,
            // after the lock is released.
            if (S().on) Record("ProtectCrossCompanyData", {std::to_string(kjywrid), companyCode, wysbh});
        }
        winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager.ProtectCrossCompanyData]扣缴义务人[" +
                                                    std::to_string(kjywrid) + "(" + companyCode + ")]的申报记录[" +
                                                    wysbh + "]不属于该扣缴义务人");
    }

    // --- network ---
    // The installation's address; a test may script its own.
    bool GetAcceptServerAddress(const std::string& subAppCode, std::string& host, std::string& path, int& port,
                                int& timeout) override {
        std::string text;
        if (Answered("GetAcceptServerAddress:" + subAppCode, text)) {
            auto parts = winsys::Split(text, '|');
            if (parts.size() < 4 || parts[0].empty()) return false;
            host = parts[0];
            path = parts[1];
            port = std::atoi(parts[2].c_str());
            timeout = std::atoi(parts[3].c_str());
            return true;
        }
        AcceptServer server;
        std::string why;
        // Read into a local record first, so a failure leaves the caller's output arguments as
        // they were. The reason goes only to the log.
        if (!ReadAcceptServer(subAppCode, server, why)) {
            winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager.GetAcceptServerAddress]" + why);
            return false;
        }
        host = server.host;
        path = server.path;
        port = server.port;
        timeout = server.timeout;
        return true;
    }
    bool GetProxySettings(svc::ProxySettings& settings) override {
        // Only a script can supply proxy settings, as six fields: enabled, mode, server, port,
        // user and password. Without them the call returns false and settings stays untouched. A
        // "|" inside a value would move the fields after it.
        auto parts = winsys::Split(Read("GetProxySettings", [] { return std::string(); }), '|');
        if (parts.size() < 6) return false;
        settings.enabled = parts[0] == "1";
        settings.mode = std::atoi(parts[1].c_str());
        settings.server = parts[2];
        settings.port = std::atoi(parts[3].c_str());
        settings.user = parts[4];
        settings.password = parts[5];
        return true;
    }
    bool EncryptFile(const std::string& configPath, const std::string& certType, const std::string& source,
                     const std::string& target, std::string& message) override {
        return CipherFile("EncryptFile", configPath, certType, source, target, message);
    }
    bool DecryptFile(const std::string& configPath, const std::string& certType, const std::string& source,
                     const std::string& target, std::string& message) override {
        return CipherFile("DecryptFile", configPath, certType, source, target, message);
    }

    // --- the portal's companies ---
    // The portal's registered companies, which the shell reads from its
    // database; a test scripts its own list.
    bool GetPortalCompanies(std::vector<std::string>& companies) override {
        {
            std::lock_guard l(S().m);
            if (S().on) {
                // The mere presence of an answer means failure, whatever its value. The list
                // itself comes from SetPortalCompanies, not from an answer.
                if (S().answers.count("GetPortalCompanies")) return false;   // scripted failure
                companies = S().companies;
                return true;
            }
        }
        return basalt::GetPortalCompanies(companies);
    }
    std::string GetQyidByNsrsbh(const std::string& nsrsbh, bool agency) override {
        std::unique_lock l(S().m);
        if (!S().on) {
            // Released before the shell's routine runs: if that came back into this class, it
            // would otherwise block on the same mutex.
            l.unlock();
            // The portal's own company table holds companies, not agencies.
            std::vector<std::string> companies;
            if (agency || !basalt::GetPortalCompanies(companies)) return {};
            for (auto& c : companies)
                if (Param(c, "QYSBH") == nsrsbh) return Param(c, "QYID");
            return {};
        }
        for (auto& c : S().companies) {
            std::string type = Param(c, "qyType");
            // Only the exact type "20" marks an agency; a company without qyType is an ordinary
            // one. One taxpayer number may stand in the list as both, and the flag decides which
            // of the two ids is returned.
            bool isAgency = type == "20";
            if (Param(c, "QYSBH") == nsrsbh && isAgency == agency) return Param(c, "QYID");
        }
        return {};
    }
    int SwitchPortalCompany(const std::string& code) override { return SwitchBy("SwitchPortalCompany", "QYSBH", code); }
    // The main window switches the portal's company (and keeps the context
    // it leaves, so switching back is quick).
    int SwitchCompanyContext(const std::string& nsrsbh) override {
        // IsScripted takes and releases the lock itself, so SwitchBy can take it again afterwards.
        // Without a script Basalt's yes or no becomes 0 or -1, and an empty number is refused
        // before the main window is asked.
        if (!IsScripted()) {
            if (nsrsbh.empty()) return -1;
            return basalt::SwitchCompanyContext(portal::SetFuncParamsValue("", "Nsrsbh", nsrsbh)) ? 0 : -1;
        }
        return SwitchBy("SwitchCompanyContext", "QYSBH", nsrsbh);
    }
    int SwitchCompanyById(const std::string& qyid, int flag) override {
        // Has no path through Basalt: without a script SwitchBy logs a message and returns -1. The
        // flag does not affect the switch; it is only recorded.
        return SwitchBy("SwitchCompanyById", "QYID", qyid, std::to_string(flag));
    }
    int AddPortalCompany(const std::string& params, const std::string& code, const std::string& trimmedCode,
                         std::string& qyid) override {
        qyid.clear();
        std::lock_guard l(S().m);
        int forced = 0;
        // When an answer is set, its number is returned and no company is added. Even an answer of
        // "0" then leaves qyid empty.
        if (!Begin("AddPortalCompany", {params, code, trimmedCode}, forced)) return forced;
        qyid = AddScriptCompany(trimmedCode, "", Param(params, "XZQHDM"));
        return 0;
    }
    int AddCompany(int kind, const std::string& bsyUser, const std::string& code, const std::string& name,
                   const std::string& tail, std::string& result, std::string& params) override {
        result.clear();
        std::lock_guard l(S().m);
        int forced = 0;
        if (!Begin("AddCompany", {std::to_string(kind), bsyUser, code, name, tail}, forced)) return forced;
        // The new id comes back inside params, next to what the caller had there, while result
        // stays empty.
        params = portal::SetFuncParamsValue(params, "QYID", AddScriptCompany(code, name, ""));
        return 0;
    }
    int GetPortalCompanyInfo(const std::string& qyid, std::string& info) override {
        info.clear();
        std::lock_guard l(S().m);
        if (!S().on) {
            Missing("企业详细信息");
            return -1;
        }
        auto* c = FindCompany("QYID", qyid);
        if (!c) return -1;
        // A copy, so the caller's text does not change when the scripted list does. Unlike the
        // writes around it, this read leaves no line in the recorded calls.
        info = *c;
        return 0;
    }
    int UpdatePortalCompany(const std::string& qyid, const std::string& info) override {
        std::lock_guard l(S().m);
        int forced = 0;
        if (!Begin("UpdatePortalCompany", {qyid, info}, forced)) return forced;
        auto* c = FindCompany("QYID", qyid);
        if (!c) return -1;
        std::vector<std::string> items;
        portal::SplitStrToList(info, items, ';');
        for (auto& item : items) {
            auto eq = item.find('=');
            // An item without "=" is skipped, and so is QYID, so an update cannot give a company
            // another id. With "QYMC=New;QYID=9" only the name changes. The first "=" splits the
            // item, so the value may hold further ones. Values are decoded before they are set.
            if (eq == std::string::npos || winsys::SameText(item.substr(0, eq), "QYID")) continue;
            *c = portal::SetFuncParamsValue(*c, item.substr(0, eq), portal::DecodeFuncParamsValue(item.substr(eq + 1)));
        }
        return 0;
    }
    int SyncPortalCompany(const std::string& qyid, const std::string& code, const std::string& params,
                          const std::string& tail) override {
        std::lock_guard l(S().m);
        int forced = 0;
        if (!Begin("SyncPortalCompany", {qyid, code, params, tail}, forced)) return forced;
        // Changes nothing: the scripted sync only tells whether the company exists.
        return FindCompany("QYID", qyid) ? 0 : -1;
    }
    int AddPortalTaxPerson(const std::string& params, const std::string& mobile, const std::string& qyid,
                           const std::string& userCode, const std::string& userName, const std::string& address,
                           std::string& user) override {
        user.clear();
        {
            std::lock_guard l(S().m);
            if (S().on) {
                int forced = 0;
                if (!Begin("AddPortalTaxPerson", {params, mobile, qyid, userCode, userName, address}, forced))
                    return forced;
                // The scripted account service uses the given user code as the new user's id.
                user = userCode;
                return 0;
            }
        }
        // The portal's tax clerks live in its account service, which the
        // shell reaches.
        return basalt::AddPortalTaxClerk(params, mobile, qyid, userCode, userName, address, user);
    }
    int GetBsyUser(std::string& user) override {
        user.clear();
        std::unique_lock l(S().m);
        if (!S().on) {
            l.unlock();
            return basalt::GetPortalTaxClerk(user);
        }
        auto it = S().answers.find("GetBsyUser");
        // A script without an answer has the clerk "admin". An answer that is set but empty plays
        // a portal with no clerk and gives 1.
        user = it == S().answers.end() ? "admin" : it->second;
        return user.empty() ? 1 : 0;
    }
    int DeleteCompany(const std::string& qyid, int flag, const std::string& bsyUser, std::string& message) override {
        message.clear();
        std::lock_guard l(S().m);
        int forced = 0;
        if (!Begin("DeleteCompany", {qyid, std::to_string(flag), bsyUser}, forced)) {
            // Set for a scripted result as well as for a missing script, whatever number is
            // returned.
            message = "门户未提供企业删除";
            return forced;
        }
        auto& list = S().companies;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (Param(*it, "QYID") != qyid) continue;
            // erase makes the iterator invalid, so the loop must not go on; the function returns
            // from here. The current company is cleared when it was the deleted one, or currentId
            // would name a company that is gone.
            list.erase(it);
            if (S().currentId == qyid) S().currentId.clear();
            return 0;
        }
        message = "企业不存在";
        return -1;
    }
    void NotifyCompanyCodeChanged(const std::string& newCode, const std::string& oldCode) override {
        Notice("NotifyCompanyCodeChanged", {newCode, oldCode});
    }
    bool GetUpgradeFailMessage(std::string& message) override {
        // No message means that no upgrade failed, so false is the normal result. Without a script
        // this is always the case and a warning is logged.
        message = Unbuilt("GetUpgradeFailMessage");
        return !message.empty();
    }
    void RegisterNetDeclare(const std::string& text, const std::string& code, const std::string& tail,
                            std::string& params, int flag) override {
        Notice("RegisterNetDeclare", {text, code, tail, params, std::to_string(flag)});
    }
    int StartChangeNsrsbhTool(const std::string& oldCode, const std::string& newCode, std::string& buffer) override {
        int result = 0;
        if (IsScripted()) {
            // IsScripted has released the lock by now; taking it before that call would block this
            // thread for good. In the other branch Basalt runs without the lock.
            std::lock_guard l(S().m);
            int forced = 0;
            if (!Begin("StartChangeNsrsbhTool", {oldCode, newCode, buffer}, forced)) result = forced;
        } else {
            result = basalt::ChangePortalTaxNumber(oldCode, newCode, buffer);
        }
        // Applies to both branches: the caller gets at most 4096 bytes back.
        if (buffer.size() > 4096) buffer.resize(4096);
        return result;
    }
    void SetSubAppCompany(int kjywrid, const std::string& subAppCode) override {
        Notice("SetSubAppCompany", {std::to_string(kjywrid), subAppCode});
    }

    // --- menus and help ---
    // The menu codes the portal's container read for the running
    // sub-application.
    std::vector<std::string> GetSubAppMenus() override {
        std::string scripted;
        // An empty answer is handled apart, so it gives an empty list whatever Split makes of an
        // empty string. In this way a test can play a sub-application without menus and without
        // the warning below.
        if (Answered("GetSubAppMenus", scripted))
            return scripted.empty() ? std::vector<std::string>{} : winsys::Split(scripted, ',');
        std::vector<std::string> codes = basalt::GetSubAppMenuCodes(GetCurSubAppCode());
        if (codes.empty()) Missing("子系统菜单");
        return codes;
    }
    void SetMenusState(const std::string& codes, int state) override {
        Notice("SetMenusState", {codes, std::to_string(state)});
    }
    bool ShowOnlineHelps(const std::string& value, std::string& message) override {
        // message is only recorded with the call and is not changed, even when the call fails.
        return WriteBool("ShowOnlineHelps", {value, message});
    }
    // The classroom program lies in the program folder.
    std::string GetTutorvalePath() override {
        std::string scripted;
        if (Answered("GetTutorvalePath", scripted)) return scripted;
        return basalt::GetAppPath();
    }
    void AddInnerURL(std::string& params, const std::string& url) override {
        params = portal::SetFuncParamsValue(params, "bstInnerURL", url);
    }

    std::string TransformPassword(const std::string& password) override {
        std::unique_lock l(S().m);
        if (!S().on) {
            l.unlock();
            // Checked, never read back: a salted slow digest.
            std::string stored = passtext::DigestLoginPassword(password);
            // An empty digest means that the transformation failed. That is logged and the empty
            // text is returned, so callers must treat an empty result as a failure.
            if (stored.empty()) Missing("密码转换");
            return stored;
        }
        // The scripted transform: deterministic and never the password itself.
        uint64_t h = 1469598103934665603ull;
        // Each byte is mixed in by xor and multiplication; the unsigned 64-bit product wraps
        // around, so the result is the same on each run. The text is always "PW" and 16 hex
        // digits, which with the closing zero needs 19 of the 24 bytes.
        for (unsigned char ch : password) h = (h ^ ch) * 1099511628211ull;
        char buf[24];
        std::snprintf(buf, sizeof buf, "PW%016llX", static_cast<unsigned long long>(h));
        return buf;
    }
    void NotifyTableChange(const std::string& table, const std::string& djxh, int kjywrid, const std::string& swdjzh,
                           const std::string& keyColumn, const std::string& keyValue) override {
        // Built before the script is asked, as both the script's record and the log line at the
        // end use it.
        std::vector<std::string> args{table, djxh, std::to_string(kjywrid), swdjzh, keyColumn, keyValue};
        {
            std::lock_guard l(S().m);
            if (S().on) {
                Record("NotifyTableChange", args);
                return;
            }
        }
        TableChangeSink sink;
        {
            std::lock_guard l(m_);
            // The sink is copied under the lock and called after it is released. It may therefore
            // call back into this object, even to set another sink, without blocking itself.
            sink = tableSink_;
        }
        if (sink) {
            // A failing record must not undo the save that was committed.
            try {
                sink({table, djxh, kjywrid, swdjzh, keyColumn, keyValue});
                // Only a sink that finished without an exception ends the call. After a failure,
                // as without any sink, the change still goes to the log below, so its trail is
                // kept.
                return;
            } catch (const std::exception& e) {
                winsys::LogLine(winsys::LogLevel::Warn, std::string("[TPlatformManager]修改记录失败：") + e.what());
            }
        }
        // Nothing in the portal tracks changes: the log keeps the trail.
        std::string line;
        for (auto& a : args) line += (line.empty() ? "" : ",") + a;
        winsys::LogLine(winsys::LogLevel::Info, "[TPlatformManager]表变更：" + line);
    }
    void SetTableChangeSink(TableChangeSink sink) override {
        std::lock_guard l(m_);
        tableSink_ = std::move(sink);
    }

    // Printing goes to the print engine registered under IReportPrinter's
    // GUID (a program with Qt registers the PDF engine). A script records
    // the call (file names, parameters, record count) and, when it holds an
    // answer, answers "1" for printed or the failure's message.
    bool PrintReport(const std::string& templateFile, const std::string& definitionFile, svc::IStringList* extra,
                     std::string& message, svc::IStringList* params, svc::IMemDataSet* data, intptr_t,
                     int, int, const std::string& printerSettingsFile) override {
        message.clear();
        {
            std::lock_guard l(S().m);
            // This test and the answers below share one lock, so another thread cannot switch the
            // script off in between.
            if (S().on) {
                std::string values;
                for (int i = 0; params && i < params->Count(); ++i) values += (i ? ";" : "") + params->Get(i);
                Record("PrintReport", {winsys::ExtractFileName(templateFile), winsys::ExtractFileName(definitionFile),
                                       winsys::ExtractFileName(printerSettingsFile), values,
                                       std::to_string(data ? data->GetRecordCount() : 0)});
                auto it = S().answers.find("PrintReport");
                // Without an answer the call is recorded and then really printed by the engine
                // below. A test that wants no printing has to set "1" or a failure text.
                if (it != S().answers.end()) {
                    if (it->second == "1") return true;
                    message = it->second;
                    return false;
                }
            }
        }
        // Held in a local reference up to the end, because ShowPrintedPdf gets only a plain
        // pointer and asks the factory for the UI service.
        auto factory = AcquireFactory();
        svc::Ref<svc::IInterface> obj;
        svc::Ref<svc::IReportPrinter> printer;
        if (factory && factory->CreateService(svc::GuidKey(svc::IReportPrinter::kIID), svc::IReportPrinter::kIID, obj))
            printer = svc::QueryIntf<svc::IReportPrinter>(obj);
        if (!printer) {
            Missing("报表打印");
            message = "门户未提供报表打印。";
            return false;
        }
        // On failure message holds what the engine put there. On success it is taken as the path
        // of the PDF file, opened below, and stays in message for the caller.
        if (!printer->PrintReport(templateFile, definitionFile, extra, message, params, data, printerSettingsFile, ""))
            return false;
        ShowPrintedPdf(factory.get(), message);
        return true;
    }

    // --- IPlatformScript ---
    void SetScripted(bool on) override {
        std::lock_guard l(S().m);
        // Switching in either direction empties the script, so SetScripted must come before
        // SetAnswer and the other preparations; called after them it would throw them away.
        S().on = on;
        S().Clear();
    }
    bool IsScripted() override {
        std::lock_guard l(S().m);
        return S().on;
    }
    void SetAnswer(const std::string& operation, const std::string& value) override {
        std::lock_guard l(S().m);
        // Replaces an earlier answer. To get the default behaviour back, use ClearAnswer: setting
        // an empty text still counts as an answer.
        S().answers[operation] = value;
    }
    void ClearAnswer(const std::string& operation) override {
        std::lock_guard l(S().m);
        S().answers.erase(operation);
    }
    void SetPortalCompanies(const std::vector<std::string>& companies) override {
        std::lock_guard l(S().m);
        // Replaces the whole list but leaves the current company id alone. An id that is not in
        // the new list reads as no current company.
        S().companies = companies;
    }
    std::vector<std::string> PortalCompanies() override {
        std::lock_guard l(S().m);
        return S().companies;
    }
    void SetCurrentCompanyId(const std::string& qyid) override {
        std::lock_guard l(S().m);
        S().currentId = qyid;
    }
    std::vector<std::string> Calls() override {
        std::lock_guard l(S().m);
        return S().calls;
    }
    void ClearCalls() override {
        std::lock_guard l(S().m);
        S().calls.clear();
    }

private:
    // A read: the scripted answer when there is one; otherwise what the
    // process data gives (scripted or not).
    template <class F>
    std::string Read(const std::string& op, F fallback) {
        std::string v;
        // Answered has given the lock back here, so a fallback may lock again, as those that use
        // CompanyValue do.
        if (Answered(op, v)) return v;
        return fallback();
    }
    template <class F>
    bool ReadBool(const std::string& op, F fallback) {
        std::string v;
        // Accepts "1" and "true" in any letter case; other text, the empty one included, means
        // false. WriteBool is stricter and takes only "1".
        if (Answered(op, v)) return v == "1" || winsys::SameText(v, "true");
        return fallback();
    }
    bool Answered(const std::string& op, std::string& value) {
        std::lock_guard l(S().m);
        // Answers count only while the script is on. One that was set without a script stays
        // stored but is not used, and the next SetScripted removes it.
        if (!S().on) return false;
        auto it = S().answers.find(op);
        if (it == S().answers.end()) return false;
        value = it->second;
        return true;
    }
    // A read the portal of this build cannot answer: scripted answer, or
    // empty with a logged message.
    std::string Unbuilt(const std::string& op) {
        std::lock_guard l(S().m);
        // The warning is only for a missing script. Under a script a missing answer gives an empty
        // text without a log line.
        if (!S().on) {
            Missing(op);
            return {};
        }
        auto it = S().answers.find(op);
        return it == S().answers.end() ? std::string() : it->second;
    }
    // The current company's value: the scripted company, else Basalt's.
    std::string CompanyValue(const char* key) {
        {
            std::lock_guard l(S().m);
            // With a script on, Basalt's company is not asked, even when the scripted company
            // lacks the key or none is current.
            if (S().on) return Param(CurrentScriptCompany(), key);
        }
        return VOText(basalt::GetCompanyInfoVO(), key);
    }
    std::string CurrentScriptCompany() {
        auto* c = FindCompany("QYID", S().currentId);
        // The test for an empty id is needed because a company without QYID would match an empty
        // currentId and wrongly appear as the current one.
        return c && !S().currentId.empty() ? *c : std::string();
    }
    // Returns the first match as a pointer into the list, so it is valid only while the caller
    // keeps the lock and nobody adds or removes a company. An empty value matches a company that
    // lacks the key.
    std::string* FindCompany(const char* key, const std::string& value) {
        for (auto& c : S().companies)
            if (Param(c, key) == value) return &c;
        return nullptr;
    }
    std::string AddScriptCompany(const std::string& code, const std::string& name, const std::string& region) {
        // The ids run 1001, 1002 and so on. Empty name and region are left out of the text rather
        // than stored as empty values.
        std::string id = std::to_string(S().nextId++);
        std::string c = portal::SetFuncParamsValue("", "QYID", id);
        c = portal::SetFuncParamsValue(c, "QYSBH", code);
        if (!name.empty()) c = portal::SetFuncParamsValue(c, "QYMC", name);
        if (!region.empty()) c = portal::SetFuncParamsValue(c, "XZQHDM", region);
        S().companies.push_back(c);
        return id;
    }
    void Record(const std::string& op, const std::vector<std::string>& args) {
        std::string line = op;
        for (auto& a : args) line += "|" + a;
        S().calls.push_back(line);
    }
    // Starts a write under the script lock: false (with the result in
    // forced) when it must not do its work: no script (-1, logged) or a
    // scripted answer.
    bool Begin(const std::string& op, const std::vector<std::string>& args, int& forced) {
        if (!S().on) {
            Missing(op);
            // Without a script a write fails with -1 and leaves no recorded line.
            forced = -1;
            return false;
        }
        Record(op, args);
        auto it = S().answers.find(op);
        // Three outcomes: no script gives false and -1; a set answer gives false and its number,
        // so the caller returns it without changing anything; no answer gives true and the caller
        // does the scripted work. An answer that is not a number reads as 0.
        if (it == S().answers.end()) return true;
        forced = std::atoi(it->second.c_str());
        return false;
    }
    int SwitchBy(const std::string& op, const char* key, const std::string& value, const std::string& extra = {}) {
        std::lock_guard l(S().m);
        int forced = 0;
        std::vector<std::string> args{value};
        if (!extra.empty()) args.push_back(extra);
        if (!Begin(op, args, forced)) return forced;
        auto* c = FindCompany(key, value);
        // An empty value is refused even if a company without that key matched it. The current
        // company changes only after this check, so a failed switch keeps the old one.
        if (!c || value.empty()) return -1;
        S().currentId = Param(*c, "QYID");
        return 0;
    }
    bool WriteBool(const std::string& op, const std::vector<std::string>& args, std::string* answer = nullptr) {
        std::lock_guard l(S().m);
        if (!S().on) {
            Missing(op);
            return false;
        }
        Record(op, args);
        auto it = S().answers.find(op);
        if (answer) *answer = it == S().answers.end() ? std::string() : it->second;
        // Three ways to succeed: no answer is set, the caller asked for the answer's text and
        // judges it itself, or the answer is exactly "1".
        return it == S().answers.end() || answer || it->second == "1";
    }
    void Notice(const std::string& op, const std::vector<std::string>& args) {
        std::lock_guard l(S().m);
        if (!S().on) {
            Missing(op);
            return;
        }
        Record(op, args);
    }
    // Through the crypt library that cryptConfig.xml names for the type.
    bool CipherFile(const std::string& op, const std::string& configPath, const std::string& certType,
                    const std::string& source, const std::string& target, std::string& message) {
        {
            std::lock_guard l(S().m);
            // A script only adds the record; the file is still encrypted or decrypted below,
            // without the lock. configPath is left out of the recorded line.
            if (S().on) Record(op, {certType, source, target});
        }
        bool ok = HostCipherFile(op, configPath, certType, source, target, message);
        if (!ok) winsys::LogLine(winsys::LogLevel::Warn, "[TPlatformManager." + op + "]" + message);
        return ok;
    }

    // Guards only the two members below. It is separate from the script's mutex, and no method
    // here holds both at once.
    std::mutex m_;
    std::map<std::string, svc::Ref<svc::IDBMechanism>> connections_;
    tollbury::TableChangeSink tableSink_;
};

}  // namespace

void RegisterPlatformManager(svc::INamedClassList& list) {
    std::string name = svc::GuidKey(svc::IPlatformManager::kIID);
    // Adds the class only when the list has none under this GUID, so calling twice does no harm
    // and a platform manager registered earlier stays in place.
    if (list.IndexOf(name) < 0) list.Add(name, svc::ClassOf<HostPlatformManager>());
}

}  // namespace tollbury
