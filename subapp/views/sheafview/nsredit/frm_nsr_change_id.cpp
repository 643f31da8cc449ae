// The change of identity number dialog and its entry ShowNsrChangeID.
#include "subapp/views/sheafview/nsredit/frm_nsr_change_id.h"

#include <QKeyEvent>
#include <QTimer>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_view.h"

namespace sheafview {

using namespace nsredit;

namespace {

constexpr char kChangeIDCaption[] = "更换纳税人证照号码";

viewfw::TITSEdit* ChangeIDEdit(QWidget* parent, const char* name, int y, int maxLength, bool upper) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(150, y, 240, 28);
    e->setMaxLength(maxLength);
    e->SetTabOnEnter(false);
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            if (t != t.toUpper()) {
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            }
        });
    return e;
}

void ChangeIDLabel(QWidget* parent, const char* text, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(20, y, 125, 28);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

TfrmNsrChangeID::TfrmNsrChangeID(svc::ITaxNsrManager* manager) : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    manager_ = svc::Ref<svc::ITaxNsrManager>(manager);
    setObjectName(QStringLiteral("frmNsrChangeID"));
    setWindowTitle(QString::fromUtf8(kChangeIDCaption));
    SetSysTitle(QStringLiteral("更改纳税人证照号码"));
    SetClientSize(440, 290);
    RealignBody();
    ChangeIDLabel(pnlDlgClient, "原证照类型：", 16);
    cbxZZLX_OLD = new viewfw::TITSComboBox(pnlDlgClient);
    cbxZZLX_OLD->setObjectName(QStringLiteral("cbxZZLX_OLD"));
    cbxZZLX_OLD->SetStyle(viewfw::csDropDownList);
    cbxZZLX_OLD->SetTabOnEnter(false);
    cbxZZLX_OLD->setGeometry(150, 16, 240, 28);
    ChangeIDLabel(pnlDlgClient, "原证照号码：", 56);
    edtZZHM_OLD = ChangeIDEdit(pnlDlgClient, "edtZZHM_OLD", 56, 32, true);
    ChangeIDLabel(pnlDlgClient, "纳税人姓名：", 96);
    edtXM = ChangeIDEdit(pnlDlgClient, "edtXM", 96, 40, false);
    edtXM->setReadOnly(true);
    edtXM->setFocusPolicy(Qt::NoFocus);
    ChangeIDLabel(pnlDlgClient, "新证照类型：", 136);
    edtZZLX_NEW = ChangeIDEdit(pnlDlgClient, "edtZZLX_NEW", 136, 40, false);
    edtZZLX_NEW->setReadOnly(true);
    edtZZLX_NEW->setFocusPolicy(Qt::NoFocus);
    ChangeIDLabel(pnlDlgClient, "新证照号码：", 176);
    edtZZHM_NEW = ChangeIDEdit(pnlDlgClient, "edtZZHM_NEW", 176, 32, true);

    btnok = new viewfw::TITSSpeedButton(pnl_bottom);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->SetCaption(QStringLiteral("确认"));
    btnok->setGeometry(240, 11, 80, 30);
    btnClose = new viewfw::TITSSpeedButton(pnl_bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("取消"));
    btnClose->SetButtonKind(viewfw::mbkCancel);
    btnClose->setGeometry(330, 11, 80, 30);
    btnok->OnClick = [this](QObject*) { btnOKClick(); };
    btnClose->OnClick = [this](QObject*) { btnCancelClick(); };
    edtZZHM_OLD->OnExit = [this](QObject*) { edtZZHM_OLDExit(); };
    cbxZZLX_OLD->OnExit = [this](QObject*) { cbxZZLX_OLDExit(); };
    connect(cbxZZLX_OLD, &QComboBox::activated, this, [this] { cbxZZLX_OLDExit(); });
    QWidget::setTabOrder(cbxZZLX_OLD, edtZZHM_OLD);
    QWidget::setTabOrder(edtZZHM_OLD, edtZZHM_NEW);
}

void TfrmNsrChangeID::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    cbxZZLX_OLD->setFocus(Qt::OtherFocusReason);
    // Again once the window is active, which may hand the focus elsewhere.
    QTimer::singleShot(0, cbxZZLX_OLD, [this] { cbxZZLX_OLD->setFocus(Qt::OtherFocusReason); });
}

void TfrmNsrChangeID::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void TfrmNsrChangeID::DoFormInit(std::string& error, bool& failed) {
    svcbase::MethodTrace trace("TfrmNsrChangeID.DoFormInit");
    error.clear();
    failed = false;
    try {
        FillZZLXItems();
        edtZZLX_NEW->setText(cbxZZLX_OLD->Text());
    } catch (const std::exception& e) {
        error = std::string("[TfrmNsrChangeID.DoFormInit]") + e.what();
        failed = true;
    }
}

void TfrmNsrChangeID::FillZZLXItems() {
    auto dict = svcbase::GetZZLXCodeDict();
    auto modes = svcbase::GetReportFillModeManager();
    cbxZZLX_OLD->clear();
    if (modes && modes->GetFillMode() == 1) {
        for (const char* code : {"10", "30", "40", "227", "203"})
            if (auto name = dict->GetNameByCode(code)) cbxZZLX_OLD->addItem(Q(*name));
    } else {
        const std::string special = dict->GetSpecialName();
        for (const QString& name : ListLines(dict->GetNameList()))
            if (S(name) != special && name != QStringLiteral("特殊证件类型")) cbxZZLX_OLD->addItem(name);
    }
    const int at = cbxZZLX_OLD->findText(Q(dict->GetSFZName()));
    cbxZZLX_OLD->setCurrentIndex(at >= 0 ? at : 0);
}

svc::Ref<svc::INsrItem> TfrmNsrChangeID::FindOld() {
    const std::string code = svcbase::GetZZLXCodeDict()->GetCodeByName(S(cbxZZLX_OLD->Text())).value_or("");
    svc::Ref<svc::INsrItem> item;
    if (manager_->FindNsrItem(code, TrimmedS(edtZZHM_OLD->text()), item) < 0) return {};
    return item;
}

void TfrmNsrChangeID::edtZZHM_OLDExit() {
    svcbase::MethodTrace trace("TfrmNsrChangeID.edtZZHM_OLDExit");
    try {
        edtZZLX_NEW->setText(cbxZZLX_OLD->Text());
        auto item = FindOld();
        edtXM->setText(item ? Q(item->GetXM()) : QString());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrChangeID::btnOKClick() {
    svcbase::MethodTrace trace("TfrmNsrChangeID.btnOKClick");
    try {
        auto item = FindOld();
        if (!item) {
            UI()->ShowMessage("满足[原证照类型]和[原证照号码]信息的纳税人不存在。");
            return;
        }
        const std::string code = svcbase::GetZZLXCodeDict()->GetCodeByName(S(edtZZLX_NEW->text())).value_or("");
        // Blanks around the new number are never part of it: the stored
        // number would no longer match the person's documents.
        const std::string number = TrimmedS(edtZZHM_NEW->text());
        const int check = manager_->CheckChangeZZLXZZHM(item.get(), code, number);
        if (check == -1) {
            viewfw::ShowErrorInfo(kChangeIDCaption, manager_->GetLastError().get(), "关闭");
            return;
        }
        if (check == 4) {
            const int reply = UI()->ShowQuestion(manager_->GetLastError()->GetErrorMsg(), svc::kQuestionYesNo);
            if (reply != svc::kAnswerYes && reply != svc::kAnswerOK) return;
        }
        if (manager_->ChangeZZLXZZHM(item.get(), code, number) != 0) {
            viewfw::ShowErrorInfo(kChangeIDCaption, manager_->GetLastError().get(), "关闭");
            return;
        }
        UI()->ShowMessage("修改成功！");
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool ShowNsrChangeID(svc::ITaxNsrManager* manager) {
    svcbase::MethodTrace trace("ShowNsrChangeID");
    TfrmNsrChangeID* dialog = nullptr;
    try {
        if (!manager) throw std::runtime_error("创建纳税人管理接口失败！");
        dialog = new TfrmNsrChangeID(manager);
        std::string error;
        bool failed = false;
        dialog->DoFormInit(error, failed);
        if (!error.empty()) UI()->ShowMessage(error);
        const bool changed = !failed && dialog->ShowModal() == QDialog::Accepted;
        delete dialog;
        return changed;
    } catch (const std::exception& e) {
        delete dialog;
        try {
            UI()->ShowErrorMessage(std::string("[ShowNsrChangeID]") + e.what());
        } catch (const std::exception&) {
            trace.Fail(e.what());
        }
        return false;
    }
}

}  // namespace sheafview
