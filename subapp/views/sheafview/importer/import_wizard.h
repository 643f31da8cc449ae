// The Excel and text import wizard of the income and taxpayer views: the
// choice of how a month's rows are filled (copy an earlier month, import a
// file in the template's layout, zero-income rows), and the file page that
// maps the columns of the user's file to the system's captions and saves
// that rule for the import key. The wizard only chooses; the caller's
// manager imports the file with the saved rule afterwards.
#pragma once
#include <string>

namespace svc {
class IColumnInfos;
class ITaxItemManager;
}  // namespace svc

namespace sheafview {

// Result modes of ShowImportWizard.
inline constexpr char kImportModeNone[] = "0";       // nothing chosen, or cancelled
inline constexpr char kImportModeCopy[] = "1";       // copy the rows of an earlier month
inline constexpr char kImportModeFile[] = "2";       // import the chosen file
inline constexpr char kImportModeZero[] = "3";       // zero-income rows to edit by hand

// File kinds of ShowImportFileDialog.
inline constexpr int kImportFileExcel = 0;
inline constexpr int kImportFileText = 1;

// The wizard with its choice page. caption: the income item's name;
// historyMonths: months that hold income data, one "yyyy年MM月" a line;
// importKey: the manager's import key. month holds the current income month
// ("YYYYMM") on entry; on return month, fileName and mode hold the choice
// (mode "0" after cancel). fileName is the file the caller imports: for a
// text file written with "~~" between its columns, a private copy with tabs,
// which the caller removes when the import ends (TImportCopyGuard).
// Always true; the caller acts on mode. manager may be null.
bool ShowImportWizard(const std::string& caption, const std::string& historyMonths, const std::string& importKey,
                      std::string& month, std::string& fileName, std::string& mode, svc::IColumnInfos* columns,
                      svc::ITaxItemManager* manager);

// The file page alone, for a file the caller chose: loads it at once and
// shows the page only when it loaded. True when the user confirmed the
// mapping, which is then saved under the key. fileName may be replaced by
// the copy to import (see above).
bool ShowTextImportRule(const std::string& caption, const std::string& importKey, std::string& fileName,
                        svc::IColumnInfos* columns);
bool ShowExcelImportRule(const std::string& caption, const std::string& importKey, std::string& fileName,
                         svc::IColumnInfos* columns);

// The file page with its own file choice and without "上一步": true when the
// user confirmed the mapping; fileKind then kImportFileText or
// kImportFileExcel and fileName the file to import. manager may be null
// (the taxpayer import passes the caption "人员信息" and the key "NSRJCXXZB").
bool ShowImportFileDialog(const std::string& caption, const std::string& importKey, int& fileKind,
                          std::string& fileName, svc::IColumnInfos* columns, svc::ITaxItemManager* manager);

}  // namespace sheafview
