// Services the company flows reach besides the hub: the operator manager,
// the code dictionaries, the regional CA manager, the factory's shared values, the hot-spot
// collector, and the area-code tests the flows share.
#pragma once
#include <string>

#include "contracts/services/czy_manager.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/shared_values.h"
#include "contracts/services/shca_manager.h"
#include "subapp/services/codedict/code_dict_service_intf.h"

namespace helmforge {

// Empty (after a log line) when the service cannot be had.
svc::Ref<svc::ICZYManager> GetCZYManager();
svc::Ref<svc::IDKDJManager> GetDKDJManager();
svc::Ref<svc::ICodeDictService> GetCodeDictService();
// The regional CA manager (Shanghai's certificate check).
svc::Ref<svc::ISHCAManager> GetSHCAManager();
svc::Ref<svc::ISharedValues> SharedValues();

// Records a hot-spot value; nothing when the collector is missing.
void RecordHotSpot(const std::string& key, const std::string& value);

// The shared value that hands a company registered in the registration
// guide over to the login.
inline constexpr const char* kSystemLogined = "System_Logined";

// Another program started the sub-application with a ticket ("1" of the
// ticket-start flag).
bool IsTicketStart();

bool IsShanghai(const std::string& areaCode);   // "31" or "3100"
bool IsBeijing(const std::string& areaCode);    // "11" or "1100"

// Milliseconds since an arbitrary start (for elapsed-time records).
long long NowMs();

}  // namespace helmforge
