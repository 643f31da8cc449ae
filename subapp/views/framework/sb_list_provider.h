// The declaration lists the views work in. Connected to the tax authority's
// business system, the restricted-share and specific-industry reports are
// folded into the withholding report of their month.
#pragma once
#include "contracts/services/declare_info.h"

namespace viewfw {

class TSBListProvider {
public:
    // Every record (the merged list when connected).
    svc::Ref<svc::IDeclareInfos> AllRecords() const;
    // The records that need generation (state 0 or 1).
    svc::Ref<svc::IDeclareInfos> RecordsToGenerate() const;
    // The merged list of the records given: a copy of each "SB0603" record,
    // keeping its declaration count and state, holding the sums and detail
    // rows of the month's "SB0636" and "SB0611".
    static svc::Ref<svc::IDeclareInfos> Merge(svc::IDeclareInfos* records);
};

}  // namespace viewfw
