// TTaxItemManager: construction, Init, identity, new items with their
// taxpayer resolver, and the month totals with their cache.
#include "subapp/services/tallyforge/tax_item_manager.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tax_items.h"
#include "subapp/services/tallyforge/tax_query_condition.h"

namespace tallyforge {

namespace tim {

// Throws instead of returning null, so callers such as Param and WriteReportText can use the
// result straight away. The exception ends up in the catch blocks of the manager's methods.
svc::Ref<svc::IBaseFuncs> Funcs() {
    auto f = globalvars::GetBaseFuncs();
    if (!f) throw std::runtime_error("创建基础函数接口失败！");
    return f;
}

// The item must not be null. The reason is passed without its closing full stop, which is added
// here, and the line ends in CR LF so that several of them can be joined as they are.
std::string RefusedRowLine(svc::ITaxItem* item, const std::string& reason) {
    return "纳税人[" + item->GetXM() + "]：" + reason + "。\r\n";
}

// Expects lines built by RefusedRowLine: the last one ends in a line break, so the closing
// sentence starts on a line of its own.
void RefuseBatch(svc::IErrorInfo* error, const std::string& lines) {
    error->SetError(2002059, lines + "以上数据有误，本批数据均未保存，请修改后重新保存。");
}

// The text comes in as UTF-8 and the file is written in GBK. Nothing here deletes the file, so
// whoever receives the name has to see to its removal, as WriteReportFile does through LastError.
std::string WriteReportText(const std::string& text) {
    std::string file = Funcs()->GetTempFileName(".~tmp");
    svcbase::WriteStringToFile(winsys::Utf8ToGbk(text), file);
    return file;
}

svc::Ref<svc::IDBMechanism> Connection() {
    auto c = globalvars::GetDKDJConnection();
    if (!c) throw std::runtime_error("连接代扣代缴数据库失败！");
    return c;
}

// Start type "0" decides alone, before the platform manager is asked for. With any other start
// type a missing platform manager means false.
bool DeclaresHere() {
    if (globalvars::GetGlobalVars()->GetStartType() == "0") return true;
    auto pm = globalvars::GetPlatformManager();
    return pm && pm->GetRunMode() == "Tavrin2";
}

// Empty params answer at once, without fetching the base functions, so this path cannot throw when
// that interface is unavailable.
std::string Param(const std::string& params, const std::string& key) {
    if (params.empty()) return {};
    return Funcs()->GetParamValue(params, key);
}

bool HasParam(const std::string& params, const std::string& key) {
    if (params.empty()) return false;
    return Funcs()->HasParam(params, key);
}

// The returned pointer is not owned by the caller. The default view lives only as long as holder
// does, so holder must outlast every use of it; a given view is returned without being held.
svc::IProgressView* ProgressOr(svc::IProgressView* given, svc::Ref<svc::IProgressView>& holder) {
    if (given) return given;
    if (!holder) holder = svc::Ref<svc::IProgressView>(new svcbase::TDefaultProgressView());
    return holder.get();
}

// Text that does not parse gives the default amount and no error, so a caller that must tell bad
// input from a real amount has to check the text itself.
winsys::Currency MoneyOf(const std::string& text) {
    auto c = winsys::Currency::Parse(text);
    return c ? *c : winsys::Currency();
}

// Builds the digits from right to left in integer arithmetic, so no rounding can occur. With four
// decimals, raw -12345 gives the fraction digits 5, 4, 3, 2, then the point, then 1, then the
// sign: "-1.2345". The four decimals are always written, zeros included.
std::string MoneyBindText(winsys::Currency c) {
    const int64_t raw = c.raw();
    const bool negative = raw < 0;
    // The magnitude of the smallest amount does not fit its own type.
    uint64_t a = negative ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    uint64_t fraction = a % static_cast<uint64_t>(winsys::Currency::kScale);
    uint64_t whole = a / static_cast<uint64_t>(winsys::Currency::kScale);
    for (int i = 0; i < 4; ++i, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
    *--p = '.';
    // The body runs once even when whole is 0, which gives amounts below one their leading zero:
    // raw 500 becomes "0.0500".
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) *--p = '-';
    return std::string(p, end);
}

// Only the length and the two dashes are checked. "2024-03-15 08:30:00" becomes "20240315", losing
// the time, while "20240315" and all text of another shape come back unchanged.
std::string KeyDate(const std::string& text) {
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    return text;
}

double MonthStart(const std::string& month) { return TaxFirstDayOfMonth(month); }
double MonthEnd(const std::string& month) { return TaxLastDayOfMonth(month); }

svc::Ref<svc::ITaxItems> NewTaxItems(const std::string& table) {
    svc::Ref<svc::ITaxItems> list(new TTaxItems());
    list->SetTableName(table);
    return list;
}

svc::Ref<svc::ITaxQueryCondition> NewTaxQueryCondition() {
    return svc::QueryIntf<svc::ITaxQueryCondition>(static_cast<svc::IBusinessObject*>(new TTaxQueryCondition()));
}

// Both outputs are reset first, so a failed lookup leaves no pointer from an earlier call. True
// promises only an item class: managerClass may still be null and callers must test it.
bool FindRegistered(const std::string& code, const svc::ClassRef*& itemClass, const svc::ClassRef*& managerClass) {
    itemClass = managerClass = nullptr;
    return GetTaxItemClass(code, itemClass, managerClass) == 0 && itemClass;
}

}  // namespace tim

// The manager publishes no properties of its own.
const svcbase::PropList& TTaxItemManager::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

TTaxItemManager::TTaxItemManager() {
    ColumnInfos = svcbase::CreateColumnInfos();
    PageInfo = svcbase::CreatePageInfo();
    LastError = svcbase::CreateErrorInfo();
    if (!LastError) throw std::runtime_error("创建错误信息对象失败！");
    // QueryCondition and PageItems need the derived table name and codes:
    // they are made on first use (GetQueryCondition, GetPageItems).
}

TTaxItemManager::~TTaxItemManager() = default;

// Meant for catch blocks, which return its -1 directly. LastError may hold the path of a report
// file as its text, so that file is dropped before SetError overwrites the only record of it.
int TTaxItemManager::FailWith(const std::string& method, const std::exception& e) {
    std::string text = "[" + std::string(ClassName()) + "." + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (LastError) {
        svcbase::DropReportFile(LastError.get());
        LastError->SetError(svc::err::kUnexpected, text);
    }
    return -1;
}

// Each concrete manager has to override this. Code run from the base constructor would reach this
// version and throw, because virtual calls do not go to a derived class during construction.
std::string TTaxItemManager::GetTableName() {
    throw std::logic_error(std::string(ClassName()) + "未定义表名。");
}

std::string TTaxItemManager::GetSDXMListText() {
    std::string s;
    for (size_t i = 0; i < SDXMList.size(); ++i) s += (i ? "," : "") + SDXMList[i];
    return s;
}

bool TTaxItemManager::HasSDXM(const std::string& code) {
    return std::find(SDXMList.begin(), SDXMList.end(), code) != SDXMList.end();
}

// Replaces the whole list, keeping the first appearance of each code and its order. " 0101,
// ,0102,0101" gives "0101" and "0102": spaces at the ends are cut, blank entries skipped and
// repeats dropped.
void TTaxItemManager::SetSDXMList(const std::string& commaText) {
    SDXMList.clear();
    size_t start = 0;
    while (start <= commaText.size()) {
        size_t end = commaText.find(',', start);
        if (end == std::string::npos) end = commaText.size();
        std::string code = commaText.substr(start, end - start);
        code.erase(0, code.find_first_not_of(' '));
        // For an entry of spaces only, the line above has already emptied the string. The search
        // then returns npos, and npos + 1 wraps to 0, so this erase is still valid.
        code.erase(code.find_last_not_of(' ') + 1);
        if (!code.empty() && !HasSDXM(code)) SDXMList.push_back(code);
        start = end + 1;
    }
}

void TTaxItemManager::AddColumnInfo(svc::IColumnInfo* column) {
    if (ColumnInfos && column) ColumnInfos->Add(column);
}

svc::Ref<svc::ITaxItems> TTaxItemManager::CreateTaxItems() { return tim::NewTaxItems(GetTableName()); }

// The export gets a new list of its own instead of the query or page list, so filling it leaves
// the rows on display alone.
svc::Ref<svc::IExportInfo> TTaxItemManager::CreateExportInfo() {
    auto info = svcbase::CreateExportInfo();
    if (info) {
        auto items = CreateTaxItems();
        info->SetItems(svc::QueryIntf<svc::IItems>(items.get()).get());
    }
    return info;
}

svc::Ref<svc::IImportInfo> TTaxItemManager::CreateImportInfo() { return svcbase::CreateImportInfo(); }

svc::Ref<svc::IPrintInfo> TTaxItemManager::CreatePrintInfo() {
    auto info = svcbase::CreatePrintInfo();
    if (info) {
        info->SetPreview(1);
        auto items = CreateTaxItems();
        info->SetItems(svc::QueryIntf<svc::IItems>(items.get()).get());
    }
    return info;
}

// Both ends of the month range start at the current income month. A manager working with a single
// kind of item also presets its codes, while a multi-code manager leaves that filter unset.
svc::Ref<svc::ITaxQueryCondition> TTaxItemManager::CreateQueryCondition() {
    auto c = tim::NewTaxQueryCondition();
    auto sb = globalvars::GetSBInfo();
    c->SetSDYF_Q(sb->GetSDYF());
    c->SetSDYF_Z(sb->GetSDYF());
    c->SetCBBZ(sb->GetCBBZ());
    if (!IsMultiSDXM()) c->SetSDXM(GetSDXMListText());
    return c;
}

svc::Ref<svc::ITaxQueryCondition> TTaxItemManager::GetQueryCondition() {
    if (!QueryCondition) QueryCondition = svc::Ref<svc::IInterface>(CreateQueryCondition().get());
    return svc::QueryIntf<svc::ITaxQueryCondition>(QueryCondition.get());
}

svc::Ref<svc::ITaxItems> TTaxItemManager::GetPageItems() {
    if (!PageItems) PageItems = svc::Ref<svc::IInterface>(CreateTaxItems().get());
    return svc::QueryIntf<svc::ITaxItems>(PageItems.get());
}

svc::Ref<svc::ITaxItems> TTaxItemManager::GetTaxItems() {
    if (!QueryItems) {
        // The list of the last load reads its rows from the open query only
        // when they are asked for, each made by DoNewTaxItemEvent.
        int pageSize = 1000;
        try {
            pageSize = globalvars::GetSysConfig()->GetPageSize();
        } catch (const std::exception&) {
            pageSize = 1000;
        }
        // The list takes ColumnInfos as it is at this moment and is then kept in QueryItems. Init
        // therefore fills the columns before its first call to GetTaxItems.
        auto* list = new TQueryTaxItems(ColumnInfos, pageSize > 0 ? pageSize : 1000);
        svc::Ref<svc::ITaxItems> held(list);
        list->SetTableName(GetTableName());
        // The callback holds a plain this, so the list must not create rows after the manager is
        // gone. Note that DoNewTaxItemEvent takes the error text third and the taxpayer id last,
        // unlike the callback's own parameters.
        list->SetOnNewTaxItem([this](svc::Ref<svc::ITaxItem>& item, const std::string& code, const std::string& nsrid,
                                     bool attach, std::string& error) {
            return DoNewTaxItemEvent(item, code, error, attach, nsrid);
        });
        QueryItems = svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(held.get()));
    }
    return svc::QueryIntf<svc::ITaxItems>(QueryItems.get());
}

// Answers -1 when there is no current record. The totals use this value as their KJYWRID filter
// and new items store it.
int TTaxItemManager::CurKjywrid() {
    auto k = globalvars::GetKjywrInfo();
    return k ? k->GetKJYWRID() : -1;
}

std::string TTaxItemManager::CurKjywrbm() {
    auto k = globalvars::GetKjywrInfo();
    return k ? k->GetKJYWRBM() : std::string();
}

std::string TTaxItemManager::CurSdyf() { return globalvars::GetSBInfo()->GetSDYF(); }
std::string TTaxItemManager::CurKjyf() { return globalvars::GetSBInfo()->GetKJYF(); }
int TTaxItemManager::CurCbbz() { return globalvars::GetSBInfo()->GetCBBZ(); }

bool TTaxItemManager::MonthDeclared() { return globalvars::GetSBInfo()->SBLock(GetBBLB(), ""); }

void TTaxItemManager::WriteReportFile(const std::string& text) {
    // A report this one replaces (a save's inside a copy) is shown by nobody.
    std::string file = tim::WriteReportText(text);
    // The new file is already written at this point, so if writing throws, LastError still refers
    // to the earlier report. The drop must come before SetError, which replaces the old path.
    svcbase::DropReportFile(LastError.get());
    LastError->SetError(svc::err::kReportFile, file);
}

// Can be run again: Inited goes false first and returns to true only when every step has
// succeeded, so after a failure DoClearData leaves the lists alone. Each failing step copies its
// own error into LastError before returning -1.
int TTaxItemManager::Init(int flag) {
    (void)flag;
    svcbase::LogMethodEnter("TTaxItemManager.Init");
    int result = -1;
    try {
        LastError->Clear();
        Inited = false;
        if (DoInitColumnInfos() != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.Init");
            return -1;
        }
        auto all = GetTaxItems();
        auto page = GetPageItems();
        int pageSize = globalvars::GetSysConfig()->GetPageSize();
        if (pageSize <= 0) pageSize = 1000;
        // Connects the full list with the page list. A null PageInfo skips the step without
        // failing Init.
        if (PageInfo && PageInfo->Init(svc::QueryIntf<svc::IItems>(all.get()).get(),
                                       svc::QueryIntf<svc::IItems>(page.get()).get(), pageSize) != 0) {
            LastError->Assign(PageInfo->GetLastError().get());
            svcbase::LogMethodLeave("TTaxItemManager.Init");
            return -1;
        }
        std::string bblb = GetBBLB();
        // A declaration record is opened only for managers that have a BBLB, and only when
        // DeclaresHere is true. A negative answer alone counts as failure.
        if (!bblb.empty() && tim::DeclaresHere()) {
            auto sb = globalvars::GetSBInfo();
            if (sb->NewDeclareInfo(sb->GetSDYF(), sb->GetKJYF(), bblb) < 0) {
                LastError->Assign(sb->GetErrorInfo().get());
                svcbase::LogMethodLeave("TTaxItemManager.Init");
                return -1;
            }
        }
        CurTotalRS = 0;
        CurTotalSRE = CurTotalYNSE = CurTotalSJYNSE = winsys::Currency();
        // Zeroing the totals would not be enough, since zero is also a valid cached result. The
        // flags are what make the next getter query again.
        RSDirty = SREDirty = YNSEDirty = SJYNSEDirty = true;
        DataSaved = true;
        Inited = true;
        if (NsrInfos) NsrInfos->Clear();
        result = 0;
    } catch (const std::exception& e) {
        result = FailWith("Init", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.Init");
    return result;
}

// Emptying the month keys forces every total to be queried again, even when its dirty flag is off.
// This is done before the Inited test; the rest is skipped until Init has succeeded, because the
// getters would otherwise create the condition and the lists here.
void TTaxItemManager::DoClearData() {
    RSMonth.clear();
    SREMonth.clear();
    YNSEMonth.clear();
    SJYNSEMonth.clear();
    DerivedText.clear();
    if (!Inited) return;
    if (auto c = GetQueryCondition()) c->DoClear(false);
    if (auto q = GetTaxItems()) q->Clear();
    if (auto p = GetPageItems()) p->Clear();
    if (PageInfo) PageInfo->SetPageIndex(1);
}

int TTaxItemManager::NewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) {
    try {
        return DoNewTaxItem(item, code);
    } catch (const std::exception& e) {
        return FailWith("NewTaxItem", e);
    }
}

// Creates an item and fills in its defaults; on every failure it returns -1 with the reason in
// LastError, and item is null. It must not return early between creation and the tag, or the
// caller would get a half-filled item.
int TTaxItemManager::DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) {
    try {
        LastError->Clear();
        item = nullptr;
        const svc::ClassRef* cls = nullptr;
        const svc::ClassRef* mgrCls = nullptr;
        // A single-kind manager looks its class up once and keeps it in ItemClass, so later calls
        // skip both the lookup and the code check. A multi-code manager checks every call: the
        // code must be in SDXMList and registered. Unless AcceptAnyItemCode is true, the
        // registered manager class must also carry this class's name.
        if (!IsMultiSDXM()) {
            if (!ItemClass) {
                if (!tim::FindRegistered(code, cls, mgrCls) ||
                    (!AcceptAnyItemCode() && (!mgrCls || mgrCls->ClassName() != ClassName()))) {
                    LastError->SetErrorFmt(2002002, "不支持的所得项目类型[%s]！", {code});
                    return -1;
                }
                ItemClass = cls;
            }
            cls = ItemClass;
        } else {
            if (code.empty()) {
                LastError->SetError(svc::err::kMessage, "所得项目不能为空！");
                return -1;
            }
            if (!HasSDXM(code) || !tim::FindRegistered(code, cls, mgrCls) ||
                (!AcceptAnyItemCode() && (!mgrCls || mgrCls->ClassName() != ClassName()))) {
                LastError->SetErrorFmt(2002002, "不支持的所得项目类型[%s]！", {code});
                return -1;
            }
        }
        svc::IInterface* raw = cls->CreateInstance();
        svc::Ref<svc::IInterface> holder = svc::Ref<svc::IInterface>::Attach(raw);
        item = svc::QueryIntf<svc::ITaxItem>(holder.get());
        if (!item) {
            LastError->SetErrorFmt(2002002, "不支持的所得项目类型[%s]！", {code});
            return -1;
        }
        // Without a code the item gets the whole list text. If that list has several codes, the
        // result, such as "0101,0102", equals none of the single codes compared below.
        std::string sdxm = code.empty() ? GetSDXMListText() : code;
        std::string month = CurSdyf();
        item->SetKJYWRID(CurKjywrid());
        item->SetSDXM(sdxm);
        item->SetSDYF(month);
        item->SetKJYF(CurKjyf());
        // The taxpayer is not read here; the item is given a way to fetch it by id. The loader
        // refers to this manager, which must still exist when the item uses it.
        item->SetNsrItemLoader([this](const std::string& id) { return ResolveTaxItemNsr(id); });
        // The period and the rate are those of the item's month and code,
        // computed again only when either changes.
        if (LastPeriodMonth != month) {
            PeriodStart = tim::MonthStart(month);
            PeriodEnd = tim::MonthEnd(month);
            // Set last, so that if either date computation throws, the old key stays and the next
            // call computes both dates again.
            LastPeriodMonth = month;
        }
        // Items of this code cover the whole previous calendar year: month "202403" gives
        // 2023-01-01 to 2023-12-31. A month that does not start with a number makes stoi throw,
        // and the catch below then clears the item.
        if (sdxm == "0106") {
            int y = std::stoi(month.substr(0, 4)) - 1;
            item->SetQSRQ(svcbase::EncodeDate(y, 1, 1));
            item->SetZZRQ(svcbase::EncodeDate(y, 12, 31));
        } else {
            item->SetQSRQ(PeriodStart);
            item->SetZZRQ(PeriodEnd);
        }
        // Items with these codes keep the FYKCBZ they were created with; for all other codes it is
        // reset. A new code whose class sets its own standard must be added here, or that value is
        // lost.
        static const char* const kKeepStandard[] = {"0101", "0102", "0107", "0108", "0111",
                                                    "0401", "0501", "0601", "0801"};
        if (std::none_of(std::begin(kKeepStandard), std::end(kKeepStandard), [&](const char* c) { return sdxm == c; }))
            item->SetFYKCBZ(winsys::Currency());
        if (LastRateSDXM != sdxm + "@" + month) {
            auto jsgs = svcbase::GetJSGSCodeDict();
            // The dictionary's rate is a fraction and the item holds a percentage: 0.2 is stored
            // as 20. The cache key joins code and month because the rate is looked up by both.
            DefaultSL = jsgs ? jsgs->GetDefaultSl(sdxm, month).Mul(winsys::Currency::FromInt(100)) : winsys::Currency();
            LastRateSDXM = sdxm + "@" + month;
        }
        item->SetSL(DefaultSL);
        // The default tag is built once and then given to each new item. SetTag replaces the whole
        // text, so parameters for a single row can be set only after this point.
        if (DefaultTag.empty()) {
            DefaultTag = tim::Funcs()->SetParamValue(DefaultTag, "STATE", "1");
            DefaultTag = tim::Funcs()->SetParamValue(DefaultTag, "EDITSTATE", "0");
        }
        item->SetTag(DefaultTag);
        return 0;
    } catch (const std::exception& e) {
        item = nullptr;
        return FailWith("DoNewTaxItem", e);
    }
}

// Row factory for the query list. The list receives the error as text, so the message is copied
// out of LastError.
int TTaxItemManager::DoNewTaxItemEvent(svc::Ref<svc::ITaxItem>& item, const std::string& code, std::string& errorText,
                                       bool attachNsr, const std::string& nsrid) {
    try {
        errorText.clear();
        int r = DoNewTaxItem(item, code);
        if (r != 0) {
            errorText = LastError->GetErrorMsg();
            return r;
        }
        // A taxpayer that cannot be attached does not cost the row: the item is still returned
        // with 0, marked by the error tag. The mark has to follow DoNewTaxItem, which sets the
        // whole tag.
        if (attachNsr && DoUpdateNsrInfo(nsrid, item.get(), 0, true) != 0) item->SetTagParam(svc::kTaxTagIsError, "1");
        return 0;
    } catch (const std::exception& e) {
        errorText = e.what();
        return FailWith("DoNewTaxItemEvent", e);
    }
}

// The special ids of the ZZLX dictionary are compared before the stored taxpayers are searched,
// since their records are made up on the spot from dictionary values. The first of them counts
// only when GetSFSS is true. Exceptions are only logged: LastError stays as it was and the item
// receives an empty reference.
svc::Ref<svc::INsrItem> TTaxItemManager::ResolveTaxItemNsr(const std::string& nsrid) {
    try {
        auto zzlx = svcbase::GetZZLXCodeDict();
        auto nsrMgr = nsraccess::TaxNsrManager();
        auto virtualNsr = [&](const std::string& type, const std::string& number,
                              const std::string& name) -> svc::Ref<svc::INsrItem> {
            if (!nsrMgr) return {};
            auto r = nsrMgr->NewNsrItem();
            r->SetZZLX(type);
            r->SetZZHM(number);
            r->SetXM(name);
            r->SetNSRID(nsrid);
            return r;
        };
        if (zzlx) {
            auto agent = globalvars::GetKjywrInfo();
            if (agent && agent->GetSFSS() && nsrid == zzlx->GetSSGSGDZKey())
                return virtualNsr(zzlx->GetTSZJLX(), zzlx->GetSSGSGDZZZHM(), zzlx->GetSSGSGDZName());
            if (nsrid == zzlx->GetNCXYSKey())
                return virtualNsr(zzlx->GetTSZJLX(), zzlx->GetNCXYSZZHM(), zzlx->GetNCXYSName());
            if (nsrid == zzlx->GetHZSBKey())
                return virtualNsr(zzlx->GetTSZJLX(), zzlx->GetHZSBZZHM(), zzlx->GetHZSBName());
        }
        if (!nsrMgr) return {};
        svc::Ref<svc::INsrItem> found;
        nsrMgr->GetNsrItemByNsrid(nsrid, found);
        return found;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemManager.ResolveTaxItemNsr]") + e.what());
        return {};
    }
}

// --- totals ---

namespace {

// " and SDXM=?" for one code, " and (SDXM=? or SDXM=?…)" for several.
std::string TallyCodeClause(const std::vector<std::string>& codes, dormath::Params& params) {
    // No codes means no restriction, so the query covers every SDXM in the table. The codes are
    // appended to params in placeholder order, so the caller must already have added the values
    // for all earlier placeholders.
    if (codes.empty()) return {};
    if (codes.size() == 1) {
        params.emplace_back(codes[0]);
        return " and SDXM=?";
    }
    // The brackets are required: "and" binds tighter than "or", and without them the second code
    // would match rows of any month or KJYWRID.
    std::string s = " and (SDXM=?";
    params.emplace_back(codes[0]);
    for (size_t i = 1; i < codes.size(); ++i) {
        s += " or SDXM=?";
        params.emplace_back(codes[i]);
    }
    return s + ")";
}

}  // namespace

// Counts people and not rows: the inner query removes repeats, so rows with NsrId 7, 7 and 9 give
// 2.
int TTaxItemManager::GetTotalRS(const std::string& month, int& count, const std::string& params) {
    (void)params;
    count = 0;
    try {
        dormath::Params p{static_cast<int64_t>(CurKjywrid()), month, static_cast<int64_t>(CurCbbz())};
        std::string sql = "Select Count(NsrId) as CountRS from (Select distinct NsrId From " + GetTableName() +
                          " Where KJYWRID=? And SDYF=? and CBBZ=?" + TallyCodeClause(SDXMList, p) + ") t";
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            LastError->SetError(svc::err::kDatabase, "查询人数信息出错！");
            return -1;
        }
        if (!q->Eof()) count = static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetTotalRS", e);
    }
}

namespace {

// Shared by all the amount totals. The expression becomes part of the SQL text, so it has to be a
// fixed aggregate, as every caller here passes; the values themselves are bound as parameters.
int TallySumColumn(TTaxItemManager& m, const std::string& expr, const std::string& month, winsys::Currency& total,
                   const std::vector<std::string>& codes, int kjywrid, int cbbz, svc::IErrorInfo* error) {
    total = winsys::Currency();
    dormath::Params p{static_cast<int64_t>(kjywrid), month, static_cast<int64_t>(cbbz)};
    std::string sql = "Select (" + expr + "+0.0) as Total From " + m.GetTableName() +
                      " Where KJYWRID=? And SDYF=? and CBBZ=?" + TallyCodeClause(codes, p);
    auto q = tim::Connection()->NewQuery();
    if (!q->OpenSQL(sql, p)) {
        error->SetError(svc::err::kDatabase, "查询收入信息出错！");
        return -1;
    }
    // An aggregate without grouping returns one row even when nothing matches, and its sum is then
    // NULL. Eof is therefore no test for a month without income.
    if (!q->Eof()) total = q->GetFields()->GetField(0)->AsCurrency();
    return 0;
}

}  // namespace

int TTaxItemManager::GetTotalSRE(const std::string& month, winsys::Currency& total, const std::string& params) {
    try {
        std::string expr = "Sum(SRE)";
        // The extra column is added only when the caller passes SBQry=1 and the manager has
        // exactly one code. GetCurTotalSRE passes no params, so the cached total is always the
        // plain sum of SRE.
        if (tim::Param(params, "SBQry") == "1" && SDXMList.size() == 1) {
            if (SDXMList[0] == "0109") expr = "Sum(SRE) + Sum(LJXQSR)";
            else if (SDXMList[0] == "0501") expr = "Sum(SRE) + SUM(LJSRE)";
        }
        return TallySumColumn(*this, expr, month, total, SDXMList, CurKjywrid(), CurCbbz(), LastError.get());
    } catch (const std::exception& e) {
        return FailWith("GetTotalSRE", e);
    }
}

int TTaxItemManager::GetTotalYNSE(const std::string& month, winsys::Currency& total, const std::string& params) {
    (void)params;
    try {
        return TallySumColumn(*this, "Sum(YNSE)", month, total, SDXMList, CurKjywrid(), CurCbbz(), LastError.get());
    } catch (const std::exception& e) {
        return FailWith("GetTotalYNSE", e);
    }
}

int TTaxItemManager::GetTotalSJYNSE(const std::string& month, winsys::Currency& total, const std::string& params) {
    (void)params;
    try {
        return TallySumColumn(*this, "Sum(SJYNSE)", month, total, SDXMList, CurKjywrid(), CurCbbz(), LastError.get());
    } catch (const std::exception& e) {
        return FailWith("GetTotalSJYNSE", e);
    }
}

int TTaxItemManager::DoGetTotalYKJSE(const std::string& month, winsys::Currency& total, const std::string& params) {
    (void)params;
    try {
        return TallySumColumn(*this, "Sum(YINGKJSE)", month, total, SDXMList, CurKjywrid(), CurCbbz(), LastError.get());
    } catch (const std::exception& e) {
        return FailWith("DoGetTotalYKJSE", e);
    }
}

namespace {
// One counter for the whole process, shared by all managers. Each keeps the value it last saw in
// TotalsWriteCount, so a write made through one manager also outdates the totals cached in the
// others.
std::atomic<uint64_t> g_incomeWrites{0};
}  // namespace

uint64_t IncomeWriteCount() { return g_incomeWrites.load(); }

// Call it after the rows are written. If it ran earlier, a getter could query the old rows and
// cache them under the new count.
void NoteIncomeWrite() { ++g_incomeWrites; }

void TTaxItemManager::ForgetStaleTotals() {
    // The counter is read once and that value is stored below. If it goes from 5 to 6 after this
    // read, 5 is stored and the next call still sees the difference.
    const uint64_t now = IncomeWriteCount();
    if (now == TotalsWriteCount) return;
    RSDirty = SREDirty = YNSEDirty = SJYNSEDirty = true;
    TotalsWriteCount = now;
}

// Queries only when the flag is set, no month is cached or the income month has changed; the other
// three getters follow the same pattern with their own flag and month. KJYWRID and CBBZ are not
// compared, so after either changes the flags must be set, as Init does.
int TTaxItemManager::GetCurTotalRS() {
    ForgetStaleTotals();
    std::string month = CurSdyf();
    if (RSDirty || RSMonth.empty() || RSMonth != month) {
        int v = 0;
        GetTotalRS(month, v, "");
        CurTotalRS = v;
        RSMonth = month;
        RSDirty = false;
    }
    return CurTotalRS;
}

winsys::Currency TTaxItemManager::GetCurTotalSRE() {
    ForgetStaleTotals();
    std::string month = CurSdyf();
    if (SREDirty || SREMonth.empty() || SREMonth != month) {
        winsys::Currency v;
        GetTotalSRE(month, v, "");
        CurTotalSRE = v;
        SREMonth = month;
        SREDirty = false;
    }
    return CurTotalSRE;
}

winsys::Currency TTaxItemManager::GetCurTotalYNSE() {
    ForgetStaleTotals();
    std::string month = CurSdyf();
    if (YNSEDirty || YNSEMonth.empty() || YNSEMonth != month) {
        winsys::Currency v;
        GetTotalYNSE(month, v, "");
        CurTotalYNSE = v;
        YNSEMonth = month;
        YNSEDirty = false;
    }
    return CurTotalYNSE;
}

winsys::Currency TTaxItemManager::GetCurTotalSJYNSE() {
    ForgetStaleTotals();
    std::string month = CurSdyf();
    if (SJYNSEDirty || SJYNSEMonth.empty() || SJYNSEMonth != month) {
        winsys::Currency v;
        GetTotalSJYNSE(month, v, "");
        CurTotalSJYNSE = v;
        SJYNSEMonth = month;
        SJYNSEDirty = false;
    }
    return CurTotalSJYNSE;
}

}  // namespace tallyforge
