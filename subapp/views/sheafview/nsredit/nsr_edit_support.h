// Small helpers the taxpayer edit dialogs share: dictionary lists as Qt
// texts, dates between the business objects' day numbers and QDate, and the
// services the dialogs reach (each may be empty when the service library is
// not loaded).
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <string>

#include "contracts/services/base_funcs.h"
#include "contracts/services/ui_service.h"

namespace sheafview::nsredit {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::string TrimmedS(const QString& s) { return s.trimmed().toStdString(); }

// The entries of a dictionary list (one a line, CR LF or LF), blanks dropped.
QStringList ListLines(const std::string& list);

// Day numbers from 1899-12-30; the smallest date-time is the empty date.
QDate ToQDate(double dayNumber);
double FromQDate(const QDate& date);
bool IsEmptyDate(double dayNumber);

// The user-interface service and the base functions; raise when missing,
// so that a dialog never goes on as if a question had been answered.
svc::Ref<svc::IUIService> UI();
svc::Ref<svc::IBaseFuncs> BaseFuncs();

// What a verification's answer allows (-1 wrong, 0 right, 1 right with a
// message, 4 a doubt the user confirms): the message is shown for -1 and 1,
// asked as a yes/no question for 4. Any other answer counts as `others`,
// with the message shown when that refuses.
bool AcceptVerifyAnswer(int answer, const std::string& message, bool others);

}  // namespace sheafview::nsredit
