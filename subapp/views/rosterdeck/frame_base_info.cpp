// The wizard's company steps.
#include "subapp/views/rosterdeck/frame_base_info.h"

#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/registe_steps.h"

namespace rosterdeck {

namespace {

constexpr const char* kIntroSTD = "为了保障软件使用和报税安全，请您如实填写以下基本信息：";
constexpr const char* kIntroCheck = "为了保证您的数据安全，请先输入以下信息进行身份校验，校验通过后，将自动获取企业信息。";
constexpr const char* kHintNSRSBH =
    "即通常所说的\"税号\"，您可在单位[企业税务登记证]上查找本编号；办理了\"三证合一\"的企业，请输入社会信用代码。";



}  // namespace

// ---- standard ----

TFrameBaseInfo_STD::TFrameBaseInfo_STD(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_STD"));
    Intro(QString::fromUtf8(kIntroSTD));
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnlMain"));
    main->setGeometry(270, 0, 580, kHeight);
    pnlNet = parts::ModeRow(main, "pnlNet", "rbNet", QStringLiteral("网络申报模式"),
                     QStringLiteral("通过网络进行在线申报，请确保本地网络可以正常连接互联网。"), 23, rbNet);
    pnlMedia = parts::ModeRow(main, "pnlMedia", "rbMedia", QStringLiteral("介质申报模式"),
                       QStringLiteral("本地网络无法正常连接互联网时，请采用本模式。"), 202, rbMedia);
    imgSplit = parts::Picture(main, "imgSplit", QRect(0, 70, 570, 16), Qt::white);
    pnlDetail = new QFrame(main);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    pnlDetail->setGeometry(0, 86, 570, 112);
    QWidget* number = parts::Row(pnlDetail, "rowNSRSBH", QStringLiteral("纳税人识别号："), 0);
    edtNSRSBH = parts::Edit(number, "edtNSRSBH", QRect(165, 2, 260, 26), 20);
    parts::HintPicture(number, "imgHintNSRSBH", QString::fromUtf8(kHintNSRSBH), QPoint(432, 6));
    QWidget* confirm = parts::Row(pnlDetail, "rowQRNSRSBH", QStringLiteral("确认纳税人识别号："), 36);
    edtQRNSRSBH = parts::SecretEdit(confirm, "edtQRNSRSBH", QRect(165, 2, 260, 26), 20, false);
    parts::HintPicture(confirm, "imgHintQRNSRSBH", QStringLiteral("请再次输入纳税人识别号。"), QPoint(432, 6));
    QWidget* name = parts::Row(pnlDetail, "rowKJYWRMC", QStringLiteral("纳税人名称："), 72);
    lblStarMC = name->findChild<QLabel*>(QStringLiteral("rowKJYWRMCStar"));
    lblKJYWRMC = name->findChild<QLabel*>(QStringLiteral("rowKJYWRMCLabel"));
    edtKJYWRMC = parts::Edit(name, "edtKJYWRMC", QRect(165, 2, 260, 26), 200);
    imgHintMC = parts::HintPicture(name, "imgHintMC", QStringLiteral("请输入企业全称。"), QPoint(432, 6));
    rbNet->setChecked(true);
    connect(rbNet, &QRadioButton::clicked, this, [this] { rbNetClick(); });
    connect(rbMedia, &QRadioButton::clicked, this, [this] { rbMediaClick(); });
    UpdateNameRow();
}

void TFrameBaseInfo_STD::LoadInfo() {
    TFrameRegBase::LoadInfo();
    zcms_ = RegistrationMode();
    if (zcms_ == 2) {
        rbMedia->setChecked(true);
        rbMediaClick();
        pnlNet->hide();
    } else {
        rbNet->setChecked(true);
        rbNetClick();
        if (zcms_ == 1) pnlMedia->hide();
    }
    edtNSRSBH->setFocus();
}

void TFrameBaseInfo_STD::UpdateNameRow() {
    bool media = rbMedia->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblStarMC), static_cast<QWidget*>(lblKJYWRMC),
                       static_cast<QWidget*>(edtKJYWRMC), static_cast<QWidget*>(imgHintMC)})
        w->setVisible(media);
}

void TFrameBaseInfo_STD::rbNetClick() {
    rbMedia->setChecked(false);
    UpdateNameRow();
    if (!rbNet->isChecked()) return;
    imgSplit->move(imgSplit->x(), 70);
    pnlDetail->move(pnlDetail->x(), 86);
    pnlMedia->move(pnlMedia->x(), 202);
    parts::Highlight(pnlNet, true);
    parts::Highlight(pnlMedia, false);
}

void TFrameBaseInfo_STD::rbMediaClick() {
    rbNet->setChecked(false);
    UpdateNameRow();
    if (!rbMedia->isChecked()) return;
    if (zcms_ == 2) {
        pnlMedia->move(pnlMedia->x(), 23);
        imgSplit->move(imgSplit->x(), 70);
        pnlDetail->move(pnlDetail->x(), 86);
    } else {
        pnlMedia->move(pnlMedia->x(), 74);
        imgSplit->move(imgSplit->x(), 121);
        pnlDetail->move(pnlDetail->x(), 137);
    }
    parts::Highlight(pnlMedia, true);
    parts::Highlight(pnlNet, false);
}

bool TFrameBaseInfo_STD::CheckInput(bool network) {
    TInputError e = CheckStdInput({parts::Text(edtNSRSBH), parts::Text(edtQRNSRSBH), parts::Text(edtKJYWRMC), network});
    parts::ShowRefusal(e, {{field::kNumber, edtNSRSBH}, {field::kConfirm, edtQRNSRSBH}, {field::kName, edtKJYWRMC}});
    return e.Ok();
}

bool TFrameBaseInfo_STD::SaveInfo() {
    svcbase::MethodTrace t("TFrameBaseInfo_STD.SaveInfo");
    bool network = rbNet->isChecked();
    if (!CheckInput(network)) return false;
    TRegisteRequest r;
    r.number = parts::Trimmed(edtNSRSBH);
    r.name = parts::Trimmed(edtKJYWRMC);
    r.sbms = network ? 1 : 0;
    return RegisterStep(r, {});
}

// ---- CA region ----

TframeBaseInfo_SH::TframeBaseInfo_SH(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_SH"));
    Intro(QString::fromUtf8(kIntroSTD));
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnlMain"));
    main->setGeometry(270, 0, 580, kHeight);
    pnlNet = parts::ModeRow(main, "pnlNet", "rbNet", QStringLiteral("CA用户网络注册"),
                     QStringLiteral("注册前请确认当前电脑已插入CA数字证书U棒"), 23, rbNet);
    pnlSBMM = parts::ModeRow(main, "pnlSBMM", "rbSBMM", QStringLiteral("申报密码用户网络注册"),
                      QStringLiteral("注册前请从办税大厅获取申报密码，申报时需验证"), 64, rbSBMM);
    pnlMedia = parts::ModeRow(main, "pnlMedia", "rbMedia", QStringLiteral("介质申报用户注册"),
                       QStringLiteral("未开通网上电子申报的用户可通过该方式来完成注册"), 105, rbMedia);
    imgSplit = parts::Picture(main, "imgSplit", QRect(0, 0, 570, 8), Qt::white);
    pnlDetail = new QFrame(main);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    pnlDetail->resize(570, 125);
    rowAccount = parts::Row(pnlDetail, "rowDZBSZHH", QStringLiteral("网上报税账号："), 5);
    rowAccount->resize(570, 60);
    edtDZBSZHH = parts::Edit(rowAccount, "edtDZBSZHH", QRect(165, 2, 260, 26), 20);
    parts::Note(rowAccount, "lblDZBSZHHNote",
         QStringLiteral("一般为纳税人识别号，多账户时为“纳税人识别号+数字”\n（例如：310101000000000-1）"),
         QRect(165, 28, 400, 32));
    rowNumber = parts::Row(pnlDetail, "rowKJYWRBM", QStringLiteral("纳税人识别号："), 65);
    edtKJYWRBM = parts::Edit(rowNumber, "edtKJYWRBM", QRect(165, 2, 260, 26), 20);
    rowConfirm = parts::Row(pnlDetail, "rowQRNSRSBH", QStringLiteral("确认纳税人识别号："), 65);
    edtQRNSRSBH = parts::SecretEdit(rowConfirm, "edtQRNSRSBH", QRect(165, 2, 260, 26), 20, false);
    rowName = parts::Row(pnlDetail, "rowKJYWRMC", QStringLiteral("纳税人名称："), 67);
    edtKJYWRMC = parts::Edit(rowName, "edtKJYWRMC", QRect(165, 2, 260, 26), 200);
    rowPrivateKey = parts::Row(pnlDetail, "rowPrivateKey", QStringLiteral("私钥密码："), 95);
    edtPrivateKey = parts::SecretEdit(rowPrivateKey, "edtPrivateKey", QRect(165, 2, 260, 26), 0, true);
    parts::Label(rowPrivateKey, "lblCaseHint", QStringLiteral("(请区分大小写)"), QRect(432, 4, 130, 22));
    connect(rbNet, &QRadioButton::clicked, this, [this] { rbNetClick(); });
    connect(rbSBMM, &QRadioButton::clicked, this, [this] { rbSBMMClick(); });
    connect(rbMedia, &QRadioButton::clicked, this, [this] { rbMediaClick(); });
    connect(edtDZBSZHH, &QLineEdit::textChanged, this, [this] { edtDZBSZHHChange(); });
    rbNet->setChecked(true);
    Layout();
}

void TframeBaseInfo_SH::LoadInfo() {
    TFrameRegBase::LoadInfo();
    zcms_ = RegistrationMode();
    if (zcms_ == 2) {
        pnlNet->hide();
        rbMedia->setChecked(true);
        rbMediaClick();
    } else {
        if (zcms_ == 1) pnlMedia->hide();
        rbNet->setChecked(true);
        rbNetClick();
    }
}

void TframeBaseInfo_SH::rbNetClick() {
    mode_ = TShMode::CA;
    Layout();
}
void TframeBaseInfo_SH::rbSBMMClick() {
    mode_ = TShMode::DeclarePassword;
    Layout();
}
void TframeBaseInfo_SH::rbMediaClick() {
    mode_ = TShMode::Media;
    Layout();
}

void TframeBaseInfo_SH::Layout() {
    parts::Highlight(pnlNet, mode_ == TShMode::CA);
    parts::Highlight(pnlSBMM, mode_ == TShMode::DeclarePassword);
    parts::Highlight(pnlMedia, mode_ == TShMode::Media);
    // The chosen panel, then the picture and the details right under it;
    // every other panel one pixel under its predecessor.
    QWidget* chosen = mode_ == TShMode::CA ? pnlNet : (mode_ == TShMode::DeclarePassword ? pnlSBMM : pnlMedia);
    int y = 23;
    for (QFrame* panel : {pnlNet, pnlSBMM, pnlMedia}) {
        if (panel->isHidden() && panel != chosen) continue;
        panel->move(panel->x(), y);
        y += panel->height() + 1;
        if (panel == chosen) {
            imgSplit->move(imgSplit->x(), y - 1);
            pnlDetail->move(pnlDetail->x(), y - 1 + imgSplit->height());
            y = pnlDetail->y() + pnlDetail->height() + 1;
        }
    }
    const bool ca = mode_ == TShMode::CA, media = mode_ == TShMode::Media;
    rowAccount->setVisible(ca);
    rowPrivateKey->setVisible(ca);
    rowConfirm->setVisible(!ca);
    rowName->setVisible(media);
    rowNumber->move(0, ca ? 65 : (media ? 5 : 33));
    rowConfirm->move(0, media ? 37 : 65);
    if (ca) {
        edtKJYWRBM->setReadOnly(true);
        edtKJYWRBM->setStyleSheet(QStringLiteral("color: #888888; background: #EEEEEE;"));
        edtKJYWRBM->setEnabled(!edtKJYWRBM->text().isEmpty());
    } else {
        edtKJYWRBM->setStyleSheet(QString());
        edtKJYWRBM->setEnabled(true);
        edtKJYWRBM->setReadOnly(media && !edtDZBSZHH->text().isEmpty());
    }
}

void TframeBaseInfo_SH::edtDZBSZHHChange() {
    const QString account = edtDZBSZHH->text();
    if (mode_ == TShMode::CA) {
        edtKJYWRBM->setText(parts::Q(NumberOfAccount(parts::S(account))));
        edtKJYWRBM->setEnabled(!edtKJYWRBM->text().isEmpty());
    } else if (mode_ == TShMode::Media) {
        if (!account.isEmpty()) edtKJYWRBM->setText(parts::Q(NumberOfAccount(parts::S(account))));
        edtKJYWRBM->setReadOnly(!account.isEmpty());
    }
}

bool TframeBaseInfo_SH::CheckInput() {
    TShInput in{mode_, parts::Text(edtDZBSZHH), parts::Text(edtKJYWRBM), parts::Text(edtQRNSRSBH), parts::Text(edtKJYWRMC), parts::Text(edtPrivateKey)};
    TInputError e = CheckShStepInput(in);
    parts::ShowRefusal(e, {{field::kNumber, edtKJYWRBM},
                    {field::kConfirm, edtQRNSRSBH},
                    {field::kName, edtKJYWRMC},
                    {field::kAccount, edtDZBSZHH},
                    {field::kPrivateKey, edtPrivateKey}});
    if (!e.Ok()) return false;
    if (mode_ != TShMode::CA) return true;
    return ShSecurityCheck(parts::Trimmed(edtKJYWRBM), parts::Trimmed(edtDZBSZHH), parts::Trimmed(edtPrivateKey));
}

bool TframeBaseInfo_SH::SaveInfo() {
    svcbase::MethodTrace t("TframeBaseInfo_SH.SaveInfo");
    try {
        if (!CheckInput()) return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TframeBaseInfo_SH.SaveInfo]") + e.what());
        return false;
    }
    TRegisteRequest r;
    r.number = parts::Trimmed(edtKJYWRBM);
    r.name = parts::Trimmed(edtKJYWRMC);
    r.password = parts::Trimmed(edtPrivateKey);
    r.extra = parts::Trimmed(edtDZBSZHH);
    r.sbms = mode_ == TShMode::Media ? 0 : 1;
    const TShMode mode = mode_;
    return RegisterStep(
        r, [mode](svc::IKjywrInfo* company) { ShAfterRegiste(mode, company); },
        [](svc::IKjywrInfo* company) { MarkSystemLogined(company); });
}

// ---- provincial online-tax account ----

TframeBaseInfo_ZJ::TframeBaseInfo_ZJ(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_ZJ"));
    Intro(QString::fromUtf8(kIntroCheck));
    parts::Label(this, "lblName", QStringLiteral("网税系统用户名："), QRect(290, 90, 150, 22));
    edtName = parts::Edit(this, "edtName", QRect(445, 88, 280, 28), 100);
    edtName->setPlaceholderText(QStringLiteral("请输入浙江网税系统用户名"));
    parts::Label(this, "lblPassWord", QStringLiteral("网税系统用户密码："), QRect(290, 140, 150, 22));
    edtPassWord = parts::SecretEdit(this, "edtPassWord", QRect(445, 138, 280, 28), 100, true);
    edtPassWord->setPlaceholderText(QStringLiteral("请输入浙江网税系统用户密码"));
}

bool TframeBaseInfo_ZJ::CheckInput() {
    TInputError e = CheckZjInput({parts::Text(edtName), parts::Text(edtPassWord), parts::S(edtName->placeholderText()),
                                  parts::S(edtPassWord->placeholderText())});
    parts::ShowRefusal(e, {{field::kUserName, edtName}, {field::kPassword, edtPassWord}});
    return e.Ok();
}

bool TframeBaseInfo_ZJ::SaveInfo() {
    svcbase::MethodTrace t("TframeBaseInfo_ZJ.SaveInfo");
    if (!CheckInput()) return false;
    TRegisteRequest r;
    r.password = parts::Trimmed(edtPassWord);
    r.extra = parts::Trimmed(edtName);
    r.kind = 2;
    const std::string user = parts::Text(edtName);
    return RegisterStep(r, {}, [user](svc::IKjywrInfo* company) { RememberNetTaxUser(company, user); });
}

// ---- declaration password ----

TframeBaseInfo_SBMM::TframeBaseInfo_SBMM(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_SBMM"));
    Intro(QString::fromUtf8(kIntroCheck));
    parts::Label(this, "lblNSRSBH", QStringLiteral("纳税人识别号："), QRect(290, 90, 130, 22));
    edtNSRSBH = parts::Edit(this, "edtNSRSBH", QRect(425, 88, 280, 28), 20);
    edtNSRSBH->setPlaceholderText(QStringLiteral("请输入纳税人识别号"));
    parts::Label(this, "lblSBMM", QStringLiteral("申报密码："), QRect(290, 140, 130, 22));
    edtSBMM = parts::SecretEdit(this, "edtSBMM", QRect(425, 138, 280, 28), 20, true);
    edtSBMM->setPlaceholderText(QStringLiteral("请输入申报密码"));
    parts::Note(this, "lblSBMMNote", QStringLiteral("初始[申报密码]，请咨询主管税务机关。"), QRect(425, 172, 380, 22));
}

bool TframeBaseInfo_SBMM::CheckInput() {
    TInputError e = CheckSbmmInput({parts::Text(edtNSRSBH), parts::Text(edtSBMM), parts::S(edtNSRSBH->placeholderText()),
                                    parts::S(edtSBMM->placeholderText())});
    parts::ShowRefusal(e, {{field::kNumber, edtNSRSBH}, {field::kPassword, edtSBMM}});
    return e.Ok();
}

bool TframeBaseInfo_SBMM::SaveInfo() {
    svcbase::MethodTrace t("TframeBaseInfo_SBMM.SaveInfo");
    if (!CheckInput()) return false;
    TRegisteRequest r;
    r.number = parts::Trimmed(edtNSRSBH);
    r.password = parts::Trimmed(edtSBMM);
    return RegisterStep(r, {});
}

}  // namespace rosterdeck
