// The version store's transfers: the pending changes of the sub-application
// exported, then compared with the cloud listing, packed and uploaded under
// the store's lock; the cloud's newer archives listed, downloaded, opened in
// memory and applied. Each transfer runs in one transaction of the backup
// manager, except that an archive the store accepted stays recorded.
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "contracts/values/func_params.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/cloud/file_ver_mgnt.h"

namespace cloud {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using cloudstore::CloudLog;
using cloudstore::CloudLogFmt;

int64_t MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

std::string StoreText(const std::string& params) { return portal::GetFuncParamsValue(params, "ResultMsgStr"); }

int Share(int base, size_t done, size_t count, int span) {
    return count ? base + static_cast<int>(static_cast<double>(done) / static_cast<double>(count) * span) : base;
}

// The parts between "[" and "]" of a name, in order.
std::vector<std::string> BracketParts(std::string_view name) {
    std::vector<std::string> parts;
    for (size_t p = 0; (p = name.find('[', p)) != std::string_view::npos;) {
        size_t e = name.find(']', p + 1);
        if (e == std::string_view::npos) break;
        parts.emplace_back(name.substr(p + 1, e - p - 1));
        p = e + 1;
    }
    return parts;
}

// "/space/area/softType/djxh/month/" into its five parts.
bool ParseCloudFolder(std::string_view path, std::vector<std::string>& parts) {
    parts.clear();
    if (path.size() < 6) {
        CloudLogFmt("传入的目录%s 不合法", path);
        return false;
    }
    std::string_view rest = path.front() == '/' ? path.substr(1) : path;
    for (size_t p = 0; p < rest.size();) {
        size_t e = rest.find('/', p);
        if (e == std::string_view::npos) e = rest.size();
        parts.emplace_back(rest.substr(p, e - p));
        p = e + 1;
    }
    if (parts.size() != 5 || std::any_of(parts.begin(), parts.end(), [](const auto& s) { return s.empty(); })) {
        CloudLogFmt("传入的目录%s 不合法", path);
        return false;
    }
    return true;
}

// An archive read whole into memory; entries are read by name.
class MemoryArchive {
public:
    explicit MemoryArchive(const std::string& path) {
        if (!winsys::ReadFileBytes(path, bytes_)) return;
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* src = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
        if (src) {
            zip_ = zip_open_from_source(src, ZIP_RDONLY, &error);
            if (!zip_) zip_source_free(src);
        }
        zip_error_fini(&error);
    }
    ~MemoryArchive() {
        if (zip_) zip_discard(zip_);
    }
    MemoryArchive(const MemoryArchive&) = delete;
    MemoryArchive& operator=(const MemoryArchive&) = delete;

    // Empty when the entry is missing or cannot be read.
    std::string Read(const std::string& name) const {
        if (!zip_) return {};
        zip_int64_t i = zip_name_locate(zip_, name.c_str(), 0);
        zip_stat_t st;
        if (i < 0 || zip_stat_index(zip_, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return {};
        zip_file_t* f = zip_fopen_index(zip_, i, 0);
        if (!f) return {};
        std::string out(st.size, '\0');
        zip_int64_t n = zip_fread(f, out.data(), st.size);
        zip_fclose(f);
        return n == static_cast<zip_int64_t>(st.size) ? out : std::string();
    }

private:
    std::string bytes_;
    zip_t* zip_ = nullptr;
};

// The store's lock for one transfer: taken when made (a refusal raises the
// store's message), given back when released or left, however that happens.
class StoreLock {
public:
    StoreLock(TFileVerMgnt& store, const char* run) : store_(store), run_(run) {
        std::string message;
        if (!store_.LockData(message)) throw CloudRunError(message);
        held_ = true;
    }
    ~StoreLock() { Release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    void Release() {
        if (!held_) return;
        held_ = false;
        std::string message;
        if (!store_.UnlockData(message)) CloudLogFmt("%s解锁失败：%s", run_, message);
    }

private:
    TFileVerMgnt& store_;
    const char* run_;
    bool held_ = false;
};

}  // namespace

void TFileVerMgnt::Progress(const std::string& text, int position) {
    if (progress_) progress_(text, 100, position);
}

void TFileVerMgnt::SetProgressCallback(TCloudDataMgnt::ProgressCallback cb) {
    progress_ = cb;
    data_->SetProgressCallback(std::move(cb));
}

TDealFileCapRec& TFileVerMgnt::TimeCost(const TDirGroupData* g) {
    return GetTimeCostRecord(GroupKey(g), g->first.archiveName, g->first.businessMonth);
}

void TFileVerMgnt::SetConflictChoices(const std::vector<std::string>& keepLocal,
                                      const std::vector<std::string>& takeCloud) {
    overwriteCloud_.insert(keepLocal.begin(), keepLocal.end());
    overwriteLocal_.insert(takeCloud.begin(), takeCloud.end());
}

bool TFileVerMgnt::GetConflictChoice(const std::string& month, bool& keepLocal) const {
    if (overwriteCloud_.count(month)) return keepLocal = true;
    if (overwriteLocal_.count(month)) {
        keepLocal = false;
        return true;
    }
    return false;
}

void TFileVerMgnt::PrepareTransfer() {
    EnsureInit();
    EnsureReady(true);
    data_->RefreshVerInfo();
    TCloudDataMgnt::DeleteFilesByExt(data_->GetTempFolder(), ".TMP");
    uploaded_.clear();
}

void TFileVerMgnt::ClearTransferState() {
    overwriteCloud_.clear();
    overwriteLocal_.clear();
    uploaded_.clear();
}

// ---------------------------------------------------------------- backup

int TFileVerMgnt::SyncDatas(const ConflictHandler& onConflict) {
    PrepareTransfer();
    data_->ClearFileList();
    data_->StartTransaction();
    int result = 0;
    try {
        auto t0 = Clock::now();
        int exported = 0;
        try {
            exported = data_->ExportDatas({}, false, 10, 0, data_->Config().packFileName);
        } catch (const std::exception& e) {
            exportError = e.what();
            throw;
        }
        int groups = data_->GroupCount();
        for (int i = 0; i < groups; ++i) TimeCost(data_->GetPackItem(i)).dealMs += MsSince(t0) / groups;
        if (exported > 0 && groups > 0) {
            // The cloud's versions are compared under the store's lock, so
            // that no other computer's upload falls between the comparison
            // and ours unnoticed.
            StoreLock lock(*this, "SyncDatas");
            int base = 30;
            if (!CheckDataConsistency(10, 20)) {
                Progress("正在检查数据一致性...", 30);
                if (!AskConflicts(onConflict)) throw CloudRunError("用户取消操作！");
                for (int i = 0; i < groups; ++i) {
                    TDirGroupData* g = data_->GetPackItem(i);
                    if (!g->conflict) continue;
                    auto t = Clock::now();
                    if (!DecideGroup(g, false)) {
                        // A question cancelled leaves everything as it was.
                        data_->RollbackTransaction();
                        ClearTransferState();
                        cloudPacks_.clear();
                        newerPacks_.clear();
                        return exported;
                    }
                    TimeCost(g).dealMs += MsSince(t);
                    Progress("正在检查数据一致性...", Share(30, i + 1, groups, 10));
                }
                base = 40;
            }
            data_->PackFiles(base, 20);
            result = UploadChangedArchives(base + 20, 40);
            lock.Release();
            data_->DeleteArchives();
        }
        data_->Commit();
    } catch (const std::exception& e) {
        cloudPacks_.clear();
        newerPacks_.clear();
        FailTransfer("SyncDatas", e);
    }
    ClearTransferState();
    cloudPacks_.clear();
    newerPacks_.clear();
    return result;
}

bool TFileVerMgnt::CheckDataConsistency(int base, int span) {
    int groups = data_->GroupCount();
    if (groups == 0) return true;
    Progress("正在检查数据一致性", base);
    std::vector<std::string> folders;
    for (int i = 0; i < data_->CloudFolderCount(); ++i) folders.push_back(data_->GetCloudFolder(i));
    CloudLogFmt("正在GetFilesDigestInfo count=%d begin", static_cast<int>(folders.size()));
    std::string body, params;
    listing_.clear();
    if (!link_->ListFiles(folders, body, params, listing_))
        throw CloudRunError("无法从服务端获取最新版本信息！" + StoreText(params));
    CloudLog("正在GetFilesDigestInfo End");
    bool same = true;
    for (int i = 0; i < groups; ++i) {
        Progress("正在检查数据一致性...", Share(base, i + 1, groups, span));
        TDirGroupData* g = data_->GetPackItem(i);
        const std::string folder = g->first.cloudFolderPath, name = g->first.archiveName;
        auto entry = std::find_if(listing_.begin(), listing_.end(), [&](const cloudstore::TFileDigestInfo& e) {
            return e.customFileId == folder + name || (e.customFileFolder == folder && e.name == name);
        });
        std::string verGuid, modifyGuid;
        int local = data_->GetPackFileVer(g->first, 0, false, verGuid, modifyGuid);
        if (entry != listing_.end()) {
            if (entry->version < 1)
                CloudLogFmt("服务端返回的版本有误！%s; %s; %s;", entry->customFileFolder, entry->name,
                         std::to_string(entry->version));
            g->cloudVer = entry->version;
            if (local != entry->version) {
                g->verGuid = verGuid;
                g->conflict = true;
                same = false;
            }
        } else if (!verGuid.empty()) {
            g->verGuid = verGuid;
        } else {
            CloudLogFmt("文件%s为新文件", name);
        }
    }
    return same;
}

bool TFileVerMgnt::AskConflicts(const ConflictHandler& onConflict) {
    std::set<std::string> months;
    bool keepLocal = false;
    for (int i = 0; i < data_->GroupCount(); ++i) {
        TDirGroupData* g = data_->GetPackItem(i);
        if (g->conflict && !GetConflictChoice(g->first.businessMonth, keepLocal)) months.insert(g->first.businessMonth);
    }
    if (months.empty() || !onConflict) return true;
    bool cancel = false;
    onConflict(subSysCode_, std::vector<std::string>(months.begin(), months.end()), cancel);
    return !cancel;
}

bool TFileVerMgnt::ChooseForMonth(const std::string& month, bool& keepLocal) {
    if (GetConflictChoice(month, keepLocal)) return true;
    basalt::CloseSplash();
    const std::string label = month == "full" ? "基础" : month;
    // Yes/No/Cancel, second button default, warning icon, topmost.
    constexpr int kStyle = 0x3 | 0x30 | 0x100 | 0x40000;
    int answer = basalt::InfoMsgBoxCaption("发现您的" + label + "数据与云端数据冲突，需要复盖云端数据吗？\r\n" +
                                               "点是为复盖云端，点否为复盖本地！",
                                           "注意", kStyle);
    if (answer != 6 && answer != 7) return false;
    keepLocal = answer == 6;
    (keepLocal ? overwriteCloud_ : overwriteLocal_).insert(month);
    return true;
}

bool TFileVerMgnt::DecideGroup(TDirGroupData* g, bool restoring) {
    const std::string month = g->first.businessMonth;
    bool keepLocal = false;
    if (!ChooseForMonth(month, keepLocal)) return false;
    if (restoring) CloudLogFmt(keepLocal ? "当前%s设置默认处理为复盖云端!" : "当前%s设置默认处理为复盖本地!", month);
    try {
        if (!keepLocal && !restoring) {
            // The cloud's archive is fetched so that its data, not ours, are
            // applied and kept in the store.
            auto entry = std::find_if(listing_.begin(), listing_.end(), [&](const cloudstore::TFileDigestInfo& e) {
                return e.customFileId == GroupKey(g) ||
                       (e.customFileFolder == g->first.cloudFolderPath && e.name == g->first.archiveName);
            });
            if (entry != listing_.end()) DownLoadFile(g, *entry, 0);
        }
        data_->DealConflict(g, keepLocal);
    } catch (const std::exception& e) {
        importError = e.what();
        throw;
    }
    return true;
}

// Uploads the archives while holding the store's lock, which is given back
// whether the uploads succeed or not.
int TFileVerMgnt::UploadUnderLock(int base, const char* run) {
    StoreLock lock(*this, run);
    return UploadChangedArchives(base, 40);
}

void TFileVerMgnt::FailTransfer(const char* run, const std::exception& e) {
    data_->RollbackTransaction();
    KeepUploadedArchives();
    ClearTransferState();
    throw CloudRunError(std::string(run) + "异常：" + e.what());
}

int TFileVerMgnt::UploadChangedArchives(int base, int span) {
    Progress("正在将数据备份到云端", base);
    int count = 0;
    int groups = data_->GroupCount();
    for (int i = 0; i < groups; ++i) {
        TDirGroupData* g = data_->GetPackItem(i);
        int64_t version = 0;
        if (g->allUseCloud) {
            version = g->cloudVer;
            CloudLogFmt("当前包%s ，以服务器端为准!", g->first.archiveName);
        } else {
            CloudLogFmt("正在UploadFile [%s] [%s] Begin", g->archivePath, GroupKey(g));
            TDealFileCapRec& cost = TimeCost(g);
            std::error_code ec;
            cost.size = static_cast<int64_t>(fs::file_size(g->archivePath, ec));
            auto t = Clock::now();
            std::string params;
            cloudstore::TUploadFileResult up;
            if (!link_->UploadFile(GroupKey(g), g->archivePath, params, up)) {
                uploadError = "上传失败：" + StoreText(params);
                throw CloudRunError("同步到云端失败！" + g->archivePath + " 错误：" + StoreText(params));
            }
            version = up.version;
            if (up.modifyFlag > modifyCounter_) modifyCounter_ = up.modifyFlag;
            if (version <= 0) throw CloudRunError("生成的文件版本有错：" + std::to_string(version));
            cost.moveMs += MsSince(t);
            CloudLog("正在UploadFile End");
        }
        if (!g->files.empty()) {
            RecordGroupVersion(g, version);
            uploaded_.emplace_back(g, version);
            ++count;
        }
        Progress("正在将数据备份到云端...", Share(base, i + 1, groups, span));
    }
    return count;
}

void TFileVerMgnt::RecordGroupVersion(TDirGroupData* g, int64_t version) {
    std::string verGuid, modifyGuid = g->files.front()->guid;
    try {
        data_->GetPackFileVer(*g->files.front(), static_cast<int>(version), true, verGuid, modifyGuid);
    } catch (const std::exception& e) {
        throw CloudRunError("更新版本异常：" + g->files.front()->fileNameWithMonth + " " + e.what());
    }
    if (verGuid.empty()) throw CloudRunError("更新版本异常：" + g->files.front()->fileNameWithMonth);
    for (size_t k = 1; k < g->files.size(); ++k) {
        try {
            data_->SetPackDetailFileModiGuid(verGuid, *g->files[k]);
        } catch (const std::exception& e) {
            throw CloudRunError("更新子版本异常：" + g->files[k]->fileNameWithMonth + " " + e.what());
        }
    }
}

// The store holds what it accepted before a later archive failed: those
// archives' versions are recorded and their changes no longer pending, so
// the next backup neither resends them nor takes its own data for a
// conflict. The rest stays pending.
void TFileVerMgnt::KeepUploadedArchives() {
    if (uploaded_.empty()) return;
    try {
        data_->StartTransaction();
        data_->RefreshVerInfo();
        for (auto& [g, version] : uploaded_) {
            RecordGroupVersion(g, version);
            for (const TQoxFileInfo* f : g->files) {
                TCloudDataMgnt* owner = winsys::SameText(f->subSysCode, subSysCode_) ? data_.get() : data_->FindLinkedManager(f->subSysCode);
                if (!owner) owner = data_.get();
                owner->DeleteModifyRecords({f->businessMonth}, f->packName);
            }
        }
        data_->Commit();
        CloudLogFmt("已上传的%d个包已记录版本", static_cast<int>(uploaded_.size()));
    } catch (const std::exception& e) {
        data_->RollbackTransaction();
        CloudLogFmt("记录已上传包的版本失败：%s", e.what());
    }
    uploaded_.clear();
}

// ---------------------------------------------------------------- cloud versions

bool TFileVerMgnt::GetNewerVersions(const MonthList& months, bool olderToo,
                                    std::vector<std::string>* pendingRestoreMonths,
                                    std::vector<std::string>& groupLines, std::vector<std::string>& newerMonths) {
    EnsureInit();
    EnsureReady(true);
    TQoxFileInfo d;
    d.spaceName = spaceName_;
    d.areaCode = areaCode_;
    d.softType = softType_;
    d.djxh = djxh_;
    d.subSysCode = subSysCode_;
    Progress("正在从云端拉取版本信息", 0);
    groupLines.clear();
    newerMonths.clear();
    if (pendingRestoreMonths) pendingRestoreMonths->clear();
    newerPacks_.clear();
    cloudPacks_.clear();
    listing_.clear();
    std::vector<std::string> folders;
    for (const auto& m : months) {
        d.businessMonth = m;
        d.MakeNames(data_->ExportFolder());
        folders.push_back(d.cloudFolderPath);
    }
    CloudLogFmt("正在下载摘要信息Count=%d  Begin", static_cast<int>(folders.size()));
    std::string body, params;
    if (!link_->ListFiles(folders, body, params, listing_)) {
        CloudLogFmt("无法从服务端获取最新版本信息！%s", StoreText(params));
        throw CloudRunError("无法从服务端获取最新版本信息！" + StoreText(params));
    }
    CloudLog("正在下载摘要信息成功");
    if (listing_.empty()) return false;
    data_->RefreshVerInfo();
    const std::set<std::string> wanted(months.begin(), months.end());
    auto addOnce = [](std::vector<std::string>& list, const std::string& v) {
        if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
    };
    for (size_t i = 0; i < listing_.size(); ++i) {
        const cloudstore::TFileDigestInfo& e = listing_[i];
        Progress("正在核对数据版本...", Share(0, i + 1, listing_.size(), 100));
        std::vector<std::string> folder;
        std::vector<std::string> name = BracketParts(e.name);
        if (!ParseCloudFolder(e.customFileFolder, folder) || name.size() < 2) continue;
        if (winsys::AsciiLower(name[0]) != winsys::AsciiLower(subSysCode_) || folder[0] != spaceName_ ||
            folder[1] != winsys::AsciiLower(areaCode_) || folder[2] != softType_ ||
            folder[3] != winsys::AsciiLower(djxh_) || !wanted.count(folder[4]))
            continue;
        TQoxFileInfo f = d;
        f.businessMonth = folder[4];
        f.packName = name[1];
        f.MakeNames(data_->ExportFolder());
        f.cloudFolderPath = e.customFileFolder;
        groupLines.push_back(f.businessMonth + "|" + e.modifyTime + "|" + std::to_string(e.version) + "|" + e.bz);
        std::string verGuid, modifyGuid;
        int local = data_->GetPackFileVer(f, 0, false, verGuid, modifyGuid);
        if (!verGuid.empty() || local > 0) f.guid = verGuid;
        const std::string key = f.cloudFolderPath + f.archiveName;
        cloudPacks_[key] = TNewerVerPack{f, e};
        if (local < e.version || (olderToo && e.version < local)) {
            if (newerPacks_.insert(key).second) {
                addOnce(newerMonths, f.businessMonth);
                if (pendingRestoreMonths && local == TCloudDataMgnt::kVersionMarkOnly)
                    addOnce(*pendingRestoreMonths, f.businessMonth);
            }
        }
    }
    return !newerMonths.empty();
}

// ---------------------------------------------------------------- restore

int TFileVerMgnt::RestoreDatas(const MonthList& months, int mode, const ConflictHandler& onConflict) {
    if (mode == 2) return 0;
    PrepareTransfer();
    data_->ClearFileList();
    data_->StartTransaction();
    int result = 0;
    int exported = 0;
    try {
        if (mode == 0) {
            try {
                exported = data_->ExportDatas(months, true, 10, 0, data_->Config().packFileName);
            } catch (const std::exception& e) {
                exportError = e.what();
                throw;
            }
            CompareWithNewer(months, 0, 10, 20);
            Progress("数据一致性检查", 30);
            if (!AskConflicts(onConflict)) throw CloudRunError("用户取消操作！");
        } else {
            CompareWithNewer(months, 1, 0, 30);
            Progress("数据一致性检查", 30);
        }
        // The base data first: they bring the company the months' rows
        // belong to.
        std::vector<TDirGroupData*> ordered;
        for (int i = 0; i < data_->GroupCount(); ++i) ordered.push_back(data_->GetPackItem(i));
        std::stable_partition(ordered.begin(), ordered.end(),
                              [](const TDirGroupData* g) { return g->first.businessMonth == "full"; });
        const int groups = static_cast<int>(ordered.size());
        for (int i = 0; i < groups; ++i) {
            TDirGroupData* g = ordered[i];
            auto t = Clock::now();
            if (mode == 0 && g->conflict) {
                if (!DecideGroup(g, true)) {
                    // A question cancelled leaves everything as it was.
                    data_->RollbackTransaction();
                    ClearTransferState();
                    return exported;
                }
            } else {
                if (g->conflict)
                    CloudLogFmt("错误：当前为数据恢复，不应该存在冲突！%s: %s", g->first.businessMonth,
                             g->first.archiveName);
                try {
                    data_->DealConflict(g, false);
                } catch (const std::exception& e) {
                    importError = e.what();
                    throw;
                }
            }
            TimeCost(g).dealMs += MsSince(t);
            Progress("数据一致性检查...", Share(30, i + 1, groups, 10));
        }
        if (mode == 1) data_->DeleteModifyRecords(months, data_->Config().packFileName);
        data_->PackFiles(40, 20);
        result = groups > 0 ? UploadUnderLock(60, "RestoreDatas") : 0;
        data_->DeleteArchives();
        data_->Commit();
    } catch (const std::exception& e) {
        FailTransfer("RestoreDatas", e);
    }
    ClearTransferState();
    return result;
}

void TFileVerMgnt::CompareWithNewer(const MonthList& months, int mode, int base, int span) {
    const std::set<std::string> wanted(months.begin(), months.end());
    std::vector<const TNewerVerPack*> packs;
    for (const auto& [key, p] : cloudPacks_)
        if ((mode == 1 || newerPacks_.count(key)) && wanted.count(p.file.businessMonth)) packs.push_back(&p);
    std::set<std::string> considered;
    if (!packs.empty()) {
        Progress("正在检查数据一致性", base);
        for (size_t i = 0; i < packs.size(); ++i) {
            const TNewerVerPack& p = *packs[i];
            const std::string key = p.file.cloudFolderPath + p.file.archiveName;
            considered.insert(key);
            TDirGroupData* g = data_->FindGroup(key);
            if (g) {
                if (mode == 1) CloudLogFmt("有错误：当前为数据恢复，不应该存在从修改记录导出的包%s", key);
                std::string verGuid, modifyGuid;
                data_->GetPackFileVer(g->first, 0, false, verGuid, modifyGuid);
                if (!verGuid.empty()) g->verGuid = verGuid;
                else CloudLogFmt("文件%s为新文件!", g->first.archiveName);
                g->conflict = DownLoadFile(g, p.entry, mode);
            } else {
                g = data_->AddFileToGroup(p.file, false);
                g->verGuid = p.file.guid;
                DownLoadFile(g, p.entry, mode);
            }
            Progress("正在核对数据一致性..", Share(base, i + 1, packs.size(), span / 2));
        }
    }
    Progress("正在核对数据一致性..", base + span / 2);
    int groups = data_->GroupCount();
    for (int i = 0; i < groups; ++i) {
        TDirGroupData* g = data_->GetPackItem(i);
        if (!wanted.count(g->first.businessMonth) || considered.count(GroupKey(g))) continue;
        if (mode == 1) CloudLogFmt("有错误：当前为数据恢复，不应该存在从修改记录导出且服务端不存在的包%s", GroupKey(g));
        std::string verGuid, modifyGuid;
        int local = -1;
        try {
            local = data_->GetPackFileVer(g->first, 0, false, verGuid, modifyGuid);
            if (!verGuid.empty() && local != TCloudDataMgnt::kVersionMarkOnly) {
                g->verGuid = verGuid;
                g->conflict = false;
            } else {
                if (!verGuid.empty()) g->verGuid = verGuid;
                CloudLogFmt("文件%s为新文件", g->first.archiveName);
            }
        } catch (const std::exception& e) {
            CloudLogFmt("与本地文件%s比较有异常：%s", g->first.archiveName, e.what());
            cloudstore::TFileDigestInfo entry;
            entry.customFileFolder = g->first.cloudFolderPath;
            entry.name = g->first.archiveName;
            entry.id = entry.customFileId = GroupKey(g);
            entry.version = local;
            CloudLogFmt("比较本地文件[%s]时发生异常：%s 改由服务端直接下载比较!", g->first.archiveName, e.what());
            g->conflict = DownLoadFile(g, entry, mode);
        }
        Progress("正在核对数据一致性...", base + span / 2 + Share(0, i + 1, groups, span / 2));
    }
}

bool TFileVerMgnt::DownLoadFile(TDirGroupData* g, const cloudstore::TFileDigestInfo& entry, int mode) {
    const std::string target = data_->GetTempFolder() + "SVR" + NewGUIDString() + ".TMP";
    const bool byId = entry.id.find('/') == std::string::npos;
    const std::string idOrPath = byId ? entry.id : (entry.customFileId.empty() ? entry.id : entry.customFileId);
    CloudLogFmt("正在DownLoadFile  %s %s Begin", entry.id, target);
    auto t = Clock::now();
    std::string params;
    cloudstore::TDownloadFileResult down;
    if (!link_->DownloadFile(idOrPath, target, params, down, byId)) {
        std::string text = "文件:" + entry.customFileFolder + entry.name + " 下载失败！" + StoreText(params);
        cloudstore::CloudLogText(entry.id + text);
        downloadError = text;
        throw CloudRunError(text);
    }
    TDealFileCapRec& cost = TimeCost(g);
    std::error_code ec;
    cost.size = static_cast<int64_t>(fs::file_size(target, ec));
    cost.moveMs += MsSince(t);
    CloudLog("正在DownLoadFile End");
    return OpenDownloadedArchive(g, target, mode, entry.version);
}

bool TFileVerMgnt::OpenDownloadedArchive(TDirGroupData* g, const std::string& archive, int mode, int64_t version) {
    if (!winsys::FileExists(archive)) throw CloudRunError("文件:" + archive + " 不存在！");
    g->cloudFilePath = archive;
    g->cloudVer = version;
    MemoryArchive zip(archive);
    const std::string index = zip.Read("FilesIdx.cfg");
    if (index.empty()) throw CloudRunError("解压失败：FilesIdx.cfg 文件：" + archive);
    bool conflict = false;
    int withMonth = -1;  // decided by the first line that parses
    const std::string archiveName = winsys::ExtractFileName(archive);
    for (size_t p = 0; p < index.size();) {
        size_t e = index.find('\n', p);
        if (e == std::string::npos) e = index.size();
        std::string line = winsys::Trim(std::string_view(index).substr(p, e - p));
        p = e + 1;
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        const std::string fileName = line.substr(0, bar), guid = line.substr(bar + 1);
        std::vector<std::string> parts = BracketParts(fileName);
        if (parts.size() < 3 || guid.empty()) continue;
        const bool carriesMonth = parts.size() >= 4;
        if (withMonth < 0) withMonth = carriesMonth;
        if (carriesMonth != static_cast<bool>(withMonth)) continue;
        auto extract = [&]() {
            std::string bytes = zip.Read(fileName);
            if (bytes.empty()) throw CloudRunError("文件异常：" + fileName + " " + archiveName);
            const std::string out = data_->GetTempFolder() + "Sub" + NewGUIDString() + ".TMP";
            if (!winsys::WriteFileAtomic(out, bytes) || !winsys::FileExists(out))
                throw CloudRunError("保存的文件不存在：" + out);
            return out;
        };
        TQoxFileInfo* found = data_->FindFileInGroup(g, carriesMonth ? fileName : parts[1], !carriesMonth);
        if (mode == 0 && found) {
            found->cloudGuid = guid;
            found->useCloud = true;
            found->conflict = true;
            found->cloudFilePath = extract();
            conflict = true;
            continue;
        }
        const std::string recorded = data_->GetPackDetailModifyGuid(g->verGuid, fileName);
        TQoxFileInfo f = g->files.empty() ? g->first : *g->files.front();
        f.subSysCode = parts[0];
        f.tableName = parts[1];
        f.subGroupName = parts[2];
        if (carriesMonth) f.businessMonth = parts[3];
        f.guid = f.cloudGuid = guid;
        f.conflict = mode == 1 || recorded.empty() || recorded != guid;
        f.useCloud = false;
        f.restored = true;
        f.cloudFolderPath.clear();
        f.MakeNames(data_->ExportFolder());
        f.cloudFolderPath = g->first.cloudFolderPath;
        f.fileName = f.cloudFilePath = extract();
        data_->AddFileToGroup(f, true);
    }
    return conflict;
}

}  // namespace cloud
