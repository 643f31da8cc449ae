// The cloud run object of the process and the per-company cloud settings
// kept in the user configuration: the pending opening with the data given
// for it, the month of the last opening question, the remembered account
// and the cached cloud switch.
//
// Kept passwords are enciphered (AES) under keys that are installation
// settings: "CloudPendingPwdKey" and "CloudRememberPwdKey", whose defaults
// read what earlier installations wrote.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "portal/shell/cloud/cloud_service.h"

namespace cloud {

// The period row the runs and the period selection share is
// harrowport::cloud::TRestoreInfo (restore_info.h).

// Pending opening states under "CorvaneCloudTemp".
inline constexpr int kCloudNothingPending = 0;
inline constexpr int kCloudOpenWanted = 1;
inline constexpr int kCloudNotNow = 2;
inline constexpr int kCloudSettled = 1003;

inline constexpr const char* kPendingPwdKeySetting = "CloudPendingPwdKey";
inline constexpr const char* kDefaultPendingPwdKey = "N_QuillDarbFen";
inline constexpr const char* kRememberPwdKeySetting = "CloudRememberPwdKey";
inline constexpr const char* kDefaultRememberPwdKey = "PX_WMV_807%%@";

// The run object: one for the process.
struct TCloudDataAccess {
    TCloudOptLog optLog;
    std::vector<std::string> monthList;
    int progressBase = 0;
    int progressSpan = 0;
    std::string progressText;
    int64_t lastProgressTick = 0;
    int lastPercent = -1;
    std::vector<CloudRecord*> activeRecords;
    bool continueChosen = false;
    portal::ICorvaneCloudInf* FCurrentCldInf = nullptr;
    std::vector<std::string> candidatePeriods;
    bool splashProgress = false;
    bool FbNeedReChkRegister = false;
    std::string lastDjxh;
    std::string currentSubSys;
    std::vector<std::string> subSysDone;
    std::vector<std::string> periodsDone;
    int animationStep = 0;
    uint64_t timeTotal = 0;
    std::string account;
    std::string password;
    CloudRecord* firstRecord = nullptr;
    int64_t lastPumpTick = 0;
};
TCloudDataAccess& GetCloudDataAccess();

// The user configuration the cloud settings live in: "UserConfig.ini" in
// the folder of the common user configuration file.
std::string CloudUserConfigFile();
std::string ReadUserConfigValue(const std::string& section, const std::string& key, const std::string& def = "");
bool WriteUserConfigValue(const std::string& section, const std::string& key, const std::string& value);

void SavePendingCloudState(const std::string& nsrsbh, const std::string& mobile, const std::string& account,
                           int state, const std::string& password);
int LoadPendingCloudState(const std::string& nsrsbh, std::string& mobile, std::string& account,
                          std::string& password);
// 0 absent, 1 on, 2 off.
int ReadCloudSwitch(const std::string& nsrsbh);
// Section of the remembered account, cut to 34 characters.
std::string RememberSection(const std::string& nsrsbh);
// Remembered account of the current company; false (account "001",
// password empty) when none is remembered.
bool LoadRememberedAccount(std::string& account, std::string& password);
void SaveRememberedAccount(const std::string& account, const std::string& password, bool remember);
// The month ("YYYYMM") the opening question was last answered; writes now.
std::string ReadOpeningQuestionMonth(const std::string& nsrsbh);
void WriteOpeningQuestionMonth(const std::string& nsrsbh);
std::string CurrentMonthText();

void SetCloudAccount(const std::string& account, const std::string& password);
void ClearCloudAccount();
// The cached first record (the runs and dialogs ask for it).
CloudRecord* GetFirstRecord();
bool DjxhKnown();

}  // namespace cloud
