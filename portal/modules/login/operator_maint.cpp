// TOperatorMgr's writing side: adding, saving and deleting operators across
// the account store and the portal database, and password changes. Values
// are bound; an addition and a deletion are all-or-nothing across the two
// stores, and a compensation that fails is reported.
#include <string_view>

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/login/operator_info.h"

namespace keelhub {
namespace {

// Reads one entry of a parameter string. The account service answers in the same string it was
// called with, so this helper fetches both results and error texts.
std::string MaintParam(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }
// Builds a new string and assigns it back, so the caller's params grow by one entry per call.
void MaintPut(std::string& params, const char* key, const std::string& value) {
    params = portal::SetFuncParamsValue(params, key, value);
}
// Puts the text under ResultMsgStr instead of replacing the whole string, because message is also
// an input: PersonParams reads PhoneYZM from it.
void MaintFail(std::string& message, const std::string& text) {
    message = portal::SetFuncParamsValue(message, "ResultMsgStr", text);
}

// Why a new operator's record cannot be stored and found again as it
// stands; empty when it can. The code is at most 20 characters (what the
// operator dialog lets through), so it is never one that the record cut to
// its 40 bytes; it is printable ASCII without ";", "=", "&" and "%", which
// parameter strings and start parameters would take apart or decode, and
// without "?", which the record's conversion leaves for a character it
// cannot hold. A name must be whole text: a byte that is no GBK, or such a
// "?", means the name is not the one given.
std::string NewOperatorRefusal(const TOperatorInfo& record) {
    const std::string code = record.base.account.Get();
    // This test has to come first: front() and back() below need a code that is not empty.
    if (winsys::Trim(code).empty()) return "[70018532]操作员代码不能为空。";
    // The length is counted in bytes. A code of 20 passes and one of 21 is refused. Spaces are
    // refused only at the ends, so "op 01" passes and " op01" does not.
    bool fits = code.size() <= 20 && code.front() != ' ' && code.back() != ' ';
    // A byte above 0x7E fails whether char is signed or not: as a negative number it is below
    // 0x20, as a positive one above 0x7E.
    for (char c : code)
        fits = fits && c >= 0x20 && c <= 0x7E && std::string_view(";=&%?").find(c) == std::string_view::npos;
    if (!fits)
        return "[70018533]操作员代码[" + code + "]无法保存：代码最多20个字符，只能用字母、数字和符号（;=&%?除外）。";
    // Both names go through the same test, each with the caption that the refusal shows to the
    // user.
    const struct {
        std::string text;
        const char* caption;
    } names[] = {{record.base.accountName.Get(), "操作员名称"}, {record.person.name.Get(), "姓名"}};
    // Besides "?", the test looks for the three UTF-8 bytes of U+FFFD, the character that decoders
    // put in place of bytes they cannot read. An empty name contains neither and passes.
    for (const auto& n : names)
        if (n.text.find('?') != std::string::npos || n.text.find("\xEF\xBF\xBD") != std::string::npos)
            return std::string("[70018534]") + n.caption + "含有无法保存的字符，请检查。";
    // The empty string is the answer for "no objection"; AddOperator goes on only when it gets
    // this.
    return {};
}

// The record's own mainID wins; without one the MAINID of the logged-in user is taken. AddAccount
// and UpdateAccount both use this, so an account is created and updated under the same rule.
std::string RecordMainID(const TOperatorInfo& record) {
    std::string mainID = record.base.mainID.Get();
    return mainID.empty() ? basalt::GetUserInfoVO()->getStringParameter("MAINID", "") : mainID;
}

// An update sends every field of the form, empty ones included, since the
// account service changes only the fields it is sent: a field the operator
// cleared is cleared.
std::string PersonParams(const std::string& code, const TOperatorPersonInfo& person, bool update,
                         const std::string& message) {
    std::string params = portal::SetFuncParamsValue("", "account", code);
    // Only an update with an empty value takes the long way: the entry is then written by hand as
    // key, assign sign and separator. An addition passes empty values to MaintPut like the others.
    auto put = [&params, update](const char* key, const std::string& value) {
        if (!update || !value.empty()) return MaintPut(params, key, value);
        // Without a separator at the end, the hand-written entry would run into the one before it.
        // For a cleared qq the string gets a separator if it lacks one, then "qq", the assign sign
        // and a closing separator.
        if (!params.empty() && params.back() != portal::kParamSeparator) params += portal::kParamSeparator;
        params += std::string(key) + portal::kParamAssign + portal::kParamSeparator;
    };
    put("mobile", person.mobile.Get());
    put("PostIDList", person.postID.Get());
    put("xm", person.name.Get());
    put("regionCode", person.regionCode.Get());
    put("address", person.address.Get());
    put("OrgIDList", person.orgID.Get());
    put("IDCard", person.IDCard.Get());
    put("title", person.title.Get());
    put("sex", person.sex.Get());
    put("birthday", person.birthday.Get());
    put("qq", person.qq.Get());
    put("describe", person.describe.Get());
    // PhoneYZM comes in through the caller's message string. When it is there, SyncType is "0" and
    // the value travels along as Sjyzm; when it is empty, SyncType is "2" and no Sjyzm is sent.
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

// True only when the service finds the account and reports status "1". A failed lookup gives false
// just like another status, and DelOperator refuses to start in both cases.
bool TOperatorMgr::IsAccountEnabled(const std::string& code) {
    std::string params = portal::SetFuncParamsValue("", "account", code);
    // The order matters: GetAccount writes its answer into params, so status can be read only
    // after the call.
    return account_->GetAccount(params) == 0 && MaintParam(params, "status") == "1";
}

// Registers the account with its password. AddOperator uses it for a new operator, and DelOperator
// uses it to bring back an account whose deletion could not be completed, so a field dropped here
// is also lost in that recovery.
bool TOperatorMgr::AddAccount(const TOperatorInfo& record, std::string& message) {
    std::string params = portal::SetFuncParamsValue("", "account", record.base.account.Get());
    MaintPut(params, "password", record.base.password.Get());
    MaintPut(params, "accountName", record.base.accountName.Get());
    MaintPut(params, "mainID", RecordMainID(record));
    MaintPut(params, "describe", record.base.describe.Get());
    // In AddOperator the person does not exist yet at this point; the id is written to the account
    // later, by UpdateAccount.
    MaintPut(params, "userID", record.base.userID.Get());
    if (account_->AddAccount(params) == 0) return true;
    // The service leaves its reason in params, which is local, so it is copied into the caller's
    // message.
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

// Changes the descriptive fields and the link to the person. The password is not among them; it
// goes through ChangePassword. A record without an account code returns false and leaves message
// as it was.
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

// Creates the person's record and, on success, stores the new id in person.userID. The callers
// depend on that id: they copy it to the account, and AddOperator also needs it to take the person
// back.
bool TOperatorMgr::AddPerson(const std::string& code, TOperatorPersonInfo& person, std::string& message) {
    std::string params = PersonParams(code, person, false, message);
    const std::string edition = basalt::GetAppVerTypeCode();
    const std::string mainID = basalt::GetUserInfoVO()->getStringParameter("MAINID", "");
    int result;
    // The edition decides the call and the type: "10" gives personType "1" and "100" gives "2",
    // both through AddUser; "50" gives "0" through AddAccounting. Any other edition returns false
    // before a call is made, with message unchanged.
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

// Counterpart of AddPerson for a person that already has an id; without one it returns false. It
// picks the service call by the same editions, but sends no personType.
bool TOperatorMgr::UpdatePerson(const std::string& code, const TOperatorPersonInfo& person, std::string& message) {
    if (person.userID.Empty()) return false;
    // The true makes PersonParams send emptied fields too.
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

// Writes the operator's first role row. WriteRole comes here only when HasOperatorRole says there
// is none.
bool TOperatorMgr::InsertOperatorRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message) {
    lastSQL_ = "INSERT INTO Orvix_CZYROLE(CZY_DM,JS_DM) VALUES(?,?)";
    std::string error;
    try {
        // The last flag is false for statements that change data and true for queries whose rows
        // are read. The values fill the question marks in order.
        if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {code, role.JS_DM.Get()}))
            return true;
    } catch (const std::exception&) {
        return false;
    }
    MaintFail(message, "用户角色信息写入数据时出错！");
    return false;
}

// Unlike the insert, this lets an exception pass; AddOperator and SaveOperator, which get here
// through WriteRole, both catch it.
bool TOperatorMgr::UpdateOperatorRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message) {
    lastSQL_ = "UPDATE Orvix_CZYROLE SET JS_DM=? where CZY_DM=?";
    std::string error;
    // The role comes first because SET stands before WHERE in the statement. Swapping the two
    // values would search for an operator named like the role.
    if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {role.JS_DM.Get(), code})) return true;
    MaintFail(message, error);
    return false;
}

// Choosing between update and insert keeps a repeated save from adding a second role row for the
// same operator.
bool TOperatorMgr::WriteRole(const std::string& code, const TOperatorRoleInfo& role, std::string& message) {
    return HasOperatorRole(code) ? UpdateOperatorRole(code, role, message) : InsertOperatorRole(code, role, message);
}

// Runs in the order refusal check, account, person, link between the two, role row. The check
// stands first so that a record that cannot be stored is turned away before either store is
// touched. On success the caller's record holds the new person's id.
bool TOperatorMgr::AddOperator(TOperatorInfo& record, std::string& message) {
    const std::string refusal = NewOperatorRefusal(record);
    if (!refusal.empty()) {
        MaintFail(message, refusal);
        return false;
    }
    const std::string code = record.base.account.Get();
    try {
        if (!AddAccount(record, message)) return false;
    } catch (const std::exception& e) {
        MaintFail(message, std::string("[70018535]新增操作员账户出错：") + e.what());
        return false;
    }
    // The account exists from here on: a later step failing takes it back,
    // so that the account and the portal row are written both or neither.
    bool ok = false;
    try {
        ok = AddPerson(code, record.person, message);
        if (ok) {
            // The id that AddPerson has just received goes into the account part, and
            // UpdateAccount then stores the link. Called earlier, UpdateAccount would have no new
            // id to write.
            record.base.userID.Set(record.person.userID.Get());
            ok = UpdateAccount(record, message);
        }
        if (ok) ok = WriteRole(code, record.role, message);
    } catch (const std::exception& e) {
        MaintFail(message, std::string("[70018535]新增操作员出错：") + e.what());
        ok = false;
    }
    // Reached by a step that returned false as well as by one that threw. An empty userID tells
    // TakeBackNewAccount that there is no person to remove.
    if (!ok) TakeBackNewAccount(code, record.person.userID.Get(), message);
    return ok;
}

// Undoes what AddOperator has created, the person first and then the account. When this works,
// message keeps the failure that started it, since the undo steps report into their own string.
void TOperatorMgr::TakeBackNewAccount(const std::string& code, const std::string& userID, std::string& message) {
    // Kept aside because the combined text below is written to the same ResultMsgStr entry.
    const std::string failure = MaintParam(message, "ResultMsgStr");
    std::string undo;
    try {
        if (!userID.empty()) DeleteUser(userID, undo, false);
        if (LogOutAccount(code, undo)) return;
    } catch (const std::exception& e) {
        // A throw is turned into an undo text, so it ends in the same report as a refused removal.
        MaintFail(undo, e.what());
    }
    // The user gets both reasons in one text: why the addition failed, and why the account is
    // still there.
    MaintFail(message, failure + "；[70018536]已建立的账户[" + code + "]未能撤销：" + MaintParam(undo, "ResultMsgStr"));
}

// Saves an edited operator in the order person, account, password, role row. The first step that
// fails stops the ones after it. Nothing is taken back here: changes already made by earlier steps
// stay, unlike in AddOperator.
bool TOperatorMgr::SaveOperator(TOperatorInfo& record, const std::string& oldPasswordDigest, bool changePassword,
                                std::string& message) {
    try {
        const std::string code = record.base.account.Get();
        bool ok;
        if (!record.person.userID.Empty()) {
            ok = UpdatePerson(code, record.person, message);
        } else {
            // An operator without a person's record gets one now, and UpdateAccount below stores
            // its id on the account. That is why the account comes after the person in both
            // branches.
            ok = AddPerson(code, record.person, message);
            if (ok) record.base.userID.Set(record.person.userID.Get());
        }
        if (ok) ok = UpdateAccount(record, message);
        // The new digest is the record's password field. No new account code is passed.
        if (ok && changePassword) {
            std::string text;
            ok = ChangePassword(code, {}, oldPasswordDigest, record.base.password.Get(), text);
            // ChangePassword returns bare text rather than a parameter string, so it is wrapped
            // here.
            if (!ok) MaintFail(message, text);
        }
        if (ok) ok = WriteRole(code, record.role, message);
        return ok;
    } catch (const std::exception&) {
        MaintFail(message, "更新操作员信息出现异常");
        return false;
    }
}

// Passes both digests on as they are; no hashing happens here, so the caller must hand over
// digests and not the typed passwords. On failure messageText receives the service's reason as
// plain text.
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

// Uses the connection on which DelOperator has opened its transaction, so a later failure there
// can still roll this back.
bool TOperatorMgr::DeleteOperatorRoles(const std::string& code, std::string& message) {
    lastSQL_ = "DELETE FROM Orvix_CZYROLE WHERE CZY_DM=?";
    std::string error;
    if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {code})) return true;
    MaintFail(message, error);
    return false;
}

// Second half of the portal side of a deletion, under the same transaction as DeleteOperatorRoles.
bool TOperatorMgr::DeleteOperatorExt(const std::string& code, std::string& message) {
    lastSQL_ = "DELETE from Orvix_CZYKZXX WHERE CZY_DM=?";
    std::string error;
    if (ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, false, {code})) return true;
    MaintFail(message, error);
    return false;
}

// Deregisters the account in the account store; it does not end a session. Both the deletion of an
// operator and the undoing of a failed addition rely on it. An empty code is refused before the
// service is called.
bool TOperatorMgr::LogOutAccount(const std::string& code, std::string& message) {
    if (code.empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "account", code);
    if (account_->LogOutAccount(params) == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

// The clear flag selects ClearUser instead of DelUser; TakeBackNewAccount and DelOperator both
// pass false. An empty id returns false without a call.
bool TOperatorMgr::DeleteUser(const std::string& userID, std::string& message, bool clear) {
    if (userID.empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "userID", userID);
    if ((clear ? account_->ClearUser(params) : account_->DelUser(params)) == 0) return true;
    MaintFail(message, MaintParam(params, "ResultMsgStr"));
    return false;
}

// Works only on an enabled account; otherwise it returns false before anything is changed. The
// person is removed after both stores have given up the operator.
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
    // The account's data is read before anything is deleted: AddAccount needs it below if the
    // commit fails, and by then the account store no longer has it.
    TOperatorInfo before;
    ClearRecord(before);
    ReadOperatorAccount(code, before);
    bool ok = DeleteOperatorRoles(code, message) && DeleteOperatorExt(code, message);
    // The account store has no part in the portal's transaction, so it is asked only after both
    // portal deletions have succeeded. A failure up to here needs just the rollback.
    const bool loggedOut = ok && LogOutAccount(code, message);
    // The commit is tried only when the account is gone. So this branch covers three cases: the
    // rows could not be deleted, the account store refused, or the commit failed.
    if (!loggedOut || !basalt::DBCommitTrans(kOperatorConnection, error)) {
        // A separate string, so that a failing rollback does not overwrite the commit error that
        // the messages below quote.
        std::string rollbackError;
        basalt::DBRollbackTrans(kOperatorConnection, rollbackError);
        // Only the failed commit gets here. In the other two cases the account is still
        // registered, and adding it again would be wrong.
        if (loggedOut) {
            // The portal could not keep the deletion: register the account
            // again as it was, and say whether that worked.
            std::string again;
            bool restored = false;
            // A throw while restoring must not skip the report, as the user has to learn that the
            // account is missing.
            try {
                restored = AddAccount(before, again);
            } catch (const std::exception& e) {
                MaintFail(again, e.what());
            }
            if (restored) {
                MaintFail(message, "[70018537]删除操作员[" + code + "]时门户数据保存失败，操作员未删除，账户已恢复：" + error);
            } else {
                const std::string text = "[70018538]删除操作员[" + code + "]时门户数据保存失败（" + error +
                                         "），账户恢复也失败（" + MaintParam(again, "ResultMsgStr") +
                                         "）：该操作员已不能登录，请重新添加。";
                MaintFail(message, text);
                // This outcome also goes to the log, because the operator's rows are kept while
                // the account is gone and someone has to add it again.
                basalt::Error("1", text);
            }
        }
        return false;
    }
    // The person goes last: its removal failing leaves no operator behind.
    if (!userID.empty()) DeleteUser(userID, message, false);
    return true;
}

}  // namespace keelhub
