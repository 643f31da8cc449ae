// Where a sub-application record's communication file lies. Basalt's own.
#pragma once
#include <string>

#include "platform/basalt/frame.h"

namespace basalt {

// A record's communication file as the installation ships it (the
// application's folder + the file the record names) and the user's copy
// that the network settings write (the portal's user folder + the record's
// root folder + the file name); both '' when the record names no file. The
// servers in force are those of the copy when it exists, else of the
// installation's file: every reader of a record's servers takes that one.
std::string InstalledCommuniConfigFile(const SubAppInfo& record);
std::string UserCommuniConfigFile(const SubAppInfo& record);
std::string CommuniConfigFileInForce(const SubAppInfo& record);

}  // namespace basalt
