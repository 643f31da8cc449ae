// The window "数据备份与恢复": a manual backup handed to the data-management
// tool, the automatic backup settings, and a restore request left for the
// shell's shut-down, for the chosen system and database connection.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lumaskin/controls.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/settings/auto_backup_param.h"

namespace keelhub {

class Tfrm_DbBackupRestoreInner : public kit::Tfrm_CustomEx {
    Q_OBJECT
public:
    explicit Tfrm_DbBackupRestoreInner(QWidget* parent = nullptr);
    ~Tfrm_DbBackupRestoreInner() override;

    QPushButton* tBtnOK;
    QComboBox* cbSystemName;
    QComboBox* cbDBConnName;
    lumaskin::TLumaskinPageControlSP* pgcBackupRestore;
    QWidget* xpfrmrtbshtspBakSeting;
    QWidget* xpfrmrtbshtspAutoBakUpSetting;
    QWidget* xpfrmrtbshtspRestore;
    // Backup page.
    QRadioButton* rbnLocalDisk;
    QRadioButton* rbnServerPath;
    lumaskin::TLumaskinEdit* edtFolderName;
    QPushButton* btnAddFile;
    lumaskin::TLumaskinEdit* edt_msg;
    QCheckBox* cbxAutoBackup;
    lumaskin::TLumaskinEdit* edtAutoFolderName;
    QPushButton* btnSeltAutoFolder;
    // Automatic backup page.
    QCheckBox* chkAutobakup;
    QCheckBox* chkNeedTipBeforebakup;
    lumaskin::TLumaskinEdit* edtBakupPath;
    QPushButton* btnAutoSeleFile;
    QCheckBox* chkBakupNum;
    lumaskin::TLumaskinEdit* edtLastBakUpCnt;
    QPushButton* btnbakUpCellUp;
    QPushButton* btnbakUpCellDown;
    // Restore page.
    lumaskin::TLumaskinEdit* edtFileName;
    QPushButton* btnRestoreAddFile;
    QLabel* backupTime;
    QLabel* deviceType;

    // Window state.
    std::string BaseFolder, SystemCode, ConnName, DBKind, DBPath, DefaultBackupFolder;
    std::vector<std::string> ConnNames, ConnCaptions, ConnKinds, ConnPaths;
    std::unique_ptr<TAutoBakUpParam> Settings;

    // What the window asks of the user; tests replace them. Text messages
    // answer the pressed button (1 OK/yes), folder and file choices answer
    // the chosen path or "" when cancelled.
    std::function<int(const std::string& text, int style)> ShowText;
    std::function<std::string(const std::string& title, const std::string& start)> ChooseFolder;
    std::function<std::string(const std::string& title, const std::string& start, const std::string& filter)>
        ChooseFile;

    void FormCreate();
    void FormShow();
    void pgcBackupRestoreChange();
    void tBtnOKClick();
    void cbSystemNameChange();
    void cbDBConnNameChange();
    void rbnLocalDiskClick();
    void rbnServerPathClick();
    void btnAddFileClick();
    void btnRestoreAddFileClick();
    void cbxAutoBackupClick();
    void btnSeltAutoFolderClick();
    void chkAutobakupClick();
    void btnbakUpCellUpClick();
    void btnbakUpCellDownClick();
    void btnAutoSeleFileClick();

    // The three actions of the tool button, by page.
    void ManualBackup();
    bool SaveAutoSettings();
    void Restore();

private:
    void LoadExitBackupControls();
    void SaveExitBackupControls();
    void FillAutoPage();
    bool loadingExitBackup_ = false;
};

// Creates the window for the export: as a tool page of the parent control,
// or (no parent) as a top-level window; shows it.
Tfrm_DbBackupRestoreInner* ShowDbBackupRestoreWindow(QWidget* parent);

}  // namespace keelhub
