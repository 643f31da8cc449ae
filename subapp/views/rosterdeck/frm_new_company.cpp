// The add-company dialogs.
#include "subapp/views/rosterdeck/frm_new_company.h"

#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/registe_steps.h"
#include "subapp/views/rosterdeck/registe_company.h"

namespace rosterdeck {

namespace {

// Registers a further company through one of four dialogs, chosen by form name in
// NewAddCompanyDialog. They share a frame with the two buttons and the Return key; each one checks
// its own fields, packs them into a TRegisteRequest and passes it to RegisterCompany, whose empty
// result is taken as a failure. After a success the dialog closes with Accepted and
// SaveOperatorUpdated runs, in that order. The save button or the whole dialog is disabled while a
// request runs, so a second press cannot send it again.
constexpr int kNewCompanyWidth = 560;
constexpr int kStdHeight = 300;


// The current withholding agent is put back when this goes, whatever
// happened in between.
struct CurrentAgentKept {
    // This reference keeps pointing at the shared agent object while copy holds its former
    // contents. If either is null, nothing is saved or restored.
    svc::Ref<svc::IKjywrInfo> current = globalvars::GetKjywrInfo();
    svc::Ref<svc::IKjywrInfo> copy;
    CurrentAgentKept() {
        copy = globalvars::GetGlobalVars()->NewKjywrInfo();
        if (current && copy) copy->AssignFrom(current.get());
    }
    // Writes the contents back into the same object rather than replacing it, so holders of that
    // object see the former agent again. As a destructor it also runs when an exception leaves the
    // scope.
    ~CurrentAgentKept() {
        if (current && copy) current->AssignFrom(copy.get());
    }
};

}  // namespace

// ---- the common frame ----

TNewCompanyDlg::TNewCompanyDlg(QWidget* owner, const char* objectName, int height) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("新增企业"));
    SetSysTitle(QStringLiteral("新增企业"));
    SetClientSize(kNewCompanyWidth, height);
    RealignBody();
    btnCloseSBMS = parts::Button(pnl_bottom, "btnCloseSBMS", QStringLiteral("关闭"), QRect(kNewCompanyWidth - 100, 10, 80, 30), false);
    btnSave = parts::Button(pnl_bottom, "btnSave", QStringLiteral("保存"), QRect(kNewCompanyWidth - 190, 10, 80, 30));
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCloseSBMS->OnClick = [this](QObject*) { btnCloseSBMSClick(); };
}

// Waits for the showing because the derived constructors create the edits only after the frame's
// constructor has finished.
void TNewCompanyDlg::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    parts::WatchEditsForReturn(pnl_client, this);
    if (QWidget* first = FirstField()) first->setFocus();
}

// Return saves from a line edit only. While the button is disabled by a running request the key is
// still consumed, so it can neither start a second save nor go on to the base filter.
bool TNewCompanyDlg::eventFilter(QObject* o, QEvent* e) {
    if (parts::IsReturnKey(e) && qobject_cast<QLineEdit*>(o)) {
        if (btnSave->isEnabled()) btnSaveClick();
        return true;
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TNewCompanyDlg::Succeeded() {
    parts::ShowMessage("保存成功。");
    done(QDialog::Accepted);
    SaveOperatorUpdated();
}

// ---- standard ----

Tfrm_NewCompany_STD::Tfrm_NewCompany_STD(QWidget* owner) : TNewCompanyDlg(owner, "frm_NewCompany_STD", kStdHeight) {
    QWidget* body = pnl_client;
    pnlNet = parts::ModeRow(body, "pnlNet", "rbNet", QStringLiteral("网络申报模式"),
                     QStringLiteral("通过网络进行在线申报，请确保本地网络可以正常连接互联网。"), 10, rbNet, kNewCompanyWidth - 20);
    pnlMedia = parts::ModeRow(body, "pnlMedia", "rbMedia", QStringLiteral("介质申报模式"),
                       QStringLiteral("本地网络无法正常连接互联网时，请采用本模式。"), 57, rbMedia, kNewCompanyWidth - 20);
    for (QFrame* f : {pnlNet, pnlMedia}) f->move(10, f->y());
    pnlDetail = new QFrame(body);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    pnlDetail->setGeometry(10, 104, kNewCompanyWidth - 20, 112);
    QWidget* number = parts::Row(pnlDetail, "rowNSRSBH", QStringLiteral("纳税人识别号："), 4, true, kNewCompanyWidth - 20);
    edtNSRSBH = parts::Edit(number, "edtNSRSBH", QRect(165, 2, 260, 26), 20);
    parts::HintPicture(number, "imgHintNSRSBH",
                QStringLiteral("即通常所说的\"税号\"，您可在单位[企业税务登记证]上查找本编号；办理了\"三证合一\"的企业，"
                               "请输入社会信用代码。"),
                QPoint(432, 6));
    QWidget* confirm = parts::Row(pnlDetail, "rowQRNSRSBH", QStringLiteral("确认纳税人识别号："), 40, true, kNewCompanyWidth - 20);
    edtQRNSRSBH = parts::SecretEdit(confirm, "edtQRNSRSBH", QRect(165, 2, 260, 26), 20, false);
    rowName = parts::Row(pnlDetail, "rowKJYWRMC", QStringLiteral("纳税人名称："), 76, true, kNewCompanyWidth - 20);
    edtKJYWRMC = parts::Edit(rowName, "edtKJYWRMC", QRect(165, 2, 260, 26), 200);
    parts::HintPicture(rowName, "imgHintMC", QStringLiteral("请输入企业全称。"), QPoint(432, 6));
    rbNet->setChecked(true);
    connect(rbNet, &QRadioButton::clicked, this, [this] { rbNetClick(); });
    connect(rbMedia, &QRadioButton::clicked, this, [this] { rbMediaClick(); });
    // setChecked does not emit clicked, so the first arrangement needs this explicit call.
    Layout();
}

void Tfrm_NewCompany_STD::showEvent(QShowEvent* e) {
    int zcms = RegistrationMode();
    // One mode only: the other panel collapses and the form is lower.
    if ((zcms == 1 || zcms == 2) && !collapsed_) {
        QFrame* gone = zcms == 1 ? pnlMedia : pnlNet;
        gone->hide();
        (zcms == 1 ? rbNet : rbMedia)->setChecked(true);
        (zcms == 1 ? rbNet : rbMedia)->setEnabled(false);
        // The room of the collapsed panel and its gap goes with it.
        SetClientSize(kNewCompanyWidth, kStdHeight - (gone->height() + 1));
        RealignBody();
        collapsed_ = true;
    }
    Layout();
    TNewCompanyDlg::showEvent(e);
}

// Rebuilds the stack from the top at 10: the chosen panel, the details, then the other panel. With
// panels 46 high, for example, the details would start at 56 and the other panel at 56 + 112 + 1 =
// 169. The name row is shown for media only, though the details keep their full height either way.
void Tfrm_NewCompany_STD::Layout() {
    bool media = rbMedia->isChecked();
    parts::Highlight(pnlNet, !media);
    parts::Highlight(pnlMedia, media);
    rowName->setVisible(media);
    // The detail panel sits under the chosen panel.
    QFrame* chosen = media ? pnlMedia : pnlNet;
    QFrame* other = media ? pnlNet : pnlMedia;
    int y = 10;
    chosen->move(10, y);
    y += chosen->height();
    pnlDetail->move(10, y);
    y += pnlDetail->height() + 1;
    // isHidden() is true only for a child hidden explicitly, while isVisible() would also be false
    // for every child before the dialog is shown, as when the constructor calls this.
    if (!other->isHidden()) other->move(10, y);
}

void Tfrm_NewCompany_STD::rbNetClick() {
    // Layout reads rbMedia alone, so this has to be cleared first.
    rbMedia->setChecked(false);
    Layout();
}

void Tfrm_NewCompany_STD::rbMediaClick() {
    // btnSaveClick takes the mode from rbNet, so a mark left there would register the company with
    // sbms 1.
    rbNet->setChecked(false);
    Layout();
}

bool Tfrm_NewCompany_STD::CheckInput() {
    TInputError e = CheckStdInput({parts::Text(edtNSRSBH), parts::Text(edtQRNSRSBH), parts::Text(edtKJYWRMC), rbNet->isChecked()});
    parts::ShowRefusal(e, {{field::kNumber, edtNSRSBH}, {field::kConfirm, edtQRNSRSBH}, {field::kName, edtKJYWRMC}});
    return e.Ok();
}

void Tfrm_NewCompany_STD::btnSaveClick() {
    if (!CheckInput()) return;
    btnSave->setEnabled(false);
    try {
        TRegisteRequest r;
        r.number = parts::Trimmed(edtNSRSBH);
        r.name = parts::Trimmed(edtKJYWRMC);
        r.sbms = rbNet->isChecked() ? 1 : 0;
        // An empty result leaves the dialog open with its input, as an exception does after
        // logging.
        if (RegisterCompany(r)) Succeeded();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_NewCompany_STD.btnSaveClick]") + e.what());
    }
    btnSave->setEnabled(true);
}

// ---- provincial online-tax account ----

Tfrm_NewCompany_ZJ::Tfrm_NewCompany_ZJ(QWidget* owner) : TNewCompanyDlg(owner, "frm_NewCompany_ZJ", 220) {
    QWidget* body = pnl_client;
    parts::BuildZjFields(body, 30, 38, 180, 320, edtName, edtPassWord);
}

bool Tfrm_NewCompany_ZJ::CheckInput() { return parts::CheckZjFields(edtName, edtPassWord); }

// Checks, registers and reports, with the whole dialog disabled meanwhile. A refused check, an
// empty result and a logged exception all return false. The message is shown here and the caller
// closes the dialog, so Succeeded is not used.
bool Tfrm_NewCompany_ZJ::NewCompany() {
    svcbase::MethodTrace t("Tfrm_NewCompany_ZJ.NewCompany");
    setEnabled(false);
    bool ok = false;
    try {
        if (CheckInput()) {
            TRegisteRequest r;
            r.password = parts::Trimmed(edtPassWord);
            // The account name travels in extra, not in number, which stays as the request was
            // created.
            r.extra = parts::Trimmed(edtName);
            r.kind = 2;
            if (auto company = RegisterCompany(r)) {
                RememberNetTaxUser(company.get(), parts::Trimmed(edtName));
                parts::ShowMessage("保存成功。");
                ok = true;
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_NewCompany_ZJ.NewCompany]") + e.what());
    }
    setEnabled(true);
    return ok;
}

void Tfrm_NewCompany_ZJ::btnSaveClick() {
    if (NewCompany()) {
        done(QDialog::Accepted);
        SaveOperatorUpdated();
        return;
    }
    edtName->clear();
    edtPassWord->clear();
    edtName->setFocus();
}

// ---- CA region ----

Tfrm_NewCompany_SH::Tfrm_NewCompany_SH(QWidget* owner) : TNewCompanyDlg(owner, "frm_NewCompany_SH", 330) {
    QWidget* body = pnl_client;
    const int w = kNewCompanyWidth - 20;
    BuildShParts(body, w);
    connect(rbNet, &QRadioButton::clicked, this, [this] { rbNetClick(); });
    connect(rbSBMM, &QRadioButton::clicked, this, [this] { rbSBMMClick(); });
    connect(rbMedia, &QRadioButton::clicked, this, [this] { rbMediaClick(); });
    connect(edtDZBSZHH, &QLineEdit::textChanged, this, [this] { edtDZBSZHHChange(); });
    rbNet->setChecked(true);
    Layout();
}

// Media is tested first and CA is the fallback, so with no button marked the mode is CA.
TShMode Tfrm_NewCompany_SH::Mode() const {
    if (rbMedia->isChecked()) return TShMode::Media;
    if (rbSBMM->isChecked()) return TShMode::DeclarePassword;
    return TShMode::CA;
}

void Tfrm_NewCompany_SH::rbNetClick() { Layout(); }
void Tfrm_NewCompany_SH::rbSBMMClick() { Layout(); }
void Tfrm_NewCompany_SH::rbMediaClick() { Layout(); }

// ShowShMode has to run before the loop, which stacks just the rows that are not hidden. Two shown
// rows of 30, for example, would lie at 4 and 40 and make the details 76 high.
void Tfrm_NewCompany_SH::Layout() {
    const TShMode mode = Mode();
    QFrame* chosen = mode == TShMode::CA ? pnlNet : (mode == TShMode::DeclarePassword ? pnlSBMM : pnlMedia);
    ShowShMode(mode);
    // The rows shown, one under the other.
    int y = 4;
    for (QWidget* row : {rowAccount, rowNumber, rowConfirm, rowName, rowPrivateKey}) {
        if (row->isHidden()) continue;
        row->move(0, y);
        y += row->height() + 6;
    }
    pnlDetail->resize(pnlDetail->width(), y);
    // The chosen panel first, the details right under it, then the others.
    int top = 10;
    chosen->move(10, top);
    top += chosen->height();
    pnlDetail->move(10, top);
    top += pnlDetail->height() + 12;
    for (QFrame* f : {pnlNet, pnlSBMM, pnlMedia}) {
        if (f == chosen) continue;
        f->move(10, top);
        top += f->height() + 12;
    }
}

void Tfrm_NewCompany_SH::edtDZBSZHHChange() { parts::ShNumberFromAccount(Mode(), edtDZBSZHH, edtKJYWRBM); }

bool Tfrm_NewCompany_SH::CheckInput() {
    TShInput in = ShInput(Mode());
    TInputError e = CheckShDialogInput(in);
    parts::ShowRefusal(e, ShFields());
    if (!e.Ok()) return false;
    // Only CA mode goes on to the security check, and only after the fields have been accepted.
    if (in.mode != TShMode::CA) return true;
    return ShSecurityCheck(parts::Text(edtKJYWRBM), parts::Trimmed(edtDZBSZHH), parts::Trimmed(edtPrivateKey));
}

void Tfrm_NewCompany_SH::btnSaveClick() {
    btnSave->setEnabled(false);
    try {
        if (CheckInput()) {
            TRegisteRequest r;
            r.number = parts::Trimmed(edtKJYWRBM);
            r.name = parts::Trimmed(edtKJYWRMC);
            r.extra = parts::Trimmed(edtDZBSZHH);
            // CA and declaration password both register as 1; only media gives 0.
            r.sbms = Mode() == TShMode::Media ? 0 : 1;
            if (auto company = RegisterCompany(r)) {
                {
                    // The CA steps work on the current agent: the new company
                    // stands in for it meanwhile.
                    CurrentAgentKept kept;
                    MakeCurrentAgent(company.get());
                    // The company is registered by now, so a failure in these steps is logged and
                    // the dialog still ends as a success. An exception from MakeCurrentAgent falls
                    // outside this try: it skips Succeeded and leaves the dialog open.
                    try {
                        ShAfterRegiste(Mode(), company.get());
                    } catch (const std::exception& e) {
                        svcbase::LogMessage(std::string("[Tfrm_NewCompany_SH.btnSaveClick]") + e.what());
                    }
                }
                Succeeded();
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_NewCompany_SH.btnSaveClick]") + e.what());
    }
    btnSave->setEnabled(true);
}

// ---- declaration password ----

Tfrm_NewCompany_SBMM::Tfrm_NewCompany_SBMM(QWidget* owner) : TNewCompanyDlg(owner, "frm_NewCompany_SBMM", 220) {
    QWidget* body = pnl_client;
    parts::BuildSbmmFields(body, 30, 28, 160, 300, edtNSRSBH, edtSBMM);
}

bool Tfrm_NewCompany_SBMM::CheckInput() { return parts::CheckSbmmFields(edtNSRSBH, edtSBMM); }

// Does not check the fields itself, unlike its counterpart in Tfrm_NewCompany_ZJ, so CheckInput
// has to come first. The taxpayer number is both registered and remembered as the net tax user.
bool Tfrm_NewCompany_SBMM::NewCompany() {
    svcbase::MethodTrace t("Tfrm_NewCompany_SBMM.NewCompany");
    setEnabled(false);
    bool ok = false;
    try {
        TRegisteRequest r;
        r.number = parts::Trimmed(edtNSRSBH);
        r.password = parts::Trimmed(edtSBMM);
        if (auto company = RegisterCompany(r)) {
            RememberNetTaxUser(company.get(), r.number);
            parts::ShowMessage("保存成功。");
            ok = true;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_NewCompany_SBMM.NewCompany]") + e.what());
    }
    setEnabled(true);
    return ok;
}

// A refused check returns before the clearing and keeps what was typed; a failed registration
// empties both edits.
void Tfrm_NewCompany_SBMM::btnSaveClick() {
    if (!CheckInput()) return;
    if (NewCompany()) {
        done(QDialog::Accepted);
        SaveOperatorUpdated();
        return;
    }
    edtNSRSBH->clear();
    edtSBMM->clear();
    edtNSRSBH->setFocus();
}

// The name must match exactly, case included; any other gives nullptr, which the caller has to
// test. The dialog comes from new: the caller frees it, or a given owner does when it is
// destroyed.
Tfrm_DKDJCustomDlg* NewAddCompanyDialog(const std::string& formName, QWidget* owner) {
    if (formName == "Tfrm_NewCompany_STD") return new Tfrm_NewCompany_STD(owner);
    if (formName == "Tfrm_NewCompany_ZJ") return new Tfrm_NewCompany_ZJ(owner);
    if (formName == "Tfrm_NewCompany_SH") return new Tfrm_NewCompany_SH(owner);
    if (formName == "Tfrm_NewCompany_SBMM") return new Tfrm_NewCompany_SBMM(owner);
    return nullptr;
}

}  // namespace rosterdeck
