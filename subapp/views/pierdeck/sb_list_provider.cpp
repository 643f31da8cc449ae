// Declared months by report kind over the declaration state service.
#include "subapp/views/pierdeck/sb_list_provider.h"

#include "contracts/services/declare_info.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace pierdeck {

void TSBListProvider::MonthList(std::set<std::string>& months, const std::string& reportKind) const {
    auto records = globalvars::GetSBInfo()->GetDeclareInfos();
    for (int i = 0; records && i < records->GetCount(); ++i)
        if (auto r = records->GetDeclareInfo(i); r && r->GetBBLB() == reportKind) months.insert(r->GetSDYF());
}

bool TSBListProvider::MonthDeclared(const std::string& month, const std::string& reportKind) const {
    std::set<std::string> months;
    MonthList(months, reportKind);
    return months.count(month) != 0;
}

}  // namespace pierdeck
