// ValidateCACompany's logic: the CA login check of one company through the
// process's CA common check, failing closed while that check is missing.
#pragma once
#include <string>

namespace keelhub {

// 0 no CA needed or the check passed, 1 the check failed (reason in the
// parameter text's ResultMsgStr), -1 cancelled.
int ValidateCACompanyRun(const std::string& nsrsbh, std::string& params);

}  // namespace keelhub
