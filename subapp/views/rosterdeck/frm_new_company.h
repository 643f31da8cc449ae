// The four add-company dialogs ("新增企业"): the standard one (taxpayer
// number twice, the name in media mode), the provincial online-tax
// account's, the CA region's (CA certificate, declaration password or
// media) and the declaration password's. Each registers one more company
// with the company service and closes with OK after "保存成功。"; the
// operator's data are then marked updated and saved.
#pragma once
#include <QFrame>

#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/form_parts.h"

namespace rosterdeck {

// The common frame: the title, the body and the two bottom buttons.
class TNewCompanyDlg : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TNewCompanyDlg(QWidget* owner, const char* objectName, int height);

    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCloseSBMS;

    virtual void btnSaveClick() = 0;
    void btnCloseSBMSClick() { done(QDialog::Rejected); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // "保存成功。", OK, then the operator's data saved as updated.
    void Succeeded();
    virtual QWidget* FirstField() const = 0;
};

class Tfrm_NewCompany_STD : public TNewCompanyDlg {
    Q_OBJECT
public:
    explicit Tfrm_NewCompany_STD(QWidget* owner = nullptr);

    QFrame* pnlNet;
    viewfw::TITSRadioButton* rbNet;
    QFrame* pnlMedia;
    viewfw::TITSRadioButton* rbMedia;
    QFrame* pnlDetail;
    viewfw::TITSEdit* edtNSRSBH;
    TPasswordEdit* edtQRNSRSBH;
    QWidget* rowName;
    viewfw::TITSEdit* edtKJYWRMC;

    void rbNetClick();
    void rbMediaClick();
    bool CheckInput();
    void btnSaveClick() override;

protected:
    void showEvent(QShowEvent* e) override;
    QWidget* FirstField() const override { return edtNSRSBH; }

private:
    void Layout();
    bool collapsed_ = false;
};

class Tfrm_NewCompany_ZJ : public TNewCompanyDlg {
    Q_OBJECT
public:
    explicit Tfrm_NewCompany_ZJ(QWidget* owner = nullptr);

    viewfw::TITSEdit* edtName;
    TPasswordEdit* edtPassWord;

    bool CheckInput();
    bool NewCompany();
    void btnSaveClick() override;

protected:
    QWidget* FirstField() const override { return edtName; }
};

class Tfrm_NewCompany_SH : public TNewCompanyDlg, public parts::TShParts {
    Q_OBJECT
public:
    explicit Tfrm_NewCompany_SH(QWidget* owner = nullptr);

    void rbNetClick();
    void rbSBMMClick();
    void rbMediaClick();
    void edtDZBSZHHChange();
    // The mode value: 1 CA, 2 declaration password, 0 media (1 when none).
    TShMode Mode() const;
    bool CheckInput();
    void btnSaveClick() override;

protected:
    QWidget* FirstField() const override { return rbNet->isChecked() ? edtDZBSZHH : edtKJYWRBM; }

private:
    void Layout();
};

class Tfrm_NewCompany_SBMM : public TNewCompanyDlg {
    Q_OBJECT
public:
    explicit Tfrm_NewCompany_SBMM(QWidget* owner = nullptr);

    viewfw::TITSEdit* edtNSRSBH;
    TPasswordEdit* edtSBMM;

    bool CheckInput();
    bool NewCompany();
    void btnSaveClick() override;

protected:
    QWidget* FirstField() const override { return edtNSRSBH; }
};

// The dialog of that class name; nullptr for a name it does not know.
Tfrm_DKDJCustomDlg* NewAddCompanyDialog(const std::string& formName, QWidget* owner);

}  // namespace rosterdeck
