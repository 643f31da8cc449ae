// What the insurance views share: the host's message, question and progress
// windows, the tool-bar buttons and labels they are built from, and the
// export file name with the workbook extension.
#pragma once
#include <QLabel>
#include <QString>
#include <initializer_list>
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/ui_service.h"
#include "platform/vcl/controls.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::insure {

// The host's message box (nothing without the host's interface service).
void Tell(const std::string& text);
// A yes/no question; true on yes.
bool Ask(const std::string& text);
// The host's shared progress window, or null.
svc::IProgressView* HostProgress();

// A speed button of the given caption and object name.
viewfw::TITSSpeedButton* NewButton(QWidget* parent, const char* name, const char* caption, int width = 90);
// A label of the given object name and text.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text);
// A panel of the given height aligned in its parent.
QWidget* NewPanel(QWidget* parent, const char* name, int height, vcl::TAlign align);
// A caption and its value label placed at x on a header row (x moves on).
QLabel* NewHeaderValue(QWidget* header, int& x, const char* caption, const char* name, int width);
// The buttons placed from the right edge of the bottom bar, 88 pixels apart.
void PlaceBottomButtons(int width, std::initializer_list<viewfw::TITSSpeedButton*> buttons);

// The unsaved-data question of the editors: 1 save, 2 do not save, other
// values keep the editor.
int AskUnsaved();
// The editors' step to the list's previous or next row: the list's focus
// and selection move there; the row, or null at either end.
svc::IBusinessObject* StepListRow(viewfw::TVSTGridViewer* grid, bool next);
// Whether the list's focused row has a row before (next false) or after it.
bool ListHasRow(viewfw::TVSTGridViewer* grid, bool next);
// The import report of a list: a report file (code 2) or the text in the
// result viewer with "继续导入;取消"; the pressed button (1 continues).
int AskImportReport(svc::IErrorInfo* error);
// The name the identity-type dictionary gives a code (the code itself
// when the dictionary cannot be had).
std::string DocumentTypeName(const std::string& code);

// The workbooks the views write (decisions: we write Office Open XML).
inline constexpr const char* kWorkbookExt = ".xlsx";
inline constexpr const char* kWorkbookFilter = "导出EXCEL文件（*.xlsx）|*.xlsx";
// The trimmed name with ".xlsx" added unless its extension, compared
// without letter case, already is that.
std::string WithWorkbookExt(const std::string& name);
// The file name without its folder.
std::string BareFileName(const std::string& path);

// The current income month (ISBInfo.SDYF), empty when it cannot be had.
std::string CurrentMonth();
// The month's declaration of the report kind is locked.
bool MonthLocked(const std::string& bblb, const std::string& sdyf);

}  // namespace sheafview::insure
