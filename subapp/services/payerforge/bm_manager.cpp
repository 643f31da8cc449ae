// Departments: loading, codes, saves in one transaction, the unassigned
// department and the lookups of the tree.
#include "subapp/services/payerforge/bm_manager.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <vector>

#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/tax_nsr_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace payerforge {

// Keeps the departments of the current withholding agent in memory and in table BMXXB. Init fills
// items_ through LoadObjects, and the lookups and tree queries then read items_ rather than the
// table. AddBM, DeleteBM and XGBMSX write the row first, so a failed statement leaves the
// manager's list as it was. The tree has no child pointers: a department names its parent by code
// in SJBMID, and descendants are found by scanning the list. GetBMItemsNormal and GetSubBMItems
// each refill and return one list held by the manager, so a second call changes the list handed
// out by the first.
const svcbase::PropList& TBMItem::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TBMItem>(Inherited::StaticProps(), [](auto& b) {
        // XGBMSX passes "Name" and "SJBMID" to HasProp and SetPropTextByName, so those two names
        // must stay the same here and there.
        b.String("Code", &TBMItem::code_)
            .String("Name", &TBMItem::name_)
            .String("Note", &TBMItem::note_)
            .String("SJBMID", &TBMItem::sjbmid_);
    });
    return props;
}

const svcbase::PropList& TBMManager::StaticProps() { return Inherited::StaticProps(); }

namespace {

// Marks searched for inside the params text of SaveObjects; AddBM passes the insert mark itself.
constexpr const char* kBmInsert = "SAVETYPE=INSERT;";
constexpr const char* kBmUpdate = "SAVETYPE=UPDATE;";
constexpr const char* kBmDelete = "SAVETYPE=DELETE;";

// Throws rather than returning a default id, because the id is bound into the WHERE clause or the
// inserted row of the statements below. Callers with a try block turn the exception into -1.
int BmAgentId() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("未找到当前扣缴义务人。");
    return agent->GetKJYWRID();
}

bool BmAllDigits(const std::string& s) {
    // An empty text counts as not numeric, so VerifyObject rejects a department without a code.
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Six is a minimum width: 42 becomes "000042", while 1000000 keeps its seven digits.
std::string BmPadCode(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06lld", n);
    return buf;
}

// The taxpayer manager's working list holds a taxpayer of that department;
// no when there is no manager or it has not loaded its list yet.
bool BmWorkingListUses(const std::string& code) {
    static svc::ITaxNsrManager* cache = nullptr;   // owned by the factory
    try {
        auto manager = svcbase::GetService(cache, "创建纳税人管理接口失败！", svcbase::AccessorFailure::Log,
                                           "[TaxNsrManager]");
        // Without a manager or a list, items stays null and the count becomes 0, so the loop is
        // skipped and the answer is false.
        auto items = manager ? manager->GetNsrItems() : svc::Ref<svc::INsrItems>();
        for (int i = 0, n = items ? items->GetCount() : 0; i < n; ++i) {
            auto item = svc::QueryIntf<svc::INsrItem>(items->GetItem(i));
            if (item && item->GetBMID() == code) return true;
        }
    } catch (const std::exception& e) {
        // A failing taxpayer manager is logged and then counts as "not used", so GetBMItemsNormal
        // still returns its list.
        svcbase::LogMessage(std::string("[TBMManager.GetBMItemsNormal]") + e.what());
    }
    return false;
}

// The method name in brackets and the message, logged and kept as 1000001.
int BmFail(svc::IErrorInfo* error, const svcbase::MethodTrace& trace, const std::exception& e) {
    trace.Fail(e.what());
    if (error) error->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
    return -1;
}

}  // namespace

// ---- TBMItems ----

void* TBMItems::FindInterface(std::string_view iid) {
    // The own interface is tested first; other ids go on to the base list.
    if (svc::SameGuid(iid, svc::IBMItems::kIID)) return static_cast<svc::IBMItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IBMItem> TBMItems::GetBMItem(int index) { return svc::QueryIntf<svc::IBMItem>(GetItem(index)); }

// Compares interface pointers, not codes: a copy made by Assign is not found here, though
// IndexOfCode would find it.
int TBMItems::IndexOfBMItem(svc::IBMItem* item) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetBMItem(i).get() == item) return i;
    return -1;
}

int TBMItems::IndexOfCode(const std::string& code) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (auto d = GetBMItem(i); d && d->GetCode() == code) return i;
    return -1;
}

int TBMItems::IndexOfName(const std::string& name) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (auto d = GetBMItem(i); d && d->GetName() == name) return i;
    return -1;
}

// Gives the first entry whose parent has this code, which is one child at most; GetSubBMItems
// collects the whole branch.
int TBMItems::IndexOfSJBMID(const std::string& code) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (auto d = GetBMItem(i); d && d->GetSJBMID() == code) return i;
    return -1;
}

void TBMItems::AddBMItem(svc::IBMItem* item) { Add(item); }

void TBMItems::InsertBMItem(int index, svc::IBMItem* item) {
    // index may equal the count, which appends. The check comes before Add, so a bad index leaves
    // the list unchanged.
    if (index < 0 || index > GetCount()) throw std::out_of_range("TBMItems.InsertBMItem");
    Add(item);
    // Moves the appended entry down by neighbour swaps, which keeps the others in order. With
    // three entries and index 1, the new one lands at 3 and is swapped to 2 and then to 1.
    for (int i = GetCount() - 1; i > index; --i) Exchange(i, i - 1);
}

// Returns the position the entry had, or -1 when it was not in the list.
int TBMItems::RemoveBMItem(svc::IBMItem* item) {
    int i = IndexOfBMItem(item);
    if (i >= 0) Delete(i);
    return i;
}

// Fills the list with new TBMItem objects instead of sharing the source's entries. A null source
// leaves the list empty. An exception is logged and not passed on, so the list then holds the
// copies made up to that point.
void TBMItems::Assign(svc::IBMItems* source) {
    try {
        Clear();
        if (!source) return;
        for (int i = 0, n = source->GetCount(); i < n; ++i) {
            auto d = source->GetBMItem(i);
            if (!d) continue;
            svc::Ref<svc::IBMItem> copy(new TBMItem());
            copy->AssignFrom(d.get());
            Add(copy.get());
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TBMItems.Assign]") + e.what());
    }
}

// ---- TBMManager ----

TBMManager::TBMManager() {
    // The lists and the error object must exist before Init, because LoadObjects fills items_ and
    // reports a failed query through error_.
    items_ = NewBMItems();
    normal_ = NewBMItems();
    sub_ = NewBMItems();
    error_ = svcbase::CreateErrorInfo();
    try {
        // A failed load does not stop construction: the manager exists with an empty list, and
        // Init can be called again.
        Init(0, nullptr);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TBMManager.Create]") + e.what());
        if (error_) error_->SetError(svc::err::kUnexpected, std::string("[TBMManager.Create]") + e.what());
    }
}

// Never returns null, so callers can chain NewQuery or NewCommand directly; a missing connection
// arrives as an exception.
svc::Ref<svc::IDBMechanism> TBMManager::Connection() {
    auto con = globalvars::GetDKDJConnection();
    if (!con) throw std::runtime_error(svc::err::kDKDJConnectText);
    return con;
}

svc::Ref<svc::IBMItems> TBMManager::NewBMItems() {
    return svc::Ref<svc::IBMItems>(static_cast<svc::IBMItems*>(new TBMItems()));
}

svc::Ref<svc::IBMItem> TBMManager::NewBMItem() { return svc::Ref<svc::IBMItem>(new TBMItem()); }

// Names are not checked for uniqueness, so the first match in list order wins. An unknown name
// gives an empty text.
std::string TBMManager::GetCodeByName(const std::string& name) {
    int i = items_->IndexOfName(name);
    return i < 0 ? std::string() : items_->GetBMItem(i)->GetCode();
}

std::string TBMManager::GetNameByCode(const std::string& code) {
    int i = items_->IndexOfCode(code);
    return i < 0 ? std::string() : items_->GetBMItem(i)->GetName();
}

// Checks the code alone; the name and the parent code are not looked at. A null item fails with
// the same message as a bad code.
int TBMManager::VerifyObject(svc::IBMItem* item) {
    svcbase::MethodTrace trace("TBMManager.VerifyObject");
    if (!item || !BmAllDigits(item->GetCode())) {
        error_->SetError(svc::err::kMessage, "部门编码只能是由数字组成。");
        return -1;
    }
    return 0;
}

// A null list is created for the caller. With clear false the rows are appended to what is there,
// without a check for entries already loaded.
int TBMManager::LoadObjects(svc::Ref<svc::IBMItems>& list, bool clear, svc::IProgressView*) {
    svcbase::MethodTrace trace("TBMManager.LoadObjects");
    try {
        if (!list) list = NewBMItems();
        auto q = Connection()->NewQuery();
        if (!q->OpenSQL("SELECT BMID, BMMC, SJBMID FROM BMXXB WHERE KJYWRID = ? ORDER BY BMID ASC",
                        {int64_t(BmAgentId())})) {
            svcbase::DebugLog(q->GetLastError());
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
        // Cleared only after the query has opened, so a database error leaves the previous
        // departments in place.
        if (clear) list->Clear();
        for (; !q->Eof(); q->Next()) {
            auto fields = q->GetFields();   // the current row's values
            auto d = NewBMItem();
            d->SetCode(fields->FieldByName("BMID")->AsString());
            d->SetName(fields->FieldByName("BMMC")->AsString());
            d->SetSJBMID(fields->FieldByName("SJBMID")->AsString());
            list->AddBMItem(d.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return BmFail(error_.get(), trace, e);
    }
}

int TBMManager::Init(int, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TBMManager.Init");
    // Clears first, so calling Init again reloads the list instead of doubling it. The entries are
    // then new objects, and references taken earlier no longer belong to items_.
    return LoadObjects(items_, true, progress);
}

int TBMManager::Final() {
    svcbase::MethodTrace trace("TBMManager.Final");
    return 0;
}

std::string TBMManager::GetValidCode() {
    auto q = Connection()->NewQuery();
    // The unassigned department has a fixed code, which must not take part in the numbering of the
    // others.
    if (!q->OpenSQL("SELECT MAX(BMID) FROM BMXXB WHERE KJYWRID = ? AND BMID <> ?",
                    {int64_t(BmAgentId()), std::string(svc::kWFPBMCode)})) {
        svcbase::DebugLog(q->GetLastError());
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return {};
    }
    // MAX over no rows still yields one row, holding NULL, so Eof alone would not reveal an agent
    // without departments.
    std::string top = q->Eof() || q->GetFields()->GetField(0)->IsNull() ? std::string()
                                                                         : q->GetFields()->GetField(0)->AsString();
    // Makes the first department "000001". Otherwise a highest code of "000041" is parsed as 41
    // and gives "000042".
    if (top.empty()) top = "0";
    long long n = 0;
    int64_t parsed = 0;
    // A stored code that is no number throws here; AddBM catches it and returns -1.
    if (!winsys::TryStrToInt64(winsys::Trim(top), parsed))
        throw std::invalid_argument("'" + top + "' is not a valid integer value");
    n = parsed;
    return BmPadCode(n + 1);
}

int TBMManager::SaveObjects(svc::IBMItems* list, std::string& params, svc::IProgressView*) {
    svcbase::MethodTrace trace("TBMManager.SaveObjects");
    try {
        enum { kNone, kInsert, kUpdate, kDelete } kind = kNone;
        // The marks are tested in the order insert, update, delete, and the first one found
        // decides for the whole list.
        if (params.find(kBmInsert) != std::string::npos) kind = kInsert;
        else if (params.find(kBmUpdate) != std::string::npos) kind = kUpdate;
        else if (params.find(kBmDelete) != std::string::npos) kind = kDelete;
        if (kind == kNone) {
            svcbase::DebugLog("TBMManager.getSaveType。参数：" + params);
            return -1;
        }
        // A null list is a success with nothing to do, but only once params has named a valid
        // kind.
        if (!list) return 0;
        auto con = Connection();
        // Read once, so the rows of one transaction belong to the same agent.
        const int64_t agent = BmAgentId();
        // Declared after con and so destroyed before it, while the connection is still held.
        svcbase::TOwnedTransaction tx(con.get());
        auto cmd = con->NewCommand();
        std::vector<svc::Ref<svc::IBMItem>> done;
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            auto d = list->GetBMItem(i);
            if (!d) continue;
            bool ok = false;
            // An update writes the name only, with agent and code as the key; a changed parent
            // code is stored through XGBMSX.
            if (kind == kInsert)
                ok = cmd->ExecSQL("insert into bmxxb (kjywrid, bmmc, bmid, SJBMID) values (?, ?, ?, ?)",
                                  {agent, d->GetName(), d->GetCode(), d->GetSJBMID()});
            else if (kind == kUpdate)
                ok = cmd->ExecSQL("update bmxxb set bmmc = ? where kjywrid = ? and bmid = ?",
                                  {d->GetName(), agent, d->GetCode()});
            else
                ok = cmd->ExecSQL("delete from bmxxb where kjywrid = ? and bmid = ?", {agent, d->GetCode()});
            // The first failing row ends the save before Commit, and the list keeps its entries
            // even for a delete.
            if (!ok) {
                svcbase::DebugLog(cmd->GetLastError());
                error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
                return -1;
            }
            // Collected instead of removed at once, because the removal has to wait for Commit.
            // The references also keep the entries alive until then.
            done.push_back(d);
        }
        tx.Commit();
        // Deleted departments leave the list only once the rows are gone.
        if (kind == kDelete)
            for (auto& d : done) list->RemoveBMItem(d.get());
        return 0;
    } catch (const std::exception& e) {
        return BmFail(error_.get(), trace, e);
    }
}

int TBMManager::AddBM(const std::string& name) {
    // The created record is dropped from the caller's view; it stays reachable through items_.
    svc::Ref<svc::IBMItem> none;
    return AddBM(name, nullptr, none);
}

// A caller may pass a prepared item or a null reference to get a new one. Name, parent code and
// code are overwritten in either case, and may already be set when -1 is returned.
int TBMManager::AddBM(const std::string& name, svc::IBMItem* parent, svc::Ref<svc::IBMItem>& item) {
    svcbase::MethodTrace trace("TBMManager.AddBM");
    try {
        if (!item) item = NewBMItem();
        item->SetName(name);
        item->SetSJBMID(parent ? parent->GetCode() : std::string());
        // The name alone selects the fixed code, which is how AddWFPBM gets its department through
        // this method.
        std::string code = name == svc::kWFPBMName ? std::string(svc::kWFPBMCode) : GetValidCode();
        if (code.empty()) return -1;
        item->SetCode(code);
        // SaveObjects works on lists, so the single item is wrapped in a temporary one.
        auto one = NewBMItems();
        one->AddBMItem(item.get());
        std::string params = kBmInsert;
        // A department whose row was not written is not listed either.
        if (SaveObjects(one.get(), params, nullptr) != 0) return -1;
        items_->AddBMItem(item.get());
        return 0;
    } catch (const std::exception& e) {
        return BmFail(error_.get(), trace, e);
    }
}

// Can be called repeatedly: an unassigned department already in items_ is returned and no second
// row is inserted. On failure item is left untouched.
int TBMManager::AddWFPBM(svc::Ref<svc::IBMItem>& item) {
    svcbase::MethodTrace trace("TBMManager.AddWFPBM");
    int i = items_->IndexOfCode(svc::kWFPBMCode);
    if (i >= 0) {
        item = items_->GetBMItem(i);
        return 0;
    }
    svc::Ref<svc::IBMItem> added;
    if (AddBM(svc::kWFPBMName, nullptr, added) != 0) return -1;
    item = added;
    return 0;
}

int TBMManager::DeleteBM(svc::IBMItem* item) {
    svcbase::MethodTrace trace("TBMManager.DeleteBM");
    try {
        if (!item) return -1;
        // Matched by code, so a copy of the department serves as well as the listed object. A code
        // that is not listed returns -1 without touching the table.
        int i = items_->IndexOfCode(item->GetCode());
        if (i < 0) return -1;
        auto cmd = Connection()->NewCommand();
        if (!cmd->ExecSQL("DELETE FROM BMXXB WHERE BMID = ? AND KJYWRID = ?",
                          {item->GetCode(), int64_t(BmAgentId())})) {
            svcbase::DebugLog(cmd->GetLastError());
            return -1;
        }
        // The index found above is still valid, since nothing in between changes items_.
        items_->Delete(i);
        return 0;
    } catch (const std::exception& e) {
        return BmFail(error_.get(), trace, e);
    }
}

int TBMManager::XGBMSX(svc::IBMItem* item, const std::string& column, const std::string& value) {
    svcbase::MethodTrace trace("TBMManager.XGBMSX");
    try {
        if (!item) return -1;
        // Only the stored columns that a department property mirrors.
        std::string prop;
        // The column name is joined into the SQL text because a placeholder can stand only for a
        // value. These comparisons let just the two literals through.
        if (column == "BMMC") prop = "Name";
        else if (column == "SJBMID") prop = "SJBMID";
        else return -1;
        if (!item->HasProp(prop)) return -1;
        auto q = Connection()->NewCommand();
        if (!q->ExecSQL("UPDATE BMXXB SET " + column + " = ? WHERE BMID = ? AND KJYWRID = ?",
                        {value, item->GetCode(), int64_t(BmAgentId())})) {
            svcbase::DebugLog(q->GetLastError());
            return -1;
        }
        // Set after the row was written, so the record keeps its old value when the statement
        // fails.
        item->SetPropTextByName(prop, value);
        return 0;
    } catch (const std::exception& e) {
        return BmFail(error_.get(), trace, e);
    }
}

// An empty parent code is not enough: the unassigned department is created without a parent too
// and is excluded by its code.
bool TBMManager::IsRootBM(svc::IBMItem* item) {
    return item && item->GetSJBMID().empty() && item->GetCode() != svc::kWFPBMCode;
}

svc::Ref<svc::IBMItems> TBMManager::GetBMItemsNormal() {
    svcbase::MethodTrace trace("TBMManager.GetBMItemsNormal");
    normal_->Clear();
    svc::Ref<svc::IBMItem> unassigned;
    for (int i = 0, n = items_->GetCount(); i < n; ++i) {
        auto d = items_->GetBMItem(i);
        // Roots are left out, so an agent with nothing but a root department gets an empty list.
        if (!d || IsRootBM(d.get())) continue;
        if (d->GetCode() == svc::kWFPBMCode) unassigned = d;
        else normal_->AddBMItem(d.get());
    }
    // Added last whatever its place in items_, and only when a taxpayer in the working list
    // belongs to it.
    if (unassigned && BmWorkingListUses(svc::kWFPBMCode)) normal_->AddBMItem(unassigned.get());
    return normal_;
}

// The result includes the department itself. out is set even when nothing was found, and then -1
// comes with an empty list.
int TBMManager::GetSubBMItems(const std::string& code, svc::Ref<svc::IBMItems>& out) {
    svcbase::MethodTrace trace("TBMManager.GetSubBMItems");
    sub_->Clear();
    int at = items_->IndexOfCode(code);
    // For a root the whole of items_ is returned without following parent codes, so the unassigned
    // department is included.
    if (at >= 0 && IsRootBM(items_->GetBMItem(at).get())) {
        for (int i = 0, n = items_->GetCount(); i < n; ++i)
            if (auto d = items_->GetBMItem(i)) sub_->AddBMItem(d.get());
    } else {
        // Admits each record once. This also ends the walk when parent codes form a loop, because
        // a record already seen adds no further code.
        std::set<svc::IBMItem*> seen;
        std::vector<std::string> codes{code};
        // Works through the codes still to be expanded. If 000003 lies under 000002 and 000004
        // under 000003, asking for 000002 first adds 000002 and 000003; expanding 000003 then adds
        // 000004.
        while (!codes.empty()) {
            std::string c = codes.back();
            codes.pop_back();
            for (int i = 0, n = items_->GetCount(); i < n; ++i) {
                auto d = items_->GetBMItem(i);
                if (!d || (d->GetSJBMID() != c && d->GetCode() != c) || !seen.insert(d.get()).second) continue;
                sub_->AddBMItem(d.get());
                codes.push_back(d->GetCode());
            }
        }
    }
    out = sub_;
    return sub_->GetCount() > 0 ? 0 : -1;
}

}  // namespace payerforge
