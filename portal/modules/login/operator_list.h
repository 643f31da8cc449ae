// The operator list of the administration forms: the enabled operators of
// one main ID as full records, filtered for the search box.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "portal/modules/login/operator_info.h"

namespace keelhub {

class TOperatorListMgr {
public:
    TOperatorListMgr(const std::string& mainID, bool loadNow, bool includeSystemAccounts,
                     std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    ~TOperatorListMgr();

    // False, with the reason in LastError(), when the account store or the
    // operators' roles could not be read; the first failure ends the read
    // (a server that does not answer is waited for once).
    bool Reload(bool includeSystemAccounts);
    const std::string& LastError() const { return lastError_; }
    // result: the manager's own records (valid until Reload, Remove of that
    // record, Clear or destruction).
    bool Filter(std::vector<TOperatorInfo*>& result, const std::string& codeFilter, const std::string& nameFilter);
    void Remove(const std::string& code);
    // Keeps a copy of a record added elsewhere (the add dialog's).
    void Append(const TOperatorInfo& record);
    void Clear();

    const std::vector<std::unique_ptr<TOperatorInfo>>& Records() const { return records_; }

private:
    std::string mainID_;
    std::string lastError_;
    std::vector<std::unique_ptr<TOperatorInfo>> records_;
    std::unique_ptr<TOperatorMgr> operators_;
};

}  // namespace keelhub
