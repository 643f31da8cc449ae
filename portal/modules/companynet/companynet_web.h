// Web entry points for the current company and operator: online help in its
// three modes, the customer service, the learning video and classroom
// program (started with an argument list, never through a shell), the
// work-time check of the learning platform, and the desktop assistant.
#pragma once
#include <string>

namespace keelhub {

// The robot parameters as a JSON text.
std::string GetRobotParamJson(const std::string& params);
// GET <learnPage>?work=<code> (5 s); true when the reply is "true".
bool IsWorkTime(const std::string& learnPage, const std::string& areaCode);
std::string LearnPageUrl();
// Starts Tutorvale (program folder) with the parameter text as its one
// argument; false when missing or not started.
bool StartClassroom(const std::string& paramText);
// The three buffers of BrowseHelpOnlineProc; false when nothing is opened.
struct THelpBuffers {
    std::string url, second, params;
};
bool BrowseHelpOnline(THelpBuffers& buffers);
bool OpenCustomerService(const std::string& callerParams);
bool OpenLearnVideo();
bool TryVmboRun();
// Sets VmboVisible "1"/"0" in params.
bool VmboVisible(std::string& params);

}  // namespace keelhub
