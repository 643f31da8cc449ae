// Department declaration of the withholding agent: a company declaring
// several times a month in batches gives each batch a department number and
// name. The save checks every rule before it changes the agent, so a refused
// save leaves the agent as it was.
#pragma once
#include <string>

#include "contracts/services/kjywr_info.h"

namespace pierdeck::settings {

struct DeptSave {
    bool ok = false;
    std::string field;     // "BMBH", "BMMC", "FBMSBSFQY" or empty
    std::string message;   // never empty on failure
};

inline constexpr char kDeptNotFiled[] = "本企业未办理分部门申报备案，不能修改分部门申报设置。";

// Switches department declaration on (with the number and name) or off and
// saves the agent.
DeptSave DealBMXX(svc::IKjywrInfo* agent, bool on, const std::string& name, const std::string& number);

// The company title the portal shows after a save.
std::string DeptCompanyTitle(svc::IKjywrInfo* agent);

}  // namespace pierdeck::settings
