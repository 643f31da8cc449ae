// The online help manager reached by GUID: the catalogue the installation
// ships, entries handed to the portal's help display, and the classroom
// program started with its parameter string as one argument.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "contracts/services/online_help_mgr.h"
#include "platform/basalt/process_data.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"

namespace {

using mgrtest::ManagersTest;

class OnlineHelp : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        (*platform)->SetAnswer("GetRegionCode", "110105");
        std::filesystem::create_directories(dir.path() / "tv");
        (*platform)->SetAnswer("GetTutorvalePath", (dir.path() / "tv").string() + "/");
        out_ = dir.file("tv-args.txt");
    }
    // The classroom program: appends each argument it receives as a line.
    void InstallTutorvale() {
        std::string exe = dir.write("tv/Tutorvale.exe", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                            out_ + "'; done\n");
        std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    }
    // The lines the program wrote once `count` of them are there (5 s at most).
    std::vector<std::string> Arguments(size_t count) {
        std::vector<std::string> lines;
        for (int i = 0; i < 250; ++i) {
            lines.clear();
            std::ifstream f(out_);
            for (std::string l; std::getline(f, l);) lines.push_back(l);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return lines;
    }
    void WriteCatalogue(const std::string& lists) {
        std::ofstream(root_ + "DKDJ/Configs/OnLineHelps.xml") << "<OnLineHelps>" << lists << "</OnLineHelps>";
    }
    static std::string Item(const std::string& key, const std::string& value) {
        return "<Item><Display>d</Display><Key>" + key + "</Key><Value>" + value + "</Value><Remark>r</Remark></Item>";
    }

    std::string out_;
};

TEST_F(OnlineHelp, PortalHelpDisplayGetsTheCataloguedAddress) {
    auto m = Create<svc::IOnlineHelpMgr>();
    ASSERT_TRUE(m);
    std::string message = "before";
    m->ShowOnlineHelps("", message);
    m->ShowOnlineHelps("93101-01-00-00-00", message);
    m->ShowOnlineHelps("99999-00-00-00-00", message);
    EXPECT_EQ(PortalCalls("ShowOnlineHelps"),
              (std::vector<std::string>{"https://help.corvane.example/dkdj/olhelp?page=home&ver=3|before",
                                        "https://help.corvane.example/dkdj/olhelp?page=rycj&ver=3|before"}));
    m->CloseOnlineHelps(message);
    EXPECT_EQ(PortalCalls("ShowOnlineHelps").size(), 2u);
}

TEST_F(OnlineHelp, ClassroomProgramGetsTheParameterStringAsOneArgument) {
    InstallTutorvale();
    auto m = Create<svc::IOnlineHelpMgr>();
    m->ShowYWZY("57101-01-00-00-00");
    auto args = Arguments(1);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].rfind("act=2;sh=91310000MA1TEST07;cp=", 0), 0u) << args[0];
    EXPECT_NE(args[0].find(";area=110105;type=content;bstInnerURL=https://help.corvane.example/dkdj/ywzy?page"),
              std::string::npos)
        << args[0];
    EXPECT_NE(args[0].find("rycj&ver"), std::string::npos) << args[0];   // "|" read as "&"

    // Caller text reaches the program unchanged, never a shell.
    std::string marker = dir.file("tv/marker");
    EXPECT_TRUE(m->OpenCenterStudyByParams("x=$(touch " + marker + ") `touch " + marker + "`;FunCode=931;"));
    args = Arguments(2);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_NE(args[1].find(";x=$(touch " + marker + ") `touch " + marker + "`;"), std::string::npos) << args[1];
    EXPECT_EQ(args[1].find("FunCode"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(OnlineHelp, StudyCentreByKeyAndByParameters) {
    InstallTutorvale();
    WriteCatalogue("<OLCJWTLIst>" + Item("Ab", "https://h/cjwt?a=1|b=2") + "</OLCJWTLIst><KeyValueList>" +
                   Item("1", "https://s/v|k=1") + Item("1", "https://s/second") + Item("3", "") + "</KeyValueList>");
    auto m = Create<svc::IOnlineHelpMgr>();
    m->OpenCenterStudy("3");                               // empty value: nothing starts
    m->OpenCenterStudy("4");                               // no such key
    m->ShowCJWT("ab");                                     // keys differ in letter case
    EXPECT_FALSE(m->OpenCenterStudyByParams("type=1;"));   // no "FunCode"
    EXPECT_TRUE(m->OpenCenterStudyByParams("FunCode=93;"));
    m->OpenCenterStudy("1");
    m->ShowCJWT("Ab");
    auto args = Arguments(3);
    ASSERT_EQ(args.size(), 3u);
    int byParams = 0, video = 0, cjwt = 0;
    for (auto& a : args) {
        if (a.find("bstInnerURL") == std::string::npos) {
            ++byParams;
            EXPECT_EQ(a.find("FunCode"), std::string::npos);
            EXPECT_EQ(a.find("type="), std::string::npos);
        } else if (a.find("type=video;bstInnerURL=https://s/v&k") != std::string::npos) {
            ++video;   // the first of two items with the same key
        } else if (a.find("type=content;bstInnerURL=https://h/cjwt?a") != std::string::npos &&
                   a.find("1&b") != std::string::npos) {
            ++cjwt;
        }
    }
    EXPECT_EQ(byParams, 1);
    EXPECT_EQ(video, 1);
    EXPECT_EQ(cjwt, 1);
}

TEST_F(OnlineHelp, WithoutTheProgramOrTheCatalogueNothingStarts) {
    auto m = Create<svc::IOnlineHelpMgr>();
    EXPECT_FALSE(m->OpenCenterStudyByParams("FunCode=93;"));
    m->OpenCenterStudy("1");
    EXPECT_EQ((*ui)->Shown(), (std::vector<std::string>(2, "message|学习中心浏览器组件文件不存在！")));
    std::filesystem::remove(root_ + "DKDJ/Configs/OnLineHelps.xml");
    auto empty = Create<svc::IOnlineHelpMgr>();
    std::string message;
    empty->ShowOnlineHelps("", message);
    EXPECT_TRUE(PortalCalls("ShowOnlineHelps").empty());
    InstallTutorvale();
    empty->OpenCenterStudy("1");
    empty->ShowYWZY("57101-01-00-00-00");
    EXPECT_TRUE(m->OpenCenterStudyByParams("FunCode=93;"));
    EXPECT_EQ(Arguments(1).size(), 1u);
}

}  // namespace
