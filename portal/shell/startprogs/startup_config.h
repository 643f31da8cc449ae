// The start-up program configuration of a folder: "Startup/StartupConfig.xml"
// and the optional "Startup/StartupConfig_Common.xml", one entry per child of
// the root with its values as child elements.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// One configured program.
struct TAppExtInfo {
    std::string name;        // appname
    std::string entryPath;   // entrypath (placeholders allowed)
    std::string runParams;   // runparams
    bool alwaysExc = true;   // alwaysexc: false runs once
    bool waitForSingle = true;
    bool isExe = false;      // the entry path ends in ".EXE" (any case)
    int runOccasion = 0;     // exerunoccasion
    bool runOnTavrin = true;  // runontavrin
    std::string frameCode;   // comma-separated frame codes; empty: all
};
using TAppExtInfoList = std::vector<TAppExtInfo>;

// Name of the default backup entry.
inline constexpr const char* kOrvixDBBackup = "OrvixDBBackup";
// The data tool's run of the automatic backup at close.
inline constexpr const char* kCloseBackupRun = "CorvaneDBBackup";
// The section of OrvixDBBackup.ini where a restore at close is recorded
// (File, Status "pending", "done" or "failed", ResultMsg) for the next start.
inline constexpr const char* kRestoreResultSection = "RestoreResult";

class TStartupConfig {
public:
    // Empties the list and loads the folder's two files; false with the
    // message when the first is missing or unreadable.
    bool LoadFolder(const std::string& folder, std::string& message);
    // Appends the entries of one file.
    bool LoadFile(const std::string& file, std::string& message);
    // Adds the default backup entry unless an entry of that name exists.
    void AddDefaultBackupEntry();

    int Count() const { return static_cast<int>(list_.size()); }
    TAppExtInfo Item(int index) const { return list_.at(static_cast<size_t>(index)); }
    bool FindByName(const std::string& name, TAppExtInfo& info) const;
    void Add(const TAppExtInfo& info) { list_.push_back(info); }

private:
    TAppExtInfoList list_;
};

}  // namespace harrowport
