// Tfrm_DeclareSecuritySet: the settings page choosing the declaration
// security type and changing the declaration password, with its lock after
// five wrong old passwords; TfrmSZSBMM: the dialog setting the first
// declaration password of a company that has none yet.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/settings/declare_password.h"
#include "subapp/views/pierdeck/settings/declare_security.h"

namespace pierdeck {

class TfrmSZSBMM : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSZSBMM(QWidget* owner = nullptr);

    QLabel* lblTitle;
    QLineEdit* edtOldSbmm;
    QLineEdit* edtSbmm1;
    QLineEdit* edtSbmm2;
    QPushButton* btnOK;
    QPushButton* btnCancle;
    QPushButton* sbtn_Close;

    void btnOKClick();
    // The run mode's pictures (on the first show): the tax-management
    // software's title and OK button pictures from its images folder, or the
    // "Tavrin2" mode's title and button pictures from "Tavrin/" in the
    // sub-application's images folder. A picture that is missing leaves the
    // plain look.
    void LoadRunModePictures();
    const QPixmap& TitlePicture() const { return titlePicture_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool oldRequired_ = false;
    bool picturesLoaded_ = false;
    QWidget* titleStrip_ = nullptr;
    QPixmap titlePicture_;
};

// Opens TfrmSZSBMM modally; true when the password was set.
bool ShowSZSBMM();

class Tfrm_DeclareSecuritySet : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_DeclareSecuritySet(QWidget* owner = nullptr);
    ~Tfrm_DeclareSecuritySet() override;

    viewfw::TITSSpeedButton* btnSave;
    QWidget* pnlTime;
    QLabel* lblTime;
    QTabWidget* pgConfig;
    QComboBox* cbbCertType;
    QLabel* lblHint1;
    QLabel* lblHint2;
    kit::TPlovaPanel* plovapnlModifyPwd;
    QLineEdit* edtYMM;
    QLineEdit* edtXMM;
    QLineEdit* edtQRMM;
    QTimer* tmrSBMM;

    void FormShow() override;
    void btnSaveClick();
    void cbbCertTypeSelect();
    void tmrSBMMTimer();

    const settings::SbmmGuard& Guard() const { return *guard_; }
    // The first password's dialog (tests answer it themselves).
    std::function<bool()> OpenFirstPassword = [] { return ShowSZSBMM(); };

private:
    void ApplyLock();
    bool SaveType();
    bool ChangePassword();
    void ShowPasswordPanel();

    std::unique_ptr<settings::SbmmGuard> guard_;
    std::vector<settings::CryptType> types_;
    bool filled_ = false;
    std::string kjywrbm_;
};

}  // namespace pierdeck
