// Company-information routines the login, operator and session code call:
// the last operator code, login failure texts, the user's company list, the
// main application code and a plain file writer. CallUpgradeApp and
// IsGuideNeeded are stand-ins here until the company selection provides them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace keelhub {

// [SysCofig] PrevOperatorID of the current sub-application's user
// configuration file; def when absent.
std::string GetPrevOperatorID(const std::string& def);
bool SetPrevOperatorID(const std::string& code);

// A value of the current sub-application's user configuration (the main
// frame's when none is current), and its writer.
std::string GetUserConfigParam(const std::string& section, const std::string& key, const std::string& def);
bool SetUserConfigParam(const std::string& section, const std::string& key, const std::string& value);

// Kind 0 message 104003; kinds 1 and 3 message 104002; kind 2 message 101000
// with "登录过程发生异常"; other kinds leave text unchanged.
void GetLoginErrorMsg(int kind, std::string& text);

// The main frame's application code; empty when none.
std::string GetMainAppCode();

// Creates the folder and writes the text's bytes (a private file);
// false when it cannot be written.
bool WriteStrToFile(const std::string& fileName, const std::string& text);

struct TCompanyBaseInfo {
    std::string qyid;    // at most 20
    std::string nsrsbh;  // at most 30
    std::string qymc;    // at most 80
};
using TCompanyBaseInfoList = std::vector<TCompanyBaseInfo>;
// The companies of user data "MAINID" from the account service, by edition
// ("50" the account's companies, "100" the agency's, else every company of
// type "10"); false when the service call fails.
bool GetUserCompanyList(TCompanyBaseInfoList& list);

// The company ID of the company with that taxpayer number; '' when none.
std::string GetQyidByNsrsbh(const std::string& nsrsbh, bool agency);

// Stand-ins until the company selection lands:
// The upgrade export of the company manager module; -1 and a debug line
// "升级程序未提供" until that module exists.
int CallUpgradeApp(char* buffer, size_t bufferSize);
// True when the first-run guide applies (no company of the edition's kind).
bool IsGuideNeeded(intptr_t appHandle);
// The tax office code of the company's national-tax row, else of its
// local-tax row; '' when none or when the code fails its check (even length).
std::string GetSWJGDMFromGDS(const std::string& companyID);

}  // namespace keelhub
