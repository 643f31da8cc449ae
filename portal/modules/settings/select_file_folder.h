// The folder picker of the backup windows: a modal dialog with the
// computer's folder tree, the chosen folder shown below it, and OK enabled
// only for a real folder on a file system with free space.
#pragma once
#include <QLabel>
#include <QTreeView>
#include <string>

#include "platform/lumaskin/controls.h"
#include "portal/kit/custom_dlg_new.h"

class QFileSystemModel;

namespace keelhub {

class Tfrm_SelectFileFolder : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_SelectFileFolder(QWidget* owner = nullptr);

    QTreeView* stvLocalDisk;
    kit::TPlovaPanel* pnlFilePath;
    QLabel* lblFilePath;
    lumaskin::TLumaskinEdit* edtFilePath;
    lumaskin::TModalSpeedButton* sBtnOK;
    int Mode = 0;  // stored for the caller, not read

    // Selects a folder in the tree (and scrolls to it).
    void SelectFolder(const std::string& folder);
    // The selected folder with a trailing '/', empty when none.
    std::string SelectedFolder() const;

    void stvLocalDiskChange();
    void sBtnOKClick();

private:
    QFileSystemModel* model_;
};

// Shows the picker (title "选择目录" when none is given) starting at start.
// True when the user confirmed; folder gets the selected folder with a
// trailing '/' in every case.
bool SelectFileFolder(const std::string& title, const std::string& start, int mode, std::string& folder);

}  // namespace keelhub
