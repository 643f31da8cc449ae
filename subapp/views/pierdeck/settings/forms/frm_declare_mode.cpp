/*
 * Two settings pages each offer a pair of exclusive options, store the one picked and then bring
 * menu entries into line. Both take the same path: FormShow marks the stored choice, a click on an
 * option only moves the mark, and the save button writes it. The pages meet in the user value
 * PayTaxModel, kept per company code: the payment page writes it, and the declaration page reads
 * it to decide whether the payment entry shows. A save that fails leaves the menus as they were.
 */
#include "subapp/views/pierdeck/settings/forms/frm_declare_mode.h"

#include "contracts/services/kjywr_info.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

namespace pierdeck {

namespace {

// Empty when there is no current agent. Reads and writes of PayTaxModel both take their key from
// here, so they cannot drift apart.
std::string CompanyCode() {
    auto agent = globalvars::GetKjywrInfo();
    return agent ? agent->GetKJYWRBM() : std::string();
}

// The fallback is left to the caller because the callers differ: RefreshPayMenu passes the voucher
// mode, the payment page the agreement.
std::string StoredPayMode(const char* byDefault) {
    return globalvars::GetUserConfig()->ReadUserValue(CompanyCode(), "PayTaxModel", byDefault);
}

// Callers pass only the suffix; the menu manager turns it into the full code that ShowMenu and
// HideMenu take.
void SetMenu(svc::IMenuManager* menus, const std::string& suffix, bool shown) {
    const std::string code = menus->MakeFuncCode(suffix);
    if (shown)
        menus->ShowMenu(code);
    else
        menus->HideMenu(code);
}

}  // namespace

// A host without updateCompany is replaced as a whole by the default one, so a caller that sets
// only region loses it too.
Tfrm_DeclareModeSet::Tfrm_DeclareModeSet(QWidget* owner, settings::DeclareModeHost host)
    : viewfw::Tfrm_DKDJCustomForm(owner), host_(host.updateCompany ? std::move(host) : settings::DefaultDeclareModeHost()) {
    setObjectName(QStringLiteral("frm_DeclareModeSet"));
    setWindowTitle(QStringLiteral("申报模式设置"));
    resize(720, 400);
    btnSave = MakeToolButton(this, "btnSave", "保存");
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    QWidget* c = MakeModeSheet(this, pgConfig, "申报模式设置", 224);
    auto* title = new QLabel(QStringLiteral("请选择一种适合您的申报模式"), c);
    title->setGeometry(kSheetOptionLeft, 12, 400, 24);
    const ModeOption net = MakeModeOption(c, "pnlNet", "rbNetDeclare", "网络申报",
                                          "通过在线方式进行申报，请确认本地网络可正常连接税局。", 44);
    const ModeOption media = MakeModeOption(
        c, "pnlMedia", "rbMediaDeclare", "介质申报",
        "未连接互联网时，可通过代扣代缴客户端软件完成申报表填写，并导出介质申报文件至办税大厅申报，并拷贝申报反馈文件导入系统完成申报流程。",
        136);
    // Only x changes here; y stays as MakeModeOption left it.
    net.panel->move(kSheetOptionLeft, net.panel->y());
    media.panel->move(kSheetOptionLeft, media.panel->y());
    pnlNet = net.panel;
    rbNetDeclare = net.radio;
    lblNet = net.text;
    lblNet->setObjectName(QStringLiteral("lblNet"));
    pnlMedia = media.panel;
    rbMediaDeclare = media.radio;
    lblMedia = media.text;
    lblMedia->setObjectName(QStringLiteral("lblMedia"));
    // Qt emits clicked for a user's click but not for setChecked, so marking an option from code
    // does not come back through these handlers.
    connect(rbNetDeclare, &QRadioButton::clicked, this, [this] { rbNetDeclareClick(); });
    connect(rbMediaDeclare, &QRadioButton::clicked, this, [this] { rbMediaDeclareClick(); });
    rbNetDeclare->setFocus();
}

void Tfrm_DeclareModeSet::SelectNetwork(bool network) {
    const ModeOption net{pnlNet, rbNetDeclare, lblNet}, media{pnlMedia, rbMediaDeclare, lblMedia};
    if (network)
        ChooseModeOption(net, media);
    else
        ChooseModeOption(media, net);
}

void Tfrm_DeclareModeSet::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // The stored mode is loaded on the first show only; coming back to the page keeps a choice not
    // yet saved.
    if (shown_) return;
    shown_ = true;
    auto agent = globalvars::GetKjywrInfo();
    // Any SBMS other than 0 means network. Without an agent the medium option is marked.
    SelectNetwork(agent && agent->GetSBMS() != 0);
    // rfind with position 0 is a prefix test: "310000" matches, "233100" does not. The region
    // callback may be unset, so it is tested before the call.
    if (host_.region && host_.region().rfind("31", 0) == 0)
        lblNet->setText(QStringLiteral("连接互联网时，需插入CA电子账户U棒，并通过网络在线完成申报。"));
}

// What decides is the system's pay type with the stored payment mode, not the declaration mode
// picked on this page. Without a menu manager nothing changes.
void Tfrm_DeclareModeSet::RefreshPayMenu() {
    auto menus = svcbase::GetMenuManager();
    if (!menus) return;
    SetMenu(menus.get(), "104-04-00-00-00",
            settings::PayMenuShown(globalvars::GetSysConfig()->GetPayType(), StoredPayMode(settings::kPayYHD)));
}

void Tfrm_DeclareModeSet::btnSaveClick() {
    btnSave->setEnabled(false);
    auto agent = globalvars::GetKjywrInfo();
    const settings::ModeSave r = settings::SaveDeclareMode(agent.get(), rbNetDeclare->isChecked(), host_);
    if (r.ok) RefreshPayMenu();
    // The buttons follow the stored mode: the saved one, or the one a failed
    // save kept.
    if (agent) SelectNetwork(agent->GetSBMS() != 0);
    btnSave->setEnabled(true);
    // The message is shown for success and failure alike, after the marks and the button are back
    // in their final state.
    if (!r.message.empty()) SettingsSay(r.message);
}

Tfrm_PayTaxModelSet::Tfrm_PayTaxModelSet(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frm_PayTaxModelSet"));
    setWindowTitle(QStringLiteral("缴款模式设置"));
    resize(720, 420);
    tbtSave = MakeToolButton(this, "tbtSave", "保存");
    tbtSave->OnClick = [this](QObject*) { tbtSaveClick(); };
    QWidget* c = MakeModeSheet(this, pgConfig, "缴税模式设置", 280);
    auto* title = new QLabel(QStringLiteral("请选择适合贵单位的缴款方式"), c);
    title->setObjectName(QStringLiteral("lblPayTitle"));
    title->setGeometry(kSheetOptionLeft, 12, 400, 24);
    const ModeOption agreement = MakeModeOption(
        c, "pnlSFXY", "rbSFXY", "三方协议缴款（推荐）",
        "若贵单位已和税局、银行签订了《委托银行代缴税款协议书》，请选择【三方协议缴款】方式。本模式下完成申报并获取反馈后，请点击【网上缴款】——【税款缴纳】菜单，查询到需要缴款的记录后，点击【立即缴款】按钮即可完成税款缴纳。",
        44, 96);
    const ModeOption voucher = MakeModeOption(
        c, "pnlYHD", "rbYHD", "“银行端查询缴税凭证”缴款",
        "本缴款模式下，完成申报并获取反馈后，请点击【打印缴税凭证】菜单，查询到需要缴款的记录后，点击【打印银行端查询缴税凭证】按钮打印出缴税凭证，携带该凭证到税局指定的银行柜台进行税款缴纳。",
        152, 120);
    agreement.panel->move(kSheetOptionLeft, agreement.panel->y());
    voucher.panel->move(kSheetOptionLeft, voucher.panel->y());
    pnlSFXY = agreement.panel;
    rbSFXY = agreement.radio;
    lblSFXY_ = agreement.text;
    pnlYHD = voucher.panel;
    rbYHD = voucher.radio;
    lblYHD_ = voucher.text;
    // The description is cut to end at 84 (34 + 50), which leaves room for the warning that runs
    // from 86 to 116.
    lblYHD_->setGeometry(34, 34, 556, 50);
    lblWarning = new QLabel(QStringLiteral("注意：本缴款模式下，已打印缴款凭证而未完成缴款前，请不要切换缴款方式，否则将无法完成缴款。"),
                            pnlYHD);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setGeometry(34, 86, 556, 30);
    lblWarning->setWordWrap(true);
    // font() returns a read-only reference, so the change is made on a copy and set back.
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    connect(rbSFXY, &QRadioButton::clicked, this, [this] { rbSFXYClick(); });
    connect(rbYHD, &QRadioButton::clicked, this, [this] { rbYHDClick(); });
    rbSFXY->setFocus();
}

void Tfrm_PayTaxModelSet::SelectAgreement(bool agreement) {
    const ModeOption sfxy{pnlSFXY, rbSFXY, lblSFXY_}, yhd{pnlYHD, rbYHD, lblYHD_};
    if (agreement)
        ChooseModeOption(sfxy, yhd);
    else
        ChooseModeOption(yhd, sfxy);
}

void Tfrm_PayTaxModelSet::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // Read again on each show, unlike the declaration page, so an unsaved choice is dropped. Any
    // value other than kPaySFXY marks the voucher option.
    mode_ = StoredPayMode(settings::kPaySFXY);
    SelectAgreement(mode_ == settings::kPaySFXY);
}

void Tfrm_PayTaxModelSet::tbtSaveClick() {
    const bool agreement = rbSFXY->isChecked();
    // Only a change from voucher to agreement needs the question. The unpaid voucher test stands
    // last so that it is skipped in the other cases.
    if (mode_ == settings::kPayYHD && agreement && settings::UnpaidPrintedVoucher(globalvars::GetSBInfo().get())) {
        auto ui = globalvars::GetUIService();
        // No UI service counts as a refusal. After one, mode_ is unchanged while the agreement
        // stays marked, so the next save asks again.
        if (!ui ||
            ui->ShowQuestion("你已打印了《银行端查询缴税凭证》而未前往银行缴税，变更缴税方式将无法获取欠税信息，确定要变更吗？",
                             0) != svc::kAnswerYes)
            return;
    }
    const std::string mode = agreement ? settings::kPaySFXY : settings::kPayYHD;
    // A failed write returns before mode_ and the menus change, so both still match what is
    // stored.
    if (!globalvars::GetUserConfig()->WriteUserValue(CompanyCode(), "PayTaxModel", mode)) {
        SettingsSay("缴款模式保存失败。");
        return;
    }
    mode_ = mode;
    if (auto menus = svcbase::GetMenuManager()) {
        const settings::PayMenus m = settings::PayModeMenus(agreement);
        // Hiding comes first, so a code named in both lists would end up shown.
        for (const std::string& code : m.hide) SetMenu(menus.get(), code, false);
        for (const std::string& code : m.show) SetMenu(menus.get(), code, true);
    }
    SettingsSay("修改成功！");
}

}  // namespace pierdeck
