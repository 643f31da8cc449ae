// The insurance platform's exchanges as the health insurance views and the
// declaration call them: J059 (credential), J024 (download of the month's
// policies) and J025 (upload of the month's deductions after a declaration).
#pragma once
#include <string>
#include <vector>

#include "subapp/services/tallyforge/insplat_exchange.h"

namespace tallyforge::insplat {

// Credential kinds (PZLX).
inline constexpr int kSfpzHealth = 0;
inline constexpr int kSfpzPension = 1;

// Posts a platform request (code, JSON body) with the credential. The
// credential and ID numbers travel in it: only a TLS address of the
// communication file is used. 0 with the answer, or -1 with the message.
int InsplatPlatformPost(const std::string& code, const std::string& body, const SfpzInfo& cred, std::string& answer,
                        std::string& message);

// J059: obtains the month's credential of the kind for the current company
// and stores it. password: the MD5 digest of the declaration password when
// the company's CA type is "0006", else empty. 0 or -1 with the message.
int DownLoadSFPZInfo(const std::string& password, int pzlx, std::string& message);

// J024: downloads the current month's policies of the current company,
// replaces the stored download and hands the policies back.
int DownLoadSYJKBXXX(std::vector<ZbxPolicy>& items, std::string& message);

// J025: reports the month's SB0603 health insurance schedules. Meant to be
// called after the month's declaration was accepted, with its declaration
// time ("yyyy-MM-dd HH:mm:ss") as fbscsj. Nothing to report: 0 without a
// request. On success the credential row is marked uploaded.
int UpLoadSYJKBXXX(const std::string& fbscsj, std::string& message);
// The same for the company and month given (an accepted declaration's).
int UpLoadSYJKBXXXOf(int kjywrid, const std::string& sdyf, const std::string& fbscsj, std::string& message);

}  // namespace tallyforge::insplat
