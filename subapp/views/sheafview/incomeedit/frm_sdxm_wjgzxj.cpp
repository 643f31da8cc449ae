// The foreigners' wage edit frame.
#include "subapp/views/sheafview/incomeedit/frm_sdxm_wjgzxj.h"

#include <QSignalBlocker>
#include <exception>

#include "platform/winsys/text.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"
#include "subapp/views/sheafview/incomeedit/income_frame_layout.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

namespace {

constexpr char kForeignIncomplete[] = "纳税人信息不全，不能编辑信息，请检查！";
// Where the income panels stand below the formula row: under the burden
// panel when it shows, in its place when it does not.
constexpr int kBurdenTop = 34, kBurdenHeight = 66;

QWidget* ForeignPanel(QWidget* owner, const char* name, int y, int h) {
    auto* p = new QWidget(owner);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(0, y, 4 + 3 * TIncomeFrameGrid::kColumnWidth + 8, h);
    return p;
}

}  // namespace

Tfrm_wjgzxj::Tfrm_wjgzxj(QWidget* owner) : TTaxEditFrame(owner) {
    setObjectName(QStringLiteral("frm_wjgzxj"));
    TIncomeFrameGrid top(this);
    cbbEdtSYGS = top.Combo(0, "cbbEdtSYGS", "适用公式：");
    cbbEdtSYGS->resize(TIncomeFrameGrid::kControlWidth + TIncomeFrameGrid::kColumnWidth, cbbEdtSYGS->height());
    edtEdtGJDQ = top.Text(2, "edtEdtGJDQ", "国籍(地区)：", 60);
    edtEdtGJDQ->resize(TIncomeFrameGrid::kControlWidth, edtEdtGJDQ->height());
    edtEdtGJDQ->setReadOnly(true);
    edtEdtGJDQ->setEnabled(false);
    lblGJDQ = TIncomeFrameGrid::CaptionOf(edtEdtGJDQ);

    pnlSKFDFS = ForeignPanel(this, "pnlSKFDFS", kBurdenTop, kBurdenHeight);
    TIncomeFrameGrid burden(pnlSKFDFS, 0);
    cbbEdtSKFDFS = burden.Combo(0, "cbbEdtSKFDFS", "税款负担方式：");
    burden.NextRow();
    edtEdtGZFDBL = burden.Money(0, "edtEdtGZFDBL", "雇主负担比例：", false);
    lblGZFDBL = TIncomeFrameGrid::CaptionOf(edtEdtGZFDBL);
    edtEdtGZFDSE = burden.Money(1, "edtEdtGZFDSE", "雇主负担税额：", false);
    lblGZFDSE = TIncomeFrameGrid::CaptionOf(edtEdtGZFDSE);

    pnlSRE = ForeignPanel(this, "pnlSRE", 130, 94);
    pnlSRE->resize(2 * TIncomeFrameGrid::kColumnWidth - 80, 94);
    TIncomeFrameGrid sre(pnlSRE, 0);
    sre.Section("收入及免税");
    edtEdtSRE = sre.Money(0, "edtEdtSRE", "收入额：", true);
    btnGZXJXX = sre.DetailButton(0, "btnGZXJXX", "请单击本按钮打开附表录入收入明细信息");
    sre.NextRow();
    edtSRZE = sre.Money(0, "edtSRZE", "含税收入额：", true);
    pnlMSSD = ForeignPanel(this, "pnlMSSD", 130, 64);
    pnlMSSD->setGeometry(TIncomeFrameGrid::kColumnWidth * 2 - 80, 130, TIncomeFrameGrid::kColumnWidth + 100, 64);
    TIncomeFrameGrid ms(pnlMSSD, 26);
    edtEdtMSSD = ms.Money(0, "edtEdtMSSD", "免税所得：", true);
    btnMSXMXX = ms.DetailButton(0, "btnMSXMXX", "请单击本按钮打开附表录入免税收入明细信息");
    edtEdtMSXMHJ = ms.Money(0, "edtEdtMSXMHJ", "免税项目合计：", true);
    edtEdtMSXMHJ->setVisible(false);
    if (QLabel* l = TIncomeFrameGrid::CaptionOf(edtEdtMSXMHJ)) l->setVisible(false);

    pnlRest = ForeignPanel(this, "pnlRest", 224, 300);
    TIncomeFrameGrid g(pnlRest, 0);
    g.Section("扣除及减除");
    edtEdtYLBX = g.Money(0, "edtEdtYLBX", "基本养老保险费：", false);
    edtEdtYLOBX = g.Money(1, "edtEdtYLOBX", "基本医疗保险费：", false);
    edtEdtSYBX = g.Money(2, "edtEdtSYBX", "失业保险费：", false);
    g.NextRow();
    edtEdtZFGJJ = g.Money(0, "edtEdtZFGJJ", "住房公积金：", false);
    edtEdtQT = g.Money(1, "edtEdtQT", "其他：", true);
    btnQT = g.DetailButton(1, "btnQT", "请单击本按钮打开附表录入其他明细信息");
    g.NextRow();
    edtEdtSQKCXMHJ = g.Money(0, "edtEdtSQKCXMHJ", "税前扣除项目合计：", true);
    cbbEdtFYKCBZ = g.Combo(1, "cbbEdtFYKCBZ", "减除费用：");
    cbbEdtFYKCBZ->addItems({"3500.00", "4800.00"});
    cbbEdtFYKCBZ->SetItemIndex(1);
    edtEdtYXKCSF = g.Money(2, "edtEdtYXKCSF", "允许扣除的税费：", false);
    g.NextRow();
    edtEdtSJJZE = g.Money(0, "edtEdtSJJZE", "实际捐赠额：", false);
    cbbEdtYXLZJZBL = g.Combo(1, "cbbEdtYXLZJZBL", "允许列支的捐赠比例：");
    edtEdtZYKCJZE = g.Money(2, "edtEdtZYKCJZE", "准予扣除的捐赠额：", true);
    g.NextRow();
    edtEdtKCJJCXMHJ = g.Money(0, "edtEdtKCJJCXMHJ", "扣除及减除项目合计：", true);
    g.NextRow();
    g.Section("税款计算");
    edtEdtYNSSDE = g.Money(0, "edtEdtYNSSDE", "应纳税所得额：", true);
    lblEdtSL = g.ValueLabel(1, "lblEdtSL", "税率：", "%");
    edtEdtSSKCS = g.Money(2, "edtEdtSSKCS", "速算扣除数：", true);
    g.NextRow();
    edtEdtYNSE = g.Money(0, "edtEdtYNSE", "应纳税额：", true);
    edtEdtJMSE = g.Money(1, "edtEdtJMSE", "减免税额：", false);
    edtEdtYSBSE = g.Money(2, "edtEdtYSBSE", "已扣缴税额：", false);
    g.NextRow();
    edtEdtYingKJSE = g.Money(0, "edtEdtYingKJSE", "应扣缴税额：", true);
    edtEdtSJYNSE = g.Money(1, "edtEdtSJYNSE", "应补（退）税额：", true);
    g.NextRow();
    edtEdtBZ = g.Text(0, "edtEdtBZ", "备注：", 256);
    // The remarks' row is the last: the panel ends under it.
    pnlRest->resize(pnlRest->width(), g.Bottom());
    resize(4 + 3 * TIncomeFrameGrid::kColumnWidth + 8, height());
    PlacePanels();
    btnGZXJXX->OnClick = [this](QObject*) { btnGZXJXXClick(); };
    btnMSXMXX->OnClick = [this](QObject*) { btnMSXMXXClick(); };
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

void Tfrm_wjgzxj::BindControls() {
    UnbindAllControls();
    BindControl("SYGS", cbbEdtSYGS);
    BindControl("SRE_CJ", edtEdtSRE);
    BindControl("SRE", edtSRZE);
    BindControl("MSXMHJ", edtEdtMSXMHJ);
    BindControl("FYKCBZ", cbbEdtFYKCBZ);
    BindControl("ZYKCJZE", edtEdtZYKCJZE);
    BindControl("MSSD", edtEdtMSSD);
    BindControl("YLBX", edtEdtYLBX);
    BindControl("YLOBX", edtEdtYLOBX);
    BindControl("SYBX", edtEdtSYBX);
    BindControl("ZFGJJ", edtEdtZFGJJ);
    BindControl("SQKCXMHJ", edtEdtSQKCXMHJ);
    BindControl("YNSSDE", edtEdtYNSSDE);
    BindControl("SL", lblEdtSL);
    BindControl("SSKCS", edtEdtSSKCS);
    BindControl("YNSE", edtEdtYNSE);
    BindControl("JMSE", edtEdtJMSE);
    BindControl("SJYNSE", edtEdtSJYNSE);
    BindControl("YXKCSF", edtEdtYXKCSF);
    BindControl("QT", edtEdtQT);
    BindControl("KCJJCXMHJ", edtEdtKCJJCXMHJ);
    BindControl("BZ", edtEdtBZ);
    BindControl("SJJZE", edtEdtSJJZE);
    BindControl("YXLZJZBL", cbbEdtYXLZJZBL);
    BindControl("SKFDFS", cbbEdtSKFDFS);
    BindControl("GZFDBL", edtEdtGZFDBL);
    BindControl("GZFDSE", edtEdtGZFDSE);
    BindControl("YSBSE", edtEdtYSBSE);
    BindControl("YINGKJSE", edtEdtYingKJSE);
}

void Tfrm_wjgzxj::Init(int editMode, const std::string& itemCaption) {
    TTaxEditFrame::Init(editMode, itemCaption);
    edtEdtQT->setReadOnly(true);
    showBurden_ = false;
    if (viewfw::ServicesRunning())
        if (auto config = globalvars::GetSysConfig()) showBurden_ = config->GetShowWJRSKFDFS();
    SetEditLocked(edtEdtYSBSE, true);
    // The dialog takes the frame's height after Init: the panels stand
    // where the burden mode puts them first.
    PlacePanels();
    try {
        ShowLocalCapsTip();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_wjgzxj.Init]") + e.what());
    }
}

void Tfrm_wjgzxj::AfterShowData() {
    auto row = TaxItem();
    auto nsr = row ? row->GetNsrItem() : svc::Ref<svc::INsrItem>();
    edtEdtGJDQ->setVisible(bool(nsr));
    if (lblGJDQ) lblGJDQ->setVisible(bool(nsr));
    if (nsr) {
        auto dict = svcbase::GetGJDQCodeDict();
        edtEdtGJDQ->setText(QString::fromStdString(dict ? dict->CodeToName(nsr->GetGJ()) : std::string()));
    }
    PlacePanels();
    if (!showBurden_) return;
    auto dict = svcbase::GetFDFSCodeDict();
    const std::string code = dict ? dict->NameToCode(cbbEdtSKFDFS->Text().trimmed().toStdString()) : std::string();
    auto showShare = [this](bool on) {
        lblGZFDBL->setVisible(on);
        edtEdtGZFDBL->setVisible(on);
        if (!on) edtEdtGZFDBL->setText(QStringLiteral("0.00"));
    };
    auto showAmount = [this](bool on) {
        lblGZFDSE->setVisible(on);
        edtEdtGZFDSE->setVisible(on);
    };
    if (code == "0" || code == "1") {
        showShare(false);
        showAmount(false);
        edtEdtGZFDSE->setText(QStringLiteral("0.00"));
    } else if (code == "2") {
        showShare(false);
        showAmount(true);
    } else if (code == "3") {
        showShare(true);
        showAmount(false);
        edtEdtGZFDSE->setText(QStringLiteral("0.00"));
    }
}

void Tfrm_wjgzxj::PlacePanels() {
    // Hidden, the burden panel leaves no band: the income panels close up
    // under the formula row, and the frame ends under the remarks.
    pnlSKFDFS->setVisible(showBurden_);
    const int top = showBurden_ ? kBurdenTop + kBurdenHeight : kBurdenTop;
    pnlSRE->move(pnlSRE->x(), top);
    pnlMSSD->move(pnlMSSD->x(), top);
    pnlRest->move(pnlRest->x(), top + pnlSRE->height());
    resize(width(), GetFrameHeight());
    pnlTips->setGeometry(0, pnlRest->y() + pnlRest->height(), width(), 25);
}

int Tfrm_wjgzxj::GetFrameHeight() { return pnlRest->y() + pnlRest->height() + 25; }

bool Tfrm_wjgzxj::ProcessDataOnChange() {
    FollowDonationRatio(edtEdtZYKCJZE);
    return TTaxEditFrame::ProcessDataOnChange();
}

void Tfrm_wjgzxj::ReadDataFromITSComboBox(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_wjgzxj.ReadDataFromITSComboBox");
    std::string prop;
    try {
        prop = GetControlPropName(control);
        svcbase::DebugLogFmt("读取 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
        if (!combo || !svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(Data)) return;
        const std::string text = combo->Text().trimmed().toStdString();
        if (prop == "SYGS") {
            auto dict = svcbase::GetSYGSCodeDict();
            const std::string code = dict ? dict->NameToCode(text) : text;
            if (!code.empty()) Data->SetPropTextByName(prop, code);
        } else if (prop == "YXLZJZBL") {
            ReadDonationRatioList(combo);
        } else {
            // The burden mode by its code, anything else as its text.
            TTaxEditFrame::ReadDataFromITSComboBox(control);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage("[Tfrm_wjgzxj.ReadDataFromITSComboBox]" + std::string(e.what()));
    }
}

void Tfrm_wjgzxj::WriteDataToITSComboBox(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_wjgzxj.WriteDataToITSComboBox");
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo) return;
    try {
        const std::string prop = GetControlPropName(control);
        svcbase::DebugLogFmt("写入 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto row = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(Data);
        if (prop == "YXLZJZBL") {
            if (row) WriteDonationRatioList(combo, edtEdtZYKCJZE);
            return;
        }
        if ((prop != "SKFDFS" && prop != "SYGS") || !row) {
            TTaxEditFrame::WriteDataToITSComboBox(control);
            return;
        }
        const QSignalBlocker hold(combo);
        if (prop == "SKFDFS") {
            auto dict = svcbase::GetFDFSCodeDict();
            if (!dict) return;
            combo->clear();
            for (const char* code : {"0", "1", "3", "2"}) combo->addItem(QString::fromStdString(dict->CodeToName(code)));
            const int at = combo->findText(QString::fromStdString(dict->CodeToName(std::to_string(row->GetSKFDFS()))));
            combo->SetItemIndex(at >= 0 ? at : 0);
        } else {
            auto dict = svcbase::GetSYGSCodeDict();
            if (!dict) return;
            combo->clear();
            combo->addItems(nsredit::ListLines(dict->GetNameList()));
            const int at = dict->IndexOfCode(std::to_string(row->GetSYGS()));
            combo->SetItemIndex(at >= 0 && at < combo->count() ? at : (combo->count() > 1 ? 1 : 0));
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage("[Tfrm_wjgzxj.WriteDataToITSComboBox]" + std::string(e.what()));
    }
}

void Tfrm_wjgzxj::btnGZXJXXClick() {
    auto row = TaxItem();
    if (!row) return;
    if (cbbEdtSYGS->Text() == QStringLiteral("－请选择－")) {
        ShowFrameMessage("请先选择适用公式！");
        return;
    }
    if (winsys::Trim(row->GetZZLX()).empty()) {
        ShowFrameMessage(kForeignIncomplete);
        return;
    }
    if (!ShowForeignGZXJDetail("附表一 外籍人员境内外工资薪金所得明细表", row.get(), Editable(), EditMode)) return;
    DoDataChangeEvent(edtEdtSRE);
    edtEdtMSSD->setText(QString::fromStdString(row->GetPropTextByName("MSSD")));
    edtEdtSRE->setText(QString::fromStdString(row->GetPropTextByName("SRE_CJ")));
    btnMSXMXX->setFocus();
}

void Tfrm_wjgzxj::btnMSXMXXClick() {
    auto row = TaxItem();
    if (!row) return;
    if (winsys::Trim(row->GetZZLX()).empty()) {
        ShowFrameMessage(kForeignIncomplete);
        return;
    }
    if (!ShowForeignMSXMDetail("附表二 外籍人员免税收入明细表", row.get(), Editable())) return;
    DoDataChangeEvent(edtEdtMSSD);
    edtEdtMSSD->setText(QString::fromStdString(row->GetPropTextByName("MSSD")));
    edtEdtMSXMHJ->setText(QString::fromStdString(row->GetPropTextByName("MSXMHJ")));
    edtEdtYLBX->setFocus();
}

void Tfrm_wjgzxj::btnQTClick() {
    if (OpenQTDetail("附表三 外籍工资薪金", edtEdtQT)) edtEdtZYKCJZE->setFocus();
}

}  // namespace sheafview

SHEAF_INCOME_FRAME(sheafview::Tfrm_wjgzxj, "0102", "")
