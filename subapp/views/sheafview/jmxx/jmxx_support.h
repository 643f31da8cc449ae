// Small helpers the reduction views share: texts between Qt and the
// services, amounts and months as the views show them, dictionary names of
// an identity type and a country, the reduction dictionary's name lists,
// the search list of the entry dialogs, and the reduction view's function
// code.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QWidget;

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

// A label at a place of its parent, named when name is given.
QLabel* PlacedLabel(QWidget* parent, const char* text, int x, int y, int w, const char* name = nullptr);
// The entry dialogs' person line: "姓名：", "证照类型：", "证照号码：" at x
// positions of the captions, their value labels (lblXM, lblZZLX, lblZZHM)
// after them, widths of the values as given.
struct TPersonLine {
    QLabel* xm;
    QLabel* zzlx;
    QLabel* zzhm;
};
TPersonLine PlacePersonLine(QWidget* parent, int y, const int (&x)[3], const int (&width)[3]);
// The drop-down list of names of an entry dialog (pnlSearch / lstSearch),
// hidden; its choices (click and double click) run choose, its keys go
// through filter.
QListWidget* MakeSearchList(QWidget* parent, QFrame*& panel, QObject* filter, std::function<void()> choose);
// The orange information line of the entry dialogs.
QLabel* InfoLine(QWidget* parent, const char* text, const char* name, int x, int y, int w, int h);

// The grey of the placeholders of the entry dialogs (999999): an edit
// shows its placeholder while its text is empty.
inline constexpr unsigned kPlaceholderColor = 10066329;
void SetPlaceholder(QLineEdit* edit, const QString& placeholder);

}  // namespace sheafview::jmxx
