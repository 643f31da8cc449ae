// Tests of Basalt's shell process data: sub-application records and module
// lookup, the pluggable function runner and message presenter, and registry
// reads over the key store.
#include "platform/basalt/frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"

namespace {

// Sets process-wide state through one basalt call and checks what other calls make of it: window
// handles, sub-application records, the function runner, the message presenter, portal info and
// key store reads. The state outlives a single test, so the fixture's TearDown empties what most
// tests touch. The backup routine, the log settings and the registry folder variable are not
// covered there; the tests that set them put them back themselves.
class FrameTest : public ::testing::Test {
protected:
    // Runs also after a failed ASSERT has left a test early, so leftover records or hooks cannot
    // change the result of the next test.
    void TearDown() override {
        basalt::ClearSubAppInfos();
        basalt::SetCurSubAppCode("");
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetFunctionRunner({});
        basalt::SetMessagePresenter({});
        basalt::SetMainFrameHandle(0);
        basalt::SetCurParentForm(0);
    }
};

// The application window is the main window; module forms open under the
// container's host form once the shell named it, under the main window before.
TEST_F(FrameTest, ApplicationWindowAndParentFormFollowTheShell) {
    EXPECT_EQ(basalt::GetAppHandle(), 0u);
    basalt::SetMainFrameHandle(41);
    EXPECT_EQ(basalt::GetAppHandle(), 41u);
    // No parent form is set yet (0), so the main window's 41 is given; once 57 is set, only the
    // parent form changes.
    EXPECT_EQ(basalt::GetCurParentForm(), 41u);
    basalt::SetCurParentForm(57);
    EXPECT_EQ(basalt::GetCurParentForm(), 57u);
    EXPECT_EQ(basalt::GetAppHandle(), 41u);
}

TEST_F(FrameTest, SubAppRecordsFindModulesByPathOrFileName) {
    basalt::SubAppInfo info;
    info.appCode = "A1001";
    info.appName = "扣缴";
    // The two entries differ in kind: M1 is configured as a bare file name and matches in whatever
    // folder the file lies, M2 as a full path.
    info.modules = {{"M1", "Pierdeck.dll", ""}, {"M2", "/opt/corvane/AppComs/A1001/Sheafview.so", ""}};
    basalt::RegisterSubAppInfo(std::move(info));

    // Application codes are compared without regard to case. The record also carries a dataVO,
    // although none was given at registration.
    auto* rec = basalt::GetpSubAppInfo("a1001");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->appName, "扣缴");
    ASSERT_NE(rec->dataVO, nullptr);
    EXPECT_EQ(basalt::GetpSubAppInfo("B2"), nullptr);

    auto* m = basalt::GetSubAppMoudleByPath("/somewhere/else/PIERDECK.DLL");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->moduleCode, "M1");
    // The module names its owner, which the initialiser above does not mention: registration fills
    // it in.
    EXPECT_EQ(m->appCode, "A1001");
    // Only the case of the file name differs from the configured path, and that still counts as a
    // whole match.
    m = basalt::GetSubAppMoudleByPath("/opt/corvane/AppComs/A1001/sheafview.so");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->moduleCode, "M2");
    EXPECT_EQ(basalt::GetSubAppMoudleByPath("/other/Sheafview.so"), nullptr) << "a configured path must match whole";
    EXPECT_EQ(basalt::GetSubAppMoudleByPath(""), nullptr);

    std::string code;
    // No current code is reported by the return value, not by an empty text alone.
    EXPECT_FALSE(basalt::GetCurSubAppCode(code));
    basalt::SetCurSubAppCode("A1001");
    EXPECT_TRUE(basalt::GetCurSubAppCode(code));
    EXPECT_EQ(code, "A1001");
}

TEST_F(FrameTest, FunctionsRunOnlyThroughTheInstalledRunner) {
    char buf[64] = "a=1;";
    // Without a runner the two calls fail in their own ways: ExecuteFunc gives false,
    // ExecuteFuncEx gives -1, since 0 is its success value.
    EXPECT_FALSE(basalt::ExecuteFunc(nullptr, "F01", buf, sizeof buf));
    EXPECT_EQ(basalt::ExecuteFuncEx("Mod", "F01", buf, sizeof buf), -1);
    basalt::SetFunctionRunner({
        [](void*, const std::string& code, char* b, size_t n) {
            // The buffer is used both ways: it brings the parameters in and the result overwrites
            // them, cut to the n bytes the caller stated.
            std::snprintf(b, n, "ran=%s;", code.c_str());
            return true;
        },
        [](const std::string& mod, const std::string&, char*, size_t) { return mod == "Mod" ? 0 : 5; },
        {},
    });
    EXPECT_TRUE(basalt::ExecuteFunc(nullptr, "F01", buf, sizeof buf));
    EXPECT_STREQ(buf, "ran=F01;");
    // The runner's own number comes back unchanged; a module other than "Mod" would have given 5.
    EXPECT_EQ(basalt::ExecuteFuncEx("Mod", "F01", buf, sizeof buf), 0);
}

TEST_F(FrameTest, AutoBackupSettingsGoOnlyThroughTheInstalledRoutine) {
    // Nothing installed: the settings are not applied, and it is not
    // claimed that they were.
    EXPECT_FALSE(basalt::SetAutoDBSaveRestoreEx("Enable=1;"));
    std::vector<std::string> seen;
    bool save = true;
    // The routine holds references to seen and save, so it has to be removed before this test
    // ends.
    basalt::SetAutoDBSaveRestoreRoutine([&](const std::string& params, std::string& message) {
        seen.push_back(params);
        if (!save) message = "保存失败";
        return save;
    });
    EXPECT_TRUE(basalt::SetAutoDBSaveRestoreEx("Enable=1;SaveLastCnt=10;"));
    save = false;
    EXPECT_FALSE(basalt::SetAutoDBSaveRestoreEx("Enable=0;"));
    // The refused call is in the list too: the routine was asked both times with the text
    // unchanged, and false is its own answer.
    EXPECT_EQ(seen, (std::vector<std::string>{"Enable=1;SaveLastCnt=10;", "Enable=0;"}));
    basalt::SetAutoDBSaveRestoreRoutine({});
    EXPECT_FALSE(basalt::SetAutoDBSaveRestoreEx("Enable=1;"));
}

TEST_F(FrameTest, DefaultButtonFollowsTheDefaultButtonBits) {
    struct Case { int style; int button; };
    // The low four bits name the button set, 0x100 and 0x200 the second or third button as
    // default. 0x103 is Yes/No/Cancel with the second, so No (7); 0x203 takes the third, Cancel
    // (2); 0x202 is Abort/Retry/Ignore with the third, Ignore (5).
    const Case cases[] = {
        {0, 1}, {1, 1}, {0x101, 2}, {3, 6}, {0x103, 7}, {0x203, 2}, {4, 6}, {0x104, 7}, {5, 4}, {2, 3}, {0x202, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(basalt::DefaultButtonOfStyle(c.style), c.button) << c.style;
}

// Nobody can be asked without a presenter: a question must not be taken as
// confirmed, whatever its default button, and the log says it was not asked.
TEST_F(FrameTest, WithoutPresenterAQuestionAnswersTheSafeChoiceAndIsLogged) {
    testkit::ScratchDir logs;
    // The log has to point at the scratch folder before the first unanswered question, or the
    // lines looked for below would land elsewhere.
    winsys::SetLogFolder(logs.str());
    winsys::SetLogName("frame_test");
    struct Case { int style; int answer; };
    // The last two are edge cases: 0x201 asks for a third button that OK/Cancel does not have and
    // still gives Cancel, and 0x0F is no known button set and gives 1.
    const Case cases[] = {
        {0x00, 1},          // MB_OK: nothing to choose
        {0x01, 2},          // MB_OKCANCEL -> Cancel
        {0x02, 3},          // MB_ABORTRETRYIGNORE -> Abort
        {0x03, 2},          // MB_YESNOCANCEL -> Cancel
        {0x04, 7},          // MB_YESNO -> No
        {0x24, 7},          // with the question icon
        {0x104, 7},         // default button No
        {0x05, 2},          // MB_RETRYCANCEL -> Cancel
        {0x201, 2}, {0x0F, 1},
    };
    EXPECT_FALSE(basalt::HasMessagePresenter());
    for (const auto& c : cases) {
        // Both calls are checked against the same number, so the answer given to a caller cannot
        // drift from the rule.
        EXPECT_EQ(basalt::SafeButtonOfStyle(c.style), c.answer) << c.style;
        EXPECT_EQ(basalt::InforMsgA(104013, "A1", "op9", c.style), c.answer) << c.style;
    }
    const std::string log = testkit::ScratchDir::read(winsys::LogFilePath("frame_test"));
    EXPECT_NE(log.find("[Basalt.InforMsgA]无法询问用户"), std::string::npos) << log;
    EXPECT_NE(log.find("[104013]"), std::string::npos) << log;
    winsys::SetLogName("Corvane");
    winsys::SetLogFolder("");
}

TEST_F(FrameTest, PresenterAnswersAndTextsUntilItIsTakenBack) {
    // Only the addresses of these two matter: they serve as tokens telling one presenter's owner
    // from another.
    int owner = 0, other = 0;
    basalt::SetMessagePresenter({[](int, const std::string&, const std::string&, int) { return 6; },
                                 [](int n, const std::string& app, const std::string&, int) {
                                     return app + ":" + std::to_string(n);
                                 },
                                 &owner});
    EXPECT_TRUE(basalt::HasMessagePresenter());
    EXPECT_EQ(basalt::InforMsgA(1, "A1", "", 4), 6);
    EXPECT_EQ(basalt::GetMsgA(7, "A1", "", 0), "A1:7");
    // A stranger's token or null is refused and leaves the presenter in place, as the answer 6 two
    // lines on shows.
    EXPECT_FALSE(basalt::TakeBackMessagePresenter(&other));
    EXPECT_FALSE(basalt::TakeBackMessagePresenter(nullptr));
    EXPECT_EQ(basalt::InforMsgA(1, "A1", "", 4), 6);
    EXPECT_TRUE(basalt::TakeBackMessagePresenter(&owner));
    EXPECT_FALSE(basalt::HasMessagePresenter());
    // With the presenter gone, Yes/No falls back to No (7) again.
    EXPECT_EQ(basalt::InforMsgA(1, "A1", "", 4), 7);
}

TEST_F(FrameTest, ReadRegValueStrReadsTheKeyStoreWithDefault) {
    testkit::ScratchDir dir;
    ::setenv("CORVANE_REGISTRY_DIR", dir.file("reg").c_str(), 1);
    winsys::keystore::WriteString(winsys::Hive::CurrentUser, "Software\\Corvane\\vmbo2.0", "InstalledPath", "/opt/x/");
    winsys::keystore::WriteInteger(winsys::Hive::CurrentUser, "Software\\Corvane\\vmbo2.0", "Count", 12);
    std::string v;
    // Both the key path and the value name are found whatever their case.
    EXPECT_TRUE(basalt::ReadRegValueStr("software\\corvane\\VMBO2.0", winsys::Hive::CurrentUser, "installedpath", v, "d"));
    EXPECT_EQ(v, "/opt/x/");
    // A value stored as an integer is read back as decimal text.
    EXPECT_TRUE(basalt::ReadRegValueStr("Software\\Corvane\\vmbo2.0", winsys::Hive::CurrentUser, "Count", v, "d"));
    EXPECT_EQ(v, "12");
    // The hives are separate. A miss returns false and still writes the default, replacing the
    // "12" left in v.
    EXPECT_FALSE(basalt::ReadRegValueStr("Software\\Corvane\\vmbo2.0", winsys::Hive::LocalMachine, "Count", v, "d"));
    EXPECT_EQ(v, "d");
    ::unsetenv("CORVANE_REGISTRY_DIR");
}

TEST_F(FrameTest, MainFrameHandleAndMicroPortal) {
    EXPECT_EQ(basalt::GetMainFrameHandle(), 0u);
    basalt::SetMainFrameHandle(0x10004);
    EXPECT_EQ(basalt::GetMainFrameHandle(), 0x10004u);
    // Null stands for no portal info, so callers have to test the pointer before using it.
    EXPECT_EQ(basalt::GetMicroPortalInfo(), nullptr);
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"07620100010000", "X", "A01"});
    ASSERT_NE(basalt::GetMicroPortalInfo(), nullptr);
    EXPECT_EQ(basalt::GetMicroPortalInfo()->appCode, "A01");
}

}  // namespace
