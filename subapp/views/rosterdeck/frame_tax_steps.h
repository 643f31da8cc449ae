// The wizard's steps after the company step: the tax information the
// company came with, the filer, the login password and the automatic
// backup.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/rosterdeck/filer_data.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/frame_reg_base.h"

namespace rosterdeck {

class TframeTaxInfo : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TframeTaxInfo(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframeTaxInfo"; }
    void LoadInfo() override;
    // The step only informs.
    bool SaveInfo() override;

    QLabel* lblTitle;
    QTabWidget* pgcInfo;
    QLabel* lblSZD;
    QLabel* lblYXQQ;
    QLabel* lblYXQZ;
    QLabel* lblNPJGZ;
    QLabel* lblYPJGZ;
    QLabel* lblYGJJJCSXCaption;
    QLabel* lblYGJJJCSX;
    QFrame* pnlFBMSB;
    viewfw::TITSCheckBox* chkSFQYFBM;
    viewfw::TITSEdit* edtBMBH;
    viewfw::TITSEdit* edtBMMC;

    void chkSFQYFBMClick();
};

// The filer's fields as the filer step and the operator data dialog lay
// them out.
struct TFilerFields {
    viewfw::TITSEdit* edt_XM;
    viewfw::TITSEdit* edt_SJ;
    viewfw::TITSEdit* edt_GDDH;
    viewfw::TITSComboBox* cbb_GW;
    viewfw::TITSEdit* edt_LXDZ;

    // Builds the five rows from (left, top), 36 pixels apart.
    void Build(QWidget* parent, int left, int top);
    // The posts of the operator manager, the first one chosen.
    void LoadPosts();
    // The posts, then the stored filer's values: a save then changes only
    // what was typed over them.
    void LoadStored();
    TFilerInput Input() const;
    // The form's checks; a refusal is shown and its field focused.
    bool CheckInput() const;
    void FocusField(const std::string& name);
    std::map<std::string, QWidget*> Fields() const;
};

class TframeTaxorCollect : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TframeTaxorCollect(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframeTaxorCollect"; }
    void LoadInfo() override;
    bool SaveInfo() override;

    TFilerFields filer;
    bool CheckInput();
};

class TframePWDSet : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TframePWDSet(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframePWDSet"; }
    void LoadInfo() override;
    bool SaveInfo() override;

    viewfw::TITSCheckBox* chkQDDLMM;
    TPasswordEdit* edt_PassWord;
    TPasswordEdit* edt_QRPassWord;
    QLineEdit* edt_Pwd_View;
    QLineEdit* edt_QRPwd_View;

    void chkQDDLMMClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SetEditsEnabled(bool on);
};

class TframeDBBackup : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TframeDBBackup(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframeDBBackup"; }
    void LoadInfo() override;
    bool SaveInfo() override;

    viewfw::TITSCheckBox* chkAutoBackup;
    viewfw::TITSCheckBox* chkBackupTip;
    viewfw::TITSCheckBox* chkAutoDel;
    QSpinBox* edtNum;
    viewfw::TITSEdit* edt_Path;
    viewfw::TITSSpeedButton* btnLeft;

    void btnLeftClick();
};

}  // namespace rosterdeck
