// The record every running Harrowport keeps in the shared block
// "ORVIXMAP-...": per installation and frame code, its window handles and
// logged-in operator, as a GBK parameter-list text. No password is stored:
// another frame code's portal logs in with a one-time token instead. The
// block outlives the processes, so each record names the process that owns
// it ("Pid" and its start "PidStart"): a record whose process has ended is
// pruned, and a process removes its own record when it shuts down.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "portal/shell/instance/share_mem_stream.h"

namespace harrowport {

inline constexpr char kOrvixShareMapName[] = "ORVIXMAP-65579834-B9F8-4213-B932-6994069406F7";
inline constexpr int64_t kOrvixShareMapSize = 10240;
// How long a login token offered to the other frame code's portal stays
// good: a working day.
inline constexpr int64_t kLoginTokenLifetimeSeconds = 8 * 3600;

// What WriteLoginRecord publishes about the current login.
struct TLoginRecordInfo {
    std::string User;    // operator code
    std::string Nsrsbh;  // taxpayer number of the current company
    uint64_t AppHandle = 0;
};

class TOrvixShareMemory {
public:
    // programFolder: the program's folder with its trailing separator;
    // frameCode: gsFrameAppCode. Texts are UTF-8; the block holds GBK.
    TOrvixShareMemory(std::string programFolder, std::string frameCode,
                      std::string_view blockName = kOrvixShareMapName);

    std::string GetCurMapKey() const;
    std::string GetOtherFrameMapKey() const;
    // Readers and writers alike hold the block's lock, so a reader never
    // sees a text a writer has only half written.
    std::string GetCurMapRecord();
    std::string GetOtherFrameRecord();
    std::string GetOrvixShareMapParam(std::string_view name);
    // The writers read, change and write the whole text under the block's
    // lock. False (logged) when the text would not fit the block.
    bool SetOrvixShareMapParam(std::string_view name, std::string_view value);
    bool ClearCurMapParam();

    uint64_t GetMainAppHandle();
    uint64_t GetMainFormHandle();
    // These and WriteLoginRecord are written only by the running instance:
    // they make this process the record's owner.
    bool SetMainAppHandle(uint64_t handle);
    bool SetMainFormHandle(uint64_t handle);

    // Sets "User", "nsrsbh", "Framecode", "MainAppHandle_"+frame code and a
    // fresh one-time "LoginToken" (its twin kept in a 0600 file of the
    // private runtime folder) in this installation's record.
    bool WriteLoginRecord(const TLoginRecordInfo& info);
    // For a login with the operator of the other frame code's portal: true
    // with its operator code when that record's token matches the token file
    // its portal left, that portal still runs and the token is younger than
    // kLoginTokenLifetimeSeconds; the token is used up (file removed, key
    // cleared) whatever the outcome.
    bool TakeOtherFrameLogin(std::string& user);

    // Start: takes out every record whose owning process has ended (or that
    // names none) with its token file; answers how many went.
    int PruneEndedRecords();
    // Shut-down: takes out this installation's record and its token file
    // when this process owns them; another instance's record stays.
    bool RemoveOwnRecord();

    TShareMemStream& Stream() { return *stream_; }
    const std::string& FrameCode() const { return frameCode_; }

private:
    bool ReadAllUtf8(std::string& text);
    bool WriteAllUtf8(std::string_view text);
    std::string ReadLockedUtf8();
    bool SetRecordParam(const std::string& key, std::string_view name, std::string_view value, bool claim);
    std::string TokenFile(std::string_view mapKey) const;

    std::string folder_, frameCode_;
    std::unique_ptr<TShareMemStream> stream_;
};

// The process-wide record keeper, created on first use with the program
// folder and frame code given (later calls ignore them); freed by
// FreeShareMemory.
TOrvixShareMemory* GetShareMemory(const std::string& programFolder = {}, const std::string& frameCode = {});
void FreeShareMemory();

}  // namespace harrowport
