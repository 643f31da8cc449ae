#include "subapp/services/globevault/access/declarable_month.h"

#include <cstdio>

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace globalvars {

std::string DeclarableFromText(const std::string& sdyf, bool canDeclareCurrent) {
    int year = 0, month = 0;
    if (sdyf.size() != 6 || std::sscanf(sdyf.c_str(), "%4d%2d", &year, &month) != 2 || month < 1 || month > 12)
        return {};
    if (!canDeclareCurrent && ++month > 12) {
        month = 1;
        ++year;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d年%02d月01日", year, month);
    return text;
}

std::string IncomeMonthRefusal(const std::string& sdyf, const std::string& dqyf, const std::string& kjyf,
                               bool canDeclareCurrent) {
    if (sdyf < dqyf || (canDeclareCurrent && sdyf == dqyf)) return {};
    std::string text = "所得月份[" + sdyf + "]大于系统当前最大可申报月份[" + kjyf + "]，无法申报";
    const std::string from = DeclarableFromText(sdyf, canDeclareCurrent);
    if (!from.empty()) text += "。该月份自" + from + "起可以申报。";
    return text;
}

std::string IncomeMonthRefusal(const std::string& sdyf) {
    auto sb = GetSBInfo();
    auto config = GetSysConfig();
    return IncomeMonthRefusal(sdyf, sb ? sb->GetDQYF() : std::string(), sb ? sb->GetKJYF() : std::string(),
                              config && config->GetCanDeclareCurrentSDYF());
}

}  // namespace globalvars
