// The application mode: single-company, or multi-company with a desktop
// launcher of the multi-company program. The launcher is a freedesktop
// .desktop file, written in the all-users desktop folder and looked for there
// and in the user's own; both folders are settings of the user configuration
// ("SysConfig": "CommonDesktopFolder", "DesktopFolder"; defaults: none and
// ~/Desktop).
#pragma once
#include <string>
#include <vector>

namespace pierdeck::settings {

inline constexpr char kAppModeSingle[] = "1";
inline constexpr char kAppModeMulti[] = "2";
inline constexpr char kLauncherName[] = "Quellmark.desktop";

struct DesktopFolders {
    std::string common;   // all users; empty: none
    std::string user;
};
DesktopFolders ConfiguredDesktopFolders();

// True when the launcher is on either desktop.
bool LauncherExists(const DesktopFolders& folders);
// The mode the page starts with: the stored "AppMode", or, when none is
// stored, multi-company exactly when a launcher exists.
bool StartsMultiCompany(const std::string& storedMode, bool launcherExists);
// The launcher's text for the program of that folder.
std::string LauncherText(const std::string& programFolder);
// Writes the launcher (into the all-users desktop, else the user's);
// false with the reason when it cannot be written.
bool CreateLauncher(const DesktopFolders& folders, const std::string& programFolder, std::string& message);
// Removes the launcher from both desktops; false with the reason when one
// cannot be removed.
bool DeleteLaunchers(const DesktopFolders& folders, std::string& message);
// Saves the mode: the launcher made or removed, then "AppMode" stored; false
// with the reason when a step failed (the mode is then not stored).
bool SaveAppMode(bool multi, const std::string& programFolder, std::string& message);

}  // namespace pierdeck::settings
