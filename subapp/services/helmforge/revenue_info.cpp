// Revenue configuration: one configuration table (TRevenueInfo), the named
// collection of one download (TRevenueInfos) with its storage in PZB, and
// the registration information object that owns such a collection.
#include <algorithm>
#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

// ---- TRevenueInfo

const svcbase::PropList& TRevenueInfo::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TRevenueInfo>(
        Inherited::StaticProps(), [](svcbase::PropBuilder<TRevenueInfo>& b) {
            using C = TRevenueInfo;
            b.String("Name", &C::name_)
                .String("LXID", &C::lxid_)
                .DateTime("GXSJ", &C::gxsj_)
                .Integer("SYLX", &C::sylx_)
                .String("MD5BM", &C::md5bm_)
                .DateTime("NewGXSJ", &C::newGxsj_);
        });
    return list;
}

void TRevenueInfo::Clear() {
    name_.clear();
    lxid_.clear();
    md5bm_.clear();
    xmlwj_.clear();
    gxsj_ = svcbase::kMinDateTime;
    newGxsj_ = svcbase::kMinDateTime;
    sylx_ = 1;
}

// ---- TRevenueInfos

const svcbase::PropList& TRevenueInfos::StaticProps() { return Inherited::StaticProps(); }

TRevenueInfos::TRevenueInfos() : error_(svcbase::CreateErrorInfo()) {}

TRevenueInfos::~TRevenueInfos() {
    // A listener is not told about a collection that is going away.
    notify_ = nullptr;
    try {
        Clear();
    } catch (...) {
    }
}

std::string TRevenueInfos::GetFiles() {
    std::string out;
    for (auto& f : files_) out += f + "\r\n";
    return out;
}

void TRevenueInfos::SetFiles(const std::string& files) { files_ = SplitLines(files); }

svc::Ref<svc::IRevenueInfo> TRevenueInfos::GetItem(int index) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return {};
    return entries_[static_cast<size_t>(index)];
}

void TRevenueInfos::RebuildIndex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]) index_.emplace(UpperAscii(entries_[i]->GetInfoName()), static_cast<int>(i));
    indexStale_ = false;
}

int TRevenueInfos::IndexOf(const std::string& name) {
    if (indexStale_) RebuildIndex();
    auto it = index_.find(UpperAscii(name));
    return it == index_.end() ? -1 : it->second;
}

int TRevenueInfos::IndexOfLXID(const std::string& lxid) {
    std::string key = UpperAscii(lxid);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] && UpperAscii(entries_[i]->GetLXID()) == key) return static_cast<int>(i);
    return -1;
}

svc::Ref<svc::IRevenueInfo> TRevenueInfos::FindByName(const std::string& name) {
    int i = IndexOf(name);
    return i < 0 ? svc::Ref<svc::IRevenueInfo>() : entries_[static_cast<size_t>(i)];
}

svc::Ref<svc::IRevenueInfo> TRevenueInfos::FindByLXID(const std::string& lxid) {
    int i = IndexOfLXID(lxid);
    return i < 0 ? svc::Ref<svc::IRevenueInfo>() : entries_[static_cast<size_t>(i)];
}

void TRevenueInfos::SetItem(int index, svc::IRevenueInfo* item) {
    if (index < 0) throw std::out_of_range("配置表位置超出范围。");
    entries_.at(static_cast<size_t>(index)) = svc::Ref<svc::IRevenueInfo>(item);
    indexStale_ = true;
}

int TRevenueInfos::SetItemByName(const std::string& name, svc::IRevenueInfo* item) {
    int i = IndexOf(name);
    if (i < 0) return -1;
    SetItem(i, item);
    return 0;
}

int TRevenueInfos::SetItemByLXID(const std::string& lxid, svc::IRevenueInfo* item) {
    int i = IndexOfLXID(lxid);
    if (i < 0) return -1;
    SetItem(i, item);
    return 0;
}

svc::Ref<svc::IRevenueInfo> TRevenueInfos::Add(const std::string& name) {
    if (auto found = FindByName(name)) return found;
    auto* info = new TRevenueInfo();
    svc::Ref<svc::IRevenueInfo> ref(info);
    info->SetInfoName(name);
    entries_.push_back(ref);
    index_.emplace(UpperAscii(name), static_cast<int>(entries_.size()) - 1);
    if (notify_) notify_(ref.get(), svc::ListChange::Added);
    return ref;
}

svc::Ref<svc::IRevenueInfo> TRevenueInfos::Insert(int index, const std::string& name) {
    if (auto found = FindByName(name)) return found;
    auto* info = new TRevenueInfo();
    svc::Ref<svc::IRevenueInfo> ref(info);
    info->SetInfoName(name);
    size_t at = std::min(static_cast<size_t>(std::max(index, 0)), entries_.size());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), ref);
    indexStale_ = true;
    if (notify_) notify_(ref.get(), svc::ListChange::Added);
    return ref;
}

void TRevenueInfos::Delete(int index) {
    if (index < 0) throw std::out_of_range("配置表位置超出范围。");
    svc::Ref<svc::IRevenueInfo> gone = entries_.at(static_cast<size_t>(index));
    entries_.erase(entries_.begin() + index);
    indexStale_ = true;
    if (notify_) notify_(gone.get(), svc::ListChange::Deleted);
}

void TRevenueInfos::Clear() {
    auto old = std::move(entries_);
    entries_.clear();
    index_.clear();
    if (notify_)
        for (auto& e : old) notify_(e.get(), svc::ListChange::Deleted);
    regMode_ = 0;
    importFile_.clear();
    secondText_.clear();
    indexStale_ = true;
}

int TRevenueInfos::SaveRuleFiles(const std::string& params) {
    svcbase::MethodTrace trace("TRevenueInfos.SaveRuleFiles");
    try {
        auto db = globalvars::GetDKDJConnection();
        int64_t kjywrId = AgentIdOfParams(params);
        auto query = db->NewQuery();
        auto cmd = db->NewCommand();
        for (auto& info : entries_) {
            if (!info) continue;
            if (info->GetLXID() == kKjywrFileType || info->GetNewGXSJ() < info->GetGXSJ()) continue;
            std::string newTime = svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", info->GetNewGXSJ());
            const char* select = "SELECT * FROM PZB WHERE KJYWRID=? AND LXID=? AND ((MD5BM=?) OR (GXSJ=?))";
            svcbase::DebugLogSQL(select);
            if (!query->OpenSQL(select, {kjywrId, info->GetLXID(), info->GetMD5BM(), newTime})) {
                error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
                trace.Fail(query->GetLastError());
                return -1;
            }
            bool exists = !query->Eof();
            query->Close();
            std::string sql =
                exists ? "UPDATE PZB SET LXSM=?,XMLWJ=?,MD5BM=?,SYLX=?,GXSJ=? WHERE KJYWRID=? AND LXID=? AND "
                         "((MD5BM=?) OR (GXSJ=?))"
                       : "INSERT INTO PZB(LXSM,XMLWJ,MD5BM,SYLX,GXSJ,KJYWRID,LXID) VALUES(?,?,?,?,?,?,?)";
            svcbase::DebugLogSQL(sql);
            dormath::Params p{info->GetInfoName(), info->GetXMLWJ(), info->GetMD5BM(),
                              static_cast<int64_t>(info->GetSYLX()), newTime, kjywrId, info->GetLXID()};
            if (exists) {
                p.push_back(info->GetMD5BM());
                p.push_back(newTime);
            }
            if (!cmd->ExecSQL(sql, p)) {
                error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
                trace.Fail(cmd->GetLastError());
                return -1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::string text = "[TRevenueInfos.SaveRuleFiles]" + std::string(e.what());
        svcbase::LogMessage(text);
        error_->SetError(svc::err::kUnexpected, text);
        return -1;
    }
}

// ---- TDKDJRegInfo

const svcbase::PropList& TDKDJRegInfo::StaticProps() { return Inherited::StaticProps(); }

TDKDJRegInfo::TDKDJRegInfo() : infos_(new TRevenueInfos()) { Clear(); }

void TDKDJRegInfo::SetRegMode(int mode) {
    regMode_ = mode;
    if (mode == 0 || mode == 1) infos_->SetRegMode(mode);
}

void TDKDJRegInfo::Clear() {
    regMode_ = 0;
    infos_->Clear();
    firstText_.clear();
}

}  // namespace helmforge
