// Free routines the views share: telling the sub-application's main view,
// showing an error object, fitting a combo box's drop-down list, the
// snapshot text by which an edit dialog sees a change, small text helpers of
// the text-file import, and the identity numbers of the pseudo-taxpayers
// that income records may name. They keep no state.
#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "contracts/services/error_info.h"

class QComboBox;
class QWidget;

namespace viewfw {

// The message the views post to the sub-application's main view (lParam the
// code; 2: declaration data changed or a view closed, 4: show again).
inline constexpr uint32_t kMainViewMsg = 0x5451;
void PostMainViewMessage(int code);

// Code 2 with a message: the message names a report file that the result
// viewer shows under the caption with the buttons of buttonCaption (captions
// separated by ";"), and the file is deleted afterwards; the answer is the
// 1-based number of the pressed button (0: closed otherwise). Any other
// code: a non-empty message goes to the message box; the answer is 0.
int ShowErrorInfo(const std::string& caption, svc::IErrorInfo* errorInfo, const std::string& buttonCaption);

// What AdjustComboDropWidth sets: the list's horizontal extent (0 none),
// its width, and whether the box shows its hint.
struct TComboDropWidth {
    int horizontalExtent = 0;
    int dropWidth = 0;
    bool showHint = false;
};
// The drop-down width for items (their GBK byte lengths), the font height,
// the box's drop-down count and width, its left edge in its form and the
// screen width.
TComboDropWidth ComputeComboDropWidth(const QStringList& items, int fontHeight, int dropDownCount, int comboWidth,
                                      int leftInForm, int screenWidth);
// Fits the combo box's drop-down list to its items (any combo box of the
// views; the in-house one keeps the width it was given).
void AdjustComboDropWidth(QComboBox* combo);

// Column widths that share out room (a grid's visible width) in the
// proportions of widths, so that the last column (an operation column as a
// rule) shows at the grid's width; never below half of widths (the grid
// scrolls then). widths unchanged when room is not positive.
std::vector<int> FitColumnWidths(const std::vector<int>& widths, int room);

inline constexpr const char* kSelectPrompt = "－请选择－";
std::string InsertSelectPrompt(const std::string& listText);

// The values of the container's visible input controls in one text.
QString GetControlValuesStr(QWidget* container);

// The text routines below belong to the views' routine family; those no view
// calls today (FetchHeadstrTrim, DeleteBlankLines, CountChar and the
// shareholder-group and credit-cooperative numbers, which the income dialog
// builds from the code dictionary) are kept with it, a seam for tests.

// Head := the part of s before the first sep (all of s when none), trimmed
// (FetchHeadstr: as it is); with remove, s loses that part and the separator.
void FetchHeadstrTrim(bool remove, const std::string& sep, std::string& s, std::string& head);
void FetchHeadstr(bool remove, const std::string& sep, std::string& s, std::string& head);
// Removes the lines that are blank once tabs are taken out.
void DeleteBlankLines(std::vector<std::string>& lines);
inline int IfThenInt(bool flag, int a, int b) { return flag ? a : b; }
// Field n (0-based) of s split at the delimiter; empty when s has fewer.
void GetDelimitedField(const std::string& s, int n, char delimiter, std::string& field);
int CountChar(const std::string& s, char c);

// Identity numbers of the pseudo-taxpayers.
void GetAgentPseudoNo(std::string& out);        // "XX" + the agent's code
void GetShareholderGroupNo(std::string& out);   // special ID type + "_" + GetAgentPseudoNo
void GetCreditCoopNo(std::string& out);         // special ID type + "_NCXYS0000000000"
void GetSummaryDeclNo(std::string& out);        // special ID type + "_HZSB0000000000"

}  // namespace viewfw
