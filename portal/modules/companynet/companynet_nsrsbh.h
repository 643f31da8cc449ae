// A company's change of taxpayer number: the outside change tool
// Rellowick/Rellowick (program folder) started with an argument list and
// waited for, and the chain of earlier numbers kept in the company row.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace keelhub {

std::string ChangeNsrsbhToolFile();
// orvixpath=<folder>, oldnsr=, newnsr=, killorvix=1, then each item of the
// caller's parameter string as it stands (escapes decoded).
std::vector<std::string> ChangeNsrsbhArguments(const std::string& appFolder, const std::string& oldNsrsbh,
                                               const std::string& newNsrsbh, const std::string& params);
// The tool's exit code, or -1 (ResultMsgStr in params).
int ChangeNsrsbh(const std::string& oldNsrsbh, const std::string& newNsrsbh, std::string& params);
// 0 with NsrsbhList, or -1 with ResultMsgStr (none when the remark is short).
int GetHistoryNsrsbhList(const std::string& nsrsbh, std::string& params);
// Called about every 100 ms while the tool runs (the GUI pumps events).
void SetChangeNsrsbhWaitPump(std::function<void()> pump);
// Closes the host's main form after a successful change (the shell installs it).
void SetCloseHostFormHook(std::function<void()> close);

}  // namespace keelhub
