// Upcrane's run: converts a single-company installation (on the hard disk
// or on the portable device) into the multi-company edition, leaving the
// built-in administrator as the only person, owning every company; then
// ends the user's running shell and starts the front end again.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace upcrane {

class TLogger;
class THotCollect;

// The portable device's interface as the tool uses it. Both calls answer 0
// on success with the reply text; any other answer is the device's failure.
class ITavrinDevice {
public:
    virtual ~ITavrinDevice() = default;
    virtual int GetVersion(std::string& version) = 0;
    virtual int GetUserDataPath(const std::string& productCode, std::string& folder) = 0;
};
// The device's guard library of the installation (Modules/Tavrin); a device
// whose library cannot be loaded answers -1 to every call.
std::unique_ptr<ITavrinDevice> LoadInstallationDevice(const std::string& root);

// Where the tool lives inside the installation: <root>/AppModules/VADIZ/Upcrane/.
inline constexpr char kToolFolder[] = "AppModules/VADIZ/Upcrane/";
// The installation folder (with '/') of a program folder that lies at the
// tool's place in an installation (the folders' names as laid out, letter
// case ignored, and the installation's static configuration folder there);
// empty otherwise.
std::string PortalRootOf(const std::string& programFolder);

// Key settings of the installation with their defaults: the initial password
// of the administrator's mobile tax-office application.
inline constexpr char kAdminInitPwdSetting[] = "UpgradeAdminInitPassword";
inline constexpr char kDefaultAdminInitPwd[] = "407153";
// The eleven-digit mobile number the administrator gets until the clerk
// enters a real one.
inline constexpr char kAdminPlaceholderMobile[] = "00000000000";

struct UpgradeContext {
    std::string root;           // installation folder, with '/'
    std::string programFolder;  // the tool's folder, with '/': the files shipped beside it and its work folder
    TLogger* log = nullptr;
    THotCollect* reporter = nullptr;
    ITavrinDevice* device = nullptr;
    // Runs during long file work, so the splash window stays painted.
    std::function<void()> pump;
};

// Upgrades the installation; true when the account database was migrated.
bool Upgrade(const UpgradeContext& ctx);
// The account database of the folder: only the administrator remains, the
// only account is 'admin', and the administrator owns every company; in one
// transaction.
bool MigrateAccounts(const UpgradeContext& ctx, const std::string& accountFolder);

// The front-end program to start for the parent's command line (empty when
// there is none), "" when nothing is started.
std::string FrontEndToStart(const std::string& root, const std::string& parentCommandLine, bool hasParent,
                            const std::string& areaCode);
// Ends this user's processes that run the installation's shell program (by
// process id through /proc; another installation's shell and other users'
// processes are left alone); the number ended.
int EndShellProcesses(const std::string& root);

struct RunParts {
    // The reporter for the installation folder, made once the folder is known.
    std::function<std::unique_ptr<THotCollect>(const std::string& root)> makeReporter;
    std::function<std::unique_ptr<ITavrinDevice>(const std::string& root)> makeDevice;
    std::function<void()> pump;
};
// The whole run from the program's folder.
void RunUpcrane(const std::string& programFolder, TLogger& log, const RunParts& parts);

}  // namespace upcrane
