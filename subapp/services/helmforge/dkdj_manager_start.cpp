// Withholding-system manager: the base-information start, the Brisavel
// adapter, the page size, the multiple sub-application test and the
// platform mode.
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"

namespace helmforge {

int TDKDJManager::InitBrisavelAdpter(int&) {
    return Frame("InitBrisavelAdpter", -1, [&] { NotProvided(Err(), "适配器初始化"); return -1; });
}
int TDKDJManager::InitDKDJBaseInfo(std::string&, svc::IProgressView*) {
    return Frame("InitDKDJBaseInfo", -1, [&] { NotProvided(Err(), "基础信息初始化"); return -1; });
}
void TDKDJManager::SetPageSize(int) {}
int TDKDJManager::GetPageSize() { return 1000; }
bool TDKDJManager::IsMultSubApp() { return false; }
int TDKDJManager::GetPlatformMode() { return 0; }

}  // namespace helmforge
