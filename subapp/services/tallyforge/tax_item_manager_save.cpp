// TTaxItemManager: loading the rows of a condition, saving a list by its
// SAVETYPE in one transaction (joining an open one; a batch holding a row
// that is no income of this company and manager is refused whole), the save
// filter, the whole-month deletion in row-key blocks, and the change
// notification.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string_view>
#include <stdexcept>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_items.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

namespace {

// The steady clock is used because it does not jump when the system time is changed during a save.
int64_t SaveMillisSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
}

// The statement's SQL set on a fresh command of the connection.
void SavePrepare(TSaveCommand& c) {
    // The command is made once and kept; a repeated call only sets the SQL again.
    if (!c.Command) c.Command = tim::Connection()->NewCommand(1);
    c.Command->SetSQL(c.SQL);
    c.Prepared = true;
}

// " and SDXM=?" / " and (SDXM=? or …)" of the manager's codes.
std::string SaveCodeClause(const std::vector<std::string>& codes, dormath::Params& params) {
    // Without codes there is no clause, so the statement covers each item code. The codes are
    // appended to params in the order of their question marks, so a caller must already have added
    // the values of the marks that stand before the clause. Two codes give " and (SDXM=? or
    // SDXM=?)"; the brackets keep the "or" from loosening the conditions around it.
    if (codes.empty()) return {};
    std::string s = codes.size() == 1 ? " and SDXM=?" : " and (SDXM=?";
    params.emplace_back(codes[0]);
    for (size_t i = 1; i < codes.size(); ++i) {
        s += " or SDXM=?";
        params.emplace_back(codes[i]);
    }
    return codes.size() == 1 ? s : s + ")";
}

// Several tag parameters of a row set in one pass over its tag text where
// the row is one of ours (a save sets five of every row).
void SetTags(svc::ITaxItem* item, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    // The rows of a save are mostly of one class: the class last found to
    // be ours needs no cast to be searched for again.
    static thread_local const std::type_info* ours = nullptr;
    svcbase::TBusinessObject* obj = item->GetObject();
    TTaxItem* own = nullptr;
    // The static_cast is sound only because the type is exactly the one for which the dynamic_cast
    // below succeeded. A mere base class match would not do. The remembered type is kept per
    // thread, so no lock is needed.
    if (ours && typeid(*obj) == *ours) {
        own = static_cast<TTaxItem*>(obj);
    } else if ((own = dynamic_cast<TTaxItem*>(obj))) {
        ours = &typeid(*obj);
    }
    if (own) {
        own->SetTagParams(values);
        return;
    }
    // Items of a foreign class get the same values one by one through the interface, which needs
    // real strings instead of views.
    for (const auto& [key, value] : values) item->SetTagParam(std::string(key), std::string(value));
}

// What a stored row's tag says.
void SetSavedTags(svc::ITaxItem* item) {
    SetTags(item, {{"STATE", "0"}, {kTaxTagSaveResult, "1"}, {kTaxTagEditState, "0"}});
}

// Calls fn with every row of the list in order, for a pass that changes
// neither the list nor its rows' membership. The rows of a plain list are
// read as it holds them: a counted reference taken and given back for each
// row of a large save costs more than the pass's own work.
template <class Fn>
void EachSaveRow(svc::ITaxItems* items, Fn&& fn) {
    // The count is read once, which is the reason fn must not add or remove rows.
    const int n = items->GetCount();
    // The cast presumes that the object behind an item list is a TTaxItems. The exact typeid
    // comparison then keeps derived lists on the general path below, among them the paged one,
    // which makes its items only when they are read.
    auto* plain = static_cast<TTaxItems*>(items->GetObject());
    if (typeid(*plain) == typeid(TTaxItems)) {
        for (int i = 0; i < n; ++i) fn(plain->HeldTaxItem(i));
        return;
    }
    for (int i = 0; i < n; ++i) fn(items->GetTaxItem(i).get());
}

// These are strings with a lasting address, so a row's save type can be bound by reference without
// building a string for every row.
const std::string kInsert = "INSERT";
const std::string kUpdate = "UPDATE";

}  // namespace

// --- load ---

int TTaxItemManager::LoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxQueryCondition* condition,
                                 svc::IProgressView* progress) {
    // A missing list or condition is replaced by the manager's own, unlike in the overload below,
    // which makes new ones. The rows are then loaded without an error list.
    svc::Ref<svc::ITaxItems> target(items);
    if (!target) target = GetTaxItems();
    svc::Ref<svc::ITaxQueryCondition> cond(condition);
    if (!cond) cond = GetQueryCondition();
    return LoadObjects(target.get(), clearFirst, nullptr, progress, cond.get(), false);
}

// Runs the load in a transaction that is committed only when both DoLoadObjects and
// DoAfterLoadObjects answer 0. With a null list the rows go to a temporary list that is gone on
// return, so such a caller learns only the result.
int TTaxItemManager::LoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                                 svc::IProgressView* progress, svc::ITaxQueryCondition* condition, bool attachNsr) {
    svcbase::LogMethodEnter("TTaxItemManager.LoadObjects");
    int result = -1;
    try {
        LastError->Clear();
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.LoadObjects");
            return -1;
        }
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        svc::Ref<svc::ITaxItems> target(items);
        if (!target) target = CreateTaxItems();
        svcbase::TOwnedTransaction tx(tim::Connection().get(), "TTaxItemManager.LoadObjects");
        result = DoLoadObjects(target.get(), clearFirst, errorItems, pv, condition, attachNsr);
        if (result == 0) result = DoAfterLoadObjects(target.get(), clearFirst, errorItems);
        if (result == 0) tx.Commit();
    } catch (const std::exception& e) {
        result = FailWith("LoadObjects", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.LoadObjects");
    return result;
}

// Default step after a load, with nothing to do. Another answer than 0 would become the result of
// LoadObjects and keep it from committing.
int TTaxItemManager::DoAfterLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems) {
    (void)items, (void)clearFirst, (void)errorItems;
    return 0;
}

// Fills the list in one of two ways. The paged list takes over the open query and gets its totals
// from a second statement; other lists get an item built for each row. A query without rows is a
// success. Rows that cannot be turned into an item are skipped, so a result of 0 does not promise
// that every stored row is in the list.
int TTaxItemManager::DoLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                                   svc::IProgressView* progress, svc::ITaxQueryCondition* condition, bool attachNsr) {
    try {
        // Clearing comes before the query, so after a failed load the old rows are gone as well.
        if (clearFirst) items->Clear();
        svc::Ref<svc::ITaxQueryCondition> cond(condition);
        if (!cond) cond = CreateQueryCondition();
        progress->Show("正在查询[" + GetSDXMName() + "]数据，请稍等", 100, "进度");
        std::string sql;
        dormath::Params params;
        if (DoGetLoadSQL(sql, params, "", false, cond.get()) != 0) return -1;
        auto q = tim::Connection()->NewQuery();
        // A month of a hundred thousand rows takes half a second to query
        // and count: beside the progress window, which keeps the window
        // alive; the rows are read into the lists here.
        bool opened = false;
        // The lambda writes opened and uses q by reference, so both must outlive the call. The
        // record count is asked for here to have the counting done beside the window, before it is
        // needed below.
        svcbase::RunBesideProgress(progress, [&] {
            opened = q->OpenSQL(sql, params);
            if (opened) q->RecordCount();
        });
        if (!opened) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        if (q->Eof()) return 0;
        // The manager's own paged list of a single code takes the open query
        // and makes each item when it is first read.
        auto* plain = static_cast<TTaxItems*>(items->GetObject());
        auto* lazy = dynamic_cast<TQueryTaxItems*>(plain);
        // The short way is closed to a load with an error list, since rows not yet read cannot be
        // sorted into it, and to several codes, since the one probe item stands for the class of
        // all rows.
        if (lazy && !errorItems && !IsMultiSDXM()) {
            // The probe never enters the list. It is made to learn the property table of the item
            // class, by which the list can map the fields later.
            svc::Ref<svc::ITaxItem> probe;
            if (NewTaxItem(probe, GetSDXMListText()) != 0) return -1;
            // From here on the list reads from q, so unlike the other path this one does not close
            // it.
            lazy->Open(q, probe->GetObject()->ClassProps());
            // The sums come from the database because adding them up here would mean making every
            // item, which the paged list avoids. The statement for totals must name its columns
            // TotalSRE and TotalSJYNSE.
            std::string totalSql;
            dormath::Params totalParams;
            if (DoGetLoadSQL(totalSql, totalParams, "", true, cond.get()) != 0) return -1;
            auto t = tim::Connection()->NewQuery();
            if (!t->OpenSQL(totalSql, totalParams)) {
                LastError->SetError(2002007, "查询数据库信息失败！");
                return -1;
            }
            if (!t->Eof())
                lazy->SetTotals(t->GetFields()->FieldByName("TotalSRE")->AsCurrency(),
                                t->GetFields()->FieldByName("TotalSJYNSE")->AsCurrency());
            return 0;
        }
        auto defs = q->GetFieldDefs();
        int n = defs->Count();
        int sdxmCol = defs->IndexOf("SDXM");
        int nsridCol = defs->IndexOf("NSRID");
        int yxlCol = defs->IndexOf("YXLZJZBL");
        // Each field goes to the property of the column with that field name.
        std::vector<std::string> propOf(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // These three are handled by hand further down: SDXM picks the class before an item
            // exists, NSRID goes with the taxpayer, and YXLZJZBL has a default for empty values.
            if (i == sdxmCol || i == nsridCol || i == yxlCol) continue;
            std::string field = defs->Name(i);
            std::string prop = ColumnInfos->PropNameOfField(field);
            propOf[static_cast<size_t>(i)] = prop.empty() ? std::string() : prop;
        }
        std::vector<int> propIndexOf(static_cast<size_t>(n), -1);
        const svcbase::PropList* indexedProps = nullptr;
        int rows = q->RecordCount();
        // Positions count from 0, so the last of 500 rows is 499 and that is the maximum.
        progress->SetMax(rows > 0 ? rows - 1 : 0);
        // With attachNsr the taxpayer is attached and checked by DoUpdateNsrInfo, so no manager is
        // fetched. Without it the manager merely looks the taxpayer up and a miss is no error.
        auto nsrMgr = attachNsr ? svc::Ref<svc::ITaxNsrManager>() : nsraccess::TaxNsrManager();
        int row = 0;
        // The caption follows every hundredth of the rows (and the last):
        // formatting it for each of many thousand rows costs more than the row.
        const int captionStep = rows > 100 ? rows / 100 : 1;
        const std::string itemName = GetSDXMName();
        for (; !q->Eof(); q->Next(), ++row) {
            progress->SetPosition(row);
            if (row % captionStep == 0 || row + 1 == rows)
                progress->SetCaption(svcbase::Format("正在加载[%s]信息[%d/%d]，请稍等", itemName, row + 1, rows));
            auto fields = q->GetFields();
            std::string code = sdxmCol >= 0 ? fields->GetField(sdxmCol)->AsString() : std::string();
            // The code decides which class the item gets, so a row without one cannot be built.
            // When the query has no SDXM column, this skips all rows.
            if (code.empty()) {
                svcbase::LogMessage("[TTaxItemManager.DoLoadObjects]所得项目为空的记录已跳过。");
                continue;
            }
            svc::Ref<svc::ITaxItem> item;
            // A failure that still leaves an item costs only this row, after a line in the log.
            // Without an item the whole load is given up.
            if (NewTaxItem(item, code) != 0) {
                svcbase::LogMessage("[TTaxItemManager.DoLoadObjects]" + LastError->GetErrorMsg());
                if (!item) {
                    LastError->SetError(2002008, "未成功创建数据对象！");
                    return -1;
                }
                continue;
            }
            auto* obj = item->GetObject();
            // Property positions are looked up once per item class, not once
            // per field of every row.
            if (&obj->ClassProps() != indexedProps) {
                indexedProps = &obj->ClassProps();
                for (int i = 0; i < n; ++i) {
                    const std::string& prop = propOf[static_cast<size_t>(i)];
                    propIndexOf[static_cast<size_t>(i)] = prop.empty() ? -1 : obj->IndexOfProp(prop);
                }
            }
            for (int i = 0; i < n; ++i) {
                const int index = propIndexOf[static_cast<size_t>(i)];
                if (index < 0) continue;
                auto v = fields->GetField(i);
                // A NULL field leaves the property as the new item set it.
                if (v->IsNull()) continue;
                LoadStoredText(*obj, index, v->AsString());
            }
            if (yxlCol >= 0) {
                auto v = fields->GetField(yxlCol);
                // NULL, an empty text and a text that is no integer all count as 2; one bad value
                // must not end the load.
                int yxl = 2;
                try {
                    if (!v->IsNull() && !v->AsString().empty()) yxl = static_cast<int>(v->AsInteger());
                } catch (const std::exception&) {
                    yxl = 2;
                }
                item->SetYXLZJZBL(yxl);
            }
            std::string nsrid = nsridCol >= 0 ? fields->GetField(nsridCol)->AsString() : std::string();
            if (attachNsr) {
                // A row that fails keeps its taxpayer id: it is part of the
                // row's key, by which the clerk may still delete it.
                item->SetNSRID(nsrid);
                // A row that fails goes to the error list instead of the result. When the caller
                // gave no error list, it is left out without a trace in either.
                if (DoUpdateNsrInfo(nsrid, item.get(), 0, true) != 0) {
                    if (errorItems) errorItems->AddTaxItem(item.get());
                    continue;
                }
            } else {
                item->SetNSRID(nsrid);
                // A taxpayer that is not found leaves the item without one, yet the item is still
                // added. Users of the list must therefore be ready for a null GetNsrItem.
                if (nsrMgr) {
                    svc::Ref<svc::INsrItem> nsr;
                    nsrMgr->GetNsrItemByNsrid(nsrid, nsr);
                    if (nsr) item->SetNsrItem(nsr.get());
                }
            }
            items->AddTaxItem(item.get());
        }
        q->Close();
        // Skipped rows may have left their messages in LastError, which would otherwise accompany
        // a successful result.
        LastError->Clear();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoLoadObjects", e);
    }
}

// Overwrites item with the first stored row of the same taxpayer and item code. Having no such row
// is a success with found false and item untouched, so callers must look at both the result and
// found.
int TTaxItemManager::LoadExistData(svc::ITaxItem* item, bool& found) {
    found = false;
    try {
        auto cond = CreateQueryCondition();
        cond->SetNSRID(item->GetNSRID());
        cond->SetSDXM(item->GetSDXM());
        cond->SetPreciseQuery(true);
        auto list = CreateTaxItems();
        if (LoadObjects(list.get(), true, nullptr, nullptr, cond.get(), false) != 0) {
            LastError->SetErrorFmt(2002035, "查询纳税人[%s]证照号码[%s]的[%s]相关信息出错。",
                                   {item->GetXM(), item->GetZZHM(), GetSDXMName()});
            return -1;
        }
        for (int i = 0; i < list->GetCount(); ++i) {
            auto first = list->GetTaxItem(i);
            if (first->GetSDXM() != item->GetSDXM()) continue;
            // The stored row is loaded without a checked taxpayer, so it is given the one item
            // already has before it is copied back over item.
            first->SetNsrItem(item->GetNsrItem().get());
            item->AssignFrom(first.get());
            found = true;
            break;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("LoadExistData", e);
    }
}

// --- save ---

int TTaxItemManager::SaveObjects(svc::ITaxItems* items, const std::string& params, svc::IProgressView* progress) {
    // Owns the transaction of a save. The order matters: the rows are written, the transaction is
    // committed and its scope left, then the progress is closed and the change is announced. The
    // commit happens only for a result of 0; other results leave tx uncommitted.
    svcbase::LogMethodEnter("TTaxItemManager.SaveObjects");
    int result = -1;
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    try {
        TWagePass pass;
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.SaveObjects");
            return -1;
        }
        bool committed = false;
        // DoSaveObjectsByList raises this flag once its rows are through. It is lowered here so
        // that a flag left by an earlier save cannot close the view too soon.
        CloseAfterCommit = false;
        {
            svcbase::TOwnedTransaction tx(tim::Connection().get(), "TTaxItemManager.SaveObjects");
            result = DoSaveObjects(items, params, pv);
            if (result == 0) {
                svcbase::RunBesideProgress(pv, [&] { tx.Commit(); });
                committed = true;
            }
        }
        // This does not depend on the commit: a step after the rows may have failed the save, and
        // the view must still go.
        if (CloseAfterCommit) {
            CloseAfterCommit = false;
            pv->Close();
        }
        // Announced only after the commit, so that whoever reacts to the notice can find the rows
        // stored.
        if (committed) DoCloudAppendModifyRecord();
    } catch (const std::exception& e) {
        // The commit itself can throw after the rows were written, so the view has to be closed on
        // this path too.
        if (CloseAfterCommit) {
            CloseAfterCommit = false;
            pv->Close();
        }
        result = FailWith("SaveObjects", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.SaveObjects");
    return result;
}

// Checks everything that can refuse a save before the first write: the save type, an empty list,
// the rows and the declared months. An empty list answers 6 rather than -1, so a caller can tell
// "nothing to do" from a failure.
int TTaxItemManager::DoSaveObjects(svc::ITaxItems* items, const std::string& params, svc::IProgressView* progress) {
    auto start = std::chrono::steady_clock::now();
    std::string type = tim::Param(params, "SAVETYPE");
    std::string month;
    std::string range;
    if (type == "DELFFYF" || type == "CANCELFFYF" || type == "DELETEBySJLY") {
        // The whole-month types take their month from DELSDYF, or the current month when it is
        // absent. Only DELETEBySJLY narrows the deletion further, by a range such as "3,7".
        month = tim::Param(params, "DELSDYF");
        if (month.empty()) month = CurSdyf();
        if (type == "DELETEBySJLY") range = tim::Param(params, "DELSJLY");
    } else if (type != "INSERT" && type != "UPDATE" && type != "DELETE") {
        LastError->SetErrorFmt(2002009, "设置保存数据集出错，不支持的保存类型参数[%s]！", {type});
        return -1;
    }
    // These types delete by month in SQL and never look at the rows, so items may be null for
    // them.
    bool whole = type == "DELFFYF" || type == "CANCELFFYF" || type == "DELETEBySJLY";
    if (!whole && (!items || items->GetCount() == 0)) {
        LastError->SetError(2002011, "没有可处理的数据！");
        return 6;
    }
    std::set<std::string> rowMonths;
    if (!whole && CheckSaveRows(items, type, rowMonths) != 0) return -1;
    // A declared month keeps the rows the tax office got, whichever list
    // still shows them; only the deletion of the declaration itself
    // (CANCELFFYF) takes them.
    if (type != "CANCELFFYF" && RefuseDeclaredMonths(std::move(rowMonths), month) != 0) return -1;
    TSaveCommand insert, update, del;
    insert.Type = "INSERT";
    update.Type = "UPDATE";
    del.Type = "DELETE";
    TSaveCommand* current = nullptr;
    int result = -1;
    // The deletion of a declaration goes straight to the month deletion. DoBeforeSaveObjects would
    // refuse this type as unsupported, and the closing hook is not run for it.
    if (type == "CANCELFFYF") {
        result = DoDeleteObjectsBySDYF(&del, month, progress, params, "");
    } else {
        // When the preparation fails, DoAfterSaveObjects is not called; it runs only after a save
        // that got past this line.
        if (DoBeforeSaveObjects(current, insert, progress, params, items, del, update) != 0) return -1;
        try {
            if (type == "DELFFYF") result = DoDeleteObjectsBySDYF(current, month, progress, params, "");
            else if (type == "DELETEBySJLY") result = DoDeleteObjectsBySDYF(current, month, progress, params, range);
            else result = DoSaveObjectsByList(current, insert, progress, params, items, del, update);
        } catch (...) {
            // The closing hook also runs when an exception passes through, with -1 and its answer
            // ignored, before SaveObjects turns the exception into a result.
            insert.Prepared = update.Prepared = del.Prepared = false;
            DoAfterSaveObjects(-1, current, progress, params, items);
            throw;
        }
        insert.Prepared = update.Prepared = del.Prepared = false;
        // The hook's answer replaces the result, so an override can still fail a save whose rows
        // were all written, and SaveObjects then does not commit.
        result = DoAfterSaveObjects(result, current, progress, params, items);
    }
    if (result != 0) return result;
    NoteIncomeWrite();
    DataSaved = true;
    // The figures of an import are reported with the first save that succeeds after it. A failed
    // save returns above and leaves them pending for the next try. The save time ends here, so it
    // does not contain the commit.
    if (ImportPending) {
        ImportPending = false;
        if (auto rdcj = svcbase::GetRDCJManager()) {
            nlohmann::json j = {{"type", "import"},
                                {"excelCount", ImportRowCount},
                                {"checkedCount", ImportItemCount},
                                {"saveCount", items ? items->GetCount() : 0},
                                {"CheckTime", ImportMillis},
                                {"saveTime", SaveMillisSince(start)}};
            rdcj->Record("import", j.dump(), 0);
        }
    }
    return 0;
}

// Looks at all rows before answering, so that one report names every refused row, each with the
// first reason that applies. The months of the rows are collected on the way for
// RefuseDeclaredMonths. One refused row is enough to answer -1.
int TTaxItemManager::CheckSaveRows(svc::ITaxItems* items, const std::string& type, std::set<std::string>& months) {
    const int agent = CurKjywrid();
    std::string refused;
    EachSaveRow(items, [&](svc::ITaxItem* item) {
        const std::string sdyf = item->GetSDYF();
        months.insert(sdyf);
        std::string why;
        // The tests run from the owner to the amounts and stop at the first hit. Negative amounts
        // do not matter for DELETE, so such rows can still be removed. The smaller of the two
        // amounts is shown: with 500 and -20 the text says "-20.00", the value that caused the
        // refusal.
        if (item->GetKJYWRID() != agent)
            why = svcbase::Format("属于扣缴义务人[%d]，不是当前扣缴义务人[%d]的数据", item->GetKJYWRID(), agent);
        else if (!TaxIsIncomeMonth(sdyf))
            why = "所得月份[" + sdyf + "]不是有效的所得月份（YYYYMM）";
        else if (!AcceptAnyItemCode() && !HasSDXM(item->GetSDXM()))
            why = "所得项目[" + item->GetSDXM() + "]不属于[" + GetSDXMName() + "]";
        else if (type != "DELETE" && (item->GetSRE_CJ() < winsys::Currency() || item->GetSRE() < winsys::Currency()))
            why = "收入额[" + std::min(item->GetSRE_CJ(), item->GetSRE()).ToString(2) + "]不能为负数";
        if (!why.empty()) refused += tim::RefusedRowLine(item, why);
    });
    if (refused.empty()) return 0;
    tim::RefuseBatch(LastError.get(), refused);
    return -1;
}

// The set is taken by value because month is added to it. Months are tested in ascending order and
// the first declared one is reported, even if others are declared too.
int TTaxItemManager::RefuseDeclaredMonths(std::set<std::string> months, const std::string& month) {
    if (!month.empty()) months.insert(month);
    for (const auto& m : months) {
        if (!MonthDeclared(m)) continue;
        LastError->SetError(svc::err::kMessage, "您本月[" + m + "]数据已经申报，不能修改明细数据！");
        return -1;
    }
    return 0;
}

// Chooses the statement for the batch, builds the SQL and gives each row its own save type as a
// tag. DoBeforeSaveObject reads that tag later, so this must have run over the same list before
// DoSaveObjectsByList.
int TTaxItemManager::DoBeforeSaveObjects(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                         const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                                         TSaveCommand& update) {
    try {
        LastError->Clear();
        std::string type = tim::Param(params, "SAVETYPE");
        if (type.empty()) {
            LastError->SetError(2002010, "保存数据出错，未设置保存类型[SAVETYPE]参数！");
            return -1;
        }
        if (type == "INSERT") current = &insert;
        else if (type == "UPDATE") current = &update;
        else if (type == "DELETE") current = &del;
        else if (type == "DELFFYF" || type == "DELETEBySJLY") {
            // Month deletions build their own SQL, so no statement is prepared for them.
            current = &del;
            return 0;
        } else {
            LastError->SetErrorFmt(2002009, "设置保存数据集出错，不支持的保存类型参数[%s]！", {type});
            return -1;
        }
        // All three statements are built whatever the type, since the statement is chosen again
        // for each row and an INSERT batch may also need the update.
        if (DoGetInsertSQL(insert.SQL, params) != 0 || DoGetUpdateSQL(update.SQL, params) != 0 ||
            DoGetDeleteSQL(del.SQL, params) != 0)
            return -1;
        TKeyList keys;
        // Stored keys matter only to an INSERT into a list that wants unique rows. For other saves
        // keys stays empty and each row keeps the type of the batch.
        bool filter = type == "INSERT" && items->GetIsUnique();
        if (filter && CreateSaveFilter(keys, progress, params) != 0) return -1;
        EachSaveRow(items, [&](svc::ITaxItem* item) {
            // A month without stored rows has no keys to look up.
            const std::string& rowType =
                type != "INSERT" ? type : !keys.empty() && keys.count(item->GetUniqueKey()) ? kUpdate : kInsert;
            // The result tag is emptied so that the "1" of an earlier save does not stay on a row
            // that fails this time.
            SetTags(item, {{kTaxTagSaveType, rowType}, {kTaxTagSaveResult, ""}});
        });
        SavePrepare(insert);
        SavePrepare(update);
        SavePrepare(del);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoBeforeSaveObjects", e);
    }
}

// Points current at the statement the row's own tag names, not at the one of the batch. A row
// without the tag is refused with an error.
int TTaxItemManager::DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                        const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                                        TSaveCommand& update) {
    (void)progress, (void)params;
    LastError->Clear();
    std::string type = item->GetTagParam(kTaxTagSaveType);
    if (type == "INSERT") current = &insert;
    else if (type == "UPDATE") current = &update;
    else if (type == "DELETE") current = &del;
    else {
        LastError->SetErrorFmt(2002009, "设置保存数据集出错，不支持的保存类型参数[%s]！", {type});
        return -1;
    }
    return 0;
}

// Default hook after one row: it hands the result through. An override that answers something else
// decides whether the row counts as saved.
int TTaxItemManager::DoAfterSaveObject(int result, TSaveCommand* current, svc::IProgressView* progress,
                                       const std::string& params, svc::ITaxItem* item) {
    (void)current, (void)progress, (void)params, (void)item;
    return result;
}

// Default hook after the whole batch, which keeps the result as it is. It receives -1 when the
// save ended in an exception.
int TTaxItemManager::DoAfterSaveObjects(int result, TSaveCommand* current, svc::IProgressView* progress,
                                        const std::string& params, svc::ITaxItems* items) {
    (void)current, (void)progress, (void)params, (void)items;
    return result;
}

// Writes the rows one by one. A row that fails does not stop the others and does not fail the
// save: the answer is still 0, the good rows are committed and the failure shows in the report and
// in the missing "1" of the row's result tag. Callers that need to know about single rows must
// look there.
int TTaxItemManager::DoSaveObjectsByList(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                         const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                                         TSaveCommand& update) {
    try {
        std::string type = tim::Param(params, "SAVETYPE");
        std::string word = type == "INSERT" ? "新增" : type == "UPDATE" ? "更新" : type == "DELETE" ? "删除" : "";
        if (word.empty()) {
            LastError->SetErrorFmt(2002009, "设置保存数据集出错，不支持的保存类型参数[%s]！", {type});
            return -1;
        }
        int n = items ? items->GetCount() : 0;
        if (n == 0) {
            LastError->SetError(svc::err::kMessage, "没有可处理的数据！");
            return 6;
        }
        std::string report = tim::kReportRule + "\r\n" + GetSDXMName() + " 保存信息\r\n" + tim::kReportRule;
        // One parameter holder serves all rows; it lives outside the loop so that it can be
        // reused.
        TSaveParams saveParams;
        progress->Show("", n - 1, "进度");
        int inserted = 0, updated = 0, deleted = 0;
        std::string line;
        for (int i = 0; i < n; ++i) {
            // The view is refreshed for the first row, each hundredth after it and the last: for
            // 250 rows at i = 0, 100, 200 and 249.
            if (i % 100 == 0 || i == n - 1) {
                progress->SetPosition(i);
                progress->SetCaption(svcbase::Format("正在保存[%d/%d]，请稍等", i + 1, n));
            }
            auto item = items->GetTaxItem(i);
            // The report line of a row that fails: the person, then why. The
            // person's part is put in front only then, not for every row.
            line.clear();
            std::string itemType;
            int r = -1;
            if (DoBeforeSaveObject(current, insert, progress, params, item.get(), del, update) != 0) {
                line += LastError->GetErrorMsg();
            } else {
                // The action word of this item (an INSERT of a known key runs
                // the update): the statement its save type chose.
                itemType = current->Type;
                if (DoSetSQLParams(*current, item.get(), line, saveParams) != 0) {
                    line += LastError->GetErrorMsg();
                } else if (!current->Command->Execute()) {
                    line += std::string(itemType == "INSERT" ? "新增" : itemType == "UPDATE" ? "更新" : "删除") + "出错:" +
                            current->Command->GetLastError();
                } else if (itemType != "INSERT" && current->Command->RowsAffected() == 0) {
                    // Nothing matched the row's key (a row gone meanwhile, or
                    // a key column left empty): nothing was written.
                    line += std::string(itemType == "UPDATE" ? "更新" : "删除") + "出错:数据库中没有找到这条数据。";
                } else {
                    r = 0;
                }
                // The hook also runs for a row whose statement failed, then with -1. It does not
                // run when DoBeforeSaveObject refused the row.
                int final = DoAfterSaveObject(r, current, progress, params, item.get());
                // The hook's reason replaces the line only when the hook
                // failed a written item; a failed execute keeps its action
                // word and the database's text.
                if (final != 0 && r == 0) line = LastError->GetErrorMsg();
                r = final;
            }
            if (r == 0) {
                SetSavedTags(item.get());
                // Counted by the statement that ran, not by the type of the batch: an INSERT of 10
                // rows with 3 known keys gives 7 inserted and 3 updated.
                if (itemType == "INSERT") ++inserted;
                else if (itemType == "UPDATE") ++updated;
                else ++deleted;
            } else {
                report += "\r\n纳税人[" + item->GetXM() + "]：" + line;
            }
        }
        // The progress stays up until the save's transaction is committed.
        CloseAfterCommit = true;
        report += "\r\n" + tim::kReportRule + "\r\n" +
                  svcbase::Format("共处理[%d]条信息，其中新增[%d]条，修改[%d]条，删除[%d]条。", n, inserted, updated, deleted) +
                  "\r\n" + tim::kReportRule + "\r\n";
        globalvars::GetGlobalVars()->WriteDKDJLog(
            svcbase::Format("所得月份[%s]所得项目[%s]：共导入[%d]条]信息，其中新增[%d]条，修改[%d]条，删除[%d]条。", CurSdyf(),
                            GetSDXMName(), n, inserted, updated, deleted));
        WriteReportFile(report);
        // The status is left alone when nothing was written. Any text in the UpdateSBStatus
        // parameter suppresses the update, even "0", because only its emptiness is tested.
        if (inserted + updated + deleted > 0 && tim::Param(params, "UpdateSBStatus").empty() && tim::DeclaresHere())
            globalvars::GetSBInfo()->UpdateSBStatus(GetSDXMListText(), GetBBLB(), "");
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSaveObjectsByList", e);
    }
}

// Collects the keys of the rows stored for the current company, month and CBBZ. Each key must be
// spelled exactly as GetUniqueKey of an item spells it, since DoBeforeSaveObjects compares the two
// as text. A difference in column order, separator or date form would turn updates into inserts.
int TTaxItemManager::CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) {
    try {
        // Any text in SAVEBG switches to the other table; XZCS is read only then.
        bool bg = !tim::Param(params, "SAVEBG").empty();
        std::string xzcs = bg ? tim::Param(params, "XZCS") : std::string();
        // The constant in front lets each column be added with a leading comma and keeps the
        // statement valid when no column is unique. It is field 0 of the result, so the keys are
        // built from field 1 on.
        std::string select = "1";
        std::vector<int> dateCols;
        for (int i = 0; i < ColumnInfos->GetCount(); ++i) {
            auto c = ColumnInfos->GetItem(i);
            if (!c->GetIsUnique() || c->GetFieldName().empty()) continue;
            select += "," + c->GetFieldName();
        }
        dormath::Params p{static_cast<int64_t>(CurKjywrid()), CurSdyf(), static_cast<int64_t>(CurCbbz())};
        std::string sql = "SELECT " + select + " FROM " + (bg ? GetBGTableName() : GetTableName()) +
                          " WHERE KJYWRID=? AND SDYF=? AND CBBZ=? ";
        if (!xzcs.empty()) {
            sql += "AND XZCS=?";
            p.emplace_back(xzcs);
        }
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        int rows = q->RecordCount();
        if (progress) progress->Show("正在加载保存过滤器", rows, "进度");
        keys.clear();
        keys.reserve(static_cast<size_t>(rows));
        int row = 0;
        for (; !q->Eof(); q->Next()) {
            ++row;
            if (progress) {
                progress->SetPosition(row);
                progress->SetCaption(svcbase::Format("正在加载保存过滤器[%d/%d]", row, rows));
            }
            auto f = q->GetFields();
            std::string key;
            for (int i = 1; i < f->Count(); ++i) {
                if (i > 1) key += "_";
                // Every part goes through KeyDate, which changes date texts only. The fields "A1"
                // and "2024-03-01 00:00:00" give the key "A1_20240301".
                key += tim::KeyDate(f->GetField(i)->AsString());
            }
            keys.insert(std::move(key));
        }
        if (progress) progress->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("CreateSaveFilter", e);
    }
}

// Deletes a month by SQL alone, within the transaction SaveObjects opened. The command passed in
// is not used, so it makes no difference that CANCELFFYF hands over an unprepared one. The range
// limits the deletion to rows with SJLY between two integers; an empty text or one of spaces means
// no limit.
int TTaxItemManager::DoDeleteObjectsBySDYF(TSaveCommand* current, const std::string& month,
                                           svc::IProgressView* progress, const std::string& params,
                                           const std::string& sjlyRange) {
    (void)current, (void)params;
    try {
        LastError->Clear();
        if (month.empty()) {
            LastError->SetError(svc::err::kMessage, "清除整月数据的所得月份不能为空！");
            return -1;
        }
        std::string table = GetTableName();
        if (table.empty()) {
            LastError->SetError(svc::err::kMessage, "清除整月数据的表名不能为空！");
            return -1;
        }
        std::string rangeClause;
        dormath::Params rangeParams;
        std::string r = sjlyRange;
        r.erase(0, r.find_first_not_of(' '));
        if (!r.empty()) {
            // "3,7" deletes the rows with SJLY from 3 to 7, both included. A text without a comma
            // leaves last empty, which is no integer, so it is refused instead of being read as a
            // single value.
            size_t comma = r.find(',');
            std::string first = r.substr(0, comma), last = comma == std::string::npos ? std::string() : r.substr(comma + 1);
            // stoll stops at the first character it cannot use, so the comparison with the length
            // is what refuses "7x". Empty and overflowing texts make it throw, which also counts
            // as no integer.
            auto whole = [](const std::string& t, int64_t& v) {
                try {
                    size_t used = 0;
                    v = std::stoll(t, &used);
                    return used == t.size();
                } catch (const std::exception&) {
                    return false;
                }
            };
            int64_t a = 0, b = 0;
            if (!whole(first, a) || !whole(last, b)) {
                LastError->SetError(svc::err::kMessage, "数据来源不是整数！");
                return -1;
            }
            rangeClause = " and SJLY>=? AND SJLY<=?";
            rangeParams = {a, b};
        }
        auto con = tim::Connection();
        int kjywrid = CurKjywrid();
        int64_t cbbz = CurCbbz();
        progress->Show(svcbase::Format("正在清除[%s]月份数据", month), 100, "进度");
        progress->SetPosition(0);
        // The blocks are ranges of the table's row key; a table without one
        // goes in one statement by the company's code.
        const std::string rowKey = GetRowIDField(table);
        if (rowKey.empty()) {
            dormath::Params dp{CurKjywrbm(), month, cbbz};
            dp.insert(dp.end(), rangeParams.begin(), rangeParams.end());
            if (!con->NewCommand()->ExecSQL(
                    "DELETE FROM " + table + " WHERE KJYWRBM=? AND SDYF=? AND CBBZ=? " + rangeClause, dp)) {
                LastError->SetError(svc::err::kMessage, "删除[" + table + "]表数据时出错！");
                return -1;
            }
            progress->Close();
            AfterMonthDeleted(month);
            return 0;
        }
        int blockSize = globalvars::GetSysConfig()->GetBlockSize();
        // A block size below 1 would break the division and the loop further down, so 2000 stands
        // in for it.
        if (blockSize < 1) blockSize = 2000;
        // The three values must be in place before SaveCodeClause appends the codes, because the
        // clause follows them in the statement.
        dormath::Params cp{static_cast<int64_t>(kjywrid), month, cbbz};
        std::string codeClause = SaveCodeClause(SDXMList, cp);
        auto q = con->NewQuery();
        if (!q->OpenSQL("SELECT max(" + rowKey + ") as max_id, min(" + rowKey + ") as min_id, count(*) as count1 FROM " +
                            table + " WHERE KJYWRID=? and SDYF=? and CBBZ=?" + codeClause,
                        cp)) {
            LastError->SetError(svc::err::kMessage, "查询[" + table + "]表数据时出错！");
            return -1;
        }
        progress->SetPosition(10);
        auto f = q->GetFields();
        int64_t count = f->FieldByName("count1")->AsInteger();
        // Without rows the maximum and minimum are NULL, so the method has to leave before they
        // are read as numbers.
        if (count == 0) return 0;
        int64_t maxId = f->FieldByName("max_id")->AsInteger();
        int64_t minId = f->FieldByName("min_id")->AsInteger();
        // Rounding up makes sure the last block reaches the highest key. For keys 101 to 5100 and
        // a block size of 2000 the span is 5000 and there are 3 blocks. lower starts at 100
        // because the statement asks for keys greater than it.
        int64_t span = maxId + 1 - minId;
        int64_t blocks = (span + blockSize - 1) / blockSize;
        int64_t lower = minId - 1;
        auto cmd = con->NewCommand();
        for (int64_t k = 1; k <= blocks; ++k) {
            // The blocks share the progress from 10 to 100: three of them start at 10, 40 and 70.
            progress->SetPosition(static_cast<int>(90.0 / static_cast<double>(blocks) * static_cast<double>(k - 1)) + 10);
            // With a lowest key of 101 and a size of 2000 the upper ends are 2101, 4101 and 6101.
            // Each block starts after the end of the one before, so no key is skipped or deleted
            // twice.
            int64_t upper = k * blockSize + minId;
            // The values must follow the question marks: company, key bounds, month, CBBZ, then
            // the item codes and last the range.
            dormath::Params dp{static_cast<int64_t>(kjywrid), lower, upper, month, cbbz};
            std::string clause = SaveCodeClause(SDXMList, dp);
            dp.insert(dp.end(), rangeParams.begin(), rangeParams.end());
            if (!cmd->ExecSQL("DELETE FROM " + table + " WHERE KJYWRID=? and " + rowKey + ">? and " + rowKey +
                                  "<=? and SDYF=? and CBBZ=?" + clause + rangeClause,
                              dp)) {
                // The first block that fails ends the deletion. The blocks before it are not
                // committed by this save, because the -1 keeps SaveObjects from committing.
                LastError->SetError(svc::err::kMessage,
                                    svcbase::Format("分段删除[%s]表ID为[%d-%d]间数据时出错！", table, lower, upper));
                return -1;
            }
            lower = upper;
        }
        progress->SetPosition(100);
        progress->Close();
        AfterMonthDeleted(month);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoDeleteObjectsBySDYF", e);
    }
}

// Follow-up of both ways of deleting a month. The log line is written in any case, the status only
// where the declaration is kept here.
void TTaxItemManager::AfterMonthDeleted(const std::string& month) {
    if (tim::DeclaresHere()) globalvars::GetSBInfo()->UpdateSBStatus(GetSDXMListText(), GetBBLB(), "");
    globalvars::GetGlobalVars()->WriteDKDJLog(
        svcbase::Format("所得月份[%s]所得项目[%s]：删除整月数据。", month, GetSDXMName()));
}

// Runs after the commit, so it handles its exceptions itself and drops the code of FailWith. An
// exception that got out would make SaveObjects report a failure for rows that are already stored.
// Without company data or a platform manager there is nobody to tell and it simply returns.
void TTaxItemManager::DoCloudAppendModifyRecord() {
    try {
        auto agent = globalvars::GetKjywrInfo();
        auto pm = globalvars::GetPlatformManager();
        if (!agent || !pm) return;
        pm->NotifyTableChange(GetTableName(), agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "SDYF",
                              CurSdyf());
    } catch (const std::exception& e) {
        FailWith("DoCloudAppendModifyRecord", e);
    }
}

}  // namespace tallyforge
