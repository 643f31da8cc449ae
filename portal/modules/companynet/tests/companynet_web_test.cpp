// Web entry points: the learning platform's work-time check, the classroom
// program started with its parameters as one argument, and the robot
// parameters' area code and product code.
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_web.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"
#include "portal/netkit/tests/local_server.h"

namespace {

class WebEntry : public cnettest::CompanyNetTest {};

TEST_F(WebEntry, WorkTimeCheckAsksWithTheEncodedAreaCode) {
    nettest::LocalServer server;
    std::string seen;
    std::string answer = "TRUE";
    server.server().Get("/client.php", [&](const httplib::Request& q, httplib::Response& r) {
        seen = q.get_param_value("work");
        r.set_content(answer, "text/plain");
    });
    server.Start();
    EXPECT_TRUE(keelhub::IsWorkTime(server.Url("/client.php"), "31"));
    EXPECT_EQ(seen, "MzEwMA==");  // "3100"
    answer = "false";
    EXPECT_FALSE(keelhub::IsWorkTime(server.Url("/client.php"), "3100"));
    server.Stop();
    EXPECT_FALSE(keelhub::IsWorkTime("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/c", "31"));
}

TEST_F(WebEntry, ClassroomGetsTheParameterTextAsOneArgument) {
    PlaceRecorder("Tutorvale");
    std::string out = dir_.file("classroom.txt");
    ::setenv("CORVANE_RECORDER_OUT", out.c_str(), 1);
    EXPECT_TRUE(keelhub::StartClassroom("act=6;Title=在线客服; rm -rf x"));
    for (int i = 0; i < 200 && RecordedLines(out).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(RecordedLines(out), (std::vector<std::string>{dir_.str(), "act=6;Title=在线客服; rm -rf x"}));
}

TEST_F(WebEntry, MissingClassroomProgramStartsNothing) { EXPECT_FALSE(keelhub::StartClassroom("act=4")); }

TEST_F(WebEntry, RobotParametersPadTheAreaAndTakeTheCallersProduct) {
    orvix::SetFrameAppCode("A01");
    company_.setStringParameter("GDS_SWGGDM", "131");
    company_.setStringParameter("QYSBH", "9131 X");
    auto json = nlohmann::json::parse(keelhub::GetRobotParamJson("cpdm=P9;"));
    EXPECT_EQ(json["areaCode"], "3100");
    EXPECT_EQ(json["cpdm"], "P9");
    EXPECT_EQ(json["nsrsbh"], "9131%20X");
    EXPECT_EQ(json["useProtocolScreenshot"], "1");
    EXPECT_FALSE(json.contains("hasVmbo"));
    json = nlohmann::json::parse(keelhub::GetRobotParamJson(""));
    EXPECT_EQ(json["cpdm"], "|A01");
}

TEST_F(WebEntry, RobotParametersCarryTheModuleTextOnlyForTheListedFunctions) {
    // The system drive is a scratch folder here.
    ::setenv("CORVANE_DRIVE_C", dir_.file("c").c_str(), 1);
    dir_.write("c/Corvane/CommonFiles/Ceflib/AppComs/Main/UserConfig.ini",
               winsys::Utf8ToGbk("[SysCofig]\r\nFXSH_Modules=税费申报\r\n"));
    struct Case {
        const char* funCode;
        bool carried;
    } cases[] = {{"56-CHANL-SXSH", true}, {"56-chanl-sxsh", true}, {"56-CHANL", false}, {"", false}};
    for (const Case& c : cases) {
        basalt::SetCurFuncCode(c.funCode);
        auto json = nlohmann::json::parse(keelhub::GetRobotParamJson(""));
        EXPECT_EQ(json.contains("module"), c.carried) << c.funCode;
        if (c.carried) {
            EXPECT_EQ(json["module"], "税费申报") << c.funCode;
        }
    }
    basalt::SetCurFuncCode("");
    ::unsetenv("CORVANE_DRIVE_C");
}

}  // namespace
