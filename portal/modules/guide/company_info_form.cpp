// The company information form: reading the three rows by QYID (bound), the
// checks of the editable fields, and their write-back in one transaction.
#include "portal/modules/guide/company_info_form.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/guide/guide_lists.h"

namespace keelhub {
namespace {

// Loads one company's rows as text maps, shows them in up to three groups and writes the editable
// fields back. The constructor reads base_, gs_ and ds_ once, and they stay unchanged as the state
// that IsModified compares the widgets with. hasGs_ and hasDs_ then decide which groups are shown,
// compared and updated. btnSaveClick runs the checks, IsModified and SaveToDatabase in that order,
// and calls UpdateCompanyVO only if the company is the one the program holds in memory. LoadFailed
// has to be asked before the form is shown, as ShowCompanyInfoForm does.
constexpr char kInfoCon[] = "MainAppCon";

// -1 when the query failed, 0 without a row, 1 with the row in `row`.
int CompanyInfoReadRow(const char* table, const std::string& qyid, TCompanyInfoRow& row) {
    std::string error;
    auto con = basalt::GetDBConnection(kInfoCon, error);
    if (!con) return -1;
    auto q = con->CreateQuery();
    // A table name cannot be a bound parameter, so it is joined into the text; the callers pass
    // fixed literals. The id is bound.
    if (!q->Open(std::string("SELECT * FROM ") + table + " WHERE QYID=?", {qyid})) {
        basalt::WriteDebugLog(std::string("[Tfrm_CompanyInfo]") + table + "：" + q->LastError());
        return -1;
    }
    if (q->Eof()) return 0;
    for (int i = 0; i < q->FieldCount(); ++i) {
        auto f = q->Field(i);
        // Upper-casing the key makes look-ups independent of the case the database reports: a
        // field named qysbh is stored as QYSBH. Callers of CompanyInfoValue must therefore ask in
        // upper case.
        row[winsys::AsciiUpper(f->Name())] = f->AsString();
    }
    return 1;
}

// A missing column and a missing row both read as empty text, which lets the constructor build a
// group even when its row was not found.
std::string CompanyInfoValue(const TCompanyInfoRow& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

std::string CompanyInfoS(const QLineEdit* e) { return e->text().toStdString(); }

// The tax groups' fields two to a row, so that all of them fit the screen.
struct TCompanyInfoColumns {
    // Only columns 1 and 3, which hold the fields, take up spare width; the caption columns 0 and
    // 2 keep their natural size.
    explicit TCompanyInfoColumns(QGroupBox* group) : grid(new QGridLayout(group)) {
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setContentsMargins(8, 4, 8, 6);
        grid->setVerticalSpacing(4);
    }
    QLabel* Add(const char* caption, QWidget* field) {
        // Each entry takes two grid columns, caption then field. Entry 0 goes to row 0, columns 0
        // and 1; entry 1 to row 0, columns 2 and 3; entry 5 to row 2, columns 2 and 3.
        const int row = count / 2, column = (count % 2) * 2;
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        ++count;
        return label;
    }
    // Fields are disabled unless the caller says otherwise, and a maxLength of 0 leaves the
    // widget's own limit in place.
    QLineEdit* Edit(const char* caption, const std::string& value, int maxLength = 0, bool enabled = false) {
        auto* e = new QLineEdit(QString::fromStdString(value));
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->setEnabled(enabled);
        Add(caption, e);
        return e;
    }
    QGridLayout* grid;
    int count = 0;
};

void CompanyInfoMsg(int msgNo, const std::string& param = {}) { basalt::InforMsgA(msgNo, "", param, 0); }

}  // namespace

Tfrm_CompanyInfo::Tfrm_CompanyInfo(const std::string& qyid, bool readOnly, QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), qyid_(qyid), readOnly_(readOnly) {
    setObjectName("frm_CompanyInfo");
    SetSysTitle(QString::fromUtf8("单位信息"));
    // Only a failed query for the base row counts as a load failure. A base row that does not
    // exist gives 0, and the form opens with empty fields.
    if (CompanyInfoReadRow("Orvix_QYKZXX", qyid_, base_) < 0) loadFailed_ = true;
    const int gs = CompanyInfoReadRow("Orvix_QYGSXX", qyid_, gs_);
    const int ds = CompanyInfoReadRow("Orvix_QYDSXX", qyid_, ds_);
    // A failed query (-1) and a missing row (0) are treated alike: the group stays hidden and is
    // left out of the comparison and the update.
    hasGs_ = gs > 0;
    hasDs_ = ds > 0;

    const std::string codeName = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号");
    const std::string nameName = basalt::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称");
    grpBase = new QGroupBox(QString::fromUtf8("基本信息"), pnl_client);
    // The helper lasts only as long as the constructor, but the grid it creates belongs to the
    // group box and stays with it.
    TCompanyInfoColumns fb(grpBase);
    edtQysbh = fb.Edit("企业识别号：", CompanyInfoValue(base_, "QYSBH"), 30, true);
    // The configured caption replaces the one just added. The label is found by its place, (0, 0)
    // here and (0, 2) for the name, so these two must remain the first entries of the group.
    static_cast<QLabel*>(fb.grid->itemAtPosition(0, 0)->widget())->setText(QString::fromStdString(codeName + "："));
    edtQymc = fb.Edit("单位名称：", CompanyInfoValue(base_, "QYMC"), 0, true);
    static_cast<QLabel*>(fb.grid->itemAtPosition(0, 2)->widget())->setText(QString::fromStdString(nameName + "："));
    edtZcdz = fb.Edit("注册地址：", CompanyInfoValue(base_, "ZCDZ"), 0, true);
    edtYydz = fb.Edit("营业地址：", CompanyInfoValue(base_, "YYDZ"), 180, true);
    edtFddbr = fb.Edit("   法定代表人\r\n（单位负责人）：", CompanyInfoValue(base_, "FDDBRMC"), 0, true);
    edtCwfzr = fb.Edit("财务负责人：", CompanyInfoValue(base_, "CWFZR"), 0, true);
    edtDhhm = fb.Edit("联系电话：", CompanyInfoValue(base_, "QYDHHM"), 30, true);
    edtCzhm = fb.Edit("传真号码：", CompanyInfoValue(base_, "QYCZHM"), 30, true);
    edtEmail = fb.Edit("电子邮箱：", CompanyInfoValue(base_, "EMAIL"), 55, true);
    edtYzbm = fb.Edit("邮政编码：", CompanyInfoValue(base_, "YZBM"), 6, true);
    // The validator lets in digits only, the length limit stops at six, and the check on saving
    // refuses one to five.
    edtYzbm->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtYzbm));
    // These four are for display only, and the UPDATE statements do not write them.
    for (QLineEdit* fixed : {edtQymc, edtZcdz, edtFddbr, edtCwfzr}) fixed->setEnabled(false);

    grpGs = new QGroupBox(QString::fromUtf8("国税业务关联信息"), pnl_client);
    TCompanyInfoColumns fg(grpGs);
    edtGsNsrsbh = fg.Edit("纳税人识别号：", CompanyInfoValue(gs_, "NSRSBH"));
    fg.Edit("纳税人编码：", CompanyInfoValue(gs_, "NSRBM"));
    fg.Edit("注册类型：", CompanyInfoValue(gs_, "DJZCLX_DM"));
    fg.Edit("纳税人状态：", CompanyInfoValue(gs_, "NSRZT"));
    fg.Edit("是否重点户：", CompanyInfoValue(gs_, "ZDH"));
    fg.Edit("开户银行：", CompanyInfoValue(gs_, "KKYH"));
    fg.Edit("银行帐号：", CompanyInfoValue(gs_, "YHZH"));
    const std::string jkbz = CompanyInfoValue(gs_, "JKBZ");
    // Anything other than "0" shows as 是, an absent value included.
    edtGsJkbz = fg.Edit("监控标志：", winsys::AsciiLower(jkbz) == "0" ? "否" : "是");
    fg.Edit("信用等级：", CompanyInfoValue(gs_, "XYDJ"));
    fg.Edit("主管税务机关：", CompanyInfoValue(gs_, "SSSWJG_DM"));
    edtGsDljg = fg.Edit("代理机构：", CompanyInfoValue(gs_, "SSDLJG"), 20, true);
    fg.Edit("纳税人类型：", CompanyInfoValue(gs_, "NSRLX"));
    cmbGsHy = new QComboBox;
    for (const std::string& line : ReadGuideDictLines(basalt::GetAppPath() + "AppComs/Dmzd/hy.txt"))
        if (!line.empty()) cmbGsHy->addItem(QString::fromStdString(line));
    const std::string sshy = CompanyInfoValue(gs_, "SSHY");
    // Each list line carries more than the code, so the stored code is looked for inside the lines
    // and the first hit wins. An empty code is not searched for, since it would match any line.
    int hyAt = sshy.empty() ? -1 : cmbGsHy->findText(QString::fromStdString(sshy), Qt::MatchContains);
    // Without a hit the first line is chosen, or nothing at all when the list is empty.
    cmbGsHy->setCurrentIndex(hyAt >= 0 ? hyAt : (cmbGsHy->count() ? 0 : -1));
    fg.Add("所属行业：", cmbGsHy);

    grpDs = new QGroupBox(QString::fromUtf8("地税业务关联信息"), pnl_client);
    TCompanyInfoColumns fd(grpDs);
    fd.Edit("主管税务机关：", CompanyInfoValue(ds_, "ZGSWJGMC"));
    // The capital is kept as a number so that a change is judged by value: 1000 and 1000.00
    // compare equal even though the field shows two decimals.
    loadedCapital_ = winsys::Currency::ParseOr(CompanyInfoValue(ds_, "GSGBZE"));
    edtDsGbze = fd.Edit("公司股本总额：", loadedCapital_.ToString(2), 13, true);
    fd.Edit("经济类型：", CompanyInfoValue(ds_, "DJZCLXMC"));
    edtDsKjywrbm = fd.Edit("扣缴义务人编码：", CompanyInfoValue(ds_, "KJYWRBM"));
    edtDsSwdjzh = fd.Edit("税务登记证号：", CompanyInfoValue(ds_, "NSRSBH"), 20, true);
    edtDsSwdjzh->setToolTip(QString::fromUtf8("请查看帮助2\r获取详细信息"));
    fd.Edit("纳税人识别号：", CompanyInfoValue(ds_, "NSRSBH"));
    fd.Edit("所属行业：", CompanyInfoValue(ds_, "HYMC"));

    int y = 6;
    // Stacks the groups downwards; an absent one takes no height and no gap. With heights 200 and
    // 150 and no national-tax row, y runs 6, 212, 212, 368, and the last value becomes the client
    // height.
    auto place = [&](QGroupBox* g, bool present) {
        const int h = present ? g->sizeHint().height() : 0;
        g->setGeometry(6, y, 780, h);
        g->setVisible(present);
        y += h + (present ? 6 : 0);
    };
    place(grpBase, true);
    place(grpGs, hasGs_);
    place(grpDs, hasDs_);
    SetClientSize(792, y);

    btnSave = new QPushButton(QString::fromUtf8("保存"), pnl_bottom);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(600, 8, 80, 28);
    btnClose = new QPushButton(QString::fromUtf8("关闭(&X)"), pnl_bottom);
    btnClose->setGeometry(690, 8, 80, 28);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    if (readOnly_) {
        btnSave->hide();
        btnSave->setEnabled(false);
        // These are the edits created enabled and not locked since. A field made editable later
        // has to be added here too, or it stays open in read-only mode.
        for (QLineEdit* e : {edtQysbh, edtDhhm, edtCzhm, edtYzbm, edtYydz, edtDsSwdjzh, edtGsDljg, edtEmail, edtDsGbze}) {
            e->setEnabled(false);
            e->setReadOnly(true);
        }
        cmbGsHy->setEnabled(false);
    } else {
        edtYydz->setFocus();
    }
}

// Takes the text before the first bar: "A01|x" gives "A01". An item without a bar comes back
// whole, since find then returns npos.
std::string Tfrm_CompanyInfo::ChosenIndustryCode() const {
    const std::string item = cmbGsHy->currentText().toStdString();
    return item.substr(0, item.find('|'));
}

// Comparison, database update and in-memory update all go through this one parse, so they agree on
// the number.
winsys::Currency Tfrm_CompanyInfo::EditedCapital() const {
    return winsys::Currency::ParseOr(winsys::Trim(CompanyInfoS(edtDsGbze)));
}

// The tax groups are compared only when their rows exist. Without a row the widgets still hold
// something, such as the first industry line, and would look edited.
bool Tfrm_CompanyInfo::IsModified() const {
    auto changed = [&](const QLineEdit* e, const char* column) {
        return CompanyInfoS(e) != CompanyInfoValue(base_, column);
    };
    if (changed(edtQysbh, "QYSBH") || changed(edtDhhm, "QYDHHM") || changed(edtCzhm, "QYCZHM") ||
        changed(edtEmail, "EMAIL") || changed(edtYzbm, "YZBM") || changed(edtYydz, "YYDZ"))
        return true;
    if (hasDs_ && (EditedCapital() != loadedCapital_ || CompanyInfoS(edtDsSwdjzh) != CompanyInfoValue(ds_, "NSRSBH")))
        return true;
    if (hasGs_ && (CompanyInfoS(edtGsDljg) != CompanyInfoValue(gs_, "SSDLJG") ||
                   ChosenIndustryCode() != CompanyInfoValue(gs_, "SSHY")))
        return true;
    return false;
}

// The updates run one after another, each only if the one before succeeded, so a single rollback
// undoes whatever was done. The command must come from the same named connection as the
// transaction.
bool Tfrm_CompanyInfo::SaveToDatabase(std::string& error) {
    auto con = basalt::GetDBConnection(kInfoCon, error);
    if (!con) return false;
    if (!basalt::DBBeginTrans(kInfoCon, error)) return false;
    auto cmd = con->CreateCommand();
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    // Contact data is kept in more than one row: the e-mail goes to the local-tax row as well, and
    // the address, telephone and postcode to the national-tax row, so a change has to be written
    // to each of them.
    bool ok = cmd->Execute("UPDATE Orvix_QYKZXX SET QYSBH=?, QYDHHM=?, QYCZHM=?, YZBM=?, EMAIL=?, YYDZ=? WHERE QYID=?",
                           {winsys::Trim(CompanyInfoS(edtQysbh)), CompanyInfoS(edtDhhm), CompanyInfoS(edtCzhm),
                            CompanyInfoS(edtYzbm), CompanyInfoS(edtEmail), CompanyInfoS(edtYydz), qyid_});
    if (ok && hasDs_)
        ok = cmd->Execute("UPDATE Orvix_QYDSXX SET NSRSBH=?, DZXX=?, GSGBZE=?, GXSJ=?, GXBZ='1' WHERE QYID=?",
                          {CompanyInfoS(edtDsSwdjzh), CompanyInfoS(edtEmail), EditedCapital().ToString(2), today, qyid_});
    if (ok && hasGs_)
        ok = cmd->Execute("UPDATE Orvix_QYGSXX SET YYDZ=?, DHHM=?, YZBM=?, SSHY=?, SSDLJG=? WHERE QYID=?",
                          {CompanyInfoS(edtYydz), CompanyInfoS(edtDhhm), CompanyInfoS(edtYzbm), ChosenIndustryCode(),
                           CompanyInfoS(edtGsDljg), qyid_});
    if (!ok) {
        // The error is fetched before the rollback, whose own message goes to a separate string,
        // so the caller gets the cause of the failure.
        error = cmd->LastError();
        std::string ignored;
        basalt::DBRollbackTrans(kInfoCon, ignored);
        return false;
    }
    return basalt::DBCommitTrans(kInfoCon, error);
}

// Brings the in-memory company into line with what was just committed. The caller has to make sure
// that it is the same company, as no id is compared here.
bool Tfrm_CompanyInfo::UpdateCompanyVO(bool dsChanged) {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    if (!company) return false;
    company->setStringParameter("QYSBH", winsys::Trim(CompanyInfoS(edtQysbh)));
    company->setStringParameter("QYMC", CompanyInfoS(edtQymc));
    company->setStringParameter("QYDHHM", CompanyInfoS(edtDhhm));
    if (dsChanged) {
        // A company object without a local-tax part is left as it is, and the result is still
        // true.
        if (auto* ds = company->getObjectAs<portal::TDataVO>("QYDSXX")) {
            ds->setStringParameter("GSGBZE", hasDs_ ? EditedCapital().ToString(2) : "nil");
            ds->setStringParameter("GXSJ", QDate::currentDate().toString("yyyy-MM-dd").toStdString());
            ds->setStringParameter("GXBZ", "1");
        }
    }
    return true;
}

void Tfrm_CompanyInfo::btnSaveClick() {
    btnSave->setEnabled(false);
    // The destructor enables the button again on each way out, so none of the returns below has
    // to. The button still exists then, because accept() only ends the modal loop and the form is
    // destroyed after ShowModal returns.
    struct Reenable {
        QPushButton* b;
        ~Reenable() { b->setEnabled(true); }
    } reenable{btnSave};
    // Empties the offending field as well as focusing it. The tax number check does not use this,
    // as it fails only on a blank field.
    auto refuse = [](QLineEdit* e) {
        e->clear();
        e->setFocus();
    };
    if (winsys::Trim(CompanyInfoS(edtQysbh)).empty()) {
        CompanyInfoMsg(106021);
        edtQysbh->setFocus();
        return;
    }
    if (!IsValidPhoneNumber(CompanyInfoS(edtDhhm))) {
        CompanyInfoMsg(106022);
        return refuse(edtDhhm);
    }
    if (!IsValidPhoneNumber(CompanyInfoS(edtCzhm))) {
        CompanyInfoMsg(106023);
        return refuse(edtCzhm);
    }
    if (!IsValidEmail(CompanyInfoS(edtEmail))) {
        CompanyInfoMsg(106024);
        return refuse(edtEmail);
    }
    if (!IsSixCharsOrEmpty(CompanyInfoS(edtYzbm))) {
        basalt::InfoMsgBox("请输入的正确的邮政编码。", 0);
        return refuse(edtYzbm);
    }
    // An unchanged form closes with OK without touching the database, so a true result from
    // ShowCompanyInfoForm does not prove that anything was written. The checks come first and
    // apply to unchanged values too.
    if (!IsModified()) {
        accept();
        return;
    }
    // The e-mail belongs to the base row but counts here because it is copied into the local-tax
    // row. The comparison still works after saving, since the loaded maps are not updated.
    const bool dsChanged = hasDs_ && (CompanyInfoS(edtEmail) != CompanyInfoValue(base_, "EMAIL") ||
                                      EditedCapital() != loadedCapital_ ||
                                      CompanyInfoS(edtDsSwdjzh) != CompanyInfoValue(ds_, "NSRSBH"));
    std::string error;
    if (!SaveToDatabase(error)) {
        basalt::WriteDebugLog("[Tfrm_CompanyInfo]" + error);
        CompanyInfoMsg(106018, "70019507");
        return;
    }
    // For a company other than the current one there is no in-memory copy to bring up to date, so
    // the work ends with the commit.
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    if (!company || company->getStringParameter("QYID", "") != qyid_) {
        CompanyInfoMsg(106019);
        accept();
        return;
    }
    // The commit has already happened; a failure here concerns only the in-memory copy and leaves
    // the dialog open.
    if (!UpdateCompanyVO(dsChanged)) {
        CompanyInfoMsg(106020, "70019508");
        return;
    }
    CompanyInfoMsg(106019);
    accept();
}

// False covers both a failed load and a form closed without OK, so a caller cannot tell the two
// apart by the result.
bool ShowCompanyInfoForm(const std::string& qyid, bool readOnly) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_CompanyInfo>(qyid, readOnly);
    if (form->LoadFailed()) {
        kit::Tfrm_CustomDlgNew::Destroy(form);
        return false;
    }
    const bool ok = form->ShowModal() == QDialog::Accepted;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace keelhub
