// Paths of the installation and the mapping of stored Windows paths
// ("C:\Corvane\common\proxy.ini", "AppComs\Main\x.INI") to files on disk.
#pragma once
#include <string>
#include <string_view>

namespace winsys {

// Folder of the running program file, with a trailing '/'.
std::string ExeDir();
// Folder of the shared library (or program) that holds the given address,
// with a trailing '/'. Pass the address of any function of the module.
std::string ModuleDir(const void* addressInModule);
// Full file name of that module.
std::string ModuleFileName(const void* addressInModule);

// The installation (program) folder, with a trailing '/'. CORVANE_HOME when
// set, else the program's folder; tests and tools may set it.
std::string InstallRoot();
void SetInstallRoot(const std::string& folder);

// Folder that plays the role of a Windows drive ("C" → CORVANE_DRIVE_C, else
// $HOME/.corvane/drive_c, else "drive_c" in the private RuntimeFolder()).
// Created on first use. Without a usable folder it is kRefusedDriveRoot,
// below which nothing can be read or made.
std::string DriveRoot(char letter);
inline constexpr char kRefusedDriveRoot[] = "/dev/null/";
// "C:" – the drive of the Windows system folder.
std::string SystemDrive();
// Where stored paths put the Windows folder ("C:\Windows").
std::string WindowsFolder();

// Maps a stored path to a path on disk: "\" becomes "/", a drive letter maps
// to its DriveRoot, a relative path stays relative, and every component that
// exists on disk in another letter case is matched to the existing name.
std::string ToNativePath(std::string_view stored);
// Joins folder and name with one separator.
std::string JoinPath(std::string_view folder, std::string_view name);
// File name part and folder part of a path with either separator.
std::string ExtractFileName(std::string_view path);
std::string ExtractFileDir(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);

bool FileExists(std::string_view nativeOrStored);
bool DirectoryExists(std::string_view nativeOrStored);
// Creates the folder and its parents; true when it exists afterwards.
bool ForceDirectories(std::string_view nativeOrStored);
// The same for folders that hold the user's own data (databases, logs,
// keys): every folder it has to make is made 0700; folders that exist
// already keep their permissions.
bool ForcePrivateDirectories(std::string_view nativeOrStored);

// Writes bytes to a file by way of a private temporary file renamed over it,
// so a failure leaves the old file whole. The file keeps the permissions of
// the one it replaces when that is our own and not writable by others, else
// it is private (0600); a new file gets the usual ones. False on any error.
bool WriteFileAtomic(const std::string& nativePath, std::string_view bytes);
// Reads a whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& nativePath, std::string& out);

// True when `path`, once resolved, lies inside `folder` (no "..", no link
// out of it). Paths that arrive from outside go through this first.
bool IsPathInside(std::string_view folder, std::string_view path);

}  // namespace winsys
