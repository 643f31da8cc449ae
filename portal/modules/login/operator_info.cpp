// TOperatorMgr's reading side: one operator's record put together from the
// account service (account and person) and the portal database (role and
// local row), the account lists, and the post lookup.
#include "portal/modules/login/operator_info.h"

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {
namespace {

std::string OperatorParam(const std::string& params, const char* key) {
    return portal::GetFuncParamsValue(params, key);
}

std::string FirstListItem(const std::string& list) {
    const size_t bar = list.find('|');
    return bar == std::string::npos ? list : list.substr(0, bar);
}

std::string OperatorJsonText(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void FillBaseFromJson(TOperatorBaseInfo& base, const nlohmann::json& item) {
    base.account.Set(OperatorJsonText(item, "account"));
    base.accountName.Set(OperatorJsonText(item, "accountName"));
    base.password.Set(OperatorJsonText(item, "password"));
    base.mainID.Set(OperatorJsonText(item, "mainID"));
    base.userID.Set(OperatorJsonText(item, "userID"));
    base.enabled = OperatorJsonText(item, "status") == "1";
    base.describe.Set(OperatorJsonText(item, "describe"));
    base.systemUser = OperatorJsonText(item, "accountType") == "0";
}

}  // namespace

std::string NormaliseRegionCode(const std::string& code) {
    if (code.size() % 2 == 0) return code;
    if (code[0] == '1' || code[0] == '2') return code.substr(1, 4);
    return basalt::GetOrvixStaticParam("Areacode", "");
}

TPostsMgr::TPostsMgr(std::shared_ptr<IOrvixAccountInterFace> account)
    : account_(account ? std::move(account) : GetOrvixAccountImp()) {}

bool TPostsMgr::GetPost(const std::string& postID, TPost& post) {
    std::string params = portal::SetFuncParamsValue("", "PostID", postID);
    if (account_->GetPost(params) != 0) return false;
    post.postID = postID;
    post.postName = OperatorParam(params, "PostName");
    post.systemPost = OperatorParam(params, "IsCustomed") == "0";
    return true;
}

TOperatorMgr::TOperatorMgr(std::shared_ptr<IOrvixAccountInterFace> account)
    : account_(account ? std::move(account) : GetOrvixAccountImp()),
      query_(std::make_unique<TSimAdoQuery>(nullptr, true)) {}

TOperatorMgr::~TOperatorMgr() = default;

bool TOperatorMgr::GetOperatorBaseList(TOperatorBaseInfoList& list, bool systemAccountsOnly) {
    list.clear();
    try {
        std::string json, params;
        if (account_->GetAccountList(json, params) != 0) return false;
        auto array = nlohmann::json::parse(json);
        if (!array.is_array()) return false;
        for (const auto& item : array) {
            if (!item.is_object()) {
                // False means no list: none of the items read so far stay.
                list.clear();
                return false;
            }
            if (systemAccountsOnly && OperatorJsonText(item, "accountType") != "0") continue;
            TOperatorBaseInfo base;
            ClearRecord(base);
            FillBaseFromJson(base, item);
            list.push_back(base);
        }
        return true;
    } catch (const std::exception&) {
        list.clear();
        return false;
    }
}

bool TOperatorMgr::GetOperatorInfoList(TOperatorInfoList& list) {
    list.clear();
    TOperatorBaseInfoList bases;
    if (!GetOperatorBaseList(bases, false)) return false;
    list.resize(bases.size());
    for (size_t i = 0; i < bases.size(); ++i) {
        TOperatorInfo& record = list[i];
        ClearRecord(record);
        record.base = bases[i];
        const std::string code = record.base.account.Get();
        if (!ReadOperatorRole(code, record.role)) ClearRecord(record.role);
        if (!ReadOperatorPerson(record.base.userID.Get(), record.person)) ClearRecord(record.person);
        if (!ReadOperatorExt(code, record.ext)) ClearRecord(record.ext);
    }
    return true;
}

bool TOperatorMgr::ReadOperatorAccount(const std::string& code, TOperatorInfo& record) {
    ClearRecord(record.base);
    if (code.empty()) return false;
    std::string params = portal::SetFuncParamsValue("", "account", code);
    if (account_->GetAccount(params) != 0) return false;
    TOperatorBaseInfo& base = record.base;
    base.account.Set(code);
    base.accountName.Set(winsys::Trim(OperatorParam(params, "accountName")));
    base.password.Set(OperatorParam(params, "password"));
    base.mainID.Set(OperatorParam(params, "mainID"));
    base.userID.Set(OperatorParam(params, "userID"));
    base.describe.Set(OperatorParam(params, "describe"));
    base.enabled = OperatorParam(params, "status") == "1";
    base.systemUser = OperatorParam(params, "accountType") == "0";
    return true;
}

bool TOperatorMgr::ReadOperatorRole(const std::string& code, TOperatorRoleInfo& role) {
    ClearRecord(role);
    lastSQL_ =
        "SELECT t1.*, (SELECT t4.JS_MC FROM Orvix_ROLES t4 WHERE t4.JS_DM=t1.JS_DM) as JS_MC FROM  Orvix_CZYROLE t1 "
        "WHERE t1.CZY_DM=?";
    lastError_.clear();
    if (!ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, lastError_, true, {code})) {
        if (lastError_.empty()) lastError_ = "数据库操作出错";
        return false;
    }
    if (query_->RecordCount() == 0) return false;
    role.JS_DM.Set(query_->FieldByName("JS_DM")->AsString());
    role.JS_MC.Set(query_->FieldByName("JS_MC")->AsString());
    return true;
}

bool TOperatorMgr::ReadOperatorPerson(const std::string& userID, TOperatorPersonInfo& person) {
    ClearRecord(person);
    if (userID.empty()) return true;
    std::string params = portal::SetFuncParamsValue("", "userID", userID);
    if (account_->GetUser(params) != 0) return false;
    const std::string postID = FirstListItem(OperatorParam(params, "PostIDList"));
    person.userID.Set(userID);
    person.postID.Set(postID);
    person.postName.Set(GetPostName(postID));
    person.orgID.Set(FirstListItem(OperatorParam(params, "OrgIDList")));
    person.departmentName.Set("");
    person.mobile.Set(OperatorParam(params, "mobile"));
    person.email.Set(OperatorParam(params, "email"));
    person.address.Set(OperatorParam(params, "address"));
    person.name.Set(winsys::Trim(OperatorParam(params, "xm")));
    person.regionCode.Set(NormaliseRegionCode(OperatorParam(params, "regionCode")));
    person.IDCard.Set(OperatorParam(params, "IDCard"));
    person.title.Set(OperatorParam(params, "title"));
    person.sex.Set(OperatorParam(params, "sex"));
    person.birthday.Set(OperatorParam(params, "birthday"));
    person.qq.Set(OperatorParam(params, "qq"));
    person.status.Set(OperatorParam(params, "status"));
    person.describe.Set(OperatorParam(params, "describe"));
    return true;
}

bool TOperatorMgr::ReadOperatorExt(const std::string& code, TOperatorExtInfo& ext) {
    ClearRecord(ext);
    lastSQL_ = "SELECT t1.* FROM  Orvix_CZYKZXX t1 WHERE t1.CZY_DM=?";
    std::string error;
    if (!ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, true, {code})) return false;
    if (query_->RecordCount() == 0) return false;
    ext.SFXZSJ.Set(query_->FieldByName("SFXZSJ")->AsString());
    ext.XZSJ = query_->FieldByName("XZSJ")->AsFloat();
    ext.ZHDLSJ = query_->FieldByName("ZHDLSJ")->AsFloat();
    return true;
}

bool TOperatorMgr::GetOperatorInfo(const std::string& code, TOperatorInfo& record, const std::string& mainID) {
    if (!ReadOperatorAccount(code, record)) return false;
    if (!ReadOperatorRole(code, record.role)) return false;
    if (basalt::GetAppVerTypeCode() == "10" && !mainID.empty() && mainID != record.base.mainID.Get()) {
        const std::string userID = GetUserIDOfMainID(mainID);
        if (!userID.empty() && !winsys::SameText(userID, record.base.userID.Get())) {
            record.base.userID.Set(userID);
            record.base.mainID.Set(mainID);
        }
    }
    if (!ReadOperatorPerson(record.base.userID.Get(), record.person)) return false;
    ReadOperatorExt(code, record.ext);
    if (record.base.accountName.Empty() && !record.person.name.Empty())
        record.base.accountName.Set(record.person.name.Get());
    return true;
}

bool TOperatorMgr::HasOperatorRole(const std::string& code) {
    lastSQL_ = "select * from Orvix_CZYROLE  where CZY_DM=?";
    std::string error;
    return ExecSimAdoQuery(kOperatorConnection, lastSQL_, *query_, error, true, {code}) &&
           query_->RecordCount() > 0;
}

std::string TOperatorMgr::GetUserIDOfMainID(const std::string& mainID) {
    std::string json, params;
    if (account_->GetUserList(mainID, json, params) != 0) return {};
    auto array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array() || array.empty() || !array[0].is_object()) return {};
    return OperatorJsonText(array[0], "userID");
}

std::string TOperatorMgr::GetPostName(const std::string& postID) {
    TPostsMgr posts(account_);
    TPost post;
    return posts.GetPost(postID, post) ? post.postName : std::string();
}

}  // namespace keelhub
