// The insurance managers' shared routines: company-scoped taxpayer lookups
// (values bound), the income tables, month steps, number cells and reports.
#include "subapp/services/tallyforge/syylbx_shared.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/business_object.h"
#include "contracts/services/class_ref.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

// Taxpayer lookups, month arithmetic, cell parsing and the last steps of exporting and printing.
// ById and ByDocument both fall back to Load, which fills the byId_ map under company and
// identifier, so a taxpayer found by one route is reused by the other; StatusIn bypasses that map
// and queries on each call. Database failures leave as exceptions, while a missing row comes back
// as an empty reference or -1. For a printout, InsurePrintDataSet builds the rows that
// InsurePrintReport then sends; an export ends in InsureSaveExport.
svc::Ref<svc::INsrItem> InsureNsrFinder::Load(const std::string& where, const std::vector<std::string>& keys,
                                              int kjywrid) {
    auto q = tim::Connection()->NewQuery();
    dormath::Params params{static_cast<int64_t>(kjywrid)};
    for (const auto& k : keys) params.emplace_back(k);
    // The condition is pasted into the SQL, so it must be fixed text with placeholders. The values
    // travel in keys, in placeholder order, after the company number that fills the first one.
    if (!q->OpenSQL("SELECT NSRID, ZZLX, ZZHM, XM, GH FROM NSRJCXXZB WHERE KJYWRID=? AND " + where, params))
        throw std::runtime_error(q->GetLastError());
    // No row is a normal outcome, and nothing is cached here; ById records the miss itself.
    if (q->Eof()) return {};
    auto nsrMgr = nsraccess::TaxNsrManager();
    if (!nsrMgr) throw std::runtime_error("纳税人管理服务未提供。");
    auto f = q->GetFields();
    auto text = [&](const char* n) { return f->FieldByName(n)->IsNull() ? std::string() : f->FieldByName(n)->AsString(); };
    auto nsr = nsrMgr->NewNsrItem();
    nsr->SetNSRID(text("NSRID"));
    nsr->SetZZLX(text("ZZLX"));
    nsr->SetZZHM(text("ZZHM"));
    nsr->SetXM(text("XM"));
    nsr->SetGH(text("GH"));
    // The key uses the identifier read from the row, which is how a record found by document
    // becomes visible to ById.
    byId_[{kjywrid, nsr->GetNSRID()}] = nsr;
    return nsr;
}

svc::Ref<svc::INsrItem> InsureNsrFinder::ById(int kjywrid, const std::string& nsrid) {
    if (nsrid.empty()) return {};
    // A hit may hold a null reference, meaning an earlier query found nobody; it is returned as it
    // is, without a second query.
    if (auto it = byId_.find({kjywrid, nsrid}); it != byId_.end()) return it->second;
    auto nsr = Load("NSRID=?", {nsrid}, kjywrid);
    if (!nsr) byId_[{kjywrid, nsrid}] = nullptr;
    return nsr;
}

svc::Ref<svc::INsrItem> InsureNsrFinder::ByDocument(int kjywrid, const std::string& zzlx, const std::string& zzhm) {
    // A linear scan, since the map is keyed by identifier; null entries are remembered misses and
    // must be skipped before their getters are called.
    for (auto& [key, nsr] : byId_)
        if (key.first == kjywrid && nsr && nsr->GetZZLX() == zzlx && nsr->GetZZHM() == zzhm) return nsr;
    return Load("ZZLX=? AND ZZHM=?", {zzlx, zzhm}, kjywrid);
}

int InsureNsrFinder::StatusIn(int kjywrid, const std::string& nsrid, const std::string& month) {
    auto q = tim::Connection()->NewQuery();
    // The month is bound twice because it must lie between SDYF and BDYF, both ends included.
    if (!q->OpenSQL("SELECT NSRZT FROM NSRJCXXBDB WHERE KJYWRID=? AND NSRID=? AND SDYF<=? AND BDYF>=?",
                    {static_cast<int64_t>(kjywrid), nsrid, month, month}))
        throw std::runtime_error(q->GetLastError());
    if (q->Eof()) return -1;
    auto v = q->GetFields()->GetField(0);
    // A record whose NSRZT is null gives 0, which keeps it apart from the -1 of no record at all.
    return v->IsNull() ? 0 : static_cast<int>(v->AsInteger());
}

const std::vector<std::string>& InsureIncomeTables() {
    static const std::vector<std::string> t = {"ZCGZXJMXB", "WJRYXJMXB", "QNYCXSR", "NJLQB",
                                               "WZSGRSYJJB", "JCHTBCB", "NTBCB", "GPQQXQSRMXB",
                                               "TQTXBTB", "TSHYGZXJB", "FGZXJB"};
    return t;
}

bool InsureIsIncomeTable(const std::string& table) {
    const auto& t = InsureIncomeTables();
    return std::any_of(t.begin(), t.end(), [&](const std::string& n) { return winsys::SameText(n, table); });
}

std::string InsureMonthShift(const std::string& month, int delta) {
    if (month.size() != 6 || !std::all_of(month.begin(), month.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(4, 2));
    if (m < 1 || m > 12) return {};
    // Counting months from year zero lets the step cross year ends in either direction: 202401
    // with delta -1 gives 2024 * 12 + 0 - 1 = 24287, which splits into year 2023 and remainder 11,
    // so 202312.
    int total = y * 12 + (m - 1) + delta;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", total / 12, total % 12 + 1);
    return buf;
}

// For example, 202312 gives 2023, and 202403 gives 2023 as well. Text shorter than six characters,
// or whose year cannot be read as a number, yields its first four characters unchanged instead of
// an error.
std::string InsureAnnualYear(const std::string& month) {
    if (month.size() < 6) return month.substr(0, 4);
    if (month.substr(4, 2) == "12") return month.substr(0, 4);
    int y = 0;
    try {
        y = std::stoi(month.substr(0, 4));
    } catch (const std::exception&) {
        return month.substr(0, 4);
    }
    return std::to_string(y - 1);
}

bool InsureIsPlainNumber(const std::string& text) {
    std::string t = winsys::Trim(winsys::ReplaceAll(winsys::ReplaceAll(text, "\r", ""), "\n", ""));
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Text that does not parse also becomes 0, so the result alone does not tell a bad cell from an
// empty one; InsureIsPlainNumber is the separate check for that. Half up means 12.345 becomes
// 12.35.
winsys::Currency InsureCellMoney(const std::string& text) {
    std::string t = winsys::Trim(winsys::ReplaceAll(winsys::ReplaceAll(text, "\r", ""), "\n", ""));
    if (t.empty()) return {};
    auto v = winsys::Currency::Parse(t);
    return v ? v->RoundTo(2, winsys::Rounding::HalfUp) : winsys::Currency();
}

int InsureSaveExport(svc::IExcelService* excel, const std::string& fileName, svc::IProgressView* pv,
                     svc::IErrorInfo* error) {
    const bool saved = excel->SaveToFile(fileName);
    // Closed before the result is examined, so the progress view goes away on failure too.
    pv->Close();
    if (!saved) {
        // The error text is fetched before Reset is called on the service that holds it.
        error->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {excel->GetErrorText()});
        excel->Reset();
        return -1;
    }
    excel->Reset();
    // The error object carries the success message as well, so callers must judge by the return
    // value and not by whether a message is set.
    error->SetError(svc::err::kMessage, "导出成功！");
    return 0;
}

svc::Ref<svc::IMemDataSet> InsurePrintDataSet(svc::IColumnInfos* columns, int rowCount,
                                              const std::function<std::string(int row, const std::string& prop)>& text) {
    svc::Ref<svc::IMemDataSet> data = tim::Funcs()->NewMemDataSet();
    if (!data) return data;
    std::vector<std::pair<std::string, bool>> fields;
    data->AddFieldDef("XH", svc::kMemFieldString, 0, 10);
    // A null column list is allowed and leaves XH as the sole field.
    for (int i = 0; columns && i < columns->GetCount(); ++i) {
        auto c = columns->GetItem(i);
        std::string prop = winsys::Trim(c->GetPropName());
        // Columns without a property name get no field, and text is not called for them.
        if (prop.empty()) continue;
        const bool money = c->GetColumnType() == 3;
        data->AddFieldDef(prop, money ? svc::kMemFieldFloat : svc::kMemFieldString, 2, std::max(c->GetWidth(), 1));
        // Remembers the trimmed name and the money flag, so the row loop writes exactly the fields
        // defined here, each with the matching setter.
        fields.emplace_back(prop, money);
    }
    // The field definitions must all be added before the set is created, and rows can be appended
    // only afterwards.
    data->CreateDataSet();
    for (int k = 0; k < rowCount; ++k) {
        data->Append();
        // The printed number starts at 1, while the callback receives the row index from 0.
        data->SetFieldAsString("XH", std::to_string(k + 1));
        for (const auto& [prop, money] : fields) {
            const std::string value = text(k, prop);
            if (money)
                data->SetFieldAsFloat(prop, tim::MoneyOf(value).ToDouble());
            else
                data->SetFieldAsString(prop, value);
        }
        data->Post();
    }
    return data;
}

bool InsurePrintReport(svc::IMemDataSet* data, const std::string& periodFrom, const std::string& periodTo,
                       const std::string& layoutName, const std::string& printerSet, std::string& message) {
    auto agent = globalvars::GetKjywrInfo();
    auto list = svcbase::GetServiceFactory()->GetListService();
    auto params = list->NewStringList();
    auto second = list->NewStringList();
    params->Add("ssqq=" + periodFrom);
    params->Add("ssqz=" + periodTo);
    // Without a withholding agent the name and number are passed as empty text, and printing still
    // goes ahead.
    params->Add("kjywrmc=" + (agent ? agent->GetKJYWRMC() : std::string()));
    params->Add("nsrsbh=" + (agent ? agent->GetSWDJZH() : std::string()));
    const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
    // layoutName comes without an extension, since it names both the .rav and the .xml file;
    // printerSet is used as given, so it must include its own.
    return globalvars::GetPlatformManager()->PrintReport(reports + layoutName + ".rav", reports + layoutName + ".xml",
                                                        second.get(), message, params.get(), data,
                                                        svcbase::ModuleAppHandle(), 1, 0, reports + printerSet);
}

}  // namespace tallyforge
