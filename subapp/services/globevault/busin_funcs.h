// TBusinFuncs: the hub's block-table functions: deletes and updates of a
// table in ranges of its row key within one transaction, the parameter
// table CSB, and names built from the current withholding agent's code.
#pragma once
#include <atomic>
#include <string>

#include "contracts/services/busin_funcs.h"

namespace globevault {

class TBusinFuncs final : public svc::IBusinFuncs {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }

    std::string GetAgentTempFileName(const std::string& prefix, const std::string& suffix) override;
    bool UpdateDKDJCSB(const std::string& cslx, const std::string& csm, const std::string& csz,
                       const std::string& bz) override;
    bool BlockDeleteTable(const std::string& tableName, std::string& errMsg, const std::string& where,
                          const dormath::Params& whereValues) override;
    bool BlockUpdateTable(const std::string& tableName, const std::string& setClause, std::string& errMsg,
                          const std::string& where, const dormath::Params& values) override;
    std::string GetKeyField(const std::string& tableName) override;
    std::string BuildAgentName(const std::string& text) override;

private:
    std::atomic<int32_t> count_{0};
};

}  // namespace globevault
