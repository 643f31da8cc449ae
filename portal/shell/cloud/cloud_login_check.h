// The cloud checks of the shell: whether the cloud is active for the current
// company (binding every enabled sub-application to it), the check after a
// company login that asks to open the cloud, opens, closes or restores, the
// retry at exit and before a company switch, the settings page's actions and
// the export "UploadDataToCloud".
//
// The dialogs and the backup and restore runs live elsewhere in the shell;
// the program installs them here (SetCloudDialogs, SetCloudRuns) as they are
// built; tests install fakes. A check that needs one that is not installed
// fails with a message saying so.
#pragma once
#include <functional>
#include <string>

#include "portal/shell/cloud/cloud_state.h"

namespace cloud {

// The opening dialog's answer.
enum class OpeningChoice { Closed = 0, Open = 1, NotNow = 2 };
struct OpeningRequest {
    int mode = 0;  // 0 new user, 1 old user
    std::string mobile, account, password;
    bool remember = false;
};
// Password dialog modes used here.
inline constexpr int kPasswordAsk = 0;
inline constexpr int kPasswordAskBeforeRestore = 1;
inline constexpr int kPasswordWrong = 2;
inline constexpr int kPasswordRegister = 3;
struct PasswordRequest {
    int mode = kPasswordAsk;
    bool offerRemember = true;
    std::string hint;
    std::string account, password, mobile;
};
// What the settings page shows first.
enum class SetupPageState { Opened, NotOpened, NotEffective };
using SetupAction = std::function<bool(int action, const std::string& mobile, const std::string& account,
                                       const std::string& password, std::string& message)>;

struct CloudDialogs {
    std::function<OpeningChoice(OpeningRequest&)> opening;
    // True when confirmed; the request then holds what was entered.
    std::function<bool(PasswordRequest&)> password;
    // The settings page for the main window (a widget), embedded; its text
    // area shows the text in the not-effective state.
    std::function<void*(void* owner, SetupPageState state, const std::string& text, SetupAction onAction)> setupPage;
};
void SetCloudDialogs(CloudDialogs dialogs);

// The backup and restore runs.
struct CloudRuns {
    std::function<int()> uploadModifiyData;                 // the exit backup
    std::function<void(bool first)> cloudBackupDatas;
    std::function<void(bool first)> cloudRestoreDatas;
    std::function<void()> resetRunState;
    std::function<bool(CloudRecord& record)> versionChanged;
    std::function<void(bool backup)> showBackupOrRestore;   // the manual run
    std::function<bool()> reportSubSystemErrors;            // true when it sent any
    std::function<std::string()> getOptTimeCost;
    std::function<void(const std::string& context, const std::string& kind)> showCloudError;
};
void SetCloudRuns(CloudRuns runs);

// Whether the installation has a cloud store to talk to (CloudBackup's
// store address). Without one the shell's hooks leave the cloud alone.
bool CloudBackupConfigured();

bool CloudIsActive(bool& notRegistered, std::string& message, bool acceptWrongPassword, int promptMode);
bool RecheckOnDjxhChange(const std::string& caller);
bool ValidateCloudPassword(std::string& message, bool restoreAccountOnFailure, bool restoreHint,
                           bool offerRemember);
bool RegisterCloudAccount(CloudRecord& record, std::string& message);

bool CheckCloudRegister(bool forced, bool atExit);
void CheckAndAutoEnableCloud();
// The exit backup through the installed run; raises when it cannot run.
int UploadModifiyData();
// The exit backup of the main window's close and before a company switch:
// the number of uploaded items; a backup that could not run is logged and
// told to the clerk (the data then stays only on this computer), and 0.
int RunExitCloudBackup();
// The settings page for message 2323; null (the clerk told why) when it
// cannot be made.
void* ShowCloudSetup(void* owner);
bool OnCloudSetupAction(int action, const std::string& mobile, const std::string& account,
                        const std::string& password, std::string& message);
bool UploadDataToCloud(std::string& answer);

}  // namespace cloud
