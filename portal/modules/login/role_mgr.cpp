// The role manager's storage: roles, permission rows and their links, every
// value bound; built-in role trees from the installed applications, custom
// role trees from the rows, and saving an edited tree in one transaction.
#include "portal/modules/login/role_mgr.h"

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/security/privilege_interface_mgr.h"

namespace keelhub {
namespace {

constexpr const char* kRoleConnection = "MainAppCon";
// The limit itself is still quiet: 1000 companies load without a splash, 1001 with one.
constexpr size_t kManyCompanies = 1000;

// Turns plain strings into the values that the query binds, in the same order.
std::vector<sqldb::Value> RoleValues(const std::vector<std::string>& values) {
    return {values.begin(), values.end()};
}

// The application information of a code: the main frame's for the main
// application, else the sub-application's; null when not installed.
basalt::SubAppInfo* RoleAppInfo(const std::string& code) {
    if (code == GetMainAppCode()) return basalt::GetMainFrameInfo();
    return basalt::GetpSubAppInfo(code);
}

// A load of many companies takes long: the splash says so, and the window
// stays responsive through a pump after each company and application.
struct RoleSplash {
    bool shown;
    explicit RoleSplash(size_t count) : shown(count > kManyCompanies) {
        if (shown) basalt::SplashStatus("正在加载数据，请稍候 ...");
    }
    // Closing in the destructor covers early returns and exceptions in the loading code, and
    // touches the splash only if this object has shown it.
    ~RoleSplash() {
        if (shown) basalt::CloseSplash();
    }
    void Pump() const {
        if (shown) winsys::ProcessPendingEvents();
    }
};

}  // namespace

// One query object serves most methods, so a further call on the manager replaces the rows of the
// one before. Code that steps through rows while calling such methods needs its own query, as
// DeleteRole has.
TRolesMgr::TRolesMgr() : query_(std::make_unique<TSimAdoQuery>(nullptr, true)) {}
TRolesMgr::~TRolesMgr() = default;

// True needs a query that worked and at least one row. A failed query also gives false, and its
// error text is not passed on.
bool TRolesMgr::Exists(const std::string& sql, const std::string& value) {
    lastSQL_ = sql;
    std::string error;
    return ExecSimAdoQuery(kRoleConnection, sql, *query_, error, true, {value}) && query_->RecordCount() > 0;
}

// Turns an exception into false, so that DeleteRole still gets to its rollback when a statement
// throws.
bool TRolesMgr::Command(const std::string& sql, const std::vector<std::string>& values) {
    lastSQL_ = sql;
    std::string error;
    try {
        return ExecSimAdoQuery(kRoleConnection, sql, *query_, error, false, RoleValues(values));
    } catch (const std::exception&) {
        return false;
    }
}

// The caller's list is cleared only after the query has worked, so a failure leaves it as it was,
// with the reason in lastError_.
bool TRolesMgr::GetRoleList(TRoleList& list) {
    // The codes left out include the three built-in roles that are added by hand below; without
    // the filter, a stored row for one of them would be listed twice.
    lastSQL_ = "select * from Orvix_ROLES where JS_DM not in('0' ,'SYSTEM' ,'BUSINESS' ,'AUDITOR')";
    lastError_.clear();
    if (!ExecSimAdoQuery(kRoleConnection, lastSQL_, *query_, lastError_, true)) {
        if (lastError_.empty()) lastError_ = "数据库操作出错";
        return false;
    }
    list.clear();
    list.push_back({"SYSTEM", "系统管理员", true});
    list.push_back({"BUSINESS", "业务员", true});
    list.push_back({"AUDITOR", "审核员", true});
    for (; !query_->Eof(); query_->Next()) {
        TRoleEntry entry;
        entry.code = query_->FieldByName("JS_DM")->AsString();
        entry.name = query_->FieldByName("JS_MC")->AsString();
        // A role with a blank name would be an empty line in a list, so it shows a dash. The
        // stored name is not changed.
        if (winsys::Trim(entry.name).empty()) entry.name = "——";
        list.push_back(entry);
    }
    return true;
}

bool TRolesMgr::RoleCodeExists(const std::string& code) {
    return Exists("SELECT JS_DM FROM Orvix_ROLES WHERE JS_DM=?", code);
}

bool TRolesMgr::RoleNameExists(const std::string& name) {
    return Exists("SELECT JS_MC FROM Orvix_ROLES WHERE JS_MC=?", name);
}

bool TRolesMgr::RoleInUse(const std::string& code) {
    return Exists("SELECT CZY_DM FROM Orvix_CZYROLE WHERE JS_DM=?", code);
}

bool TRolesMgr::AddRole(const TRoleEntry& entry) {
    return Command("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES(?,?)", {entry.code, entry.name});
}

// Handles a code being taken by someone else between reading the list and inserting. If newCode
// gives "7" and the insert fails because "7" now exists, the next round reads the list again, and
// newCode sees that "7" is gone. Five rounds at most.
bool TRolesMgr::AddRoleWithNewCode(const std::string& name,
                                   const std::function<std::string(const TRoleList&)>& newCode, std::string& code) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        TRoleList list;
        // Cleared in each round, so that a failing GetRoleList does not leave the code of the
        // round before in the caller's hands.
        code.clear();
        if (!GetRoleList(list)) return false;
        code = newCode(list);
        if (code.empty()) return false;
        if (AddRole({code, name, false})) return true;
        // Another reason than a code taken meanwhile ends the tries.
        if (!RoleCodeExists(code)) break;
    }
    code.clear();
    return false;
}

// The code is the key and stays, so permission and operator rows that refer to the role need no
// change.
bool TRolesMgr::RenameRole(const TRoleEntry& entry) {
    return Command("UPDATE Orvix_ROLES SET JS_MC =? where JS_DM=?", {entry.name, entry.code});
}

bool TRolesMgr::DeleteRole(const std::string& code) {
    if (!RoleCodeExists(code)) return false;
    // The role's permission rows go with it, so that a later role given the
    // freed code starts without them; all or nothing.
    std::vector<int> companies;
    std::string error;
    TSimAdoQuery rows(nullptr, true);
    // The permission ids are collected before the deletions start, because DeleteRolePermission
    // removes the very link rows they are read from.
    if (!ExecSimAdoQuery(kRoleConnection, "SELECT PRMS_DM FROM Orvix_ROLEPRMS WHERE JS_DM=?", rows, error, true, {code}))
        return false;
    for (; !rows.Eof(); rows.Next()) companies.push_back(rows.FieldByName("PRMS_DM")->AsInteger());
    if (!basalt::DBBeginTrans(kRoleConnection, error)) return false;
    bool ok = true;
    // Once one deletion fails, the rest are skipped and the transaction is rolled back.
    for (int id : companies) ok = ok && DeleteRolePermission(code, id);
    // The role's own row goes last, after any link rows that remain.
    ok = ok && Command("DELETE FROM Orvix_ROLEPRMS WHERE JS_DM=?", {code}) &&
         Command("DELETE FROM Orvix_ROLES WHERE JS_DM=?", {code});
    if (ok && basalt::DBCommitTrans(kRoleConnection, error)) return true;
    basalt::DBRollbackTrans(kRoleConnection, error);
    return false;
}

// The main application comes first and is skipped when it appears again among the
// sub-applications, so its functions are not loaded twice for a company.
bool TRolesMgr::GetAppCodeList(std::vector<std::string>& list) {
    list.clear();
    const std::string main = GetMainAppCode();
    if (!main.empty()) list.push_back(main);
    for (const std::string& code : basalt::GetALLSubAppCodeList())
        if (!winsys::SameText(code, main)) list.push_back(code);
    return true;
}

// Clears the tree before checking the role, so after a failure the old content is not left behind.
// A built-in role gets its tree from the installed applications, a custom one from the stored
// rows.
bool TRolesMgr::LoadRolePermissions(const std::string& roleCode, TRolePermissions* tree) {
    if (!tree) return false;
    // The tree keeps at most 255 characters, while the checks below use the code as it was given.
    tree->RoleCode = roleCode.substr(0, 255);
    tree->Clear();
    if (!RoleCodeExists(roleCode)) return false;
    if (IsBuiltInRole(roleCode, true)) return LoadBuiltInTree(*tree, IsSuperAdminRole(roleCode));
    return LoadCustomTree(*tree);
}

// Gives each of the user's companies the same set of installed applications. With allFunctions,
// which the super administrator role gets, the role lists of the functions are ignored.
bool TRolesMgr::LoadBuiltInTree(TRolePermissions& tree, bool allFunctions) {
    TCompanyBaseInfoList companies;
    if (!GetUserCompanyList(companies)) return false;
    RoleSplash splash(companies.size());
    for (const auto& company : companies) {
        TCompPermit* node = tree.AddCompany(portal::TAbstractPermit::kStateKept);
        node->QYID = company.qyid;
        node->QYSBH = company.nsrsbh;
        node->QYMC = company.qymc;
        splash.Pump();
    }
    std::vector<std::string> codes;
    GetAppCodeList(codes);
    for (int i = 0; i < tree.Count(); ++i) {
        // The cast holds because the root's children are made by AddCompany alone, which creates
        // no other type.
        auto* company = static_cast<TCompPermit*>(tree.GetItem(i));
        for (const std::string& code : codes) {
            basalt::SubAppInfo* info = RoleAppInfo(code);
            if (!info) continue;
            TAppPermit* app = company->AddApp(portal::TAbstractPermit::kStateKept);
            app->AppCode = code;
            app->AppName = info->appName;
            app->ProductCode = info->productCode;
            // An application stays in the tree even if none of its functions names the role.
            app->LoadFuncsFromAppInfo(*info, tree.RoleCode, allFunctions);
            splash.Pump();
        }
    }
    return true;
}

// Builds the tree level by level from the rows: companies linked to the role, then applications by
// the company's PermitID, then functions by the application's.
bool TRolesMgr::LoadCustomTree(TRolePermissions& tree) {
    lastSQL_ =
        "SELECT t1.PRMS_DM,t2.QYID,t2.QYSBH,t2.QYMC,t2.ZCXLH FROM Orvix_ROLEPRMS t1, Orvix_QYKZXX t2, Orvix_PRMSMAP t3 "
        "WHERE t3.PRMS_DM=t1.PRMS_DM AND t2.QYID=t3.KZDM AND t1.JS_DM=? AND t3.PRMS_TYPE=?";
    std::string error;
    if (!ExecSimAdoQuery(kRoleConnection, lastSQL_, *query_, error, true, {tree.RoleCode, std::string("10")}))
        return false;
    RoleSplash splash(static_cast<size_t>(query_->RecordCount()));
    for (; !query_->Eof(); query_->Next()) {
        TCompPermit* node = tree.AddCompany(portal::TAbstractPermit::kStateKept);
        // This id is the key to the next level: the application rows below the company carry it as
        // PARENT_DM.
        node->PermitID = query_->FieldByName("PRMS_DM")->AsInteger();
        node->QYID = query_->FieldByName("QYID")->AsString();
        node->QYSBH = query_->FieldByName("QYSBH")->AsString();
        node->QYMC = query_->FieldByName("QYMC")->AsString();
        splash.Pump();
    }
    // A second query object, reused for each company; the function rows are read through yet
    // another one inside ReadFuncRows while this one is still being stepped through.
    TSimAdoQuery apps(nullptr, true);
    for (int i = 0; i < tree.Count(); ++i) {
        auto* company = static_cast<TCompPermit*>(tree.GetItem(i));
        if (!ExecSimAdoQuery(kRoleConnection,
                             "SELECT t2.PRMS_DM, t2.PARENT_DM, t2.DYDM FROM Orvix_PRMSMAP t2 WHERE t2.PRMS_TYPE='20' "
                             "AND t2.PARENT_DM=?",
                             apps, error, true, {static_cast<int64_t>(company->PermitID)}))
            continue;
        // Counts the stored rows before those of missing applications are skipped. A company whose
        // applications are all uninstalled is therefore not complete, and saving the tree does not
        // delete their rows.
        company->Complete = apps.RecordCount() == 0;
        for (; !apps.Eof(); apps.Next()) {
            const std::string code = apps.FieldByName("DYDM")->AsString();
            basalt::SubAppInfo* info = RoleAppInfo(code);
            if (!info) continue;  // no longer installed: the rows stay stored
            TAppPermit* app = company->AddApp(portal::TAbstractPermit::kStateKept);
            app->PermitID = apps.FieldByName("PRMS_DM")->AsInteger();
            app->ParentID = apps.FieldByName("PARENT_DM")->AsInteger();
            app->AppCode = code;
            app->AppName = info->appName;
            app->ProductCode = info->productCode;
            std::vector<std::string> lines;
            app->ReadFuncRows(lines);
            app->LoadFuncsFromList(lines);
            splash.Pump();
        }
    }
    return true;
}

// Inserts one node and hands back its id through newID. An empty newID tells SaveChildren that the
// node was not stored, so it is cleared first and filled only at the end.
void TRolesMgr::AddPermissionNode(const std::string& roleCode, const std::string& code, std::string& newID,
                                  const std::string& permitType, const std::string& parentID,
                                  const std::string& kzdm, const std::string& name) {
    newID.clear();
    const int64_t parent = winsys::StrToInt64Def(parentID, 0);
    // SaveChildren gives a company's ID as kzdm and an empty string for the other levels, which
    // becomes 0. LoadCustomTree joins on this column to find the company again.
    const int64_t control = winsys::StrToInt64Def(kzdm, 0);
    lastSQL_ = "INSERT INTO Orvix_PRMSMAP(DYDM, DYMC, PARENT_DM, PRMS_TYPE, KZDM) VALUES(?,?,?,?,?)";
    std::string error;
    if (!ExecSimAdoQuery(kRoleConnection, lastSQL_, *query_, error, false, {code, name, parent, permitType, control}))
        return;
    std::string id = "0";
    // The new id is read back by code. The same application code can occur under several
    // companies, so the highest number is taken: with rows 40 and 57 for a code, the result is 57.
    if (ExecSimAdoQuery(kRoleConnection, "SELECT PRMS_DM FROM Orvix_PRMSMAP WHERE DYDM=? order by PRMS_DM desc",
                        *query_, error, true, {code}) &&
        query_->RecordCount() > 0)
        id = query_->FieldByName("PRMS_DM")->AsString();
    // Only company nodes are linked to the role directly. Applications and functions belong to it
    // through their parent's id.
    if (permitType == "10") {
        if (!ExecSimAdoQuery(kRoleConnection, "INSERT INTO Orvix_ROLEPRMS(JS_DM, PRMS_DM) VALUES(?,?)", *query_,
                             error, false, {roleCode, winsys::StrToInt64Def(id, 0)}))
            return;
    }
    newID = id;
}

// Removes everything below a node but not the node's own row. With company 5, application 8 and
// function 9, the call for 5 first calls itself for 8, which deletes 9, and then deletes 8; row 5
// stays.
bool TRolesMgr::DeleteChildPermissions(int permitID) {
    try {
        TSimAdoQuery children(nullptr, true);
        std::string error;
        // The ids are copied out first, because the same query object later runs the DELETE.
        std::vector<int> ids;
        if (ExecSimAdoQuery(kRoleConnection, "SELECT PRMS_DM FROM Orvix_PRMSMAP WHERE PARENT_DM=?", children, error,
                            true, {static_cast<int64_t>(permitID)}))
            for (; !children.Eof(); children.Next()) ids.push_back(children.FieldByName("PRMS_DM")->AsInteger());
        if (ids.empty()) return true;
        // The deeper rows must go first: they can be found only through the ids of the rows that
        // the next statement deletes.
        for (int id : ids) DeleteChildPermissions(id);
        return ExecSimAdoQuery(kRoleConnection, "DELETE FROM Orvix_PRMSMAP WHERE PARENT_DM=?", children, error, false,
                               {static_cast<int64_t>(permitID)});
    } catch (const std::exception&) {
        return false;
    }
}

// Takes away the role's link, then the rows below, then the node itself. It opens no transaction;
// DeleteRole and SaveRolePermissions call it inside theirs.
bool TRolesMgr::DeleteRolePermission(const std::string& roleCode, int permitID) {
    std::string error;
    if (!ExecSimAdoQuery(kRoleConnection, "DELETE FROM Orvix_ROLEPRMS WHERE JS_DM=? AND PRMS_DM=?", *query_, error,
                         false, {roleCode, static_cast<int64_t>(permitID)}))
        return false;
    if (!DeleteChildPermissions(permitID)) return false;
    return ExecSimAdoQuery(kRoleConnection, "DELETE FROM Orvix_PRMSMAP WHERE PRMS_DM=?", *query_, error, false,
                           {static_cast<int64_t>(permitID)});
}

// Carries out the marks level by level: added nodes are inserted, removed ones deleted, kept ones
// only descended into. The marks stay as they are afterwards, so a saved tree should be loaded
// again before it is edited and saved once more.
bool TRolesMgr::SaveChildren(const std::string& roleCode, portal::TAbstractPermit& node, std::string& message) {
    for (int i = 0; i < node.Count(); ++i) {
        portal::TAbstractPermit* child = node.GetItem(i);
        std::string code, name;
        child->GetCode(code);
        child->GetName(name);
        // The name for the error message; a node without one is shown by its code.
        const std::string shown = name.empty() ? code : name;
        bool ok = true;
        if (child->State == portal::TAbstractPermit::kStateAdded) {
            std::string kzdm;
            if (child->PermitType == "10") {
                kzdm = code;
                // A new company starts with Complete set. Without this reset, the branch below
                // would skip the applications chosen for it. If none were chosen, no rows arise
                // below it and it loads as complete again.
                child->Complete = false;
            }
            std::string newID;
            // The parent's PermitID is passed, so a parent must be stored before its children. The
            // id received here is put into the child for that reason, before the recursion goes
            // below it.
            AddPermissionNode(roleCode, code, newID, child->PermitType, std::to_string(node.PermitID), kzdm, name);
            if (newID.empty()) ok = false;
            else child->PermitID = static_cast<int>(winsys::StrToInt64Def(newID, 0));
        } else if (child->State == portal::TAbstractPermit::kStateRemoved) {
            ok = DeleteRolePermission(roleCode, child->PermitID);
        }
        if (!ok) {
            message = "权限分配失败：保存[" + shown + "]信息出错。";
            return false;
        }
        // DeleteRolePermission has already removed the rows below, so there is nothing left to
        // save under this node.
        if (child->State == portal::TAbstractPermit::kStateRemoved) continue;
        if (child->Complete) {
            // For a complete node the stored rows below are dropped and the nodes in the tree are
            // not saved.
            DeleteChildPermissions(child->PermitID);
        } else if (!SaveChildren(roleCode, *child, message)) {
            message = "权限分配失败：保存[" + message + "]信息出错。";
            return false;
        }
    }
    return true;
}

// Saves the edited tree as a whole or not at all. A missing tree, an empty role code or a role
// that is not found returns false before the transaction starts, with message unchanged.
bool TRolesMgr::SaveRolePermissions(TRolePermissions* tree, std::string& message) {
    if (!tree || tree->RoleCode.empty() || !RoleCodeExists(tree->RoleCode)) return false;
    std::string error;
    if (!basalt::DBBeginTrans(kRoleConnection, error)) {
        message = error;
        return false;
    }
    bool ok = false;
    // An exception is caught here so that the transaction is still rolled back; its text becomes
    // the message.
    try {
        ok = SaveChildren(tree->RoleCode, *tree, message);
    } catch (const std::exception& e) {
        message = e.what();
        ok = false;
    }
    if (ok && basalt::DBCommitTrans(kRoleConnection, error)) return true;
    // Reached by a failed step as well as by a failed commit.
    basalt::DBRollbackTrans(kRoleConnection, error);
    return false;
}

}  // namespace keelhub
