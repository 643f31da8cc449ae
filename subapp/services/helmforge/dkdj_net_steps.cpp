// Shared helpers of the manager's exchanges with the acceptance server.
#include "subapp/services/helmforge/dkdj_net_steps.h"

#include <filesystem>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

namespace {
// Makes text usable as one part of a file name: "../a" becomes "___a", so it can't lead to another
// folder.
std::string SafeNamePart(const std::string& s) {
    std::string out;
    // The unsigned type matters: as signed char, bytes of non-ASCII text would be negative, fall
    // below 0x20 and be replaced.
    for (unsigned char c : s) out += (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '.') ? '_' : char(c);
    return out;
}
std::string TempFolder() {
    std::string t = globalvars::GetSubAppInfo()->GetTempPath();
    // The system's temporary folder stands in when none is configured, which also keeps t.back()
    // below from meeting an empty string.
    if (t.empty()) t = std::filesystem::temp_directory_path().string();
    std::error_code ec;
    // A failure is ignored here and shows only when a caller opens a file in the folder.
    std::filesystem::create_directories(t, ec);
    if (t.back() != '/' && t.back() != '\\') t += '/';
    return t;
}
}  // namespace

// Only the agent code and the unique text are cleaned; code and ext go in as given, and ext brings
// its own dot. "A1", "12/3", the unique text "x.y" and ".xml" give "A1_12_3_x_y.xml".
std::string NewRequestFilePath(const std::string& code, const std::string& kjywrbm, const std::string& ext) {
    return TempFolder() + code + "_" + SafeNamePart(kjywrbm) + "_" +
           SafeNamePart(globalvars::GetBaseFuncs()->CreateUniqueID()) + ext;
}

std::string NewTempPath(const std::string& ext) {
    return TempFolder() + SafeNamePart(globalvars::GetBaseFuncs()->CreateUniqueID()) + ext;
}

std::string FileNameOf(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ChangeExt(const std::string& name, const std::string& ext) {
    size_t slash = name.find_last_of("/\\");
    size_t dot = name.find_last_of('.');
    // A dot before the last separator belongs to a folder name: "a.b/c" with ".zip" becomes
    // "a.b/c.zip", not "a.zip".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
    return name.substr(0, dot) + ext;
}

AnswerFiles SplitAnswerFiles(svc::INetInfo* info) {
    AnswerFiles a;
    // A null info or a missing file list yields an empty answer with hasHead false, so callers
    // need no null test of their own.
    auto items = info ? info->GetResponseFiles() : svc::Ref<svc::INetFileItems>();
    int n = items ? items->GetCount() : 0;
    for (int i = 0; i < n; ++i) {
        auto it = items->GetItem(i);
        if (!it) continue;
        if (winsys::SameText(it->GetFileName(), "SB_HEAD.xml"))
            a.hasHead = true;
        else
            a.files.push_back(it->GetFilePath());
    }
    return a;
}

// Both pointers are used without a test, so the caller must pass a head and an agent that exist.
void FillAgentRequestHead(svc::IHttpHead* head, svc::IKjywrInfo* agent) {
    head->SetSENDER(agent->GetKJYWRBM());
    head->SetXJHZBZ(agent->GetXJHZBZ().empty() ? "N" : agent->GetXJHZBZ());
    head->SetZZDJXH(agent->GetDJXH());
    head->SetDZBSZHH(agent->GetDZBSZH());
    head->SetSWJGDM(agent->GetZGSWJG());
    head->SetDJXHHZBZ(std::to_string(agent->GetDJXHGHBZ()));
}

void RemoveQuietly(const std::string& path) {
    if (path.empty()) return;
    // With the error code, a missing or locked path doesn't throw. A folder goes with everything
    // in it, so pass only paths the caller itself created.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace helmforge
