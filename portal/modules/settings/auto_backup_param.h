// The automatic backup settings of the whole installation
// ("AppComs/Main/AutoBackupConfig.ini", section autoBakup), which the
// data-management tool follows when the program closes: the settings
// object, the rule that allows the whole-system backup, the defaults written
// at start-up and the parameter-list reading and setting of them.
#pragma once
#include <string>

namespace keelhub {

inline constexpr const char* kAutoBackupSection = "autoBakup";

// Program folder + "AppComs/Main/AutoBackupConfig.ini".
std::string AutoBackupConfigFile();

class TAutoBakUpParam {
public:
    explicit TAutoBakUpParam(std::string file, bool load = false);

    // False with LastError when the file is missing (the values keep the
    // constructor's); an empty BackupPath reads as the default folder on the
    // drive with the most free space.
    bool Load();
    // Writes the six values into the file as a whole (a copy renamed over
    // it). False with LastError when the path is empty, its folder cannot be
    // made, or the file cannot be written.
    bool Save();

    void SetHintWhenBak(bool v) { HintWhenBak = v; }
    void SetEnable(bool v) { Enable = v; }
    void SetSaveLastCnt(int v) { SaveLastCnt = v; }
    void SetBackupPath(const std::string& v) { BackupPath = v; }
    void SetAutoDelete(bool v) { AutoDelete = v; }
    void SetHintWhenBakEnd(bool v) { HintWhenBakEnd = v; }

    bool HintWhenBak = true;
    bool Enable = true;
    int SaveLastCnt = 10;
    std::string BackupPath;
    std::string FileName;
    std::string LastError;
    bool AutoDelete = true;
    bool HintWhenBakEnd = true;
};

// The default backup folder: the root of the drive with the most free space
// followed by sub.
std::string DefaultBackupFolder(const std::string& sub);

// Whether the whole-system automatic backup is offered: NeedAutoBakupInMul
// "1" (the micro portal's system configuration when it has the key, else the
// portal's), the multi-company edition ("50"), and not on the portable device.
bool NeedAutoBackupInMul();

// Writes the default settings when the file does not exist and the
// whole-system backup is offered. False with message when that save failed.
bool DBSavRestoreDefaultSetting(std::string& message);
// Sets the six values from a parameter list (Enable, HintWhenBak,
// HintWhenBakEnd, BackupPath, AutoDelete, SaveLastCnt) and saves. False with
// message when the save failed.
bool SetAutoDbSaveRestore(const std::string& params, std::string& message);
// The six values as read from the file (flags "0" and texts empty when
// absent) as a parameter list.
std::string GetAutoDbSaveRestore();

}  // namespace keelhub
