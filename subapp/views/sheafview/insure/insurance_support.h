// What the insurance views share: the host's message, question and progress
// windows, the tool-bar buttons and labels they are built from, and the
// export file name with the workbook extension.
#pragma once
#include <QLabel>
#include <QString>
#include <string>

#include "contracts/services/ui_service.h"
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
