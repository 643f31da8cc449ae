// Person categories of the current agent: load, save with the default flag
// in one transaction, clash checks, and the standard categories made once.
#include "subapp/services/payerforge/rylb_manager.h"

#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace payerforge {

// Keeps the current agent's person categories in items_, a list filled from NSGL_RYLB, and writes
// changes back to that table. The lookups of names, numbers and the default, like CheckRepeat,
// read the list and not the database, so it has to be reloaded after a write: SaveObject and
// InitDefaultRYLB do that, while the single add, modify, delete and SetDefault calls leave it as
// it was. The agent and the connection are asked for again at each operation, and a missing one
// raises inside it.
const svcbase::PropList& TNSRLBItem::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TNSRLBItem>(Inherited::StaticProps(), [](auto& b) {
        b.StringAccessor("LBBH", &TNSRLBItem::PaddedLBBH, &TNSRLBItem::StoreLBBH)
            .String("LBMC", &TNSRLBItem::lbmc_)
            .Integer("SFMR", &TNSRLBItem::sfmr_);
    });
    return props;
}

const svcbase::PropList& TRYLBManager::StaticProps() { return Inherited::StaticProps(); }

namespace {

struct RylbStandard {
    const char* number;
    const char* name;
};
// Numbers are written here without padding; GetLBBH turns "1" into "01" before it reaches the
// insert.
constexpr RylbStandard kRylbStandards[] = {
    {"1", "管理人员"}, {"2", "技术人员"}, {"3", "销售人员"}, {"4", "行政人员"}};

int64_t RylbAgentId() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("未找到当前扣缴义务人。");
    return agent->GetKJYWRID();
}

svc::Ref<svc::IDBMechanism> RylbConnection() {
    auto con = globalvars::GetDKDJConnection();
    if (!con) throw std::runtime_error(svc::err::kDKDJConnectText);
    return con;
}

// A category number as an integer; raises like the conversion it stands for.
int64_t RylbNumber(const std::string& text) {
    // Lets numbers be compared by value, so "1" and "01" are the same category. The text is
    // trimmed for the conversion but quoted untrimmed in the message.
    int64_t n = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(text), n))
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return n;
}

// Shared ending of the catch blocks: logs, fills the error object if there is one, and returns -1
// so that the caller can return the result directly. The message carries the method, as in
// "[TRYLBManager.SaveObject]" followed by the exception's text.
int RylbFail(svc::IErrorInfo* error, const svcbase::MethodTrace& trace, const std::exception& e) {
    trace.Fail(e.what());
    if (error) error->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
    return -1;
}

}  // namespace

// ---- TNSRLBItem ----

std::string TNSRLBItem::PaddedLBBH() const {
    // Zeros are added in front up to two characters: "1" gives "01", an empty number gives "00",
    // and "12" or anything longer stays as it is.
    return lbbh_.size() >= 2 ? lbbh_ : std::string(2 - lbbh_.size(), '0') + lbbh_;
}

// Also stores the padded form back, so the first read settles the number; the LBBH property pads
// on reading without changing the field.
std::string TNSRLBItem::GetLBBH() {
    lbbh_ = PaddedLBBH();
    return lbbh_;
}

// ---- TNSRLBItems ----

void* TNSRLBItems::FindInterface(std::string_view iid) {
    // The cast to the interface comes before the conversion to void*, since the interface part of
    // the object may lie at another address than the object itself.
    if (svc::SameGuid(iid, svc::INSRLBItems::kIID)) return static_cast<svc::INSRLBItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::INSRLBItem> TNSRLBItems::GetNSRLBItem(int index) {
    return svc::QueryIntf<svc::INSRLBItem>(GetItem(index));
}

void TNSRLBItems::SetNSRLBItem(int index, svc::INSRLBItem* item) { SetItem(index, item); }

// Compares by value, so "1" finds "01". The loop runs to the end, so the last match wins; name
// stays empty without one. A number that is no integer raises, whether it is the one asked for or
// one in the list.
void TNSRLBItems::GetNameByID(const std::string& number, std::string& name) {
    name.clear();
    const int64_t wanted = RylbNumber(number);
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (auto c = GetNSRLBItem(i); c && RylbNumber(c->GetLBBH()) == wanted) name = c->GetLBMC();
}

// Exact comparison of names; here the first match wins, and number stays empty without one.
void TNSRLBItems::GetIDByName(const std::string& name, std::string& number) {
    number.clear();
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (auto c = GetNSRLBItem(i); c && c->GetLBMC() == name) {
            number = c->GetLBBH();
            return;
        }
}

// ---- TRYLBManager ----

TRYLBManager::TRYLBManager() {
    items_ = NewNSRLBItems();
    error_ = svcbase::CreateErrorInfo();
    // Needs items_ to exist. A failed load is logged and does not stop construction, so the
    // manager may start with an empty list.
    LoadDataFromDB(items_.get());
}

svc::Ref<svc::INSRLBItem> TRYLBManager::NewNSRLBItem() { return svc::Ref<svc::INSRLBItem>(new TNSRLBItem()); }

svc::Ref<svc::INSRLBItems> TRYLBManager::NewNSRLBItems() {
    return svc::Ref<svc::INSRLBItems>(static_cast<svc::INSRLBItems*>(new TNSRLBItems()));
}

std::string TRYLBManager::GetLBBHList() {
    std::string out;
    // The line break follows the last entry too: two categories give "01\r\n02\r\n".
    for (int i = 0, n = items_->GetCount(); i < n; ++i)
        if (auto c = items_->GetNSRLBItem(i)) out += c->GetLBBH() + "\r\n";
    return out;
}

std::string TRYLBManager::GetLBMCList() {
    std::string out;
    for (int i = 0, n = items_->GetCount(); i < n; ++i)
        if (auto c = items_->GetNSRLBItem(i)) out += c->GetLBMC() + "\r\n";
    return out;
}

// Without a default category, name keeps what the caller put in it, so set it beforehand.
void TRYLBManager::GetMRLBMC(std::string& name) {
    for (int i = 0, n = items_->GetCount(); i < n; ++i)
        if (auto c = items_->GetNSRLBItem(i); c && c->GetSFMR() == 1) {
            mrlbmc_ = c->GetLBMC();
            name = mrlbmc_;
            return;
        }
}

// Replaces the list's content by the agent's rows. No rows is a success with an empty list; on
// failure the old content is already gone. The error object is not filled, so a caller that wants
// a text must supply one. The query names no order, so the list's order is whatever the database
// returns.
int TRYLBManager::LoadDataFromDB(svc::INSRLBItems* list) {
    svcbase::MethodTrace trace("TRYLBManager.LoadDataFromDB");
    try {
        list->Clear();
        auto q = RylbConnection()->NewQuery();
        if (!q->OpenSQL("select LBBH, LBMC, SFMR from NSGL_RYLB where KJYWRID = ?", {RylbAgentId()})) {
            svcbase::DebugLog(q->GetLastError());
            return -1;
        }
        for (; !q->Eof(); q->Next()) {
            auto fields = q->GetFields();   // the current row's values
            auto c = NewNSRLBItem();
            c->SetLBBH(fields->FieldByName("LBBH")->AsString());
            c->SetLBMC(fields->FieldByName("LBMC")->AsString());
            auto sfmr = fields->FieldByName("SFMR");
            // A null flag counts as not default.
            c->SetSFMR(sfmr->IsNull() ? 0 : static_cast<int>(sfmr->AsInteger()));
            list->Add(c.get());
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());   // logged only
        return -1;
    }
}

int TRYLBManager::LoadObject(svc::Ref<svc::INSRLBItems>& list) {
    svcbase::MethodTrace trace("TRYLBManager.LoadObject");
    try {
        if (!list) list = NewNSRLBItems();
        list->Clear();
        // The manager's own list is refreshed first and its items are then added to the caller's.
        // The caller's list was cleared before, so it comes back empty when the load fails.
        if (LoadDataFromDB(items_.get()) != 0) return -1;
        for (int i = 0, n = items_->GetCount(); i < n; ++i) list->Add(items_->GetItem(i).get());
        return 0;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

// Runs the given insert or update and, for a default item, the clearing of the other flags on the
// same transaction. A failure returns before Commit, so the item is not stored as default while an
// older default keeps its flag. A failed statement is only logged; an exception also fills the
// error object.
int TRYLBManager::WriteWithDefault(const char* method, const std::string& sql, const dormath::Params& values,
                                   svc::INSRLBItem* item) {
    svcbase::MethodTrace trace(method);
    try {
        if (!item) return -1;
        auto con = RylbConnection();
        svcbase::TOwnedTransaction tx(con.get());
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL(sql, values)) {
            svcbase::DebugLog(cmd->GetLastError());
            return -1;
        }
        // The item's own number is excluded, so its flag survives: with 01 as default, saving 03
        // with SFMR 1 sets 01 to 0 and leaves 03 at 1.
        if (item->GetSFMR() == 1 &&
            !cmd->ExecSQL("update NSGL_RYLB set SFMR = 0 where KJYWRID = ? and LBBH <> ?",
                          {RylbAgentId(), item->GetLBBH()})) {
            svcbase::DebugLog(cmd->GetLastError());
            return -1;
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

int TRYLBManager::AddDataToDB(svc::INSRLBItem* item) {
    // Checked here as well because the values below read the item before WriteWithDefault is
    // entered. For the same reason an exception from RylbAgentId passes its try block and reaches
    // the caller; SaveObject and InitDefaultRYLB catch it.
    if (!item) return -1;
    return WriteWithDefault("TRYLBManager.AddDataToDB",
                            "insert into NSGL_RYLB(LBBH, LBMC, SFMR, KJYWRID)values (?, ?, ?, ?)",
                            {item->GetLBBH(), item->GetLBMC(), int64_t(item->GetSFMR()), RylbAgentId()}, item);
}

// The number selects the row and is not itself changed. The values must follow the order of the
// question marks, which differs from the insert's.
int TRYLBManager::ModifyDataToDB(svc::INSRLBItem* item) {
    if (!item) return -1;
    return WriteWithDefault("TRYLBManager.ModifyDataToDB",
                            "update NSGL_RYLB set LBMC = ?, SFMR = ? where KJYWRID = ? and LBBH = ?",
                            {item->GetLBMC(), int64_t(item->GetSFMR()), RylbAgentId(), item->GetLBBH()}, item);
}

int TRYLBManager::DeleteDataToDB(svc::INSRLBItem* item) {
    svcbase::MethodTrace trace("TRYLBManager.DeleteDataToDB");
    try {
        if (!item) return -1;
        auto cmd = RylbConnection()->NewCommand();
        if (!cmd->ExecSQL("delete from NSGL_RYLB where LBBH = ? and KJYWRID = ?", {item->GetLBBH(), RylbAgentId()})) {
            svcbase::DebugLog(cmd->GetLastError());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

// Writes by kind, then reloads items_ so that lookups and CheckRepeat see the change. A kind other
// than these three writes nothing and only reloads. Since the reload counts too, -1 can also mean
// that the write was committed but the list could not be read again.
int TRYLBManager::SaveObject(const std::string& saveKind, svc::INSRLBItem* item, svc::IProgressView*) {
    svcbase::MethodTrace trace("TRYLBManager.SaveObject");
    try {
        int r = 0;
        if (saveKind == svc::kRYLBInsert) r = AddDataToDB(item);
        else if (saveKind == svc::kRYLBUpdate) r = ModifyDataToDB(item);
        else if (saveKind == svc::kRYLBDelete) r = DeleteDataToDB(item);
        if (r != 0) return -1;
        return LoadDataFromDB(items_.get()) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

// Returns 0 when there is a clash and -1 when there is none, or no item. It looks at items_ as
// last loaded.
int TRYLBManager::CheckRepeat(svc::INSRLBItem* item, const std::string& saveKind) {
    if (!item) return -1;
    const std::string lbbh = item->GetLBBH(), lbmc = item->GetLBMC();
    for (int i = 0, n = items_->GetCount(); i < n; ++i) {
        auto c = items_->GetNSRLBItem(i);
        if (!c) continue;
        // A new category clashes on number or name; numbers are compared padded, so "1" clashes
        // with "01".
        if (saveKind == svc::kRYLBInsert && (c->GetLBBH() == lbbh || c->GetLBMC() == lbmc)) return 0;
        // A changed category clashes only with another one's name: 02 may keep its own name but
        // not take that of 03.
        if (saveKind == svc::kRYLBUpdate && c->GetLBBH() != lbbh && c->GetLBMC() == lbmc) return 0;
    }
    return -1;
}

int TRYLBManager::SelectMaxLBBH(std::string& number) {
    svcbase::MethodTrace trace("TRYLBManager.SelectMaxLBBH");
    // The answer when the agent has no categories: MAX over no rows still gives one row, holding
    // null, which leaves this value in place.
    number = "00";
    try {
        // The agent's own categories only: another agent's numbers say
        // nothing about the next free number here.
        auto q = RylbConnection()->NewQuery();
        if (!q->OpenSQL("SELECT MAX(LBBH) FROM NSGL_RYLB WHERE KJYWRID = ?", {RylbAgentId()})) {
            svcbase::DebugLog(q->GetLastError());
            return -1;
        }
        if (!q->Eof()) {
            auto v = q->GetFields()->GetField(0);
            if (!v->IsNull() && !v->AsString().empty()) number = v->AsString();
        }
        return 0;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

// Clears the flag of the agent's other categories; the item's own row and items_ are not touched.
int TRYLBManager::SetDefault(svc::INSRLBItem* item) {
    svcbase::MethodTrace trace("TRYLBManager.SetDefault");
    try {
        if (!item) return -1;
        auto cmd = RylbConnection()->NewCommand();
        if (!cmd->ExecSQL("update NSGL_RYLB set SFMR = 0 where LBBH <> ? and KJYWRID = ?",
                          {item->GetLBBH(), RylbAgentId()})) {
            svcbase::DebugLog(cmd->GetLastError());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

int TRYLBManager::InitDefaultRYLB() {
    svcbase::MethodTrace trace("TRYLBManager.InitDefaultRYLB");
    try {
        // Emptied first, so that the test after a failed insert sees a message of this run only.
        error_->Clear();
        auto info = globalvars::GetSubAppInfo();
        // The marker is kept per agent: for id 12 the section is "NSGL12". Any value other than
        // "0" means the categories were made before, and the call succeeds without touching the
        // database.
        const std::string section = "NSGL" + std::to_string(RylbAgentId());
        if (info->ReadSysConfigFile(section, "RYLBInit", "0") != "0") return 0;
        auto con = RylbConnection();
        {
            // The four together: the marker says they exist only when all do.
            svcbase::TOwnedTransaction tx(con.get());
            // One item serves all four, as its values are read anew for each insert. With SFMR 0
            // none becomes the default, and the clearing update is skipped.
            auto c = NewNSRLBItem();
            for (const auto& s : kRylbStandards) {
                c->SetLBBH(s.number);
                c->SetLBMC(s.name);
                c->SetSFMR(0);
                if (AddDataToDB(c.get()) != 0) {
                    // A failed statement is only logged by WriteWithDefault, so a general text is
                    // set here; a more exact one left by an exception is kept.
                    if (error_->GetErrorMsg().empty())
                        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
                    return -1;
                }
            }
            tx.Commit();
        }
        // Written only after the commit: a run that failed earlier leaves the marker unset, and
        // the next call tries again.
        info->WriteSysConfigFile(section, "RYLBInit", "1");
        // The result is not looked at: the rows are already stored, so a failed reload does not
        // make the call fail.
        LoadDataFromDB(items_.get());
        return 0;
    } catch (const std::exception& e) {
        return RylbFail(error_.get(), trace, e);
    }
}

}  // namespace payerforge
