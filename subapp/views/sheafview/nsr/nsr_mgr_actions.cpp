// The taxpayer list's actions that change persons: add, modify, delete,
// batch change, abnormal identity cards, a new identity number, the
// pasted-persons query, and the drop-down buttons that offer them.
#include <QCoreApplication>
#include <exception>
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/nsr_declare.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"
#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"

namespace sheafview {

namespace {

// Carries out the list's changes to persons. A drop-down entry is tied to its QAction by object
// name: BuildPopMenus copies the name into the record and PopSelect finds the action by it.
// Selected grid rows become persons through PersonOfRow, which the changing, deleting and batch
// actions rely on. Adding and modifying reload the list after a save, deleting takes the persons
// out of the shown items, and the batch change works on copies. Most actions catch exceptions
// themselves and note them on their trace.
constexpr int kBatchProgressFrom = 100;

// A null row and a row of another type both end in the exception, so callers need no null test.
// The pointer is borrowed; ModifyNSR puts it into a Ref before using it further.
svc::INsrItem* PersonOfRow(svc::IBusinessObject* row) {
    svc::INsrItem* person = row ? dynamic_cast<svc::INsrItem*>(row) : nullptr;
    if (!person) throw std::runtime_error("表格数据的关联对象为nil！");
    return person;
}

}  // namespace

void TfrmNsrMgrBase::BuildPopMenus() {
    auto fill = [this](viewfw::TPopControl* button, std::initializer_list<QAction*> entries) {
        if (!button->ListForm()) return;
        // Clearing first lets the menus be rebuilt without doubling entries. The records are
        // copies, so a later change of an action's text or visibility does not show until the next
        // build or a change through PopRecord.
        button->ListForm()->Items().clear();
        for (QAction* a : entries) {
            viewfw::TPopRec rec;
            rec.Caption = a->text();
            rec.Name = a->objectName();
            rec.Visible = a->isVisible();
            // The record is always enabled; PopSelect asks the action itself and ignores the
            // choice when that is disabled.
            rec.Enabled = true;
            button->AddItem(rec);
        }
    };
    fill(btnImport, {N_ImportFile, N_ModuleDownload});
    fill(btnExport, {DoExportSelected, DoExportAll});
    fill(btnTopAdvance, {miModify, miDel, N6, N12, CustomShowCol, HideUnNomalNSR, ShowUnNomalNSR, NYCSFZ,
                           NChangeZZHM});
}

// The pointer leads into the button's own item list, so it must not be kept across BuildPopMenus,
// which clears that list. Null means that no menu has the name.
viewfw::TPopRec* TfrmNsrMgrBase::PopRecord(const std::string& name) {
    for (viewfw::TPopControl* button : {btnImport, btnExport, btnTopAdvance}) {
        if (!button->ListForm()) continue;
        for (viewfw::TPopRec& rec : button->ListForm()->Items())
            if (rec.Name.toStdString() == name) return &rec;
    }
    return nullptr;
}

void TfrmNsrMgrBase::PopSelect(const viewfw::TPopRec& item) {
    auto it = actions_.find(item.Name.toStdString());
    if (it != actions_.end() && it->second->isEnabled()) it->second->trigger();
}

// Callers test grid_ and manager_ beforehand. One row without a person throws and gives up the
// whole list, so no action runs on part of a selection.
svc::Ref<svc::INsrItems> TfrmNsrMgrBase::SelectedPersons() {
    svc::Ref<svc::INsrItems> list = manager_->NewNsrItems();
    for (svc::IBusinessObject* row : grid_->GetSelectedData()) list->AddNsr(PersonOfRow(row));
    return list;
}

void TfrmNsrMgrBase::AddNSR() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.AddNSR");
    viewfw::TCustomHint::SetAppHintClass(false);
    bool saved = false;
    // Caught right here so that the hint class is switched back after a failed dialog too; saved
    // then stays false and nothing is reloaded.
    try {
        saved = OpenNsrEditView(nullptr, kNsrEditAdd);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    viewfw::TCustomHint::SetAppHintClass(true);
    if (saved) LoadData(true);
}

void TfrmNsrMgrBase::ModifyNSR() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.ModifyNSR");
    try {
        if (!grid_ || !manager_) return;
        const viewfw::TVSTDataList& rows = grid_->GetSelectedData();
        if (rows.empty()) {
            Tell("没有选择修改的数据！");
            return;
        }
        if (rows.size() > 1) {
            // The visibility of N6 decides whether several rows may be changed together: if it is
            // hidden the clerk is told to choose one, otherwise the batch change takes over.
            if (!N6->isVisible()) Tell("同时只能对一位人员进行修改，您选择了多位，请重新选择。");
            else BatchModify();
            return;
        }
        // The Ref holds the person across the dialog and the reload, while rows only refers to the
        // grid's own selection.
        svc::Ref<svc::INsrItem> person(PersonOfRow(rows.front()));
        viewfw::TCustomHint::SetAppHintClass(false);
        grid_->GetBookmark();
        // The inner handler makes sure that the bookmark and the hint class are restored even when
        // the form or the reload throws.
        try {
            if (OpenNsrEditView(person.get(), kNsrEditModify)) LoadData(true);
        } catch (const std::exception& e) {
            trace.Fail(e.what());
        }
        grid_->GotoBookmark();
        viewfw::TCustomHint::SetAppHintClass(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::DeleteNSR() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.DeleteNSR");
    try {
        if (!grid_ || !manager_) return;
        const viewfw::TVSTDataList rows = grid_->GetSelectedData();
        if (rows.empty()) {
            Tell("请选择您要删除的纳税人信息。");
            return;
        }
        const std::string question =
            rows.size() == 1 ? "您确认要删除[" + PersonOfRow(rows.front())->GetXM() + "]这个纳税人的信息吗？"
                             : "您确认要删除这[" + std::to_string(rows.size()) + "]个纳税人的信息吗？";
        if (!Ask(question)) return;
        svc::Ref<svc::INsrItems> list = SelectedPersons();
        const int result = manager_->SaveObjects(list.get(), "SAVETYPE=DELETE;", HostProgress(), false);
        viewfw::ShowErrorInfo("删除结果", manager_->GetLastError().get(), "关闭");
        // ShowErrorInfo has run for every result by now; -1 leaves the shown items and the grid
        // untouched.
        if (result == -1) return;
        RemoveFromQueryItems(list.get());
        ShowGridData(false, false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::RemoveFromQueryItems(svc::INsrItems* list) {
    // A failure is only logged, so DeleteNSR still goes on to redraw the grid after the persons
    // were deleted.
    try {
        svc::Ref<svc::INsrItems> shown = QueryItems();
        for (int i = 0; shown && list && i < list->GetCount(); ++i) shown->Remove(list->GetNsrItem(i).get());
        if (manager_->GetPageInfo()) manager_->GetPageInfo()->RefreshPage();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrMgrBase.RemoveFromQueryItems]") + e.what());
    }
}

void TfrmNsrMgrBase::BatchModify() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.BatchModify");
    // Declared outside the try block so that the window can also be closed after an exception.
    svc::Ref<svc::IProgressView> progress;
    try {
        if (!grid_ || !manager_) return;
        if (grid_->GetSelectedData().empty()) {
            Tell("没有选择修改的数据！");
            return;
        }
        svc::Ref<svc::INsrItems> selected = SelectedPersons();
        TNsrPlxgResult choice;
        if (!ExecuteNsrPlxg(manager_.get(), selected.get(), choice, this)) return;
        const std::string sfz = svcbase::GetZZLXCodeDict()->GetSFZCode();
        // The change is made on copies; the list's persons take it only
        // when all of it was stored.
        svc::Ref<svc::INsrItems> originals = manager_->NewNsrItems();
        svc::Ref<svc::INsrItems> copies = manager_->NewNsrItems();
        for (int i = 0; i < selected->GetCount(); ++i) {
            svc::Ref<svc::INsrItem> person = selected->GetNsrItem(i);
            // Persons with SBZT 1 are left out, and for XB also those whose ZZLX is the
            // dictionary's SFZ code. With five selected and one left out, count is 4, and the
            // success message names 4.
            if (person->GetSBZT() == 1) continue;
            if (choice.propName == "XB" && person->GetZZLX() == sfz) continue;
            svc::Ref<svc::INsrItem> copy = manager_->NewNsrItem();
            copy->AssignFrom(person.get());
            if (choice.resetDeparture) {
                copy->SetNSRZT(0);
                copy->SetLZRQ(svcbase::kMinDateTime);
            }
            // Both lists grow in the same pass, so index i means the same person in each; the
            // copying back after success depends on it.
            originals->AddNsr(person.get());
            copies->AddNsr(copy.get());
        }
        const int count = copies->GetCount();
        // 100 persons are handled without a progress window, 101 with one.
        if (count > kBatchProgressFrom) {
            if (auto ui = viewfw::UIServiceOrNull()) progress = ui->GetProgressView();
            if (progress) progress->Show("正在处理", count, "进度");
        }
        auto batch = svc::QueryIntf<svc::ITaxNsrBatch>(manager_);
        // A manager without the batch interface gives -1 and so ends in the failure message.
        const int result = batch ? batch->PLXGSX(copies.get(), choice.propName, choice.value, 0, progress.get()) : -1;
        if (result != 0) {
            Tell("批量修改数据失败！");
        } else {
            for (int i = 0; i < count; ++i) originals->GetNsrItem(i)->AssignFrom(copies->GetNsrItem(i).get());
            grid_->Refresh();
            Tell("成功修改" + std::to_string(count) + "条人员信息！");
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // Runs after success, failure and exception alike; the early returns come before any progress
    // window exists.
    if (progress) {
        progress->SetPosition(progress->GetMax());
        progress->Close();
    }
    if (grid_) grid_->Refresh();
}

void TfrmNsrMgrBase::NYCSFZClick() {
    if (ShowAddSFZYCRYView()) LoadData(true);
}

void TfrmNsrMgrBase::ChangeZZHMClick() {
    if (manager_ && ShowNsrChangeID(manager_.get())) LoadData(true);
}

void TfrmNsrMgrBase::QueryNsrByClipboard() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.QueryNsrByClipboard");
    try {
        if (!manager_) return;
        std::string params;
        const bool foreign = manager_->GetQueryCondition()->GetSFJWRY() == 1;
        if (auto funcs = viewfw::BaseFuncsOrNull()) params = funcs->SetParamValue(params, "IsForeigner", foreign ? "1" : "0");
        auto batch = svc::QueryIntf<svc::ITaxNsrBatch>(manager_);
        // The pasted persons are loaded straight into the shown query items, so the grid is drawn
        // from them below without LoadData. On failure the method returns before any redraw.
        if (!batch || batch->LoadDataByClipboard(QueryItems().get(), params, HostProgress()) != 0) {
            Tell(manager_->GetLastError()->GetErrorMsg());
            return;
        }
        UpdateActionStates();
        ShowGridData(true, false);
        ScrollGridLeft();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview
