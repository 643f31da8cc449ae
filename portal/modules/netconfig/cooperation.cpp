// Cooperation client settings and the program's restart.
#include "portal/modules/netconfig/cooperation.h"

#include <cctype>

#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/winsys/process.h"
#include "platform/winsys/process_exit.h"
#include "portal/modules/companynet/companynet_settings.h"

namespace keelhub {
namespace {

// A host name or an IPv4/IPv6 address: letters, digits, '.', '-', ':'.
bool LooksLikeHost(const std::string& host) {
    // 253 characters is the longest DNS name in text form.
    if (host.size() > 253) return false;
    // The unsigned char matters: isalnum with a negative char, as a UTF-8 byte can give, is
    // undefined behaviour.
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

}  // namespace

// A missing setting counts as "0", so only an exact "1" makes the installation cooperative.
bool IsCooperativeInstallation() { return basalt::GetSysConfigParam("Cooperative", "Enabled", "0") == "1"; }

bool CreateCooperationClient(const std::string& host, std::string& error) {
    if (!LooksLikeHost(host)) {
        error = "主机IP格式不正确";
        return false;
    }
    if (!basalt::WriteIniValueStr(basalt::GetSysConfigFile(), "Cooperative", "HostIP", host)) {
        error = "系统配置文件无法写入";
        return false;
    }
    return true;
}

// The new process is started first, since nothing here runs after this one has ended itself. A
// negative result of StartProcess means failure, and its reason goes to the debug log.
void RestartProgram() {
    const winsys::ProcessId self = winsys::CurrentProcessId();
    std::string error;
    if (winsys::StartProcess(winsys::GetProcessFilePath(self), ProgramArguments(), {}, &error) < 0)
        basalt::WriteDebugLog("RestartProgram: " + error);
    winsys::TerminateOwnProcess(0);
}

}  // namespace keelhub
