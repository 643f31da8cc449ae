// Small routines the reduction manager's files share: income-item codes of
// the dictionary, column reads that map NULL to empty, the progress view to
// use and the upper-casing of names.
#pragma once
#include <string>

#include "contracts/services/ui_service.h"
#include "platform/dormath/dormath.h"
#include "platform/winsys/money.h"

namespace tallyforge {

// The code the income-item dictionary holds for a fixed code ("0106",
// "0109", "0401", "0501", "0601", "0701", "0101", "0102"); the fixed code
// itself when the dictionary gives none.
std::string JmxxCode(const std::string& fixed);
// The income-item name of a code; empty when unknown.
std::string JmxxSdxmName(const std::string& code);
// A column's value as text / amount; empty or 0 for NULL or a missing column.
std::string JmxxText(dormath::IDBFields* fields, const char* name);
winsys::Currency JmxxMoney(dormath::IDBFields* fields, const char* name);
// ASCII letters upper-cased (names in Latin letters compare without case).
std::string JmxxUpper(std::string text);
// The given progress view, else a silent one kept in holder.
svc::IProgressView* JmxxProgress(svc::IProgressView* given, svc::Ref<svc::IProgressView>& holder);
// The given progress view, else the host's (the clerk sees it), else a
// silent one; kept in holder.
svc::IProgressView* JmxxHostProgress(svc::IProgressView* given, svc::Ref<svc::IProgressView>& holder);

}  // namespace tallyforge
