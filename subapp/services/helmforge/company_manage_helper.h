// TDKDJManageHelper: loads the withholding companies from the company table
// KJYWRXXB joined with the department table KJYWRXXBMFB, and saves one
// company back to both, driven by one field map of column, property, value
// kind and table.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "contracts/services/kjywr_info.h"

namespace helmforge {

// Table kinds of a field item.
enum : int { kMainTable = 0, kViceTable = 1, kBothTables = 2 };

// One entry of the field map. Value kind 0 is a number or flag, kinds 1 to 3
// texts; all go to SQL as bound values.
struct TFieldItem {
    std::string FieldName;
    std::string PropName;
    int TableKind = kMainTable;
    int ValueKind = 0;
};
using TFieldItems = std::vector<TFieldItem>;

class TDKDJManageHelper {
public:
    TDKDJManageHelper();

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    // Fills list (made when empty, cleared otherwise) with one record per
    // department row; false with the reason in GetLastError.
    bool LoadCompanies(svc::Ref<svc::IItems>& list);
    // Inserts or updates the company row and the department row in one
    // transaction. The stored companies come from the company manager.
    bool SaveCompany(svc::IKjywrInfo* company);
    // Same, against the given list of stored companies.
    bool SaveCompany(svc::IKjywrInfo* company, svc::IItems* stored);

    const TFieldItems& Fields() const { return fields_; }

private:
    void Init();
    void InitBothField();
    void InitMainFiled();
    void InitViceField();
    void AddItem(const std::string& field, const std::string& prop, int valueKind, int tableKind);
    bool FillCompanyByDBRecord(svc::IKjywrInfo* company, dormath::IDBQuery* row);
    void DoAfterCommonFill(svc::IKjywrInfo* company);
    struct Statement {
        std::string sql;
        dormath::Params params;
    };
    bool MakeSQL(svc::IKjywrInfo* company, svc::IKjywrInfo* existing, Statement& out, int table, bool insert);

    svc::Ref<svc::IErrorInfo> error_;
    TFieldItems fields_;
};

}  // namespace helmforge
