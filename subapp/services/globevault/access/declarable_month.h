// When an income month may be declared: from the first day of the month
// after it (of the month itself where the current month may be declared).
// The network sending, the export of a declaration file and the void all
// ask it, so that no way of declaring takes a month the others refuse.
#pragma once
#include <string>

namespace globalvars {

// The first day on which the month "YYYYMM" may be declared, "YYYY年MM月DD日".
std::string DeclarableFromText(const std::string& sdyf, bool canDeclareCurrent);

// Empty when the month may be declared in the current month dqyf; else why
// not (kjyf is the latest month that may be) and from which day it may.
std::string IncomeMonthRefusal(const std::string& sdyf, const std::string& dqyf, const std::string& kjyf,
                               bool canDeclareCurrent);

// The same for the declaration state's current month and the system
// configuration.
std::string IncomeMonthRefusal(const std::string& sdyf);

}  // namespace globalvars
