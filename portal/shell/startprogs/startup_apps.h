// Start-up programs of the installation and its sub-applications: the
// entries of each folder's start-up configuration started at their moment
// (start-up, main-window close, after the main window loaded), with the
// well-known entries' parameter files prepared first.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "portal/shell/startprogs/startup_config.h"

namespace harrowport {

// Run moments the shell asks for.
enum TStartupMoment {
    kMomentStartup = 0,
    kMomentMainFormClose = 1,
    kMomentAfterLoginCheck = 10,
    kMomentAfterMonitor = 11,
};

// Runs every due entry of every folder ("DLCS_ALLSubAppPathLst" of the main
// frame plus the installation folder). Never raises. Only program entries
// inside the installation folder run (or programs the installation lists
// under [StartupPrograms] AllowedOutside of its system configuration,
// separated by "|"); scripts and documents are refused and logged.
void DoExcAppOnStartup(int moment);

// Starts the program with the parameters split into arguments (no shell)
// in its own folder and waits while window messages run; the exit code, or
// -1 (logged) when it cannot be started.
int RunAndWait(const std::string& programPath, const std::string& parameters, int showMode);
// Starts the program named by FilePath with the arguments of CmdLine
// without waiting; 1 when started, -1 (logged) otherwise.
int StartDetached(const std::string& paramsText);

// The folder's run record "Startup/appexc.ini": section per entry name.
bool HasStartupRun(const std::string& folder, const std::string& name);
bool MarkStartupRun(const std::string& folder, const std::string& name, const std::string& tag);

// The shell's arguments for "%ParentCMDParams%", each followed by one blank,
// with every password and token item taken out (PWD, Password, Token, any
// case); an argument with blanks is quoted.
std::string ParentCmdParams();
// Replaces "%ParentCMDParams%" (any case) in the parameters.
std::string ExpandParentCmdParams(const std::string& params);
// The entry path with "%OrvixPath%" and "%SysCorvanePath%" replaced; a path
// without a drive or root gets the folder in front.
std::string ExpandEntryPath(const std::string& folder, const std::string& entryPath);
// The program file on disk for a stored path (a ".exe" that is not there is
// looked for without its extension); empty when there is none.
std::string FindStartupProgram(const std::string& storedPath);
// True when the program may be started: inside the installation folder or
// listed as allowed outside it.
bool IsStartupProgramAllowed(const std::string& nativePath);

// Prepares the "OrvixDBBackup" entry from the restore request and the
// automatic-backup settings (parameters, moment, backup INI file; for the
// automatic backup also the database files the tool is to back up). The
// automatic backup then runs awaited at close, and a failure is shown.
void PrepareDBBackupEntry(TAppExtInfo& info);

// A restore prepared at the last close that was not made (the tool failed,
// or did not run): the text telling the clerk, empty when there was none or
// it was made. The record is taken away, so it is told once.
std::string TakeUnfinishedRestoreNotice();

// What the repair tool is told of one sub-application.
struct TStartupSubAppDb {
    std::string appCode;
    std::string folder;      // the sub-application's folder, trailing separator
    std::string userFolder;  // its user folder
    std::string dbConnFile;  // its database connection file name
};
// The sub-applications' database records come from the container; until
// one is installed the list is empty (logged when the repair file is written).
void SetStartupSubAppDbSource(std::function<std::vector<TStartupSubAppDb>()> source);

// The restart text handed to the repair tool: the shell's arguments without
// password or token items, with " CZY_DM=<operator>" when none names it.
std::string BuildRepairRestartText();
// Writes "<program without extension>_Param.ini" in one piece (private
// file); CmdParam is the restart text enciphered under the crypt settings'
// LaunchTokenKey. False when it cannot be written.
bool WriteRepairParamFile(const std::string& programPath);
// The current company's agency for the transfer tool: its mobile number
// and company count (personal: of its individual agent). The module
// library's company service gives them; until a source is installed, or
// when it has no such agency, the count is 0 (logged).
struct TStartupAgency {
    std::string mobile;
    int companyCount = 0;
};
void SetStartupAgencySource(std::function<bool(bool personal, TStartupAgency& agency)> source);
// Writes "<program without extension>Cfg.ini" when that file exists; false
// (logged "文件未找到[...]") when it does not.
bool WriteFenrowTransferCfg(const std::string& programPath);

}  // namespace harrowport
