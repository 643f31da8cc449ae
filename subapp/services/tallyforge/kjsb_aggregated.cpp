// TTaxAggregatedManager: requests handed to the managed item managers, their
// messages collected into one report file, the wage-save handlers that keep
// the loaded one-off rows in step with a saved wage, and the month totals
// over all of them (each taxpayer counted once, every value bound).
#include "subapp/services/tallyforge/kjsb_aggregated.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>

#include "contracts/services/nsr_item.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_bonus_items.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_item_stock_annuity.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_service.h"
#include "subapp/services/tallyforge/tax_item_managers.h"
#include "subapp/services/tallyforge/tax_items.h"

namespace tallyforge {

namespace {

// The file a manager names with number 2, as UTF-8; the path itself when it
// cannot be read.
std::string AggReportFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path;
    // Binary mode keeps the GBK bytes as they are for the conversion. The extra parentheses stop
    // the line from being read as a function declaration.
    std::string gbk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return winsys::GbkToUtf8(gbk);
}

// Builds the inside of an IN list and appends its values to params in the same step. Two values
// give "?,?" and two parameters, so it must be called exactly where the list stands in the
// statement.
std::string AggInMarks(const std::vector<std::string>& values, dormath::Params& params) {
    std::string marks;
    for (const auto& v : values) {
        marks += marks.empty() ? "?" : ",?";
        params.emplace_back(v);
    }
    // "IN ()" is not standard SQL, while "IN (NULL)" is valid and matches no row.
    return marks.empty() ? "NULL" : marks;
}

}  // namespace

const svcbase::PropList& TTaxAggregatedManager::StaticProps() { return Inherited::StaticProps(); }

TTaxAggregatedManager::TTaxAggregatedManager() : managers_(new TTaxItemManagers()) {}

// Remembers the last manager found, because lists tend to hold runs of the same income item. The
// code is tested again on each call, so a different item leads to a new search, and a failed
// search leaves nothing remembered.
svc::Ref<svc::ITaxItemManager> TTaxAggregatedManager::FindManagerBySDXM(const std::string& code) {
    if (lastFound_ && lastFound_->HasSDXM(code)) return lastFound_;
    lastFound_ = managers_->GetItemBySDXM(code);
    return lastFound_;
}

bool TTaxAggregatedManager::ManagerHasData(svc::ITaxItemManager* m, const std::string& first, const std::string& last) {
    return globalvars::GetSBInfo()->CheckHasSBData(first, last, m->GetBBLB(), m->GetSDXMText());
}

// Takes over one manager's message, if it has one, for the common report.
void TTaxAggregatedManager::CollectMessage(std::vector<std::string>& lines, svc::ITaxItemManager* m) {
    auto e = m->GetLastError();
    if (!e) return;
    // With this error code the message is the path of a report file, so its content is read. This
    // has to come before the file is dropped below.
    std::string text = e->GetErrorCode() == svc::err::kReportFile ? AggReportFileText(e->GetErrorMsg()) : e->GetErrorMsg();
    // Its text goes on in this manager's own report.
    svcbase::DropReportFile(e.get());
    if (text.empty()) return;
    // An empty entry gives a blank line between the messages of two managers.
    if (!lines.empty()) lines.emplace_back();
    lines.push_back(text);
}

// Without messages no report file is written.
void TTaxAggregatedManager::StoreMessages(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    WriteReportFile(text);
}

// Common end of the save, import and column-change passes. It hands the given result back
// unchanged, whether or not the report could be written.
int TTaxAggregatedManager::FinishPass(int result, const std::vector<std::string>& lines, const char* routine,
                                      svc::IProgressView* progress) {
    if (result == 0) {
        // Cleared before the messages are stored, so that nothing the report writing leaves in
        // LastError is wiped again.
        LastError->Clear();
        MarkTotalsDirty();
    }
    // The managers' messages go to the report file whatever the outcome.
    try {
        StoreMessages(lines);
    } catch (const std::exception& e) {
        // A report that cannot be written is only logged; the data work is already finished and
        // its result still stands.
        svcbase::LogMessage(std::string("[TTaxAggregatedManager.") + routine + "]" + e.what());
    }
    progress->Close();
    return result;
}

int TTaxAggregatedManager::Init(int flag) {
    svcbase::MethodTrace trace("TTaxAggregatedManager.Init");
    try {
        // The managers append to one plain list of the report's own.
        QueryItems = svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(CreateTaxItems().get()));
        // The report's own part is set up first. The first manager that fails ends the loop, and
        // its error is copied because callers ask this object for the reason.
        int r = TTaxItemManager::Init(flag);
        if (r != 0) return r;
        for (int i = 0; i < managers_->GetCount(); ++i) {
            auto m = managers_->GetItem(i);
            if (int mr = m->Init(flag); mr != 0) {
                LastError->Assign(m->GetLastError().get());
                return mr;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("Init", e);
    }
}

int TTaxAggregatedManager::DoLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                                         svc::IProgressView* progress, svc::ITaxQueryCondition* condition,
                                         bool attachNsr) {
    (void)errorItems, (void)attachNsr;
    svcbase::MethodTrace trace("TTaxAggregatedManager.DoLoadObjects");
    try {
        const int count = managers_->GetCount();
        if (count == 0) return -1;
        // Gives each manager an equal share of the bar. Three managers get 0 to 33, 33 to 67 and
        // 67 to 100; a skipped manager's share simply stays empty.
        const double step = 100.0 / count;
        // Cleared once here, since the managers are called with false and append to the same list.
        if (clearFirst && items) items->Clear();
        svc::Ref<svc::ITaxQueryCondition> cond(condition);
        // Without a condition a new one is created, as its item and month range are read below in
        // any case.
        if (!cond) cond = CreateQueryCondition();
        progress->Show("正在加载数据", 100, "进度");
        const std::string code = cond->GetSDXM();
        for (int i = 0; i < count; ++i) {
            auto m = managers_->GetItem(i);
            // A condition that names an income item limits the pass to the managers that handle
            // it.
            if (!code.empty() && !m->HasSDXM(code)) continue;
            // Managers without filing data in the range of months are not asked to load.
            if (!ManagerHasData(m.get(), cond->GetSDYF_Q(), cond->GetSDYF_Z())) continue;
            progress->SetProgressRange(static_cast<int>(std::lround(i * step)), static_cast<int>(std::lround((i + 1) * step)));
            int r = m->LoadObjects(items, false, cond.get(), progress);
            // Ends the stage before the result is tested, so the range set above is closed on
            // failure too.
            progress->EndProgressStage();
            if (r != 0) {
                LastError->Assign(m->GetLastError().get());
                progress->Close();
                return r;
            }
        }
        progress->Close();
        // The loaded rows have changed, so totals worked out earlier no longer hold.
        MarkTotalsDirty();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoLoadObjects", e);
    }
}

int TTaxAggregatedManager::DoLoadErrorObjects(svc::ITaxItems* items, svc::ITaxQueryCondition* condition,
                                              svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxAggregatedManager.DoLoadErrorObjects");
    try {
        const int count = managers_->GetCount();
        if (count == 0) return -1;
        const double step = 100.0 / count;
        progress->Show("正在检查错误数据", 100, "进度");
        for (int i = 0; i < count; ++i) {
            auto m = managers_->GetItem(i);
            auto* tm = dynamic_cast<TTaxItemManager*>(m.get());
            progress->SetProgressRange(static_cast<int>(std::lround(i * step)), static_cast<int>(std::lround((i + 1) * step)));
            // The condition can be passed on only to a manager of this code's own class. Any other
            // is reached through the interface call, which gets 0 in its place.
            int r = tm ? tm->LoadErrorObjects(items, condition, progress) : m->LoadErrorObjects(items, 0, progress);
            progress->EndProgressStage();
            if (r != 0) {
                LastError->Assign(m->GetLastError().get());
                progress->Close();
                return r;
            }
        }
        progress->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoLoadErrorObjects", e);
    }
}

// Checks that each row has a manager, then gives every manager its own part of the rows. Messages
// are gathered on the way and written by FinishPass, also after a failure or an exception.
int TTaxAggregatedManager::DoSaveObjects(svc::ITaxItems* items, const std::string& params,
                                         svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxAggregatedManager.DoSaveObjects");
    std::vector<std::string> lines;
    int result = 0;
    try {
        LastError->Clear();
        // A row no managed manager takes would be left unsaved: the batch
        // is refused before anything is written.
        std::string refused;
        // Runs through the whole batch before stopping, so the clerk sees all refused rows at
        // once. A null list skips the check, and the managers then get empty lists.
        for (int k = 0; items && k < items->GetCount(); ++k) {
            auto item = items->GetTaxItem(k);
            if (!managers_->GetItemBySDXM(item->GetSDXM()))
                refused += tim::RefusedRowLine(item.get(), "所得项目[" + item->GetSDXM() + "]不属于[" + GetSDXMName() + "]");
        }
        if (!refused.empty()) {
            tim::RefuseBatch(LastError.get(), refused);
            return -1;
        }
        progress->Show("正在保存数据", 100, "进度");
        // The last manager added saves first.
        for (int i = managers_->GetCount() - 1; i >= 0; --i) {
            auto m = managers_->GetItem(i);
            // Each manager gets a list of its own with only the rows it handles; the caller's list
            // stays as it is.
            auto own = m->CreateTaxItems();
            if (items) {
                progress->SetCaption("正在检索[" + m->GetSDXMName() + "]数据");
                for (int k = 0; k < items->GetCount(); ++k) {
                    auto item = items->GetTaxItem(k);
                    if (m->HasSDXM(item->GetSDXM())) own->AddTaxItem(item.get());
                }
            }
            progress->SetCaption("正在保存[" + m->GetSDXMName() + "]数据");
            // A wage manager runs this manager's handlers while it saves, and
            // gets its own back afterwards, also after an exception.
            auto events = svc::QueryIntf<svc::ITaxManagerEvents>(m.get());
            // The destructor runs at the end of each turn, also on break, and before the catch
            // below is entered. The saved handlers are thus back in place before the next manager
            // installs its own.
            struct Restore {
                TTaxAggregatedManager* self;
                svc::ITaxManagerEvents* events;
                ~Restore() {
                    if (events) self->RestoreWageEvents(events);
                }
            } restore{this, events.get()};
            // Only a manager that offers the events interface takes part; for the others events is
            // empty and the guard does nothing.
            if (events) InstallWageEvents(events.get());
            int r = m->SaveObjects(own.get(), params, progress);
            // A result of 6 adds no message and does not end the loop. Any other result has its
            // message collected, so a manager that succeeded can still contribute one.
            if (r != 6) CollectMessage(lines, m.get());
            // The first failure ends the loop, so the managers that would come later are not
            // called.
            if (r != 0 && r != 6) {
                result = -1;
                break;
            }
        }
    } catch (const std::exception& e) {
        result = FailWith("DoSaveObjects", e);
    }
    return FinishPass(result, lines, "DoSaveObjects", progress);
}

int TTaxAggregatedManager::DoImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                                                svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxAggregatedManager.DoImportFromPreMonth");
    std::vector<std::string> lines;
    int result = 0;
    try {
        LastError->Clear();
        progress->Show("正在从往月导入数据", 100, "进度");
        for (int i = 0; i < managers_->GetCount(); ++i) {
            auto m = managers_->GetItem(i);
            // Managers that answer false here are left out of the import.
            if (!m->GetReservedResult()) continue;
            progress->SetCaption("正在从[" + sourceMonth + "]月份导入[" + m->GetSDXMName() + "]数据");
            // The managers share the caller's target list, so the imported rows of different items
            // end up together.
            int r = m->ImportFromPreMonth(sourceMonth, option, target, progress);
            if (r != 6) CollectMessage(lines, m.get());
            if (r != 0 && r != 6) {
                svcbase::LogMessage("[" + m->GetSDXMName() + "]报表出错出错！");
                result = -1;
                break;
            }
        }
    } catch (const std::exception& e) {
        result = FailWith("DoImportFromPreMonth", e);
    }
    return FinishPass(result, lines, "DoImportFromPreMonth", progress);
}

// Applies one change to a column in each manager that has it. The column arrives as a caption of
// the combined report and is matched to the managers by property name.
int TTaxAggregatedManager::ModifyEntireColumn(svc::ITaxItems* items, const std::string& op,
                                              const std::string& caption, const std::string& operand,
                                              svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxAggregatedManager.ModifyEntireColumn");
    svc::Ref<svc::IProgressView> holder;
    progress = tim::ProgressOr(progress, holder);
    std::vector<std::string> lines;
    int result = 0;
    try {
        LastError->Clear();
        progress->Show("正在修改数据", 100, "进度");
        int own = ColumnInfos->IndexOfCaption(caption);
        // An unknown caption leaves prop empty. The loop then does not run and the pass ends with
        // 0 and no changes.
        std::string prop = own < 0 ? std::string() : ColumnInfos->GetItem(own)->GetPropName();
        for (int i = 0; !prop.empty() && i < managers_->GetCount(); ++i) {
            auto m = managers_->GetItem(i);
            auto cols = m->GetColumnInfos();
            // The same property can stand at another index in each manager, so the combined
            // report's index cannot be passed on.
            int index = cols ? cols->IndexOfPropName(prop) : -1;
            if (index < 0) continue;
            auto list = m->CreateTaxItems();
            if (items) {
                progress->SetCaption("正在检索[" + m->GetSDXMName() + "]数据");
                for (int k = 0; k < items->GetCount(); ++k) {
                    auto item = items->GetTaxItem(k);
                    // The row must have the property as well as belong to the manager.
                    if (item->HasProp(prop) && m->HasSDXM(item->GetSDXM())) list->AddTaxItem(item.get());
                }
                // Skips a manager none of the given rows belong to. With a null list this test is
                // not reached, and the manager is called with an empty list.
                if (list->GetCount() == 0) continue;
            }
            progress->SetCaption("正在修改[" + m->GetSDXMName() + "]数据");
            int r = m->ModifyEntireColumn(list.get(), index, progress, op, operand);
            if (r != 6) CollectMessage(lines, m.get());
            if (r != 0 && r != 6) {
                result = -1;
                break;
            }
        }
    } catch (const std::exception& e) {
        result = FailWith("ModifyEntireColumn", e);
    }
    return FinishPass(result, lines, "ModifyEntireColumn", progress);
}

// ---- the wage-save handlers

void TTaxAggregatedManager::InstallWageEvents(svc::ITaxManagerEvents* events) {
    // The wage manager's own handlers are kept first, because the replacements call them as their
    // last step. There is one set of these fields, so an installation must be restored before the
    // next one.
    savedQNYCXJJ_ = events->GetOnUpdateBasicDataQNYCXJJ();
    savedNTBC_ = events->GetOnUpdateBasicDataNTBC();
    savedQYNJ_ = events->GetOnUpdateBasicDataQYNJ();
    // The lambda captures this object by pointer, so it must not stay in the wage manager after
    // this object is gone.
    events->SetOnUpdateBasicDataQNYCXJJ(
        [this](svc::ITaxItem* i, svc::ITaxItemManager* m, svc::Ref<svc::IErrorInfo>& e, const std::string& p) {
            return DoUpdateBasicDataQNYCXJJ(i, m, e, p);
        });
    events->SetOnUpdateBasicDataNTBC(
        [this](svc::ITaxItem* i, svc::ITaxItemManager* m, svc::Ref<svc::IErrorInfo>& e, const std::string& p) {
            return DoUpdateBasicDataNTBC(i, m, e, p);
        });
    events->SetOnUpdateBasicDataQYNJ(
        [this](svc::ITaxItem* i, svc::ITaxItemManager* m, svc::Ref<svc::IErrorInfo>& e, const std::string& p) {
            return DoUpdateBasicDataQYNJ(i, m, e, p);
        });
}

void TTaxAggregatedManager::RestoreWageEvents(svc::ITaxManagerEvents* events) {
    events->SetOnUpdateBasicDataQNYCXJJ(std::move(savedQNYCXJJ_));
    events->SetOnUpdateBasicDataNTBC(std::move(savedNTBC_));
    events->SetOnUpdateBasicDataQYNJ(std::move(savedQYNJ_));
    // A moved-from handler is not guaranteed to be empty, so the fields are reset. A later call
    // then finds no next handler rather than an undefined one.
    savedQNYCXJJ_ = savedNTBC_ = savedQYNJ_ = nullptr;
}

// While a wage is saved, brings the taxpayer's loaded row of the related item into line with it:
// find the row, update its basis from the wage, recalculate its tax, then call the wage manager's
// own handler. A failure ends the chain before that handler.
int TTaxAggregatedManager::UpdateLoadedRelatedRow(const char* code, bool (*isRelated)(svc::ITaxItem*),
                                                  const char* routine, svc::ITaxItem* wage,
                                                  svc::ITaxItemManager* caller, svc::Ref<svc::IErrorInfo>& error,
                                                  const std::string& params, const svc::TUpdateBasicDataEvent& next) {
    // Errors go to the caller's error object, which the wage save reports.
    auto fail = [&](svc::IErrorInfo* from, int32_t number, const std::string& text) {
        if (!error) return -1;
        if (from) error->Assign(from);
        else error->SetError(number, text);
        return -1;
    };
    try {
        LastError->Clear();
        auto loaded = GetTaxItems();
        // Looks among this report's loaded rows by taxpayer id and item code. No loaded list, no
        // wage or no match gives -1, and the work passes straight to the next handler.
        const int at = loaded && wage ? loaded->IndexOfNSRIDSDXM(wage->GetNSRID(), code, 0) : -1;
        if (at >= 0) {
            auto row = loaded->GetTaxItem(at);
            // The item code alone does not prove the row's type, so the expected interface is
            // tested before the row is changed.
            if (!isRelated(row.get()))
                return fail(nullptr, svc::err::kUnexpected,
                            std::string("[TTaxAggregatedManager.") + routine + "]所得项目[" + code + "]的明细不是该所得项目的数据。");
            auto tax = tallyforge::GetTaxService();
            auto related = tax ? tax->GetManagerBySDXM(code) : svc::Ref<svc::ITaxItemManager>();
            if (!related) return fail(nullptr, svc::err::kPrecondition, TaxManagerNotProvidedText(std::string("所得项目") + code));
            auto list = related->CreateTaxItems();
            // The wage being saved is the only entry, so the row is updated from the values in
            // memory.
            list->AddTaxItem(wage);
            if (row->UpdateBasicData(list.get(), related->GetSDXMName()) != 0) return fail(row->GetLastError().get(), 0, "");
            // Must follow UpdateBasicData, because the tax is calculated from the values just
            // updated.
            if (row->CalcTax(params) != 0) {
                // The taxpayer by id only: names stay out of the log.
                svcbase::LogMessage(svcbase::Format("纳税人[%s]算税不正确:%s", wage->GetNSRID(),
                                                    row->GetLastError()->GetErrorMsg()));
                return fail(row->GetLastError().get(), 0, "");
            }
        }
        // Installing replaced the wage manager's own handler, so it is called from here; if there
        // was none, the result is 0.
        return next ? next(wage, caller, error, params) : 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxAggregatedManager.") + routine + "]" + e.what());
        return fail(nullptr, svc::err::kUnexpected, std::string("TTaxAggregatedManager.") + routine + e.what());
    }
}

// This method and the two after it differ only in item code, expected row interface and saved
// handler: 0103, 0107 and 0110. The three must match, since a wrong interface would have correct
// rows refused.
int TTaxAggregatedManager::DoUpdateBasicDataQNYCXJJ(svc::ITaxItem* wage, svc::ITaxItemManager* caller,
                                                    svc::Ref<svc::IErrorInfo>& error, const std::string& params) {
    return UpdateLoadedRelatedRow(
        "0103", [](svc::ITaxItem* row) { return bool(svc::QueryIntf<svc::ITaxItemQNYCXJJ>(row)); },
        "DoUpdateBasicDataQNYCXJJ", wage, caller, error, params, savedQNYCXJJ_);
}

int TTaxAggregatedManager::DoUpdateBasicDataNTBC(svc::ITaxItem* wage, svc::ITaxItemManager* caller,
                                                 svc::Ref<svc::IErrorInfo>& error, const std::string& params) {
    return UpdateLoadedRelatedRow(
        "0107", [](svc::ITaxItem* row) { return bool(svc::QueryIntf<svc::ITaxItemNTYCXBC>(row)); },
        "DoUpdateBasicDataNTBC", wage, caller, error, params, savedNTBC_);
}

int TTaxAggregatedManager::DoUpdateBasicDataQYNJ(svc::ITaxItem* wage, svc::ITaxItemManager* caller,
                                                 svc::Ref<svc::IErrorInfo>& error, const std::string& params) {
    return UpdateLoadedRelatedRow(
        "0110", [](svc::ITaxItem* row) { return bool(svc::QueryIntf<svc::ITaxItemQYNJ>(row)); },
        "DoUpdateBasicDataQYNJ", wage, caller, error, params, savedQYNJ_);
}

// ---- one item, one responsible manager

int TTaxAggregatedManager::VerifyObject(svc::ITaxItem* item, std::string& caption, const std::string& params) {
    try {
        LastError->Clear();
        // A null item and an item without a manager end in the same error below.
        auto m = item ? FindManagerBySDXM(item->GetSDXM()) : svc::Ref<svc::ITaxItemManager>();
        if (!m) {
            LastError->SetError(svc::err::kMessage, "所得项目不能为空！");
            return -1;
        }
        int r = m->VerifyObject(item, caption, params);
        // Callers ask this object for the reason, so the responsible manager's error is copied.
        if (r != 0) LastError->Assign(m->GetLastError().get());
        return r;
    } catch (const std::exception& e) {
        return FailWith("VerifyObject", e);
    }
}

// Passes the item to its manager, which sets found. Without a manager found keeps the caller's
// value, so read it only after a result of 0.
int TTaxAggregatedManager::LoadExistData(svc::ITaxItem* item, bool& found) {
    try {
        LastError->Clear();
        auto m = item ? FindManagerBySDXM(item->GetSDXM()) : svc::Ref<svc::ITaxItemManager>();
        if (!m) {
            LastError->SetError(svc::err::kMessage, "所得项目不能为空！");
            return -1;
        }
        int r = m->LoadExistData(item, found);
        if (r != 0) LastError->Assign(m->GetLastError().get());
        return r;
    } catch (const std::exception& e) {
        return FailWith("LoadExistData", e);
    }
}

int TTaxAggregatedManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
    // Declared outside the try so that the catch can tell whether a manager had been found before
    // the exception.
    svc::Ref<svc::ITaxItemManager> m;
    try {
        LastError->Clear();
        m = item ? FindManagerBySDXM(item->GetSDXM()) : svc::Ref<svc::ITaxItemManager>();
        if (!m) {
            LastError->SetError(svc::err::kMessage, "所得项目不能为空！");
            return -1;
        }
        int r = m->UpdateTaxItemBasicData(item, data, flag);
        if (r != 0) LastError->Assign(m->GetLastError().get());
        // Marked on failure as well, because the manager may have changed the item before it gave
        // up.
        MarkTotalsDirty();
        return r;
    } catch (const std::exception& e) {
        if (m) MarkTotalsDirty();
        return FailWith("DoUpdateTaxItemBasicData", e);
    }
}

int TTaxAggregatedManager::UpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) {
    (void)reserved;
    try {
        LastError->Clear();
        auto m = item ? FindManagerBySDXM(item->GetSDXM()) : svc::Ref<svc::ITaxItemManager>();
        if (!m) {
            LastError->SetError(svc::err::kMessage, "所得项目不能为空！");
            return -1;
        }
        int r = m->UpdateNsrInfo(key, item, byId);
        if (r != 0) {
            LastError->Assign(m->GetLastError().get());
            return r;
        }
        // The item manager accepted the taxpayer; the report half must too.
        std::string field;
        auto nsr = item->GetNsrItem();
        // Here -1 comes without copying an error, since DoFilterNsr belongs to this object and not
        // to the item manager.
        if (DoFilterNsr(nsr.get(), field, item->GetSDYF()) != 0) return -1;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("UpdateNsrInfo", e);
    }
}

int TTaxAggregatedManager::GenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target,
                                                 svc::IProgressView* progress, const std::string& params) {
    try {
        LastError->Clear();
        // There is no item to take the code from, so it must come in params as SDXM; without it
        // the call is refused.
        const std::string code = tim::Param(params, "SDXM");
        auto m = code.empty() ? svc::Ref<svc::ITaxItemManager>() : FindManagerBySDXM(code);
        if (!m) {
            LastError->SetError(svc::err::kMessage, "所得项目不能为空！");
            return -1;
        }
        int r = m->GenerateZeroSRObjects(nsrs, target, progress, params);
        if (r != 0) LastError->Assign(m->GetLastError().get());
        // Rows may have been added to the target before a failure, so the totals are marked
        // whatever the result.
        MarkTotalsDirty();
        return r;
    } catch (const std::exception& e) {
        return FailWith("GenerateZeroSRObjects", e);
    }
}

// ---- totals

bool TTaxAggregatedManager::PrepareTotals(const std::string& month, const std::string& params,
                                          TKjsbTotalFilter& filter,
                                          std::vector<svc::Ref<svc::ITaxItemManager>>& managers) {
    // SQL text from a parameter string never reaches the database.
    if (!tim::Param(params, "TOTALQUERY").empty()) {
        LastError->SetError(svc::err::kMessage, "统计条件不能为SQL文本（TOTALQUERY）。");
        return false;
    }
    // Fills the filter whose ZZLX values AggMonthRows binds.
    DoPrepareTotalParams(filter);
    for (int i = 0; i < managers_->GetCount(); ++i) {
        auto m = managers_->GetItem(i);
        // Appends only managers with filing data in this one month, which saves a query for each
        // of the others.
        if (ManagerHasData(m.get(), month, month)) managers.push_back(m);
    }
    return true;
}

namespace {

// The rows of one manager in the month: "FROM <table> t, NSRJCXXZB n WHERE …".
std::string AggMonthRows(svc::ITaxItemManager* m, int64_t agent, const std::string& month,
                         const TKjsbTotalFilter& filter, dormath::Params& p) {
    std::string table = m->GetTableName();
    // The name is joined into the statement, so only capital letters, digits and underscores are
    // let through. Anything else throws, and the public total methods turn that into an error
    // result.
    for (char c : table)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) throw std::runtime_error("无效的表名[" + table + "]");
    std::string sql = " FROM " + table +
                      " t, NSRJCXXZB n WHERE t.KJYWRID=n.KJYWRID AND t.NSRID=n.NSRID AND t.KJYWRID=? AND t.SDYF=? "
                      "AND t.CBBZ=0";
    // Parameters are matched by position: agent, month, item codes, then ZZLX values. A new
    // condition needs its value added at the matching place.
    p.emplace_back(agent);
    p.emplace_back(month);
    std::vector<std::string> codes = winsys::Split(m->GetSDXMText(), ',', false);
    for (auto& c : codes) c = winsys::Trim(c);
    // Stray commas and blanks give empty parts: "0101, 0102," leaves two codes.
    std::erase_if(codes, [](const std::string& c) { return c.empty(); });
    // Two codes give "IN (?,?)" and bring the parameters to four. Without codes the condition is
    // left out, so the manager's whole table counts; the ZZLX filter below works the same way.
    if (!codes.empty()) sql += " AND t.SDXM IN (" + AggInMarks(codes, p) + ")";
    if (!filter.ZZLX.empty()) sql += " AND n.ZZLX IN (" + AggInMarks(filter.ZZLX, p) + ")";
    return sql;
}

}  // namespace

int TTaxAggregatedManager::GetTotalRS(const std::string& month, int& count, const std::string& params) {
    svcbase::MethodTrace trace("TTaxAggregatedManager.GetTotalRS");
    // Reset first because the managers' counts are added to it. After -1 it may hold part of the
    // sum, so use it only with a result of 0.
    count = 0;
    try {
        TKjsbTotalFilter filter;
        std::vector<svc::Ref<svc::ITaxItemManager>> ms;
        if (!PrepareTotals(month, params, filter, ms)) return -1;
        // Each manager counts its own persons: one with a wage and a labour income is two entries of
        // the report form. The report's own person count is taken from the declared rows.
        for (auto& m : ms) {
            dormath::Params p;
            const std::string rows = AggMonthRows(m.get(), CurKjywrid(), month, filter, p);
            auto q = tim::Connection()->NewQuery();
            // The inner DISTINCT counts a taxpayer once per manager, even with several rows in the
            // month.
            if (!q->OpenSQL("SELECT COUNT(*) FROM (SELECT DISTINCT t.NSRID" + rows + ") tmp", std::move(p))) {
                LastError->SetError(svc::err::kDatabase, "查询人数信息出错！");
                return -1;
            }
            if (!q->Eof()) count += static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetTotalRS", e);
    }
}

// Adds one column over the managers' month rows. The column name goes into the text unbound, so it
// must stay a fixed name from the code, as in the three callers below. It has no catch; the
// callers turn exceptions into errors under their own names.
int TTaxAggregatedManager::SumColumn(const char* column, const std::string& month, winsys::Currency& total,
                                     const std::string& params) {
    total = winsys::Currency();
    TKjsbTotalFilter filter;
    std::vector<svc::Ref<svc::ITaxItemManager>> ms;
    if (!PrepareTotals(month, params, filter, ms)) return -1;
    for (auto& m : ms) {
        dormath::Params p;
        // Adding 0.0 makes the database return a decimal number even where the column holds whole
        // numbers.
        std::string sql = std::string("SELECT SUM(t.") + column + ")+0.0" +
                          AggMonthRows(m.get(), CurKjywrid(), month, filter, p);
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, std::move(p))) {
            LastError->SetError(svc::err::kDatabase, "查询收入信息出错！");
            return -1;
        }
        // A month without matching rows gives NULL, which adding 0.0 does not change, so it is
        // skipped and counts as 0.
        if (!q->Eof() && !q->GetFields()->GetField(0)->IsNull()) total += q->GetFields()->GetField(0)->AsCurrency();
    }
    return 0;
}

// Like the two methods after it, fixes the column and reports exceptions under its own name. After
// a failure total may hold the sum of only some managers.
int TTaxAggregatedManager::GetTotalSRE(const std::string& month, winsys::Currency& total, const std::string& params) {
    try {
        return SumColumn("SRE", month, total, params);
    } catch (const std::exception& e) {
        return FailWith("GetTotalSRE", e);
    }
}

int TTaxAggregatedManager::GetTotalYNSE(const std::string& month, winsys::Currency& total, const std::string& params) {
    try {
        return SumColumn("YNSE", month, total, params);
    } catch (const std::exception& e) {
        return FailWith("GetTotalYNSE", e);
    }
}

int TTaxAggregatedManager::GetTotalSJYNSE(const std::string& month, winsys::Currency& total,
                                          const std::string& params) {
    try {
        return SumColumn("SJYNSE", month, total, params);
    } catch (const std::exception& e) {
        return FailWith("GetTotalSJYNSE", e);
    }
}

}  // namespace tallyforge
