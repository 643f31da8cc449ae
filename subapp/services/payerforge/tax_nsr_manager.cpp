// The taxpayer manager's object: construction and destruction, the members it
// hands out, the New... operations, Clear, the small counts and identifiers,
// and the month counters kept in NsrTemp.ini per withholding agent.
#include "subapp/services/payerforge/tax_nsr_manager.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/nsr_query.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace payerforge {
namespace {

// Builds the manager's lists and query objects, guards access to the loaded data and keeps nine
// month counts on disk. Construction reads the counts from the ini file last, after the lists
// exist. The main list getters throw until inited_ is set, and Clear takes that state away again
// while leaving the counts alone. Loading and saving the counts build their keys the same way,
// from the counter's name and the current agent's number, so both must change together.
constexpr const char* kNsrMgrNotInited = "请先调用TTaxNsrManager.Init函数";
constexpr const char* kNsrMgrCounterSection = "NsrCount";

// A stored counter: decimal digits with an optional sign, nothing else.
int NsrMgrCounterValue(const std::string& key, const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use: "12a" yields 12 with end short of
    // last, and only the end check rejects it. A number too large for int is caught through ec.
    if (text.empty() || ec != std::errc() || end != last)
        throw std::invalid_argument("'" + text + "' is not a valid integer value (" + key + ")");
    return value;
}

}  // namespace

const svcbase::PropList& TTaxNsrManager::StaticProps() { return Inherited::StaticProps(); }

TTaxNsrManager::TTaxNsrManager() {
    svcbase::MethodTrace trace("TTaxNsrManager.Create");
    // Made before the try block because the handler below reports through it.
    errors_ = svcbase::CreateErrorInfo();
    try {
        columns_ = svcbase::CreateColumnInfos();
        pageInfo_ = svc::Ref<svc::INsrPageInfo>(new TNsrPageInfo());
        condition_ = NewQueryCondition();
        nsrItems_ = NewNsrItems();
        ycryItems_ = NewNsrItems();
        allNsrItems_ = NewNsrItems();
        extraItems_ = NewNsrItems();
        pageItems_ = NewNsrItems();
        // Without a connection query_ and command_ stay null, and construction still goes on to
        // the counters.
        if (svc::Ref<svc::IDBMechanism> db = globalvars::GetDKDJConnection()) {
            query_ = db->NewQuery();
            command_ = db->NewCommand();
        }
        // A malformed count throws here, when the lists are already in place. Counts read before
        // it are kept and the later ones stay 0.
        LoadMonthCounters();
    } catch (const std::exception& e) {
        // The manager stays usable; what failed is in its error list.
        std::string text = "[TTaxNsrManager.Create]" + std::string(e.what());
        svcbase::LogMessage(text);
        if (errors_) errors_->SetError(svc::err::kUnexpected, text);
    }
}

TTaxNsrManager::~TTaxNsrManager() {
    try {
        // A destructor must not let an exception out, as that would end the process, so whatever
        // Clear throws is dropped.
        Clear();
    } catch (...) {
    }
}

void TTaxNsrManager::RequireInited() const {
    if (!inited_) throw std::runtime_error(kNsrMgrNotInited);
}

svc::Ref<svc::INsrItems> TTaxNsrManager::GetPageNsrItems() {
    return pageInfo_ ? pageInfo_->GetPageNsrItems() : nullptr;
}

svc::Ref<svc::INsrItems> TTaxNsrManager::GetAllNsrItems() {
    RequireInited();
    return allNsrItems_;
}

svc::Ref<svc::INsrItems> TTaxNsrManager::GetNsrItems() {
    RequireInited();
    return nsrItems_;
}

svc::Ref<svc::INsrPageInfo> TTaxNsrManager::GetPageInfo() { return pageInfo_; }
svc::Ref<svc::INsrQueryCondition> TTaxNsrManager::GetQueryCondition() { return condition_; }
svc::Ref<svc::INsrItems> TTaxNsrManager::GetExtraNsrItems() { return extraItems_; }

svc::Ref<svc::IColumnInfo> TTaxNsrManager::NewColumnInfo() {
    return svcbase::CreateServiceObject<svc::IColumnInfo>();
}

svc::Ref<svc::IColumnInfo> TTaxNsrManager::AddColumnInfo() {
    svc::Ref<svc::IColumnInfo> column = NewColumnInfo();
    // With no column list the new column is still returned, but it belongs to no list.
    if (column && columns_) columns_->Add(column.get());
    return column;
}

svc::Ref<svc::INsrItems> TTaxNsrManager::NewNsrItems() { return svc::Ref<svc::INsrItems>(new TNsrItems()); }
svc::Ref<svc::INsrItem> TTaxNsrManager::NewNsrItem() { return svc::Ref<svc::INsrItem>(new TNsrItem()); }
svc::Ref<svc::INsrQueryCondition> TTaxNsrManager::NewQueryCondition() {
    return svc::Ref<svc::INsrQueryCondition>(new TNsrQueryCondition());
}

svc::Ref<svc::IExportInfo> TTaxNsrManager::NewExportInfo() {
    svc::Ref<svc::IExportInfo> info = svcbase::CreateExportInfo();
    // The temporary Ref lives to the end of this statement, so the raw pointer is valid for the
    // whole SetItems call.
    if (info) info->SetItems(NewNsrItems().get());
    return info;
}

svc::Ref<svc::IImportInfo> TTaxNsrManager::NewImportInfo() { return svcbase::CreateImportInfo(); }

// Empties the lists in place, so a caller still holding one from an earlier getter finds it empty
// too. Afterwards GetNsrItems and GetAllNsrItems throw until inited_ is set again. The ID clock is
// not reset.
void TTaxNsrManager::Clear() {
    if (pageInfo_) pageInfo_->SetPageIndex(1);
    if (condition_) condition_->Clear();
    // The abnormal-person list keeps its entries: it is refilled on demand.
    for (auto* list : {&nsrItems_, &pageItems_, &extraItems_, &allNsrItems_})
        if (*list) (*list)->Clear();
    if (errors_) errors_->Clear();
    if (columns_) columns_->Clear();
    inited_ = false;
    ++loadGeneration_;
}

int TTaxNsrManager::GetNonNormalNsrCount(svc::INsrItems* items) {
    // A null argument means the working list, read here without RequireInited; if that is null as
    // well, the count is 0.
    svc::INsrItems* list = items ? items : nsrItems_.get();
    int count = 0;
    for (int i = 0, n = list ? list->GetCount() : 0; i < n; ++i)
        if (svc::Ref<svc::INsrItem> item = list->GetNsrItem(i); item && item->GetNSRZT() == 1) ++count;
    return count;
}

std::string TTaxNsrManager::NewUniqueID() {
    // The system clock is read on the first call only. Later calls just add one millisecond, so
    // two calls within the same real millisecond still get different values: a start ending in 123
    // gives 124, then 125.
    if (idClockMs_ == 0) {
        idClockMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    }
    ++idClockMs_;
    // The clock is kept in UTC milliseconds; the text shows local time as
    // the stored identifiers always have.
    std::chrono::sys_time<std::chrono::milliseconds> utc{std::chrono::milliseconds(idClockMs_)};
    std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so March is stored as 2 and prints as 03. The
    // fixed widths matter for a uniform length: 7 milliseconds print as 007.
    std::snprintf(text, sizeof text, "F%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(idClockMs_ % 1000));
    return text;
}

std::string TTaxNsrManager::GetRYLBList() {
    RequireInited();
    // The vector keeps the order of first appearance, which the sorted set would lose; the set
    // only tells whether a code was met before.
    std::vector<std::string> seen;
    std::set<std::string> known;
    for (int i = 0, n = allNsrItems_->GetCount(); i < n; ++i) {
        svc::Ref<svc::INsrItem> item = allNsrItems_->GetNsrItem(i);
        if (!item) continue;
        std::string code = std::to_string(item->GetRYLB());
        // 3 becomes "03" and 12 stays as it is. The size test also keeps the unsigned subtraction
        // from wrapping for codes longer than two characters.
        if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
        if (known.insert(code).second) seen.push_back(code);
    }
    std::string result;
    // The last code gets a line end too: categories 3, 1, 3 give "03\r\n01\r\n", and an empty list
    // gives an empty string.
    for (const std::string& code : seen) result += code + "\r\n";
    return result;
}

int TTaxNsrManager::FailWith(const std::string& method, const std::exception& e) {
    std::string text = "[TTaxNsrManager." + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (errors_) errors_->SetError(svc::err::kUnexpected, text);
    return -1;
}

int TTaxNsrManager::CurrentKjywrid() {
    svc::Ref<svc::IKjywrInfo> agent = globalvars::GetKjywrInfo();
    return agent ? agent->GetKJYWRID() : -1;
}

std::string TTaxNsrManager::CurrentSdyf() { return globalvars::GetSBInfo()->GetSDYF(); }

std::string TTaxNsrManager::CounterFilePath() const {
    // The file name is appended without a separator, so the user-data path has to end with one.
    return globalvars::GetSubAppInfo()->GetUserDataPath() + "NsrTemp.ini";
}

// The keys carry the agent's KJYWRID, so the agents that share one user
// folder each keep their own counts.
static std::string NsrMgrCounterKey(const char* name, int kjywrid) {
    // With no agent the number is -1 and the key stays bare, which keeps those counts apart from
    // any agent's.
    return kjywrid < 0 ? std::string(name) : std::string(name) + "_" + std::to_string(kjywrid);
}

void TTaxNsrManager::LoadMonthCounters() {
    svc::Ref<svc::IBaseFuncs> funcs = globalvars::GetBaseFuncs();
    const std::string file = CounterFilePath();
    const int kjywrid = CurrentKjywrid();
    // A new installation has no user-data folder until something is kept.
    const std::string folder = std::filesystem::path(winsys::ToNativePath(file)).parent_path().string();
    if (!folder.empty()) winsys::ForcePrivateDirectories(folder);
    // The index ties kCounterKeys to counters_ and to the getters, so reordering the names would
    // hand stored counts to the wrong getter.
    for (int i = 0; i < 9; ++i) {
        std::string key = NsrMgrCounterKey(kCounterKeys[i], kjywrid);
        // A key not yet stored reads as the default "0", which parses like any other count.
        counters_[i] = NsrMgrCounterValue(key, funcs->ReadIniString(file, kNsrMgrCounterSection, key, "0"));
    }
}

void TTaxNsrManager::SaveMonthCounters() {
    const std::string file = CounterFilePath();
    const int kjywrid = CurrentKjywrid();
    // A new installation has no user-data folder until something is kept.
    const std::string folder = std::filesystem::path(winsys::ToNativePath(file)).parent_path().string();
    if (!folder.empty()) winsys::ForcePrivateDirectories(folder);
    // The nine counts go in one write, and none when the file holds them
    // already: every write waits for the disk, and a start that changed
    // nothing waited nine times.
    winsys::IniFile ini(file);
    const auto stored = ini.ReadSectionValues(kNsrMgrCounterSection);
    // Key names are matched with SameText, values character by character, so a stored "07" differs
    // from "7" and leads to a write. A key that is absent also counts as different.
    auto holds = [&](const std::string& key, const std::string& value) {
        for (const auto& [k, v] : stored)
            if (winsys::SameText(k, key)) return v == value;
        return false;
    };
    std::vector<std::pair<std::string, std::string>> values;
    bool same = true;
    for (int i = 0; i < 9; ++i) {
        std::string key = NsrMgrCounterKey(kCounterKeys[i], kjywrid);
        std::string value = std::to_string(counters_[i]);
        // After the first difference the lookups stop, but the loop runs on because the write
        // needs all nine pairs.
        if (same && !holds(key, value)) same = false;
        values.emplace_back(std::move(key), std::move(value));
    }
    if (same) return;
    // A failed write is thrown, not returned, so callers have to be ready to catch it.
    if (!ini.WriteStrings(kNsrMgrCounterSection, values)) throw std::runtime_error("写入人员统计文件失败：" + file);
}

}  // namespace payerforge
