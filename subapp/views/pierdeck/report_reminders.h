// The reminders the main view gives once per company, month and kind when
// the clerk opens the sub-application in the month after the income month:
// incomes filled but not declared successfully ("WSBCGTX"), and a declared
// month with tax not yet paid ("WJKCGTX"), the latter judged per report kind
// so that one paid report does not hide another one unpaid. Each reminder
// shown is recorded in YWTX. Plain C++ over the withholding database.
#pragma once
#include <functional>
#include <string>

namespace pierdeck {

inline constexpr const char* kReminderNotDeclared = "WSBCGTX";
inline constexpr const char* kReminderNotPaid = "WJKCGTX";

// Checks the month ("YYYYMM") of the current company and tells the user
// through show (the user-interface service when empty). Which reminder was
// shown: kReminderNotDeclared, kReminderNotPaid or "" for none.
std::string ShowWSBCGWJKCGTX(const std::string& month, std::function<void(const std::string&)> show = {});

}  // namespace pierdeck
