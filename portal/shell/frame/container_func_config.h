// Readers of a sub-application's function file and function type file,
// each through its ".pf" cache: the source's MD5 (32 upper-case hex) and
// time stamp ("yyyymmddhhnnss"), then the parsed content as enciphered JSON.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"
#include "portal/shell/frame/container_records.h"

namespace harrowport {

// Key of the ".pf" caches: [Keys] FuncCacheKey of the installation's
// "AppComs/Main/Crypt.ini", default "tobrekiWZQN_4871".
std::string FuncCacheKey();
// The file's last-write time in local time as "yyyymmddhhnnss"; empty when
// the file is missing.
std::string GetFileTimeStamp(const std::string& path);
// def for an empty text, else true exactly for "true" in any letter case.
bool TextToBool(const std::string& text, bool def);
// The cache file of a source: same folder and base name, extension ".pf".
std::string FuncCachePath(const std::string& source);

// Loads the function file into list (records with AppCode = the first two
// characters of appCode). False with the numbered message: source missing,
// unreadable (70017021), malformed (70017017), a code twice (70017015), or
// an exception (70017016).
bool LoadFuncConfigFile(const std::string& appCode, const std::string& path, std::string& error,
                        std::vector<std::unique_ptr<TFuncConfig>>& list, const std::string& subAppName);
// Applies the function type file's user types to list and writes the
// product-type names ("FuncTypeNameList") into ext.
bool LoadFuncTypeFile(const std::string& path, portal::TDataVO& ext, std::string& error,
                      std::vector<std::unique_ptr<TFuncConfig>>& list, const std::string& subAppName);

}  // namespace harrowport
