// The task library binding: parameters, envelopes, the session login and a
// missing library.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <filesystem>
#include <regex>

#include "portal/common/shell_utils.h"

#include "portal/common/param_list.h"
#include "portal/modules/ca/tests/ca_fixture.h"

using keelhub::TBaseTaskDll;
using keelhub::TJ3Task;

// Passes one parameter of its own with empty product, version and password. The caller's A must
// survive next to the channel and time that are added, which makes at least three entries.
TEST(TaskParams, EmptyProductVersionAndPasswordAddOnlyChannelAndTime) {
    std::string p = TBaseTaskDll::BuildTaskParams("", "", "", "A=1;");
    EXPECT_EQ(portal::GetParamListCount(p) >= 3, true);
    EXPECT_EQ(portal::GetParamListValue(p, "A"), "1");
    EXPECT_EQ(portal::GetParamListValue(p, "Channelld"), "ZAVEZIVEZIR");
    // regex_match compares the whole text, so the time has to be exactly 14 digits with nothing
    // before or after.
    EXPECT_TRUE(std::regex_match(portal::GetParamListValue(p, "CREATETIME"), std::regex("[0-9]{14}")));
    // The lookup gives empty text for these keys, so an empty argument must not leave a value
    // behind.
    EXPECT_EQ(portal::GetParamListValue(p, "CPID"), "");
    EXPECT_EQ(portal::GetParamListValue(p, "Password"), "");
}

// Parses the built text with pugixml and compares the decoded values. Unescaped, "<x&y>" would be
// read as markup and "b&c" as a broken entity, so equality shows that the builder escapes. The
// value "a=b" must also not be cut at its second equals sign.
TEST(TaskEnvelope, ListsFilesAndParamsInOrderAndEscapesMarkup) {
    std::string params = portal::SetParamListValue("", "K1", "a=b");
    params = portal::SetParamListValue(params, "K2", "<x&y>");
    std::string xml = TBaseTaskDll::BuildPackageXml({"/tmp/a.xml", "/tmp/b&c.xml"}, "t.zip", params);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    pugi::xml_node pkg = doc.child("Packages").child("Package");
    EXPECT_STREQ(pkg.child("TargetName").text().get(), "t.zip");
    std::vector<std::string> files;
    for (auto f : pkg.child("Files").children("File")) files.emplace_back(f.text().get());
    EXPECT_EQ(files, (std::vector<std::string>{"/tmp/a.xml", "/tmp/b&c.xml"}));
    std::vector<std::pair<std::string, std::string>> got;
    for (auto p : pkg.child("ParamList").children("Param"))
        got.emplace_back(p.child("Name").text().get(), p.child("Value").text().get());
    // More entries may follow the caller's two, so only a minimum is required; the ASSERT keeps
    // the two index accesses below within range.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<std::string, std::string>{"K1", "a=b"}));
    EXPECT_EQ(got[1], (std::pair<std::string, std::string>{"K2", "<x&y>"}));
}

TEST(TaskEnvelope, EmptyListGivesEmptyTextAndEmptyReplyParsesToNoFiles) {
    EXPECT_EQ(TBaseTaskDll::BuildPackageXml({}, "t", "A=1;"), "");
    // The old entry shows that the parser empties the list even when the reply is empty. An empty
    // reply counts as success without files, whereas text that is not XML is a failure.
    std::vector<std::string> files{"stale"};
    std::string params;
    EXPECT_TRUE(TBaseTaskDll::ParseResultPackage("", files, params));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(TBaseTaskDll::ParseResultFiles("<not xml", files));
}

// Only File elements count as files, so Other is skipped. The blanks around the name and the value
// are removed; otherwise the lookup of "N" would find nothing.
TEST(TaskEnvelope, ReplyParamsAreReadTrimmed) {
    std::vector<std::string> files;
    std::string params;
    ASSERT_TRUE(TBaseTaskDll::ParseResultPackage(
        "<Packages><Package><Files><File>f1</File><Other>x</Other></Files><ParamList><Param><Name> N </Name>"
        "<Value> v </Value></Param></ParamList></Package></Packages>",
        files, params));
    EXPECT_EQ(files, std::vector<std::string>{"f1"});
    EXPECT_EQ(portal::GetParamListValue(params, "N"), "v");
}

// The number is checked for form, 32 upper-case hex digits, and two drawn one after the other must
// differ.
TEST(TaskSession, TransactionNumberIs32HexDigits) {
    std::string a = TJ3Task::NewTranSeq(), b = TJ3Task::NewTranSeq();
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{32}"))) << a;
    EXPECT_NE(a, b);
}

class TaskSessionTest : public catest::CaFixture {};

TEST_F(TaskSessionTest, LogsInOncePerConfigurationAndAgainForAnother) {
    WriteTaskConfig();
    WriteReply("login.xml", "<?xml version=\"1.0\"?><taxML><sessionId>S-1</sessionId></taxML>");
    WriteReply("PING.xml", "<R/>");
    // Seen from AppComs/Task2, two folders up is the installation folder, so this second
    // configuration answers from the same replies as the first.
    dir_.write("install/AppComs/Task2/ComponentCfg.xml",
               "<ComponentCfg><StandIn replyDir=\"../../replies\"/></ComponentCfg>");
    TJ3Task& task = keelhub::GetJ3Task();
    task.Nsrsbh = "91500000TEST";
    std::string cfg1 = Install() + "AppComs/Task/ComponentCfg.xml", cfg2 = Install() + "AppComs/Task2/ComponentCfg.xml";
    std::string reply, params;
    EXPECT_EQ(task.DataTransmit(cfg1, "PING", "91500000TEST", "", 0, 0, reply, params), 0);
    EXPECT_EQ(task.SessionId, "S-1");
    EXPECT_EQ(portal::GetParamListValue(params, "sessionId"), "S-1");
    EXPECT_EQ(task.DataTransmit(cfg1, "PING", "91500000TEST", "", 0, 0, reply, params), 0);
    EXPECT_EQ(task.DataTransmit(cfg2, "PING", "91500000TEST", "", 0, 0, reply, params), 0);
    // A log line holds function, number and session. The first call logs in with an empty session
    // and then sends PING with S-1; the second call for the same configuration adds just a PING;
    // the other configuration logs in anew although the number is the same.
    EXPECT_EQ(Calls(),
              "login|91500000TEST|\nPING|91500000TEST|S-1\nPING|91500000TEST|S-1\n"
              "login|91500000TEST|\nPING|91500000TEST|S-1\n");
}

// The login reply is valid XML but holds neither a session nor a message, so the call ends with -1
// and the default text. The log shows the login alone: without a session the actual request must
// not go out.
TEST_F(TaskSessionTest, LoginWithoutSessionAndMessageGivesTheDefaultText) {
    WriteTaskConfig();
    WriteReply("login.xml", "<?xml version=\"1.0\"?><taxML><other/></taxML>");
    std::string reply, params;
    EXPECT_EQ(keelhub::GetJ3Task().DataTransmit(Install() + "AppComs/Task/ComponentCfg.xml", "PING", "N1", "", 0, 0,
                                                reply, params),
              -1);
    EXPECT_EQ(portal::GetParamListValue(params, "ResultMsgStr"), "登录失败！无法发送数据请求！");
    EXPECT_EQ(Calls(), "login|N1|\n");
}

TEST_F(TaskSessionTest, LoginWorksWhenTheProgramFolderHoldsATempFolderInAnotherCase) {
    WriteTaskConfig();
    WriteReply("login.xml", "<?xml version=\"1.0\"?><taxML><sessionId>S-2</sessionId></taxML>");
    WriteReply("PING.xml", "<R/>");
    // The login's own leftover "temp" would be matched first; an empty one
    // goes (a busy one cannot be removed), so only "Temp" is found.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(portal::GetExePath()) / "temp", ec);
    std::filesystem::path temp = std::filesystem::path(portal::GetExePath()) / "Temp";
    // Noted before the folder is created, so the test later removes the folder only if it made it
    // itself.
    bool made = !std::filesystem::exists(temp);
    std::filesystem::create_directories(temp);
    std::string reply, params;
    // The result is kept and checked after the clean-up, so the created folder is gone before any
    // check is made.
    int code = keelhub::GetJ3Task().DataTransmit(Install() + "AppComs/Task/ComponentCfg.xml", "PING", "N2", "", 0, 0,
                                                 reply, params);
    if (made) std::filesystem::remove_all(temp);
    EXPECT_EQ(code, 0) << portal::GetParamListValue(params, "ResultMsgStr");
    EXPECT_EQ(keelhub::GetJ3Task().SessionId, "S-2");
}

// Points the binding at a library file that does not exist. Callers must get a code and a message
// text in the parameters, the reply must be emptied of its old "x", and the connection test must
// answer false.
TEST_F(TaskSessionTest, MissingLibraryAnswersACodeAndMessageInsteadOfCalling) {
    keelhub::ResetTaskDlls(Install() + "NoSuchTaskLib.dll");
    std::string reply = "x", params;
    EXPECT_EQ(keelhub::GetBaseTaskDll().ExecuteTask("cfg", "XJCACHECK", "N", "", reply, params),
              keelhub::kTaskLibraryMissing);
    EXPECT_NE(portal::GetParamListValue(params, "ResultMsgStr").find("Vovureza"), std::string::npos);
    EXPECT_TRUE(reply.empty());
    EXPECT_FALSE(keelhub::GetBaseTaskDll().IsConnected("cfg", "", params));
}

TEST_F(TaskSessionTest, ParametersLongerThanTheBufferAreRefused) {
    WriteTaskConfig();
    WriteReply("PING.xml", "<R/>");
    // The value alone has 210000 characters. The PING reply is in place, so the refusal cannot
    // come from a missing answer, and the empty log shows that it happens before the library is
    // reached.
    std::string reply, params = portal::SetParamListValue("", "BIG", std::string(210000, 'x'));
    EXPECT_NE(keelhub::GetBaseTaskDll().ExecuteTask(Install() + "AppComs/Task/ComponentCfg.xml", "PING", "N", "", reply,
                                                    params),
              0);
    EXPECT_EQ(portal::GetParamListValue(params, "ResultMsgStr"), "任务参数或数据过长。");
    EXPECT_EQ(Calls(), "");
}
