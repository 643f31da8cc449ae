// The company add and modify dialog: its checks, the duplicate look-up that
// leaves the company itself out, and the stores of a new or changed company.
#include "portal/modules/guide/company_add_form.h"

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_mgr.h"

namespace keelhub {
namespace {

// One dialog serves two jobs, adding a company and changing one, and mode_ decides which.
// sBtnSaveClick runs the checks, copies the edits into record_ and hands over to StoreNew or
// StoreChange, which reach the stored company through TCompanyMgr. record_ ties the steps
// together: the constructor pre-fills from it, the store methods take their values from it, and
// ShowCompanyAddForm copies it back to its caller. The dialog closes with Accepted only after a
// store method has returned true; a refused check or a failed store leaves it open with the input
// kept.
std::string CompanyAddS(const QString& s) { return s.toStdString(); }

void CompanyAddMsg(int msgNo, const std::string& param = {}) { basalt::InforMsgA(msgNo, "", param, 0); }

// The first n characters of a UTF-8 text.
std::string CompanyAddCut(const std::string& text, int n) {
    // left(n) counts UTF-16 units rather than bytes, so Chinese text is not cut inside a
    // character: with n = 80, 80 Chinese characters stay whole, where 80 bytes would hold only 26
    // of them.
    return QString::fromStdString(text).left(n).toStdString();
}

}  // namespace

// The record is copied into record_, so nothing typed here reaches the caller's object while the
// dialog is open.
Tfrm_CompanyAdd::Tfrm_CompanyAdd(Mode mode, const portal::TCompanyMainInfo& record, QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), mode_(mode), record_(record) {
    setObjectName("frm_CompanyAdd");
    SetSysTitle(QString::fromUtf8(mode == Mode::Modify ? "单位修改" : "企业新增"));
    SetClientSize(380, 170);
    const std::string codeName = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号");
    const std::string nameName = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称");
    labDisplayCompanyCodeName = new QLabel(QString::fromStdString(codeName + "："), pnl_client);
    labDisplayCompanyCodeName->setGeometry(10, 16, 110, 24);
    edtQysbh = new QLineEdit(pnl_client);
    edtQysbh->setObjectName("edtQysbh");
    edtQysbh->setGeometry(125, 16, 220, 26);
    edtQysbh->setMaxLength(20);
    auto* star = new QLabel("*", pnl_client);
    star->setStyleSheet("color: red");
    star->setGeometry(350, 16, 10, 24);
    Label3 = new QLabel(QString::fromStdString(nameName + "："), pnl_client);
    Label3->setGeometry(10, 52, 110, 24);
    edtQymc = new QLineEdit(pnl_client);
    edtQymc->setObjectName("edtQymc");
    edtQymc->setGeometry(125, 52, 220, 26);
    edtQymc->setMaxLength(200);
    Label4 = new QLabel(QString::fromUtf8("联系电话："), pnl_client);
    Label4->setGeometry(10, 88, 110, 24);
    edtlxdh = new QLineEdit(pnl_client);
    edtlxdh->setObjectName("edtlxdh");
    edtlxdh->setGeometry(125, 88, 220, 26);
    edtlxdh->setMaxLength(30);
    sBtnSave = new QPushButton(QString::fromUtf8("确定"), pnl_bottom);
    sBtnSave->setObjectName("sBtnSave");
    sBtnSave->setGeometry(280, 8, 80, 28);
    connect(sBtnSave, &QPushButton::clicked, this, [this] { sBtnSaveClick(); });
    // In modify mode the name is shown but locked, and StoreChange accordingly carries only the
    // number and the telephone to the stored row.
    if (mode == Mode::Modify) {
        edtQysbh->setText(QString::fromStdString(record_.base.QYSBH.Get()));
        edtQymc->setText(QString::fromStdString(record_.base.QYMC.Get()));
        edtlxdh->setText(QString::fromStdString(record_.base.QYDHHM.Get()));
        edtQymc->setEnabled(false);
    } else {
        edtQysbh->setFocus();
    }
}

// With number N and own id A, only a row that has N and an id other than A counts. In add mode
// ownQyid is empty, so a row with any non-empty id counts.
bool Tfrm_CompanyAdd::TaxNumberTaken(const std::string& nsrsbh, const std::string& ownQyid) const {
    std::string error;
    auto con = basalt::GetDBConnection("MainAppCon", error);
    if (!con) return false;
    auto q = con->CreateQuery();
    // The company being changed may keep its own number.
    if (!q->Open("SELECT 1 FROM Orvix_QYKZXX WHERE QYSBH=? AND QYID<>?", {nsrsbh, ownQyid.empty() ? "" : ownQyid}))
        return false;
    return !q->Eof();
}

// Registration is given only the number and the name, so the telephone needs a second step: the
// new row is read back, its telephone replaced, and the row saved. A failure in that step is only
// logged and the result stays true, because the company exists by then.
bool Tfrm_CompanyAdd::StoreNew() {
    TCompanyMgr mgr;
    TUnitInfo unit;
    unit.QYSBH = record_.base.QYSBH.Get();
    unit.QYMC = record_.base.QYMC.Get();
    std::string params;
    if (!mgr.RegisterUnit(TRegisterKind::Company, unit, params, true)) return false;
    // RegisterUnit leaves the new id in unit; keeping it in record_ is how the caller of
    // ShowCompanyAddForm learns it.
    record_.base.QYID.Set(unit.QYID);
    std::string error;
    portal::TCompanyMainInfo stored;
    if (mgr.GetCompanyMainInfo(unit.QYID, stored)) {
        stored.base.QYDHHM = record_.base.QYDHHM;
        if (!SaveCompanyBaseRecord(&mgr, unit.QYID, stored.base, error))
            basalt::WriteDebugLog("[Tfrm_CompanyAdd]联系电话保存失败：" + error);
    }
    return true;
}

// The stored row is read afresh and only two fields are laid over it, so the other base fields
// keep their database values instead of those in record_, which may be older.
bool Tfrm_CompanyAdd::StoreChange() {
    TCompanyMgr mgr;
    const std::string qyid = record_.base.QYID.Get();
    portal::TCompanyMainInfo stored;
    if (!mgr.GetCompanyMainInfo(qyid, stored)) return false;
    // This copy has to be taken before the two fields are overwritten, as it is what gets written
    // back if the account service refuses.
    const portal::TCompanyBaseInfo before = stored.base;
    stored.base.QYSBH = record_.base.QYSBH;
    stored.base.QYDHHM = record_.base.QYDHHM;
    std::string error;
    if (!SaveCompanyBaseRecord(&mgr, qyid, stored.base, error)) {
        basalt::WriteDebugLog("[Tfrm_CompanyAdd]" + error);
        return false;
    }
    // The account service keeps the company's number too; when it refuses,
    // the portal row goes back to what it was.
    if (!mgr.WriteCompanyToAccount(qyid, stored.base)) {
        SaveCompanyBaseRecord(&mgr, qyid, before, error);
        return false;
    }
    return true;
}

// record_ is not touched until all checks have passed. Each refusal puts the focus on the field
// concerned and returns.
void Tfrm_CompanyAdd::sBtnSaveClick() {
    const std::string nsrsbh = winsys::Trim(CompanyAddS(edtQysbh->text()));
    if (nsrsbh.empty()) {
        CompanyAddMsg(106013);
        edtQysbh->setFocus();
        return;
    }
    if (!IsValidPhoneNumber(CompanyAddS(edtlxdh->text()))) {
        CompanyAddMsg(106015);
        edtlxdh->setFocus();
        return;
    }
    const std::string ownQyid = mode_ == Mode::Modify ? record_.base.QYID.Get() : std::string();
    if (TaxNumberTaken(nsrsbh, ownQyid)) {
        basalt::InfoMsgBox("该单位[" + nsrsbh + "]已经存在。", 0);
        edtQysbh->setFocus();
        return;
    }
    // Both store methods read record_, so it must be complete before either is called; add mode
    // sets the number just ahead of StoreNew.
    if (mode_ == Mode::Modify) record_.base.QYSBH.Set(nsrsbh);
    // The edit field admits 200 characters but the record takes 80, so a name of 100 characters
    // loses its last 20 here. The telephone field already stops at 30, below its cut of 60.
    record_.base.QYMC.Set(CompanyAddCut(CompanyAddS(edtQymc->text()), 80));
    record_.base.QYDHHM.Set(CompanyAddCut(CompanyAddS(edtlxdh->text()), 60));
    if (mode_ == Mode::Add) {
        record_.base.QYSBH.Set(nsrsbh);
        if (!StoreNew()) {
            CompanyAddMsg(106016, "70019506");
            return;
        }
        accept();
        return;
    }
    if (!StoreChange()) {
        CompanyAddMsg(106018, "70019507");
        return;
    }
    // The program keeps the current company in memory, and that copy matters only if it is the
    // company just changed. With no company loaded, current is empty and a record with an id ends
    // here.
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    const std::string current = company ? company->getStringParameter("QYID", "") : std::string();
    if (record_.base.QYID.Get() != current) {
        CompanyAddMsg(106019);
        accept();
        return;
    }
    TCompanyMgr mgr;
    // The change is already stored at this point and a false answer does not undo it; the message
    // appears and the dialog stays open.
    if (!mgr.ChangeGlobalCompanyInfo(record_.base.QYID.Get())) {
        CompanyAddMsg(106020, "70019508");
        return;
    }
    CompanyAddMsg(106019);
    accept();
}

// Record() refers to a member of the form, so the data must be copied out before Destroy. On
// cancel the caller's record is left as it was.
bool ShowCompanyAddForm(portal::TCompanyMainInfo& record) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_CompanyAdd>(Tfrm_CompanyAdd::Mode::Add, record);
    const bool ok = form->ShowModal() == QDialog::Accepted;
    if (ok) record = form->Record();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

// The changed values are not handed back; a caller that shows them has to read the company again.
bool ShowCompanyModifyForm(const portal::TCompanyMainInfo& record) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_CompanyAdd>(Tfrm_CompanyAdd::Mode::Modify, record);
    const bool ok = form->ShowModal() == QDialog::Accepted;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace keelhub
