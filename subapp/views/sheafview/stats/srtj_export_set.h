// TfrmSRTJExportSet ("导出前设置"): which detail columns the per-taxpayer
// income export writes, in which order, and the two sort keys of each
// worksheet. The choice is kept in the user configuration, section
// "COLUMN", keys "Export" (captions joined by "|"), "MainKey" and
// "PetitKey" (a caption, "|", "asc" or "desc").
#pragma once
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <string>
#include <vector>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::stats {

// The saved export columns; with nothing saved, the given captions (blank
// ones left out) or "所得月份", "所得项目", and that default is written back.
// Old captions are brought up to date as they are read.
bool LoadExportColumns(std::vector<std::string>& list, const std::vector<std::string>& columns);
// The two saved sort keys; a malformed one reads as none.
bool LoadExportKeys(std::string& mainCaption, std::string& mainOrder, std::string& petitCaption,
                    std::string& petitOrder);
// "caption|asc" or "caption|desc" into its parts; false (both emptied when
// the order is wrong, unchanged without "|") otherwise.
bool SplitSortKey(const std::string& text, std::string& caption, std::string& order);

class TfrmSRTJExportSet : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TfrmSRTJExportSet();

    struct TColumnInfo {
        std::string Caption;
        bool Ticked = false;
    };

    QListWidget* vstColums;
    viewfw::TITSSpeedButton* tbtnUp;
    viewfw::TITSSpeedButton* tbtnDown;
    QComboBox* cbxZykey;
    QComboBox* cbxCykey;
    QRadioButton* rdbZyAsc;
    QRadioButton* rdbZydesc;
    QRadioButton* rdbCyAsc;
    QRadioButton* rdbCydesc;
    viewfw::TITSSpeedButton* btnSearch;   // "保存设定"
    viewfw::TITSSpeedButton* btn1;        // "保存设定,开始导出"
    viewfw::TITSSpeedButton* btn2;        // "返回"

    // Reads the settings and fills the dialog for the caller's columns;
    // false when they cannot be read.
    bool Prepare(const std::vector<std::string>& columns);
    // Prepare, then the dialog modally; startExport when it was left with
    // "保存设定,开始导出".
    bool Execute(const std::vector<std::string>& columns, bool& startExport);

    const std::vector<TColumnInfo>& Entries() const { return entries_; }
    // Ticks or unticks an entry; the first two stay ticked.
    void SetTicked(int index, bool ticked);
    // The focused entry up or down (from the fourth entry on); each entry
    // keeps its own tick.
    void MoveUp();
    void MoveDown();
    void Focus(int index);
    // Writes the ticked captions and the keys; false after its message.
    bool SaveSettings();
    bool StartExport() const { return startExport_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildColumnList();
    void FillKeyBoxes();
    void RefreshList();
    void RebuildKeyBoxes();
    void MainKeyChanged();
    void PetitKeyChanged();
    bool SaveKeySetting();

    std::vector<std::string> columns_, savedColumns_;
    std::vector<TColumnInfo> entries_;
    std::string mainCaption_, mainOrder_, petitCaption_, petitOrder_;
    bool startExport_ = false;
    bool filling_ = false;
};

}  // namespace sheafview::stats
