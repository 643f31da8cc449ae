// The regional CA manager: the stored CA password (enciphered in SHCAXXB),
// the certificate through the CA service program and the safe engine, the
// regional certificate file, and the security check before declaring.
#include "subapp/services/globevault/regional_ca_manager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "contracts/services/base_funcs.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/process.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "subapp/services/codedict/aes_gcm_seal.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace globevault {
namespace {

constexpr const char* kRegionalSealMark = "v1:";
constexpr const char* kRegionalHotline = "4008-112-366";
constexpr const char* kRegionalDriverUrl = "https://www.sheca.com/download";

std::string RegionalB64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool RegionalUnB64(const std::string& text, std::string& bytes) {
    if (text.empty() || text.size() % 4 != 0) return false;
    bytes.assign(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    size_t pad = (text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
    bytes.resize(static_cast<size_t>(n) - pad);
    return true;
}

// The key the stored CA passwords are sealed with, from the data-file key setting.
std::string RegionalSealKey() {
    std::string material = std::string("SHCAXXB.CAPSD:") + DataFileKey();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(material.data(), material.size(), md, &n, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char*>(md), n);
}

// The last code as the safe engine writes it (hexadecimal digits).
int RegionalCode(const std::string& text) {
    try {
        return text.empty() ? 0 : static_cast<int>(std::stoul(text, nullptr, 16));
    } catch (const std::exception&) {
        return 0;
    }
}

std::mutex& RegionalCallMutex() {
    static std::mutex m;
    return m;
}

// How long one call of the CA service program may take: setting
// [RegionalCA] TimeoutMs of Globevault.ini, two minutes by default.
int RegionalTimeout() {
    int ms = winsys::IniFile(KeySettingsFile()).ReadInteger("RegionalCA", "TimeoutMs", 120000);
    return ms > 0 ? ms : 120000;
}

// Set while this thread is inside a call of the CA service program.
bool& RegionalCallRunning() {
    thread_local bool running = false;
    return running;
}
struct RegionalCallScope {
    RegionalCallScope() { RegionalCallRunning() = true; }
    ~RegionalCallScope() { RegionalCallRunning() = false; }
};

// Waits for the program in steps of 100 ms, letting the window thread's
// pending events run after each, so that the windows keep repainting.
winsys::WaitStatus WaitProcessingEvents(winsys::ProcessId pid, int timeoutMs, int& exitCode) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int step = static_cast<int>(std::clamp<long long>(left.count(), 0, 100));
        auto status = winsys::WaitProcess(pid, step, &exitCode);
        if (status != winsys::WaitStatus::Timeout || step < 100) return status;
        winsys::ProcessPendingEvents();
    }
}

// Shows the view on creation and closes it on every path.
class RegionalProgress {
public:
    RegionalProgress(svc::IProgressView* view, const char* caption) : view_(svcbase::ProgressOrDefault(view)) {
        view_->Show(caption, 100, "进度");
    }
    ~RegionalProgress() {
        try {
            view_->Close();
        } catch (...) {
        }
    }

private:
    svc::Ref<svc::IProgressView> view_;
};

// Puts the hub's current agent back when it goes.
class RegionalAgentSwap {
public:
    explicit RegionalAgentSwap(svc::IKjywrInfo* agent) {
        auto hub = globalvars::GetGlobalVars();
        saved_ = hub->GetKjywrInfo();
        if (saved_) {
            // A copy: the caller's agent object must not be changed by a later swap.
            copy_ = hub->NewKjywrInfo();
            copy_->AssignFrom(saved_.get());
        }
        hub->SetKjywrInfo(agent);
    }
    ~RegionalAgentSwap() {
        try {
            globalvars::GetGlobalVars()->SetKjywrInfo(copy_.get());
        } catch (...) {
        }
    }

private:
    svc::Ref<svc::IKjywrInfo> saved_, copy_;
};

}  // namespace

std::string RegionalCANoCAPassword() {
    return winsys::IniFile(KeySettingsFile()).ReadString("Keys", "NoCAPassword", "90572946");
}

const svcbase::PropList& TSHCAManager::StaticProps() { return Inherited::StaticProps(); }

TSHCAManager::TSHCAManager() : errors_(svcbase::CreateErrorInfo()) {}

TSHCAManager::~TSHCAManager() {
    try {
        if (engineLoaded_ && clearSession_) clearSession_();
        if (engine_) winsys::FreeModule(engine_);
    } catch (...) {
    }
}

bool TSHCAManager::UseCA() {
    if (useCA_ < 0) useCA_ = globalvars::GetSysConfig()->GetUseCA() ? 1 : 0;
    return useCA_ == 1;
}

std::string TSHCAManager::RegionalFolder() {
    return winsys::ToNativePath(globalvars::GetSubAppInfo()->GetPath() + "AppComs/Difference/31/");
}

std::string TSHCAManager::SealPassword(const std::string& pin) {
    if (pin.empty()) return {};
    return kRegionalSealMark + RegionalB64(codedict::SealAesGcm(RegionalSealKey(), pin));
}

std::string TSHCAManager::OpenPassword(const std::string& sealed) {
    // Rows written before passwords were sealed are read as they are.
    if (sealed.rfind(kRegionalSealMark, 0) != 0) return sealed;
    std::string bytes;
    std::string plain;
    if (!RegionalUnB64(sealed.substr(3), bytes) || !codedict::OpenAesGcm(RegionalSealKey(), bytes, plain)) return {};
    return plain;
}

int TSHCAManager::Init(const std::string& libraryPath) {
    svcbase::MethodTrace trace("TSHCAManager.Init");
    try {
        libraryPath_ = libraryPath;
        if (!engineLoaded_) {
            if (!winsys::FileExists(libraryPath)) {
                errors_->SetError(1, libraryPath + "文件不存在，请确认该文件是否缺失，或联系软件服务商。");
                return -1;
            }
            std::string why;
            engine_ = winsys::LoadModule(winsys::ToNativePath(libraryPath), &why);
            if (!engine_) {
                errors_->SetError(1, "加载" + libraryPath + "失败，请确认该文件是否损坏，或联系软件服务商。");
                return -1;
            }
            initialSession_ = winsys::GetExportAs<InitialSessionFn>(engine_, "SEH_InitialSession");
            getSelfCertificate_ = winsys::GetExportAs<GetSelfCertificateFn>(engine_, "SEH_GetSelfCertificate");
            clearSession_ = winsys::GetExportAs<ClearSessionFn>(engine_, "SEH_ClearSession");
            bool complete = initialSession_ && getSelfCertificate_ && clearSession_ &&
                            winsys::GetExport(engine_, "SEH_Envelope") &&
                            winsys::GetExport(engine_, "SEH_GetCertDetail");
            if (!complete) {
                winsys::FreeModule(engine_);
                engine_ = nullptr;
                return -1;
            }
            engineLoaded_ = true;
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSHCAManager.Init]") + e.what());
        return -1;
    }
}

bool TSHCAManager::InitialSession() {
    if (!UseCA()) return true;
    if (!engineLoaded_) {
        errors_->SetError(1, "OrvixSafeEngine未加载。");
        return false;
    }
    try {
        std::string pin = GetCAPassword();
        lastCode_ = initialSession_(10, "com1", pin.c_str(), 0, 10, "com1", "");
        if (lastCode_ != 0) {
            errors_->SetError(1, lastCode_ == 0x82040037 || lastCode_ == 0x82040003 ? "CA密码不正确。"
                                                                                    : "系统未检测到CA，请插入CA。");
            return false;
        }
    } catch (const std::exception& e) {
        errors_->SetError(svc::err::kUnexpected, std::string("[TSHCAManager.SEH_InitialSession]") + e.what());
        return false;
    }
    try {
        std::string buffer(2048, '\0');
        int length = static_cast<int>(buffer.size());
        lastCode_ = getSelfCertificate_(10, "com1", pin_.c_str(), reinterpret_cast<unsigned char*>(buffer.data()),
                                        &length);
        certificate_ = lastCode_ == 0 && length > 0 ? buffer.substr(0, static_cast<size_t>(length)) : std::string();
        if (certificate_.empty()) {
            errors_->SetError(1, "获取本地证书失败");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        errors_->SetError(svc::err::kUnexpected, std::string("[TSHCAManager.SEH_GetSelfCertificate]") + e.what());
        return false;
    }
}

bool TSHCAManager::ReadStoredPassword(std::string& pin, bool& queryFailed) {
    queryFailed = false;
    auto agent = globalvars::GetKjywrInfo();
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!agent || !q->OpenSQL("SELECT CAPSD FROM SHCAXXB WHERE KJYWRID = ?", {int64_t(agent->GetKJYWRID())})) {
        queryFailed = true;
        return false;
    }
    if (q->Eof()) return false;
    pin = OpenPassword(q->GetFields()->FieldByName("CAPSD")->AsString());
    return true;
}

std::string TSHCAManager::GetCAPassword() {
    if (!UseCA()) return RegionalCANoCAPassword();
    try {
        std::string pin;
        bool failed = false;
        if (ReadStoredPassword(pin, failed)) pin_ = pin;
        return pin_;
    } catch (const std::exception& e) {
        if (auto ui = globalvars::GetUIService()) ui->ShowMessage(e.what());
        return pin_;
    }
}

bool TSHCAManager::CallSHCAServ(int mode, std::string& params, bool withPin, const std::string& extraInit) {
    // The wait below lets the window thread's events run, and one of them
    // may ask for the CA again: that call is refused, since it would find
    // the parameter file in use (and the lock held by its own thread).
    if (RegionalCallRunning()) {
        const std::string message = "CA服务程序正在运行，请稍后再试。";
        svcbase::LogMessage("[CallSHCAServ]" + message);
        params = globalvars::GetBaseFuncs()->SetParamValue("", "ResultMsgStr", message);
        return false;
    }
    std::lock_guard lock(RegionalCallMutex());
    RegionalCallScope running;
    auto funcs = globalvars::GetBaseFuncs();
    const std::string folder = RegionalFolder();
    const std::string ini = folder + "CAParam.ini";
    std::string program = folder + "Sallowen";
    if (!winsys::FileExists(program)) program += ".exe";
    // The parameter file carries the PIN during a call: it is private, and
    // the PIN is erased again as soon as the program has ended.
    winsys::ForceDirectories(folder);
    if (!winsys::FileExists(ini)) std::ofstream(ini).close();
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    std::string init = withPin ? funcs->SetParamValue(extraInit, "UserPIN", pin_) : extraInit;
    funcs->WriteIniString(ini, "CONFIG", "initParam", init);
    funcs->WriteIniString(ini, "CONFIG", "InParam", params);
    // An answer left by an earlier call must not pass for this call's.
    funcs->WriteIniString(ini, "CONFIG", "Return", "");
    funcs->WriteIniString(ini, "CONFIG", "outParam", "");

    int result = 0;
    std::string message;
    if (!winsys::FileExists(program)) {
        message = program + "不存在。";
        result = -3;
    } else {
        std::string why;
        winsys::ProcessId pid = winsys::StartProcess(program, {std::to_string(mode)}, folder, &why);
        if (pid < 0) {
            message = "创建进程失败。";
            result = -1;
        } else {
            int exitCode = 0;
            switch (WaitProcessingEvents(pid, RegionalTimeout(), exitCode)) {
            case winsys::WaitStatus::Exited: result = exitCode < 0 ? 0 : exitCode; break;
            case winsys::WaitStatus::Timeout:
                // A program that hangs is ended, not left running with the PIN.
                winsys::KillProcess(pid);
                winsys::WaitProcess(pid, 5000);
                message = "程序等待超时，超时时间2分钟。";
                result = -4;
                break;
            case winsys::WaitStatus::Failed:
                message = "等待进程失败。";
                result = -2;
                break;
            }
        }
    }
    funcs->WriteIniString(ini, "CONFIG", "initParam", "");
    funcs->WriteIniString(ini, "CONFIG", "InParam", "");
    if (result >= -4 && result <= -1) {
        svcbase::LogMessage("[CallSHCAServ]" + message);
        params = funcs->SetParamValue("", "ResultMsgStr", message);
        return false;
    }
    params = winsys::ReplaceAll(funcs->ReadIniString(ini, "CONFIG", "outParam", ""), "\\r\\n", "\r\n");
    return funcs->ReadIniString(ini, "CONFIG", "Return", "") == "0";
}

int TSHCAManager::VeryPassWord(const std::string& password) {
    svcbase::MethodTrace trace("TSHCAManager.VeryPassWord");
    if (!UseCA()) return 0;
    auto started = std::chrono::steady_clock::now();
    int result = -1;
    try {
        // A check asked for while a call runs is refused below; it leaves
        // the running call's PIN alone.
        if (!RegionalCallRunning()) pin_ = password;
        auto funcs = globalvars::GetBaseFuncs();
        std::string params = funcs->SetParamValue("", "UserPIN", password);
        if (CallSHCAServ(3, params, true)) {
            result = 0;
        } else {
            std::string msg = funcs->GetParamValue(params, "ResultMsgStr");
            svcbase::LogMessage("[TSHCAManager.VeryPassWord]" + msg);
            errors_->SetError(1, msg);
            lastCode_ = RegionalCode(funcs->GetParamValue(params, "LastCode"));
        }
    } catch (const std::exception& e) {
        errors_->SetError(svc::err::kUnexpected, std::string("[TSHCAManager.VeryPassWord]") + e.what());
    }
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                       .count();
    svcbase::DebugLog("securitySHCAConsume=" + std::to_string(ms));
    return result;
}

std::string TSHCAManager::GetCANumber() {
    if (!UseCA()) return globalvars::GetSysConfig()->GetFakeCANumber();
    auto funcs = globalvars::GetBaseFuncs();
    std::string params = funcs->SetParamValue("", "UserPIN", pin_);
    if (CallSHCAServ(2, params, true)) return funcs->GetParamValue(params, "CAXLH");
    std::string msg = funcs->GetParamValue(params, "ResultMsgStr");
    svcbase::LogMessage("[TSHCAManager.GetCANumber]" + msg);
    errors_->SetError(1, msg);
    return {};
}

std::string TSHCAManager::GetOverDate() {
    auto agent = globalvars::GetKjywrInfo();
    if (!UseCA() || !agent || agent->GetSBMS() != 1) return {};
    auto funcs = globalvars::GetBaseFuncs();
    std::string params = funcs->SetParamValue("", "UserPIN", pin_);
    if (CallSHCAServ(5, params, true)) {
        std::string date = funcs->GetParamValue(params, "CADate");
        return date.empty() ? date : date.substr(0, date.size() - 1);
    }
    std::string msg = funcs->GetParamValue(params, "ResultMsgStr");
    svcbase::LogMessage("[TSHCAManager.GetOverDate]" + msg);
    errors_->SetError(1, msg);
    return {};
}

bool TSHCAManager::RemindOverDate() {
    if (!UseCA()) return false;
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (!agent || agent->GetSBMS() == 0) return false;
        std::string d = GetOverDate();
        auto part = [&](size_t at, size_t n) {
            int64_t v = 0;
            return d.size() >= at + n && winsys::TryStrToInt64(d.substr(at, n), v) ? static_cast<int>(v) : 0;
        };
        int y = part(0, 4), mo = part(4, 2), da = part(6, 2), h = part(8, 2), mi = part(10, 2), s = part(12, 2);
        if (y == 0 && mo == 0 && da == 0 && h == 0 && mi == 0 && s == 0) return false;
        svcbase::TDateTime date = 0;
        if (!svcbase::TryEncodeDate(y, mo, da, date)) return false;
        return date + svcbase::EncodeTime(h, mi, s) < svcbase::Now();
    } catch (const std::exception&) {
        if (auto ui = globalvars::GetUIService()) ui->ShowMessage("证书过期提醒出错。");
        return false;
    }
}

bool TSHCAManager::GetRemindFlag() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) return false;
    auto funcs = globalvars::GetBaseFuncs();
    auto pm = globalvars::GetPlatformManager();
    std::string file = pm->GetSubAppUserConfigFile(globalvars::GetSubAppInfo()->GetCode());
    std::string v = funcs->ReadIniString(file, "SysConfig", "SHCARember" + std::to_string(agent->GetKJYWRID()), "9");
    if (v != "9") return v == "1";
    return funcs->ReadIniString(file, "SysConfig", "SHCARember" + agent->GetDZBSZH(), "0") == "1";
}

bool TSHCAManager::GetDebugModel() {
    std::string file = globalvars::GetSubAppInfo()->GetUserDataPath() + "Test.ini";
    return winsys::AsciiLower(globalvars::GetBaseFuncs()->ReadIniString(file, "CAFuncs", "Encrypt", "true")) != "true";
}

bool TSHCAManager::Encrypt(const std::string& source, const std::string& target) {
    svcbase::MethodTrace trace("TSHCAManager.Encrypt");
    try {
        auto funcs = globalvars::GetBaseFuncs();
        std::string init = funcs->SetParamValue("", "RevenueEncCertFile", GetCARule());
        std::string params = funcs->SetParamValue(funcs->SetParamValue("", "SourceFile", source), "TargetFile", target);
        if (CallSHCAServ(0, params, true, init)) return true;
        std::string msg = funcs->GetParamValue(params, "ResultMsgStr");
        svcbase::LogMessage("[TSHCAManager.Encrypt]" + msg);
        errors_->SetError(1, msg);
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSHCAManager.Encrypt]") + e.what());
        return false;
    }
}

std::string TSHCAManager::GetCARule() {
    auto agent = globalvars::GetKjywrInfo();
    const int kjywrid = agent ? agent->GetKJYWRID() : -1;
    const std::string file = RegionalFolder() + "SHPub.cer";
    auto conn = globalvars::GetDKDJConnection();
    std::string certificate;
    auto q = conn->NewQuery();
    if (q->OpenSQL("SELECT GZXX FROM PZB_NEW WHERE LXID = ? AND KJYWRID = ?", {std::string("shcaGz"), int64_t(kjywrid)}) &&
        !q->Eof()) {
        nlohmann::json j = nlohmann::json::parse(q->GetFields()->GetField(0)->AsString(), nullptr, false);
        if (j.is_object() && j.contains("content") && j["content"].is_string()) certificate = j["content"];
    } else {
        auto old = conn->NewQuery();
        if (!old->OpenSQL("SELECT XMLWJ FROM PZB WHERE LXID = ? AND KJYWRID = ? AND GXSJ IN "
                          "(SELECT MAX(GXSJ) FROM PZB WHERE LXID = ? AND KJYWRID = ?)",
                          {std::string("1030"), int64_t(kjywrid), std::string("1030"), int64_t(kjywrid)})) {
            svcbase::LogMessage(svcbase::Format("查询企业[%d]的[%s]类型信息出错，请检查！", kjywrid, "1030"));
            return {};
        }
        if (!old->Eof()) {
            pugi::xml_document doc;
            std::string xml = old->GetFields()->GetField(0)->AsString();
            if (doc.load_buffer(xml.data(), xml.size()))
                certificate = doc.document_element().child("Record").child_value("Certificate");
        }
    }
    if (certificate.empty()) {
        if (winsys::FileExists(file)) return file;
        svcbase::LogMessage(svcbase::Format("企业[%d]的[%s]类型信息不存在，请检查！", kjywrid, "1030"));
        return {};
    }
    winsys::ForceDirectories(RegionalFolder());
    if (!winsys::WriteFileAtomic(file, certificate)) return {};
    return file;
}

int TSHCAManager::SavePassWord() {
    svcbase::MethodTrace trace("TSHCAManager.SavePassWord");
    if (!UseCA()) return 0;
    try {
        if (pin_.empty()) {
            errors_->SetError(1, "CA密码为空。");
            return -1;
        }
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
        const int64_t kjywrid = agent->GetKJYWRID();
        const std::string number = GetCANumber();
        auto conn = globalvars::GetDKDJConnection();
        {
            svcbase::TOwnedTransaction tx(conn.get(), "TSHCAManager.SavePassWord");
            auto q = conn->NewQuery();
            if (!q->OpenSQL("SELECT 1 FROM SHCAXXB WHERE KJYWRID = ?", {kjywrid})) {
                errors_->SetError(1, "SHCAXXB查询失败。");
                return -1;
            }
            const bool exists = !q->Eof();
            q->Close();
            auto cmd = conn->NewCommand();
            bool ok = exists ? cmd->ExecSQL("UPDATE SHCAXXB SET CAPSD = ?, CAXLH = ? WHERE KJYWRID = ?",
                                            {SealPassword(pin_), number, kjywrid})
                             : cmd->ExecSQL("INSERT INTO SHCAXXB(KJYWRID, CAPSD, CAXLH) VALUES(?, ?, ?)",
                                            {kjywrid, SealPassword(pin_), number});
            if (!ok) {
                errors_->SetError(1, "更新上海CA信息表失败。");
                return -1;
            }
            tx.Commit();
        }
        globalvars::GetPlatformManager()->NotifyTableChange("SHCAXXB", agent->GetDJXH(), agent->GetKJYWRID(),
                                                            agent->GetSWDJZH(), "", "FULL");
        return 0;
    } catch (const std::exception& e) {
        errors_->SetError(svc::err::kUnexpected, std::string("[TSHCAManager.SavePassWord]") + e.what());
        return -1;
    }
}

int TSHCAManager::ResetPassWord(const std::string& oldPassword, const std::string& newPassword) {
    svcbase::MethodTrace trace("TSHCAManager.ResetPassWord");
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
        std::string stored;
        bool failed = false;
        if (!ReadStoredPassword(stored, failed)) {
            errors_->SetError(1, "数据库里当前企业的CA密码不存在。");
            return -1;
        }
        if (stored != oldPassword) {
            errors_->SetError(1, "旧密码和数据库中的不匹配。");
            return -1;
        }
        if (VeryPassWord(newPassword) != 0) {
            errors_->SetError(1, "新密码CA校验不通过。");
            return -1;
        }
        auto conn = globalvars::GetDKDJConnection();
        {
            svcbase::TOwnedTransaction tx(conn.get(), "TSHCAManager.ResetPassWord");
            if (!conn->NewCommand()->ExecSQL("UPDATE SHCAXXB SET CAPSD = ? WHERE KJYWRID = ?",
                                             {SealPassword(newPassword), int64_t(agent->GetKJYWRID())})) {
                errors_->SetError(1, "更新上海CA信息表失败!");
                return -1;
            }
            tx.Commit();
        }
        pin_ = newPassword;
        globalvars::GetPlatformManager()->NotifyTableChange("SHCAXXB", agent->GetDJXH(), agent->GetKJYWRID(),
                                                            agent->GetSWDJZH(), "", "FULL");
        return 0;
    } catch (const std::exception& e) {
        errors_->SetError(svc::err::kUnexpected, std::string("[TSHCAManager.ResetPassWord]") + e.what());
        return -1;
    }
}

void TSHCAManager::ConvertErrorMsg() {
    const std::string crlf = "\r\n";
    std::string text;
    switch (static_cast<unsigned>(lastCode_)) {
    case 0x82040053u:
    case 0x82040000u:
    case 0x82040035u:
        text = std::string("url=CA证书初始化失败，请尝试以下解决方法：") + crlf +
               " 1、确认CA证书是否与电脑连接，若已连接请尝试更换一个USB接口；" + crlf +
               " 2、确认电脑上是否只连接了一个CA证书，若有多个请拔除多余的证书；" + crlf +
               " 3、请下载安装最新版本的证书驱动，点击下载；" + crlf + " 4、如仍有问题，请拨打服务热线" +
               kRegionalHotline + "。hplSufix=点击下载=" + kRegionalDriverUrl;
        break;
    case 0x82040037u:
    case 0x82040003u:
        text = std::string("您输入的CA证书密码不正确，请尝试以下解决方法：") + crlf + " 1、确认密码是否正确，如大小写；" +
               crlf + " 2、确认插入的CA证书是否为当前企业的证书；" + crlf + " 3、如仍有问题，请拨打服务热线" +
               kRegionalHotline + "。";
        break;
    case 9999999u:
        text = std::string("url=当前插入的CA未检测到驱动程序，请先安装CA驱动程序") + crlf +
               "请您从上海市数字证书认证中心选择对应CA驱动下载。hplSufix=上海市数字证书认证中心=" + kRegionalDriverUrl;
        break;
    case 0x82040054u: text = "密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。"; break;
    default:
        text = std::string("url=CA证书初始化失败，请尝试以下解决方法：") + crlf +
               " 1、请下载安装最新版本的证书驱动，点击下载；" + crlf + " 2、如仍有问题，请拨打服务热线" +
               kRegionalHotline + "。hplSufix=点击下载=" + kRegionalDriverUrl;
    }
    errors_->SetError(1, text);
}

bool TSHCAManager::CAVerify(svc::IKjywrInfo* agent, svc::IProgressView* progress) {
    auto config = globalvars::GetSysConfig();
    if (!UseCA() || !config->GetNeedCheckCA()) return true;
    if (GetCARule().empty()) {
        errors_->SetError(1, "请在申报设置信息获取中获取最新规则文件。");
        return false;
    }
    if (!viewer_) {
        const char* text = "系统错误，CA校验未初始化，请联系服务提供商。";
        svcbase::LogMessage(std::string("TSHCAManager.CAVerify FViewer = nil，提示：") + text);
        errors_->SetError(1, text);
        return false;
    }
    std::string password;
    if (GetRemindFlag()) {
        bool failed = false;
        ReadStoredPassword(password, failed);
    }
    if (viewer_->Execute(agent, password) == -1) {
        errors_->Clear();
        return false;
    }
    int r;
    {
        RegionalProgress view(progress, "正在进行CA校验，请稍后...");
        r = VeryPassWord(password);
    }
    if (r != 0) {
        ConvertErrorMsg();
        return false;
    }
    return SavePassWord() == 0;
}

bool TSHCAManager::IdentifyVerify(svc::IKjywrInfo* agent, svc::IProgressView* progress) {
    auto started = std::chrono::steady_clock::now();
    identityVerified_ = false;
    bool result = false;
    try {
        if (!globalvars::GetSysConfig()->GetNeedIdentityVerify()) {
            identityVerified_ = true;
            return true;
        }
        nlohmann::ordered_json j;
        j["nsrsbh"] = agent->GetKJYWRBM();
        j["dzbszhh"] = agent->GetDZBSZH();
        const std::string number = GetCANumber();
        j["caxlh"] = number;
        auto net = globalvars::GetNetManagerJson();
        auto info = net ? net->NewNetInfo("J043") : svc::Ref<svc::INetInfo>();
        RegionalProgress view(progress, "正在进行身份验证，请稍候...");
        if (!info) throw std::runtime_error("创建JSON网络管理接口失败！");
        info->SetRequestText(j.dump());
        if (net->HttpPost(info.get()) == -1) {
            errors_->Assign(net->GetLastError().get());
        } else {
            nlohmann::json a = nlohmann::json::parse(info->GetResponseText(), nullptr, false);
            result = a.is_object() && a.value("type", "") == "SUCCESS";
            identityVerified_ = result;
            if (result) verifiedCANumber_ = number;
        }
    } catch (const std::exception& e) {
        errors_->SetError(svc::err::kUnexpected, std::string("[TSHCAManager.IdentifyVerify]") + e.what());
    }
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                       .count();
    svcbase::DebugLog("securityIdentifyConsume=" + std::to_string(ms));
    return result;
}

int TSHCAManager::SecurityCheck(svc::IKjywrInfo* agent, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSHCAManager.SecurityCheck");
    if (!agent) {
        svcbase::LogMessage("TSHCAManager.SecurityCheck AKJYWR = nil，提示：参数传入异常。");
        errors_->SetError(1, "参数传入异常。");
        return -1;
    }
    RegionalAgentSwap swap(agent);
    if (!CAVerify(agent, progress)) return -1;
    SavePassWord();
    return IdentifyVerify(agent, progress) ? 0 : 1;
}

int TSHCAManager::SecurityCheckWhenRegiste(svc::IKjywrInfo* agent, const std::string& password,
                                           svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSHCAManager.SecurityCheckWhenRegiste");
    if (!agent || password.empty()) {
        // The password itself never reaches the log.
        svcbase::LogMessage(svcbase::Format("TSHCAManager.SecurityCheckWhenRegiste AKJYWR为空【%s】或APrivateKey【%s】，提示：%s",
                                            agent ? "否" : "是", password.empty() ? "空" : "******", "参数异常。"));
        errors_->SetError(1, "参数异常。");
        return -1;
    }
    RegionalAgentSwap swap(agent);
    int r;
    {
        RegionalProgress view(progress, "正在校验CA密码，请稍候...");
        r = VeryPassWord(password);
    }
    if (r == 0) return IdentifyVerify(agent, progress) ? 0 : 1;
    ConvertErrorMsg();
    return r;
}

}  // namespace globevault

namespace globevault {
namespace {
// Callers reach the manager through the service factory by its GUID.
svcbase::ServiceUnit<svc::ISHCAManager, TSHCAManager> gRegionalCAManagerUnit;
}  // namespace
}  // namespace globevault
