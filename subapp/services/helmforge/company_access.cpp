// Accessors of the services the company flows use besides the hub.
#include "subapp/services/helmforge/company_access.h"

#include <chrono>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_locator.h"

namespace helmforge {
namespace {
svc::ICZYManager* g_czy = nullptr;
svc::ICodeDictService* g_dict = nullptr;
svc::IDKDJManager* g_dkdj = nullptr;
svc::ISHCAManager* g_shca = nullptr;
}  // namespace

svc::Ref<svc::ICZYManager> GetCZYManager() {
    return svcbase::GetService(g_czy, "创建操作员管理接口失败！", svcbase::AccessorFailure::Log, "[CZYManager]");
}

svc::Ref<svc::IDKDJManager> GetDKDJManager() {
    return svcbase::GetService(g_dkdj, "创建代扣代缴管理接口失败！", svcbase::AccessorFailure::Log, "[DKDJManager]");
}

svc::Ref<svc::ICodeDictService> GetCodeDictService() {
    return svcbase::GetService(g_dict, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Log, "[CodeDictService]");
}

svc::Ref<svc::ISHCAManager> GetSHCAManager() {
    return svcbase::GetService(g_shca, "创建上海CA管理接口失败！", svcbase::AccessorFailure::Log, "[SHCAManager]");
}

svc::Ref<svc::ISharedValues> SharedValues() {
    auto f = svcbase::GetServiceFactory();
    return f ? f->GetSharedValues() : svc::Ref<svc::ISharedValues>();
}

void RecordHotSpot(const std::string& key, const std::string& value) {
    if (auto r = svcbase::GetRDCJManager()) r->Record(key, value, 0);
}

bool IsTicketStart() { return !globalvars::GetPlatformManager()->GetStartParam("ticket").empty(); }

bool IsShanghai(const std::string& a) { return a == "31" || a == "3100"; }
bool IsBeijing(const std::string& a) { return a == "11" || a == "1100"; }

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace helmforge
