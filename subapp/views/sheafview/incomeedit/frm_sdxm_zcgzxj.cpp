// The normal-wage edit frame.
#include "subapp/views/sheafview/incomeedit/frm_sdxm_zcgzxj.h"

#include <QSignalBlocker>
#include <cstdio>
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

// The combo shows this label where the row stores "0.00". ReadDataFromITSComboBox turns the label
// into that amount and WriteDataToITSComboBox searches for the label when the amount is stored, so
// the spelling must match the entry in the row's own list.
constexpr char kNoDeduction[] = "不减除";
constexpr char kOceanShippingQuestion[] =
    "远洋运输业减除费用为4800，采掘业、远洋捕捞业减除费用为3500元，请确认您所在的行业为远洋运输业！";
constexpr char kIncompleteTaxpayer[] = "纳税人信息不全，不能编辑信息，请检查！";

QStringList WageLines(const std::string& list) { return nsredit::ListLines(list); }

}  // namespace

// Lays the controls out from top to bottom through one grid helper. The first argument of each
// call is the column, 0 to 2, and NextRow closes a line, so where a field stands depends on the
// order of these calls. Nothing is tied to the row's data yet; BindControls does that.
Tfrm_zzgzxj::Tfrm_zzgzxj(QWidget* owner) : TTaxEditFrame(owner) {
    setObjectName(QStringLiteral("frm_zzgzxj"));
    TIncomeFrameGrid g(this);
    g.Section("收入及免税");
    edtEdtSRE = g.Money(0, "edtEdtSRE", "收入额：", false);
    edtSRZE = g.Money(1, "edtSRZE", "含税收入额：", true);
    edtEdtMSXMHJ = g.Money(2, "edtEdtMSXMHJ", "免税项目合计：", true);
    g.NextRow();
    edtEdtMSSD = g.Money(0, "edtEdtMSSD", "免税所得：", true);
    btnMSSDMX = g.DetailButton(0, "btnMSSDMX", "请单击本按钮打开附表录入免税收入明细信息");
    g.NextRow();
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
    cbbEdtSKFDFS = g.Combo(2, "cbbEdtSKFDFS", "税款负担方式：");
    // These four entries stand only until WriteDataToITSComboBox replaces them with the names the
    // burden-mode dictionary gives for the row's income item.
    cbbEdtSKFDFS->addItems({"纳税人自行负担", "雇主全额负担", "雇主定额负担", "雇主比例负担"});
    lblSKFDFS = TIncomeFrameGrid::CaptionOf(cbbEdtSKFDFS);
    g.NextRow();
    edtEdtGZFDBL = g.Money(0, "edtEdtGZFDBL", "雇主负担比例：", false);
    lblGZFDBL = TIncomeFrameGrid::CaptionOf(edtEdtGZFDBL);
    edtEdtGZFDSE = g.Money(1, "edtEdtGZFDSE", "雇主负担税额：", false);
    lblGZFDSE = TIncomeFrameGrid::CaptionOf(edtEdtGZFDSE);
    g.NextRow();
    edtEdtYSBSE = g.Money(0, "edtEdtYSBSE", "已扣缴税额：", false);
    edtEdtYingKJSE = g.Money(1, "edtEdtYingKJSE", "应扣缴税额：", true);
    edtEdtSJYNSE = g.Money(2, "edtEdtSJYNSE", "应补（退）税额：", true);
    g.NextRow();
    edtEdtBZ = g.Text(0, "edtEdtBZ", "备注：", 256);
    g.NextRow();
    // Hidden together with its caption but still bound to MSXMHJ, and WriteDataToITSComboBox still
    // sets its text after a calculation, so the control must exist.
    edtEdtMSXMHJ->setVisible(false);
    if (QLabel* l = TIncomeFrameGrid::CaptionOf(edtEdtMSXMHJ)) l->setVisible(false);
    // The height is known only once the last row is placed. The extra 25 pixels at the bottom hold
    // the tips panel, whose geometry reads width() and height() and therefore has to follow the
    // resize.
    resize(4 + 3 * TIncomeFrameGrid::kColumnWidth + 8, g.Bottom() + 25);
    pnlTips->setGeometry(0, height() - 25, width(), 25);
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
    btnMSSDMX->OnClick = [this](QObject*) { btnMSSDMXClick(); };
}

// Starts from an empty set of bindings, so a repeated call does not add to old ones. The names
// given here are what GetControlPropName returns and what the combo handlers below compare with,
// so renaming "FYKCBZ", "SKFDFS" or "YXLZJZBL" here alone would send those combos down the base
// path. The two employer-share edits get no binding, as Init hides them.
void Tfrm_zzgzxj::BindControls() {
    UnbindAllControls();
    // The names cross over: the edit called SRE takes SRE_CJ, while the row's SRE goes to edtSRZE
    // on the next line.
    BindControl("SRE_CJ", edtEdtSRE);
    BindControl("SRE", edtSRZE);
    BindControl("YLBX", edtEdtYLBX);
    BindControl("YLOBX", edtEdtYLOBX);
    BindControl("SYBX", edtEdtSYBX);
    BindControl("ZFGJJ", edtEdtZFGJJ);
    BindControl("QT", edtEdtQT);
    BindControl("SQKCXMHJ", edtEdtSQKCXMHJ);
    BindControl("MSSD", edtEdtMSSD);
    BindControl("MSXMHJ", edtEdtMSXMHJ);
    BindControl("ZYKCJZE", edtEdtZYKCJZE);
    BindControl("FYKCBZ", cbbEdtFYKCBZ);
    BindControl("SKFDFS", cbbEdtSKFDFS);
    BindControl("YNSSDE", edtEdtYNSSDE);
    BindControl("SL", lblEdtSL);
    BindControl("SSKCS", edtEdtSSKCS);
    BindControl("YNSE", edtEdtYNSE);
    BindControl("JMSE", edtEdtJMSE);
    BindControl("SJYNSE", edtEdtSJYNSE);
    BindControl("YXKCSF", edtEdtYXKCSF);
    BindControl("KCJJCXMHJ", edtEdtKCJJCXMHJ);
    BindControl("BZ", edtEdtBZ);
    BindControl("SJJZE", edtEdtSJJZE);
    BindControl("YXLZJZBL", cbbEdtYXLZJZBL);
    BindControl("YSBSE", edtEdtYSBSE);
    BindControl("YINGKJSE", edtEdtYingKJSE);
    // An earlier ocean-shipping confirmation ends with a new binding, so the next choice of 4800
    // asks again.
    oceanShipping_ = false;
}

// Runs the base first, then applies what depends on the installation: which controls are hidden,
// whether the withheld tax may be typed and whether the tips are shown.
void Tfrm_zzgzxj::Init(int editMode, const std::string& itemCaption) {
    TTaxEditFrame::Init(editMode, itemCaption);
    for (QWidget* w : std::initializer_list<QWidget*>{lblGZFDBL, edtEdtGZFDBL, lblGZFDSE, edtEdtGZFDSE})
        if (w) w->setVisible(false);
    edtEdtQT->setReadOnly(true);
    // The settings read below come from the services, so without them the frame keeps the state
    // set up to here.
    if (!viewfw::ServicesRunning()) return;
    try {
        auto platform = globalvars::GetPlatformManager();
        // Under this portal code the burden mode and its caption disappear from view, but the
        // combo stays bound and is still filled.
        if (platform && platform->GetPortalCode() == "22") {
            if (lblSKFDFS) lblSKFDFS->setVisible(false);
            cbbEdtSKFDFS->setVisible(false);
        }
        auto config = globalvars::GetSysConfig();
        auto agent = globalvars::GetKjywrInfo();
        const int month = std::atoi(globalvars::GetSBInfo()->GetSDYF().c_str());
        // Withheld tax can be typed only if the agent is an administrative institute and the
        // configuration flag is set; a missing agent or configuration object leaves it locked.
        bool ysbse = agent && config && agent->GetIsAdminInstitute() && config->GetIsCZTFMXMS();
        const std::string region = platform ? platform->GetCurrentXZQHDM() : std::string();
        // Regions whose code begins with "45" lose that right once the month reaches the
        // configured one. With a threshold of 9, month 8 keeps the field open and month 9 locks
        // it.
        if (ysbse && region.rfind("45", 0) == 0 && config && month >= config->GetCZTFMXTXJZYF()) ysbse = false;
        SetEditLocked(edtEdtYSBSE, !ysbse);
        // The same month threshold brings up the tips, here without regard to the region.
        if (config && month >= config->GetCZTFMXTXJZYF()) ShowLocalCapsTip();
    } catch (const std::exception& e) {
        // A failure is logged and goes no further: the frame still opens, with whatever had been
        // set before the exception.
        svcbase::LogMessage(std::string("[Tfrm_zzgzxj.Init]") + e.what());
    }
}

bool Tfrm_zzgzxj::ProcessDataOnChange() {
    // The donation step runs before the base handles the change, and the base's result is what the
    // caller gets.
    FollowDonationRatio(edtEdtZYKCJZE);
    return TTaxEditFrame::ProcessDataOnChange();
}

// Carries a combo's choice into the row. The burden mode, the donation ratio and the deduction
// standard are taken only if the row is a normal-wage row and are otherwise ignored; other
// properties go to the base unconditionally.
void Tfrm_zzgzxj::ReadDataFromITSComboBox(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_zzgzxj.ReadDataFromITSComboBox");
    std::string prop;
    try {
        prop = GetControlPropName(control);
        svcbase::DebugLogFmt("读取 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
        if (!combo || !Data) return;
        const bool wageRow = bool(svc::QueryIntf<svc::ITaxItemZCGZXJ>(Data));
        const std::string text = combo->Text().trimmed().toStdString();
        if (prop == "SKFDFS") {
            if (wageRow) TTaxEditFrame::ReadDataFromITSComboBox(control);
        } else if (prop == "YXLZJZBL") {
            if (wageRow) ReadDonationRatioList(combo);
        } else if (prop == "FYKCBZ") {
            if (!wageRow) return;
            // "不减除" is stored as "0.00", while an amount such as "3500" is stored as shown.
            Data->SetPropTextByName(prop, text == kNoDeduction ? "0.00" : text);
            auto row = TaxItem();
            // The row already holds 4800 when the question appears, so a refusal has to take it
            // back. The comparison uses the row's amount rather than the combo's text, which makes
            // "4800" and "4800.00" equal here.
            if (row->GetFYKCBZ() == *winsys::Currency::Parse("4800") && !oceanShipping_) {
                auto ui = viewfw::UIServiceOrNull();
                // Without a user interface service nobody can confirm, and that counts as a
                // refusal.
                if (ui && ui->ShowQuestion(kOceanShippingQuestion, svc::kQuestionYesNo) == svc::kAnswerYes) {
                    oceanShipping_ = true;
                } else {
                    // With signals held, the reset to the first entry does not run this handler
                    // again. That is why the property is written by hand after it.
                    const QSignalBlocker hold(combo);
                    combo->SetItemIndex(0);
                    Data->SetPropTextByName(prop, "0.00");
                }
            }
        } else {
            TTaxEditFrame::ReadDataFromITSComboBox(control);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage("[Tfrm_zzgzxj.ReadDataFromITSComboBox]" + std::string(e.what()));
    }
}

void Tfrm_zzgzxj::WriteDataToLumaskinEdit(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_zzgzxj.WriteDataToLumaskinEdit");
    TTaxEditFrame::WriteDataToLumaskinEdit(control);
}

// Fills a combo from the row, the opposite direction of ReadDataFromITSComboBox. For the deduction
// standard it also writes the selected value back and recalculates, so showing the row can change
// it.
void Tfrm_zzgzxj::WriteDataToITSComboBox(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_zzgzxj.WriteDataToITSComboBox");
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo) return;
    try {
        const std::string prop = GetControlPropName(control);
        svcbase::DebugLogFmt("写入 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto row = svc::QueryIntf<svc::ITaxItemZCGZXJ>(Data);
        if (prop == "YXLZJZBL") {
            if (row) WriteDonationRatioList(combo, edtEdtZYKCJZE);
            return;
        }
        if (prop != "SKFDFS" && prop != "FYKCBZ") {
            TTaxEditFrame::WriteDataToITSComboBox(control);
            return;
        }
        if (!row) return;
        // Clearing, filling and selecting would otherwise emit change signals that look like
        // choices made by the user.
        const QSignalBlocker hold(combo);
        if (prop == "SKFDFS") {
            auto dict = svcbase::GetFDFSCodeDict();
            if (!dict) return;
            // The two lists run in parallel: a position found among the codes selects the name at
            // the same position.
            QStringList names = WageLines(dict->GetNameListBySDXM(row->GetSDXM()).value_or(""));
            QStringList codes = WageLines(dict->GetCodeListBySDXM(row->GetSDXM()).value_or(""));
            // Under other captions than these two, only codes 0 and 1 are offered. Both lists must
            // be replaced together to stay in step.
            if (ItemCaption != kKJSBChineseCaption && ItemCaption != kKJSBForeignerCaption) {
                names = {QString::fromStdString(dict->CodeToName("0")), QString::fromStdString(dict->CodeToName("1"))};
                codes = {QStringLiteral("0"), QStringLiteral("1")};
            }
            combo->clear();
            combo->addItems(names);
            // With codes 0 and 1, a stored 1 selects position 1. A code not in the list shows the
            // first entry, and the row itself is not altered here.
            const int at = codes.indexOf(QString::number(row->GetSKFDFS()));
            combo->SetItemIndex(at >= 0 ? at : 0);
            return;
        }
        // FYKCBZ: the row's deduction standards, "不减除" first.
        std::string list;
        int defaultAt = 0;
        row->GetFYKCBZList(list, defaultAt);
        combo->clear();
        combo->addItems(WageLines(list));
        const QString stored = QString::fromStdString(row->GetPropTextByName("FYKCBZ"));
        // A stored "0.00" never appears as text in the combo, so the label is looked up in its
        // place.
        int at = combo->findText(stored == QStringLiteral("0.00") ? QString::fromUtf8(kNoDeduction) : stored);
        if (at < 0 && row->GetFYKCBZ().raw() != 0) {
            // A stored standard the list no longer offers stays the row's:
            // shown as an entry of its own rather than replaced.
            combo->addItem(stored);
            at = combo->count() - 1;
        }
        // Reached without a match only when the stored amount is zero. The row's suggested
        // position is used if it lies in the list; a suggestion of 3 for three entries is out of
        // range and becomes 0.
        if (at < 0) at = defaultAt >= 0 && defaultAt < combo->count() ? defaultAt : 0;
        combo->SetItemIndex(at);
        // The selection may be the default rather than the stored value, so it is written back to
        // keep row and combo alike. Position 0 is written as an amount because its text is the
        // label.
        row->SetPropTextByName("FYKCBZ", at == 0 ? std::string("0.00") : combo->itemText(at).toStdString());
        // The tax depends on the deduction just written, so it is calculated afterwards. An error
        // is only logged, and the total on the next line is read from the row after this step.
        if (row->CalcTax("") != 0) svcbase::DebugLog("[Tfrm_zzgzxj.WriteDataToITSComboBox]" + RowErrorText());
        edtEdtMSXMHJ->setText(QString::fromStdString(row->GetPropTextByName("MSXMHJ")));
    } catch (const std::exception& e) {
        svcbase::LogMessage("[Tfrm_zzgzxj.WriteDataToITSComboBox]" + std::string(e.what()));
    }
}

void Tfrm_zzgzxj::btnQTClick() {
    // Focus moves on only after the detail dialog reports success, and only to a combo that can
    // take it.
    if (!OpenQTDetail("正常工资薪金", edtEdtQT)) return;
    if (cbbEdtFYKCBZ->isEnabled() && cbbEdtFYKCBZ->isVisible()) cbbEdtFYKCBZ->setFocus();
}

void Tfrm_zzgzxj::btnMSSDMXClick() {
    auto row = TaxItem();
    if (!row) return;
    // The dialog is refused while ZZLX is blank or consists of spaces.
    if (winsys::Trim(row->GetZZLX()).empty()) {
        ShowFrameMessage(kIncompleteTaxpayer);
        return;
    }
    if (!ShowZCGZXJMsmx(row.get(), Editable())) return;
    // The dialog changes the row, not this edit. The text is refreshed first and the change event
    // raised by hand after it, so that the event finds the new amount in the field.
    edtEdtMSSD->setText(QString::fromStdString(row->GetPropTextByName("MSSD")));
    DoDataChangeEvent(edtEdtMSSD);
    edtEdtYLBX->setFocus();
}

}  // namespace sheafview

// Registers the class for income item 0101. The line stands outside the namespace, hence the
// qualified name.
SHEAF_INCOME_FRAME(sheafview::Tfrm_zzgzxj, "0101", "")
