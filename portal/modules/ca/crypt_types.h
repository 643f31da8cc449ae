// The crypt type of each sub-application (or one common to all, and in the
// multi-company edition per company): reading, setting, start-up clean-up
// and initialisation after a company switch, the crypt configuration files
// and the deletion of a taxpayer's local CA files.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

bool IsCryptCommon();
std::string GetCryptType(bool common, const std::string& appCode);
void SetCryptType(bool common, const std::string& appCode, const std::string& cryptType);
// GetCryptType, or the default when that is empty and common is false.
std::string GetCryptTypeDef(bool common, const std::string& appCode, const std::string& def);
void SetSubAppCryptType(const std::string& appCode, const std::string& cryptType);
std::string GetSubAppCryptType(const std::string& appCode);
void AutoSetCryptType();
void ClearUnusedCryptTypes();
void InitCurCompanyCryptType();
// The sub-application's "appcoms/crypt/cryptConfig.xml" when it exists; an
// empty code: the first enabled sub-application's that exists.
std::string GetSubAppCryptConfigFile(const std::string& appCode);
// The last sub-application (in list order) whose crypt type and crypt list
// offer the type; code and file keep their values without a match.
void GetCryptConfigFileByCryptType(const std::string& cryptType, std::string& appCode, std::string& cfgFile);
// Appends the codes of sub-applications whose crypt list names every type.
void GetSubAppListByCryptType(const std::vector<std::string>& cryptTypes, std::vector<std::string>& list);
// Erases the taxpayer's section of every "UserCa_<type>.ini" and deletes the
// taxpayer's folder under each crypt type folder of the two CA trees. A
// number that is not a plain folder name (separators, "..") deletes nothing.
bool DeleteUserCAFile(const std::string& nsrsbh);
// True when "," + value + "," occurs in "," + list + "," ignoring case.
bool IsInCommaList(const std::string& value, const std::string& list);

// The user configuration file an application's settings are mirrored to.
std::string GetUserConfigFileOf(const std::string& appCode);
// The current company's taxpayer number ("" when none is chosen).
std::string CurCompanyNsrsbh();
// The portal's own application code (the main frame's record).
std::string BaseAppCode();

}  // namespace keelhub
