// A scratch installation for the bridge's tests: the recording module
// library placed as Modules/Keelhub.so, the main frame's module list, and
// the environment the recorder reads.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace bridgetest {

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

class BridgeInstall {
public:
    // moduleCode empty: the module list holds no entry.
    explicit BridgeInstall(bool placeRecorder = true, const std::string& listedFile = "Keelhub.dll") {
        root_ = winsys::IncludeTrailingSlash(scratch_.str());
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(root_);
        std::filesystem::create_directories(root_ + "Modules");
        std::filesystem::create_directories(root_ + "AppComs/Main");
        // The message table the coded texts come from.
        std::filesystem::copy_file(winsys::IncludeTrailingSlash(testkit::DistDir()) + "ErrorMsg.erm",
                                   root_ + "ErrorMsg.erm");
        if (placeRecorder)
            std::filesystem::copy_file(BRIDGE_RECORDER_MODULE, root_ + "Modules/Keelhub.so");
        basalt::SubAppInfo info;
        info.appCode = "A01";
        if (!listedFile.empty()) info.modules.push_back({"01099", listedFile, "A01"});
        basalt::SetMainFrameInfo(std::move(info));
        record_ = root_ + "record.txt";
        ::setenv("CORVANE_KEELHUB_RECORD", record_.c_str(), 1);
        for (const char* v : {"CORVANE_KEELHUB_FAIL", "CORVANE_KEELHUB_FAIL_TEXT", "CORVANE_KEELHUB_FAIL_ENDS",
                              "CORVANE_KEELHUB_RAISE", "CORVANE_KEELHUB_FORWARD"})
            ::unsetenv(v);
        for (const char* key : {"DLCS_Qysbh", "DLCS_TokenPath", "DLCS_Token", "DLCS_User", "DLCS_password",
                                "DLCS_NeedSelect", "DLCS_CZY_DM", "DLCS_PWD", "DLCS_PwdCrypted",
                                "DLCS_traceNsrsbh", "DLCS_SvrQysbh", "DLCS_SvrTraceNsrsbh"})
            basalt::GetMainFrameDataVO()->delParameter(key);
    }
    ~BridgeInstall() {
        for (const char* v : {"CORVANE_KEELHUB_RECORD", "CORVANE_KEELHUB_FAIL", "CORVANE_KEELHUB_FAIL_TEXT",
                              "CORVANE_KEELHUB_FAIL_ENDS", "CORVANE_KEELHUB_RAISE", "CORVANE_KEELHUB_FORWARD"})
            ::unsetenv(v);
        basalt::SetMainFrameInfo(std::nullopt);
        winsys::SetInstallRoot(oldRoot_);
    }
    BridgeInstall(const BridgeInstall&) = delete;
    BridgeInstall& operator=(const BridgeInstall&) = delete;

    const std::string& Root() const { return root_; }
    // The recorded calls, one "<export>\t<parameters>" a line.
    std::vector<std::string> Calls() const { return SplitLines(testkit::ScratchDir::read(record_)); }
    void SysConfig(const std::string& section, const std::string& key, const std::string& value) const {
        winsys::IniFile(root_ + "AppComs/Main/SysConfig.ini").WriteString(section, key, value);
    }

private:
    testkit::ScratchDir scratch_;
    std::string root_, oldRoot_, record_;
};

}  // namespace bridgetest
