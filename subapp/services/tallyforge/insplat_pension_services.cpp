// The registered pension services of the insurance platform: each operation
// turns its records into the plain routines' values, runs the routine and
// puts the outcome into the manager's error list the way the views read it.
#include "subapp/services/tallyforge/insplat_pension_services.h"

#include <exception>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_item.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

using winsys::Currency;

namespace {

// A null list gives an empty result and null entries are skipped, so callers need no checks of
// their own. Each entry is first copied into a TZBXSYYLBXItem, because ToPolicy belongs to that
// class and not to the interface the views hand in.
std::vector<insplat::ZbxPensionPolicy> PensionSvcPoliciesOf(svc::IZBXSYYLBXItems* items) {
    std::vector<insplat::ZbxPensionPolicy> out;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        auto item = items->GetPolicy(i);
        if (!item) continue;
        svc::Ref<TZBXSYYLBXItem> copy(new TZBXSYYLBXItem());
        copy->AssignFrom(item.get());
        out.push_back(copy->ToPolicy());
    }
    return out;
}

// Appends only. Both callers clear the list beforehand; without that, a second load would add to
// the records of the first.
void PensionSvcFill(svc::IZBXSYYLBXItems* items, const std::vector<insplat::ZbxPensionPolicy>& policies) {
    for (const auto& p : policies) {
        svc::Ref<TZBXSYYLBXItem> item(new TZBXSYYLBXItem());
        item->FromPolicy(p);
        items->AddPolicy(item.get());
    }
}

// The income rows of a check as the plain routine reads them; rows of
// another income item (a shared non-wage table) are left out.
std::vector<insplat::PensionIncomeRow> PensionSvcIncomeRows(svc::ITaxItems* rows, const std::string& sdxm) {
    // Null rows give an empty list. An amount that does not parse becomes zero, so the payee stays
    // available to the check instead of disappearing from it.
    std::vector<insplat::PensionIncomeRow> out;
    for (int i = 0; rows && i < rows->GetCount(); ++i) {
        auto r = rows->GetTaxItem(i);
        if (!r) continue;
        if (r->HasProp("SDXM") && !r->GetPropTextByName("SDXM").empty() && r->GetPropTextByName("SDXM") != sdxm)
            continue;
        auto amount = Currency::Parse(r->GetPropTextByName("QTSYYLBX"));
        out.push_back({r->GetNSRID(), r->GetZZLX(), r->GetZZHM(), amount ? *amount : Currency()});
    }
    return out;
}

// Falls back to the code itself when the dictionary is not available, so the check texts still
// name the item.
std::string PensionSvcSdxmName(const std::string& sdxm) {
    auto dict = svcbase::GetSDXMCodeDict();
    return dict ? dict->CodeToName(sdxm) : sdxm;
}

}  // namespace

// --- TZBXSYYLBXItem ---

const svcbase::PropList& TZBXSYYLBXItem::StaticProps() {
    // The list is built on the first call and shared by all items afterwards. DKZTCaption differs
    // from the rest in that it is computed by a getter and has no field of its own.
    static const auto list = svcbase::DeriveProps<TZBXSYYLBXItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TZBXSYYLBXItem;
        b.String("PushtotaxID", &T::PushtotaxID)
            .String("NsrID", &T::NsrID)
            .String("XM", &T::XM)
            .String("GJ", &T::GJ)
            .String("ZZLX", &T::ZZLX)
            .String("ZZHM", &T::ZZHM)
            .String("SYYLZHBH", &T::SYYLZHBH)
            .String("BSJYM", &T::BSJYM)
            .Money("NDBF", &T::NDBF)
            .Money("YDBF", &T::YDBF)
            .String("JFQQ", &T::JFQQ)
            .String("JFQZ", &T::JFQZ)
            .String("SBKCYF", &T::SBKCYF)
            .Money("BQKCJE", &T::BQKCJE)
            .String("SJXGSJ", &T::SJXGSJ)
            .String("BDZT", &T::BDZT)
            .String("DKZT", &T::DKZT)
            .Custom(svcbase::TextProp<T>("DKZTCaption", &T::GetDKZTCaption, nullptr))
            .Money("YDPJBF", &T::YDPJBF)
            .String("GH", &T::GH);
    });
    return list;
}

// Two names differ between the sides: PushtotaxID is the policy's LSID and NsrID its NSRID.
// FromPolicy is the exact mirror, so a field added to one must be added to the other, or it gets
// lost between loading a policy and passing it back for deduction or export.
insplat::ZbxPensionPolicy TZBXSYYLBXItem::ToPolicy() const {
    insplat::ZbxPensionPolicy p;
    p.LSID = PushtotaxID;
    p.NSRID = NsrID;
    p.XM = XM;
    p.GJ = GJ;
    p.ZZLX = ZZLX;
    p.ZZHM = ZZHM;
    p.SYYLZHBH = SYYLZHBH;
    p.BSJYM = BSJYM;
    p.JFQQ = JFQQ;
    p.JFQZ = JFQZ;
    p.SBKCYF = SBKCYF;
    p.SJXGSJ = SJXGSJ;
    p.BDZT = BDZT;
    p.DKZT = DKZT;
    p.GH = GH;
    p.NDBF = NDBF;
    p.YDBF = YDBF;
    p.YDPJBF = YDPJBF;
    p.BQKCJE = BQKCJE;
    return p;
}

// Overwrites every field that ToPolicy reads, so nothing of an earlier policy survives in a reused
// item.
void TZBXSYYLBXItem::FromPolicy(const insplat::ZbxPensionPolicy& p) {
    PushtotaxID = p.LSID;
    NsrID = p.NSRID;
    XM = p.XM;
    GJ = p.GJ;
    ZZLX = p.ZZLX;
    ZZHM = p.ZZHM;
    SYYLZHBH = p.SYYLZHBH;
    BSJYM = p.BSJYM;
    JFQQ = p.JFQQ;
    JFQZ = p.JFQZ;
    SBKCYF = p.SBKCYF;
    SJXGSJ = p.SJXGSJ;
    BDZT = p.BDZT;
    DKZT = p.DKZT;
    GH = p.GH;
    NDBF = p.NDBF;
    YDBF = p.YDBF;
    YDPJBF = p.YDPJBF;
    BQKCJE = p.BQKCJE;
}

// Returns 0 when the policy passes and -1 when it does not, with fieldName and message filled by
// the check. An exception also gives -1, but its text goes to the log and not into message.
int TZBXSYYLBXItem::Verify(svc::ITaxItems* rows, std::string& fieldName, const std::string& params,
                           std::string& message) {
    try {
        // The income item arrives inside the params text under the key SDXM; it both filters the
        // rows and names the item in the messages.
        const std::string sdxm = tim::Funcs()->GetParamValue(params, "SDXM");
        return insplat::VerifyZbxPensionPolicy(ToPolicy(), PensionSvcIncomeRows(rows, sdxm), PensionSvcSdxmName(sdxm),
                                               fieldName, message)
                   ? 0
                   : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TZBXSYYLBXItem.Verify]") + e.what());
        return -1;
    }
}

// --- TZBXSYYLBXItems ---

void* TZBXSYYLBXItems::FindInterface(std::string_view iid) {
    // The list's own interface is tried first and anything else is left to the base class, so the
    // inherited interfaces stay reachable.
    if (void* p = svcbase::FindIntf<svc::IZBXSYYLBXItems>(this, iid)) return p;
    return TSortItems::FindInterface(iid);
}

// The base list holds general items, so the policy interface has to be queried for each access;
// the loops in this code test the result for null before using it.
svc::Ref<svc::IZBXSYYLBXItem> TZBXSYYLBXItems::GetPolicy(int index) {
    return svc::QueryIntf<svc::IZBXSYYLBXItem>(GetItem(index));
}

// --- TZBXSYYLBXQueryCondition ---

const svcbase::PropList& TZBXSYYLBXQueryCondition::StaticProps() {
    // These four properties are the filters that LoadObjects copies into its plain condition; a
    // new filter has to be added in both places.
    static const auto list = svcbase::DeriveProps<TZBXSYYLBXQueryCondition>(Inherited::StaticProps(), [](auto& b) {
        using T = TZBXSYYLBXQueryCondition;
        b.String("XM", &T::XM).String("SYYLZHBH", &T::SYYLZHBH).String("BSJYM", &T::BSJYM).String("DKZT", &T::DKZT);
    });
    return list;
}

// --- TZBXSYYLBXManager ---

const svcbase::PropList& TZBXSYYLBXManager::StaticProps() { return Inherited::StaticProps(); }

// The default income tables apply until SetOption replaces them, so LoadObjects works without any
// option set.
TZBXSYYLBXManager::TZBXSYYLBXManager() : error_(NewTaxErrorInfo()), tables_(insplat::DefaultZbxIncomeTables()) {}

// Always returns -1, which lets callers record the error and leave in one statement.
int TZBXSYYLBXManager::Failed(int code, const std::string& message) {
    // No text: the failure was only logged, and the list keeps what it held.
    if (!message.empty()) error_->SetError(code, message);
    return -1;
}

std::string TZBXSYYLBXManager::GetOption() { return insplat::ZbxIncomeTablesText(tables_); }

// Replaces the whole set of tables and does not merge. LoadObjects is the operation that passes
// them on, so a change shows from the next load.
void TZBXSYYLBXManager::SetOption(const std::string& lines) { tables_ = insplat::ParseZbxIncomeTables(lines); }

int TZBXSYYLBXManager::DownLoadSYYLBXXX(svc::Ref<svc::IZBXSYYLBXItems>& items, svc::IProgressView* progress) {
    std::vector<insplat::ZbxPensionPolicy> policies;
    std::string message;
    int code = svc::err::kMessage;
    insplat::DownloadProgress pv(progress);
    // The download goes into a local vector first. On failure the function leaves before items is
    // touched, so the caller keeps the list it had.
    if (insplat::DownLoadSYYLBXXX(policies, message, pv.Step(), &code) != 0) return Failed(code, message);
    if (!items) items = NewItems();
    items->Clear();
    PensionSvcFill(items.get(), policies);
    return 0;
}

int TZBXSYYLBXManager::UpLoadSYYLBXXX(const std::string& fbscsj, svc::IProgressView*) {
    std::string message;
    int code = svc::err::kMessage;
    // The routine returns 0 not only after sending but also when the month was reported before or
    // has nothing to report. A return of 0 therefore does not prove that something was sent by
    // this call.
    if (insplat::UpLoadSYYLBXXX(fbscsj, message, &code) != 0) return Failed(code, message);
    return 0;
}

int TZBXSYYLBXManager::ImportToDKDJ(svc::IZBXSYYLBXItems* items, const std::string& sdxm,
                                    svc::IProgressView* progress) {
    // A null list ends the call without an entry in the error list.
    if (!items) return -1;
    insplat::DownloadProgress pv(progress, "正在进行自动抵扣，请稍等");
    insplat::PensionDeductResult result;
    std::string message;
    int code = svc::err::kMessage;
    // The routine works on copies, so the ids it finds are not written back into the caller's
    // items; a view has to load again to see them.
    int rc = insplat::ImportSYYLBXToDKDJ(PensionSvcPoliciesOf(items), sdxm, result, message, &code);
    if (rc == 0) {
        // The result report is the message also on success; the code is left.
        error_->SetErrorMsg(result.report);
        return 0;
    }
    // The routine's own message comes first and the report serves when that is empty. If both are
    // empty, Failed leaves the earlier error text as it is.
    return Failed(code, message.empty() ? result.report : message);
}

int TZBXSYYLBXManager::LoadObjects(svc::Ref<svc::IZBXSYYLBXItems>& items, svc::IZBXSYYLBXQueryCondition* condition,
                                   svc::IProgressView* progress) {
    try {
        if (!items) items = NewItems();
        // The list is emptied before anything is read, so after a failed load the caller holds an
        // empty list, unlike after a failed download.
        items->Clear();
        insplat::ZbxPensionCondition filter;
        // A null condition leaves all filters empty, which is how a view asks for the month's
        // policies without narrowing them.
        if (condition) {
            filter.XM = condition->GetXM();
            filter.SYYLZHBH = condition->GetSYYLZHBH();
            filter.BSJYM = condition->GetBSJYM();
            filter.DKZT = condition->GetDKZT();
        }
        auto k = globalvars::GetKjywrInfo();
        if (!k) return Failed(svc::err::kPrecondition, "未提供扣缴义务人信息。");
        std::vector<insplat::ZbxPensionPolicy> policies;
        std::string message;
        if (insplat::LoadZbxPensionPolicies(k->GetKJYWRID(), globalvars::GetSBInfo()->GetSDYF(), tables_, filter,
                                            policies, message) != 0)
            return Failed(svc::err::kMessage, message);
        insplat::ListingProgress(progress, "税延养老保险", static_cast<int>(policies.size()));
        PensionSvcFill(items.get(), policies);
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TZBXSYYLBXManager.LoadObjects]") + e.what());
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYYLBXManager.LoadObjects]") + e.what());
    }
}

int TZBXSYYLBXManager::ExportObjects(svc::IZBXSYYLBXItems* items, const std::string& fileName, svc::IProgressView*) {
    try {
        std::string message;
        // A null or empty list is no error: the routine then saves the template without any policy
        // rows.
        if (insplat::ExportZbxPensionPolicies(PensionSvcPoliciesOf(items), fileName, message) != 0)
            return Failed(svc::err::kMessage, message);
        return 0;
    } catch (const std::exception& e) {
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYYLBXManager.ExportObjects]") + e.what());
    }
}

int TZBXSYYLBXManager::PrintObjects(svc::IZBXSYYLBXItems* items, svc::IProgressView*) {
    try {
        std::string message;
        if (insplat::PrintZbxPensionPolicies(PensionSvcPoliciesOf(items), message) != 0) {
            // An empty reason leaves the error list unchanged, the same rule that Failed applies.
            if (!message.empty()) error_->SetError(svc::err::kMessage, message);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYYLBXManager.PrintObjects]") + e.what());
    }
}

// Runs the same check as ImportToDKDJ but writes nothing to the database. It returns 0 even if no
// policy passes, so callers have to look at passed or at the report.
int TZBXSYYLBXManager::VerifyObjects(svc::IZBXSYYLBXItems* items, svc::ITaxItems* rows,
                                     svc::Ref<svc::IZBXSYYLBXItems>& passed, const std::string& params) {
    if (!items) return -1;
    try {
        if (!passed) passed = NewItems();
        passed->Clear();
        const std::string sdxm = tim::Funcs()->GetParamValue(params, "SDXM");
        // The rows and the item name are prepared once before the loop, so every policy is judged
        // against the same amounts.
        const auto incomeRows = PensionSvcIncomeRows(rows, sdxm);
        const std::string sdxmName = PensionSvcSdxmName(sdxm);
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::string report;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto item = items->GetPolicy(i);
            if (!item) continue;
            svc::Ref<TZBXSYYLBXItem> copy(new TZBXSYYLBXItem());
            copy->AssignFrom(item.get());
            std::string field, message;
            if (insplat::VerifyZbxPensionPolicy(copy->ToPolicy(), incomeRows, sdxmName, field, message)) {
                // The caller's own item is added and not the copy; the copy serves only the check
                // and the report text.
                passed->AddPolicy(item.get());
                continue;
            }
            report += "姓名[" + copy->XM + "] 证照类型[" + (zzlx ? zzlx->CodeToName(copy->ZZLX) : copy->ZZLX) +
                      "] 证照号码[" + copy->ZZHM + "] " + message + "\r\n\r\n";
        }
        const int total = items->GetCount(), ok = passed->GetCount();
        // The report goes into the error list on success too, without setting a code. With 4
        // policies of which 3 pass, its last line gives 4, 3 and 1.
        error_->SetErrorMsg("自动扣除结果信息\r\n" + std::string(51, '=') + "\r\n\r\n" + report + "本次需自动扣除" +
                            std::to_string(total) + "人，其中成功" + std::to_string(ok) + "人，失败" +
                            std::to_string(total - ok) + "人。");
        return 0;
    } catch (const std::exception& e) {
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYYLBXManager.VerifyObjects]") + e.what());
    }
}

svc::Ref<svc::IZBXSYYLBXQueryCondition> TZBXSYYLBXManager::NewQueryCondition() {
    return svc::Ref<svc::IZBXSYYLBXQueryCondition>(new TZBXSYYLBXQueryCondition());
}
// The operations above also use this when the caller passes an empty reference, so a list they
// create is always of the class defined here.
svc::Ref<svc::IZBXSYYLBXItems> TZBXSYYLBXManager::NewItems() {
    return svc::Ref<svc::IZBXSYYLBXItems>(new TZBXSYYLBXItems());
}
svc::Ref<svc::IZBXSYYLBXItem> TZBXSYYLBXManager::NewItem() {
    return svc::Ref<svc::IZBXSYYLBXItem>(new TZBXSYYLBXItem());
}

}  // namespace tallyforge
