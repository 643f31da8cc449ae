// ITaxBMManager: the departments of the current withholding agent (table
// BMXXB) as a tree of codes, with the department record IBMItem and its
// list IBMItems. Implemented by the taxpayer management module.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "contracts/services/ui_service.h"

namespace svc {

// One department: Code (six digits, "999999" for the unassigned one),
// Name, Note (never stored) and SJBMID, the parent's code.
class IBMItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{B74AC3AC-E06F-4AD5-8553-940F2F7EFA03}";
    virtual std::string GetCode() = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetNote() = 0;
    virtual void SetCode(const std::string& v) = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual void SetNote(const std::string& v) = 0;
    virtual std::string GetSJBMID() = 0;
    virtual void SetSJBMID(const std::string& v) = 0;
};

// Departments in insertion order; searches answer the first match, -1 when none.
class IBMItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{C83D5BCA-B812-473F-9F92-6758E173A1E2}";
    virtual Ref<IBMItem> GetBMItem(int index) = 0;   // empty outside the list
    virtual int IndexOfBMItem(IBMItem* item) = 0;    // that very object
    virtual int IndexOfCode(const std::string& code) = 0;
    virtual int IndexOfName(const std::string& name) = 0;
    virtual void AddBMItem(IBMItem* item) = 0;
    virtual void InsertBMItem(int index, IBMItem* item) = 0;
    // Its former index, -1 when absent.
    virtual int RemoveBMItem(IBMItem* item) = 0;
    virtual int IndexOfSJBMID(const std::string& code) = 0;
    // Empties this list and appends a copy of every department of the other.
    virtual void Assign(IBMItems* source) = 0;
};

// Code and name of the department that collects taxpayers without one.
inline constexpr const char* kWFPBMCode = "999999";
inline constexpr const char* kWFPBMName = "未分配部门";

// Results are 0 for success and -1 for failure with the reason in
// GetLastError.
class ITaxBMManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3F7ED7D2-D9FD-4567-BA6D-E5615501CF56}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // The manager's own list of the agent's departments, ordered by code.
    virtual Ref<IBMItems> GetBMItems() = 0;
    // Code of the first department of that name; empty when none.
    virtual std::string GetCodeByName(const std::string& name) = 0;
    // Name of the first department of that code; empty when none.
    virtual std::string GetNameByCode(const std::string& code) = 0;
    // The departments below the top level, "未分配部门" last and only while
    // a taxpayer of the working list is assigned to it.
    virtual Ref<IBMItems> GetBMItemsNormal() = 0;
    virtual Ref<IBMItems> NewBMItems() = 0;
    virtual Ref<IBMItem> NewBMItem() = 0;
    virtual int VerifyObject(IBMItem* item) = 0;
    // Loads the agent's departments into list (made when empty).
    virtual int LoadObjects(Ref<IBMItems>& list, bool clear, IProgressView* progress) = 0;
    // "SAVETYPE=INSERT;", "SAVETYPE=UPDATE;" or "SAVETYPE=DELETE;" in params;
    // the whole list in one transaction.
    virtual int SaveObjects(IBMItems* list, std::string& params, IProgressView* progress) = 0;
    virtual int AddBM(const std::string& name) = 0;
    virtual int Init(int option, IProgressView* progress) = 0;
    virtual int Final() = 0;
    virtual int DeleteBM(IBMItem* item) = 0;
    // Sets one column ("BMMC" or "SJBMID") of a department in the table and the object.
    virtual int XGBMSX(IBMItem* item, const std::string& column, const std::string& value) = 0;
    // Adds a department under parent (nullptr: top level); item receives it
    // (a new one when empty). Nothing is listed when the insert fails.
    virtual int AddBM(const std::string& name, IBMItem* parent, Ref<IBMItem>& item) = 0;
    // The unassigned department, added once.
    virtual int AddWFPBM(Ref<IBMItem>& item) = 0;
    // The department of that code with all its descendants (every department
    // for a top-level one); 0 when at least one was found.
    virtual int GetSubBMItems(const std::string& code, Ref<IBMItems>& out) = 0;
    // A top-level department other than the unassigned one.
    virtual bool IsRootBM(IBMItem* item) = 0;
};

}  // namespace svc
