// The operator list: enabled accounts of one main ID as full records.
#include "portal/modules/login/operator_list.h"

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/orvix_account.h"

namespace keelhub {
namespace {
std::string ListJsonText(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

TOperatorListMgr::TOperatorListMgr(const std::string& mainID, bool loadNow, bool includeSystemAccounts,
                                   std::shared_ptr<IOrvixAccountInterFace> account)
    : mainID_(mainID), operators_(std::make_unique<TOperatorMgr>(std::move(account))) {
    if (loadNow) Reload(includeSystemAccounts);
}

TOperatorListMgr::~TOperatorListMgr() = default;

void TOperatorListMgr::Clear() { records_.clear(); }

bool TOperatorListMgr::Reload(bool includeSystemAccounts) {
    Clear();
    lastError_.clear();
    const bool singleCompany = basalt::GetAppVerTypeCode() == "10";
    std::string params = singleCompany ? std::string() : portal::SetFuncParamsValue("", "mainID", mainID_);
    std::string json;
    if (operators_->Account().GetAccountList(json, params) != 0) {
        lastError_ = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (lastError_.empty()) lastError_ = "账户数据库操作出错";
        return false;
    }
    auto array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array()) {
        lastError_ = "账户列表无法读取";
        return false;
    }
    for (const auto& item : array) {
        if (!item.is_object() || ListJsonText(item, "status") != "1") continue;
        auto record = std::make_unique<TOperatorInfo>();
        ClearRecord(*record);
        TOperatorBaseInfo& base = record->base;
        base.account.Set(ListJsonText(item, "account"));
        base.enabled = true;
        base.accountName.Set(ListJsonText(item, "accountName"));
        base.password.Set(ListJsonText(item, "password"));
        base.systemUser = ListJsonText(item, "accountType") == "0";
        base.userID.Set(ListJsonText(item, "userID"));
        base.mainID.Set(ListJsonText(item, "mainID"));
        if (singleCompany && !base.systemUser && !winsys::SameText(base.mainID.Get(), mainID_)) continue;
        base.describe.Set(ListJsonText(item, "describe"));
        operators_->ReadOperatorPerson(base.userID.Get(), record->person);
        if (!operators_->ReadOperatorRole(base.account.Get(), record->role) && !operators_->LastError().empty()) {
            lastError_ = operators_->LastError();
            Clear();
            return false;
        }
        if (base.systemUser && !includeSystemAccounts) continue;
        records_.push_back(std::move(record));
    }
    return true;
}

bool TOperatorListMgr::Filter(std::vector<TOperatorInfo*>& result, const std::string& codeFilter,
                              const std::string& nameFilter) {
    try {
        const std::string code = winsys::AsciiUpper(winsys::Trim(codeFilter));
        const std::string name = winsys::AsciiUpper(winsys::Trim(nameFilter));
        result.clear();
        for (const auto& record : records_) {
            std::string shown = record->person.name.Get();
            if (shown.empty()) shown = record->base.accountName.Get();
            const bool codeHit = code.empty() || winsys::AsciiUpper(record->base.account.Get()).find(code) !=
                                                     std::string::npos;
            const bool nameHit = name.empty() || winsys::AsciiUpper(shown).find(name) != std::string::npos;
            if (codeHit && nameHit) result.push_back(record.get());
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TOperatorListMgr::Append(const TOperatorInfo& record) {
    records_.push_back(std::make_unique<TOperatorInfo>(record));
}

void TOperatorListMgr::Remove(const std::string& code) {
    if (code.empty()) return;
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if (winsys::SameText((*it)->base.account.Get(), code)) {
            records_.erase(it);
            return;
        }
    }
}

}  // namespace keelhub
