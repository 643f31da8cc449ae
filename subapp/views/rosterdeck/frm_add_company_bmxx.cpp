// The department settings dialog.
#include "subapp/views/rosterdeck/frm_add_company_bmxx.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <exception>

#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/company_list.h"
#include "subapp/views/rosterdeck/department_setting.h"
#include "subapp/views/rosterdeck/ref_object.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {

namespace {

// Runs one shared dialog that switches a company's department declaration on or off and edits its
// department number and name. BranchSet opens it modally for the company service, while
// DepartmentInfoSettingDialog finds the current company and goes through ShowFor, which does not
// wait. Both keep the company in company_ and fill the fields, and btnSaveClick later hands the
// texts to SaveDepartment. byBranchSet_ tells FormShow which way was taken: only the ShowFor way
// runs tmrShow, so whatever closes the dialog must stop that timer.
constexpr int kBmxxWidth = 520, kBmxxHeight = 330;
constexpr const char* kHintColor = "color: #CECECE;";
constexpr const char* kValueColor = "color: #666666;";

}  // namespace

bool OwnBrowserWindowShown() {
    // Closed windows can stay in this list, so visibility is tested along with the object name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        if (w->isVisible() && (name == QLatin1String("frm_PopupBrowser") || name == QLatin1String("frmWebShowDlg")))
            return true;
    }
    return false;
}

TFrmAddCompanyBMXX::TFrmAddCompanyBMXX(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("FrmAddCompanyBMXX"));
    setWindowTitle(QStringLiteral("分部门申报设置"));
    SetSysTitle(QStringLiteral("分部门申报设置"));
    SetClientSize(kBmxxWidth, kBmxxHeight);
    RealignBody();
    QWidget* body = pnl_client;
    parts::Label(body, "lblIntro",
          QStringLiteral("本企业已进行<b>分部门申报功能</b>备案，请根据需要进行启用："), QRect(30, 16, 460, 22));
    chkSFQYFBM = new viewfw::TITSCheckBox(body);
    chkSFQYFBM->setObjectName(QStringLiteral("chkSFQYFBM"));
    chkSFQYFBM->setText(QStringLiteral("启用分部门申报"));
    chkSFQYFBM->setToolTip(QStringLiteral(
        "适用于每月需分批次进行多次扣缴申报的单位，同一自然人（人员）请勿在同税号的不同部门中重复添加或申报。"));
    chkSFQYFBM->setGeometry(30, 48, 200, 24);
    chkSFQYFBM->setChecked(true);
    parts::Label(body, "lblBMBH", QStringLiteral("部门编号："), QRect(30, 88, 90, 22));
    edtBMBH = parts::Edit(body, "edtBMBH", QRect(120, 85, 330, 28));
    parts::Label(body, "lblBMMC", QStringLiteral("部门名称："), QRect(30, 126, 90, 22));
    edtBMMC = parts::Edit(body, "edtBMMC", QRect(120, 123, 330, 28));
    parts::Note(body, "lblNotes",
         QStringLiteral("温馨提示：\n1、适用于每月需分部门（批次）进行多次申报的企业。\n2、启用分部门申报功能进行申报后，【部门编号】"
                        "将禁止修改。\n3、同一自然人（人员）请勿在同税号的不同部门中进行重复添加或申报。"),
         QRect(30, 164, 460, 100));
    // Both buttons are placed from the right edge: 520 - 100 puts this one at 420 to 500, and 520
    // - 190 puts Save at 330 to 410, a gap of 10 between them.
    btnCloseSBMS = parts::Button(pnl_bottom, "btnCloseSBMS", QStringLiteral("关闭"), QRect(kBmxxWidth - 100, 10, 80, 30), false);
    btnSave = parts::Button(pnl_bottom, "btnSave", QStringLiteral("保存"), QRect(kBmxxWidth - 190, 10, 80, 30));
    tmrShow = new QTimer(this);
    tmrShow->setObjectName(QStringLiteral("tmrShow"));
    tmrShow->setInterval(1000);
    ShowHint(edtBMBH, kBMBHHint);
    ShowHint(edtBMMC, kBMMCHint);
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtBMBH), static_cast<QLineEdit*>(edtBMMC)}) {
        e->installEventFilter(this);
        // Return in these two fields is handled by eventFilter, which saves.
        static_cast<viewfw::TITSEdit*>(e)->SetTabOnEnter(false);
    }
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCloseSBMS->OnClick = [this](QObject*) { btnCloseSBMSClick(); };
    connect(chkSFQYFBM, &QCheckBox::clicked, this, [this] { chkSFQYFBMClick(); });
    connect(tmrShow, &QTimer::timeout, this, [this] { tmrShowTimer(); });
}

void TFrmAddCompanyBMXX::ShowHint(viewfw::TITSEdit* edit, const char* hint) {
    edit->setText(QString::fromUtf8(hint));
    edit->setStyleSheet(QString::fromLatin1(kHintColor));
}

// An empty value is shown as the grey hint, so the field's text alone does not say whether
// something was stored.
void TFrmAddCompanyBMXX::SetValue(viewfw::TITSEdit* edit, const std::string& value, const char* hint) {
    if (value.empty()) {
        ShowHint(edit, hint);
        return;
    }
    edit->setText(parts::Q(value));
    edit->setStyleSheet(QString::fromLatin1(kValueColor));
}

bool TFrmAddCompanyBMXX::eventFilter(QObject* o, QEvent* e) {
    if (o == edtBMBH || o == edtBMMC) {
        auto* edit = static_cast<viewfw::TITSEdit*>(o);
        const char* hint = o == edtBMBH ? kBMBHHint : kBMMCHint;
        // A hint is recognised by its text, not by a flag. Only the edit's side is trimmed, so the
        // hint constants must carry no spaces at their ends.
        if (e->type() == QEvent::FocusIn && edit->text().trimmed() == QString::fromUtf8(hint)) {
            edit->clear();
            edit->setStyleSheet(QString::fromLatin1(kValueColor));
        } else if (e->type() == QEvent::FocusOut && edit->text().trimmed().isEmpty()) {
            ShowHint(edit, hint);
        } else if (parts::IsReturnKey(e)) {
            // Return is consumed even while Save is disabled, so it never reaches the base dialog
            // from these fields.
            if (btnSave->isEnabled()) btnSaveClick();
            return true;
        }
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// For ShowFor this starts the timer whether or not the window is on screen; for BranchSet it makes
// sure the timer is off.
void TFrmAddCompanyBMXX::FormShow() {
    Tfrm_DKDJCustomDlg::FormShow();
    if (byBranchSet_) {
        tmrShow->stop();
        // The hints stay readable: the focus rests on the title.
        pnl_Titile->setFocus();
        return;
    }
    // A running timer is left alone, because starting it again would begin its 1000 ms anew.
    if (!tmrShow->isActive()) tmrShow->start();
}

void TFrmAddCompanyBMXX::tmrShowTimer() {
    // Out of sight while one of the program's browser windows is open, back
    // once it is gone.
    if (OwnBrowserWindowShown()) {
        hide();
        return;
    }
    if (!shownByTimer_) {
        shownByTimer_ = true;
        show();
    }
}

// Unticking replaces whatever was typed with the hints; ticking again enables the fields but does
// not bring the old text back.
void TFrmAddCompanyBMXX::chkSFQYFBMClick() {
    bool on = chkSFQYFBM->isChecked();
    edtBMBH->setEnabled(on);
    edtBMMC->setEnabled(on);
    btnSave->setEnabled(on);
    if (!on) {
        ShowHint(edtBMBH, kBMBHHint);
        ShowHint(edtBMMC, kBMMCHint);
    }
}

void TFrmAddCompanyBMXX::btnSaveClick() {
    // BranchSet accepts a null company; the fields then show their hints and saving does nothing.
    if (!company_) return;
    try {
        TInputError e = SaveDepartment(company_.get(), {chkSFQYFBM->isChecked(), parts::S(edtBMBH->text()), parts::S(edtBMMC->text())});
        // Called on success as well as on refusal. The map ties the field names in the error to
        // the edits they belong to.
        parts::ShowRefusal(e, {{field::kBMBH, edtBMBH}, {field::kBMMC, edtBMMC}});
        if (e.Ok()) {
            // Stopped before closing: if the save comes before the first tick, shownByTimer_ is
            // still false and that tick would show the closed dialog again.
            tmrShow->stop();
            done(QDialog::Accepted);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmAddCompanyBMXX.btnSaveClick]") + e.what());
    }
}

void TFrmAddCompanyBMXX::btnCloseSBMSClick() {
    tmrShow->stop();
    done(QDialog::Rejected);
}

// Covers Escape and the window's close button, which Qt sends here; the Close button calls done
// itself and stops the timer on its own.
void TFrmAddCompanyBMXX::reject() {
    tmrShow->stop();
    Tfrm_DKDJCustomDlg::reject();
}

bool TFrmAddCompanyBMXX::BranchSet(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TFrmAddCompanyBMXX.BranchSet");
    try {
        company_ = svc::Ref<svc::IKjywrInfo>(company);
        byBranchSet_ = true;
        tmrShow->stop();
        // Changing a window flag hides a visible Qt window, so the flag is touched only while the
        // dialog is hidden.
        if (!isVisible()) setWindowFlag(Qt::WindowStaysOnTopHint, false);
        chkSFQYFBM->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand. It has to run before
        // SetValue, because in the unticked state it overwrites both fields with hints.
        chkSFQYFBMClick();
        SetValue(edtBMBH, company ? company->GetBMBH() : std::string(), kBMBHHint);
        SetValue(edtBMMC, company ? company->GetBMMC() : std::string(), kBMMCHint);
        return ShowModal() == QDialog::Accepted;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmAddCompanyBMXX.BranchSet]") + e.what());
        return false;
    }
}

// The company must not be null here, unlike in BranchSet.
void TFrmAddCompanyBMXX::ShowFor(svc::IKjywrInfo* company) {
    company_ = svc::Ref<svc::IKjywrInfo>(company);
    byBranchSet_ = false;
    shownByTimer_ = false;
    // Ticked when the declaration is in use or no number is stored yet. A company with number 01
    // that is switched off opens unticked, with 01 shown in a disabled field.
    chkSFQYFBM->setChecked(company->GetFBMSBSFQY() || company->GetBMBH().empty());
    chkSFQYFBMClick();
    SetValue(edtBMBH, company->GetBMBH(), kBMBHHint);
    SetValue(edtBMMC, company->GetBMMC(), kBMMCHint);
    // Above the program's windows, as a window of its own.
    if (!isVisible() && parentWidget()) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // With a browser window open only the timer is started; the dialog stays hidden until a tick
    // finds no such window.
    if (OwnBrowserWindowShown()) FormShow();
    else show();
}

namespace {

// The one dialog of the company part: closing hides it.
QPointer<TFrmAddCompanyBMXX>& Dialog() {
    // The dialog belongs to the application window and may be deleted with it. QPointer then turns
    // null and TheDialog builds a new one.
    static QPointer<TFrmAddCompanyBMXX> dialog;
    return dialog;
}

TFrmAddCompanyBMXX* TheDialog() {
    if (!Dialog()) Dialog() = new TFrmAddCompanyBMXX(kit::ApplicationWindow());
    return Dialog();
}

class TBranchSetter final : public TRefObject<svc::IDKDJBranchSetter> {
public:
    bool BranchSet(svc::IKjywrInfo* company) override { return TheDialog()->BranchSet(company); }
};

}  // namespace

svc::Ref<svc::IDKDJBranchSetter> NewBranchSetter() { return svc::Ref<svc::IDKDJBranchSetter>(new TBranchSetter()); }

void DepartmentInfoSettingDialog() {
    auto current = globalvars::GetKjywrInfo();
    Companies valid;
    std::string message;
    if (!LoadServiceCompanies(valid, message)) {
        parts::ShowMessage(message);
        return;
    }
    // The service saves only its own records of the company.
    svc::Ref<svc::IKjywrInfo> company;
    for (auto& c : valid)
        if (current && c->GetKJYWRID() == current->GetKJYWRID()) company = c;
    if (!company) {
        parts::ShowMessage("请先进入企业。");
        return;
    }
    if (company->GetFBMSBBABZ() != 1) {
        parts::ShowMessage("本企业未进行分部门申报功能备案。");
        return;
    }
    TheDialog()->ShowFor(company.get());
}

}  // namespace rosterdeck
