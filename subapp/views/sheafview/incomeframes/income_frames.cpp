// The table-made income frames and their registrations.
#include "subapp/views/sheafview/incomeframes/income_frames.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "contracts/services/sys_config.h"
#include "contracts/services/tax_item_fgzxj.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_bonus_items.h"
#include "contracts/services/tax_item_stock_annuity.h"
#include "platform/winsys/text.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/incomeframes/donation_ratio_rule.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

namespace {

using incomeframes::FieldKind;
using incomeframes::FieldSpec;
using incomeframes::FieldTable;
using incomeframes::TDonationRatioRule;
using incomeframes::TFieldSheet;
using incomeframes::kMixedRatio;
using FK = FieldKind;

// The fields most frames share, as the donation-ratio frames show them.
const std::map<std::string, FieldSpec>& CommonFields() {
    // Built once, on the first call, by a lambda run on the spot. Callers copy a spec out of the
    // map, so a frame that changes a field changes its own copy and leaves the other frames alone.
    static const std::map<std::string, FieldSpec> common = [] {
        std::map<std::string, FieldSpec> m;
        auto add = [&m](const char* prop, const char* caption, FK kind, int maxLength = 0) {
            // Keyed by the property name, so a second add of the same name would replace the first
            // spec without notice.
            m[prop] = FieldSpec{prop, QString::fromUtf8(caption), kind, maxLength};
        };
        add("SRE_CJ", "收入额：", FK::Entered);
        add("MSSD", "免税所得：", FK::Entered);
        add("SRE", "含税收入额：", FK::ReadOnly);
        // Hidden fields stay in the table because their controls are still used: the deduction
        // lists further down refresh the MSXMHJ edit after a recalculation.
        add("MSXMHJ", "", FK::Hidden);
        add("SJJZE", "实际捐赠额：", FK::Entered);
        add("YXLZJZBL", "允许列支的捐赠比例：", FK::List);
        add("ZYKCJZE", "准予扣除的捐赠额：", FK::Entered);
        add("KCJJCXMHJ", "扣除及减除项目合计：", FK::ReadOnly);
        add("YNSSDE", "应纳税所得额：", FK::ReadOnly);
        add("SL", "税率：", FK::List);
        add("SSKCS", "", FK::Hidden);
        add("YNSE", "应纳税额：", FK::ReadOnly);
        add("JMSE", "减免税额：", FK::Disabled);
        add("YSBSE", "已扣缴税额：", FK::ReadOnly);
        add("YINGKJSE", "应扣缴税额：", FK::ReadOnly);
        add("SJYNSE", "应补（退）税额：", FK::ReadOnly);
        add("BZ", "备注：", FK::Text, 256);
        add("YXKCSF", "允许扣除的税费：", FK::Entered);
        add("FYKCBZ", "减除费用：", FK::ReadOnly);
        add("CCYZ", "财产原值：", FK::Entered);
        add("SQKCXMHJ", "税前扣除项目合计：", FK::ReadOnly);
        add("QT", "其他：", FK::ReadOnly);
        m["QT"].buttonBeside = true;   // the frames' "请录入明细"
        add("YLBX", "基本养老保险费：", FK::Entered);
        add("YLOBX", "基本医疗保险费：", FK::Entered);
        add("SYBX", "失业保险费：", FK::Entered);
        add("ZFGJJ", "住房公积金：", FK::Entered);
        return m;
    }();
    return common;
}

// A table of the common fields in binding order, with the frame's own
// fields and changes given as replacements.
FieldTable FrameFields(std::initializer_list<const char*> order, std::initializer_list<FieldSpec> own = {}) {
    // The order list decides which fields appear and in what sequence; the own list only supplies
    // replacements. An own spec whose name is not in the order list has no effect.
    FieldTable out;
    for (const char* prop : order) {
        FieldSpec spec;
        bool found = false;
        for (const FieldSpec& o : own)
            if (o.prop == prop) {
                // The replacement is taken whole, not merged: caption, kind, length and button
                // flag come from the own spec, and nothing of the common one remains.
                spec = o;
                found = true;
            }
        if (!found) {
            auto it = CommonFields().find(prop);
            // A name found in neither place throws while the constructor's arguments are being
            // built, so a misspelt field shows up as soon as the frame is created and not as a
            // missing control later.
            if (it == CommonFields().end()) throw std::logic_error(std::string("no field ") + prop);
            spec = it->second;
        }
        out.push_back(spec);
    }
    return out;
}

// A spec for one frame, to be handed to FrameFields as an addition or a replacement. The length is
// 0 when not given.
FieldSpec OwnField(const char* prop, const char* caption, FK kind, int maxLength = 0) {
    return FieldSpec{prop, QString::fromUtf8(caption), kind, maxLength};
}

// Makes the test that RuleRow runs: does the row answer for interface T? The queried reference is
// turned into a bool and dropped, so the test keeps no hold on the row.
template <class T>
std::function<bool(svc::ITaxItem*)> Offers() {
    return [](svc::ITaxItem* row) { return static_cast<bool>(svc::QueryIntf<T>(row)); };
}

// Runs a routine on every key release of a control.
class TKeyUpHook : public QObject {
public:
    // The hook is a QObject child of the control it watches, so it is deleted together with that
    // control. Callers therefore create it with new and keep no pointer.
    TKeyUpHook(QWidget* control, std::function<void()> onKeyUp) : QObject(control), onKeyUp_(std::move(onKeyUp)) {
        control->installEventFilter(this);
    }
    // Runs the routine on the release, when the key press has already changed the text. The event
    // is then passed on, so the control still receives it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease) onKeyUp_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> onKeyUp_;
};

// The value an edit shows, as money (commas dropped); nullopt for no number.
std::optional<winsys::Currency> EditValue(viewfw::TITSEdit* edit) {
    // Returns nullopt both for a missing edit and for text that does not parse, so callers test
    // one condition. "1,234.50" is parsed as 1234.50.
    if (!edit) return std::nullopt;
    QString text = edit->text().trimmed();
    text.remove(QChar(','));
    return winsys::Currency::Parse(text.toStdString());
}

// The entry of a list that shows the same rate as text ("20" and "20.00").
int FindRate(viewfw::TITSComboBox* list, const std::string& text) {
    // Tries the exact text first and then compares as numbers, so "20" finds an entry "20.00". The
    // first numeric match wins; -1 means that the text is no number or that no entry equals it,
    // and callers must choose their own fallback.
    const int exact = list->findText(nsredit::Q(text));
    if (exact >= 0) return exact;
    const auto want = winsys::Currency::Parse(text);
    if (!want) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (auto have = winsys::Currency::Parse(list->itemText(i).trimmed().toStdString()); have && *have == *want)
            return i;
    return -1;
}

}  // namespace

// ---- TSheetFrame ----

TSheetFrame::TSheetFrame(QWidget* owner, const char* name, const FieldTable& fields, Rules rules)
    : TTaxEditFrame(owner), rules_(std::move(rules)) {
    // Sheet.Build creates the field controls as children after the base constructor has run. The
    // tips panel is then laid over the lowest 25 pixels and raised, because later siblings would
    // otherwise be stacked above it.
    setObjectName(QString::fromLatin1(name));
    Sheet.Build(this, fields);
    pnlTips->setGeometry(0, height() - 25, width(), 25);
    pnlTips->raise();
}

// metaObject is virtual, so the name is that of the run-time class and one routine serves the
// derived frames. The namespace is cut off at the last "::", turning "sheafview::Tfrm_lwbc" into
// "Tfrm_lwbc".
std::string TSheetFrame::LogName() const {
    std::string name = metaObject()->className();
    if (const auto at = name.rfind("::"); at != std::string::npos) name.erase(0, at + 2);
    return name;
}

// Writes "[class.routine]" and the exception's text, with the word "异常：" between them when
// withWord is set.
void TSheetFrame::LogFailure(const char* routine, const std::exception& e, bool withWord) const {
    svcbase::LogMessage("[" + LogName() + "." + routine + "]" + (withWord ? "异常：" : "") + e.what());
}

// The routine must be exactly one of kChange, kRead or kWrite: plainFailure is a bit mask in which
// a set bit drops the word "异常：". Tfrm_tshynx sets kWrite, so its write failures are logged
// without the word and its other failures with it.
void TSheetFrame::LogRoutineFailure(unsigned routine, const std::exception& e) const {
    const bool withWord = (rules_.plainFailure & routine) == 0;
    // A frame may log its write failures under another class name. Tfrm_lxgxhlsd does, and its
    // lines begin with "[TTaxEditFrame.WriteDataToITSComboBox]" and go straight on to the
    // exception's text.
    if (routine == kWrite && !rules_.writeFailureClass.empty()) {
        svcbase::LogMessage("[" + rules_.writeFailureClass + ".WriteDataToITSComboBox]" + (withWord ? "异常：" : "") +
                            e.what());
        return;
    }
    LogFailure(routine == kChange ? "ProcessDataOnChange"
               : routine == kRead ? "ReadDataFromITSComboBox"
                                  : "WriteDataToITSComboBox",
               e, withWord);
}

namespace {
// The entry and exit lines of a routine whose frame traces it.
std::optional<svcbase::MethodTrace> TraceIf(bool traced, const std::string& name) {
    // The trace is held in an optional, so a routine that is not traced pays for no entry or exit
    // line. The caller must keep the result in a named local: the trace ends when that local is
    // destroyed.
    if (!traced) return std::nullopt;
    return std::optional<svcbase::MethodTrace>(std::in_place, name);
}
}  // namespace

// The row as the frame's rules may use it: empty when there is no row or when the row fails the
// frame's interface test. Frames that give no test accept whichever row is bound.
svc::Ref<svc::ITaxItem> TSheetFrame::RuleRow() const {
    auto row = TaxItem();
    if (!row || (rules_.offersItem && !rules_.offersItem(row.get()))) return {};
    return row;
}

// The lock on YSBSE is applied after the base Init. Frames that decide this field by configuration
// set it again in their own Init, after calling this one.
void TSheetFrame::Init(int editMode, const std::string& itemCaption) {
    TTaxEditFrame::Init(editMode, itemCaption);
    if (rules_.ysbseReadOnly) TFieldSheet::SetEditable(Sheet.Edit("YSBSE"), false);
}

bool TSheetFrame::ProcessDataOnChange() {
    // Declared outside the try block, so that the trace also spans the handling of an exception.
    const auto trace = TraceIf(rules_.traced & kChange, LogName() + ".ProcessDataOnChange");
    try {
        // The donation rule can veto the change. In that case false is returned before the base
        // cycle runs, so nothing is recomputed. The rule is given a null row when RuleRow is
        // empty.
        if (rules_.donationRule && !TDonationRatioRule::BeforeRecompute(RuleRow().get(), Sheet.Edit("ZYKCJZE")))
            return false;
        return TTaxEditFrame::ProcessDataOnChange();
    } catch (const std::exception& e) {
        // An exception is logged and reported as false; it does not travel on into the caller's
        // event handling.
        LogRoutineFailure(kChange, e);
        return false;
    }
}

// Write means from the row to the control, Read the opposite way. Returning true tells the caller
// that the list is dealt with and the base must not touch it; here that is the donation ratio,
// whose entries come from the rule.
bool TSheetFrame::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "YXLZJZBL" || !rules_.donationRule) return false;
    TDonationRatioRule::WriteRatioList(RuleRow().get(), list, Sheet.Edit("ZYKCJZE"));
    return true;
}

// The counterpart of WriteOwnList: takes the chosen ratio into the row through the donation rule.
// False hands the property to the base routine.
bool TSheetFrame::ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "YXLZJZBL" || !rules_.donationRule) return false;
    TDonationRatioRule::ReadRatioList(RuleRow().get(), list);
    return true;
}

void TSheetFrame::ReadDataFromITSComboBox(QWidget* control) {
    const auto trace = TraceIf(rules_.traced & kRead, LogName() + ".ReadDataFromITSComboBox");
    try {
        const std::string prop = GetControlPropName(control);
        // The frame's own lists come first. Once one is handled, neither the base copy nor the
        // burden rule below runs.
        if (ReadOwnList(prop, qobject_cast<viewfw::TITSComboBox*>(control))) return;
        TTaxEditFrame::ReadDataFromITSComboBox(control);
        // Further work is needed just for the burden mode, in frames where that mode governs the
        // donation ratio.
        if (prop != "SKFDFS" || !rules_.burdenLocksRatio) return;
        // The employer bearing the whole tax leaves only the mixed ratio.
        auto row = RuleRow();
        // Fetched after the base has stored the new mode, so the comparison below sees the choice
        // just made and not the previous one.
        auto* ratio = Sheet.Combo("YXLZJZBL");
        if (!row || !ratio) return;
        auto burden = svcbase::GetFDFSCodeDict();
        if (burden && row->GetSKFDFS() == burden->GetQEFDCode()) {
            // The row gets the mixed ratio before the list is written, because the list is filled
            // from the row. Reversed, the locked list would still show the old ratio.
            row->SetYXLZJZBL(kMixedRatio);
            // Calls the rule directly and not WriteDataToITSComboBox. That routine reads the
            // burden mode back, so the direct call keeps the two routines from calling each other
            // here.
            TDonationRatioRule::WriteRatioList(row.get(), ratio, Sheet.Edit("ZYKCJZE"));
            DisableComboBox(ratio);
        } else {
            // With another burden mode the list is opened again. The ratio already in the row is
            // left as it is, so after a return from full burden it stays mixed until the user
            // picks another.
            EnableComboBox(ratio);
        }
    } catch (const std::exception& e) {
        LogRoutineFailure(kRead, e);
    }
}

// Fills a list from the row: first the frame's own handling, then the base. Exceptions end here in
// the log, so one failing list does not stop the caller from going on to the next control.
void TSheetFrame::WriteDataToITSComboBox(QWidget* control) {
    const auto trace = TraceIf(rules_.traced & kWrite, LogName() + ".WriteDataToITSComboBox");
    try {
        const std::string prop = GetControlPropName(control);
        if (WriteOwnList(prop, qobject_cast<viewfw::TITSComboBox*>(control))) return;
        TTaxEditFrame::WriteDataToITSComboBox(control);
        // Read back at once, so that the burden-mode rule holds whenever the
        // row is shown.
        if (prop == "SKFDFS" && rules_.burdenLocksRatio) ReadDataFromITSComboBox(control);
    } catch (const std::exception& e) {
        LogRoutineFailure(kWrite, e);
    }
}

// Shows or hides a field together with its caption. A property without a control is ignored, so
// callers may name fields that a particular frame lacks.
void TSheetFrame::ShowField(const std::string& prop, bool shown) {
    QWidget* control = Sheet.Control(prop);
    if (!control) return;
    control->setVisible(shown);
    if (QLabel* caption = Sheet.Caption(prop)) caption->setVisible(shown);
    // The zero text concerns edits that are being hidden; a combo box or a label keeps its
    // contents. The row is not written here.
    if (auto* edit = qobject_cast<viewfw::TITSEdit*>(control); edit && !shown) edit->setText(QStringLiteral("0.00"));
}

void TSheetFrame::ShowTips(const QString& text) {
    // The geometry is worked out anew at each call, since a frame may have been resized after
    // construction. In a frame 600 wide the label starts at 33 and is 537 wide, which leaves 30
    // pixels free on the right.
    pnlTips->setGeometry(0, height() - 25, width(), 25);
    lblTips->setGeometry(33, 1, pnlTips->width() - 63, 23);
    lblTips->setText(text);
}

// Fills a rate list from the row and selects the entry equal to selectText, falling back to the
// first entry. Without a row or a list nothing happens.
void TSheetFrame::FillRateList(viewfw::TITSComboBox* list, const std::string& selectText) {
    auto row = TaxItem();
    if (!row || !list) return;
    std::string text;
    int selected = 0;
    // A non-zero result means that the row gave no list; the control then keeps its old entries.
    if (row->GetSLList(text, selected) != 0) return;
    // Clearing and refilling moves the current index. The signals are held so that these moves are
    // not taken for a choice by the user.
    const QSignalBlocker hold(list);
    list->clear();
    list->addItems(nsredit::ListLines(text));
    list->SetItemIndex(selected < 0 ? 0 : selected);
    const int at = FindRate(list, selectText);
    list->SetItemIndex(at < 0 ? 0 : at);
}

// Opens the detail sheet behind the QT total, then brings edit, row and focus into line with the
// result. Exceptions are reported through the trace and go no further.
void TSheetFrame::OpenQTDetail(const std::string& titlePrefix, const std::string& focusProp) {
    svcbase::MethodTrace trace(LogName() + ".btnQTClick");
    try {
        auto row = TaxItem();
        if (!row) return;
        // A blank ZZLX, spaces included, counts as incomplete taxpayer data, and the sheet is not
        // opened.
        if (winsys::Trim(row->GetZZLX()).empty()) {
            ShowFrameMessage("纳税人信息不全，不能编辑信息，请检查！");
            return;
        }
        // A false result leaves the frame as it was: no refresh, no recalculation and no move of
        // the focus.
        if (!ShowQTDetail(titlePrefix, row.get(), Editable(), EditMode)) return;
        // The QT edit shows the sheet's total before the change cycle copies
        // the controls into the row, and the row's recomputed QT after it.
        auto* qt = Sheet.Edit("QT");
        WriteDataToLumaskinEdit(qt);
        DoDataChangeEvent(qt);
        WriteDataToLumaskinEdit(qt);
        SetFocusByPropName(focusProp);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- the donation-ratio frames ----

Tfrm_gcsd::Tfrm_gcsd(QWidget* owner)
    : TSheetFrame(owner, "frm_gcsd",
                  FrameFields({"SRE_CJ", "SRE", "MSXMHJ", "ZYKCJZE", "FYKCBZ", "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE",
                          "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ", "SKFDFS", "SJJZE", "YXLZJZBL", "YSBSE", "LJSRE",
                          "YINGKJSE"},
                         {OwnField("SRE_CJ", "本次收入额：", FK::Entered), OwnField("SKFDFS", "税款负担方式：", FK::List),
                          OwnField("LJSRE", "累计收入额(不含本次)：", FK::Entered),
                          OwnField("YSBSE", "累计已纳税额：", FK::Entered), OwnField("JMSE", "减免税额：", FK::ReadOnly)}),
                  {true, true, false, Offers<svc::ITaxItemGCSD>()}) {}

// Two rates stand side by side here: SL is shown in a locked list, while the treaty rate XDSL is
// the one the user can choose.
Tfrm_txqsyfsd::Tfrm_txqsyfsd(QWidget* owner)
    : TSheetFrame(owner, "frm_txqsyfsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "FYKCBZ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE", "XDSL"},
                         {OwnField("SL", "税率：", FK::DisabledList), OwnField("XDSL", "协定税率：", FK::List)}),
                  {true, false, true, Offers<svc::ITaxItemTXQSYF>()}) {}

bool Tfrm_txqsyfsd::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "XDSL") return TSheetFrame::WriteOwnList(prop, list);
    // The treaty list offers the same entries as the row's rate list; just the selected one
    // differs, being the row's XDSL value.
    if (auto row = TaxItem()) FillRateList(list, row->GetPropTextByName("XDSL"));
    // True is returned even without a row, so the base never fills XDSL by its general routine.
    return true;
}

Tfrm_grfwczsd::Tfrm_grfwczsd(QWidget* owner)
    : TSheetFrame(owner, "frm_grfwczsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "FYKCBZ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "SJYNSE", "YINGKJSE"}),
                  {true, false, true, nullptr}) {}

void Tfrm_grfwczsd::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    // Besides being read-only from the shared Init, the edit is disabled here, so it cannot take
    // the focus either.
    Sheet.Edit("YSBSE")->setEnabled(false);
}

// SL is an edit in this frame, not a list as in the common table. That is why the code below
// reaches it with Sheet.Edit and not with Sheet.Combo.
Tfrm_qtcczlsd::Tfrm_qtcczlsd(QWidget* owner)
    : TSheetFrame(owner, "frm_qtcczlsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "FYKCBZ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE"},
                         {OwnField("SL", "税率：", FK::ReadOnly)}),
                  {true, false, true, nullptr}) {}

void Tfrm_qtcczlsd::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    // Gives the edit its rate before a row has been shown.
    Sheet.Edit("SL")->setText(QStringLiteral("20.00"));
}

// Other property lease is taxed at 20 % whatever the row holds.
void Tfrm_qtcczlsd::AfterShowData() {
    TSheetFrame::AfterShowData();
    // Needed again after each showing, because the base writes the row's own SL into the edit.
    // Just the display is set; the row is not changed here.
    Sheet.Edit("SL")->setText(QStringLiteral("20.00"));
}

// A transfer frame: it works with the original value CCYZ and the deduction total SQKCXMHJ and has
// no standard deduction FYKCBZ. QTTZDK is the one field it adds to the common set.
Tfrm_gqzrsd::Tfrm_gqzrsd(QWidget* owner)
    : TSheetFrame(owner, "frm_gqzrsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE",
                          "SJYNSE", "CCYZ", "SQKCXMHJ", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE",
                          "YINGKJSE", "QTTZDK"},
                         {OwnField("QTTZDK", "其他-投资抵扣：", FK::Entered)}),
                  {true, false, true, nullptr}) {}

Tfrm_qtcczrsd::Tfrm_qtcczrsd(QWidget* owner)
    : TSheetFrame(owner, "frm_qtcczrsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE",
                          "SJYNSE", "CCYZ", "SQKCXMHJ", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE",
                          "YINGKJSE"}),
                  {true, false, true, nullptr}) {}

namespace {
// 1001, 9901 and 9999.
FieldTable PlainDonationFields() {
    // Returns a fresh table at each call, so the three frames share the layout but no state.
    return FrameFields({"SRE_CJ", "SRE", "MSXMHJ", "ZYKCJZE", "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE", "SJYNSE", "MSSD",
                   "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE"});
}
}  // namespace

Tfrm_orsd::Tfrm_orsd(QWidget* owner) : TSheetFrame(owner, "frm_orsd", PlainDonationFields(), {true, false, true, nullptr}) {}

Tfrm_qtsd::Tfrm_qtsd(QWidget* owner) : TSheetFrame(owner, "frm_qtsd", PlainDonationFields(), {true, false, true, nullptr}) {}

Tfrm_syylj::Tfrm_syylj(QWidget* owner)
    : TSheetFrame(owner, "frm_syylj", PlainDonationFields(), {true, false, true, nullptr}) {
    // The hint states the rule that SetChangedPropName applies below; the text and the 0.25 there
    // must be changed together.
    Sheet.AddInfoBeside("MSSD", QStringLiteral("根据政策规定，收入额的25%部分免征个人所得税。"));
}

// The exempt quarter is worked out when the income changes and at no other time. An amount typed
// into MSSD therefore stands until the income is edited again, and is then replaced.
void Tfrm_syylj::SetChangedPropName(const std::string& propName) {
    TSheetFrame::SetChangedPropName(propName);
    if (propName != "SRE_CJ") return;
    if (auto row = TaxItem()) {
        // Rounded half up to two decimals: an income of 1000.10 gives 250.025 and so 250.03. The
        // income is read from the row, which must already hold the new value when the name is
        // announced.
        const winsys::Currency quarter =
            row->GetSRE_CJ().Mul(winsys::Currency::ParseOr("0.25")).RoundTo(2, winsys::Rounding::HalfUp);
        row->SetPropTextByName("MSSD", quarter.ToString(2));
    }
}

// ---- 0401 labour remuneration ----

Tfrm_lwbc::Tfrm_lwbc(QWidget* owner)
    : TSheetFrame(owner, "frm_lwbc",
                  FrameFields({"SRE_CJ", "SRE", "SKFDFS", "YXKCSF", "MSXMHJ", "ZYKCJZE", "FYKCBZ", "YNSSDE", "SL", "SSKCS",
                          "YNSE", "JMSE", "SJYNSE", "QT", "YLBX", "YLOBX", "SYBX", "ZFGJJ", "SQKCXMHJ", "MSSD",
                          "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE"},
                         {OwnField("SKFDFS", "税款负担方式：", FK::List), OwnField("SL", "税率：", FK::DisabledList),
                          OwnField("SSKCS", "速算扣除数：", FK::ReadOnly), OwnField("JMSE", "减免税额：", FK::Entered),
                          OwnField("YSBSE", "已扣缴税额：", FK::Entered)}),
                  {true, true, false, Offers<svc::ITaxItemLWBC>()}) {
    // The QT edit is read-only, so this button is the way into the details that make up its total.
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

void Tfrm_lwbc::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    auto config = globalvars::GetSysConfig();
    // The field table makes YSBSE an entry field, but the system configuration has the last word.
    // Without a configuration the edit is locked.
    TFieldSheet::SetEditable(Sheet.Edit("YSBSE"), config && config->GetCanEditLWBCYSBSE());
    if (auto zhcs = svcbase::GetZHCSCodeDict()) {
        const winsys::Currency wage = zhcs->GetDDZGPJGZ(), fund = zhcs->GetZYKCGJJ();
        // The tip appears when at least one of the two figures is known; if both are zero the
        // strip is left alone. The conversion to double serves the display and no calculation.
        if (!wage.IsZero() || !fund.IsZero())
            ShowTips(nsredit::Q(svcbase::Format("温馨提示：本地区月平均工资为：%.2f元，公积金可扣除上限为：%.2f元",
                                       wage.ToDouble(), fund.ToDouble())));
    }
}

// ---- 0701 interest, dividends and bonuses ----

namespace {
// These two texts are compared with the row's XM character by character. They mark collective
// taxpayers, whose treaty rate is fixed; a changed spelling would make them be treated as ordinary
// persons.
constexpr const char* kShareholderGroup = "上市公司股东组";
constexpr const char* kRuralCredit = "农村信用社";
}  // namespace

Tfrm_lxgxhlsd::Tfrm_lxgxhlsd(QWidget* owner)
    : TSheetFrame(owner, "frm_lxgxhlsd",
                  FrameFields({"SRE_CJ", "SRE", "MSXMHJ", "ZYKCJZE", "CGYFS", "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE",
                          "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE", "XDSL"},
                         {OwnField("CGYFS", "持股月份数：", FK::List), OwnField("SL", "税率：", FK::DisabledList),
                          OwnField("XDSL", "协定税率：", FK::List)}),
                  {true, false, true, Offers<svc::ITaxItemLGH>()}) {
    // Set in the constructor body because these members are not among the values passed to the
    // base. Read and write failures of this frame are logged without "异常：", write failures under
    // the class name given next.
    rules_.plainFailure = kRead | kWrite;
    rules_.writeFailureClass = "TTaxEditFrame";
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("lblPercentXDSL"));
    // Taken from the finished control, so this must follow the building of the sheet. QRect::right
    // is left + width - 1: a list at 100 with width 80 ends at 179, and the sign is placed at 182.
    const QRect r = Sheet.Control("XDSL")->geometry();
    percent->setGeometry(r.right() + 3, r.top(), 16, r.height());
    new TKeyUpHook(Sheet.Edit("SRE_CJ"), [this] { edtEdtSREKeyUp(); });
}

void Tfrm_lxgxhlsd::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    // Sixteen characters hold thirteen digits, the point and two decimals, such as
    // 9999999999999.99. Fourteen whole digits still fit, which is why the key check below is
    // needed as well.
    Sheet.Edit("SRE_CJ")->setMaxLength(16);
}

void Tfrm_lxgxhlsd::edtEdtSREKeyUp() {
    // 9999999999999.9999, the largest income the row takes.
    const auto value = EditValue(Sheet.Edit("SRE_CJ"));
    // The raw value counts ten-thousandths, so the seventeen nines stand for 9999999999999.9999.
    // The check only warns: the text stays as typed, and text that is no number passes without a
    // message.
    if (value && value->raw() > 99999999999999999LL) ShowFrameMessage("超过最大值:10000000000000");
}

// Decides after each showing whether the treaty rate is open or locked, because that depends on
// the name in the row now bound.
void Tfrm_lxgxhlsd::SetDataToView() {
    TSheetFrame::SetDataToView();
    auto* holding = Sheet.Combo("CGYFS");
    // The holding-months list is kept out of sight whatever the row holds. Its control still
    // exists, and the list routines below still serve it.
    holding->hide();
    Sheet.Caption("CGYFS")->hide();
    auto row = RuleRow();
    if (!row) return;
    auto* treaty = Sheet.Combo("XDSL");
    const std::string name = row->GetXM();
    // Any other name is an ordinary taxpayer: the treaty list is opened and the selection is left
    // alone.
    if (name != kShareholderGroup && name != kRuralCredit) {
        EnableComboBox(treaty);
        treaty->SetStyle(viewfw::csDropDownList);
        return;
    }
    // The collective taxpayers take the row's default rate, locked.
    std::string list;
    int selected = 0;
    // On failure the list keeps its old entries, and the steps after this block still run. The
    // signals are held just within the block.
    if (row->GetSLList(list, selected) == 0) {
        const QSignalBlocker hold(treaty);
        treaty->clear();
        treaty->addItems(nsredit::ListLines(list));
        treaty->SetItemIndex(selected < 0 ? 0 : selected);
    }
    // The fill above was silent, so the change is announced by hand; otherwise the default rate
    // would be on the screen without the change cycle having run for it.
    DoDataChangeEvent(treaty);
    DisableComboBox(treaty);
    treaty->SetStyle(viewfw::csDropDownList);
}

bool Tfrm_lxgxhlsd::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop == "SL" || prop == "XDSL") {
        // RuleRow serves here as a test that the row is of the right kind. Both lists get the same
        // rate entries, and each selects the value of its own property.
        if (RuleRow()) FillRateList(list, TaxItem()->GetPropTextByName(prop));
        return true;
    }
    if (prop == "CGYFS") {
        auto row = svc::QueryIntf<svc::ITaxItemLGH>(TaxItem());
        std::string text;
        int selected = 0;
        // A row of another kind or a failed query leaves the list as it is, but the property still
        // counts as handled.
        if (!row || row->GetCGYFSList(text, selected) != 0) return true;
        const QSignalBlocker hold(list);
        list->clear();
        list->addItems(nsredit::ListLines(text));
        list->SetItemIndex(selected < 0 ? 0 : selected);
        // The row turns its stored value into text, and the match is by exact text. If the current
        // value is not among the entries, the first one is selected.
        const int at = list->findText(nsredit::Q(row->CGYFSToStr(row->GetCGYFS())));
        list->SetItemIndex(at < 0 ? 0 : at);
        return true;
    }
    return TSheetFrame::WriteOwnList(prop, list);
}

bool Tfrm_lxgxhlsd::ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "CGYFS") return TSheetFrame::ReadOwnList(prop, list);
    if (auto row = svc::QueryIntf<svc::ITaxItemLGH>(TaxItem())) {
        // The row itself translates the text, the reverse of CGYFSToStr above, so the frame needs
        // no knowledge of the codes.
        row->SetCGYFS(row->StrToCGYFS(list->Text().trimmed().toStdString()));
        // The flag is derived again from the name at each reading, so it is also cleared when the
        // row no longer belongs to that taxpayer.
        row->SetNCXYS(row->GetXM() == kRuralCredit);
    }
    return true;
}

// ---- 0112 and 0113 annuity receipts ----

Tfrm_njlq::Tfrm_njlq(QWidget* owner)
    : TSheetFrame(owner, "frm_njlq",
                  FrameFields({"SRE_CJ", "SRE", "YWSJFE", "QBJFE", "FTYFS", "SFYCXLQ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "SJYNSE", "ZYKCJZE", "MSXMHJ", "MSSD", "QT", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL",
                          "YSBSE", "YINGKJSE"},
                         {OwnField("SRE_CJ", "年金领取收入额：", FK::Entered), OwnField("YWSJFE", "已完税缴费额：", FK::Entered),
                          OwnField("QBJFE", "全部缴费额：", FK::Entered), OwnField("FTYFS", "分摊月份数：", FK::Whole, 2),
                          OwnField("SFYCXLQ", "是否一次性领取：", FK::List), OwnField("SL", "税率：", FK::RateLabel),
                          OwnField("SSKCS", "速算扣除数：", FK::ReadOnly), OwnField("JMSE", "减免税额：", FK::Entered)}),
                  {true, false, true, Offers<svc::ITaxItemQYNJLQ>()}) {
    // Just the read routine logs without "异常："; failures while writing or recomputing keep the
    // word.
    rules_.plainFailure = kRead;
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

bool Tfrm_njlq::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "SFYCXLQ") return TSheetFrame::WriteOwnList(prop, list);
    svcbase::DebugLog("写入 属性[" + prop + "]相关的下拉框[" + list->objectName().toStdString() + "]");
    auto row = svc::QueryIntf<svc::ITaxItemQYNJLQ>(TaxItem());
    auto yesNo = svcbase::GetSIFUCodeDict();
    if (!row || !yesNo) return true;
    const QSignalBlocker hold(list);
    list->clear();
    list->addItems(nsredit::ListLines(yesNo->GetYesNoList()));
    // Relies on the dictionary listing yes first and no second; another order would show the
    // opposite of what the row holds.
    list->SetItemIndex(row->GetSFYCXLQ() ? 0 : 1);
    return true;
}

bool Tfrm_njlq::ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "SFYCXLQ") return TSheetFrame::ReadOwnList(prop, list);
    svcbase::DebugLog("读取 属性[" + prop + "]相关的下拉框[" + list->objectName().toStdString() + "]");
    auto row = TaxItem();
    auto yesNo = svcbase::GetSIFUCodeDict();
    if (!row || !yesNo) return true;
    // The two words are fetched from the dictionary and not fixed here, so the comparison uses the
    // same source as the list entries.
    std::string yes, no;
    yesNo->GetYesText(yes);
    yesNo->GetNoText(no);
    const std::string text = list->Text().trimmed().toStdString();
    // The row is given the fixed words TRUE or FALSE, independent of the language of the list.
    // Text matching neither, such as an empty selection, leaves the stored answer unchanged.
    if (text == yes) row->SetPropTextByName(prop, "TRUE");
    else if (text == no) row->SetPropTextByName(prop, "FALSE");
    return true;
}

// ---- 0905 property auction ----

Tfrm_pmsd::Tfrm_pmsd(QWidget* owner)
    : TSheetFrame(owner, "frm_pmsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "CCYZ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "SQKCXMHJ", "YSBSE",
                          "YINGKJSE"},
                         {OwnField("YINGKJSE", "应扣缴税额;", FK::ReadOnly)}),
                  {true, false, true, Offers<svc::ITaxItemPMSD>()}) {
    // The voucher question and the two rate hints under the fields.
    const int top = height() - 25;
    // The question row uses the height from before the resize below. At a height of 400 it starts
    // at 375 and the second hint at 401; the frame then grows to 456 and the tips strip moves to
    // 431, clear of both.
    auto* question = new QLabel(QStringLiteral("是否提供财产原值凭证："), this);
    question->setObjectName(QStringLiteral("lblSFTGCCYZPZ"));
    question->setGeometry(8, top, 166, 24);
    rbYES = new QRadioButton(QStringLiteral("是"), this);
    rbYES->setObjectName(QStringLiteral("rbYES"));
    rbYES->setGeometry(178, top, 50, 24);
    rbNO = new QRadioButton(QStringLiteral("否"), this);
    rbNO->setObjectName(QStringLiteral("rbNO"));
    rbNO->setGeometry(232, top, 50, 24);
    auto* hint1 = new QLabel(QStringLiteral("财产拍卖所得：税率选择 3.00%"), this);
    hint1->setGeometry(300, top, 200, 24);
    auto* hint2 = new QLabel(QStringLiteral("回流文物拍卖所得：税率选择 2.00%"), this);
    hint2->setGeometry(300, top + 26, 240, 24);
    resize(width(), height() + 56);
    pnlTips->setGeometry(0, height() - 25, width(), 25);
    // Connected to clicked and not to toggled: clicked comes from the user, while setChecked in
    // the code does not raise it. Showing a row therefore does not run the handlers that change
    // the row.
    connect(rbYES, &QRadioButton::clicked, this, [this] { rbYESClick(); });
    connect(rbNO, &QRadioButton::clicked, this, [this] { rbNOClick(); });
}

// Sets the voucher answer from the row once the base is ready. The two buttons share a parent, so
// checking one unchecks the other.
void Tfrm_pmsd::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    auto row = svc::QueryIntf<svc::ITaxItemPMSD>(TaxItem());
    if (!row) return;
    const QSignalBlocker holdYes(rbYES), holdNo(rbNO);
    (row->GetSFTGCCYZPZ() == 1 ? rbYES : rbNO)->setChecked(true);
}

void Tfrm_pmsd::AfterShowData() {
    TSheetFrame::AfterShowData();
    auto row = svc::QueryIntf<svc::ITaxItemPMSD>(TaxItem());
    if (!row) return;
    // The voucher answer decides which inputs are open. With a voucher, the original value and the
    // fees can be typed and the rate is locked; without one, the reverse holds.
    const bool voucher = row->GetSFTGCCYZPZ() != 0;
    {
        const QSignalBlocker holdYes(rbYES), holdNo(rbNO);
        (voucher ? rbYES : rbNO)->setChecked(true);
    }
    Sheet.Edit("CCYZ")->setEnabled(voucher);
    Sheet.Edit("YXKCSF")->setEnabled(voucher);
    Sheet.Combo("SL")->setEnabled(!voucher);
}

bool Tfrm_pmsd::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "SL") return TSheetFrame::WriteOwnList(prop, list);
    // The base refills the list completely first. The trimming below counts positions from that
    // full list, so it must not run twice on the same filling.
    TTaxEditFrame::WriteDataToITSComboBox(list);
    auto row = svc::QueryIntf<svc::ITaxItemPMSD>(TaxItem());
    if (!row) return true;
    const QSignalBlocker hold(list);
    // The first two entries are removed, leaving the third of a three-entry list. The count test
    // keeps at least one entry when the list is shorter, so there is always something to select if
    // the list was not empty.
    if (row->GetSFTGCCYZPZ() != 0) {
        // With a voucher only the 20 % rate remains.
        for (int i = 0; i < 2 && list->count() > 1; ++i) list->removeItem(0);
        list->SetItemIndex(0);
    } else {
        // Without a voucher it is the third entry that goes, and the choice is between the first
        // two. The row's rate is then selected by number, or the first entry if it is not offered.
        if (list->count() > 2) list->removeItem(2);
        const int at = FindRate(list, row->GetPropTextByName("SL"));
        list->SetItemIndex(at < 0 ? 0 : at);
    }
    return true;
}

void Tfrm_pmsd::rbYESClick() {
    auto row = svc::QueryIntf<svc::ITaxItemPMSD>(TaxItem());
    if (!row) return;
    // The row must know the answer first: both the refill of the rate list and AfterShowData read
    // it from there.
    row->SetSFTGCCYZPZ(1);
    WriteDataToITSComboBox(Sheet.Combo("SL"));
    AfterShowData();
    // Announces a change of the original value, so that the figures are recomputed for the new
    // answer.
    DoDataChangeEvent(Sheet.Edit("CCYZ"));
}

void Tfrm_pmsd::rbNOClick() {
    auto row = svc::QueryIntf<svc::ITaxItemPMSD>(TaxItem());
    if (!row) return;
    row->SetSFTGCCYZPZ(0);
    // Without a voucher the original value and the fees do not count, so they are cleared in the
    // row and not merely disabled.
    row->SetCCYZ(winsys::Currency());
    row->SetYXKCSF(winsys::Currency());
    // The cleared amounts must reach the edits before the change event: the change cycle copies
    // the controls into the row, and the old figures would otherwise return.
    SetDataToView();
    DoDataChangeEvent(Sheet.Edit("CCYZ"));
}


// ---- the bonus and annuity frames ----

TBonusFrame::TBonusFrame(QWidget* owner, const char* name, const FieldTable& fields,
                         std::function<bool(svc::ITaxItem*)> offers, std::string qtTitle)
    : TSheetFrame(owner, name, fields, {true, false, true, std::move(offers)}), qtTitle_(std::move(qtTitle)) {
    // Bonus frames trace the three routines: change, read and write. The flags are set here
    // because the initializer passed to the base leaves them out.
    rules_.traced = kChange | kRead | kWrite;
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

void TBonusFrame::HideBurdenRows() {
    for (const char* prop : {"GZFDBL", "GZFDSE", "YGYNSE"}) ShowField(prop, false);
}

void TBonusFrame::AfterShowData() {
    TSheetFrame::AfterShowData();
    auto burden = svcbase::GetFDFSCodeDict();
    auto* mode = Sheet.Combo("SKFDFS");
    if (!burden || !mode) return;
    // The mode is taken from the text now shown, which is why the base must have shown the row
    // first. Text unknown to the dictionary leaves the visible rows as they are.
    const auto code = burden->GetCodeByName(mode->Text().trimmed().toStdString());
    if (!code) return;
    // A code that is no number becomes -1 and falls to the default branch, which changes nothing.
    // Modes 0 and 1 need no extra field; 2, 3 and 4 each have one.
    switch (winsys::StrToIntDef(*code, -1)) {
    case 0:
    case 1: HideBurdenRows(); break;
    case 2:
        HideBurdenRows();
        ShowField("GZFDSE", true);
        break;
    case 3:
        HideBurdenRows();
        ShowField("GZFDBL", true);
        break;
    case 4:
        HideBurdenRows();
        ShowField("YGYNSE", true);
        break;
    default: break;
    }
}

namespace {
// Builds the table for both bonus frames. They differ in the two income captions and in whether
// the monthly difference field is present.
FieldTable BonusFields(const char* income, const char* gross, bool withDifference) {
    std::vector<const char*> order = {"SRE_CJ", "SRE", "YGYNSE", "SKFDFS", "GZFDBL", "GZFDSE", "MSXMHJ", "ZYKCJZE",
                                      "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE", "SJYNSE", "QT", "MSSD", "SQKCXMHJ",
                                      "YXKCSF", "YGZXJSDYJCFYECE", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE",
                                      "YINGKJSE"};
    // The names are C strings, so they are compared through string_view, which looks at the
    // characters and not at the pointers. The name must stay in the list above, since erase needs
    // a found element.
    if (!withDifference) order.erase(std::find(order.begin(), order.end(), std::string_view("YGZXJSDYJCFYECE")));
    FieldTable table;
    const std::vector<FieldSpec> own = {
        OwnField("SRE_CJ", income, FK::Entered),        OwnField("SRE", gross, FK::ReadOnly),
        OwnField("YGYNSE", "原国应纳税额：", FK::Entered), OwnField("SKFDFS", "税款负担方式：", FK::List),
        OwnField("GZFDBL", "雇主负担比例：", FK::Entered), OwnField("GZFDSE", "雇主负担税额：", FK::Entered),
        OwnField("SL", "税率：", FK::RateLabel),         OwnField("SSKCS", "速算扣除数：", FK::ReadOnly),
        OwnField("JMSE", "减免税额：", FK::Entered),
        OwnField("YGZXJSDYJCFYECE", "月工资薪金所得与法定减除费用额差额：", FK::ReadOnly)};
    for (const char* prop : order) {
        auto it = std::find_if(own.begin(), own.end(), [&](const FieldSpec& f) { return f.prop == prop; });
        // The own spec goes before the common one. A name in neither makes at() throw, so a wrong
        // entry cannot slip through as an empty field.
        table.push_back(it != own.end() ? *it : CommonFields().at(prop));
    }
    return table;
}
}  // namespace

Tfrm_qnjj::Tfrm_qnjj(QWidget* owner)
    : TBonusFrame(owner, "frm_qnjj", BonusFields("全年一次性奖金额：", "全年奖金额(含税)：", true),
                  Offers<svc::ITaxItemQNYCXJJ>(), "全年一次性奖金收入") {
    // Turns off the general lock from TSheetFrame::Init, because this frame's Init decides about
    // YSBSE itself.
    rules_.ysbseReadOnly = false;
}

void Tfrm_qnjj::Init(int editMode, const std::string& itemCaption) {
    TBonusFrame::Init(editMode, itemCaption);
    HideBurdenRows();
    // The tax already withheld is typed only by administrative institutions
    // whose fiscal payroll is kept in detail, in region 45 only before the
    // configured month.
    bool editable = false;
    auto agent = globalvars::GetKjywrInfo();
    auto config = globalvars::GetSysConfig();
    // Both the agent and the configuration must be present and both conditions met; in every other
    // case the field stays locked.
    if (agent && config && agent->GetIsAdminInstitute() && config->GetIsCZTFMXMS()) {
        editable = true;
        const std::string region = globalvars::GetPlatformManager()->GetCurrentXZQHDM();
        // Month text that is no number becomes 0, which is below a real limit month and so does
        // not lock the field.
        const int month = winsys::StrToIntDef(globalvars::GetSBInfo()->GetSDYF(), 0);
        // rfind with position 0 tests the beginning of the code and nothing further. With a limit
        // of 201901, region 450100 may type the amount for 201812 but not for 201901.
        if (region.rfind("45", 0) == 0 && month >= config->GetCZTFMXTXJZYF()) editable = false;
    }
    TFieldSheet::SetEditable(Sheet.Edit("YSBSE"), editable);
}

Tfrm_wzssyjj::Tfrm_wzssyjj(QWidget* owner)
    : TBonusFrame(owner, "frm_wzssyjj", BonusFields("当月取得数月奖金额：", "含税收入额：", false),
                  Offers<svc::ITaxItemWJRYSYJJ>(), "外籍人员数月奖金") {}

void Tfrm_wzssyjj::Init(int editMode, const std::string& itemCaption) {
    TBonusFrame::Init(editMode, itemCaption);
    // The burden mode is chosen only in the withholding report's lists.
    const bool report = itemCaption == kKJSBChineseCaption || itemCaption == kKJSBForeignerCaption;
    // The list and its caption are switched together, so that no caption is left standing without
    // its field.
    Sheet.Combo("SKFDFS")->setVisible(report);
    Sheet.Caption("SKFDFS")->setVisible(report);
    HideBurdenRows();
}

// There are no donation fields in this frame, so the donation rule is switched off as well; its
// routines would look for controls that do not exist here.
Tfrm_qynj::Tfrm_qynj(QWidget* owner)
    : TSheetFrame(owner, "frm_qynj",
                  FrameFields({"SRE_CJ", "SRE", "DYGZ", "DYGZJCFY", "FYKCBZ", "MSXMHJ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ", "YSBSE", "YINGKJSE"},
                         {OwnField("SRE_CJ", "企业缴费额：", FK::Entered), OwnField("SRE", "企业缴费额(含税)：", FK::ReadOnly),
                          OwnField("DYGZ", "收入额：", FK::ReadOnly), OwnField("DYGZJCFY", "工资薪金减除费用：", FK::ReadOnly),
                          OwnField("SSKCS", "速算扣除数：", FK::ReadOnly), OwnField("JMSE", "减免税额：", FK::Entered)}),
                  {false, false, true, nullptr}) {}

// The rate is chosen only for periods before 2010; later the row fixes it.
void Tfrm_qynj::AfterShowData() {
    TSheetFrame::AfterShowData();
    auto row = TaxItem();
    if (!row) return;
    const QDate end = nsredit::ToQDate(row->GetZZRQ());
    // An end date of 2009-12-31 opens the list, 2010-01-01 locks it. An invalid date also locks
    // it.
    Sheet.Combo("SL")->setEnabled(end.isValid() && end.year() < 2010);
}

// ---- the retirement frames ----

namespace {
// The deduction list of a row (GetFYKCBZList) into a list, change held.
bool FillDeductionList(svc::ITaxItem* row, viewfw::TITSComboBox* list, int& selected) {
    // Fills the entries but selects none: the row's suggestion is returned in selected and the
    // caller sets the index. The signal hold ends with this function, so callers need their own
    // for the selection. On false the list is untouched.
    std::string text;
    selected = 0;
    if (row->GetFYKCBZList(text, selected) != 0) return false;
    const QSignalBlocker hold(list);
    list->clear();
    list->addItems(nsredit::ListLines(text));
    return true;
}
}  // namespace

Tfrm_nbty::Tfrm_nbty(QWidget* owner)
    : TSheetFrame(owner, "frm_nbty",
                  FrameFields({"DYGZ", "SRE_CJ", "SRE", "FTYFS", "YYNSSDE", "FYKCBZ", "MSXMHJ", "YNSSDE", "SL", "SSKCS",
                          "YNSE", "SJYNSE", "ZYKCJZE", "JMSE", "QT", "YXKCSF", "SQKCXMHJ", "MSSD", "KCJJCXMHJ", "BZ",
                          "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE", "YLBX", "YLOBX", "SYBX", "ZFGJJ"},
                         {OwnField("DYGZ", "工资收入：", FK::Entered), OwnField("SRE_CJ", "内退一次性补偿收入：", FK::Entered),
                          OwnField("SRE", "内退补偿收入(含税)：", FK::ReadOnly), OwnField("FTYFS", "分摊月份数：", FK::Whole, 3),
                          OwnField("YYNSSDE", "月均应纳税所得额：", FK::ReadOnly), OwnField("FYKCBZ", "减除费用：", FK::List),
                          OwnField("SL", "税率：", FK::RateLabel), OwnField("SSKCS", "速算扣除数：", FK::ReadOnly),
                          OwnField("JMSE", "减免税额：", FK::Entered)}),
                  {true, false, true, Offers<svc::ITaxItemNTYCXBC>()}) {
    rules_.traced = kChange | kRead | kWrite;
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

void Tfrm_nbty::BindControls() {
    // A newly bound row has not been confirmed yet, so the question about the ocean shipping
    // industry may come up again.
    oceanConfirmed_ = false;
    TSheetFrame::BindControls();
}

bool Tfrm_nbty::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "FYKCBZ") return TSheetFrame::WriteOwnList(prop, list);
    auto row = TaxItem();
    int selected = 0;
    // Even when no list can be had the property counts as handled, and the base does not overwrite
    // it.
    if (!row || !FillDeductionList(row.get(), list, selected)) return true;
    const QSignalBlocker hold(list);
    const int at = FindRate(list, row->GetPropTextByName("FYKCBZ"));
    // The row's own deduction is preferred; if it is not among the entries, the row's suggested
    // position is used.
    list->SetItemIndex(at < 0 ? selected : at);
    // Only the special industries choose another standard.
    if (auto person = row->GetNsrItem()) list->setEnabled(person->GetSFTDHY());
    return true;
}

bool Tfrm_nbty::ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "FYKCBZ") return TSheetFrame::ReadOwnList(prop, list);
    auto row = TaxItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    if (!row || !zhcs) return true;
    // The choice goes into the row first and is judged afterwards; a refusal below puts it back.
    row->SetPropTextByName(prop, list->Text().trimmed().toStdString());
    const winsys::Currency standard = zhcs->GetYZSFYKCSBySDYF(row->GetSDYF());
    // The ocean amount is the general standard plus the addition for the row's month. With 3500
    // and 1300 it is 4800: choosing 3500 passes silently, choosing 4800 brings up the question.
    const winsys::Currency ocean = standard + zhcs->GetYYCYFYFJJCSBySDYF(row->GetSDYF());
    const winsys::Currency chosen = winsys::Currency::ParseOr(row->GetPropTextByName(prop));
    if (chosen < ocean || oceanConfirmed_) return true;
    const int reply = nsredit::UI()->ShowQuestion("远洋运输业减除费用为" + ocean.ToString(2) + "元，采掘业、远洋捕捞业减除费用为" +
                                                      standard.ToString(2) + "元，请确认您所在的行业为远洋运输业！",
                                                  svc::kQuestionYesNo);
    if (reply == svc::kAnswerYes || reply == svc::kAnswerOK) {
        // Remembered until the controls are bound again, so the user is not asked at each later
        // reading of the same list.
        oceanConfirmed_ = true;
        return true;
    }
    // After a refusal the list returns to its first entry. Because its signals are held, the row
    // is set by hand in the next step; otherwise it would keep the refused amount.
    const QSignalBlocker hold(list);
    list->SetItemIndex(0);
    row->SetPropTextByName(prop, list->Text().trimmed().toStdString());
    return true;
}

Tfrm_tqtx::Tfrm_tqtx(QWidget* owner)
    : TSheetFrame(owner, "frm_tqtx",
                  FrameFields({"SRE_CJ", "SRE", "FTYFS", "YJYNSSDE", "FYKCBZ", "MSXMHJ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "SJYNSE", "ZYKCJZE", "JMSE", "QT", "MSSD", "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE",
                          "YINGKJSE"},
                         {OwnField("SRE_CJ", "一次性补贴收入：", FK::Entered), OwnField("FTYFS", "分摊月份数：", FK::Whole, 3),
                          OwnField("YJYNSSDE", "月均应纳税所得额：", FK::ReadOnly), OwnField("FYKCBZ", "减除费用：", FK::List),
                          OwnField("SL", "税率：", FK::RateLabel), OwnField("SSKCS", "速算扣除数：", FK::ReadOnly),
                          OwnField("JMSE", "减免税额：", FK::Entered)}),
                  {true, false, true, Offers<svc::ITaxItemTQTXYCXBT>()}) {
    // Only the change routine is traced in this frame; reading and writing its lists leave no
    // entry or exit lines.
    rules_.traced = kChange;
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

// Filling this list also changes the row: the deduction shown at the end is stored and the tax
// recalculated. Showing a row can therefore alter its figures.
bool Tfrm_tqtx::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop != "FYKCBZ") return TSheetFrame::WriteOwnList(prop, list);
    auto row = TaxItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    if (!row || !zhcs) return true;
    auto person = row->GetNsrItem();
    const QSignalBlocker hold(list);
    // Without a person, or for one with neither flag, there is nothing to choose: the list holds
    // the general standard of the row's month and is locked.
    if (!person || (!person->GetSFTDHY() && !person->GetSFJWRY())) {
        list->clear();
        list->addItem(nsredit::Q(zhcs->GetYZSFYKCSBySDYF(row->GetSDYF()).ToString(2)));
        list->SetItemIndex(0);
        DisableComboBox(list);
    } else {
        int selected = 0;
        if (!FillDeductionList(row.get(), list, selected)) return true;
        // Only this flag opens the list. A person who comes here through GetSFJWRY alone gets the
        // row's entries, but the list is not opened for them.
        if (person->GetSFTDHY()) {
            EnableComboBox(list);
            list->SetStyle(viewfw::csDropDownList);
        }
        const int at = FindRate(list, winsys::Currency::ParseOr(row->GetPropTextByName(prop)).ToString(2));
        list->SetItemIndex(at < 0 ? 0 : at);
    }
    // The selection was made with signals held, so no change event carries it into the row. It is
    // stored and recalculated here instead.
    row->SetPropTextByName(prop, list->Text().trimmed().toStdString());
    row->CalcTax("");
    // MSXMHJ is refreshed from the row after the calculation, so that the edit does not keep the
    // earlier total.
    WriteDataToLumaskinEdit(Sheet.Edit("MSXMHJ"));
    return true;
}

// ---- 0108 lump-sum compensation ----

Tfrm_jcht::Tfrm_jcht(QWidget* owner)
    : TSheetFrame(owner, "frm_jcht",
                  FrameFields({"SRE_CJ", "SRE", "MSSD", "SJGZNXS", "YLBX", "YLOBX", "SYBX", "ZFGJJ", "QT", "SQKCXMHJ",
                          "MSXMHJ", "FYKCBZ", "YNSSDE", "SL", "SSKCS", "YNSE", "SJYNSE", "ZYKCJZE", "JMSE", "YXKCSF",
                          "KCJJCXMHJ", "BZ", "SJJZE", "YXLZJZBL", "YSBSE", "YINGKJSE"},
                         {OwnField("SRE_CJ", "一次性补偿收入额：", FK::Entered), OwnField("SJGZNXS", "实际工作年限数：", FK::List),
                          OwnField("FYKCBZ", "减除费用：", FK::List), OwnField("SL", "税率：", FK::RateLabel),
                          OwnField("SSKCS", "速算扣除数：", FK::ReadOnly), OwnField("JMSE", "减免税额：", FK::Entered)}),
                  {true, false, true, Offers<svc::ITaxItemJCLDHTYCXBC>()}) {
    // The pointer is kept because Init hides the hint where the limit does not apply.
    imgMSSD = Sheet.AddInfoBeside("MSSD", QStringLiteral("在当地上年职工年平均工资3倍数额以内的免征个人所得税部分。"));
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

void Tfrm_jcht::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    auto zhcs = svcbase::GetZHCSCodeDict();
    // Three times the yearly average wage: 60000 gives a limit of 180000. Without the dictionary
    // the limit is zero. SetChangedPropName relies on this value, so Init must have run first.
    cap_ = zhcs ? zhcs->GetDDZGPJGZ_YEAR().Mul(3) : winsys::Currency();
    // The first two digits of the region code. Where they are "31", the hint is hidden and the
    // automatic exemption in SetChangedPropName is left out too; the two tests belong together.
    province_ = globalvars::GetPlatformManager()->GetCurrentXZQHDM().substr(0, 2);
    imgMSSD->setVisible(province_ != "31");
    if (!zhcs) return;
    const winsys::Currency wage = zhcs->GetDDZGPJGZ(), fund = zhcs->GetZYKCGJJ();
    if (!wage.IsZero() || !fund.IsZero())
        ShowTips(nsredit::Q(svcbase::Format("温馨提示：本地区月平均工资为：%.2f元，年平均工资为：%.2f元，公积金可扣除上限为：%.2f元",
                                   wage.ToDouble(), zhcs->GetDDZGPJGZ_YEAR().ToDouble(), fund.ToDouble())));
}

void Tfrm_jcht::SetChangedPropName(const std::string& propName) {
    TSheetFrame::SetChangedPropName(propName);
    auto row = TaxItem();
    if (!row || province_ == "31") return;
    if (propName == "SRE_CJ") {
        const winsys::Currency income = row->GetSRE_CJ();
        // The exemption is the smaller of income and limit. With a limit of 180000, an income of
        // 150000 is exempt in full, while 200000 leaves 180000.00 exempt.
        row->SetPropTextByName("MSSD", income <= cap_ ? row->GetPropTextByName("SRE_CJ") : cap_.ToString(2));
    } else if (propName == "MSSD" && row->GetMSSD() > cap_) {
        ShowFrameMessage("免税所得不能大于年平均工资的3倍！");
    }
}

// Rebuilds the deduction entries for the kind of person in the row, in three cases. The month
// comes from the declaration, not from the row.
void Tfrm_jcht::RebuildDeductionList() {
    auto row = TaxItem();
    auto zhcs = svcbase::GetZHCSCodeDict();
    auto* list = Sheet.Combo("FYKCBZ");
    if (!row || !zhcs) return;
    const std::string month = globalvars::GetSBInfo()->GetSDYF();
    auto person = row->GetNsrItem();
    const QSignalBlocker hold(list);
    // Tested first, so a person with both flags is treated by this one. The single foreign
    // standard is shown, and the routine ends without storing or recalculating.
    if (person && person->GetSFJWRY()) {
        list->clear();
        list->addItem(nsredit::Q(zhcs->GetWZSFYKCSBySDYF(month).ToString(2)));
        list->SetItemIndex(0);
        return;
    }
    // The special industries choose from the row's own list, and their stored deduction is kept
    // when it is offered there. Others get the single general standard.
    if (person && person->GetSFTDHY()) {
        int selected = 0;
        if (!FillDeductionList(row.get(), list, selected)) return;
        const int at = FindRate(list, row->GetPropTextByName("FYKCBZ"));
        list->SetItemIndex(at < 0 ? 0 : at);
    } else {
        list->clear();
        list->addItem(nsredit::Q(zhcs->GetYZSFYKCSBySDYF(month).ToString(2)));
        list->SetItemIndex(0);
        // Without a person the standard is merely shown; the row keeps its deduction and no tax is
        // calculated.
        if (!person) return;
    }
    // The list's signals are held, so the shown deduction is stored and recalculated by hand, and
    // the MSXMHJ edit is refreshed from the result.
    row->SetPropTextByName("FYKCBZ", list->Text().trimmed().toStdString());
    row->CalcTax("");
    WriteDataToLumaskinEdit(Sheet.Edit("MSXMHJ"));
}

bool Tfrm_jcht::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    // Runs before the property is looked at, so writing any list of this frame also rebuilds the
    // deduction list and may recalculate the row.
    RebuildDeductionList();
    if (prop == "FYKCBZ") return true;
    if (prop != "SJGZNXS") return TSheetFrame::WriteOwnList(prop, list);
    auto row = svc::QueryIntf<svc::ITaxItemJCLDHTYCXBC>(TaxItem());
    if (!row) return true;
    std::string text;
    int selected = 0;
    if (row->GetSJGZNXSList(text, selected) != 0) {
        ShowFrameMessage("获取实际工作年限数出错");
        return true;
    }
    const QSignalBlocker hold(list);
    list->clear();
    // This list arrives separated by commas, unlike the line-separated lists elsewhere. Empty
    // parts are dropped, so a trailing comma adds no blank entry.
    list->addItems(nsredit::Q(text).split(QChar(','), Qt::SkipEmptyParts));
    const winsys::Currency years = row->GetSJGZNXS();
    // Zero years means not set, and the row's suggested position is used. Otherwise the match is
    // numeric: 12 years become "12.00" and still find the entry "12".
    const int at = years.IsZero() ? -1 : FindRate(list, years.ToString(2));
    list->SetItemIndex(at >= 0 ? at : (selected < 0 ? 0 : selected));
    return true;
}

bool Tfrm_jcht::ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    if (prop == "YXLZJZBL") return TSheetFrame::ReadOwnList(prop, list);
    if (Sheet.Combo("FYKCBZ")->isEnabled()) TTaxEditFrame::ReadDataFromITSComboBox(list);
    // The first entry is stored as "0", the value that WriteOwnList above takes as not set.
    if (prop == "SJGZNXS" && list->ItemIndex() == 0)
        if (auto row = TaxItem()) row->SetPropTextByName(prop, "0");
    return true;
}


// ---- 0106 specific-industry annual wage ----

Tfrm_tshynx::Tfrm_tshynx(QWidget* owner)
    : TSheetFrame(owner, "frm_tshynx",
                  FrameFields({"SRE_CJ", "SRE", "YLBX", "YLOBX", "SYBX", "ZFGJJ", "QT", "SQKCXMHJ", "QSYFQ", "QSYFZ", "FTYFS",
                          "FYKCBZ", "YPJFYKCBZ", "MSSD", "ZYKCJZE", "MSXMHJ", "YYNSSDE", "SL", "SSKCS", "YPJYNSE", "YNSE",
                          "YJSE", "JMSE", "SJYNSE", "KCJJCXMHJ", "BZ"},
                         {OwnField("SRE_CJ", "全年收入额：", FK::Entered), OwnField("QSYFQ", "清算月份起：", FK::Text, 2),
                          OwnField("QSYFZ", "清算月份止：", FK::Text, 2), OwnField("FTYFS", "分摊月份数：", FK::Label),
                          OwnField("FYKCBZ", "年减除费用：", FK::ReadOnly), OwnField("YPJFYKCBZ", "减除费用：", FK::List),
                          OwnField("MSSD", "年免税所得：", FK::Entered),
                          OwnField("YYNSSDE", "月平均应纳税所得额：", FK::ReadOnly), OwnField("SL", "适用税率：", FK::RateLabel),
                          OwnField("SSKCS", "速算扣除数：", FK::ReadOnly), OwnField("YPJYNSE", "月平均应纳税额：", FK::ReadOnly),
                          OwnField("YNSE", "年应扣缴税额：", FK::ReadOnly), OwnField("YJSE", "年预缴税额：", FK::Entered),
                          OwnField("JMSE", "减免税额：", FK::Entered), OwnField("SJYNSE", "应补(退)税额：", FK::ReadOnly)}),
                  {false, false, false, nullptr}) {
    rules_.plainFailure = kWrite;
    // The settlement period starts as the whole year, months 1 to 12, until a row is shown.
    Sheet.Edit("QSYFQ")->setText(QStringLiteral("1"));
    Sheet.Edit("QSYFZ")->setText(QStringLiteral("12"));
    // FTYFS is a plain label in this frame, so it is reached through Sheet.Control and a cast, not
    // through Sheet.Edit.
    qobject_cast<QLabel*>(Sheet.Control("FTYFS"))->setText(QStringLiteral("0"));
    // The frame watches the focus of this list: its entries are narrowed on entry and restored and
    // checked on exit.
    Sheet.Combo("YPJFYKCBZ")->installEventFilter(this);
    btnQT = Sheet.AddButtonBeside("QT", QStringLiteral("btnQT"), QStringLiteral("请录入明细"),
                                  QStringLiteral("请单击本按钮打开附表录入其他明细信息"));
    btnQT->OnClick = [this](QObject*) { btnQTClick(); };
}

// Walks back from the given month while the formulas for item 0101 stay the same, at most window
// months, and returns the earliest month reached. If they last changed in 201109, then 201203
// leads to 201109, provided the window is at least six.
std::string Tfrm_tshynx::GetSlbhYf(const std::string& month, int window) {
    std::string first = month;
    try {
        auto formulas = svcbase::GetJSGSCodeDict();
        auto funcs = globalvars::GetBaseFuncs();
        // Thrown to reach the handler below, so a missing dictionary is logged like other
        // failures.
        if (!formulas || !funcs) throw std::runtime_error("计算公式字典不可用。");
        const std::string own = formulas->GetFormulaIDs("0101", month);
        for (int i = 0; i < window; ++i) {
            const std::string prior = funcs->GetPriorMonth(first);
            if (formulas->GetFormulaIDs("0101", prior) != own) break;
            first = prior;
        }
    } catch (const std::exception& e) {
        // After a failure the month reached so far is returned; if the walk had not begun, that is
        // the month passed in.
        svcbase::LogMessage(std::string("[Tfrm_tshynx.GetSlbhYf]") + e.what());
    }
    return first;
}

void Tfrm_tshynx::BuildDeductionList() {
    auto row = svc::QueryIntf<svc::ITaxItemTDHY>(TaxItem());
    auto zhcs = svcbase::GetZHCSCodeDict();
    auto* list = Sheet.Combo("YPJFYKCBZ");
    if (!row || !zhcs) return;
    const QDate end = nsredit::ToQDate(row->GetZZRQ());
    // The standards are looked up for the first month under the same formulas, not for the end
    // month itself.
    const std::string first = GetSlbhYf(end.toString(QStringLiteral("yyyyMM")).toStdString());
    const QString resident = nsredit::Q(zhcs->GetYZSFYKCSBySDYF(first).ToString(2));
    const QString nonResident = nsredit::Q(zhcs->GetWZSFYKCSBySDYF(first).ToString(2));
    // Brought to two decimals like the two entries, because the comparisons below are by text: a
    // stored "3500" would not equal "3500.00".
    const QString own = nsredit::Q(winsys::Currency::ParseOr(row->GetPropTextByName("YPJFYKCBZ")).ToString(2));
    const QSignalBlocker hold(list);
    list->clear();
    list->addItems({resident, nonResident});
    QStringList related{resident, nonResident};
    // If the row's amount is neither standard, findText gives -1 and the list shows no selection.
    list->SetItemIndex(list->findText(own));
    list->setEnabled(true);
    if (auto person = row->GetNsrItem(); person && person->GetSFJWRY()) {
        // Such a person belongs to the foreign standard. If the row already has it, the list is
        // locked; if not, the list stays open, but the resident amount is taken off the entries
        // offered on focus.
        if (nonResident == own) list->setEnabled(false);
        else related.removeAll(resident);
    }
    // Kept with the list for cbbEdtFYKCBZEnter, which replaces the visible entries by these.
    list->SetRelateItems(related);
}

void Tfrm_tshynx::Init(int editMode, const std::string& itemCaption) {
    TSheetFrame::Init(editMode, itemCaption);
    BuildDeductionList();
}

// The list is rebuilt after the base has shown the row, since its entries depend on the row's end
// date and person.
void Tfrm_tshynx::SetDataToView() {
    TSheetFrame::SetDataToView();
    BuildDeductionList();
}

void Tfrm_tshynx::AfterShowData() {
    TSheetFrame::AfterShowData();
    auto row = TaxItem();
    if (!row) return;
    // The tag names the locked columns separated by "|", for example "QSYFQ|QSYFZ". Both month
    // edits follow it each time a row is shown, so they open again for a row without the lock.
    const std::string locked = row->GetTagParam("COL_READONLY");
    std::vector<std::string> parts = winsys::Split(locked, '|', false);
    for (const char* prop : {"QSYFQ", "QSYFZ"}) {
        const bool readOnly = std::find(parts.begin(), parts.end(), prop) != parts.end();
        TFieldSheet::SetEditable(Sheet.Edit(prop), !readOnly);
    }
    TFieldSheet::SetEditable(Sheet.Edit("FYKCBZ"), false);
    // The list views keep the annual deduction read-only; a lock another
    // frame set (the settlement months) stays.
    if (std::find(parts.begin(), parts.end(), "FYKCBZ") == parts.end()) {
        // Added only when missing, so repeated showing does not lengthen the tag. "QSYFQ" becomes
        // "QSYFQ|FYKCBZ", and an empty tag becomes "FYKCBZ" because empty parts are skipped.
        parts.push_back("FYKCBZ");
        std::string joined;
        for (const auto& p : parts) {
            if (p.empty()) continue;
            joined += (joined.empty() ? "" : "|") + p;
        }
        row->SetTagParam("COL_READONLY", joined);
    }
}

bool Tfrm_tshynx::WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) {
    // Goes straight to the base of TSheetFrame: this frame has no donation list, and the entries
    // are corrected afterwards.
    TTaxEditFrame::WriteDataToITSComboBox(list);
    const QSignalBlocker hold(list);
    // The base shows an unset value as a new "0.00" entry: not a standard.
    if (const int zero = list->findText(QStringLiteral("0.00")); zero >= 0) list->removeItem(zero);
    if (prop == "YPJFYKCBZ") BuildDeductionList();
    return true;
}

// Observes the focus change and passes the event on, so the list still handles it as usual.
bool Tfrm_tshynx::eventFilter(QObject* o, QEvent* e) {
    if (o == Sheet.Combo("YPJFYKCBZ")) {
        if (e->type() == QEvent::FocusIn) cbbEdtFYKCBZEnter();
        else if (e->type() == QEvent::FocusOut) cbbEdtFYKCBZExit();
    }
    return TSheetFrame::eventFilter(o, e);
}

void Tfrm_tshynx::cbbEdtFYKCBZEnter() {
    auto* list = Sheet.Combo("YPJFYKCBZ");
    // The text and the related entries are both taken before the list is cleared, as the clearing
    // would lose the current text.
    const QString current = list->currentText();
    const QSignalBlocker hold(list);
    const QStringList related = list->RelateItems();
    list->clear();
    list->addItems(related);
    // The former choice is kept if it is still offered. If it is not, nothing is selected and the
    // user has to choose.
    list->SetItemIndex(list->findText(current));
}

void Tfrm_tshynx::cbbEdtFYKCBZExit() {
    svcbase::MethodTrace trace("Tfrm_tshynx.cbbEdtFYKCBZExit");
    try {
        // Restores the two full entries that were narrowed on entry, before the amount is checked.
        BuildDeductionList();
        auto row = TaxItem();
        if (!row) return;
        const winsys::Currency annual = winsys::Currency::ParseOr(row->GetPropTextByName("FYKCBZ"));
        // The row holds a yearly amount, so it is divided by twelve: 42000 gives 3500 and passes,
        // 57600 gives 4800 and brings up the question.
        if (annual.Div(12) < winsys::Currency::FromInt(4800)) return;
        const int reply = nsredit::UI()->ShowQuestion(
            "远洋运输业减除费用为4800，采掘业、远洋捕捞业减除费用为3500元，请确认您所在的行业为远洋运输业！",
            svc::kQuestionYesNo);
        if (reply == svc::kAnswerYes || reply == svc::kAnswerOK) return;
        auto* list = Sheet.Combo("YPJFYKCBZ");
        {
            const QSignalBlocker hold(list);
            // The first entry is the resident standard, as BuildDeductionList adds it first. The
            // change is silent, so the steps below set the row and the edit by hand.
            list->SetItemIndex(0);
        }
        row->SetPropTextByName("YPJFYKCBZ", list->Text().trimmed().toStdString());
        // The monthly and the yearly deduction must agree: 3500 a month is stored as 42000.00 a
        // year and shown without decimals as 42000.
        const winsys::Currency yearly = winsys::Currency::ParseOr(list->Text().trimmed().toStdString()).Mul(12);
        row->SetPropTextByName("FYKCBZ", yearly.ToString(2));
        Sheet.Edit("FYKCBZ")->setText(nsredit::Q(yearly.ToString(0)));
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// ---- frames without behaviour of their own ----

namespace {
// One layout for three transfer frames, without donation fields. SJYNSE has its own caption here,
// because in these frames it stands for the tax to withhold.
FieldTable TransferFields() {
    return FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "YNSSDE", "SL", "SSKCS", "YNSE", "JMSE", "SJYNSE",
                   "CCYZ", "MSSD", "KCJJCXMHJ", "BZ"},
                  {OwnField("SJYNSE", "应扣缴税额：", FK::ReadOnly)});
}
}  // namespace

// Like the transfer frames, but with the standard deduction FYKCBZ in place of the original value
// CCYZ.
Tfrm_cczlsd::Tfrm_cczlsd(QWidget* owner)
    : TSheetFrame(owner, "frm_cczlsd",
                  FrameFields({"SRE_CJ", "SRE", "YXKCSF", "MSXMHJ", "ZYKCJZE", "FYKCBZ", "YNSSDE", "SL", "SSKCS", "YNSE",
                          "JMSE", "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ"},
                         {OwnField("SJYNSE", "应扣缴税额：", FK::ReadOnly)}),
                  {false, false, false, nullptr}) {}

Tfrm_cczrsd::Tfrm_cczrsd(QWidget* owner)
    : TSheetFrame(owner, "frm_cczrsd", TransferFields(), {false, false, false, nullptr}) {}
Tfrm_grfwzrsd::Tfrm_grfwzrsd(QWidget* owner)
    : TSheetFrame(owner, "frm_grfwzrsd", TransferFields(), {false, false, false, nullptr}) {}
Tfrm_gpzrsd::Tfrm_gpzrsd(QWidget* owner)
    : TSheetFrame(owner, "frm_gpzrsd", TransferFields(), {false, false, false, nullptr}) {}

Tfrm_xsgzr::Tfrm_xsgzr(QWidget* owner)
    : TSheetFrame(owner, "frm_xsgzr",
                  FrameFields({"ZQZH", "GPDM", "GPMC", "MGJSJG", "ZRGS", "SRE_CJ", "SRE", "XSGYZ", "HLSF", "YZSFHJ",
                          "MSXMHJ", "YNSSDE", "SL", "YNSE", "JMSE", "SJYNSE", "MSSD", "KCJJCXMHJ", "BZ"},
                         {OwnField("ZQZH", "证券帐户号：", FK::Text, 20), OwnField("GPDM", "股票代码：", FK::Text, 6),
                          OwnField("GPMC", "股票名称：", FK::Text, 20), OwnField("MGJSJG", "每股计税价格：", FK::Number4),
                          OwnField("ZRGS", "转让股数：", FK::Whole, 10), OwnField("SRE_CJ", "转让收入额：", FK::ReadOnly),
                          OwnField("XSGYZ", "限售股原值：", FK::Entered), OwnField("HLSF", "合理税费：", FK::Entered),
                          OwnField("YZSFHJ", "小计：", FK::Disabled), OwnField("SL", "税率：", FK::DisabledList),
                          OwnField("JMSE", "", FK::Hidden), OwnField("SJYNSE", "应扣缴税额：", FK::ReadOnly),
                          OwnField("MSSD", "", FK::Hidden), OwnField("BZ", "", FK::HiddenText)}),
                  {false, false, false, nullptr}) {
    Sheet.Edit("JMSE")->setEnabled(false);
    // The field takes ten digits, so up to 9999999999 can be typed, more than the row's largest
    // share count; the hook warns about the excess.
    new TKeyUpHook(Sheet.Edit("ZRGS"), [this] { edtEdtZRGSKeyUp(); });
}

void Tfrm_xsgzr::edtEdtZRGSKeyUp() {
    const auto value = EditValue(Sheet.Edit("ZRGS"));
    // The limit is scaled to the raw unit of Currency, so whole numbers are compared without
    // rounding. 2147483647 passes and 2147483648 brings the message; the text itself is not
    // changed.
    if (value && value->raw() > 2147483647LL * winsys::Currency::kScale) ShowFrameMessage("超过最大值:2147483647");
}

// Each line ties an income item code to the frame that edits it. Tfrm_njlq stands under both 0112
// and 0113, so a change to it affects both items.
SHEAF_INCOME_FRAME(Tfrm_wzssyjj, "0104", "")
SHEAF_INCOME_FRAME(Tfrm_qynj, "0110", "")
SHEAF_INCOME_FRAME(Tfrm_qnjj, "0103", "")
SHEAF_INCOME_FRAME(Tfrm_nbty, "0107", "")
SHEAF_INCOME_FRAME(Tfrm_tqtx, "0111", "")
SHEAF_INCOME_FRAME(Tfrm_jcht, "0108", "")
SHEAF_INCOME_FRAME(Tfrm_tshynx, "0106", "")
SHEAF_INCOME_FRAME(Tfrm_xsgzr, "0904", "")
SHEAF_INCOME_FRAME(Tfrm_cczlsd, "0801", "")
SHEAF_INCOME_FRAME(Tfrm_cczrsd, "0901", "")
SHEAF_INCOME_FRAME(Tfrm_gcsd, "0501", "")
SHEAF_INCOME_FRAME(Tfrm_lwbc, "0401", "")
SHEAF_INCOME_FRAME(Tfrm_lxgxhlsd, "0701", "")
SHEAF_INCOME_FRAME(Tfrm_orsd, "1001", "")
SHEAF_INCOME_FRAME(Tfrm_pmsd, "0905", "")
SHEAF_INCOME_FRAME(Tfrm_qtsd, "9901", "")
SHEAF_INCOME_FRAME(Tfrm_txqsyfsd, "0601", "")
SHEAF_INCOME_FRAME(Tfrm_njlq, "0112", "")
SHEAF_INCOME_FRAME(Tfrm_njlq, "0113", "")
SHEAF_INCOME_FRAME(Tfrm_grfwczsd, "0802", "")
SHEAF_INCOME_FRAME(Tfrm_qtcczlsd, "0803", "")
SHEAF_INCOME_FRAME(Tfrm_gpzrsd, "0907", "")
SHEAF_INCOME_FRAME(Tfrm_grfwzrsd, "0902", "")
SHEAF_INCOME_FRAME(Tfrm_gqzrsd, "0906", "")
SHEAF_INCOME_FRAME(Tfrm_qtcczrsd, "0999", "")
SHEAF_INCOME_FRAME(Tfrm_syylj, "9999", "")

}  // namespace sheafview
