// IBusinFuncs: the block-table functions of the global services: deletes
// and updates of a table in ranges of its row key, the parameter table CSB,
// and names built from the current withholding agent's code.
#pragma once
#include <string>
#include <vector>

#include "platform/dormath/dormath.h"
#include "contracts/services/interface.h"

namespace svc {

class IBusinFuncs : public virtual IInterface {
public:
    static constexpr const char* kIID = "{6C103552-7B0B-4634-A83D-9F1003905F2B}";
    // Temporary folder + prefix + "_" + agent code + "_" + a name stamp + suffix.
    virtual std::string GetAgentTempFileName(const std::string& prefix, const std::string& suffix) = 0;
    // Inserts or updates the CSB row of (CSLX, CSM), both upper-cased.
    virtual bool UpdateDKDJCSB(const std::string& cslx, const std::string& csm, const std::string& csz,
                               const std::string& bz) = 0;
    // Deletes the rows that match where ("" for all) range by range, all
    // ranges in one transaction (joined to the caller's when one is open).
    // tableName is a name of our own (letters, digits, "_"); where holds
    // "?" for each of whereValues. False with the reason in errMsg.
    virtual bool BlockDeleteTable(const std::string& tableName, std::string& errMsg, const std::string& where,
                                  const dormath::Params& whereValues = {}) = 0;
    // The same for an update; values binds the "?" of setClause first, then
    // those of where.
    virtual bool BlockUpdateTable(const std::string& tableName, const std::string& setClause, std::string& errMsg,
                                  const std::string& where, const dormath::Params& values = {}) = 0;
    // "ROWID" on SQLite, else "ID" when the table has it, else empty.
    virtual std::string GetKeyField(const std::string& tableName) = 0;
    // Agent code + "_" + the second "_"-separated field of text.
    virtual std::string BuildAgentName(const std::string& text) = 0;
};

}  // namespace svc
