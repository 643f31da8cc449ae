// Module freeing, PATH additions, company IDs and background jobs of the shell.
#include "portal/shell/pubroutines/shell_env.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_services.h"

namespace harrowport {
namespace {

std::vector<std::string> PathEntries(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= value.size()) {
        size_t sep = value.find(':', start);
        if (sep == std::string::npos) sep = value.size();
        parts.push_back(value.substr(start, sep - start));
        start = sep + 1;
    }
    return parts;
}

std::string StripPathSeparators(const std::string& folder) {
    size_t a = folder.find_first_not_of(":;");
    if (a == std::string::npos) return {};
    size_t b = folder.find_last_not_of(":;");
    return folder.substr(a, b - a + 1);
}

}  // namespace

void FreeModuleDll(winsys::ModuleHandle module) {
    if (!module) return;
    try {
        if (auto freeProc = winsys::GetExportAs<int (*)()>(module, "FreeDLLProc")) freeProc();
        winsys::FreeModule(module);
    } catch (...) {
    }
}

void AddPathEnv(const std::string& folder) {
    std::string entry = StripPathSeparators(folder);
    if (entry.empty()) return;
    const char* cur = std::getenv("PATH");
    std::string value = cur ? cur : "";
    for (const std::string& e : PathEntries(value)) {
        if (e == entry) return;
    }
    value = value.empty() ? entry : value + ":" + entry;
    setenv("PATH", value.c_str(), 1);
}

void RemovePathEnv(const std::string& folder) {
    std::string entry = StripPathSeparators(folder);
    if (entry.empty()) return;
    const char* cur = std::getenv("PATH");
    if (!cur) return;
    std::string kept;
    bool removed = false;
    bool first = true;
    for (const std::string& e : PathEntries(cur)) {
        if (e == entry) {
            removed = true;
            continue;
        }
        if (!first) kept += ":";
        kept += e;
        first = false;
    }
    if (removed) setenv("PATH", kept.c_str(), 1);
}

void GetQyidByNsrsbh(const std::string& nsrsbh, bool agency, std::string& qyid) {
    qyid.clear();
    auto account = orvix::GetOrvixAccountImp();
    if (!account) {
        orvix::WriteDebugLog("GetQyidByNsrsbh: 未提供账户服务");
        return;
    }
    std::string params = portal::SetFuncParamsValue("", "qyType", agency ? "20" : "10");
    params = portal::SetFuncParamsValue(params, "nsrsbh", nsrsbh);
    std::string result;
    if (account->GetCompanyList(params, result) != 0) return;
    auto list = nlohmann::json::parse(result, nullptr, false);
    if (!list.is_array() || list.empty() || !list[0].is_object()) return;
    auto it = list[0].find("qyid");
    if (it != list[0].end() && it->is_string()) qyid = it->get<std::string>();
}

void BackgroundJobs::Add(std::function<int()> job) {
    auto call = asynccalls::StartAsyncCall(std::move(job));
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

void BackgroundJobs::Finish() {
    std::vector<asynccalls::IAsyncCall> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.swap(calls_);
    }
    for (auto& c : calls) c->CancelInvocation();
    for (auto& c : calls) c->Sync();
}

size_t BackgroundJobs::Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (auto& c : calls_) n += c->Finished() ? 0 : 1;
    return n;
}

BackgroundJobs& GetBackgroundAsyncCalls() {
    static BackgroundJobs jobs;
    return jobs;
}

}  // namespace harrowport
