// TOperatorMgr's writing side: adding, saving and deleting operators across
// the account store and the portal database, and password changes. Values
// are bound; a deletion is all-or-nothing across the two stores.
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/login/operator_info.h"

namespace keelhub {
namespace {

std::string MaintParam(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }
void MaintPut(std::string& params, const char* key, const std::string& value) {
    params = portal::SetFuncParamsValue(params, key, value);
}
void MaintFail(std::string& message, const std::string& text) {
    message = portal::SetFuncParamsValue(message, "ResultMsgStr", text);
}

std::string RecordMainID(const TOperatorInfo& record) {
    std::string mainID = record.base.mainID.Get();
    return mainID.empty() ? basalt::GetUserInfoVO()->getStringParameter("MAINID", "") : mainID;
}

std::string PersonParams(const std::string& code, const TOperatorPersonInfo& person, bool alwaysMobile,
                         const std::string& message) {
    std::string params = portal::SetFuncParamsValue("", "account", code);
    const std::string mobile = person.mobile.Get();
    if (alwaysMobile || !mobile.empty()) params += "mobile=" + portal::EncodeFuncParamsValue(mobile) + ";";
    MaintPut(params, "PostIDList", person.postID.Get());
    MaintPut(params, "xm", person.name.Get());
    MaintPut(params, "regionCode", person.regionCode.Get());
    MaintPut(params, "address", person.address.Get());
    MaintPut(params, "OrgIDList", person.orgID.Get());
    MaintPut(params, "IDCard", person.IDCard.Get());
    MaintPut(params, "title", person.title.Get());
    MaintPut(params, "sex", person.sex.Get());
    MaintPut(params, "birthday", person.birthday.Get());
    MaintPut(params, "qq", person.qq.Get());
    MaintPut(params, "describe", person.describe.Get());
    const std::string code2 = MaintParam(message, "PhoneYZM");
    if (!code2.empty()) {
        MaintPut(params, "SyncType", "0");
        MaintPut(params, "Sjyzm", code2);
    } else {
        MaintPut(params, "SyncType", "2");
    }
    return params;
}

}  // namespace

bool TOperatorMgr::IsAccountEnabled(const std::string& code) {
    std::string params = portal::SetFuncParamsValue("", "account", code);
    return account_->GetAccount(params) == 0 && MaintParam(params, "status") == "1";
}

bool TOperatorMgr::AddAccount(const TOperatorInfo& record, std::string& message) {
    std::string params = portal::SetFuncParamsValue("", "account", record.base.account.Get());
    MaintPut(params, "password", record.base.password.Get());
    MaintPut(params, "accountName", record.base.accountName.Get());
    MaintPut(params, "mainID", RecordMainID(record));
    MaintPut(params, "describe", record.base.describe.Get());
    MaintPut(params, "userID", record.base.userID.Get());
    if (account_->AddAccount(params) == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

bool TOperatorMgr::UpdateAccount(const TOperatorInfo& record, std::string& message) {
    if (record.base.account.Empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "account", record.base.account.Get());
    MaintPut(params, "accountName", record.base.accountName.Get());
    MaintPut(params, "userID", record.base.userID.Get());
    MaintPut(params, "mainID", RecordMainID(record));
    MaintPut(params, "describe", record.base.describe.Get());
    if (account_->ChangeAccountInfo(params) == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

bool TOperatorMgr::AddPerson(const std::string& code, TOperatorPersonInfo& person, std::string& message) {
    std::string params = PersonParams(code, person, false, message);
    const std::string edition = basalt::GetAppVerTypeCode();
    const std::string mainID = basalt::GetUserInfoVO()->getStringParameter("MAINID", "");
    int result;
    if (edition == "10" || edition == "100") {
        MaintPut(params, "qyid", mainID);
        MaintPut(params, "personType", edition == "10" ? "1" : "2");
        result = account_->AddUser(params);
    } else if (edition == "50") {
        MaintPut(params, "personType", "0");
        result = account_->AddAccounting(params);
    } else {
        return false;
    }
    if (result == 0) {
        person.userID.Set(MaintParam(params, "userID"));
        return true;
    }
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

bool TOperatorMgr::UpdatePerson(const std::string& code, const TOperatorPersonInfo& person, std::string& message) {
    if (person.userID.Empty()) return false;
    std::string params = PersonParams(code, person, true, message);
    MaintPut(params, "userID", person.userID.Get());
    const std::string edition = basalt::GetAppVerTypeCode();
    int result;
    if (edition == "10" || edition == "100") {
        MaintPut(params, "qyid", basalt::GetUserInfoVO()->getStringParameter("MAINID", ""));
        result = account_->ChangeUserInfo(params);
    } else if (edition == "50") {
        result = account_->ChangeAccounting(params);
    } else {
        return false;
    }
    if (result == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

bool TOperatorMgr::InsertOperatorRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message) {
    lastSQL_ = "INSERT INTO Orvix_CZYROLE(CZY_DM,JS_DM) VALUES(?,?)";
    std::string error;
    try {
        if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {code, role.JS_DM.Get()}))
            return true;
    } catch (const std::exception&) {
        return false;
    }
    MaintFail(message, "用户角色信息写入数据时出错！");
    return false;
}

bool TOperatorMgr::UpdateOperatorRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message) {
    lastSQL_ = "UPDATE Orvix_CZYROLE SET JS_DM=? where CZY_DM=?";
    std::string error;
    if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {role.JS_DM.Get(), code})) return true;
    MaintFail(message, error);
    return false;
}

bool TOperatorMgr::WriteRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message) {
    return HasOperatorRole(code) ? UpdateOperatorRole(code, role, message) : InsertOperatorRole(code, role, message);
}

bool TOperatorMgr::AddOperator(TOperatorInfo& record, std::string& message) {
    try {
        if (!AddAccount(record, message)) return false;
        const std::string code = record.base.account.Get();
        if (!AddPerson(code, record.person, message)) return false;
        record.base.userID.Set(record.person.userID.Get());
        if (!UpdateAccount(record, message)) return false;
        return WriteRole(code, record.role, message);
    } catch (const std::exception&) {
        return false;
    }
}

bool TOperatorMgr::SaveOperator(TOperatorInfo& record, const std::string& oldPasswordDigest, bool changePassword,
                                std::string& message) {
    try {
        const std::string code = record.base.account.Get();
        bool ok;
        if (!record.person.userID.Empty()) {
            ok = UpdatePerson(code, record.person, message);
        } else {
            ok = AddPerson(code, record.person, message);
            if (ok) record.base.userID.Set(record.person.userID.Get());
        }
        if (ok) ok = UpdateAccount(record, message);
        if (ok && changePassword) {
            std::string text;
            ok = ChangePassword(code, {}, oldPasswordDigest, record.base.password.Get(), text);
            if (!ok) MaintFail(message, text);
        }
        if (ok) ok = WriteRole(code, record.role, message);
        return ok;
    } catch (const std::exception&) {
        MaintFail(message, "更新操作员信息出现异常");
        return false;
    }
}

bool TOperatorMgr::ChangePassword(const std::string& code, const std::string& newCode, const std::string& oldDigest,
                                  const std::string& newDigest, std::string& messageText) {
    std::string params = portal::SetFuncParamsValue("", "account", code);
    MaintPut(params, "NewAccount", newCode);
    MaintPut(params, "OldPassword", oldDigest);
    MaintPut(params, "NewPassword", newDigest);
    if (account_->ChangeAccountPassword(params) == 0) return true;
    messageText = MaintParam(params, "ResultMsgStr");
    return false;
}

bool TOperatorMgr::DeleteOperatorRoles(const std::string& code, std::string& message) {
    lastSQL_ = "DELETE FROM Orvix_CZYROLE WHERE CZY_DM=?";
    std::string error;
    if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {code})) return true;
    MaintFail(message, error);
    return false;
}

bool TOperatorMgr::DeleteOperatorExt(const std::string& code, std::string& message) {
    lastSQL_ = "DELETE from Orvix_CZYKZXX WHERE CZY_DM=?";
    std::string error;
    if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {code})) return true;
    MaintFail(message, error);
    return false;
}

bool TOperatorMgr::LogOutAccount(const std::string& code, std::string& message) {
    if (code.empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "account", code);
    if (account_->LogOutAccount(params) == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

bool TOperatorMgr::DeleteUser(const std::string& userID, std::string& message, bool clear) {
    if (userID.empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "userID", userID);
    if ((clear ? account_->ClearUser(params) : account_->DelUser(params)) == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

bool TOperatorMgr::DelOperator(const std::string& code, const std::string& userID, std::string& message) {
    if (!IsAccountEnabled(code)) return false;
    // The portal rows go in a transaction that is committed only once the
    // account store has deregistered the account; either store failing
    // leaves both as they were.
    std::string error;
    if (!basalt::DBBeginTrans(kOperatorConnection, error)) {
        MaintFail(message, error);
        return false;
    }
    TOperatorInfo before;
    ClearRecord(before);
    ReadOperatorAccount(code, before);
    bool ok = DeleteOperatorRoles(code, message) && DeleteOperatorExt(code, message);
    const bool loggedOut = ok && LogOutAccount(code, message);
    if (!loggedOut || !basalt::DBCommitTrans(kOperatorConnection, error)) {
        if (loggedOut) {
            // The portal could not keep the deletion: register the account
            // again as it was.
            MaintFail(message, error);
            std::string ignored;
            AddAccount(before, ignored);
        }
        basalt::DBRollbackTrans(kOperatorConnection, error);
        return false;
    }
    // The person goes last: its removal failing leaves no operator behind.
    if (!userID.empty()) DeleteUser(userID, message, false);
    return true;
}

}  // namespace keelhub
