// Small helpers the income entry mode views share: texts between Qt and the
// services, dictionary lists as lines, months and amounts as the views show
// them, and the host's user interface.
#pragma once
#include <QString>
#include <QStringList>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview::incomemodes {

using nsredit::BaseFuncs;
using nsredit::Q;
using nsredit::S;
using nsredit::TrimmedS;
using nsredit::UI;

// The report kind of the withholding income tax report.
inline constexpr const char* kReportSB0603 = "SB0603";

// The non-blank lines of a list text (CR LF or LF).
inline QStringList Lines(const std::string& list) { return nsredit::ListLines(list); }
// "yyyyMM" as "yyyy年MM月"; anything else as it is.
std::string MonthText(const std::string& month);
// An amount with two decimals ("1234.50", "-3.00").
std::string Amount2(winsys::Currency value);

}  // namespace sheafview::incomemodes
