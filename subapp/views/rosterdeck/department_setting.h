// The department declaration settings of a company: the checks of the
// department number and name, the number kept unique among the company's
// departments, and the save through the company service. Plain C++.
#pragma once
#include <string>

#include "contracts/services/kjywr_info.h"
#include "subapp/views/rosterdeck/registe_checks.h"

namespace rosterdeck {

inline constexpr const char* kBMBHHint = "请输入3位以内数字，如: 1，101";
inline constexpr const char* kBMMCHint = "请输入10位以内汉字、数字、字母";

namespace field {
inline constexpr const char* kBMBH = "BMBH";
inline constexpr const char* kBMMC = "BMMC";
}  // namespace field

struct TDepartmentInput {
    bool enabled = true;
    std::string number, name;   // as typed; a hint text counts as empty
};

// Number: 1 to 3 digits; name: at most 10 bytes of GBK. Valid when switched
// off.
TInputError CheckDepartmentInput(const TDepartmentInput& in);

// Another department of the same company (same number, recorded for
// department declaration, in the same state) already uses the number. The
// company's own row keeps its number.
TInputError CheckDepartmentUnique(svc::IKjywrInfo* company, const TDepartmentInput& in);

// Checks, saves through the company service and refreshes the frame's
// company caption; "部门设置成功。" is shown on success. A refusal of the
// service comes back with its text.
TInputError SaveDepartment(svc::IKjywrInfo* company, const TDepartmentInput& in);

}  // namespace rosterdeck
