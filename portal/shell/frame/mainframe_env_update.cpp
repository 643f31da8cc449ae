// Usage records and the environment updater's registration and proxy.
#include "portal/shell/frame/mainframe_env_update.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/scrambler.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {

std::vector<std::string> g_openRecords;
bool g_baseRecordOpen = false;
std::function<void(int)> g_pause = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, ms - static_cast<int>(t.elapsed()));
};

std::string TavrinText() { return orvix::ISRunAtTavrin() ? "True" : "False"; }

std::string ProductParams(const std::string& appCode) {
    std::string p = portal::SetFuncParamsValue("", "subAppCode", appCode);
    const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(appCode);
    p = portal::SetFuncParamsValue(p, "AppVer", info ? info->version : std::string());
    p = portal::SetFuncParamsValue(p, "ProductCaption", info ? info->appName : std::string());
    return portal::SetFuncParamsValue(p, "IsOnTavrin", TavrinText());
}

std::string ProductCodeOf(const std::string& appCode) {
    const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(appCode);
    return info ? info->productCode : std::string();
}

std::string RecordText(const std::string& qysbh, const std::string& product, const std::string& params) {
    // The parameters are a parameter text themselves: kept whole.
    return "qysbh=" + qysbh + ";productcode=" + product + ";params=" + winsys::ReplaceAll(params, ";", "&lim%") + ";";
}

}  // namespace

void SetEnvUpdatePause(std::function<void(int)> pause) { g_pause = std::move(pause); }

bool EnvUpdateEnabled() { return orvix::GetSysConfigParam("SysCofig", "NeedInstallerOrvixEnvUpdate", "1") == "1"; }

const std::vector<std::string>& OpenUsageRecords() { return g_openRecords; }

void ResetBaseUsageFlag() { g_baseRecordOpen = false; }

void TrackFuncUsage(const std::string& code, bool end, bool product) {
    if (!EnvUpdateEnabled()) return;
    auto env = orvix::GetOrvixEnvUpdateObject();
    if (!env) return;
    const std::string qysbh = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
    const auto bar = code.find('|');
    const std::string appPart = winsys::Trim(code.substr(0, bar));
    const std::string viewPart = bar == std::string::npos ? std::string() : winsys::Trim(code.substr(bar + 1));
    if (!g_baseRecordOpen) {
        const std::string params = ProductParams("01");
        env->ProductStart(qysbh, orvix::GetBaseAppProductCode(), params);
        g_openRecords.push_back(RecordText(qysbh, orvix::GetBaseAppProductCode(), params));
        g_baseRecordOpen = true;
    }
    if (product) {
        const std::string productCode = ProductCodeOf(appPart);
        const std::string params = ProductParams(appPart);
        const std::string record = RecordText(qysbh, productCode, params);
        if (end) {
            env->ProductEnd(qysbh, productCode, params);
            for (auto it = g_openRecords.begin(); it != g_openRecords.end(); ++it)
                if (*it == record) {
                    g_openRecords.erase(it);
                    break;
                }
        } else {
            env->ProductStart(qysbh, productCode, params);
            g_openRecords.push_back(record);
        }
        return;
    }
    auto send = [&](const std::string& productCode, const std::string& funcCode, const std::string& params) {
        if (end) env->FunctionEnd(qysbh, productCode, funcCode, params);
        else env->FunctionStart(qysbh, productCode, funcCode, params);
    };
    const std::string funcCode = orvix::ConvertToFuncCode(appPart);
    if (const TFuncConfig* f = GetAppContainer().GetFuncConfig(funcCode)) {
        std::string p = portal::SetFuncParamsValue("", "subAppCode", f->AppCode);
        p = portal::SetFuncParamsValue(p, "AuthModule", f->ModuleCode);
        p = portal::SetFuncParamsValue(p, "PageCaption", f->FuncName);
        p = portal::SetFuncParamsValue(p, "Title", f->Display);
        p = portal::SetFuncParamsValue(p, "IsOnTavrin", TavrinText());
        send(ProductCodeOf(f->AppCode), funcCode, p);
    } else if (!viewPart.empty() || !basalt::GetpSubAppInfo(appPart)) {
        const std::string app2 = appPart.substr(0, 2);
        std::string p = portal::SetFuncParamsValue("", "subAppCode", app2);
        if (const TAppViewEntity* view = GetAppContainer().GetAppViewEntity(appPart + "|" + viewPart))
            p = portal::SetFuncParamsValue(p, "AuthModule", view->ViewModuleCode);
        p = portal::SetFuncParamsValue(p, "PageCaption", appPart);
        p = portal::SetFuncParamsValue(p, "ChannelView", appPart.size() > 3 ? appPart.substr(3) : std::string());
        p = portal::SetFuncParamsValue(p, "IsOnTavrin", TavrinText());
        send(ProductCodeOf(app2), appPart, p);
    } else {
        send(ProductCodeOf(appPart), appPart, ProductParams(appPart));
    }
}

void EndTabUsage(const std::vector<std::string>& tabCodes) {
    if (!EnvUpdateEnabled() || !orvix::GetOrvixEnvUpdateObject()) return;
    for (auto it = tabCodes.rbegin(); it != tabCodes.rend(); ++it) {
        if (it->empty()) continue;
        TrackFuncUsage(*it, true, false);
        g_pause(30);
    }
}

void EndAllUsage() {
    auto env = orvix::GetOrvixEnvUpdateObject();
    if (!EnvUpdateEnabled() || !env) {
        g_openRecords.clear();
        return;
    }
    for (auto it = g_openRecords.rbegin(); it != g_openRecords.rend(); ++it) {
        const std::string params = winsys::ReplaceAll(portal::GetFuncParamsValue(*it, "params"), "&lim%", ";");
        env->ProductEnd(portal::GetFuncParamsValue(*it, "qysbh"), portal::GetFuncParamsValue(*it, "productcode"),
                        params);
        g_pause(30);
    }
    g_openRecords.clear();
    g_pause(100);
}

void EndUsageOnClose(const std::vector<std::string>& tabCodes) {
    if (!EnvUpdateEnabled() || !orvix::GetOrvixEnvUpdateObject()) return;
    EndTabUsage(tabCodes);
    EndAllUsage();
    g_pause(500);
}

void WriteOrvixServiceStartUpOrvixEnvUpdate() {
    try {
        const std::string drive = winsys::SystemDrive();
        const std::string file = drive + "\\Corvane\\OrvixEnvUpdate\\OrvixService.cfg";
        winsys::ForceDirectories(winsys::ExtractFileDir(winsys::ToNativePath(file)));
        const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
        if (!winsys::IniFile(winsys::ToNativePath(file))
                 .WriteString("OrvixUpdateInfo", drive + "\\Corvane\\EnvUpdate\\Wintergap.exe",
                              "ProductID=07320100010000;updateTime=" + now))
            throw std::runtime_error("写入失败");
    } catch (const std::exception& e) {
        LogDebugText(std::string("WriteOrvixServiceStartUpOrvixEnvUpdate 写文件出现异常, err :") + e.what());
    }
}

void SetEnvUpdateProxy() {
    auto env = orvix::GetOrvixEnvUpdateObject();
    if (!env) return;
    winsys::IniFile user(winsys::ToNativePath(orvix::GetAppPath() + "AppComs/Main/UserConfig.ini"));
    const std::string enable = user.ReadString("NetWork", "ProxyEnable", "0");
    const std::string mode = user.ReadString("NetWork", "ProxyMode", "0");
    const std::string server = user.ReadString("NetWork", "ProxyServer", "");
    const std::string port = user.ReadString("NetWork", "ProxyPort", "80");
    const std::string author = user.ReadString("NetWork", "ProxyAuthor", "0");
    const std::string name = user.ReadString("NetWork", "ProxyUser", "");
    std::string password = user.ReadString("NetWork", "ProxyPassword", "");
    if (password.rfind("(*)", 0) == 0) {
        try {
            password = ciphers::DecryptStr(password.substr(3, 255));
        } catch (const std::exception&) {
            password.clear();
        }
    }
    // The password itself never reaches the log.
    LogDebugText("=== GetOrvixEnvUpdateObject.SetProxy:user:" + name + ",pwd:" + (password.empty() ? "" : "******") +
                 ",proxyUrl:" + server + ",proxyEnable:" + enable + ", author:" + author);
    auto asBool = [](const std::string& v) { return winsys::SameText(v, "true") || v == "1" || v == "-1"; };
    env->SetProxy(server, name, password, winsys::StrToIntDef(mode, 0), winsys::StrToIntDef(port, 80), asBool(enable),
                  asBool(author));
}

void InitEnvUpdate(const std::string& areaCode) {
    if (!EnvUpdateEnabled()) return;
    auto env = orvix::GetOrvixEnvUpdateObject();
    if (!env) return;
    env->Initialize(portal::SetFuncParamsValue("", "AreaCode", areaCode));
    WriteOrvixServiceStartUpOrvixEnvUpdate();
    SetEnvUpdateProxy();
}

}  // namespace harrowport
