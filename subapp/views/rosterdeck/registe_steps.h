// The registration wizard's steps beside the company step: which steps the
// wizard runs with their captions, the tax information it shows, the
// login-password step's save and the automatic-backup step's settings.
// Plain C++.
#pragma once
#include <string>
#include <vector>

#include "subapp/views/rosterdeck/registe_checks.h"

namespace rosterdeck {

// Region codes compared as whole texts ("3101" is neither).
bool IsShRegion(const std::string& code);   // "31", "3100"
bool IsZjRegion(const std::string& code);   // "33", "3300"

struct TWizardStep {
    std::string frame;     // the step frame's class name
    std::string caption;   // its caption in the step band
};

// The wizard's own steps: the tax information alone when the sub-application
// is entered through the tax front end; else the company step (the
// declaration-password one when asked for, else the region's), tax
// information, filer, login password and, with autoBackup, the backup.
std::vector<TWizardStep> WizardSteps(const std::string& regionCode, bool ledgerdock, bool regCheckSBMM,
                                     bool autoBackup);
// The caption of a step frame; "" for an unknown one.
std::string StepCaption(const std::string& frame);

// The system configuration's registration mode ZCMS: 0 network and media,
// 1 network only, 2 media only.
int RegistrationMode();

// The add-company dialog of a region: the declaration-password one when
// asked for, else by region.
std::string AddCompanyDialogName(const std::string& regionCode, bool regCheckSBMM);

// ---- tax information ----

// The region code filled on the right with "0" to four characters; "" stays.
std::string PadAreaCode(const std::string& code);

struct TTaxInfoValues {
    std::string region;           // the division's name
    std::string yearWage, monthWage, fundCap;   // "0.00"
    bool showFundCap = false;
    std::string validFrom, validTo;   // "yyyy-MM-dd"; validTo "" when open-ended
};
// From the platform's region code, the comprehensive parameters of the
// current income month and the system configuration.
TTaxInfoValues LoadTaxInfoValues();

// ---- login password ----

namespace field {
inline constexpr const char* kLoginPassword = "PassWord";
inline constexpr const char* kLoginConfirm = "QRPassWord";
}  // namespace field

// The operator's login-password switch is set from enabled; with it on the
// password is checked against its confirmation and the rule, and saved.
TInputError SavePasswordStep(bool enabled, const std::string& password, const std::string& confirm);

// ---- automatic backup ----

struct TBackupSettings {
    bool enable = true, hintWhenBak = false, autoDelete = true;
    std::string path, saveLastCnt = "10";
};

// "Enable=1;HintWhenBak=0;BackupPath=...;AutoDelete=1;SaveLastCnt=10".
std::string BackupParams(const TBackupSettings& s);

// Version texts ("V3.0.181", "3.1.0.5") compared part by part as numbers;
// false when either holds no number.
bool CompareVersions(const std::string& a, const std::string& b, int& result);

// The portals from this version on take the automatic backup settings.
inline constexpr const char* kBackupSettingsVersion = "V3.0.181";

// The reminder before a backup is on by default in the Zhejiang region
// outside Ningbo ("33..", not "3302").
bool BackupReminderByRegion(const std::string& regionCode);

// The folder the installation's automatic backup writes to now; "" when
// none is configured (the installation then picks its default).
std::string ConfiguredBackupPath();

// The folder offered when none is configured: "Quorndale/dataBackup" in
// the clerk's home folder (the installation's folder without one).
std::string DefaultBackupPath();

// Stores the settings through the portal unless it is older than the
// settings' version (then nothing is stored); true when stored or not
// asked, and then "DBBackupTip" is noted in the user's settings.
bool SaveBackupStep(const TBackupSettings& s);

}  // namespace rosterdeck
