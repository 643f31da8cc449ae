// Small helpers the reduction views share: texts between Qt and the
// services, amounts and months as the views show them, dictionary names of
// an identity type and a country, the reduction dictionary's name lists,
// the search list of the entry dialogs, and the reduction view's function
// code.
#pragma once
#include <QString>
#include <QStringList>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

class QLineEdit;
class QListWidget;

namespace sheafview::jmxx {

using nsredit::Q;
using nsredit::S;
using nsredit::TrimmedS;
using nsredit::BaseFuncs;
using nsredit::UI;

// An amount with two decimals ("1234.50").
std::string Amount(winsys::Currency value);
// "yyyyMM" as "yyyy年MM月"; anything else as it is.
std::string MonthText(const std::string& month);
// The names of an identity type and of a country; empty when unknown.
std::string ZZLXName(const std::string& code);
std::string GJName(const std::string& code);
// The entries of a dictionary list (one a line).
QStringList DictLines(const std::string& list);
// The names of the list that contain the text (all when it is blank), at
// most limit of them (0: no limit).
QStringList NamesContaining(const QStringList& names, const QString& text, int limit);
// The next (down) or previous name of a search list, staying at the ends;
// empty when the list is empty.
QString StepSearchList(QListWidget* list, bool down);
// The reduction view's function code: one that begins with the
// tax-management sub-application's code takes the running one's instead.
std::string OwnPrefixedFuncCode(const std::string& code);

// The grey of the placeholders of the entry dialogs (999999): an edit
// shows its placeholder while its text is empty.
inline constexpr unsigned kPlaceholderColor = 10066329;
void SetPlaceholder(QLineEdit* edit, const QString& placeholder);

}  // namespace sheafview::jmxx
