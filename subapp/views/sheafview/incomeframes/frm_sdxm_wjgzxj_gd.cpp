// The regional foreigners' wage edit frame.
#include "subapp/views/sheafview/incomeframes/frm_sdxm_wjgzxj_gd.h"

#include <QSignalBlocker>
#include <cmath>
#include <exception>

#include "contracts/services/nsr_item.h"
#include "platform/winsys/text.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"
#include "subapp/views/sheafview/incomeedit/income_frame_layout.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

namespace {

// The first applicable formula whose income takes in the pay for work
// abroad as well (codes 2 to 4 count the same parts).
constexpr int kBothIncomesFormula = 2;

// The number an edit shows (commas dropped); 0 for no number.
double GdEditNumber(viewfw::TITSEdit* edit) {
    QString text = edit->text().trimmed();
    text.remove(QChar(','));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// The order matters: yes is entry 0 and no is entry 1, and both combo handlers rely on these
// positions. Without the dictionary the list is empty, so a caller checks the size before
// indexing.
QStringList GdYesNoNames() {
    QStringList names;
    if (auto dict = svcbase::GetSIFUCodeDict()) {
        std::string yes, no;
        dict->GetYesText(yes);
        dict->GetNoText(no);
        names << QString::fromStdString(yes) << QString::fromStdString(no);
    }
    return names;
}

}  // namespace

// Lays the controls out in rows of up to three columns; the first argument of each grid call is
// the column, and NextRow starts the next row. No row data is touched here: BindControls ties the
// controls to properties, and AfterShowData decides which of the optional rows are seen.
Tfrm_wjgzxj_gd::Tfrm_wjgzxj_gd(QWidget* owner) : TTaxEditFrame(owner) {
    setObjectName(QStringLiteral("frm_wjgzxj_gd"));
    TIncomeFrameGrid g(this);
    cbbEdtSFYZS = g.Combo(0, "cbbEdtSFYZS", "是否有固定住所：");
    cbbEdtZHJZNS = g.Combo(1, "cbbEdtZHJZNS", "在华居住年数：");
    edtEdtGJDQ = g.Text(2, "edtEdtGJDQ", "国籍(地区)：", 60);
    edtEdtGJDQ->resize(TIncomeFrameGrid::kControlWidth, edtEdtGJDQ->height());
    // The country is display only: it is not bound to a property, and AfterShowData fills it from
    // the taxpayer.
    edtEdtGJDQ->setReadOnly(true);
    edtEdtGJDQ->setEnabled(false);
    // Kept so that AfterShowData can hide the caption together with the edit.
    lblGJDQ = TIncomeFrameGrid::CaptionOf(edtEdtGJDQ);
    g.NextRow();
    edtEdtBNYJZHTS = g.Money(0, "edtEdtBNYJZHTS", "本年预计在华天数：", false);
    edtEdtBNLJJZTS = g.Money(1, "edtEdtBNLJJZTS", "本年累计居住天数：", false);
    edtEdtYCLJZCTS = g.Money(2, "edtEdtYCLJZCTS", "一次离境最长天数：", false);
    g.NextRow();
    edtEdtJNTS = g.Money(0, "edtEdtJNTS", "本月在华工作天数：", false);
    cbbEdtCanUseXdsl = g.Combo(1, "cbbEdtCanUseXdsl", "是否税收协定国或地区：");
    cbbEdtSKFDFS = g.Combo(2, "cbbEdtSKFDFS", "税款负担方式：");
    // Starting entries only. Once a row of this income type is written to the frame,
    // WriteDataToITSComboBox clears them and loads the names the dictionary gives for that row's
    // income item.
    cbbEdtSKFDFS->addItems({QStringLiteral("纳税人自行负担"), QStringLiteral("雇主全额负担"),
                            QStringLiteral("雇主定额负担"), QStringLiteral("雇主比例负担"),
                            QStringLiteral("雇主为其雇员负担超过原居住国的税款")});
    g.NextRow();
    edtEdtGZFDBL = g.Money(0, "edtEdtGZFDBL", "雇主负担比例：", false);
    edtEdtGZFDSE = g.Money(1, "edtEdtGZFDSE", "雇主负担税额：", false);
    edtEdtYGYNSE = g.Money(2, "edtEdtYGYNSE", "原国应纳税额：", false);
    g.NextRow();
    g.Section("收入及免税");
    edtEdtSRE_JN = g.Money(0, "edtEdtSRE_JN", "境内收入额：", false);
    edtEdtSRE_JW = g.Money(1, "edtEdtSRE_JW", "境外收入额：", false);
    edtSRZE = g.Money(2, "edtSRZE", "收入总额：", true);
    g.NextRow();
    edtEdtMSSD = g.Money(0, "edtEdtMSSD", "免税所得：", true);
    btnMSXMXX = g.DetailButton(0, "btnMSXMXX", "请单击本按钮打开附表录入免税收入明细信息");
    btnMSXMXX->SetCaption(QStringLiteral("详细信息"));
    edtEdtMSXMHJ = g.Money(2, "edtEdtMSXMHJ", "免税项目合计：", true);
    // Stays hidden but is still needed: it is bound to MSXMHJ, and btnMSXMXXClick passes the new
    // total on through it.
    ShowRow(edtEdtMSXMHJ, false);
    g.NextRow();
    g.Section("扣除及减除");
    edtEdtYLBX = g.Money(0, "edtEdtYLBX", "养老保险费：", false);
    edtEdtYLOBX = g.Money(1, "edtEdtYLOBX", "基本医疗保险费：", false);
    edtEdtSYBX = g.Money(2, "edtEdtSYBX", "失业保险费：", false);
    g.NextRow();
    edtEdtZFGJJ = g.Money(0, "edtEdtZFGJJ", "住房公积金：", false);
    edtEdtYXKCSF = g.Money(1, "edtEdtYXKCSF", "允许扣除的税费：", true);
    edtEdtQTFY = g.Money(2, "edtEdtQTFY", "其他：", false);
    g.NextRow();
    edtEdtFYKCBZ = g.Money(0, "edtEdtFYKCBZ", "费用扣除标准：", true);
    edtEdtFYKCBZ->setText(QStringLiteral("4000.00"));
    edtEdtNJGRBF = g.Money(1, "edtEdtNJGRBF", "年金(个人部分)：", false);
    edtEdtZYKCJZE = g.Money(2, "edtEdtZYKCJZE", "准予扣除的捐赠额：", false);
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
    edtEdtSJYNSE = g.Money(2, "edtEdtSJYNSE", "应补（退）税额：", true);
    g.NextRow();
    edtEdtYSBSE = g.Money(0, "edtEdtYSBSE", "已扣缴税额：", false);
    edtEdtYingKJSE = g.Money(1, "edtEdtYingKJSE", "应扣缴税额：", true);
    g.NextRow();
    edtEdtBZ = g.Text(0, "edtEdtBZ", "备注：", 256);
    g.NextRow();
    // The resize must come before the tips strip is placed, since the strip takes its position
    // from the new height. With g.Bottom() at 500 the frame is 530 high and the 25 pixel strip
    // starts at 505, 5 pixels below the last row.
    resize(8 + 3 * TIncomeFrameGrid::kColumnWidth, g.Bottom() + 30);
    pnlTips->setGeometry(0, height() - 25, width(), 25);
    btnMSXMXX->OnClick = [this](QObject*) { btnMSXMXXClick(); };
}

// Shows or hides an edit together with its caption. Hiding also resets the text to 0.00, so a
// hidden edit keeps no earlier figure; showing leaves the text as it is.
void Tfrm_wjgzxj_gd::ShowRow(viewfw::TITSEdit* edit, bool shown) {
    edit->setVisible(shown);
    if (QLabel* caption = TIncomeFrameGrid::CaptionOf(edit)) caption->setVisible(shown);
    if (!shown) edit->setText(QStringLiteral("0.00"));
}

void Tfrm_wjgzxj_gd::BindControls() {
    // Earlier bindings are dropped first, so a repeated call starts from an empty set. The country
    // and the income total are left out on purpose of the list below: AfterShowData works them
    // out, and they have no property of their own here.
    UnbindAllControls();
    BindControl("SFYZS", cbbEdtSFYZS);
    BindControl("ZHJZNS", cbbEdtZHJZNS);
    BindControl("BNYJZHTS", edtEdtBNYJZHTS);
    // The residence days alone: the further day count BNZHGZTS keeps what
    // is stored instead of taking (and showing) this edit's value, which
    // would have put it in place of the days the residence rules count.
    BindControl("BNLJJZTS", edtEdtBNLJJZTS);
    BindControl("YCLJZCTS", edtEdtYCLJZCTS);
    BindControl("JNTS", edtEdtJNTS);
    BindControl("JNSDJNZF", edtEdtSRE_JN);
    BindControl("JWSDJWZF", edtEdtSRE_JW);
    BindControl("YGYNSE", edtEdtYGYNSE);
    BindControl("SKFDFS", cbbEdtSKFDFS);
    BindControl("GZFDBL", edtEdtGZFDBL);
    BindControl("GZFDSE", edtEdtGZFDSE);
    BindControl("CanUseXdsl", cbbEdtCanUseXdsl);
    BindControl("MSSD", edtEdtMSSD);
    BindControl("YLBX", edtEdtYLBX);
    BindControl("YLOBX", edtEdtYLOBX);
    BindControl("SYBX", edtEdtSYBX);
    BindControl("ZFGJJ", edtEdtZFGJJ);
    BindControl("YXKCSF", edtEdtYXKCSF);
    BindControl("QT", edtEdtQTFY);
    BindControl("MSXMHJ", edtEdtMSXMHJ);
    BindControl("FYKCBZ", edtEdtFYKCBZ);
    BindControl("NJGRBF", edtEdtNJGRBF);
    BindControl("ZYKCJZE", edtEdtZYKCJZE);
    BindControl("YNSSDE", edtEdtYNSSDE);
    // The rate is bound to a label rather than an edit, so the user sees it but cannot type into
    // it.
    BindControl("SL", lblEdtSL);
    BindControl("SSKCS", edtEdtSSKCS);
    BindControl("YNSE", edtEdtYNSE);
    BindControl("JMSE", edtEdtJMSE);
    BindControl("SJYNSE", edtEdtSJYNSE);
    BindControl("KCJJCXMHJ", edtEdtKCJJCXMHJ);
    BindControl("BZ", edtEdtBZ);
    BindControl("YSBSE", edtEdtYSBSE);
    BindControl("YINGKJSE", edtEdtYingKJSE);
}

void Tfrm_wjgzxj_gd::Init(int editMode, const std::string& itemCaption) {
    TTaxEditFrame::Init(editMode, itemCaption);
    // The row computes and checks its income by an applicable formula this
    // layout does not ask for: a row without one takes the formula under
    // which the income in China and abroad both count, as "收入总额" shows
    // (the residence rules decide the taxed share).
    if (auto row = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(Data); row && row->GetSYGS() < 0) row->SetSYGS(kBothIncomesFormula);
    {
        // Refilling the list would otherwise emit the combo's change signals while the frame is
        // still being set up. The blocker ends with this scope.
        const QSignalBlocker hold(cbbEdtZHJZNS);
        cbbEdtZHJZNS->clear();
        if (auto dict = svcbase::GetJZNSCodeDict()) cbbEdtZHJZNS->addItems(nsredit::ListLines(dict->GetNameList()));
        cbbEdtZHJZNS->SetItemIndex(0);
    }
    // The three burden rows start hidden and zeroed; AfterShowData brings back the one that the
    // burden mode calls for.
    ShowRow(edtEdtGZFDBL, false);
    ShowRow(edtEdtGZFDSE, false);
    ShowRow(edtEdtYGYNSE, false);
    // Done after the base Init and without regard to the edit mode, so the tax already withheld
    // cannot be typed in on this frame.
    edtEdtYSBSE->setEnabled(false);
}

void Tfrm_wjgzxj_gd::AfterShowData() {
    auto row = TaxItem();
    auto nsr = row ? row->GetNsrItem() : svc::Ref<svc::INsrItem>();
    // Without a row, or with a row that has no taxpayer, the country and its caption disappear
    // instead of showing an empty field.
    edtEdtGJDQ->setVisible(bool(nsr));
    if (lblGJDQ) lblGJDQ->setVisible(bool(nsr));
    if (nsr) {
        auto dict = svcbase::GetGJDQCodeDict();
        edtEdtGJDQ->setText(QString::fromStdString(dict ? dict->CodeToName(nsr->GetGJ()) : std::string()));
    }
    // Added up from the texts of the two edits, not read from the row: "1,200.50" and "300.00"
    // show as 1500.50.
    edtSRZE->setText(QString::number(GdEditNumber(edtEdtSRE_JN) + GdEditNumber(edtEdtSRE_JW), 'f', 2));
    auto dict = svcbase::GetFDFSCodeDict();
    // The mode comes from the text the combo shows, so the combo must have been filled before this
    // runs. With no dictionary the code is empty.
    const std::string code = dict ? dict->NameToCode(cbbEdtSKFDFS->Text().trimmed().toStdString()) : std::string();
    // Share, amount and home-country tax by the burden mode.
    struct Rows {
        const char* code;
        bool share, amount, homeTax;
    };
    static const Rows kRows[] = {{"0", false, false, false},
                                 {"1", false, false, true},
                                 {"2", false, true, false},
                                 {"3", true, false, false},
                                 {"4", false, false, true}};
    // The codes in the table are distinct, so at most one entry applies. For code "3" the share
    // row appears while the amount and home-country tax rows are hidden and zeroed. A code outside
    // the table, or an empty one, leaves the three rows as they were.
    for (const auto& r : kRows) {
        if (code != r.code) continue;
        ShowRow(edtEdtGZFDBL, r.share);
        ShowRow(edtEdtGZFDSE, r.amount);
        ShowRow(edtEdtYGYNSE, r.homeTax);
    }
}

// Carries the user's choice from a combo into the row. The combo shows names while the row stores
// codes or flags, so each property below has its own translation.
void Tfrm_wjgzxj_gd::ReadDataFromITSComboBox(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_wjgzxj_gd.ReadDataFromITSComboBox");
    try {
        const std::string prop = GetControlPropName(control);
        svcbase::DebugLogFmt("读取 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
        if (!combo || !Data) return;
        const std::string text = combo->Text().trimmed().toStdString();
        if (prop == "SKFDFS") {
            auto dict = svcbase::GetFDFSCodeDict();
            // Without the dictionary the shown name itself is handed to the property, as in the
            // next branch.
            Data->SetPropTextByName(prop, dict ? dict->NameToCode(text) : text);
        } else if (prop == "ZHJZNS") {
            auto dict = svcbase::GetJZNSCodeDict();
            Data->SetPropTextByName(prop, dict ? dict->NameToCode(text) : text);
        } else if (prop == "SFYZS") {
            auto dict = svcbase::GetSIFUCodeDict();
            const int yes = dict ? dict->ParseYesNo(text) : -1;
            // Only a clear yes is stored as "1". A no, an unrecognised text and a missing
            // dictionary (-1) all store "0".
            Data->SetPropTextByName(prop, yes == 1 ? "1" : "0");
        } else if (prop == "CANUSEXDSL") {
            const QStringList names = GdYesNoNames();
            // Unlike the residence flag above, a text that is neither of the two names writes
            // nothing, so the property keeps its value.
            if (names.size() == 2 && text == names[0].toStdString())
                Data->SetPropTextByName(prop, "TRUE");
            else if (names.size() == 2 && text == names[1].toStdString())
                Data->SetPropTextByName(prop, "FALSE");
        } else {
            Data->SetPropTextByName(prop, text);
        }
    } catch (const std::exception& e) {
        // An exception ends here as a log entry and does not reach the caller.
        svcbase::LogMessage(std::string("[Tfrm_wjgzxj_gd.ReadDataFromITSComboBox]") + e.what());
    }
}

// The reverse of ReadDataFromITSComboBox: rebuilds the list of a combo and selects the entry that
// matches the row.
void Tfrm_wjgzxj_gd::WriteDataToITSComboBox(QWidget* control) {
    svcbase::MethodTrace trace("Tfrm_wjgzxj_gd.WriteDataToITSComboBox");
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo) return;
    try {
        const std::string prop = GetControlPropName(control);
        svcbase::DebugLogFmt("写入 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto row = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(Data);
        if (!row || (prop != "SKFDFS" && prop != "ZHJZNS" && prop != "SFYZS" && prop != "CANUSEXDSL")) {
            // Other properties, and data that is not a row of this income type, are left to the
            // base frame.
            TTaxEditFrame::WriteDataToITSComboBox(control);
            return;
        }
        // Clearing, filling and selecting would otherwise look like a user's choice and emit
        // change signals. The blocker holds until the function returns, early returns included.
        const QSignalBlocker hold(combo);
        combo->clear();
        if (prop == "SKFDFS") {
            auto dict = svcbase::GetFDFSCodeDict();
            if (!dict) return;
            combo->addItems(nsredit::ListLines(dict->GetNameListBySDXM(row->GetSDXM()).value_or("")));
            // Names and codes are fetched for the same income item and must run in parallel: the
            // position found among the codes is used as the position among the names. An unknown
            // code selects the first entry.
            const QStringList codes = nsredit::ListLines(dict->GetCodeListBySDXM(row->GetSDXM()).value_or(""));
            const int at = codes.indexOf(QString::number(row->GetSKFDFS()));
            combo->SetItemIndex(at >= 0 ? at : 0);
        } else if (prop == "ZHJZNS") {
            auto dict = svcbase::GetJZNSCodeDict();
            if (!dict) return;
            combo->addItems(nsredit::ListLines(dict->GetNameList()));
            // Codes are numbers written "1.00": compared as numbers.
            const QStringList codes = nsredit::ListLines(dict->GetCodeList());
            // Stays 0, the first entry, when no code matches. A stored 1 matches "1.00" by value,
            // where a text comparison with "1" would fail.
            int at = 0;
            for (int i = 0; i < codes.size(); ++i)
                if (std::fabs(codes[i].toDouble() - row->GetZHJZNS()) < 0.000001) at = i;
            combo->SetItemIndex(at);
        } else if (prop == "SFYZS") {
            combo->addItems(GdYesNoNames());
            auto dict = svcbase::GetSIFUCodeDict();
            const int s = row->GetSFYZS();
            // Values other than 0 and 1 are looked up as 255, which also keeps a negative number
            // from being cast to uint8_t. If the resulting text is not in the list, the first
            // entry is selected.
            const int at = dict ? combo->findText(QString::fromStdString(
                                      dict->GetTextByValue(s == 0 || s == 1 ? static_cast<uint8_t>(s) : 255)))
                                : -1;
            combo->SetItemIndex(at >= 0 ? at : 0);
        } else {
            combo->addItems(GdYesNoNames());
            // Relies on GdYesNoNames putting yes first.
            combo->SetItemIndex(row->GetCanUseXdsl() ? 0 : 1);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_wjgzxj_gd.WriteDataToITSComboBox]") + e.what());
    }
}

// Opens the list of exempt income and, once it reports success, takes the new figures into the
// frame. When the frame is not editable the dialog is told so through its last argument.
void Tfrm_wjgzxj_gd::btnMSXMXXClick() {
    auto row = TaxItem();
    if (!row) return;
    // A blank ZZLX stops here with a message, before the dialog opens.
    if (winsys::Trim(row->GetZZLX()).empty()) {
        ShowFrameMessage("纳税人信息不全，不能编辑信息，请检查！");
        return;
    }
    if (!ShowForeignMSXMDetail("附表二 外籍人员免税收入明细表", row.get(), Editable())) return;
    edtEdtMSSD->setText(QString::fromStdString(row->GetPropTextByName("MSSD")));
    // A failed calculation is only logged; the steps below still run with what the row then holds.
    if (row->CalcTax("") != 0) svcbase::LogMessage("[Tfrm_wjgzxj_gd.btnMSXMXXClick]" + RowErrorText());
    // Read after CalcTax, so the edit takes the total as the row has it after the calculation. The
    // text must be in place before the change event is raised for this edit.
    edtEdtMSXMHJ->setText(QString::fromStdString(row->GetPropTextByName("MSXMHJ")));
    DoDataChangeEvent(edtEdtMSXMHJ);
}

}  // namespace sheafview

// Placed after the namespace closes, hence the qualified class name.
SHEAF_INCOME_FRAME(sheafview::Tfrm_wjgzxj_gd, "0102", "4400")
