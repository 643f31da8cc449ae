// The dialog that adds a person with an abnormal identity card.
#include "subapp/views/sheafview/nsr/frm_add_sfzycry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <exception>
#include <memory>

#include "contracts/services/base_funcs.h"
#include "contracts/services/nsr_declare.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"

namespace sheafview {

namespace {

// The hints are put into the edits as real text, not as placeholders. Code that wants the user's
// input must therefore read it through EditText, or a hint would be stored as a name or number.
constexpr const char* kHintXM = "请填写居民身份证上的姓名";
constexpr const char* kHintSFZ = "请填写18位居民身份证号码";
constexpr const char* kHintLXDH = "请填写手机号码";
// A TColor keeps red in its lowest byte, so the C9 at the end is the red part.
constexpr vcl::TColor kHintColor = 0xC8C8C9;   // red 201, green 200, blue 200
constexpr const char* kTips =
    "本功能仅用于添加确存在公安部系统的异常身份证人员，\r\n使用前，您需在税局办税大厅对该纳税人进行人员登记。";

// Matches the hint of any of the three edits, whichever one the text came from; EditText compares
// with the edit's own hint alone.
bool SfzIsHint(const QString& text) {
    const QString t = text.trimmed();
    return t == QString::fromUtf8(kHintXM) || t == QString::fromUtf8(kHintSFZ) || t == QString::fromUtf8(kHintLXDH);
}

QLabel* SfzCaption(const char* text, QWidget* parent, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(20, y, 120, 26);
    // The red star is a separate label left to the parent. The caption alone is returned, so that
    // the caller can name it.
    auto* star = new QLabel(QStringLiteral("*"), parent);
    star->setStyleSheet(QStringLiteral("color: red;"));
    star->setGeometry(8, y, 10, 26);
    return l;
}

// Gives today at midnight, without the time of day. A birth date of today then equals this value
// and is refused by the >= check; measured against Now it would be smaller and pass.
double SfzToday() {
    int y, m, d, hh, nn, ss;
    svcbase::DecodeDateTime(svcbase::Now(), y, m, d, hh, nn, ss);
    return svcbase::EncodeDate(y, m, d);
}

}  // namespace

// Builds the controls by hand at fixed positions; Qt parents own them. One person item is made
// here and filled anew on each save, so a refused save can be corrected and tried again in the
// same dialog.
TfrmAddSFZYCRYView::TfrmAddSFZYCRYView(QWidget* owner) : viewfw::Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frmAddSFZYCRYView"));
    setWindowTitle(QStringLiteral("添加身份证异常人员"));
    SetSysTitle(QStringLiteral("添加身份证异常人员"));
    SetClientSize(460, 330);
    RealignBody();
    QWidget* body = pnlDlgClient;
    // The tips carry Windows line ends, while the label needs a plain newline.
    lblModeltips = new QLabel(QString::fromUtf8(kTips).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), body);
    lblModeltips->setObjectName(QStringLiteral("lblModeltips"));
    lblModeltips->setStyleSheet(QStringLiteral("color: #E46C0A;"));
    lblModeltips->setGeometry(24, 10, 420, 40);
    SfzCaption("姓名:", body, 60)->setObjectName(QStringLiteral("Label3"));
    edtXM = new viewfw::TITSUnicodeEdit(body);
    edtXM->setObjectName(QStringLiteral("edtXM"));
    edtXM->setGeometry(150, 60, 250, 26);
    SfzCaption("居民身份证号码:", body, 100)->setObjectName(QStringLiteral("Label1"));
    edtSFZ = new viewfw::TITSEdit(body);
    edtSFZ->setObjectName(QStringLiteral("edtSFZ"));
    edtSFZ->setGeometry(150, 100, 250, 26);
    SfzCaption("联系电话:", body, 140)->setObjectName(QStringLiteral("Label2"));
    edtLXDH = new viewfw::TITSEdit(body);
    edtLXDH->setObjectName(QStringLiteral("edtLXDH"));
    // The limit also cuts text set by code. The phone hint has 7 characters, so it still shows
    // whole.
    edtLXDH->setMaxLength(11);
    edtLXDH->setGeometry(150, 140, 250, 26);
    auto* lblCSNY = new QLabel(QStringLiteral("出生年月:"), body);
    lblCSNY->setObjectName(QStringLiteral("Label6"));
    lblCSNY->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCSNY->setGeometry(20, 180, 120, 26);
    dtpEdtCSNY = new viewfw::TgsLumaskinDateEdit(body);
    dtpEdtCSNY->setObjectName(QStringLiteral("dtpEdtCSNY"));
    dtpEdtCSNY->SetDateFmt(QStringLiteral("yyyy-mm-dd"));
    dtpEdtCSNY->setGeometry(150, 180, 250, 26);
    auto* lblXB = new QLabel(QStringLiteral("性别:"), body);
    lblXB->setObjectName(QStringLiteral("Label7"));
    lblXB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblXB->setGeometry(20, 220, 120, 26);
    rbMan = new viewfw::TITSRadioButton(body);
    rbMan->setObjectName(QStringLiteral("rbMan"));
    rbMan->setText(QStringLiteral("男"));
    rbMan->setGeometry(150, 220, 60, 26);
    rbWoman = new viewfw::TITSRadioButton(body);
    rbWoman->setObjectName(QStringLiteral("rbWoman"));
    rbWoman->setText(QStringLiteral("女"));
    rbWoman->setGeometry(220, 220, 60, 26);
    // One button is checked from the start, so the sex written to the item is 1 or 2 even if the
    // user touches neither.
    rbMan->setChecked(true);
    btnSave = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(360, 11, 80, 30);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    manager_ = nsraccess::TaxNsrManager();
    // Without a manager the item stays null; the methods that work on it test for that before use.
    if (manager_) item_ = manager_->NewNsrItem();
}

void TfrmAddSFZYCRYView::Tell(const std::string& text) {
    // With no UI service the message is dropped silently.
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

QString TfrmAddSFZYCRYView::HintOf(QLineEdit* edit) const {
    if (edit == edtXM) return QString::fromUtf8(kHintXM);
    if (edit == edtSFZ) return QString::fromUtf8(kHintSFZ);
    // Any edit other than the name and the card number gets the phone hint, so a further edit
    // needs its own branch here.
    return QString::fromUtf8(kHintLXDH);
}

void TfrmAddSFZYCRYView::ShowHint(QLineEdit* edit) {
    edit->setText(HintOf(edit));
    // The edit repaints itself with its own text colour, so the hint goes there.
    if (auto* its = qobject_cast<viewfw::TITSEdit*>(edit)) its->SetFontColor(kHintColor);
}

std::string TfrmAddSFZYCRYView::EditText(QLineEdit* edit) const {
    const QString t = edit->text().trimmed();
    // Text equal to the edit's own hint counts as empty, which lets the checks for missing input
    // work on an untouched field.
    return t == HintOf(edit) ? std::string() : t.toStdString();
}

void TfrmAddSFZYCRYView::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(edtXM), static_cast<QLineEdit*>(edtSFZ),
                            static_cast<QLineEdit*>(edtLXDH)}) {
        // Text already entered survives a repeated show; an empty edit gets its hint.
        if (edit->text().trimmed().isEmpty()) ShowHint(edit);
        // Installing the same filter again on a later show does not make it run twice, as Qt just
        // moves it to the front.
        edit->installEventFilter(this);
    }
    // Today is a date the checks refuse, so the birth date has to be changed by the user or filled
    // from the card number before a save can succeed.
    dtpEdtCSNY->SetDate(QDate::currentDate());
    // The focus comes last, when the filter is in place, so that entering the name edit runs
    // EditEnter and clears its hint.
    edtXM->setFocus();
}

bool TfrmAddSFZYCRYView::eventFilter(QObject* o, QEvent* e) {
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (edit && (edit == edtXM || edit == edtSFZ || edit == edtLXDH)) {
        if (e->type() == QEvent::FocusIn) EditEnter(edit);
        else if (e->type() == QEvent::FocusOut) EditExit(edit);
    }
    // The filter just watches the focus events and passes them on, so the edits still handle them
    // themselves.
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TfrmAddSFZYCRYView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter saves and goes no further, so the default button handling of QDialog does not see
        // it.
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void TfrmAddSFZYCRYView::EditEnter(QLineEdit* edit) {
    if (SfzIsHint(edit->text())) edit->clear();
    // The colour is set back even when there was no hint to clear, so typed text does not appear
    // in the hint's grey.
    if (auto* its = qobject_cast<viewfw::TITSEdit*>(edit)) its->SetFontColor(viewfw::kFilledText);
}

void TfrmAddSFZYCRYView::EditExit(QLineEdit* edit) {
    // An edit left empty shows its hint again. Beyond that, just the card number has work to do:
    // birth date and sex are taken from it.
    if (edit->text().trimmed().isEmpty()) {
        ShowHint(edit);
        return;
    }
    if (edit != edtSFZ || !item_ || EditText(edtSFZ).empty()) return;
    try {
        // The type and number go into the item first, RefreshAllDataByZZHM then works on them, and
        // the date and sex are read back. Leaving this edit again overwrites a date or sex chosen
        // by hand.
        item_->SetZZLX(svcbase::GetZZLXCodeDict()->GetSFZCode());
        item_->SetZZHM(EditText(edtSFZ));
        item_->RefreshAllDataByZZHM();
        const double csny = item_->GetCSNY();
        // Both kMinDateTime and 0 stand for no date; the date box then keeps what it shows.
        if (csny != svcbase::kMinDateTime && csny != 0) {
            int y, m, d, hh, nn, ss;
            svcbase::DecodeDateTime(csny, y, m, d, hh, nn, ss);
            dtpEdtCSNY->SetDate(QDate(y, m, d));
        }
        // Any value other than 2, including an unset one, selects the man button.
        if (item_->GetXB() == 2) rbWoman->setChecked(true);
        else rbMan->setChecked(true);
    } catch (const std::exception& e) {
        // A failure here is logged and not shown, and the user can still enter the date and sex by
        // hand.
        svcbase::LogMessage(std::string("[TfrmAddSFZYCRYView.EditExit]") + e.what());
    }
}

void TfrmAddSFZYCRYView::btnSaveClick() {
    // The edit being left runs its exit handler (also where the window
    // system does not move the focus).
    QWidget* left = QApplication::focusWidget();
    // Taking the focus away makes the edit being left send FocusOut, which reaches EditExit
    // through the event filter. If the focus did not move, the next lines call EditExit directly,
    // so a number just typed still fills in date and sex before they are read.
    edtLXDH->setFocus();
    if (QApplication::focusWidget() != edtLXDH && (left == edtXM || left == edtSFZ))
        EditExit(static_cast<QLineEdit*>(left));
    // The button is disabled before waiting events are handled, so a second click already in the
    // queue does not start another save.
    btnSave->setEnabled(false);
    QCoreApplication::processEvents();
    try {
        SetDataToNsrItem();
        // Saving depends on CheckNsrItem, which works on the item as SetDataToNsrItem has just
        // filled it; the order of the two calls matters.
        if (CheckNsrItem()) SaveNsrItem();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmAddSFZYCRYView.btnSaveClick]") + e.what());
    }
    // Reached after an exception too, as the catch above does not pass it on, so the button does
    // not stay disabled.
    btnSave->setEnabled(true);
}

void TfrmAddSFZYCRYView::SetDataToNsrItem() {
    svcbase::MethodTrace trace("TfrmAddSFZYCRYView.SetDataToNsrItem");
    if (!item_) return;
    try {
        item_->SetGJ(svcbase::GetGJDQCodeDict()->GetZGDM());
        item_->SetXM(EditText(edtXM));
        item_->SetZZLX(svcbase::GetZZLXCodeDict()->GetSFZCode());
        item_->SetZZHM(EditText(edtSFZ));
        // The taxpayer number is the card number, read back from the item, so it must come after
        // SetZZHM.
        item_->SetNSRSBH(item_->GetZZHM());
        item_->SetLXDH(EditText(edtLXDH));
        const QDate d = dtpEdtCSNY->Date();
        // An invalid date becomes kMinDateTime, which the checks below accept as no date given.
        item_->SetCSNY(d.isValid() ? svcbase::EncodeDate(d.year(), d.month(), d.day()) : svcbase::kMinDateTime);
        item_->SetXB(rbWoman->isChecked() ? 2 : 1);
        item_->SetSFBMD(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Returns 0 when all checks pass and -1 otherwise. It uses item_ without testing it, so it must be
// called through CheckNsrItem, which has done so and has emptied the earlier errors.
int TfrmAddSFZYCRYView::NsrItemVerify() {
    svcbase::MethodTrace trace("TfrmAddSFZYCRYView.NsrItemVerify");
    try {
        const bool taxManagement = globalvars::GetSubAppInfo()->GetSFNSGLRJ();
        const bool checkPhone = globalvars::GetSysConfig()->GetCheckLXDH();
        auto funcs = globalvars::GetBaseFuncs();
        const std::string xm = item_->GetXM(), zzhm = item_->GetZZHM(), lxdh = item_->GetLXDH();
        const double csny = item_->GetCSNY();
        struct Check {
            bool failed;
            const char* field;
            std::string message;
        };
        const std::string phone = "请填写纳税人正确的11位电话号码！";
        // The order of the rows decides which message the user sees: with name and number both
        // empty, the name comes first. All conditions are worked out before the loop, so each must
        // hold up by itself. The number's length is counted in GBK bytes, where a Chinese
        // character takes two. A birth date of 0 is refused, but kMinDateTime passes.
        const Check checks[] = {
            {xm.empty(), "XM", "纳税人[姓名]未填写。"},
            {zzhm.empty(), "ZZHM", "纳税人[证照号码]未填写。"},
            {winsys::Utf8ToGbk(zzhm).size() > 20, "ZZHM", "纳税人[证照号码]长度不能超过20位。"},
            {payerforge::ContainsSpecialChar(zzhm), "ZZHM",
             "纳税人[证照号码]不能包含特殊字符" + payerforge::GetSpecialCharsText() + "。"},
            {csny >= SfzToday(), "CSNY", "纳税人[出生年月]不能大于等于今天。"},
            {!(csny > 0) && csny != svcbase::kMinDateTime, "CSNY", "纳税人[出生年月]不正确。"},
            {checkPhone && lxdh.empty(), "LXDH", phone},
            {checkPhone && !lxdh.empty() && !funcs->CheckMobile(lxdh), "LXDH", phone},
            {checkPhone && !lxdh.empty() && QString::fromStdString(lxdh).size() != 11, "LXDH", phone},
        };
        int result = 0;
        for (const Check& c : checks) {
            if (!c.failed) continue;
            fieldErrors_.emplace(c.field, c.message);
            // Keeps the first failure for the user, even when later ones are noted as well.
            if (result == 0) lastError_ = c.message;
            result = -1;
            // Outside the tax-management mode the first failure ends the
            // checks; in it every failure is noted, and the person is still
            // refused.
            if (!taxManagement) break;
        }
        // The text goes onto the item because CheckNsrItem reads it from there.
        if (result != 0) item_->GetLastError()->SetError(1, lastError_);
        return result;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

// Three stages, each ending with a message on refusal: the field checks, the verification by the
// declare service, and the mark on the item. Nothing is stored here.
bool TfrmAddSFZYCRYView::CheckNsrItem() {
    if (!item_ || !manager_) return false;
    fieldErrors_.clear();
    lastError_.clear();
    if (NsrItemVerify() == -1) {
        Tell(item_->GetLastError()->GetErrorMsg());
        return false;
    }
    svc::Ref<svc::INsrItems> list = manager_->NewNsrItems();
    list->AddNsr(item_.get());
    auto declare = svc::QueryIntf<svc::ITaxNsrDeclare>(manager_);
    auto ui = viewfw::UIServiceOrNull();
    // A manager that does not offer the declare interface counts as a failed verification. The
    // progress view is passed along when there is a UI service, otherwise null.
    if (!declare || declare->VerifySFZYCRYInfo(list.get(), ui ? ui->GetProgressView().get() : nullptr) == -1) {
        Tell(manager_->GetLastError()->GetErrorMsg());
        return false;
    }
    // A verification that ran without error is not enough; the item must also carry the tag sfbmd
    // with "Y". Any other value, an empty one included, refuses the person. The tag is read after
    // the verification, not before it.
    if (item_->GetTagParam("sfbmd") != "Y") {
        Tell("保存失败。请确认当前录入的纳税人[" + item_->GetXM() + "：" + item_->GetZZHM() +
             "]与您在税局备案的信息是否一致。若未进行备案，请先携带相关材料前往税局大厅办理备案，" +
             globalvars::GetSysConfig()->GetXWTSMsg());
        return false;
    }
    return true;
}

bool TfrmAddSFZYCRYView::SaveNsrItem() {
    svc::Ref<svc::INsrItems> list = manager_->NewNsrItems();
    list->AddNsr(item_.get());
    // On failure the dialog stays open with its input, so the user can correct it and save again.
    if (manager_->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr, false) == -1) {
        viewfw::ShowErrorInfo("", manager_->GetLastError().get(), "关闭");
        return false;
    }
    Tell("保存成功。您可使用【修改】功能补充该纳税人的其他信息。");
    // Closes the dialog as accepted, which is how ShowAddSFZYCRYView learns that a person was
    // added.
    accept();
    return true;
}

bool ShowAddSFZYCRYView() {
    std::unique_ptr<TfrmAddSFZYCRYView> dlg;
    try {
        dlg.reset(new TfrmAddSFZYCRYView());
        // True means a person was saved. Cancelling and an exception, whether from building or
        // running the dialog, both give false, so the caller cannot tell them apart; the exception
        // is logged.
        return dlg->ShowModal() == QDialog::Accepted;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowAddSFZYCRYView]") + e.what());
        return false;
    }
}

}  // namespace sheafview
