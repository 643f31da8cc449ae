// Withholding-system manager: database upgrade by version and the tuning
// statements of large installations.
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"

namespace helmforge {

bool TDKDJManager::ExecuteDBUpgrade() {
    return Frame("ExecuteDBUpgrade", false, [&] { NotProvided(Err(), "数据库升级"); return false; });
}
void TDKDJManager::ReSetDatabaseParams() {}
bool TDKDJManager::DoExecuteDBUpgrade(const std::string&, const std::string&) { return false; }
void TDKDJManager::GetDKDJVersion(std::string& version) { version = "0"; }

}  // namespace helmforge
