// The fiscal unified payroll's tax already paid.
#include "subapp/views/sheafview/incomemodes/cztf_se_dialog.h"

#include <QKeyEvent>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <memory>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/values/func_params.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::incomemodes {

namespace {


// Tells whether the SB0603 report locks the given month. Without declaration info the month counts
// as not declared.
bool MonthDeclared(const std::string& sdyf) {
    auto sb = globalvars::GetGlobalVars()->GetSBInfo();
    return sb && sb->SBLock(kReportSB0603, sdyf);
}

}  // namespace

// Builds the controls, then reads the month, the manager and the configuration. The amount is not
// loaded here; Prepare has to run before the dialog is shown.
TFrmCZTFSE::TFrmCZTFSE() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("FrmCZTFSE"));
    setWindowTitle(QStringLiteral("财政统发已缴税额"));
    SetSysTitle(QStringLiteral("财政统发已缴税额"));
    SetClientSize(460, 250);
    RealignBody();
    QWidget* client = pnlDlgClient;
    lbBusinessName = new QLabel(client);
    lbBusinessName->setObjectName(QStringLiteral("lbBusinessName"));
    lbBusinessName->setGeometry(20, 8, 420, 24);
    // Adds a right-aligned label at the given height; the client widget owns it as its parent, so
    // no pointer is kept.
    auto caption = [client](const char* text, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), client);
        l->setGeometry(40, y, 110, 26);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    caption("所得月份：", 40);
    lblKJNY = new QLabel(client);
    lblKJNY->setObjectName(QStringLiteral("lblKJNY"));
    lblKJNY->setGeometry(155, 40, 200, 26);
    caption("当月已缴税额：", 76);
    edtDYYJSE = new viewfw::TITSEdit(client);
    edtDYYJSE->setObjectName(QStringLiteral("edtDYYJSE"));
    edtDYYJSE->SetInputStyle(viewfw::ISNumber);
    edtDYYJSE->SetDecimalLength(2);
    edtDYYJSE->setGeometry(155, 76, 200, 26);
    auto* hint = new QLabel(client);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    hint->setText(QStringLiteral("友情提醒：财政统发当月已缴税额，由【正常工资薪金/全年一次性奖金收入】中的【已扣缴税额】"
                                 "自动汇总，不支持手工填写。"));
    hint->setGeometry(20, 116, 420, 60);
    btnSave = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("确认"));
    btnSave->setGeometry(270, 11, 80, 30);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCancle = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    btnCancle->SetCaption(QStringLiteral("取消"));
    btnCancle->SetButtonKind(viewfw::mbkCancel);
    btnCancle->setGeometry(360, 11, 80, 30);
    btnCancle->OnClick = [this](QObject*) { done(QDialog::Rejected); };

    // FormCreate.
    auto hub = globalvars::GetGlobalVars();
    // The month is fixed when the dialog is created, and the later checks and queries use this
    // same value. It is empty without declaration info.
    sdyf_ = hub->GetSBInfo() ? hub->GetSBInfo()->GetSDYF() : std::string();
    lblKJNY->setText(Q(MonthText(sdyf_)));
    manager_ = svc::QueryIntf<svc::ITaxCZTFManager>(svcbase::GetTaxService()->GetTaxCZTFManager());
    auto config = hub->GetSysConfig();
    // In this mode the amount is not typed by hand: the field becomes read-only and saving is
    // disabled, though the button stays visible.
    if (config && config->GetIsCZTFMXMS()) {
        edtDYYJSE->setReadOnly(true);
        btnSave->setEnabled(false);
    }
}

TFrmCZTFSE::~TFrmCZTFSE() = default;

// The one place that writes the field, so the amounts from Prepare and FormShow get the same
// formatting through Amount2.
void TFrmCZTFSE::SetAmount(winsys::Currency value) { edtDYYJSE->setText(Q(Amount2(value))); }

// Must succeed before the dialog is shown. It locks the controls for a declared month, initialises
// the manager and loads the stored amount. False means the user has already been told and the
// dialog should not open.
bool TFrmCZTFSE::Prepare() {
    if (MonthDeclared(sdyf_)) {
        edtDYYJSE->setReadOnly(true);
        // Hidden here, only disabled in the constructor; btnSaveClick therefore tests both states.
        btnSave->hide();
    }
    if (!manager_ || manager_->Init() != 0) {
        UI()->ShowMessage("财政统发管理对象初始化失败！");
        return false;
    }
    SetAmount(manager_->GetDYYSBSE());
    return true;
}

// Replaces the amount from Prepare when the agent is an administrative institute and the
// configuration has the read-only mode on. In other cases the amount stays as loaded. An exception
// is logged and the dialog remains usable.
void TFrmCZTFSE::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    try {
        auto hub = globalvars::GetGlobalVars();
        auto config = hub->GetSysConfig();
        auto agent = hub->GetKjywrInfo();
        if (!manager_ || !config || !agent || !agent->GetIsAdminInstitute() || !config->GetIsCZTFMXMS()) return;
        winsys::Currency amount = manager_->GetHistoryDYYSBSE(sdyf_, 0);
        // A history amount of zero is treated like a missing one, so the second source is asked in
        // both cases.
        if (amount == winsys::Currency()) amount = manager_->GetDYYSBSEFromCZTFB(sdyf_, 0);
        SetAmount(amount);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCZTFSE.FormShow]") + e.what());
    }
}

// Checks at the moment of saving whether the month may still be changed, and tells the user the
// reason for a refusal. The declaration is looked up again, since Prepare only saw the state
// before the dialog opened.
bool TFrmCZTFSE::CheckCanSave() {
    if (MonthDeclared(sdyf_)) {
        UI()->ShowMessage("已申报不允许录入财政统发数据！");
        return false;
    }
    auto hub = globalvars::GetGlobalVars();
    auto config = hub->GetSysConfig();
    // The two checks on the declaration record apply only with a BIMS connection; without one an
    // undeclared month may be saved.
    if (!config || !config->GetConnectedBIMS()) return true;
    auto sb = hub->GetSBInfo();
    svc::Ref<svc::IDeclareInfo> record;
    if (sb) {
        auto infos = sb->GetDeclareInfos();
        if (infos) record = infos->FindDeclareInfo(sdyf_, kReportSB0603);
    }
    if (!record) {
        UI()->ShowMessage("[" + sdyf_ + "]申报记录[扣缴所得税报告表]不存在，请联系服务商！");
        return false;
    }
    // The two months differ when an earlier month is being corrected: a record with SDYF 201901
    // and KJYF 201903 is refused, one with 201901 in both passes.
    if (record->GetKJYF() != record->GetSDYF()) {
        UI()->ShowMessage("往月更正不能修改财政统发数据！");
        return false;
    }
    return true;
}

void TFrmCZTFSE::btnSaveClick() {
    svcbase::MethodTrace trace("TFrmCZTFSE.btnSaveClick");
    try {
        // The Enter key calls this method directly, past the button, so a hidden or disabled
        // button has to be respected here. isHidden reports an explicit hide, whatever the state
        // of the parent window.
        if (btnSave->isHidden() || !btnSave->isEnabled() || !CheckCanSave()) return;
        // An empty or blank field means zero. Other text must parse as an amount, otherwise the
        // user is sent back to the field with the dialog still open.
        const auto amount = winsys::Currency::Parse(TrimmedS(edtDYYJSE->text()).empty() ? "0" : TrimmedS(edtDYYJSE->text()));
        if (!amount) {
            UI()->ShowMessage("当月已缴税额不是有效的金额，请重新输入！");
            edtDYYJSE->setFocus();
            return;
        }
        // The success message and the closing depend on a result of 0.
        if (manager_->SaveDYYSBSE("", 0, *amount, -1, "") == 0) {
            UI()->ShowMessage("当月已缴税额信息保存成功！");
            done(QDialog::Accepted);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmCZTFSE::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // Waits for the event loop, so that the focus is set after the show handling has finished.
    QTimer::singleShot(0, this, [this] { edtDYYJSE->setFocus(Qt::OtherFocusReason); });
}

// Enter saves from any field of the dialog and is not passed on to the base class.
void TFrmCZTFSE::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Entry point taking its parameters as text. The window handle and the number are not used, and
// exceptions end in the trace and do not reach the caller.
void ShowCZTFDYYJSEView(winsys::HWND, int32_t, char** params) {
    svcbase::MethodTrace trace("ShowCZTFDYYJSE");
    try {
        // Both the pointer and the string it points to may be null; the dialog then opens without
        // parameters.
        const std::string text = params && *params ? ReadShowParams(*params) : std::string();
        auto dialog = std::make_unique<TFrmCZTFSE>();
        const std::string frame = portal::GetFuncParamsValue(text, "MainFrameHandle");
        // The handle arrives as decimal text. When it is missing, the dialog keeps its default
        // host.
        if (!frame.empty()) dialog->HostFrameHandle = std::strtoll(frame.c_str(), nullptr, 10);
        if (!dialog->Prepare()) return;
        dialog->ShowModal();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview::incomemodes
