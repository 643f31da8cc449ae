// The record every running Harrowport keeps in the shared block
// "ORVIXMAP-...": per installation and frame code, its window handles and
// logged-in operator, as a GBK parameter-list text. No password is stored:
// another frame code's portal logs in with a one-time token instead.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "portal/shell/instance/share_mem_stream.h"

namespace harrowport {

inline constexpr char kOrvixShareMapName[] = "ORVIXMAP-65579834-B9F8-4213-B932-6994069406F7";
inline constexpr int64_t kOrvixShareMapSize = 10240;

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
    std::string GetCurMapRecord();
    std::string GetOtherFrameRecord();
    std::string GetOrvixShareMapParam(std::string_view name);
    // The writers read, change and write the whole text under the block's
    // lock. False (logged) when the text would not fit the block.
    bool SetOrvixShareMapParam(std::string_view name, std::string_view value);
    bool ClearCurMapParam();

    uint64_t GetMainAppHandle();
    uint64_t GetMainFormHandle();
    bool SetMainAppHandle(uint64_t handle);
    bool SetMainFormHandle(uint64_t handle);

    // Sets "User", "nsrsbh", "Framecode", "MainAppHandle_"+frame code and a
    // fresh one-time "LoginToken" (its twin kept in a 0600 file of the
    // private runtime folder) in this installation's record.
    bool WriteLoginRecord(const TLoginRecordInfo& info);
    // For a login with the operator of the other frame code's portal: true
    // with its operator code when that record's token matches the token file
    // its portal left; the token is used up (file removed, key cleared).
    bool TakeOtherFrameLogin(std::string& user);

    TShareMemStream& Stream() { return *stream_; }
    const std::string& FrameCode() const { return frameCode_; }

private:
    bool ReadAllUtf8(std::string& text);
    bool WriteAllUtf8(std::string_view text);
    bool SetRecordParam(const std::string& key, std::string_view name, std::string_view value);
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
