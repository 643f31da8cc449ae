// The declaration lists, merged when connected to the business system.
#include "subapp/views/framework/sb_list_provider.h"

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace viewfw {

namespace {

// Builds the declaration lists the views show. When the system configuration reports a connection,
// both public lists come from Merge over the full record list; otherwise the service's own lists
// are handed out unchanged. Merge works in two passes, because the second looks up copies that the
// first must already have added. RecordsToGenerate then filters the merged copies, not the stored
// records.
constexpr const char* kWithholding = "SB0603";
constexpr const char* kRestrictedShares = "SB0636";
constexpr const char* kSpecificIndustry = "SB0611";

// A missing configuration counts as not connected, so the callers fall back to the service's own
// lists.
bool Connected() {
    auto config = globalvars::GetSysConfig();
    return config && config->GetConnectedBIMS();
}

}  // namespace

svc::Ref<svc::IDeclareInfos> TSBListProvider::Merge(svc::IDeclareInfos* records) {
    auto sb = globalvars::GetSBInfo();
    auto merged = sb->NewDeclareInfos();
    // A null input gives an empty list, so callers can loop over the result without a null check.
    if (!records) return merged;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto r = records->GetDeclareInfo(i);
        if (!r || r->GetBBLB() != kWithholding) continue;
        // The copy stands for the stored record: a correction revoked or a
        // report sent through it must find the same declaration count.
        auto copy = merged->MakeDeclareInfo(kWithholding, r->GetSBLX(), r->GetSBCS(), r->GetSDYF(), r->GetKJYF(), {});
        copy->AssignData(r.get());
        copy->SetKJYWRID(r->GetKJYWRID());
        copy->SetWYSBH(r->GetWYSBH());
        copy->SetSBBZ(r->GetSBBZ());
        copy->SetSBFKBZ(r->GetSBFKBZ());
        copy->SetSBFKXX(r->GetSBFKXX());
        copy->SetKKFKBZ(r->GetKKFKBZ());
        copy->SetKKFKXX(r->GetKKFKXX());
        copy->SetFKSJ(r->GetFKSJ());
        copy->SetSBSJ(r->GetSBSJ());
        copy->SetNSRS(r->GetNSRS());
        merged->Add(copy.get());
    }
    // By now each withholding copy is in the merged list, so the order of the records in the input
    // does not matter.
    for (int i = 0; i < records->GetCount(); ++i) {
        auto r = records->GetDeclareInfo(i);
        if (!r || (r->GetBBLB() != kRestrictedShares && r->GetBBLB() != kSpecificIndustry)) continue;
        // The copy is found by month and code alone; a record whose month has no withholding copy
        // is left out of the result.
        auto copy = merged->FindDeclareInfo(r->GetSDYF(), kWithholding);
        if (!copy) continue;
        auto details = r->GetSBCBItems();
        auto target = copy->GetSBCBItems();
        // Missing details only skip the row copying; the sums below are still added.
        for (int d = 0; details && d < details->GetCount(); ++d) {
            auto from = details->GetSBCBItem(d);
            auto row = target->NewItem();
            row->SetSDYF(from->GetSDYF());
            row->SetBBLB(from->GetBBLB());
            row->SetSDXM(from->GetSDXM());
            row->SetGXBZ(from->GetGXBZ());
            row->SetTag(from->GetTag());
            row->SetRS(from->GetRS());
            row->SetSRE(from->GetSRE());
            target->Add(row.get());
        }
        // Sums build up on the copy: one holding 100 here, given 20 from an "SB0636" and 5 from an
        // "SB0611" of its month, ends at 125.
        copy->SetSJYNSE(copy->GetSJYNSE() + r->GetSJYNSE());
        copy->SetSJYJSE(copy->GetSJYJSE() + r->GetSJYJSE());
        copy->SetWJSE(copy->GetWJSE() + r->GetWJSE());
        copy->SetZFSRE(copy->GetZFSRE() + r->GetZFSRE());
        copy->SetNSRC(copy->GetNSRC() + r->GetNSRC());
    }
    return merged;
}

svc::Ref<svc::IDeclareInfos> TSBListProvider::AllRecords() const {
    auto sb = globalvars::GetSBInfo();
    if (Connected()) return Merge(sb->GetDeclareInfos().get());
    return sb->GetDeclareInfos();
}

svc::Ref<svc::IDeclareInfos> TSBListProvider::RecordsToGenerate() const {
    auto sb = globalvars::GetSBInfo();
    if (!Connected()) return sb->GetToGenerateDeclareInfos();
    // All records go into the merge, so a month's sums are complete before NeedsGeneration is
    // asked of the copy.
    auto merged = Merge(sb->GetDeclareInfos().get());
    auto out = sb->NewDeclareInfos();
    for (int i = 0; i < merged->GetCount(); ++i) {
        auto r = merged->GetDeclareInfo(i);
        if (r && r->NeedsGeneration()) out->Add(r.get());
    }
    return out;
}

}  // namespace viewfw
