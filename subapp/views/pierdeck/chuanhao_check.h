// The cross-company data check of the main view's start: company codes that
// more than one company's declaration identifiers carry are reported to the
// hot-spot collection, and the current month's withholding report must be
// stored under the current company. A mismatch is logged (company name and
// code, identifier), reported as event "0100000002", and told to the user
// when asked. Plain C++ over the withholding database.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pierdeck {

// The company codes found under more than one company (the first query).
std::vector<std::string> SharedCompanyCodes();

// Runs both checks; true when the current month's record belongs to the
// current company (or there is nothing to check). With tellUser the user
// is told "系统异常，请重启软件后重试" on a mismatch (through show, the
// user-interface service when empty).
bool ChuanHaoProtection(bool tellUser, std::function<void(const std::string&)> show = {});

}  // namespace pierdeck
