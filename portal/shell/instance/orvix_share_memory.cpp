// The shared-memory record keeper: reads and writes of the whole parameter
// text under the block's lock, and the one-time login token of the
// other-frame login.
#include "portal/shell/instance/orvix_share_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <random>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"

namespace harrowport {

namespace {

uint64_t ToHandle(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    return (end && *end == '\0') ? static_cast<uint64_t>(v) : 0;
}

std::string NewLoginToken() {
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 32; ++i) t += hex[rd() & 15u];
    return t;
}

std::mutex g_shareMemLock;
std::unique_ptr<TOrvixShareMemory> g_shareMemory;

}  // namespace

TOrvixShareMemory::TOrvixShareMemory(std::string programFolder, std::string frameCode, std::string_view blockName)
    : folder_(std::move(programFolder)), frameCode_(std::move(frameCode)),
      stream_(std::make_unique<TShareMemStream>(blockName, kOrvixShareMapSize, 0, 2)) {
    if (!stream_->Mapped())
        winsys::LogLine(winsys::LogLevel::Error, "TOrvixShareMemory: block not mapped: " + stream_->LastError());
}

std::string TOrvixShareMemory::GetCurMapKey() const { return folder_ + "_" + frameCode_; }

std::string TOrvixShareMemory::GetOtherFrameMapKey() const {
    return folder_ + (frameCode_ != "A01" ? "_A01" : "_A02");
}

bool TOrvixShareMemory::ReadAllUtf8(std::string& text) {
    std::string gbk;
    if (!stream_->ReadAllText(gbk)) {
        text.clear();
        return false;
    }
    text = winsys::GbkToUtf8(gbk);
    return true;
}

bool TOrvixShareMemory::WriteAllUtf8(std::string_view text) {
    try {
        stream_->Seek(0, TShareMemStream::soBeginning);
        stream_->WriteString(winsys::Utf8ToGbk(text));
        return true;
    } catch (const EShareMemRange& e) {
        winsys::LogLine(winsys::LogLevel::Error, std::string("TOrvixShareMemory err :") + e.what());
        return false;
    }
}

std::string TOrvixShareMemory::GetCurMapRecord() {
    std::string whole;
    return ReadAllUtf8(whole) ? portal::GetParamListValue(whole, GetCurMapKey()) : std::string();
}

std::string TOrvixShareMemory::GetOtherFrameRecord() {
    std::string whole;
    return ReadAllUtf8(whole) ? portal::GetParamListValue(whole, GetOtherFrameMapKey()) : std::string();
}

std::string TOrvixShareMemory::GetOrvixShareMapParam(std::string_view name) {
    return portal::GetParamListValue(GetCurMapRecord(), name);
}

bool TOrvixShareMemory::SetRecordParam(const std::string& key, std::string_view name, std::string_view value) {
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    const std::string record = portal::SetParamListValue(portal::GetParamListValue(whole, key), name, value);
    return WriteAllUtf8(portal::SetParamListValue(whole, key, record));
}

bool TOrvixShareMemory::SetOrvixShareMapParam(std::string_view name, std::string_view value) {
    return SetRecordParam(GetCurMapKey(), name, value);
}

bool TOrvixShareMemory::ClearCurMapParam() {
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    return WriteAllUtf8(portal::SetParamListValue(whole, GetCurMapKey(), ""));
}

uint64_t TOrvixShareMemory::GetMainAppHandle() {
    return ToHandle(GetOrvixShareMapParam("MainAppHandle_" + frameCode_));
}

uint64_t TOrvixShareMemory::GetMainFormHandle() {
    return ToHandle(GetOrvixShareMapParam("MainFormHandle_" + frameCode_));
}

bool TOrvixShareMemory::SetMainAppHandle(uint64_t handle) {
    return SetOrvixShareMapParam("MainAppHandle_" + frameCode_, std::to_string(handle));
}

bool TOrvixShareMemory::SetMainFormHandle(uint64_t handle) {
    return SetOrvixShareMapParam("MainFormHandle_" + frameCode_, std::to_string(handle));
}

std::string TOrvixShareMemory::TokenFile(std::string_view mapKey) const {
    const std::string folder = winsys::RuntimeFolder();
    if (folder.empty()) return {};
    return folder + "/logintoken-" + winsys::EscapeObjectName(mapKey);
}

bool TOrvixShareMemory::WriteLoginRecord(const TLoginRecordInfo& info) {
    const std::string key = GetCurMapKey();
    const std::string token = NewLoginToken();
    const std::string tokenFile = TokenFile(key);
    // The token's twin lives in a file only this user can read; without it
    // the record offers no login to the other frame code.
    const bool tokenKept = !tokenFile.empty() && winsys::WriteFileAtomic(tokenFile, token) &&
                           ::chmod(tokenFile.c_str(), 0600) == 0;
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    std::string record = portal::GetParamListValue(whole, key);
    record = portal::SetParamListValue(record, "User", info.User);
    record = portal::SetParamListValue(record, "nsrsbh", info.Nsrsbh);
    record = portal::SetParamListValue(record, "Framecode", frameCode_);
    record = portal::SetParamListValue(record, "MainAppHandle_" + frameCode_, std::to_string(info.AppHandle));
    record = portal::SetParamListValue(record, "LoginToken", tokenKept ? token : "");
    return WriteAllUtf8(portal::SetParamListValue(whole, key, record));
}

bool TOrvixShareMemory::TakeOtherFrameLogin(std::string& user) {
    user.clear();
    const std::string key = GetOtherFrameMapKey();
    const std::string tokenFile = TokenFile(key);
    if (tokenFile.empty()) return false;
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    std::string record = portal::GetParamListValue(whole, key);
    const std::string token = portal::GetParamListValue(record, "LoginToken");
    if (token.empty()) return false;
    struct stat st{};
    std::string kept;
    const bool ok = ::lstat(tokenFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                    (st.st_mode & 0077) == 0 && winsys::ReadFileBytes(tokenFile, kept) && kept == token;
    // Used up whether or not it matched: a token is offered once.
    ::unlink(tokenFile.c_str());
    record = portal::SetParamListValue(record, "LoginToken", "");
    WriteAllUtf8(portal::SetParamListValue(whole, key, record));
    if (!ok) return false;
    user = portal::GetParamListValue(record, "User");
    return !user.empty();
}

TOrvixShareMemory* GetShareMemory(const std::string& programFolder, const std::string& frameCode) {
    std::lock_guard<std::mutex> lk(g_shareMemLock);
    if (!g_shareMemory) g_shareMemory = std::make_unique<TOrvixShareMemory>(programFolder, frameCode);
    return g_shareMemory.get();
}

void FreeShareMemory() {
    std::lock_guard<std::mutex> lk(g_shareMemLock);
    g_shareMemory.reset();
}

}  // namespace harrowport
