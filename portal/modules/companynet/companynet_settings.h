// The portal's small settings and service-address routines shared by the
// login, company, upgrade and web code: the maker's web and help addresses
// by network type, URL encoding, the product list of the update check, the
// restart command line, the main user file, version texts of the portable
// device, and the key that enciphers identities sent to the maker's services.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace keelhub {

// [individuation] DLLLoadErrMsg of the system configuration, with its default.
std::string GetDllLoadErrorMsg();

// One product the update check asks about.
struct TProductEntry {
    std::string qyid;         // at most 50
    std::string nsrsbh;       // at most 50
    std::string productCode;  // at most 100
    std::string version;      // at most 50
    std::string extra;        // at most 100
};
using TProductList = std::vector<TProductEntry>;
// The products to check for a company: the main frame bag's
// DLCS_UpdateProduct items (first of each name, empty names or versions
// skipped), the portable device below V5.2.000, the companion product of
// syt\lpVersion.ini outside frame A01.
void BuildProductListForAppUpdate2(const std::string& qyid, const std::string& nsrsbh, const std::string& extra,
                                   TProductList& list);
// syt\lpVersion.ini [info] cpbm and version; both empty when unreadable.
void ReadLpVersionInfo(std::string& cpbm, std::string& version);

// Seconds since 1970 of the local time taken as UTC+8.
int64_t GetUnixTimestamp();
// The launch token with its Time set to now (same cipher and key).
std::string RefreshTokenTime(const std::string& token);

// The program's arguments (without the program): this process's own unless
// set; SetProgramArguments is a seam only tests need.
void SetProgramArguments(std::vector<std::string> args);
std::vector<std::string> ProgramArguments();
// Arguments each preceded by a blank, a Token value refreshed.
std::string GetCmdLineWithFreshToken();
// The restart parameters handed to the updater. The operator's code is
// added when absent, never the password: the stored (enciphered) password
// travels in a private file whose path goes under PwdFile (see
// WriteRestartPasswordFile); a command line is visible to every user.
std::string BuildAppCmdParams();
// Writes the current operator's stored password into a new 0600 file of the
// portal temporary folder; its path, or empty (reason in *error).
std::string WriteRestartPasswordFile(std::string* error = nullptr);

// OrvixPortalTemp\ of the program folder (created); Temp\ there otherwise.
std::string GetPortalTempFolder();

// key + "zxts" in the main frame's bag; errors ignored / read as false.
void SetCompanyNoticeFlag(const std::string& key, bool value);
bool GetCompanyNoticeFlag(const std::string& key);

std::string GetMainCommunicationFile();
// Stores the update server in [AUTHCOMMUNICATION] of the user configuration
// and rewrites the first non-read-only AUTHCOMMUNICATION entry's first server.
bool SaveUpdateServerAddress(const std::string& ip, const std::string& port);

// AppComs\Main\UserConfig.ini of the main frame's user folder, else of the
// program folder.
std::string MainUserConfigFile();
std::string ReadMainUserConfigStr(const std::string& section, const std::string& key);
void WriteMainUserConfigStr(const std::string& section, const std::string& key, const std::string& value);
void SetYyzxFlag(const std::string& nsrsbh, bool value);
bool IsYyzxFlagSet(const std::string& nsrsbh);

// IPD.DAT [MAIN] NETTYPE picks the first ("-1", "0", absent) or second URL.
std::string SelectUrlByNetType(const std::string& first, const std::string& second);
// OrvixCommon.ini [SysCofig] CorvaneNet_DX (flag) or CorvaneNet.
std::string GetCorvaneNetUrl(bool dx);
// OrvixCommon.ini [SysCofig] HelpOnline_DX (flag) or HelpOnline; default empty.
std::string GetHelpOnlineUrl(bool dx);
// The maker's web address / help address chosen by network type.
std::string CorvaneNetUrlByNetType();
std::string HelpOnlineUrlByNetType();
std::string OrvixCommonIniFile();

// Letters, digits and ! $ ' ( ) * - . @ _ stay, blank -> "+", other bytes
// "%xx" lower case.
std::string HttpEncode(const std::string& text);
std::string ReplaceSystemMacros(const std::string& text);
std::string ReadAboutText(const std::string& iniFile);

// Opens the address in the system's browser; nothing in the agency edition
// ("100") or for an empty address. True when a browser was started.
bool OpenUrlInIE(const std::string& url);

// Portable device.
bool IsDlcsSyncTavrin();
std::string GetTavrinVersionText();
bool IsTavrinCompanySyncEnabled();
// "5.2.0" / "v5.2.0" -> "V05.2.000"; not three parts of 0..999 -> "".
std::string NormalizeVersion(const std::string& text);
// Compares the three numbers (6.10.0 > 6.9.0); a text that does not
// normalise sorts below every valid one. Negative, 0 or positive.
int CompareVersion(const std::string& a, const std::string& b);

// The DES key of identities sent to the maker's web services
// (AppComs/Main/Crypt.ini [Keys] WebIdentityKey, default "MVKHMVKH").
std::string WebIdentityKey();
// text -> DES under WebIdentityKey -> Base64 -> URL-encoded (UrlEncode).
std::string EncipherWebIdentity(const std::string& text);

}  // namespace keelhub
