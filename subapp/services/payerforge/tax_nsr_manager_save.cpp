// The taxpayer manager's verification before saving (the record's own rules,
// then documents, names and staff numbers against the working list) and
// its saving: insert, update and delete of a list in one transaction, with
// the lists in memory brought in line only after the commit.
#include <stdexcept>
#include <vector>

#include "contracts/services/global_vars.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/ui_question_check.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_item_verify.h"
#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {

// Separator of the report sections. It is plain ASCII, so converting a report to GBK leaves it
// unchanged.
constexpr const char* kSaveRule = "===================================================";

// The unit's cache of the dictionary service; the factory clears it.
svc::ICodeDictService* g_saveDictCache = nullptr;

// Asks for the service in Raise mode because SaveObjects uses the result without a null test.
svc::Ref<svc::ICodeDictService> SaveDicts() {
    return svcbase::GetService(g_saveDictCache, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise);
}

// Text stamp for an item's GXSJ. The save loops set it only after the DAO call returned 0, so a
// person whose write failed keeps the former value.
std::string SaveNowText() { return svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", svcbase::Now()); }

std::string SaveTypeName(const std::string& zzlx) { return DefaultNsrVerifyEnv().ZZLXName(zzlx); }

// Removes one closing line break at most: "A\r\nB\r\n" becomes "A\r\nB", and a text without one
// comes back as it was. The size test comes first because size() is unsigned and size() - 2 would
// wrap on a shorter text.
std::string WithoutLastBreak(std::string text) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text;
}

// The report of a save of several taxpayers: a GBK file in the temporary
// folder whose name the views get with code 2.
std::string WriteSaveReportGbk(const std::string& gbk) {
    // The text must already be GBK, since it is written as it stands. The file is left in place
    // for the view that gets its path, and a missing base service raises instead of returning an
    // empty path.
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
    std::string file = funcs->TempFileName(".~tmp");
    svcbase::WriteStringToFile(gbk, file);
    return file;
}
// For reports held as UTF-8. FinishInsert calls the GBK variant directly because it converts
// beside the progress window.
std::string WriteSaveReport(const std::string& text) { return WriteSaveReportGbk(winsys::Utf8ToGbk(text)); }

// One transaction of the withholding connection around a save, with the
// abnormal persons' side file undone when the database work is.
class SaveTransaction {
public:
    // Without a connection the throw comes before BeginTrans, so nothing has been opened. open_
    // turns true only after the transaction, the side file's changes and the save batch have all
    // begun.
    SaveTransaction() : conn_(globalvars::GetDKDJConnection()) {
        if (!conn_) throw std::runtime_error("连接代扣代缴数据库失败！");
        conn_->BeginTrans();
        GetNsrDAO().BeginYCFileChanges();
        GetNsrDAO().BeginSaveBatch();
        open_ = true;
    }
    // Undoes the save on each way out that reached neither Commit nor Rollback, such as an
    // exception in a save loop. Callers therefore need no rollback of their own in their catch
    // blocks.
    ~SaveTransaction() {
        if (open_) Rollback();
    }
    // The commit of a hundred thousand persons (their pages enciphered and
    // written) takes about a second: it runs beside the progress window
    // the caller shows, if any.
    void Commit(svc::IProgressView* view = nullptr) {
        // The batch is ended before the commit. If the commit throws, open_ is still true and the
        // destructor rolls back, so EndSaveBatch can run twice for one transaction.
        GetNsrDAO().EndSaveBatch();
        svcbase::RunBesideProgress(view, [&] { conn_->Commit(); });
        // Cleared right after the commit and before the side file is finished: from here on the
        // database work stands, and the destructor must not try to roll it back.
        open_ = false;
        GetNsrDAO().EndYCFileChanges(true);
    }
    // Clears open_ before the database call, so that the destructor does not roll back a second
    // time after an explicit Rollback.
    void Rollback() {
        GetNsrDAO().EndSaveBatch();
        open_ = false;
        try {
            conn_->Rollback();
        } catch (const std::exception& e) {
            // The failure is logged and not passed on: this also runs from the destructor, where a
            // leaving exception would end the program, and the side file below still has to be
            // undone.
            svcbase::LogMessage(std::string("[TTaxNsrManager.Rollback]") + e.what());
        }
        GetNsrDAO().EndYCFileChanges(false);
    }

private:
    svc::Ref<svc::IDBMechanism> conn_;
    // True while the transaction awaits its Commit or Rollback; the destructor acts on it.
    bool open_ = false;
};

// A failed write of one taxpayer ends the whole save: nothing of the list
// stays written, and the failure lines say who failed.
std::string BatchFailureText(const std::string& failures, int count) {
    // count is the size of the whole list, not the number of failures. With 3 persons and one
    // failure the text is that person's line followed by the note that the save of [3] was undone;
    // with a single person the note is left out.
    return WithoutLastBreak(failures) +
           (count > 1 ? svcbase::Format("\r\n共[%d]个人员，因以上人员保存失败，本次保存已全部撤销。", count) : "");
}

}  // namespace

// ---- verification before saving ----

int TTaxNsrManager::VerifyObject(svc::INsrItem* item, std::string& caption, const std::string& rowParams) {
    // Returns 0 when the item may be saved, 4 when the user should be asked first and -1 when it
    // is refused. The texts are left in errors_, and caption names the column at fault if the
    // item's own rules reported a property.
    svcbase::MethodTrace trace("TTaxNsrManager.VerifyObject");
    try {
        errors_->Clear();
        caption.clear();
        // Cleared for each item, since the flag alone decides between 0 and 4 at the end and a
        // warning of the item before would otherwise carry over.
        verifyWarning_ = false;
        if (!item) throw std::invalid_argument("没有要校验的人员。");

        // A record of this module without entries gets no list just to empty it.
        if (TNsrItem* record = NsrRecordOf(item)) record->ClearNsrYCInfos();
        else if (auto yc = item->GetNsrYCInfos()) yc->Clear();
        std::string prop;
        int rc = item->Vieify(prop, rowParams);
        if (!prop.empty() && columns_) caption = columns_->CaptionOfProp(prop);
        // The item's own messages are taken over before the return below, so that a refusal by its
        // rules also reaches the caller through errors_.
        errors_->Assign(item->GetLastError().get());
        if (rc == -1) return -1;
        // A warning does not end the verification. The checks against the working list still run
        // and may turn the 4 into a -1.
        if (rc == 4) {
            verifyWarning_ = true;
            if (auto cfg = globalvars::GetSysConfig(); cfg && cfg->GetIsHintImpSFZCheckBitError())
                sfzCheckBitHint_ = true;
        }

        auto funcs = globalvars::GetBaseFuncs();
        if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
        const bool e3 = funcs->GetParam(rowParams, svc::kNsrTagEditState) == "3";
        const std::string changed = funcs->GetParam(rowParams, svc::kNsrTagUserChange);
        // True when the user changed the document's type or number. Only then can an ordinary edit
        // collide with another person's document.
        const bool idc = changed.find("ZZLX") != std::string::npos || changed.find("ZZHM") != std::string::npos;
        // The closing semicolon is part of the pattern, so the parameter text must end each entry
        // with one, the last included.
        const bool ins = rowParams.find("SAVETYPE=INSERT;") != std::string::npos;
        const bool upd = rowParams.find("SAVETYPE=UPDATE;") != std::string::npos;

        auto working = GetNsrItems();
        const std::string xm = item->GetXM(), zzlx = item->GetZZLX(), zzhm = item->GetZZHM();
        const std::string typeName = SaveTypeName(zzlx);
        // Records a question and lets the verification go on. A refusal, by contrast, sets its
        // text and returns -1 at once.
        auto warn = [&](const std::string& text) {
            errors_->SetError(svc::err::kMessage, text);
            verifyWarning_ = true;
        };
        auto renameText = [&](const std::string& oldName) {
            return svcbase::Format(
                "【%s】（%s - %s）前期已申报过个税了，确定要把姓名改为【%s】吗？\r\n修改后在税务系统中将会形成两种记录，"
                "后续打印《完税证明》前，请先去税务大厅办理\"变更自然人登记\"业务。",
                oldName, typeName, zzhm, xm);
        };

        // The holder of the document in the working list, found once: the
        // checks below change nothing in the list.
        const int at = working->IndexOfZZLXZZHM(zzlx, zzhm);
        // An ordinary update that leaves the document alone skips this block. It is needed for
        // inserts, for a changed document, and for updates in edit state 3.
        if (ins || idc || (e3 && upd)) {
            auto holder = at >= 0 ? working->GetNsrItem(at) : svc::Ref<svc::INsrItem>();
            // The person itself, edited in place, holds its own document.
            if (holder && holder->GetNSRID() != item->GetNSRID()) {
                // Left over here is an ordinary edit whose new document belongs to someone else.
                // Updating the holder is no option then, so it is refused without a question.
                if (!ins && !(upd && e3)) {
                    errors_->SetError(svc::err::kMessage,
                                      svcbase::Format("人员[姓名：%s 证照类型：%s 证照号码：%s]已经存在。", xm, typeName, zzhm));
                    return -1;
                }
                const std::string askText =
                    svcbase::Format("人员[姓名: %s 证照类型: %s 证照号码: %s]已经存在，是否更新该人员信息？", xm, typeName, zzhm);
                // Same document and same name, letter case aside, is taken as the same person, and
                // the user is only asked whether to update. The DAO is not queried for this case.
                if (winsys::SameText(xm, holder->GetXM())) {
                    warn(askText);
                } else {
                    const bool declared = GetNsrDAO().CheckIsDeclared(holder.get());
                    // The names differ, so the outcome hangs on the holder. Not in state 3 and
                    // never declared: the usual update question. Declared with NSRZT 1: the rename
                    // question. What remains, state 3 with an undeclared holder or a declared
                    // holder with another NSRZT, is refused below.
                    if (!e3 && !declared) {
                        warn(askText);
                    } else if (declared && holder->GetNSRZT() == 1) {
                        // Names equal but for blanks ask nothing, as the rename check below.
                        if (!SameNameIgnoringBlanks(xm, holder->GetXM())) warn(renameText(holder->GetXM()));
                    } else {
                        errors_->SetError(svc::err::kMessage,
                                          svcbase::Format("人员[姓名：%s 证照类型：%s 证照号码：%s]姓名已变更。"
                                                          "系统不支持批量导入修改姓名，请单个手工修改。",
                                                          holder->GetXM(), typeName, zzhm));
                        return -1;
                    }
                }
            }
        }

        // Runs after the document checks, so a document conflict is reported before a staff number
        // conflict.
        if (CheckGHUnique(item, rowParams) == -1) return -1;

        // Unlike the block above, this applies to each kind of save. If the item is itself the
        // listed object, its name and nationality equal the holder's and neither check takes
        // effect.
        if (at >= 0) {
            auto holder = working->GetNsrItem(at);
            // With RZZT 2 the name and the nationality are locked. The name is compared exactly
            // here, so even a difference in blanks or letter case is refused.
            if (holder->GetRZZT() == 2 && (xm != holder->GetXM() || item->GetGJ() != holder->GetGJ())) {
                errors_->SetError(svc::err::kMessage,
                                  svcbase::Format("人员[姓名：%s 证照类型：%s 证照号码：%s]身份验证状态为", holder->GetXM(),
                                                  typeName, zzhm) +
                                      GetRZZTNameByCode(holder->GetRZZT()) + ",不允许修改姓名、国籍(地区)。");
                return -1;
            }
            // The comparisons in memory come first, and the declaration query runs only for a real
            // change of name. Rows in edit state 3 do not get this question.
            if (!e3 && xm != holder->GetXM() && !SameNameIgnoringBlanks(xm, holder->GetXM()) &&
                GetNsrDAO().CheckIsDeclared(holder.get())) {
                errors_->SetError(svc::err::kMessage, renameText(holder->GetXM()));
                return 4;
            }
        }
        return verifyWarning_ ? 4 : 0;
    } catch (const std::exception& e) {
        return FailWith("VerifyObject", e);
    }
}

// Returns -1 for a staff number that must not be used twice and 0 otherwise. An empty number
// passes, since it is optional.
int TTaxNsrManager::CheckGHUnique(svc::INsrItem* item, const std::string& rowParams) {
    const std::string gh = item->GetGH();
    if (gh.empty()) return 0;
    auto working = GetNsrItems();
    auto other = working->FindByGH(gh);
    if (!other) return 0;
    // The same position in the working list means the same person. For a new person the document
    // lookup gives -1 while the holder of the number has a position of 0 or more, so the two
    // differ and the number counts as taken.
    if (working->IndexOf(other.get()) == working->IndexOfZZLXZZHM(item->GetZZLX(), item->GetZZHM())) return 0;
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
    if (funcs->GetParam(rowParams, svc::kNsrTagEditState) == "3") {
        errors_->SetError(svc::err::kMessage, svcbase::Format("人员[%s]工号[%s]在系统中已经存在，请检查。", item->GetXM(), gh));
        return -1;
    }
    // Outside edit state 3 a taken number is refused only if the parameters carry the tag with the
    // value 1. A value that is no number reads as 0, and the duplicate is then let through.
    if (rowParams.find(svc::kNsrTagEditGH) != std::string::npos &&
        winsys::StrToIntDef(funcs->GetParam(rowParams, svc::kNsrTagEditGH), 0) == 1) {
        errors_->SetError(svc::err::kMessage, svcbase::Format("工号[%s]已经存在。", gh));
        return -1;
    }
    return 0;
}

// ---- saving ----

int TTaxNsrManager::getSaveType(const std::string& params) {
    // Tested in the order insert, update, delete, so the first kind found wins. "SAVETYPE=UPDATE;"
    // gives 2; the same text without its semicolon gives 0, which SaveObjects answers with -1.
    if (params.find("SAVETYPE=INSERT;") != std::string::npos) return 1;
    if (params.find("SAVETYPE=UPDATE;") != std::string::npos) return 2;
    if (params.find("SAVETYPE=DELETE;") != std::string::npos) return 3;
    return 0;
}

int TTaxNsrManager::SaveObjects(svc::INsrItems* items, const std::string& params, svc::IProgressView* progress,
                                bool askUpdate) {
    // Dispatches to one of the three saves. Only after a result of 0 does it tell the platform
    // about the changed tables and refresh the state of the month's reports.
    svcbase::MethodTrace trace("TTaxNsrManager.SaveObjects");
    try {
        errors_->Clear();
        // An empty list is no failure: the result is 0 and the message in errors_ tells the caller
        // that nothing was saved.
        if (!items || items->GetCount() == 0) {
            errors_->SetError(svc::err::kMessage, "没有人员记录保存！");
            return 0;
        }
        auto view = svcbase::ProgressOrDefault(progress);
        int rc;
        switch (getSaveType(params)) {
        case 1: rc = DoSaveObject_insert(items, view.get(), askUpdate); break;
        case 2: rc = DoSaveObject_update(items, view.get()); break;
        case 3: rc = DoSaveObject_delete(items, view.get()); break;
        default:
            // A caller that names no save kind must hear why nothing was saved.
            errors_->SetError(svc::err::kMessage, "未指定保存类型（SAVETYPE=INSERT、UPDATE或DELETE）。");
            return -1;
        }
        // A failed save was rolled back, so neither the table notices nor the report states may
        // follow.
        if (rc != 0) return rc;

        auto agent = globalvars::GetKjywrInfo();
        if (auto pm = globalvars::GetPlatformManager(); pm && agent)
            for (const char* table : {"NSRJCXXZB", "NSRJCXXBDB", "NSRJCXXFB"})
                pm->NotifyTableChange(table, agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "", "FULL");

        auto hub = globalvars::GetGlobalVars();
        auto pm = globalvars::GetPlatformManager();
        if (hub->GetStartType() == "0" || (pm && pm->GetRunMode() == "Tavrin2")) {
            auto sb = globalvars::GetSBInfo();
            auto dicts = SaveDicts();
            auto sdxm = dicts->GetSDXMCodeDict();
            // The loop below moves the shared current declaration from report to report. It is
            // remembered here and put back afterwards, so that the rest of the program finds its
            // selection unchanged.
            auto remembered = sb->GetCurDeclareInfo();
            auto infos = sb->GetDeclareInfos();
            for (const char* report : {"SB0603", "SB0636", "SB0611"}) {
                int at = infos ? infos->IndexOfSDYFBBLB(sb->GetSDYF(), report) : -1;
                // A report without a declaration in the current month is passed over; a missing
                // list counts the same way, through the -1.
                if (at < 0) continue;
                // The declaration is made current before UpdateSBStatus, which is handed codes and
                // a report name but no declaration of its own.
                sb->SetCurDeclareInfo(infos->GetDeclareInfo(at).get());
                sb->UpdateSBStatus(sdxm->GetReportSDXMCodes(report), report, "");
            }
            sb->SetCurDeclareInfo(remembered.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("SaveObjects", e);
    }
}

// Returns 1 to update the existing person and 0 to leave it untouched. The three ask members carry
// the answer from row to row of one insert, so DoSaveObject_insert sets them afresh for each list.
int TTaxNsrManager::AskUpdateExisting(svc::INsrItem* existing) {
    // When the caller wanted no questions, existing persons are updated without asking.
    if (!askUpdate_) return 1;
    if (askRemembered_) return askAnswer_ ? 1 : 0;
    auto sb = globalvars::GetSBInfo();
    auto bd = existing->GetNsrBDItems();
    // The question is put only for a person who already has a record in the current month.
    if (bd && sb && bd->ItemOfSDYF(sb->GetSDYF())) {
        auto ui = globalvars::GetUIService();
        bool sameForRest = false;
        const std::string text = svcbase::Format("人员[%s]已经存在，是否更新？", existing->GetXM());
        // Starts as No, so without a UI service the existing person is left as it is.
        int answer = svc::kAnswerNo;
        if (auto withBox = svc::QueryIntf<svc::IUIQuestionCheck>(ui))
            answer = withBox->ShowQuestionWithCheck(text, svc::kQuestionYesNo, sameForRest, "后续人员执行相同操作。");
        else if (ui)
            answer = ui->ShowQuestion(text, svc::kQuestionYesNo);
        askAnswer_ = answer == svc::kAnswerYes || answer == svc::kAnswerOK;
        // A ticked box answers every later existing person of this insert alike.
        askRemembered_ = sameForRest;
        return askAnswer_ ? 1 : 0;
    }
    // Without a record in the month the answer holds for everyone after.
    askRemembered_ = true;
    askAnswer_ = true;
    return 1;
}

namespace {

// What one pass of inserts did, kept until the transaction ends.
struct InsertRun {
    // The items written so far. They reach the manager's lists only in FinishInsert after the
    // commit, so a rollback leaves nothing to undo in memory.
    svc::Ref<svc::INsrItems> inserted, updated;
    // The reports list these names, and their sizes are the counts of new and updated persons.
    std::vector<std::string> insertedNames, updatedNames;
    // existText holds the persons left alone at the user's wish, which do not stop the save. A
    // single line in failText makes FinishInsert roll back the whole list.
    std::string existText, failText;
    int failed = 0;
};

// The log gets what a save did in numbers; names and numbers of the
// persons stay out of it.
void LogSaveCounts(const char* method, int count, int inserted, int updated, int failed) {
    svcbase::LogMessage(svcbase::Format("[TTaxNsrManager.%s]保存人员：共[%d]个，新增[%d]个，更新[%d]个，失败[%d]个。",
                                        method, count, inserted, updated, failed));
}

// Inserts the new taxpayers of the list and updates those whose document
// is known already (when AskUpdateExisting agrees), inside the caller's
// open transaction.
void RunInsertLoop(TTaxNsrManager& m, svc::INsrItems* items, svc::IProgressView* view, InsertRun& run) {
    run.inserted = m.NewNsrItems();
    run.updated = m.NewNsrItems();
    run.inserted->SetIsUnique(false);
    run.updated->SetIsUnique(false);
    auto all = m.GetAllNsrItems();
    auto& dao = GetNsrDAO();
    for (int i = 0; i < items->GetCount(); ++i) {
        view->SetPosition(i + 1);
        auto item = items->GetNsrItem(i);
        int at = all->IndexOfZZLXZZHM(item->GetZZLX(), item->GetZZHM());
        // Persons marked SFYC go in as new even if their document is already known, so for them
        // the lookup decides nothing.
        if (at < 0 || item->GetSFYC()) {
            item->StoreCurrentPeriod();
            if (dao.InsertNsr(item.get()) != 0) {
                // The loop goes on after a failure, so that the final message names each person
                // that failed and not just the first.
                ++run.failed;
                run.failText += svcbase::Format("增加人员[%s]失败！", item->GetXM()) + "\r\n";
            } else {
                item->SetGXSJ(SaveNowText());
                run.inserted->Add(item.get());
                run.insertedNames.push_back(item->GetXM());
            }
            continue;
        }
        auto existing = all->GetNsrItem(at);
        if (m.AskUpdateExisting(existing.get()) == 1) {
            // The incoming item takes over the ID and the month records of the known person before
            // the write, so UpdateNsr works on the existing taxpayer and not on a new one.
            item->SetNSRID(existing->GetNSRID());
            if (auto bd = item->GetNsrBDItems()) bd->AssignItems(existing->GetNsrBDItems().get());
            item->StoreCurrentPeriod();
            if (dao.UpdateNsr(item.get()) != 0) {
                ++run.failed;
                run.failText += svcbase::Format("更新[%s]人员基础信息失败！", item->GetXM()) + "\r\n";
            } else {
                item->SetGXSJ(SaveNowText());
                run.updated->Add(item.get());
                run.updatedNames.push_back(item->GetXM());
            }
        } else {
            run.existText += svcbase::Format("人员[%s]在系统中已经存在！", existing->GetXM()) + "\r\n";
        }
    }
}

// Commits (or, after a failed write, rolls back) the inserts, brings the
// lists in memory in line and leaves the message or report in the errors.
// The commit and the report of many persons are made beside the view's
// window; the lists, which the window reads, are brought in line here.
int FinishInsert(TTaxNsrManager& m, svc::INsrItems* items, SaveTransaction& tx, InsertRun& run,
                 svc::IProgressView* view) {
    auto errors = m.GetLastError();
    const int count = items->GetCount();
    // One failed write undoes the others too. The log line then gives 0 inserted and 0 updated,
    // because none of them stayed in the database.
    if (!run.failText.empty()) {
        tx.Rollback();
        LogSaveCounts("DoSaveObject_insert", count, 0, 0, run.failed);
        errors->SetError(svc::err::kMessage, BatchFailureText(run.failText, count));
        return -1;
    }
    // The two counts need not add up to the list's size, since persons left alone are in neither.
    // Of 10 rows with 6 new, 3 updated and 1 declined, the texts say 10, 6 and 3.
    const int nIns = static_cast<int>(run.insertedNames.size()), nUpd = static_cast<int>(run.updatedNames.size());
    const std::string month = m.CurrentSdyf();
    auto hub = globalvars::GetGlobalVars();
    // The company's log line of a save of several goes in with the persons,
    // in their transaction: one commit, and one wait for the disk, instead
    // of a second for the line alone. (The line's own failure is logged and
    // does not stop the save.)
    if (count != 1) {
        if (nUpd == 0)
            hub->WriteDKDJLog(
                svcbase::Format("所得月份[%s]导入人员信息：共[%d]个人员，其中[%d]个人员新增成功。", month, count, nIns));
        else
            hub->WriteDKDJLog(svcbase::Format(
                "所得月份[%s]导入人员信息：共[%d]个人员，其中成功新增[%d]个人员、成功更新[%d]个人员。", month, count, nIns,
                nUpd));
    }
    // The lists in memory are touched only after this call. If it throws, they still match the
    // database that is rolled back.
    tx.Commit(view);
    // Taken before the new persons are added, this is also the position of the first of them: with
    // 200 listed and 5 inserted, counting starts at 200.
    const int before = m.GetNsrItems()->GetCount();
    for (auto list : {m.GetNsrItems(), m.GetAllNsrItems()}) {
        list->AddItems(run.inserted.get());
        list->MergeUpdated(run.updated.get());
    }
    // New persons only come at the end of the working list: only they are
    // counted. An update changed persons already counted: all are recounted.
    if (run.updated->GetCount() == 0) m.CountAddedInCurSdyf(before);
    else m.RecountCurSdyf();

    LogSaveCounts("DoSaveObject_insert", count, nIns, nUpd, 0);
    // A single person gets a message, a longer list a report file. The order of the tests matters
    // here: the "already exists" text must be tried before the update text, which is the fallback.
    if (count == 1) {
        auto item = items->GetNsrItem(0);
        if (nIns == 1) errors->SetError(svc::err::kMessage, svcbase::Format("新增人员[%s]成功。", item->GetXM()));
        else if (!run.existText.empty()) errors->SetError(svc::err::kMessage, WithoutLastBreak(run.existText));
        else errors->SetError(svc::err::kMessage, svcbase::Format("修改人员[%s]成功。", item->GetXM()));
        return 0;
    }
    std::string gbk;
    // The work reads only the collected names and the counts, not the manager's lists, which the
    // window may be reading. It fills gbk by reference, so it must have ended before the file is
    // written below.
    svcbase::RunBesideProgress(view, [&] {
        std::string text = std::string(kSaveRule) + "\r\n保存人员信息\r\n" + kSaveRule + "\r\n";
        if (!run.existText.empty()) text += "\r\n" + run.existText + "\r\n" + kSaveRule + "\r\n";
        if (nIns + nUpd > 0) {
            text += "\r\n详细信息：\r\n";
            for (const auto& n : run.insertedNames) text += svcbase::Format("新增人员[%s]成功！", n) + "\r\n";
            for (const auto& n : run.updatedNames) text += svcbase::Format("修改人员[%s]成功！", n) + "\r\n";
            text += "\r\n" + std::string(kSaveRule) + "\r\n";
        }
        if (nUpd == 0)
            text = svcbase::Format("共[%d]个人员，其中[%d]个人员新增成功。", count, nIns) + text;
        else
            text = svcbase::Format("共[%d]个人员，其中成功新增[%d]个人员、成功更新[%d]个人员。", count, nIns, nUpd) + text;
        text = std::string(kSaveRule) + "\r\n" + text;
        gbk = winsys::Utf8ToGbk(text);
    });
    // With this code the error text is the path of the report, not a message to show.
    errors->SetError(svc::err::kReportFile, WriteSaveReportGbk(gbk));
    return 0;
}

}  // namespace

int TTaxNsrManager::DoSaveObject_insert(svc::INsrItems* items, svc::IProgressView* progress, bool askUpdate) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoSaveObject_insert");
    // Declared outside the try block, so that the catch block can still close the window.
    svc::Ref<svc::IProgressView> view;
    try {
        view = svcbase::ProgressOrDefault(progress);
        // A remembered answer belongs to one list. Without this reset, "same for the rest" from an
        // earlier insert would silently decide for the next one.
        askUpdate_ = askUpdate;
        askRemembered_ = false;
        askAnswer_ = true;
        view->Show("正在保存人员信息，请稍等", items->GetCount(), "进度");
        // Lives inside the try block: when an exception leaves it, the destructor has rolled back
        // before the catch block closes the window and reports.
        SaveTransaction tx;
        InsertRun run;
        RunInsertLoop(*this, items, view.get(), run);
        // Up through the commit and the report, which take long for many.
        const int rc = FinishInsert(*this, items, tx, run, view.get());
        view->Close();
        return rc;
    } catch (const std::exception& e) {
        if (view && view->IsShowing()) view->Close();
        return FailWith("DoSaveObject_insert", e);
    }
}

int TTaxNsrManager::DoSaveObject_update(svc::INsrItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoSaveObject_update");
    try {
        auto view = svcbase::ProgressOrDefault(progress);
        std::string text = std::string(kSaveRule) + "\r\n修改人员信息\r\n" + kSaveRule + "\r\n";
        std::string failText;
        const int count = items->GetCount();
        view->Show("正在保存人员信息。", count, "进度");
        auto working = GetNsrItems();
        auto& dao = GetNsrDAO();
        int nUpd = 0, failed = 0;
        SaveTransaction tx;
        for (int i = 0; i < count; ++i) {
            view->SetPosition(i + 1);
            auto item = items->GetNsrItem(i);
            item->StoreCurrentPeriod();
            // YCRtoZCR is called only for abnormal persons. If it finds the document in the
            // working list, it has tried to turn the item into that person, and the update below
            // goes on.
            if (item->GetSFYC() && !YCRtoZCR(item.get())) {
                // An abnormal person nobody of the month holds: the list goes
                // in as new taxpayers, inside this same transaction.
                askUpdate_ = false;
                askRemembered_ = false;
                InsertRun run;
                // Starts again at the first item, not at the current one. In a list of 3 whose
                // second person has no holder, the first is written again and the third is handled
                // here as well; the update loop does not resume.
                RunInsertLoop(*this, items, view.get(), run);
                view->Close();
                // The window is closed already, hence the null view. The result, the messages and
                // the lists in memory are then those of an insert.
                return FinishInsert(*this, items, tx, run, nullptr);
            }
            if (dao.UpdateNsr(item.get()) != 0) {
                ++failed;
                failText += svcbase::Format("更新[%s]人员基础信息失败！", item->GetXM()) + "\r\n";
            } else {
                item->SetGXBZ(1);
                item->SetGXSJ(SaveNowText());
                ++nUpd;
            }
        }
        view->Close();
        if (!failText.empty()) {
            tx.Rollback();
            LogSaveCounts("DoSaveObject_update", count, 0, 0, failed);
            errors_->SetError(svc::err::kMessage, BatchFailureText(failText, count));
            return -1;
        }
        // Commits without a view, because the window was closed above.
        tx.Commit();
        LogSaveCounts("DoSaveObject_update", count, 0, nUpd, 0);
        // Both lists are brought in line after the commit, and the month's counts are then taken
        // anew, since changed persons had been counted before.
        working->MergeUpdated(items);
        GetAllNsrItems()->MergeUpdated(items);
        RecountCurSdyf();
        if (count == 1) {
            errors_->SetError(svc::err::kMessage, svcbase::Format("修改人员[%s]成功。", items->GetNsrItem(0)->GetXM()));
            return 0;
        }
        text += "\r\n" + std::string(kSaveRule) + "\r\n" +
                svcbase::Format("共[%d]个人员，其中[%d]个人员修改成功。", count, nUpd) + "\r\n" + kSaveRule + "\r\n";
        errors_->SetError(svc::err::kReportFile, WriteSaveReport(text));
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSaveObject_update", e);
    }
}

int TTaxNsrManager::DoSaveObject_delete(svc::INsrItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoSaveObject_delete");
    // Fetched before the try block because the catch block needs both lists to take back the
    // deletion marks.
    auto working = GetNsrItems();
    auto all = GetAllNsrItems();
    try {
        auto view = svcbase::ProgressOrDefault(progress);
        std::string text = std::string(kSaveRule) + "\r\n删除人员信息\r\n" + kSaveRule + "\r\n";
        std::string lastLine, failText;
        const int count = items->GetCount();
        view->Show("正在删除人员信息。", count, "进度");
        auto& dao = GetNsrDAO();
        int nDel = 0;
        SaveTransaction tx;
        // Runs from the end because persons that are not deleted are taken out of the list on the
        // way, which would shift the items still to come in a forward loop. The progress still
        // counts up: with 3 persons, n = 2 shows 1 and n = 0 shows 3.
        for (int n = count - 1; n >= 0; --n) {
            view->SetPosition(count - n);
            auto item = items->GetNsrItem(n);
            const std::string xm = item->GetXM();
            if (dao.checkExistMxData(item.get(), "")) {
                lastLine = svcbase::Format("人员[%s]不能删除，因为存在收入明细数据。若该人员已离职或退休，请将人员状态修改为非正常。", xm);
                // Taking the person out leaves in items only those really deleted, which is what
                // CopySavedToWorkingList carries over afterwards. The caller's list is therefore
                // shorter after the call.
                items->Delete(n);
            } else if (item->GetSBZT() == 1) {
                lastLine = svcbase::Format("姓名[%s]证照号码[%s]报送状态为待反馈，不允许删除。", xm, item->GetZZHM());
                items->Delete(n);
            } else if (item->GetZZRDJXH().empty() && item->GetZZRDZDAH().empty()) {
                if (dao.DeleteNsr(item.get()) != 0) {
                    lastLine = svcbase::Format("删除人员[%s]失败！", xm);
                    failText += lastLine + "\r\n";
                    items->Delete(n);
                } else {
                    lastLine = svcbase::Format("删除人员[%s]成功！", xm);
                    ++nDel;
                }
            } else {
                lastLine = svcbase::Format("姓名[%s]证照号码[%s]]信息已报送过局端，不允许删除。若该人员已离退，请修改人员状态。", xm,
                                           item->GetZZHM());
                items->Delete(n);
            }
            text += lastLine + "\r\n";
        }
        view->Close();
        if (!failText.empty()) {
            tx.Rollback();
            // After the rollback no person is gone from the database, so the deletion marks are
            // taken back in both lists instead of the entries being removed.
            CopySavedToWorkingList(items);
            working->ResetStateDeleted();
            all->ResetStateDeleted();
            errors_->SetError(svc::err::kMessage, BatchFailureText(failText, count));
            return -1;
        }
        tx.Commit();
        // Must come before RemoveStateDeleted: the entries in the working list may be other
        // objects than the items and have to receive their state first.
        CopySavedToWorkingList(items);
        working->RemoveStateDeleted();
        all->RemoveStateDeleted();
        RecountCurSdyf();
        // count was taken before the loop and still says how many were chosen. Of 5 chosen with 2
        // refused, the report names 5 and 3.
        if (count == 1) {
            errors_->SetError(svc::err::kMessage, lastLine);
            return 0;
        }
        text += "\r\n" + std::string(kSaveRule) + "\r\n" +
                svcbase::Format("共选择了[%d]个人员，其中[%d]个人员被删除了。", count, nDel) + "\r\n" + kSaveRule + "\r\n";
        errors_->SetError(svc::err::kReportFile, WriteSaveReport(text));
        return 0;
    } catch (const std::exception& e) {
        // The transaction is already rolled back when this runs, since its object lived inside the
        // try block. The lists only have to lose their deletion marks.
        CopySavedToWorkingList(items);
        working->ResetStateDeleted();
        all->ResetStateDeleted();
        return FailWith("DoSaveObject_delete", e);
    }
}

// Matches by NSRID and not by document, so an item whose document differs from the listed one
// still finds its entry. Items unknown to the working list are passed over.
void TTaxNsrManager::CopySavedToWorkingList(svc::INsrItems* items) {
    auto working = GetNsrItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        auto item = items->GetNsrItem(i);
        int at = working->IndexOfNSRID(item->GetNSRID());
        if (at >= 0) {
            auto entry = working->GetNsrItem(at);
            // The list may hold the very object that was saved; copying it onto itself is skipped.
            if (entry.get() != item.get()) entry->AssignFrom(item.get());
        }
    }
}

// Tries to turn an abnormal person into the normal one with the same document. False tells
// DoSaveObject_update that the working list has no such person and the list must go in as an
// insert. It writes through the DAO, so it belongs inside the caller's transaction.
bool TTaxNsrManager::YCRtoZCR(svc::INsrItem* item) {
    bool result = false;
    try {
        auto working = GetNsrItems();
        int at = working->IndexOfZZLXZZHM(item->GetZZLX(), item->GetZZHM());
        auto& dao = GetNsrDAO();
        if (at < 0) {
            dao.DeleteNsrjcxxzb(item);
            // With the mark cleared, the insert loop that follows treats the person like any other
            // and looks up the document in the full list.
            item->SetSFYC(false);
            return false;
        }
        result = true;
        // The item takes the normal person's ID only once its own abnormal row is deleted. The
        // update that follows then goes to the normal person's record.
        if (dao.DeleteNsrjcxxzb(item)) {
            item->SetNSRID(working->GetNsrItem(at)->GetNSRID());
            item->SetSFYC(false);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.YCRtoZCR]") + e.what());
        errors_->SetError(svc::err::kUnexpected, std::string("[TTaxNsrManager.YCRtoZCR]") + e.what());
    }
    return result;
}

}  // namespace payerforge
