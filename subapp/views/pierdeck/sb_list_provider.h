// Which income months already hold a declaration record of a report kind,
// from the declaration state service's records of the current company. The
// main view's add-month dialog asks it before it offers a month.
#pragma once
#include <set>
#include <string>

namespace pierdeck {

class TSBListProvider {
public:
    // Adds the income month of every declaration record of the report kind
    // to the (sorted, each month once) list; what the list held stays.
    void MonthList(std::set<std::string>& months, const std::string& reportKind) const;
    // True when the month has a declaration record of the report kind.
    bool MonthDeclared(const std::string& month, const std::string& reportKind) const;
};

}  // namespace pierdeck
