// The shared-memory record keeper: reads and writes of the whole parameter
// text under the block's lock, the owner of each record, and the one-time
// login token of the other-frame login.
#include "portal/shell/instance/orvix_share_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"

namespace harrowport {

namespace {

// Keeps a two-level parameter list in the shared block: the outer list maps a key made of program
// folder and frame code to a record, and the record is itself a list of names and values. Writers
// take the block's lock, read the whole text, change one record and write everything back,
// converting between the block's GBK and the callers' UTF-8. Ownership rests on a process id
// together with its start ticks, which pruning, removal and the token login all test. A login
// token is stored twice, in the record and in a private file, and the other frame code's portal
// must find both equal.
uint64_t ToHandle(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    return (end && *end == '\0') ? static_cast<uint64_t>(v) : 0;
}

// Each step keeps the low four bits of one random draw as a hex digit, so 32 digits carry 128
// bits.
std::string NewLoginToken() {
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 32; ++i) t += hex[rd() & 15u];
    return t;
}

// The record's owner: this process id with its start.
std::string RecordClaimedBy(std::string record) {
    // Both values are stored as decimal text, the form in which RecordOwnerRuns and
    // RecordOwnedHere compare them.
    const winsys::ProcessId pid = winsys::CurrentProcessId();
    record = portal::SetParamListValue(record, "Pid", std::to_string(pid));
    return portal::SetParamListValue(record, "PidStart", std::to_string(winsys::ProcessStartTicks(pid)));
}

// Whether the process that owns the record still runs (the same run: a
// reused process id has another start).
bool RecordOwnerRuns(const std::string& record) {
    // A missing or non-numeric Pid becomes 0 through ToHandle, so a record that names no owner
    // counts as ended.
    const std::string pidText = portal::GetParamListValue(record, "Pid");
    const int pid = static_cast<int>(ToHandle(pidText));
    if (pid <= 0) return false;
    // Start ticks of 0 count as not running. With Pid 4120 and PidStart 88213 in the record, a
    // later process 4120 that started at 99100 does not match.
    const uint64_t start = winsys::ProcessStartTicks(pid);
    return start != 0 && std::to_string(start) == portal::GetParamListValue(record, "PidStart");
}

// Comparing the id alone would let this process take over a record left by an earlier process with
// the same id; RecordOwnerRuns adds the comparison of the start.
bool RecordOwnedHere(const std::string& record) {
    return portal::GetParamListValue(record, "Pid") == std::to_string(winsys::CurrentProcessId()) &&
           RecordOwnerRuns(record);
}

// The list without the item of that key.
std::string WithoutItem(const std::string& whole, const std::string& key) {
    // Builds a new list instead of editing the old one, so the indexes into the unchanged text
    // stay valid during the loop.
    std::string kept;
    for (int i = 0, n = portal::GetParamListCount(whole); i < n; ++i) {
        const std::string name = portal::GetParamListName(whole, i);
        if (name.empty() || winsys::SameText(name, key)) continue;
        kept = portal::SetParamListValue(kept, name, portal::GetParamListValue(whole, name));
    }
    return kept;
}

// Guards creating and freeing the keeper, not the calls made on it afterwards.
std::mutex g_shareMemLock;
std::unique_ptr<TOrvixShareMemory> g_shareMemory;

}  // namespace

TOrvixShareMemory::TOrvixShareMemory(std::string programFolder, std::string frameCode, std::string_view blockName)
    : folder_(std::move(programFolder)), frameCode_(std::move(frameCode)),
      stream_(std::make_unique<TShareMemStream>(blockName, kOrvixShareMapSize, 0, 2)) {
    // A failed mapping does not stop the portal: reads then give empty text and writes answer
    // false.
    if (!stream_->Mapped())
        winsys::LogLine(winsys::LogLevel::Error, "TOrvixShareMemory: block not mapped: " + stream_->LastError());
}

std::string TOrvixShareMemory::GetCurMapKey() const { return folder_ + "_" + frameCode_; }

// A01 looks at A02, and every other frame code looks at A01. With folder "/opt/p/" and frame code
// A01 the key is "/opt/p/_A02".
std::string TOrvixShareMemory::GetOtherFrameMapKey() const {
    return folder_ + (frameCode_ != "A01" ? "_A01" : "_A02");
}

// Expects the caller to hold the lock. On failure the text is emptied, so callers that ignore the
// answer go on with an empty list.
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
        // Writing at position 0 makes the stream zero the whole block first, so a shorter text
        // leaves no tail of the longer one. The range test comes before that, so a refused write
        // keeps the old text. The limit counts GBK bytes: 10239 fit into 10240 with the
        // terminating zero.
        stream_->Seek(0, TShareMemStream::soBeginning);
        stream_->WriteString(winsys::Utf8ToGbk(text));
        return true;
    } catch (const EShareMemRange& e) {
        winsys::LogLine(winsys::LogLevel::Error, std::string("TOrvixShareMemory err :") + e.what());
        return false;
    }
}

// Takes the lock itself, so neither this nor the getters built on it may be called while a TLock
// is held: flock treats the second open of the lock file as another holder, and the call would
// wait for itself.
std::string TOrvixShareMemory::ReadLockedUtf8() {
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    return whole;
}

std::string TOrvixShareMemory::GetCurMapRecord() {
    return portal::GetParamListValue(ReadLockedUtf8(), GetCurMapKey());
}

std::string TOrvixShareMemory::GetOtherFrameRecord() {
    return portal::GetParamListValue(ReadLockedUtf8(), GetOtherFrameMapKey());
}

std::string TOrvixShareMemory::GetOrvixShareMapParam(std::string_view name) {
    return portal::GetParamListValue(GetCurMapRecord(), name);
}

bool TOrvixShareMemory::SetRecordParam(const std::string& key, std::string_view name, std::string_view value,
                                       bool claim) {
    // The lock spans reading and writing; released in between, another process's change to its own
    // record would be overwritten by the older text.
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    std::string record = portal::SetParamListValue(portal::GetParamListValue(whole, key), name, value);
    if (claim) record = RecordClaimedBy(record);
    return WriteAllUtf8(portal::SetParamListValue(whole, key, record));
}

// Does not claim the record. One created only through this method names no process, and the next
// PruneEndedRecords takes it out.
bool TOrvixShareMemory::SetOrvixShareMapParam(std::string_view name, std::string_view value) {
    return SetRecordParam(GetCurMapKey(), name, value, false);
}

// Empties the whole record, Pid and PidStart included, without asking who owns it; RemoveOwnRecord
// is the one that checks.
bool TOrvixShareMemory::ClearCurMapParam() {
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    return WriteAllUtf8(portal::SetParamListValue(whole, GetCurMapKey(), ""));
}

// Answers 0 when the record, the name or a numeric value is missing.
uint64_t TOrvixShareMemory::GetMainAppHandle() {
    return ToHandle(GetOrvixShareMapParam("MainAppHandle_" + frameCode_));
}

uint64_t TOrvixShareMemory::GetMainFormHandle() {
    return ToHandle(GetOrvixShareMapParam("MainFormHandle_" + frameCode_));
}

bool TOrvixShareMemory::SetMainAppHandle(uint64_t handle) {
    return SetRecordParam(GetCurMapKey(), "MainAppHandle_" + frameCode_, std::to_string(handle), true);
}

bool TOrvixShareMemory::SetMainFormHandle(uint64_t handle) {
    return SetRecordParam(GetCurMapKey(), "MainFormHandle_" + frameCode_, std::to_string(handle), true);
}

// The key holds folder separators, so it is escaped to become a single file name. The result is
// empty without a runtime folder, and callers then treat the token as unavailable.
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
    // An empty token makes TakeOtherFrameLogin refuse at once, while the rest of the record is
    // still published.
    record = portal::SetParamListValue(record, "LoginToken", tokenKept ? token : "");
    return WriteAllUtf8(portal::SetParamListValue(whole, key, RecordClaimedBy(record)));
}

bool TOrvixShareMemory::TakeOtherFrameLogin(std::string& user) {
    user.clear();
    const std::string key = GetOtherFrameMapKey();
    const std::string tokenFile = TokenFile(key);
    if (tokenFile.empty()) return false;
    // Held until the token is cleared, so a second taker waits and then finds it gone.
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    ReadAllUtf8(whole);
    std::string record = portal::GetParamListValue(whole, key);
    const std::string token = portal::GetParamListValue(record, "LoginToken");
    if (token.empty()) return false;
    struct stat st{};
    std::string kept;
    // lstat looks at the name itself, so a symbolic link fails the regular-file test. Owner and
    // mode must also fit before the content is read and compared.
    const bool fileOk = ::lstat(tokenFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                        (st.st_mode & 0077) == 0 && winsys::ReadFileBytes(tokenFile, kept) && kept == token;
    // The file's modification time serves as the time of issue. An age of 28799 seconds still
    // passes and 28800 does not; a negative age, after the clock was set back, is refused too.
    const int64_t age = static_cast<int64_t>(std::time(nullptr)) - static_cast<int64_t>(st.st_mtim.tv_sec);
    const bool fresh = age >= 0 && age < kLoginTokenLifetimeSeconds;
    const bool ok = fileOk && fresh && RecordOwnerRuns(record);
    // Used up whether or not it matched: a token is offered once.
    ::unlink(tokenFile.c_str());
    record = portal::SetParamListValue(record, "LoginToken", "");
    WriteAllUtf8(portal::SetParamListValue(whole, key, record));
    if (!ok) {
        winsys::LogLine(winsys::LogLevel::Info,
                        std::string("TakeOtherFrameLogin refused: ") +
                            (!fileOk ? "no matching token file" : !fresh ? "token expired" : "its portal has ended"));
        return false;
    }
    user = portal::GetParamListValue(record, "User");
    // A matching token whose record names no operator still gives no login.
    return !user.empty();
}

int TOrvixShareMemory::PruneEndedRecords() {
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    if (!ReadAllUtf8(whole)) return 0;
    std::string kept;
    int pruned = 0;
    for (int i = 0, n = portal::GetParamListCount(whole); i < n; ++i) {
        const std::string key = portal::GetParamListName(whole, i);
        if (key.empty()) continue;
        const std::string record = portal::GetParamListValue(whole, key);
        if (RecordOwnerRuns(record)) {
            kept = portal::SetParamListValue(kept, key, record);
            continue;
        }
        if (const std::string tokenFile = TokenFile(key); !tokenFile.empty()) ::unlink(tokenFile.c_str());
        ++pruned;
    }
    // The block is rewritten only when a record was dropped, so an ordinary start leaves the text
    // as it is.
    if (pruned > 0 && WriteAllUtf8(kept))
        winsys::LogLine(winsys::LogLevel::Info, "OrvixShareMemory.PruneEndedRecords:" + std::to_string(pruned));
    return pruned;
}

bool TOrvixShareMemory::RemoveOwnRecord() {
    const std::string key = GetCurMapKey();
    TShareMemStream::TLock lock(*stream_);
    std::string whole;
    // Ownership is tested under the same lock as the removal, so a record claimed by another
    // instance in the meantime is not taken out.
    if (!ReadAllUtf8(whole) || !RecordOwnedHere(portal::GetParamListValue(whole, key))) return false;
    if (const std::string tokenFile = TokenFile(key); !tokenFile.empty()) ::unlink(tokenFile.c_str());
    return WriteAllUtf8(WithoutItem(whole, key));
}

// The keeper stays owned here: the returned pointer must not be deleted, nor used after
// FreeShareMemory. The first call has to bring the real folder and frame code, because they form
// every key.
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
