// The load condition and taxpayer attachment that the managers whose rows
// may belong to a virtual taxpayer (the listed company's shareholder group,
// the rural credit cooperative, the summary declarer) share.
#pragma once
#include <string>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/dormath/dormath.h"

namespace tallyforge {

// Where the managers' conditions differ.
struct VirtualNsrRules {
    // A name criterion takes a virtual taxpayer whose name contains it
    // (else: whose name equals it, letter case ignored).
    bool nameContains = false;
    // The mainland-person filter keeps the virtual taxpayers' rows too.
    bool mainlandKeepsVirtual = false;
    // An income-code criterion adds a clause.
    bool codeClause = true;
};

// The person, code, month, period and flag clauses of c on the table "t"
// (the taxpayers as "n"), the virtual taxpayers as alternatives, each value
// bound. joinNsr: a clause names "n".
void BuildVirtualNsrConditionSQL(svc::ITaxQueryCondition* c, const VirtualNsrRules& rules, std::string& clauses,
                                 dormath::Params& params, bool& joinNsr);

// The current agent is a listed company (it alone has shareholder groups).
bool VirtualNsrAgentListed();

// When key is a virtual taxpayer's NSRID, gives item the special identity
// type, that taxpayer's number, name and NSRID and answers true; the
// summary declarer's name only when withSummaryName.
bool AttachVirtualNsr(const std::string& key, svc::ITaxItem* item, bool withSummaryName);

}  // namespace tallyforge
