// The automatic CA certificate set-up (see auto_ca_setup.h).
#include "portal/modules/ca/auto_ca_setup.h"

#include <exception>
#include <mutex>

#include "platform/asynccalls/async_calls.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/cert_services.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"

namespace keelhub {
namespace {

constexpr size_t kFuncBufferBytes = 20480;

std::mutex g_runsLock;
// Every run started: released when the module goes, so none is cut short.
std::vector<asynccalls::IAsyncCall> g_runs;

TBaseAgencyMgr* AgencyObject(bool personal) {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    return company ? company->getObjectAs<TBaseAgencyMgr>(personal ? "GRDLXX" : "DLJGXX") : nullptr;
}

}  // namespace

bool IsAgencyTypeUser() {
    std::string target;
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        if (!basalt::GetSubAppUserConfigParam(code, "UserConfig", "AgencyType", "").empty()) {
            target = code;
            break;
        }
    }
    if (target.empty()) {
        const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
        if (!mp) return false;
        target = mp->appCode;
    }
    return basalt::GetSubAppUserConfigParam(target, "UserConfig", "AgencyType", "") == "1";
}

void GetAutoCASetNsrLst(std::vector<std::string>& list) {
    try {
        const std::string edition = basalt::GetAppVerTypeCode();
        if (edition == "10") {
            portal::TDataVO* company = basalt::GetCompanyInfoVO();
            list.push_back(company ? company->getStringParameter("QYSBH", "") : std::string());
        } else if (edition == "100" || IsAgencyTypeUser()) {
            if (TBaseAgencyMgr* agency = AgencyObject(false)) list.push_back(agency->GetCode());
        } else if (edition == "50") {
            std::vector<std::string> lines;
            if (TBaseAgencyMgr* personal = AgencyObject(true); personal && personal->GetCompanyList(lines))
                for (const auto& line : lines) list.push_back(portal::GetParamListValue(line, "nsrsbh"));
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("GetAutoCASetNsrLst 出现异常 err:") + e.what());
    }
}

int DoCallAutoCASet() {
    basalt::WriteDebugLog("begin call DoCallAutoCASet..");
    try {
        // The function must name an export in a module that is on disk.
        std::string exportName, moduleFile;
        if (!GetFuncConfigEntry(kAutoCaSetFuncCode, exportName, moduleFile)) return -1;
        std::vector<std::string> numbers;
        GetAutoCASetNsrLst(numbers);
        for (const std::string& nsrsbh : numbers) {
            std::string params = portal::SetParamListValue("", "NSRSBH", nsrsbh);
            basalt::WriteDebugLog(std::string("begin call ExecuteFuncEx funccode:[") + kAutoCaSetFuncCode +
                                  "],Param:" + params);
            std::vector<char> buffer(kFuncBufferBytes, '\0');
            std::string gbk = winsys::Utf8ToGbk(params);
            std::copy(gbk.begin(), gbk.end(), buffer.begin());
            int r = basalt::ExecuteFuncEx("", kAutoCaSetFuncCode, buffer.data(), buffer.size());
            buffer.back() = '\0';
            std::string answer = winsys::GbkToUtf8(buffer.data());
            if (r != 0) {
                basalt::WriteDebugLog(std::string("ExecuteFuncEx  funncode:") + kAutoCaSetFuncCode + " Err:" + answer);
                return -1;
            }
            basalt::WriteDebugLog(std::string("End call ExecuteFuncEx funccode:[") + kAutoCaSetFuncCode +
                                  "],Param:" + answer);
        }
        basalt::WriteDebugLog("End call DoCallAutoCASet..");
        return 0;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("DoCallAutoCASet 出现异常 err:") + e.what());
        return -1;
    }
}

void StartAutoSetHBLTCACert() {
    basalt::WriteDebugLog("begin Call StartAutoSetHBLTCACert..");
    asynccalls::IAsyncCall call = asynccalls::StartAsyncCall([] { return DoCallAutoCASet(); });
    {
        std::lock_guard<std::mutex> lock(g_runsLock);
        g_runs.push_back(std::move(call));
    }
    basalt::WriteDebugLog("End Call StartAutoSetHBLTCACert..");
}

void WaitAutoCASetRuns() {
    std::vector<asynccalls::IAsyncCall> runs;
    {
        std::lock_guard<std::mutex> lock(g_runsLock);
        runs.swap(g_runs);
    }
    for (auto& r : runs) r->Sync();
}

}  // namespace keelhub
