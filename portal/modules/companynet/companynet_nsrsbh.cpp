// A company's change of taxpayer number (see header).
#include "portal/modules/companynet/companynet_nsrsbh.h"

#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {

namespace {
std::mutex g_hzLock;
// Made on first use: the module's wiring installs them while the module's
// files are still being initialised.
std::function<void()>& HzPumpStore() {
    static std::function<void()> pump;
    return pump;
}
std::function<void()>& HzCloseHostStore() {
    static std::function<void()> close;
    return close;
}
}  // namespace

void SetChangeNsrsbhWaitPump(std::function<void()> pump) {
    std::lock_guard<std::mutex> lock(g_hzLock);
    HzPumpStore() = std::move(pump);
}

void SetCloseHostFormHook(std::function<void()> close) {
    std::lock_guard<std::mutex> lock(g_hzLock);
    HzCloseHostStore() = std::move(close);
}

std::string ChangeNsrsbhToolFile() {
    std::string stored = basalt::GetAppPath() + "Rellowick/Rellowick.exe";
    if (winsys::FileExists(stored)) return stored;
    std::string bare = winsys::ChangeFileExt(stored, "");
    return winsys::FileExists(bare) ? bare : std::string();
}

std::vector<std::string> ChangeNsrsbhArguments(const std::string& appFolder, const std::string& oldNsrsbh,
                                               const std::string& newNsrsbh, const std::string& params) {
    std::vector<std::string> args = {"orvixpath=" + appFolder, "oldnsr=" + oldNsrsbh, "newnsr=" + newNsrsbh,
                                     "killorvix=1"};
    // Each item of the caller's string is one argument; an escaped ";"
    // inside a value stays a ";".
    std::vector<std::string> items;
    portal::SplitStrToList(params, items, ';');
    for (const std::string& item : items) args.push_back(winsys::ReplaceAll(item, "&lim%", ";"));
    return args;
}

int ChangeNsrsbh(const std::string& oldNsrsbh, const std::string& newNsrsbh, std::string& params) {
    std::string tool = ChangeNsrsbhToolFile();
    if (tool.empty()) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "换证工具不存在，无法进行换证！");
        return -1;
    }
    int exitCode = -1;
    try {
        std::string error;
        auto args = ChangeNsrsbhArguments(basalt::GetAppPath(), oldNsrsbh, newNsrsbh, params);
        winsys::ProcessId pid = winsys::StartProcess(tool, args, winsys::ExtractFileDir(tool), &error);
        if (pid < 0) {
            basalt::WriteLog("启动换证工具失败：" + error);
        } else {
            std::function<void()> pump;
            {
                std::lock_guard<std::mutex> lock(g_hzLock);
                pump = HzPumpStore();
            }
            while (true) {
                winsys::WaitStatus status = winsys::WaitProcess(pid, 100, &exitCode);
                if (status == winsys::WaitStatus::Exited) break;
                if (status == winsys::WaitStatus::Failed) {
                    exitCode = -1;
                    break;
                }
                if (pump) pump();
            }
        }
        if (exitCode != 0) {
            params = portal::SetFuncParamsValue(params, "ResultMsgStr", "启动换证工具失败！");
        } else {
            // The tool ends the portal itself (killorvix); the host form goes.
            std::function<void()> close;
            {
                std::lock_guard<std::mutex> lock(g_hzLock);
                close = HzCloseHostStore();
            }
            if (close) close();
        }
    } catch (const std::exception& e) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", e.what());
    }
    return exitCode;
}

int GetHistoryNsrsbhList(const std::string& nsrsbh, std::string& params) {
    TSimAdoQuery query;
    std::string error;
    if (!ExecSimAdoQuery("MainAppCon", "SELECT BZ FROM Orvix_QYKZXX WHERE QYSBH = ?1", query, error, true,
                         {sqldb::Value(nsrsbh)})) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "查询企业信息失败：" + error);
        return -1;
    }
    if (query.Eof()) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "没有查询到税号为[" + nsrsbh + "]的企业！");
        return -1;
    }
    std::string bz = query.FieldByName("BZ")->AsString();
    // The first 13 characters are a prefix; the numbers follow.
    std::string history;
    size_t chars = 0, at = 0;
    while (at < bz.size() && chars < 13) {
        unsigned char c = static_cast<unsigned char>(bz[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    if (chars < 13 || at >= bz.size()) return -1;
    history = winsys::ReplaceAll(winsys::Trim(bz.substr(at)), "->", ",");
    params = portal::SetFuncParamsValue(params, "NsrsbhList", history);
    return 0;
}

}  // namespace keelhub
