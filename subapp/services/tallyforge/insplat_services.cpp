// The registered insurance platform services: each operation turns its
// records into the plain routines' values, runs the routine and puts the
// outcome into the manager's error list the way the views read it.
#include "subapp/services/tallyforge/insplat_services.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_item.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_deduct.h"
#include "subapp/services/tallyforge/insplat_pension.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

using winsys::Currency;

namespace {

// A null list gives an empty vector, and a null entry is skipped. The result can therefore be
// shorter than the list, and its indexes need not match the list's.
std::vector<insplat::ZbxPolicy> InsplatPoliciesOf(svc::IZBXSYJKBXItems* items) {
    std::vector<insplat::ZbxPolicy> out;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        auto item = items->GetPolicy(i);
        if (!item) continue;
        // ToPolicy belongs to this class and not to the interface the list hands out, so each item
        // is first copied into a concrete record.
        svc::Ref<TZBXSYJKBXItem> copy(new TZBXSYJKBXItem());
        copy->AssignFrom(item.get());
        out.push_back(copy->ToPolicy());
    }
    return out;
}

// Appends to the list without clearing it, so both callers clear it first; otherwise the new
// policies would follow the old ones. The list must not be null.
void InsplatFill(svc::IZBXSYJKBXItems* items, const std::vector<insplat::ZbxPolicy>& policies) {
    for (const auto& p : policies) {
        svc::Ref<TZBXSYJKBXItem> item(new TZBXSYJKBXItem());
        item->FromPolicy(p);
        items->AddPolicy(item.get());
    }
}

// The income rows of a check as the plain routine reads them; rows of
// another income item (a shared non-wage table) are left out.
std::vector<insplat::DeductIncomeRow> InsplatIncomeRows(svc::ITaxItems* rows, const std::string& sdxm) {
    std::vector<insplat::DeductIncomeRow> out;
    // Null rows give no income rows, so the check then runs against an empty set.
    for (int i = 0; rows && i < rows->GetCount(); ++i) {
        auto r = rows->GetTaxItem(i);
        if (!r) continue;
        // A row without the SDXM property, or with a blank one, counts as belonging to the item
        // asked for. With sdxm "A", rows marked "A" and "" stay and a row marked "B" goes.
        if (r->HasProp("SDXM") && !r->GetPropTextByName("SDXM").empty() && r->GetPropTextByName("SDXM") != sdxm)
            continue;
        // An amount that does not parse becomes the default Currency and the row is kept, so its
        // person can still be matched by ID.
        auto amount = Currency::Parse(r->GetPropTextByName("QTSYJKBX"));
        out.push_back({r->GetNSRID(), r->GetZZLX(), r->GetZZHM(), amount ? *amount : Currency()});
    }
    return out;
}

// Without the dictionary the code itself stands in for the name, so the check's message still
// identifies the income item.
std::string InsplatSdxmName(const std::string& sdxm) {
    auto dict = svcbase::GetSDXMCodeDict();
    return dict ? dict->CodeToName(sdxm) : sdxm;
}

}  // namespace

// --- TZBXSYJKBXItem ---

const svcbase::PropList& TZBXSYJKBXItem::StaticProps() {
    // The list is built once, on the first call, and extends the inherited properties. The strings
    // are the names that lookups by name use, so renaming one breaks its readers even though the
    // member still compiles.
    static const auto list = svcbase::DeriveProps<TZBXSYJKBXItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TZBXSYJKBXItem;
        // The two caption entries have no field behind them: they are read through getters that
        // translate the codes in BDZT and DKZT.
        b.String("PushtotaxID", &T::PushtotaxID)
            .String("NsrID", &T::NsrID)
            .String("GJ", &T::GJ)
            .String("XM", &T::XM)
            .String("ZZLX", &T::ZZLX)
            .String("ZZHM", &T::ZZHM)
            .String("SYSBM", &T::SYSBM)
            .Money("NDBF", &T::NDBF)
            .Money("NDKDKBF", &T::NDKDKBF)
            .Money("YDBF", &T::YDBF)
            .Money("YDKDKBF", &T::YDKDKBF)
            .Money("BQKCJE", &T::BQKCJE)
            .String("SJXGSJ", &T::SJXGSJ)
            .String("BDSXRQ", &T::BDSXRQ)
            .String("BDZT", &T::BDZT)
            .Custom(svcbase::TextProp<T>("BDZTCaption", &T::GetBDZTCaption, nullptr))
            .String("DKZT", &T::DKZT)
            .Custom(svcbase::TextProp<T>("DKZTCaption", &T::GetDKZTCaption, nullptr))
            .String("GH", &T::GH);
    });
    return list;
}

// Copies the twelve text fields and five amounts one by one; PushtotaxID travels as LSID. A field
// added to the record has to be added here, in FromPolicy and in StaticProps. If it is left out
// here, the checks, the deduction, the export and the print do not see its value.
insplat::ZbxPolicy TZBXSYJKBXItem::ToPolicy() const {
    insplat::ZbxPolicy p;
    p.LSID = PushtotaxID;
    p.NSRID = NsrID;
    p.GJ = GJ;
    p.XM = XM;
    p.ZZLX = ZZLX;
    p.ZZHM = ZZHM;
    p.SYSBM = SYSBM;
    p.BDSXRQ = BDSXRQ;
    p.SJXGSJ = SJXGSJ;
    p.BDZT = BDZT;
    p.GH = GH;
    p.DKZT = DKZT;
    p.NDBF = NDBF;
    p.YDBF = YDBF;
    p.NDKDKBF = NDKDKBF;
    p.YDKDKBF = YDKDKBF;
    p.BQKCJE = BQKCJE;
    return p;
}

// The reverse of ToPolicy over the same seventeen fields. Each one is overwritten, so nothing the
// record held in them before survives.
void TZBXSYJKBXItem::FromPolicy(const insplat::ZbxPolicy& p) {
    PushtotaxID = p.LSID;
    NsrID = p.NSRID;
    GJ = p.GJ;
    XM = p.XM;
    ZZLX = p.ZZLX;
    ZZHM = p.ZZHM;
    SYSBM = p.SYSBM;
    BDSXRQ = p.BDSXRQ;
    SJXGSJ = p.SJXGSJ;
    BDZT = p.BDZT;
    GH = p.GH;
    DKZT = p.DKZT;
    NDBF = p.NDBF;
    YDBF = p.YDBF;
    NDKDKBF = p.NDKDKBF;
    YDKDKBF = p.YDKDKBF;
    BQKCJE = p.BQKCJE;
}

// Checks this one policy by the same rule VerifyObjects applies to a whole list. 0 means it
// passed. -1 means it was refused, with fieldName and message from the check, or that an exception
// was thrown, whose text goes to the log.
int TZBXSYJKBXItem::Verify(svc::ITaxItems* rows, std::string& fieldName, const std::string& params,
                           std::string& message) {
    try {
        // The income item from params has two uses: it selects the rows to compare with, and its
        // name goes into the check.
        const std::string sdxm = tim::Funcs()->GetParamValue(params, "SDXM");
        return insplat::VerifyZbxPolicy(ToPolicy(), InsplatIncomeRows(rows, sdxm), InsplatSdxmName(sdxm), fieldName,
                                        message)
                   ? 0
                   : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TZBXSYJKBXItem.Verify]") + e.what());
        return -1;
    }
}

// --- TZBXSYJKBXItems ---

void* TZBXSYJKBXItems::FindInterface(std::string_view iid) {
    // The list's own interface is tried first and everything else is left to TSortItems, so the
    // base's interfaces stay reachable.
    if (void* p = svcbase::FindIntf<svc::IZBXSYJKBXItems>(this, iid)) return p;
    return TSortItems::FindInterface(iid);
}

// The base list stores general items, so each one is asked for the policy interface. Callers test
// the result for null before using it.
svc::Ref<svc::IZBXSYJKBXItem> TZBXSYJKBXItems::GetPolicy(int index) {
    return svc::QueryIntf<svc::IZBXSYJKBXItem>(GetItem(index));
}

// --- TZBXSYJKBXQueryCondition ---

const svcbase::PropList& TZBXSYJKBXQueryCondition::StaticProps() {
    static const auto list = svcbase::DeriveProps<TZBXSYJKBXQueryCondition>(Inherited::StaticProps(), [](auto& b) {
        using T = TZBXSYJKBXQueryCondition;
        b.String("XM", &T::XM).String("BDZT", &T::BDZT).String("SYSBM", &T::SYSBM).String("DKZT", &T::DKZT);
    });
    return list;
}

// --- TZBXSYJKBXManager ---

const svcbase::PropList& TZBXSYJKBXManager::StaticProps() { return Inherited::StaticProps(); }

// The default income tables apply until SetOption replaces them. The error list is created here
// once and reused by each later operation.
TZBXSYJKBXManager::TZBXSYJKBXManager() : error_(NewTaxErrorInfo()), tables_(insplat::DefaultZbxIncomeTables()) {}

// Returns -1 whatever the code is, so a caller can end with "return Failed(...)"; the number and
// the text are read through GetLastError. With an empty message the code is dropped as well.
int TZBXSYJKBXManager::Failed(int code, const std::string& message) {
    // No text: the failure was only logged, and the list keeps what it held.
    if (!message.empty()) error_->SetError(code, message);
    return -1;
}

std::string TZBXSYJKBXManager::GetOption() { return insplat::ZbxIncomeTablesText(tables_); }

// Replaces the whole table set with the parsed lines. LoadObjects is the operation that reads it,
// so a change shows from the next listing on.
void TZBXSYJKBXManager::SetOption(const std::string& lines) { tables_ = insplat::ParseZbxIncomeTables(lines); }

int TZBXSYJKBXManager::DownLoadSYJKBXXX(svc::Ref<svc::IZBXSYJKBXItems>& items, svc::IProgressView* progress) {
    std::vector<insplat::ZbxPolicy> policies;
    std::string message;
    // A starting value for failures that report no number of their own; the routine overwrites it
    // when it has one.
    int code = svc::err::kMessage;
    // Its destructor closes the view, so the early return on failure ends the progress too.
    insplat::DownloadProgress pv(progress);
    if (insplat::DownLoadSYJKBXXX(policies, message, pv.Step(), &code) != 0) return Failed(code, message);
    // The list is created or cleared after the download has succeeded. A failed download leaves
    // the caller's list as it was.
    if (!items) items = NewItems();
    items->Clear();
    InsplatFill(items.get(), policies);
    return 0;
}

int TZBXSYJKBXManager::UpLoadSYJKBXXX(const std::string& fbscsj, svc::IProgressView*) {
    std::string message;
    int code = svc::err::kMessage;
    // 0 also covers a month with nothing to report and one already reported, so it does not prove
    // that a request went out.
    if (insplat::UpLoadSYJKBXXX(fbscsj, message, &code) != 0) return Failed(code, message);
    return 0;
}

int TZBXSYJKBXManager::ImportToDKDJ(svc::IZBXSYJKBXItems* items, const std::string& sdxm,
                                    svc::IProgressView* progress) {
    // A null list returns -1 before anything is shown, and the error list is not touched.
    if (!items) return -1;
    // The routine below is given no step function, so the view stays at 0 until it closes on
    // return.
    insplat::DownloadProgress pv(progress, "正在进行自动抵扣，请稍等");
    insplat::DeductResult result;
    std::string message;
    int code = svc::err::kMessage;
    // Return value, message and report are judged together. With -1, message "x" and report "r",
    // the caller reads "x" under the failure's number. With -1 and a message equal to the report,
    // the caller reads the report. With 0 and a report, the caller reads the report and gets 0.
    int rc = insplat::ImportToDKDJ(InsplatPoliciesOf(items), sdxm, result, message, &code);
    // A write that failed after the checks (the income rows' save, a
    // schedule record) undid the deduction: the clerk is told why, with the
    // failure's number, not the report, whose successes were never written.
    // The reason is not logged here: a save's reason names the person whose
    // row it refused.
    if (rc != 0 && !message.empty() && message != result.report) return Failed(code, message);
    if (!result.report.empty()) {
        // The report stays the message also on success; the code is left.
        error_->SetErrorMsg(result.report);
        return rc;
    }
    // No report was made if this is reached. A failure with a text has already returned above, so
    // Failed receives an empty message here, leaves the error list alone and returns -1.
    if (rc != 0) return Failed(code, message);
    return 0;
}

int TZBXSYJKBXManager::LoadObjects(svc::Ref<svc::IZBXSYJKBXItems>& items, svc::IZBXSYJKBXQueryCondition* condition,
                                   svc::IProgressView* progress) {
    try {
        // Unlike the download, the list is emptied before the work starts, so a failed listing
        // leaves it empty rather than showing the previous rows.
        if (!items) items = NewItems();
        items->Clear();
        insplat::ZbxListFilter filter;
        // Without a condition the filter keeps its own initial values. That is not the same as
        // passing a fresh condition object, whose BDZT is already "01".
        if (condition) {
            filter.XM = condition->GetXM();
            filter.BDZT = condition->GetBDZT();
            filter.SYSBM = condition->GetSYSBM();
            filter.DKZT = condition->GetDKZT();
        }
        // The listing is keyed by the company's ID and the current month, so without a company it
        // stops here with a precondition error.
        auto k = globalvars::GetKjywrInfo();
        if (!k) return Failed(svc::err::kPrecondition, "未提供扣缴义务人信息。");
        std::vector<insplat::ZbxPolicy> policies;
        std::string message;
        if (insplat::LoadZbxListing(k->GetKJYWRID(), globalvars::GetSBInfo()->GetSDYF(), tables_, filter, policies,
                                    message) != 0)
            return Failed(svc::err::kMessage, message);
        // Runs after the policies are loaded and before they enter the list. Three policies give a
        // maximum of 2, positions 0 to 2 and captions from 1/3 to 3/3; no policies leave the view
        // untouched.
        insplat::ListingProgress(progress, "商业健康保险", static_cast<int>(policies.size()));
        InsplatFill(items.get(), policies);
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TZBXSYJKBXManager.LoadObjects]") + e.what());
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYJKBXManager.LoadObjects]") + e.what());
    }
}

int TZBXSYJKBXManager::ExportObjects(svc::IZBXSYJKBXItems* items, const std::string& fileName, svc::IProgressView*) {
    try {
        std::string message;
        int rc = insplat::ExportZbxPolicies(InsplatPoliciesOf(items), fileName, message);
        // Set whatever the result is, so the error list then holds this export's message, even an
        // empty one, and no text from an earlier operation. The routine's own result is passed on.
        error_->SetError(svc::err::kMessage, message);
        return rc;
    } catch (const std::exception& e) {
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYJKBXManager.ExportObjects]") + e.what());
    }
}

int TZBXSYJKBXManager::PrintObjects(svc::IZBXSYJKBXItems* items) {
    try {
        std::string message;
        if (insplat::PrintZbxPolicies(InsplatPoliciesOf(items), message) != 0) {
            // A failure without text still returns -1, but the error list keeps what it held
            // before.
            if (!message.empty()) error_->SetError(svc::err::kMessage, message);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYJKBXManager.PrintObjects]") + e.what());
    }
}

// Checks each policy and collects those that pass. 0 means the check ran to its end, not that
// every policy passed: the caller reads the outcome from passed and from the report in the error
// list.
int TZBXSYJKBXManager::VerifyObjects(svc::IZBXSYJKBXItems* items, svc::ITaxItems* rows,
                                     svc::Ref<svc::IZBXSYJKBXItems>& passed, const std::string& params) {
    if (!items) return -1;
    try {
        if (!passed) passed = NewItems();
        // passed must be a different list from items, because it is emptied before items is read.
        passed->Clear();
        const std::string sdxm = tim::Funcs()->GetParamValue(params, "SDXM");
        // The income rows and the item's name are the same for all policies, so they are prepared
        // once before the loop.
        const auto incomeRows = InsplatIncomeRows(rows, sdxm);
        const std::string sdxmName = InsplatSdxmName(sdxm);
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::string report;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto item = items->GetPolicy(i);
            if (!item) continue;
            svc::Ref<TZBXSYJKBXItem> copy(new TZBXSYJKBXItem());
            copy->AssignFrom(item.get());
            std::string field, message;
            if (insplat::VerifyZbxPolicy(copy->ToPolicy(), incomeRows, sdxmName, field, message)) {
                // The caller's own item goes into the result, not the copy, which serves to reach
                // ToPolicy.
                passed->AddPolicy(item.get());
                continue;
            }
            // Each refused policy adds one paragraph with the person, the ID and the reason.
            // Without the dictionary the ID type appears as its code.
            report += "姓名[" + copy->XM + "] 证照类型[" + (zzlx ? zzlx->CodeToName(copy->ZZLX) : copy->ZZLX) +
                      "] 证照号码[" + copy->ZZHM + "] " + message + "\r\n\r\n";
        }
        // Failures are what remains: five items with three passed are reported as 5, 3 and 2. A
        // null entry counts in the total, and so among the failures, but has no paragraph.
        const int total = items->GetCount(), ok = passed->GetCount();
        // The report takes the place of the error text although the call returns 0; no error
        // number is set with it.
        error_->SetErrorMsg("自动扣除结果信息\r\n" + std::string(51, '=') + "\r\n\r\n" + report + "本次需自动扣除" +
                            std::to_string(total) + "人，其中成功" + std::to_string(ok) + "人，失败" +
                            std::to_string(total - ok) + "人。");
        return 0;
    } catch (const std::exception& e) {
        return Failed(svc::err::kUnexpected, std::string("[TZBXSYJKBXManager.VerifyObjects]") + e.what());
    }
}

svc::Ref<svc::IZBXSYJKBXQueryCondition> TZBXSYJKBXManager::NewQueryCondition() {
    return svc::Ref<svc::IZBXSYJKBXQueryCondition>(new TZBXSYJKBXQueryCondition());
}
svc::Ref<svc::IZBXSYJKBXItems> TZBXSYJKBXManager::NewItems() {
    return svc::Ref<svc::IZBXSYJKBXItems>(new TZBXSYJKBXItems());
}
svc::Ref<svc::IZBXSYJKBXItem> TZBXSYJKBXManager::NewItem() {
    return svc::Ref<svc::IZBXSYJKBXItem>(new TZBXSYJKBXItem());
}

// --- TZBXSFPZInfo and TZBXZDDKManager ---

const svcbase::PropList& TZBXSFPZInfo::StaticProps() {
    static const auto list = svcbase::DeriveProps<TZBXSFPZInfo>(Inherited::StaticProps(), [](auto& b) {
        using T = TZBXSFPZInfo;
        b.Integer("KJYWRID", &T::KJYWRID)
            .String("SDYF", &T::SDYF)
            .String("SFPZ", &T::SFPZ)
            .Integer("PZLX", &T::PZLX)
            .Integer("SFSC", &T::SFSC)
            .String("SCSJ", &T::SCSJ);
    });
    return list;
}

const svcbase::PropList& TZBXZDDKManager::StaticProps() { return Inherited::StaticProps(); }

TZBXZDDKManager::TZBXZDDKManager() : error_(NewTaxErrorInfo()) {}

svc::Ref<svc::IZBXSFPZInfo> TZBXZDDKManager::NewSFPZInfo() { return svc::Ref<svc::IZBXSFPZInfo>(new TZBXSFPZInfo()); }

int TZBXZDDKManager::SaveSFPZInfo(svc::IZBXSFPZInfo* info) {
    if (!info) return -1;
    try {
        std::string message;
        // The values are matched to the struct's members by position. Swapping PZLX and SFSC, both
        // integers, would still compile and store each under the other's name.
        insplat::SfpzInfo rec{info->GetKJYWRID(), info->GetSDYF(), info->GetSFPZ(), info->GetPZLX(), info->GetSFSC(),
                              info->GetSCSJ()};
        if (insplat::SaveSfpzInfo(rec, message) != 0) {
            error_->SetError(svc::err::kDatabase, message);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(svc::err::kUnexpected, std::string("[TZBXZDDKManager.SaveSFPZInfo]") + e.what());
        return -1;
    }
}

// Reads the stored credential of one kind for the current company and month. The caller's record
// is changed after a successful read, so a failure leaves its values alone.
int TZBXZDDKManager::LoadCurSFPZInfo(int pzlx, svc::Ref<svc::IZBXSFPZInfo>& info) {
    try {
        if (!info) info = NewSFPZInfo();
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            error_->SetError(svc::err::kPrecondition, "未提供扣缴义务人信息。");
            return -1;
        }
        insplat::SfpzInfo rec;
        std::string message;
        if (insplat::LoadSfpzInfo(k->GetKJYWRID(), globalvars::GetSBInfo()->GetSDYF(), pzlx, rec, message) != 0) {
            error_->SetError(svc::err::kDatabase, message);
            return -1;
        }
        // The call still returns 0 here, so a caller that passed a null or fresh record tells a
        // missing credential by its empty SDYF.
        if (rec.SDYF.empty()) return 0;  // no row: the record keeps its values
        info->SetKJYWRID(rec.KJYWRID);
        info->SetSDYF(rec.SDYF);
        info->SetSFPZ(rec.SFPZ);
        info->SetPZLX(rec.PZLX);
        info->SetSFSC(rec.SFSC);
        info->SetSCSJ(rec.SCSJ);
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(svc::err::kUnexpected, std::string("[TZBXZDDKManager.LoadCurSFPZInfo]") + e.what());
        return -1;
    }
}

// The credential is stored by the routine and not handed back; LoadCurSFPZInfo with the same kind
// reads it afterwards.
int TZBXZDDKManager::DownLoadSFPZInfo(const std::string& password, int pzlx, svc::IProgressView* progress) {
    // Without a view of the caller's the host's progress window shows.
    svc::Ref<svc::IProgressView> view(progress);
    // Three choices in order: the caller's view, the view of the host's UI service, and the
    // default one that ProgressOrDefault supplies when both are missing.
    if (!view)
        if (auto ui = globalvars::GetUIService()) view = ui->GetProgressView();
    insplat::DownloadProgress pv(svcbase::ProgressOrDefault(view.get()), "正在下载身份凭证信息，请稍等");
    std::string message;
    int code = svc::err::kMessage;
    if (insplat::DownLoadSFPZInfo(password, pzlx, message, &code) != 0) {
        error_->SetError(code, message);
        return -1;
    }
    return 0;
}

// --- TInsplatDeclareHook ---

const svcbase::PropList& TInsplatDeclareHook::StaticProps() { return Inherited::StaticProps(); }

// For another report type it returns 0 and leaves message as it was. Otherwise message is
// replaced, with an empty text when both uploads went through. -1 speaks of the uploads alone: the
// declaration was accepted before this ran.
int TInsplatDeclareHook::AfterDeclareAccepted(int kjywrid, const std::string& sdyf, const std::string& bblb,
                                              const std::string& sbsj, std::string& message) {
    // The platforms take the withholding report's deductions only.
    if (bblb != "SB0603") return 0;
    // Both uploads are tried; one failing does not keep the other back.
    std::string failures;
    // Each upload has its own try block, so an exception in the health upload still lets the
    // pension upload run.
    try {
        std::string why;
        if (insplat::UpLoadSYJKBXXXOf(kjywrid, sdyf, sbsj, why) != 0)
            failures += "上传商业健康保险抵扣信息失败：" + why;
    } catch (const std::exception& e) {
        failures += std::string("[TInsplatDeclareHook.AfterDeclareAccepted]") + e.what();
    }
    try {
        std::string why;
        // The line break is added when the first upload has already failed. Two failures give two
        // lines, and a pension failure alone starts without an empty line.
        if (insplat::UpLoadSYYLBXXX(kjywrid, sdyf, sbsj, why) != 0)
            failures += (failures.empty() ? "" : "\r\n") + std::string("上传税延养老保险抵扣信息失败：") + why;
    } catch (const std::exception& e) {
        failures += (failures.empty() ? "" : "\r\n") + std::string("[TInsplatDeclareHook.AfterDeclareAccepted]") + e.what();
    }
    message = failures;
    return failures.empty() ? 0 : -1;
}

}  // namespace tallyforge
