// The income edit frame base: the change cycle over a tax item.
#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"

#include <QDateEdit>
#include <QSignalBlocker>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"

namespace sheafview {

namespace {

// The lines of a dictionary list ("a\r\nb\r\n").
QStringList FrameDictLines(const std::string& list) {
    // "a\r\nb\r\n" splits at the line feeds into "a\r", "b\r" and "", and becomes {"a", "b"}.
    // Empty lines are dropped, so positions count only the non-empty lines; the callers that pair
    // two lists by index depend on that.
    QStringList out;
    for (const QString& line : QString::fromStdString(list).split(QStringLiteral("\n"))) {
        QString t = line;
        t.remove(QChar('\r'));
        if (!t.isEmpty()) out << t;
    }
    return out;
}

}  // namespace

TTaxEditFrame::TTaxEditFrame(QWidget* owner) : viewfw::TFrameBase(owner) {
    resize(320, 240);
    btn_1YMZ = new kit::TPNGImageButton(this);
    btn_1YMZ->setObjectName(QStringLiteral("btn_1YMZ"));
    btn_1YMZ->setVisible(false);
    btn_1YMZ->OnClick = [this](QObject*) { btn_1YMZClick(); };
    pnlTips = new kit::TPlovaPanel(this);
    pnlTips->setObjectName(QStringLiteral("pnlTips"));
    // A strip along the bottom edge: with the 240 pixels of height set above it starts at y = 215.
    pnlTips->setGeometry(0, height() - 25, width(), 25);
    lblTips = new QLabel(pnlTips);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTips->setWordWrap(true);
    lblTips->setText(QStringLiteral("  "));
}

// The child controls are destroyed only later, in the QWidget destructor, when this class's own
// members are already gone. Cutting the hooks here keeps a late signal from reaching the frame in
// that state.
TTaxEditFrame::~TTaxEditFrame() {
    for (auto& c : hooks_) QObject::disconnect(c);
}

// Data is queried on every call and nothing is cached, so a replaced Data is seen at once. Callers
// have to test the result before using it.
svc::Ref<svc::ITaxItem> TTaxEditFrame::TaxItem() const { return svc::QueryIntf<svc::ITaxItem>(Data); }

std::string TTaxEditFrame::RowErrorText() {
    auto row = TaxItem();
    if (!row) return {};
    auto errors = row->GetLastError();
    return errors ? errors->GetErrorMsg() : std::string();
}

void TTaxEditFrame::ShowFrameMessage(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
    else svcbase::LogMessage("[TTaxEditFrame]" + text);
}

void TTaxEditFrame::ShowLocalCapsTip() {
    if (!viewfw::ServicesRunning()) return;
    auto zhcs = svcbase::GetZHCSCodeDict();
    if (!zhcs) return;
    // The month comes from the global declaration information, not from the row shown.
    const std::string month = globalvars::GetSBInfo()->GetSDYF();
    const winsys::Currency wage = zhcs->GetDDZGPJGZBySDYF(month), fund = zhcs->GetZYKCGJJBySDYF(month);
    // The tip is dropped only when both amounts are zero; if just one is, it still appears, with
    // 0.00 for that one.
    if (wage.raw() == 0 && fund.raw() == 0) return;
    char buf[512];
    std::snprintf(buf, sizeof buf, "温馨提示：本地区月平均工资为：%.2f元，公积金可扣除上限为：%.2f元", wage.ToDouble(),
                  fund.ToDouble());
    // Copied out before the annuity sentence below reuses the same buffer.
    std::string text = buf;
    if (globalvars::GetSysConfig()->GetCheckNJSX()) {
        std::snprintf(buf, sizeof buf, "年金可扣除上限为：%.2f元", zhcs->GetZYKCNJBySDYF(month).ToDouble());
        text += std::string("，") + buf;
    }
    // Init collapses the strip to height 0, so this has to run after Init for the tip to be seen.
    // The label leaves 33 pixels free on the left and 30 on the right: a 320 pixel panel gives it
    // 257.
    pnlTips->setFixedHeight(25);
    lblTips->setGeometry(33, 1, pnlTips->width() - 33 - 30, 23);
    lblTips->setText(QString::fromStdString(text));
}

// ProcessDataOnChange passes the row's tag to CalcTax, so the mark must be set before the row
// recomputes.
void TTaxEditFrame::SetChangedPropName(const std::string& propName) {
    auto row = TaxItem();
    if (!row) return;
    if (EditMode == viewfw::kEditModeEdit && !winsys::SameText(propName, "SJJZE"))
        row->SetTagParam(svc::kTaxTagUserChange, propName + "|ZYKCJZE");
    else
        row->SetTagParam(svc::kTaxTagUserChange, propName);
}

bool TTaxEditFrame::ProcessDataOnChange() {
    try {
        auto row = TaxItem();
        if (!row) return false;
        // A non-zero result is shown to the user with the row's error text, whereas an exception
        // is only logged. Both answer false.
        if (row->CalcTax(row->GetTag()) != 0) {
            ShowFrameMessage(RowErrorText());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxEditFrame.ProcessDataOnChange]") + e.what());
        return false;
    }
}

void TTaxEditFrame::Init(int editMode, const std::string& itemCaption) {
    viewfw::TFrameBase::Init(editMode, itemCaption);
    if (editMode == viewfw::kEditModeAdd) {
        // A new row is computed with an empty tag because no property has been changed yet. A
        // failure is shown but does not stop the rest of Init.
        if (auto row = TaxItem(); row && row->CalcTax("") != 0) ShowFrameMessage(RowErrorText());
    }
    HookChangeEvents();
    // The tooltip is optional: without running services or a help dictionary it stays empty, and
    // an exception is logged without breaking the setup.
    try {
        std::string hint;
        if (viewfw::ServicesRunning())
            if (auto help = svcbase::GetFollowHelpCodeDict()) hint = help->HintByPropName("1YMZ", "").value_or("");
        btn_1YMZ->setToolTip(QString::fromStdString(hint));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxEditFrame.Init]") + e.what());
    }
    btn_1YMZ->setCursor(Qt::PointingHandCursor);
    // Collapsed by height, not hidden; ShowLocalCapsTip opens the strip again by setting the
    // height back to 25.
    pnlTips->setFixedHeight(0);
}

// The read-only and enabled states are looked at only now. A control locked or unlocked afterwards
// keeps its present hook, or lack of one, until this runs again.
void TTaxEditFrame::HookChangeEvents() {
    // Without dropping the old connections, a second call would run the change cycle twice for
    // each change.
    for (auto& c : hooks_) QObject::disconnect(c);
    hooks_.clear();
    for (int i = 0; i < GetBoundControlCount(); ++i) {
        QWidget* c = GetBoundControl(i);
        if (auto* e = qobject_cast<viewfw::TITSEdit*>(c)) {
            // textChanged also fires when code calls setText, so hooking the read-only edits would
            // start a change cycle whenever a figure is written into them.
            if (!e->isReadOnly())
                hooks_.push_back(connect(e, &QLineEdit::textChanged, this, [this, e] { DoDataChangeEvent(e); }));
        } else if (auto* combo = qobject_cast<viewfw::TITSComboBox*>(c)) {
            if (combo->isEnabled())
                hooks_.push_back(
                    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { DoDataChangeEvent(combo); }));
        } else if (auto* d = qobject_cast<QDateEdit*>(c)) {
            if (d->isEnabled()) hooks_.push_back(connect(d, &QDateEdit::dateChanged, this, [this, d] { DoDataChangeEvent(d); }));
        } else if (auto* de = qobject_cast<viewfw::TgsLumaskinDateEdit*>(c)) {
            // The signal comes from the inner line edit, but the cycle is given the outer control.
            if (de->isEnabled() && de->EditControl())
                hooks_.push_back(
                    connect(de->EditControl(), &QLineEdit::textChanged, this, [this, de] { DoDataChangeEvent(de); }));
        }
    }
}

void TTaxEditFrame::DoShowData(QWidget* exceptControl) {
    // The base fills the controls first, because the SJYNSE value below is parsed from the
    // control's text and not taken from the row.
    viewfw::TFrameBase::DoShowData(exceptControl);
    try {
        if (!viewfw::ServicesRunning()) return;
        auto config = globalvars::GetSysConfig();
        if (config && config->GetShow1YMZ()) {
            if (QWidget* c = GetDataControl("SJYNSE")) {
                double value = 0;
                if (auto* e = qobject_cast<QLineEdit*>(c)) value = e->text().remove(QChar(',')).toDouble();
                else if (auto* l = qobject_cast<QLabel*>(c)) value = l->text().remove(QChar(',')).toDouble();
                // The button's place is adjusted only for amounts above 0 and up to 1: 0.50 lines
                // it up with the control, while 0, 1.01 or unreadable text hides it.
                if (value > 1 || value <= 0) btn_1YMZ->setVisible(false);
                else btn_1YMZ->move(btn_1YMZ->x(), c->y() + 2);
            }
        }
        if (auto app = globalvars::GetSubAppInfo())
            if (app->ReadSysConfigFile("SysConfig", "HideWXTXTips", "0") == "1") pnlTips->setVisible(false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxEditFrame.DoShowData]") + e.what());
    }
}

void TTaxEditFrame::ReadDataFromITSComboBox(QWidget* control) {
    std::string prop;
    try {
        prop = GetControlPropName(control);
        svcbase::DebugLogFmt("读取 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
        if (!combo || !Data) return;
        const std::string text = combo->Text().trimmed().toStdString();
        // The box shows captions but the row keeps codes, so the caption is translated before
        // storing. Without a dictionary the caption itself is passed on.
        if (prop == "SKFDFS") {
            if (!TaxItem()) return;
            auto dict = svcbase::GetFDFSCodeDict();
            Data->SetPropTextByName(prop, dict ? dict->NameToCode(text) : text);
        } else {
            Data->SetPropTextByName(prop, text);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage("[TTaxEditFrame.ReadDataFromITSComboBox]出错属性：[" + prop + "]" + e.what());
    }
}

void TTaxEditFrame::WriteDataToITSComboBox(QWidget* control) {
    auto* combo = qobject_cast<viewfw::TITSComboBox*>(control);
    if (!combo) return;
    // Clearing, refilling and selecting each can emit currentIndexChanged. Unblocked, showing the
    // row would count as a user change and start the cycle again.
    const QSignalBlocker hold(combo);
    try {
        const std::string prop = GetControlPropName(control);
        svcbase::DebugLogFmt("写入 属性[%s]相关的下拉框[%s]", prop, control->objectName().toStdString());
        if (!Data) return;
        auto row = TaxItem();
        if (prop == "SL" && row) {
            std::string list;
            int index = 0;
            // The entries are replaced only when the row delivers a list; otherwise those already
            // in the box stay.
            if (row->GetSLList(list, index) == 0) {
                combo->clear();
                combo->addItems(FrameDictLines(list));
                combo->SetItemIndex(index);
            }
            // The row's SL text has the last word over the index delivered with the list: with
            // index 2 but the text found at position 1, entry 1 is selected. Text that is not
            // found selects the first entry.
            const int at = combo->findText(QString::fromStdString(row->GetPropTextByName("SL")));
            combo->SetItemIndex(at >= 0 ? at : 0);
        } else if (prop == "SKFDFS" && row) {
            auto dict = svcbase::GetFDFSCodeDict();
            if (!dict) return;
            // Names and codes are parallel lists: the entry at one position in both belongs
            // together, so whatever is cut from one must be cut from the other.
            QStringList names = FrameDictLines(dict->GetNameListBySDXM(row->GetSDXM()).value_or(""));
            QStringList codes = FrameDictLines(dict->GetCodeListBySDXM(row->GetSDXM()).value_or(""));
            // The resident report loses the entry of code "4". With codes 0, 4, 1 the caption at
            // position 1 is removed together with its code, leaving 0, 1.
            if (ItemCaption == kKJSBChineseCaption) {
                const QString cut = QString::fromStdString(dict->CodeToName("4"));
                const int at = names.indexOf(cut);
                if (at >= 0) {
                    names.removeAt(at);
                    if (at < codes.size()) codes.removeAt(at);
                }
            } else if (ItemCaption != kKJSBForeignerCaption) {
                // Managers other than the two withholding reports offer just codes 0 and 1; the
                // foreigner report keeps the full list.
                names = {QString::fromStdString(dict->CodeToName("0")), QString::fromStdString(dict->CodeToName("1"))};
                codes = {QStringLiteral("0"), QStringLiteral("1")};
            }
            combo->clear();
            combo->addItems(names);
            // The selection is found through the codes, since the row holds a number. A code not
            // on offer shows the first entry.
            const int at = codes.indexOf(QString::number(row->GetSKFDFS()));
            combo->SetItemIndex(at >= 0 ? at : 0);
        } else {
            // A stored value the list does not offer is added and shown, so
            // that the row keeps it when the frame reads the box back.
            const QString text = QString::fromStdString(Data->GetPropTextByName(prop));
            const int at = combo->findText(text);
            if (at >= 0) {
                combo->SetItemIndex(at);
            } else {
                combo->addItem(text);
                combo->SetItemIndex(combo->count() - 1);
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxEditFrame.WriteDataToITSComboBox]") + e.what());
    }
}

bool TTaxEditFrame::OpenQTDetail(const std::string& titlePrefix, viewfw::TITSEdit* qtEdit) {
    auto row = TaxItem();
    if (!row || !qtEdit) return false;
    if (row->GetZZLX().empty()) {
        ShowFrameMessage("纳税人信息不全，不能编辑信息，请检查！");
        return false;
    }
    // The local reference keeps the row alive while the modal dialog works on the raw pointer.
    // Cancelling leaves before the change cycle starts.
    if (!ShowQTDetail(titlePrefix, row.get(), Editable(), EditMode)) return false;
    DoDataChangeEvent(qtEdit);
    // Read from the row after the cycle, so the edit shows what the recalculation left there.
    qtEdit->setText(QString::fromStdString(row->GetPropTextByName("QT")));
    return true;
}

void TTaxEditFrame::SetEditLocked(viewfw::TITSEdit* edit, bool locked) {
    if (!edit) return;
    edit->setReadOnly(locked);
    edit->SetSideLines(locked ? viewfw::TSideLines(0) : viewfw::kAllSideLines);
}

void TTaxEditFrame::WriteDonationRatioList(viewfw::TITSComboBox* combo, viewfw::TITSEdit* zykcjze) {
    auto row = TaxItem();
    if (!combo || !row) return;
    // Keeps the refill from being taken for a user's choice of another ratio.
    const QSignalBlocker hold(combo);
    auto dict = svcbase::GetYXLZJZECodeDict();
    combo->clear();
    if (dict) combo->addItems(FrameDictLines(dict->GetNameList()));
    // The stored value is looked up as a code, while ReadDonationRatioList stores the selected
    // position. The two agree as long as each dictionary code equals its position in the list.
    const int at = dict ? dict->IndexOfCode(std::to_string(row->GetYXLZJZBL())) : -1;
    combo->SetItemIndex(at >= 0 && at < combo->count() ? at : 0);
    // Goes by the entry now selected, so a value that fell back to position 0 also locks the edit.
    SetEditLocked(zykcjze, combo->ItemIndex() != 2);
}

void TTaxEditFrame::ReadDonationRatioList(viewfw::TITSComboBox* combo) {
    if (auto row = TaxItem(); row && combo) row->SetYXLZJZBL(combo->ItemIndex());
}

// Unlike WriteDonationRatioList it goes by the row's value and leaves the list alone, so it suits
// a moment when only the lock has to follow.
void TTaxEditFrame::FollowDonationRatio(viewfw::TITSEdit* zykcjze) {
    if (auto row = TaxItem()) SetEditLocked(zykcjze, row->GetYXLZJZBL() != 2);
}

int TTaxEditFrame::DoVerify(std::string& propName, std::string& errorText) {
    try {
        auto row = TaxItem();
        if (!row) return -1;
        const int r = row->Verify(propName, row->GetTag());
        // Fetched whatever Verify answered, so callers should judge by the result and not by
        // whether the text is empty. The -1 for a missing row returns before this and leaves the
        // text untouched.
        errorText = RowErrorText();
        return r;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxEditFrame.DoVerify]") + e.what());
        return -1;
    }
}

}  // namespace sheafview
