// Shared fixture of the network settings tests: a scratch installation as
// the install root, the system drive's common proxy file inside it, the
// message boxes recorded instead of shown, and helpers that write the
// communication files.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace netconfigtest {

// A communication file: entries of (name, readonly ext or "", servers of
// (ip, port, action)).
struct TServerRow {
    std::string ip;
    int port;
    std::string action;
};
struct TEntryRow {
    std::string name, readonly, describe;
    std::vector<TServerRow> servers;
    std::string canVisible;
};
inline std::string CommunicationXml(const std::vector<TEntryRow>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<COMMUNICATIONCONFIG><COMMUNICATIONS>\n";
    for (const auto& e : entries) {
        xml += "<COMMUNICATION><NAME>" + e.name + "</NAME><DESCRIBE>" + e.describe + "</DESCRIBE>";
        if (!e.servers.empty()) {
            xml += "<SERVERS>";
            for (const auto& s : e.servers)
                xml += "<SERVER><SERVERIP>" + s.ip + "</SERVERIP><PORT>" + std::to_string(s.port) +
                       "</PORT><SERVERACTION>" + s.action + "</SERVERACTION></SERVER>";
            xml += "</SERVERS>";
        }
        xml += "<EXT>";
        if (!e.readonly.empty()) xml += "<ITEM name=\"readonly\" value=\"" + e.readonly + "\"/>";
        if (!e.canVisible.empty()) xml += "<ITEM name=\"CanVisible\" value=\"" + e.canVisible + "\"/>";
        xml += "</EXT></COMMUNICATION>\n";
    }
    return xml + "</COMMUNICATIONS></COMMUNICATIONCONFIG>\n";
}

class NetConfigEnv : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        setenv("CORVANE_DRIVE_C", dir_.file("drive_c").c_str(), 1);
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            messages_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_DRIVE_C");
    }
    std::string LastMessage() const { return messages_.empty() ? std::string() : messages_.back(); }
    // Every file below the scratch folder holding the text.
    std::vector<std::string> FilesHolding(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir_.path()))
            if (f.is_regular_file() && testkit::ScratchDir::read(f.path().string()).find(text) != std::string::npos)
                out.push_back(f.path().string());
        return out;
    }

    testkit::ScratchDir dir_;
    std::vector<std::string> messages_;
};

}  // namespace netconfigtest
