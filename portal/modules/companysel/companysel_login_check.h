// The login-time checks of a company before it becomes the session's
// company: declaration-password login, CA check, binding to the online login
// list and the fitness of the installation (with the upgrade it may start).
// An unfit installation is never ended here: the check fails with the reason
// and asks the caller to stop the start through the normal shut-down.
#pragma once
#include <cstdint>
#include <string>

namespace keelhub {

// True when the company may be taken; params gains
// LoadCheckCompanyOnLoginTime. On failure ResultMsgStr holds the reason.
bool LoadCheckCompanyOnLogin(const std::string& qyid, const std::string& nsrsbh, const std::string& qymc,
                             std::string& params);

// True when the last failed check found the installation unfit: the start
// must stop (the login cannot go on with any company).
bool CompanyCheckDemandsExit();
// Why the installation is unfit (the last failed check's reason).
std::string CompanyCheckExitMessage();
void ClearCompanyCheckExit();

// The company is in the online login company list (main-frame value
// onLineLoinQyList, else Data/loginQylist.json): by tax number, or by the
// registration serial number (ZSID) of its portal row.
bool IsCompanyInOnlineList(const std::string& nsrsbh);

// The online login company list's text: main-frame value onLineLoinQyList,
// else the file Data/loginQylist.json of the installation.
std::string OnlineLoginCompanyListText();

// False when the installation is unfit and no upgrade could fix it now;
// message says why. An upgrade that was started lets the login go on.
bool CheckEnvironmentOnLogin(const std::string& qyid, const std::string& nsrsbh, std::string& message);

// Runs once per process (later calls answer fit). Only on the portable
// device: the first sub-application with CheckEnv=1 whose local version is
// below its configured [upgradeinfo] Version makes the installation unfit,
// with that version (normalised) as the required one.
bool CheckCurEnvironmentIsOK(std::string& requiredVersion);
// A seam only tests need: the program checks once per run.
void ResetEnvironmentCheck();

// 0 the upgrade check failed, 1 a new version exists, 2 already the newest.
int CheckUpgradeForLogin();

// The individually upgraded sub-applications (codes one per line) are
// current; false after starting their upgrade or when the update component
// is missing (message says why). When the component reports a failure, the
// main window is told (message 3025, it offers the manual upgrade) and the
// process ends.
inline constexpr int kUpgradeCheckNoAnswer = -1;
inline constexpr uint32_t kForcedEndMessage = 3025;
bool CheckIndivSubAppUpgrade(const std::string& codes, std::string& message);

}  // namespace keelhub
