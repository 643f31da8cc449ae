// Orvix_CZY3RD: every value bound, every password enciphered.
#include "portal/modules/outsideapp/trd_users.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/passtext/stored_password.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {
namespace {

constexpr const char* kCon = "MainAppCon";

TUserLoginparms ReadRow(TSimAdoQuery& q) {
    TUserLoginparms u;
    u.CZY_DM = q.FieldByName("CZY_DM")->AsString();
    u.XT_DM = q.FieldByName("XT_DM")->AsString();
    u.A3RD_DM = q.FieldByName("A3RD_DM")->AsString();
    u.A3RD_MC = q.FieldByName("A3RD_MC")->AsString();
    u.A3RD_PWD = passtext::DecodeStoredPassword(q.FieldByName("A3RD_PWD")->AsString());
    u.isDefault = q.FieldByName("MRBZ")->AsString() == "Y";
    const std::string mode = portal::GetFuncParamsValue(q.FieldByName("BZ")->AsString(), "dlfs");
    u.loginMode = mode.empty() ? "默认" : mode;
    return u;
}

// An empty password stays empty; any other is stored only enciphered.
bool Encipher(const std::string& password, std::string& stored, std::string& error) {
    stored = password.empty() ? std::string() : passtext::EncodeStoredPassword(password);
    if (!password.empty() && stored.empty()) {
        error = "无法加密保存密码";
        return false;
    }
    return true;
}

}  // namespace

bool LoadMappings(const std::string& appCode, const std::string& company, std::vector<TUserLoginparms>& rows,
                  std::string& error) {
    rows.clear();
    TSimAdoQuery q;
    if (!ExecSimAdoQuery(kCon, "select * from Orvix_CZY3RD where XT_DM=?1 and NSRSBH=?2", q, error, true,
                         {appCode, company}))
        return false;
    for (; !q.Eof(); q.Next()) rows.push_back(ReadRow(q));
    return true;
}

// The operator's rows of an application in the company; false when the
// query fails.
bool QueryOperatorRows(TSimAdoQuery& q, const std::string& operatorCode, const std::string& appCode,
                       const std::string& company) {
    std::string error;
    return ExecSimAdoQuery(kCon, "select * from Orvix_CZY3RD where CZY_DM=?1 and XT_DM=?2 and NSRSBH=?3", q, error,
                           true, {operatorCode, appCode, company});
}

int LoadOutsideUser(const std::string& operatorCode, const std::string& appCode, const std::string& company,
                    TUserLoginparms& user) {
    TSimAdoQuery q;
    if (!QueryOperatorRows(q, operatorCode, appCode, company)) return 0;
    int state = 0;
    for (; !q.Eof(); q.Next()) {
        user = ReadRow(q);
        if (user.isDefault) return 1;
        state = 2;
    }
    return state;
}

bool MappingExists(const std::string& operatorCode, const std::string& appCode, const std::string& company) {
    TSimAdoQuery q;
    return !QueryOperatorRows(q, operatorCode, appCode, company) || !q.Eof();
}

bool InsertMapping(const TUserLoginparms& user, const std::string& company, std::string& error) {
    std::string pwd;
    if (!Encipher(user.A3RD_PWD, pwd, error)) return false;
    TSimAdoQuery q;
    return ExecSimAdoQuery(
        kCon,
        "INSERT INTO Orvix_CZY3RD(CZY_DM, A3RD_DM, XT_DM, A3RD_MC, NSRSBH, "
        "A3RD_PWD, MRBZ, BZ) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        q, error, false,
        {user.CZY_DM, user.A3RD_DM, user.XT_DM, user.A3RD_MC, company, pwd, std::string(user.isDefault ? "Y" : "N"),
         portal::SetFuncParamsValue("", "dlfs", user.loginMode)});
}

bool UpdateMapping(const TUserLoginparms& user, const std::string& company, std::string& error) {
    std::string pwd;
    if (!Encipher(user.A3RD_PWD, pwd, error)) return false;
    TSimAdoQuery q;
    return ExecSimAdoQuery(kCon,
                           "update Orvix_CZY3RD set A3RD_MC=?1, A3RD_PWD=?2 where CZY_DM=?3 and "
                           "XT_DM=?4 and "
                           "A3RD_DM=?5 and NSRSBH=?6",
                           q, error, false, {user.A3RD_MC, pwd, user.CZY_DM, user.XT_DM, user.A3RD_DM, company});
}

bool DeleteMapping(const TUserLoginparms& user, const std::string& company, std::string& error) {
    TSimAdoQuery q;
    return ExecSimAdoQuery(kCon,
                           "delete from Orvix_CZY3RD where CZY_DM=?1 and "
                           "XT_DM=?2 and A3RD_DM=?3 and NSRSBH=?4",
                           q, error, false, {user.CZY_DM, user.XT_DM, user.A3RD_DM, company});
}

bool ReplaceOperatorUsers(const std::string& operatorCode, const std::string& appCode, const std::string& company,
                          const std::vector<TUserLoginparms>& users, std::string& error) {
    if (!basalt::DBBeginTrans(kCon, error)) return false;
    TSimAdoQuery q;
    bool ok = ExecSimAdoQuery(kCon, "DELETE FROM Orvix_CZY3RD WHERE CZY_DM=?1 and XT_DM=?2 and NSRSBH=?3", q, error,
                              false, {operatorCode, appCode, company});
    for (size_t i = 0; ok && i < users.size(); ++i) {
        TUserLoginparms u = users[i];
        u.CZY_DM = operatorCode;
        u.XT_DM = appCode;
        ok = InsertMapping(u, company, error);
    }
    std::string ignored;
    if (!ok) {
        basalt::DBRollbackTrans(kCon, ignored);
        return false;
    }
    if (basalt::DBCommitTrans(kCon, error)) return true;
    basalt::DBRollbackTrans(kCon, ignored);
    return false;
}

bool DeleteApplicationUsers(const std::string& appCode, const std::string& company, std::string& error) {
    TSimAdoQuery q;
    return ExecSimAdoQuery(kCon, "DELETE FROM Orvix_CZY3RD WHERE XT_DM=?1 and NSRSBH=?2", q, error, false,
                           {appCode, company});
}

}  // namespace keelhub
