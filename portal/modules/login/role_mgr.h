// The role manager: roles in Orvix_ROLES, a custom role's permissions as
// rows of Orvix_PRMSMAP linked through Orvix_ROLEPRMS, building a role's
// permission tree and writing an edited tree back in one transaction.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keelhub {

class TRolePermissions;
class TSimAdoQuery;
}  // namespace keelhub

namespace portal {
class TAbstractPermit;
}

namespace keelhub {

struct TRoleEntry {
    std::string code;  // at most 255 characters
    std::string name;  // at most 255 characters
    bool builtIn = false;
};
using TRoleList = std::vector<TRoleEntry>;

class TRolesMgr {
public:
    TRolesMgr();
    ~TRolesMgr();
    TRolesMgr(const TRolesMgr&) = delete;
    TRolesMgr& operator=(const TRolesMgr&) = delete;

    // SYSTEM, BUSINESS and AUDITOR first, then the custom roles.
    bool GetRoleList(TRoleList& list);
    bool RoleCodeExists(const std::string& code);
    bool RoleNameExists(const std::string& name);
    bool RoleInUse(const std::string& code);
    bool AddRole(const TRoleEntry& entry);
    // Adds a custom role under the code newCode makes from the current role
    // list. Two computers that share the database and add a role at once
    // may make the same code: the table's key refuses the second insert,
    // which then reads the list again and takes the next code (five tries).
    // The code used in code; false, nothing added and code empty otherwise.
    bool AddRoleWithNewCode(const std::string& name, const std::function<std::string(const TRoleList&)>& newCode,
                            std::string& code);
    bool RenameRole(const TRoleEntry& entry);
    // Removes the role with its permission rows, in one transaction.
    bool DeleteRole(const std::string& code);

    bool LoadRolePermissions(const std::string& roleCode, TRolePermissions* tree);
    bool SaveRolePermissions(TRolePermissions* tree, std::string& message);

    // newID: the new PRMS_DM as text, empty on failure.
    void AddPermissionNode(const std::string& roleCode, const std::string& code, std::string& newID,
                           const std::string& permitType, const std::string& parentID, const std::string& kzdm,
                           const std::string& name);
    bool DeleteRolePermission(const std::string& roleCode, int permitID);
    bool DeleteChildPermissions(int permitID);

    // The main application's code followed by every sub-application code.
    bool GetAppCodeList(std::vector<std::string>& list);

    const std::string& LastSQL() const { return lastSQL_; }
    // Why the last role list could not be read (the database's reason).
    const std::string& LastError() const { return lastError_; }

private:
    bool Exists(const std::string& sql, const std::string& value);
    bool Command(const std::string& sql, const std::vector<std::string>& values);
    bool LoadBuiltInTree(TRolePermissions& tree, bool allFunctions);
    bool LoadCustomTree(TRolePermissions& tree);
    bool SaveChildren(const std::string& roleCode, portal::TAbstractPermit& node, std::string& message);

    std::unique_ptr<TSimAdoQuery> query_;
    std::string lastSQL_;
    std::string lastError_;
};

}  // namespace keelhub
