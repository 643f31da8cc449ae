// The cooperation client of a cooperative installation: this computer works
// on the data of a host computer. The installation says whether it is
// cooperative ([Cooperative] Enabled of the portal's system configuration)
// and which host a client uses ([Cooperative] HostIP).
#pragma once
#include <string>

namespace keelhub {

bool IsCooperativeInstallation();
// Makes this computer a client of the host: the host name or address is
// checked and stored. False with the reason in error, nothing stored.
bool CreateCooperationClient(const std::string& host, std::string& error);
// Starts the program again with its own arguments and ends this process.
void RestartProgram();

}  // namespace keelhub
