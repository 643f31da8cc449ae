// The taxpayer edit form's checks and save: one field when it is left, all
// fields before saving, the duplicate check against the other kind, the
// manager's verification with its answers, the save, and the question when
// the form closes with unsaved changes. The form's entry ShowNsrEditView.
#include <QApplication>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_edit_view.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_view.h"

namespace sheafview {

using namespace nsredit;

// Checks the form field by field and as a whole, saves it and guards its closing. CheckField reads
// the form into item_, has one property verified and keeps the outcome as the control's hint;
// DoCheckViewData runs the exit handlers over the inputs and counts the hints. DoSave goes through
// DoCheckViewData, GetDataFromView and CheckData before SaveObjects, and CheckData hands it
// saveParams_ and holder_. The save button and the close question both end in DoSave.
// ShowNsrEditView creates the form, runs it modally and deletes it.
void TfrmNsrEditView::SetHint(QWidget* control, const QString& text) {
    // The hint doubles as the field's error state: an empty text means accepted. A control of none
    // of these four types is passed over.
    if (auto* e = qobject_cast<viewfw::TITSEdit*>(control)) e->SetCustomedHintText(text);
    else if (auto* c = qobject_cast<viewfw::TITSComboBox*>(control)) c->SetCustomedHintText(text);
    else if (auto* s = qobject_cast<viewfw::TIntelligentSearch*>(control)) s->SetCustomedHintText(text);
    else if (auto* d = qobject_cast<viewfw::TgsLumaskinDateEdit*>(control)) d->SetHintText(text);
}

// Reads back what SetHint stored. Other widgets answer an empty string, so ShowFirstWrongField can
// ask all child widgets, labels and panels included.
QString TfrmNsrEditView::HintOf(QWidget* control) const {
    if (auto* e = qobject_cast<viewfw::TITSEdit*>(control)) return e->CustomedHintText();
    if (auto* c = qobject_cast<viewfw::TITSComboBox*>(control)) return c->CustomedHintText();
    if (auto* s = qobject_cast<viewfw::TIntelligentSearch*>(control)) return s->CustomedHintText();
    if (auto* d = qobject_cast<viewfw::TgsLumaskinDateEdit*>(control)) return d->HintText();
    return {};
}

void TfrmNsrEditView::ShowDerivedSexAndBirth() {
    const int i = cbbEdtXB->findText(Q(svcbase::GetNSRXBCodeDict()->CodeToName(std::to_string(item_->GetXB()))));
    // A name that is not in the list leaves the current choice alone.
    if (i >= 0) cbbEdtXB->setCurrentIndex(i);
    const double birth = item_->GetCSNY();
    dtpEdtCSNY->SetDate(ToQDate(birth));
    // The text is cleared because ReadDate takes an empty text, not the calendar's day, as the
    // empty date.
    if (IsEmptyDate(birth)) dtpEdtCSNY->SetText(QString());
}

void TfrmNsrEditView::CheckField(QWidget* control, const std::string& prop, bool identityNumber) {
    auto funcs = BaseFuncs();
    std::string params = funcs->SetParamValue("", svc::kNsrTagVerifyProp, prop);
    // The whole form is read, not just this control, since the verification works on item_ and may
    // need other fields.
    GetDataFromView();
    // An identity card number also determines sex and birth date. RefreshData updates them in
    // item_, and they must be shown at once: the next GetDataFromView would otherwise write the
    // old contents of the boxes back over them.
    if (identityNumber && prop == "ZZHM" && item_->GetZZLX() == svcbase::GetZZLXCodeDict()->GetSFZCode()) {
        params = funcs->SetParamValue(params, svc::kNsrTagUserChange, "ZZHM");
        item_->RefreshData("ZZHM");
        ShowDerivedSexAndBirth();
    }
    std::string bad;
    const int answer = item_->Vieify(bad, params);
    // Only -1 sets a hint; any other answer clears the one left by an earlier check.
    SetHint(control, answer == -1 ? Q(item_->GetLastError()->GetErrorMsg()) : QString());
}

namespace {
// The property a control edits: its name without the six-character prefix.
std::string PropOf(QObject* control) { return S(control->objectName().mid(6)); }
}  // namespace

// Passes true, so leaving the number field can trigger the identity card refresh. The property
// comes from the object name without its first six characters: edtEdtZZHM gives ZZHM.
void TfrmNsrEditView::onITSEditExit(QObject* sender) {
    svcbase::MethodTrace trace("TfrmNsrEditView.onITSEditExit");
    try {
        if (auto* w = qobject_cast<QWidget*>(sender)) CheckField(w, PropOf(sender), true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Date boxes take the plain check: dtpEdtCSNY is verified as CSNY, with no refresh from the card
// number.
void TfrmNsrEditView::OnDateEditExit(QObject* sender) {
    svcbase::MethodTrace trace("TfrmNsrEditView.OnDateEditExit");
    try {
        if (auto* w = qobject_cast<QWidget*>(sender)) CheckField(w, PropOf(sender), false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrEditView::OnComoBoxExit(QObject* sender) {
    svcbase::MethodTrace trace("TfrmNsrEditView.OnComoBoxExit");
    try {
        if (auto* w = qobject_cast<QWidget*>(sender)) CheckField(w, PropOf(sender), false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrEditView::OnSearchCompleteSelect(QObject* sender) {
    svcbase::MethodTrace trace("TfrmNsrEditView.OnSearchCompleteSelect");
    try {
        auto* box = qobject_cast<viewfw::TIntelligentSearch*>(sender);
        if (!box) return;
        // Search boxes name their property in the extra tag set by BuildControls, not through the
        // object name.
        CheckField(box, box->ExtraTag(), false);
        // Picking the prompt line means no choice, so the box is emptied once the check has run.
        if (box->Text() == QString::fromUtf8(viewfw::kSelectPrompt)) box->SetText(QString());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool TfrmNsrEditView::DoCheckViewData() {
    svcbase::MethodTrace trace("TfrmNsrEditView.DoCheckViewData");
    try {
        int wrong = 0;
        // In creation order, hidden panels included.
        for (QWidget* w : pnlRYXX->widget()->findChildren<QWidget*>()) {
            // The handlers are called directly, so this works whatever is hooked to the controls'
            // events. Each one renews the control's hint, which is why HintOf can be asked right
            // afterwards.
            if (qobject_cast<viewfw::TITSEdit*>(w)) onITSEditExit(w);
            else if (qobject_cast<viewfw::TIntelligentSearch*>(w)) OnSearchCompleteSelect(w);
            else if (qobject_cast<viewfw::TgsLumaskinDateEdit*>(w)) OnDateEditExit(w);
            else if (qobject_cast<viewfw::TITSComboBox*>(w)) OnComoBoxExit(w);
            else continue;
            if (!HintOf(w).isEmpty()) ++wrong;
        }
        return wrong == 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        // An exception counts as a failed check, so DoSave does not go on.
        return false;
    }
}

void TfrmNsrEditView::ShowFirstWrongField() {
    // A red frame alone says nothing until the clerk happens to click into
    // the field: name the reason and take the clerk there.
    for (QWidget* w : pnlRYXX->widget()->findChildren<QWidget*>()) {
        const QString hint = HintOf(w);
        if (hint.isEmpty()) continue;
        UI()->ShowMessage(S(hint));
        // The reason is shown for a hidden field too, but only a field that can be seen is
        // scrolled to and focused.
        if (w->isVisibleTo(this)) {
            pnlRYXX->ensureWidgetVisible(w);
            w->setFocus(Qt::OtherFocusReason);
        }
        // One message per attempt: later wrong fields are named once this one is corrected.
        return;
    }
}

bool TfrmNsrEditView::CheckData() {
    svcbase::MethodTrace trace("TfrmNsrEditView.CheckData");
    try {
        auto funcs = BaseFuncs();
        std::string params = mode_ != 0 ? "SAVETYPE=UPDATE;" : "SAVETYPE=INSERT;";
        svc::Ref<svc::INsrItem> found;
        // A check after an earlier yes starts again from the new person.
        if (holder_) item_->SetNSRID(ownNsrid_);
        // Cleared together with the key, as DoSave takes a set holder_ for the recorded person
        // being updated.
        holder_ = nullptr;
        if (mode_ == 0) {
            auto all = manager_->GetNsrItems();
            const int at = all->IndexOfZZLXZZHM(item_->GetZZLX(), item_->GetZZHM());
            if (at >= 0) {
                found = all->GetNsrItem(at);
                params = "SAVETYPE=UPDATE;";
                // The two kinds differ here, so the recorded person's kind is the opposite of
                // item_'s: a foreign item_ means the record is a 境内人员. The add ends here and the
                // message names the screen to use.
                if (found->GetSFJWRY() != item_->GetSFJWRY()) {
                    const char* kind = item_->GetSFJWRY() ? "境内人员" : "境外人员";
                    UI()->ShowMessage(svcbase::Format(
                        "纳税人[证照类型：%s 证照号码：%s]已存在，为%s，请至%s界面更新人员信息。",
                        svcbase::GetZZLXCodeDict()->CodeToName(item_->GetZZLX()), item_->GetZZHM(), kind, kind));
                    return false;
                }
            }
        } else if (source_) {
            if (item_->GetZZLX() != source_->GetZZLX()) params = funcs->SetParamValue(params, svc::kNsrTagUserChange, "ZZLX");
            if (item_->GetZZHM() != source_->GetZZHM()) params = funcs->SetParamValue(params, svc::kNsrTagUserChange, "ZZHM");
        }
        // For a modified person the 工号 counts as changed when it differs from source_; for a new
        // one, when it is not blank. A new person with only spaces there gives false.
        const bool ghChanged = mode_ != 0 ? (source_ && item_->GetGH() != source_->GetGH())
                                          : !winsys::Trim(item_->GetGH()).empty();
        params = funcs->SetParamValue(params, svc::kNsrTagEditGH, funcs->BoolToText(ghChanged));
        // Kept before the switch to INSERT below, so DoSave still finds UPDATE here when the
        // person is already recorded.
        saveParams_ = params;

        // A new person under a document another person holds is checked as
        // the insert it is: the manager then asks whether to update that
        // person, and only a yes turns the add into his update.
        std::string verifyParams = params;
        // Replaces the first 16 characters, so the SAVETYPE tag must still lead the string after
        // the SetParamValue calls.
        if (found) verifyParams.replace(0, std::string("SAVETYPE=UPDATE;").size(), "SAVETYPE=INSERT;");
        std::string caption;
        const int answer = manager_->VerifyObject(item_.get(), caption, verifyParams);
        // A refusal returns before item_ takes over the other key, so the new person stays as he
        // was.
        if (!AcceptVerifyAnswer(answer, manager_->GetLastError()->GetErrorMsg(), false)) return false;
        if (found) {
            // The save that follows updates this person, under his own key.
            ownNsrid_ = item_->GetNSRID();
            // The own key has to be stored before this line overwrites it; the next CheckData
            // restores it from ownNsrid_.
            item_->SetNSRID(found->GetNSRID());
            if (auto bd = item_->GetNsrBDItems()) bd->AssignItems(found->GetNsrBDItems().get());
            holder_ = found;
        }
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool TfrmNsrEditView::DoSave() {
    svcbase::MethodTrace trace("TfrmNsrEditView.DoSave");
    try {
        // The steps depend on each other: the field checks fill the hints, CheckData needs a
        // freshly read item_, and the save needs the parameters and the key CheckData settled.
        if (!DoCheckViewData()) {
            ShowFirstWrongField();
            return false;
        }
        // Read again because OnSearchCompleteSelect may empty a box after its own read.
        GetDataFromView();
        if (!CheckData()) return false;

        auto config = globalvars::GetSysConfig();
        if (config->GetNoPhoneHint() && item_->GetNSRZT() == 0 && item_->GetLXDH().empty()) {
            auto agent = globalvars::GetKjywrInfo();
            auto user = globalvars::GetUserConfig();
            const std::string section = agent ? agent->GetKJYWRBM() : std::string();
            // The choice is stored under the agent's code, so ticking the box for one agent leaves
            // the reminder on for another. A value never written reads as "0", which shows it.
            if (user->ReadUserValue(section, "NoPhoneHint", "0") == "0") {
                bool ticked = false;
                // Only a reminder: the save goes on whatever the clerk answers.
                UI()->ShowTipWithCheck("提示", "手机号码未填写，请在10月31日前补全。", ticked, "不再提醒");
                if (ticked) user->WriteUserValue(section, "NoPhoneHint", "1");
            }
        }

        // The person as recorded before: the one modified, or the one an add
        // updates.
        svc::INsrItem* before = mode_ != 0 ? source_.get() : holder_.get();
        // Copied as text before the save, since the page update below may write the new values
        // into the recorded person before the log line is built.
        std::string oldName, oldType, oldNumber;
        if (before) {
            oldName = before->GetXM();
            oldType = before->GetZZLX();
            oldNumber = before->GetZZHM();
        }
        auto list = manager_->NewNsrItems();
        list->Add(item_.get());
        // An added person whom CheckData found already recorded is saved as
        // an update of that person, as its verification was.
        const bool update = mode_ != 0 || saveParams_.find("SAVETYPE=UPDATE;") != std::string::npos;
        const int rc = manager_->SaveObjects(list.get(), update ? "SAVETYPE=UPDATE;" : "SAVETYPE=INSERT;", nullptr, false);
        // Called for any result, so it comes before the test that ends a failed save.
        viewfw::ShowErrorInfo("", manager_->GetLastError().get(), "关闭");
        if (rc == -1) return false;

        if (mode_ == 0) {
            if (auto page = manager_->GetPageInfo()) {
                if (auto shown = svc::QueryIntf<svc::INsrItems>(page->GetItems())) {
                    const int at = shown->IndexOfNSRID(item_->GetNSRID());
                    // The displayed page may already hold this person, as when the add became an
                    // update; then the entry is overwritten in place instead of being listed
                    // twice.
                    if (at >= 0) shown->GetNsrItem(at)->AssignFrom(item_.get());
                    else shown->Add(item_.get());
                    page->RefreshPage();
                }
            }
        }
        // Only a changed name is logged, with the old type and number to identify the person. A
        // wholly new person has no earlier record and writes no line.
        if (before && item_->GetXM() != oldName) {
            globalvars::GetGlobalVars()->WriteDKDJLog(
                "纳税人：【" + oldName + "】（" + svcbase::GetZZLXCodeDict()->CodeToName(oldType) + "-" + oldNumber +
                "）的姓名改为【" + item_->GetXM() + "】");
        }
        // The caller's item changes only here, after a successful save, so a cancelled or failed
        // edit leaves it as it was.
        if (mode_ != 0 && source_) source_->AssignFrom(item_.get());
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TfrmNsrEditView::btnSaveClick() {
    if (!DoSave()) return;
    // Cleared before closing so that a close question asked after the save answers yes at once.
    closeCheck_ = false;
    done(kNsrEditSaved);
}

bool TfrmNsrEditView::FormCloseQuery() {
    svcbase::MethodTrace trace("TfrmNsrEditView.FormCloseQuery");
    // The question is modal but a second close request can still arrive while it is open; it is
    // refused so that two questions do not stack up.
    if (inCloseQuery_) return false;
    try {
        if (!closeCheck_) return true;
        const QString now = ControlValues();
        if (now == snapshot_) return true;
        snapshot_ = now;
        inCloseQuery_ = true;
        const int button = UI()->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消");
        inCloseQuery_ = false;
        switch (button) {
        case 1:
            // A failed save keeps the form open with its message shown. After a good one
            // closeResult_ lets reject report the save to the caller.
            if (DoSave()) {
                closeCheck_ = false;
                closeResult_ = kNsrEditSaved;
                return true;
            }
            return false;
        case 2: return true;
        // 取消, and a question closed without an answer: the clerk's
        // changes are not thrown away unasked.
        default: return false;
        }
    } catch (const std::exception& e) {
        // Without this reset an exception from the question would leave the flag set, and the form
        // would refuse to close from then on.
        inCloseQuery_ = false;
        trace.Fail(e.what());
        return false;
    }
}

int ShowNsrEditView(svc::INsrItem* item, int mode) {
    svcbase::MethodTrace trace("ShowNsrEditView");
    // Declared outside the try so that the catch can delete it. If the constructor throws it is
    // still null, and deleting null does nothing.
    TfrmNsrEditView* form = nullptr;
    try {
        auto manager = nsraccess::TaxNsrManager();
        if (!manager) throw std::runtime_error("创建纳税人管理接口失败！");
        auto condition = manager->GetQueryCondition();
        // The kind comes from the manager's current query, not from the item; without a condition
        // the form opens as domestic.
        const bool foreign = condition && condition->GetSFJWRY() == 1;
        form = new TfrmNsrEditView(mode, item, foreign);
        const int result = form->ShowModal();
        delete form;
        return result;
    } catch (const std::exception& e) {
        delete form;
        trace.Fail(e.what());
        return 0;
    }
}

}  // namespace sheafview
