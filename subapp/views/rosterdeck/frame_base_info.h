// The wizard's first step, "录入单位信息", in its four variants: the
// standard one (taxpayer number twice, the name in media mode), the CA
// region's (CA certificate, declaration password or media), the provincial
// online-tax account's and the declaration password's. Each checks its
// input, registers the company with the company service, makes it current,
// tells the wizard and logs into it.
#pragma once
#include <QFrame>
#include <QLabel>

#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/frame_reg_base.h"

namespace rosterdeck {

class TFrameBaseInfo_STD : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TFrameBaseInfo_STD(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TFrameBaseInfo_STD"; }
    void LoadInfo() override;
    bool SaveInfo() override;

    QFrame* pnlNet;
    viewfw::TITSRadioButton* rbNet;
    QFrame* pnlMedia;
    viewfw::TITSRadioButton* rbMedia;
    QLabel* imgSplit;
    QFrame* pnlDetail;
    viewfw::TITSEdit* edtNSRSBH;
    TPasswordEdit* edtQRNSRSBH;
    viewfw::TITSEdit* edtKJYWRMC;
    QLabel* lblStarMC;
    QLabel* lblKJYWRMC;
    QLabel* imgHintMC;

    void rbNetClick();
    void rbMediaClick();
    void UpdateNameRow();
    bool CheckInput(bool network);

private:
    int zcms_ = 0;
};

class TframeBaseInfo_SH : public TFrameRegBase, public parts::TShParts {
    Q_OBJECT
public:
    explicit TframeBaseInfo_SH(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframeBaseInfo_SH"; }
    void LoadInfo() override;
    bool SaveInfo() override;

    QLabel* imgSplit;

    void rbNetClick();
    void rbSBMMClick();
    void rbMediaClick();
    void edtDZBSZHHChange();
    bool CheckInput();
    TShMode Mode() const { return mode_; }

private:
    void Layout();
    TShMode mode_ = TShMode::CA;
    int zcms_ = 0;
};

class TframeBaseInfo_ZJ : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TframeBaseInfo_ZJ(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframeBaseInfo_ZJ"; }
    bool SaveInfo() override;

    viewfw::TITSEdit* edtName;
    TPasswordEdit* edtPassWord;
    bool CheckInput();
};

class TframeBaseInfo_SBMM : public TFrameRegBase {
    Q_OBJECT
public:
    explicit TframeBaseInfo_SBMM(QWidget* owner = nullptr);
    const char* ClassName() const override { return "TframeBaseInfo_SBMM"; }
    bool SaveInfo() override;

    viewfw::TITSEdit* edtNSRSBH;
    TPasswordEdit* edtSBMM;
    bool CheckInput();
};

}  // namespace rosterdeck
