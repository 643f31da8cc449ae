// The wizard's company steps.
#include "subapp/views/rosterdeck/frame_base_info.h"

#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/registe_steps.h"

namespace rosterdeck {

namespace {

// Builds the four ways a clerk can enter a company and turns the typed text into a
// TRegisteRequest. The constructors lay out the controls; where a step has its own LoadInfo, it
// fits the mode panels to RegistrationMode. SaveInfo runs CheckInput first, then fills the request
// and hands it to RegisterStep of the base frame, so a refused input never reaches registration.
// The CA region's step keeps the chosen mode in mode_, and its layout, its checks and its work
// after registration all follow that field.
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
    // Room for three rows at a pitch of 36 (tops 0, 36 and 72). The panel keeps this height when
    // the name row's parts are hidden, so the positions in the click handlers are fixed numbers.
    pnlDetail->setGeometry(0, 86, 570, 112);
    QWidget* number = parts::Row(pnlDetail, "rowNSRSBH", QStringLiteral("纳税人识别号："), 0);
    edtNSRSBH = parts::Edit(number, "edtNSRSBH", QRect(165, 2, 260, 26), 20);
    parts::HintPicture(number, "imgHintNSRSBH", QString::fromUtf8(kHintNSRSBH), QPoint(432, 6));
    QWidget* confirm = parts::Row(pnlDetail, "rowQRNSRSBH", QStringLiteral("确认纳税人识别号："), 36);
    edtQRNSRSBH = parts::SecretEdit(confirm, "edtQRNSRSBH", QRect(165, 2, 260, 26), 20, false);
    parts::HintPicture(confirm, "imgHintQRNSRSBH", QStringLiteral("请再次输入纳税人识别号。"), QPoint(432, 6));
    QWidget* name = parts::Row(pnlDetail, "rowKJYWRMC", QStringLiteral("纳税人名称："), 72);
    // Row builds the star and the caption itself, so they are looked up by the row's name plus
    // "Star" and "Label". UpdateNameRow needs the pointers; renaming the row means changing these
    // two names as well.
    lblStarMC = name->findChild<QLabel*>(QStringLiteral("rowKJYWRMCStar"));
    lblKJYWRMC = name->findChild<QLabel*>(QStringLiteral("rowKJYWRMCLabel"));
    edtKJYWRMC = parts::Edit(name, "edtKJYWRMC", QRect(165, 2, 260, 26), 200);
    imgHintMC = parts::HintPicture(name, "imgHintMC", QStringLiteral("请输入企业全称。"), QPoint(432, 6));
    rbNet->setChecked(true);
    // clicked fires for the user's clicks and not for setChecked, so code that sets a button must
    // call the handler itself, as LoadInfo does.
    connect(rbNet, &QRadioButton::clicked, this, [this] { rbNetClick(); });
    connect(rbMedia, &QRadioButton::clicked, this, [this] { rbMediaClick(); });
    UpdateNameRow();
}

void TFrameBaseInfo_STD::LoadInfo() {
    TFrameRegBase::LoadInfo();
    // Must be read before the handlers run, because rbMediaClick picks its positions by zcms_.
    // Mode 2 leaves just the media panel, mode 1 just the network panel, and other values leave
    // both to choose from.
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
    // Qt remembers a focus set on a hidden widget, so this works although the wizard shows the
    // frame after LoadInfo.
    edtNSRSBH->setFocus();
}

void TFrameBaseInfo_STD::UpdateNameRow() {
    // The name is asked for in media mode only. The row widget itself stays, and its star,
    // caption, edit and hint are switched together.
    bool media = rbMedia->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblStarMC), static_cast<QWidget*>(lblKJYWRMC),
                       static_cast<QWidget*>(edtKJYWRMC), static_cast<QWidget*>(imgHintMC)})
        w->setVisible(media);
}

void TFrameBaseInfo_STD::rbNetClick() {
    // The two radio buttons sit in different panels, and Qt makes buttons exclusive among siblings
    // only, so the other one has to be cleared by hand. This comes before UpdateNameRow, which
    // reads rbMedia.
    rbMedia->setChecked(false);
    UpdateNameRow();
    if (!rbNet->isChecked()) return;
    // The details open under the network panel: split at 70, details from 86 to 198 (86 + 112),
    // and the media panel below them at 202.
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
    // With the network panel hidden, the media panel takes its place at 23. Otherwise it sits
    // under it at 74 and everything moves down by 51: the split from 70 to 121, the details from
    // 86 to 137.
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
    // The check gets the text as typed, while SaveInfo trims what it registers. The mode goes
    // along because the name edit is on show only in media mode.
    TInputError e = CheckStdInput({parts::Text(edtNSRSBH), parts::Text(edtQRNSRSBH), parts::Text(edtKJYWRMC), network});
    parts::ShowRefusal(e, {{field::kNumber, edtNSRSBH}, {field::kConfirm, edtQRNSRSBH}, {field::kName, edtKJYWRMC}});
    return e.Ok();
}

bool TFrameBaseInfo_STD::SaveInfo() {
    svcbase::MethodTrace t("TFrameBaseInfo_STD.SaveInfo");
    // Read once, so that the check and the sbms value of the request speak of the same mode.
    bool network = rbNet->isChecked();
    if (!CheckInput(network)) return false;
    TRegisteRequest r;
    r.number = parts::Trimmed(edtNSRSBH);
    r.name = parts::Trimmed(edtKJYWRMC);
    r.sbms = network ? 1 : 0;
    // No extra work before or after the notice. The answer is true once a company came back, even
    // if a later part of the step failed.
    return RegisterStep(r, {});
}

// ---- CA region ----

TframeBaseInfo_SH::TframeBaseInfo_SH(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_SH"));
    Intro(QString::fromUtf8(kIntroSTD));
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnlMain"));
    main->setGeometry(270, 0, 580, kHeight);
    BuildShParts(main, 570);
    // Layout moves this picture, so it has to exist before the first Layout call at the end of the
    // constructor.
    imgSplit = parts::Picture(main, "imgSplit", QRect(0, 0, 570, 8), Qt::white);
    connect(rbNet, &QRadioButton::clicked, this, [this] { rbNetClick(); });
    connect(rbSBMM, &QRadioButton::clicked, this, [this] { rbSBMMClick(); });
    connect(rbMedia, &QRadioButton::clicked, this, [this] { rbMediaClick(); });
    connect(edtDZBSZHH, &QLineEdit::textChanged, this, [this] { edtDZBSZHHChange(); });
    rbNet->setChecked(true);
    // setChecked does not emit clicked, so the first layout is asked for directly; mode_ is CA
    // from its initialiser.
    Layout();
}

void TframeBaseInfo_SH::LoadInfo() {
    TFrameRegBase::LoadInfo();
    zcms_ = RegistrationMode();
    if (zcms_ == 2) {
        // Panels are hidden before the handler runs, since Layout leaves no room for a hidden
        // panel.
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
    // The chosen panel, then the picture and the details right under it;
    // every other panel one pixel under its predecessor.
    QWidget* chosen = mode_ == TShMode::CA ? pnlNet : (mode_ == TShMode::DeclarePassword ? pnlSBMM : pnlMedia);
    // y is the top of the next panel. With a chosen first panel 46 high, y goes from 23 to 70, the
    // split lands at 69, the details at 77 (69 + 8), and the next panel one pixel below the end of
    // the details.
    int y = 23;
    for (QFrame* panel : {pnlNet, pnlSBMM, pnlMedia}) {
        // isHidden tells of an explicit hide, whereas isVisible would be false for every panel
        // while the frame itself is not shown yet.
        if (panel->isHidden() && panel != chosen) continue;
        panel->move(panel->x(), y);
        y += panel->height() + 1;
        if (panel == chosen) {
            imgSplit->move(imgSplit->x(), y - 1);
            pnlDetail->move(pnlDetail->x(), y - 1 + imgSplit->height());
            y = pnlDetail->y() + pnlDetail->height() + 1;
        }
    }
    ShowShMode(mode_);
    const bool ca = mode_ == TShMode::CA, media = mode_ == TShMode::Media;
    // Number and confirmation keep a pitch of 32 in two modes: 33 and 65 for the declaration
    // password, 5 and 37 for media. In CA mode the number goes to 65.
    rowNumber->move(0, ca ? 65 : (media ? 5 : 33));
    rowConfirm->move(0, media ? 37 : 65);
}

void TframeBaseInfo_SH::edtDZBSZHHChange() { parts::ShNumberFromAccount(mode_, edtDZBSZHH, edtKJYWRBM); }

bool TframeBaseInfo_SH::CheckInput() {
    TInputError e = CheckShStepInput(ShInput(mode_));
    parts::ShowRefusal(e, ShFields());
    if (!e.Ok()) return false;
    // The security check needs account, number and private key, so it runs in CA mode alone and
    // after the plain input check has passed.
    if (mode_ != TShMode::CA) return true;
    return ShSecurityCheck(parts::Trimmed(edtKJYWRBM), parts::Trimmed(edtDZBSZHH), parts::Trimmed(edtPrivateKey));
}

bool TframeBaseInfo_SH::SaveInfo() {
    svcbase::MethodTrace t("TframeBaseInfo_SH.SaveInfo");
    // RegisterStep logs its own exceptions, but the checks run outside it. One thrown here would
    // leave SaveInfo, so it is logged and the step stays where it is.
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
    // ShAfterRegiste runs before the wizard hears of the company, MarkSystemLogined after that but
    // before the login. Swapping the two arguments would change this order.
    return RegisterStep(
        r, [mode](svc::IKjywrInfo* company) { ShAfterRegiste(mode, company); },
        [](svc::IKjywrInfo* company) { MarkSystemLogined(company); });
}

// ---- provincial online-tax account ----

TframeBaseInfo_ZJ::TframeBaseInfo_ZJ(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_ZJ"));
    Intro(QString::fromUtf8(kIntroCheck));
    parts::BuildZjFields(this, 290, 88, 445, 280, edtName, edtPassWord);
}

bool TframeBaseInfo_ZJ::CheckInput() { return parts::CheckZjFields(edtName, edtPassWord); }

bool TframeBaseInfo_ZJ::SaveInfo() {
    svcbase::MethodTrace t("TframeBaseInfo_ZJ.SaveInfo");
    if (!CheckInput()) return false;
    TRegisteRequest r;
    r.password = parts::Trimmed(edtPassWord);
    r.extra = parts::Trimmed(edtName);
    // This step sends an account name in extra and a password, but no taxpayer number; kind 2 sets
    // its request apart from those of the other steps here.
    r.kind = 2;
    const std::string user = parts::Text(edtName);
    // The user name is remembered after the wizard has been told of the company and before the
    // login, and so only for a company that was really registered.
    return RegisterStep(r, {}, [user](svc::IKjywrInfo* company) { RememberNetTaxUser(company, user); });
}

// ---- declaration password ----

TframeBaseInfo_SBMM::TframeBaseInfo_SBMM(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameBaseInfo_SBMM"));
    Intro(QString::fromUtf8(kIntroCheck));
    parts::BuildSbmmFields(this, 290, 88, 425, 280, edtNSRSBH, edtSBMM);
}

bool TframeBaseInfo_SBMM::CheckInput() { return parts::CheckSbmmFields(edtNSRSBH, edtSBMM); }

bool TframeBaseInfo_SBMM::SaveInfo() {
    svcbase::MethodTrace t("TframeBaseInfo_SBMM.SaveInfo");
    if (!CheckInput()) return false;
    TRegisteRequest r;
    // Number and password are all this step sends; the other request fields keep their defaults.
    r.number = parts::Trimmed(edtNSRSBH);
    r.password = parts::Trimmed(edtSBMM);
    return RegisterStep(r, {});
}

}  // namespace rosterdeck
