// The departments of the portal database (Orvix_BMXX) for the department
// form; operators refer to one through Orvix_CZYKZXX.BM_DM.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace keelhub {

class TSimAdoQuery;

struct TDepartmentEntry {
    std::string code;  // at most 255 characters
    std::string name;  // at most 255 characters
};

using TDepartmentList = std::vector<TDepartmentEntry>;

class TDepartmentMgr {
public:
    TDepartmentMgr();
    ~TDepartmentMgr();

    // Every stored department, by code; false (list untouched) when the
    // table cannot be read.
    bool GetDepartmentList(TDepartmentList& list);

    bool AddDepartment(const TDepartmentEntry& entry);
    bool ChangeDepartmentName(const TDepartmentEntry& entry);
    // False, and nothing deleted, for an unknown code.
    bool DeleteDepartment(const std::string& code);
    bool DepartmentCodeExists(const std::string& code);
    bool DepartmentNameExists(const std::string& name);
    bool DepartmentInUse(const std::string& code);
    // Asks the account service for the organisations; always 0.
    int LoadOrganisations();

    const std::string& LastSQL() const { return lastSQL_; }

private:
    bool Exists(const std::string& sql, const std::string& value);
    bool Command(const std::string& sql, const std::string& first, const std::string& second = {},
                 bool twoValues = false);

    std::unique_ptr<TSimAdoQuery> query_;
    std::string lastSQL_;
};

}  // namespace keelhub
