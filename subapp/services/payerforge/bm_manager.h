// TBMManager: the departments of the current withholding agent (table
// BMXXB) kept in memory as a tree of codes, with the department record
// TBMItem and its list TBMItems.
#pragma once
#include <string>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/tax_bm_manager.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace payerforge {

// Holds one department's code, name, note and parent code as plain text, without checking them.
// TBMItems keeps such records in a searchable list, and TBMManager owns the main list and ties it
// to the database. Setting a value on a record changes memory only; storing it takes a call to the
// manager's SaveObjects or XGBMSX.
class TBMItem : public svcbase::TBusinessObject, public virtual svc::IBMItem {
    SVC_CLASS(TBMItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IBMItem)
public:
    std::string GetCode() override { return code_; }
    // The department's name is also the object's name.
    std::string GetName() override { return name_; }
    // Neither loaded from nor written to BMXXB by the manager, so a note is lost when the list is
    // reloaded.
    std::string GetNote() override { return note_; }
    void SetCode(const std::string& v) override { code_ = v; }
    void SetName(const std::string& v) override { name_ = v; }
    void SetNote(const std::string& v) override { note_ = v; }
    std::string GetSJBMID() override { return sjbmid_; }
    void SetSJBMID(const std::string& v) override { sjbmid_ = v; }

private:
    std::string code_, name_, note_, sjbmid_;
};

// The searches are linear and return the first match or -1. Entries are reached through
// svc::IBMItem, so the list does not depend on TBMItem except in Assign, which creates its copies
// as that class.
class TBMItems : public svcbase::TItems, public virtual svc::IBMItems {
public:
    svc::Ref<svc::IBMItem> GetBMItem(int index) override;
    int IndexOfBMItem(svc::IBMItem* item) override;
    int IndexOfCode(const std::string& code) override;
    int IndexOfName(const std::string& name) override;
    void AddBMItem(svc::IBMItem* item) override;
    void InsertBMItem(int index, svc::IBMItem* item) override;
    int RemoveBMItem(svc::IBMItem* item) override;
    int IndexOfSJBMID(const std::string& code) override;
    void Assign(svc::IBMItems* source) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TBMManager : public svcbase::TBusinessObject, public virtual svc::ITaxBMManager {
    SVC_CLASS(TBMManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxBMManager)
public:
    TBMManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    // Hands out the live list, not a copy: an entry added or removed there changes what the
    // manager's lookups see, without touching the table.
    svc::Ref<svc::IBMItems> GetBMItems() override { return items_; }
    std::string GetCodeByName(const std::string& name) override;
    std::string GetNameByCode(const std::string& code) override;
    svc::Ref<svc::IBMItems> GetBMItemsNormal() override;
    svc::Ref<svc::IBMItems> NewBMItems() override;
    svc::Ref<svc::IBMItem> NewBMItem() override;
    int VerifyObject(svc::IBMItem* item) override;
    int LoadObjects(svc::Ref<svc::IBMItems>& list, bool clear, svc::IProgressView* progress) override;
    // params must contain one of the SAVETYPE marks, otherwise -1 is returned and nothing is
    // written.
    int SaveObjects(svc::IBMItems* list, std::string& params, svc::IProgressView* progress) override;
    int AddBM(const std::string& name) override;
    int Init(int option, svc::IProgressView* progress) override;
    int Final() override;
    int DeleteBM(svc::IBMItem* item) override;
    int XGBMSX(svc::IBMItem* item, const std::string& column, const std::string& value) override;
    int AddBM(const std::string& name, svc::IBMItem* parent, svc::Ref<svc::IBMItem>& item) override;
    int AddWFPBM(svc::Ref<svc::IBMItem>& item) override;
    int GetSubBMItems(const std::string& code, svc::Ref<svc::IBMItems>& out) override;
    bool IsRootBM(svc::IBMItem* item) override;

private:
    // The code of a new department: the highest stored one (other than the
    // unassigned department's) + 1, six digits; empty after a failed query.
    std::string GetValidCode();
    // The current agent's database connection, fetched anew for each call and not stored.
    svc::Ref<svc::IDBMechanism> Connection();

    // The departments as loaded; the source for the lookups and for the two lists below.
    svc::Ref<svc::IBMItems> items_;
    // Refilled by each GetBMItemsNormal call; shares its records with items_.
    svc::Ref<svc::IBMItems> normal_;
    // Refilled by each GetSubBMItems call, also with the records of items_.
    svc::Ref<svc::IBMItems> sub_;
    // Not cleared at the start of an operation, so it can still hold an earlier error after a
    // success.
    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace payerforge
