// The company part's entries: the company login at start in every mode, the
// caller's string answered key by key, the edition switch tool, and the
// exports as the shipped module answers into its callers' buffers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "contracts/values/func_params.h"
#include "platform/winsys/window.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/views/rosterdeck/company_part_entry.h"
#include "subapp/views/rosterdeck/exports.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

using CompanyPartEntry = RosterFixture;
using RosterdeckExports = RosterFixture;

// Runs the company start, the company list and the login callback by direct calls, then the
// module's exports through a loaded library. A test sets configuration and scripted platform
// answers, calls an entry, and reads back the answer string, the messages shown, the global
// company record or the codes posted to a main view window. Two suite names share one fixture, and
// tables whose rows must not affect one another rebuild it per row. The export tests pass
// caller-owned buffers with guard bytes behind them, so a write past the agreed size shows up.
constexpr const char* kCode = "91440300RRRR0021";

// The modes a start can run in: the portal-login mode (system
// configuration) and the tax-management mode (the platform's run mode 97).
struct Mode {
    const char* name;
    bool ledgerdock, taxManagement;
};
// The full cross of the two switches, so a rule that holds for one mode but breaks when both are
// on is caught as well.
constexpr Mode kModes[] = {
    {"neither mode", false, false},
    {"portal-login mode", true, false},
    {"tax-management mode", false, true},
    {"both modes", true, true},
};

TEST_F(CompanyPartEntry, FailedSystemLoginAnswersFalseWithReturnCodeAndKeepsEveryOtherKeyInEveryMode) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        // The framework sets the fixture up once per test, not per row. Rebuilding it by hand
        // keeps messages, configuration and login state of one mode out of the next; the last
        // teardown is left to the framework.
        TearDown();
        SetUp();
        SetSysConfig("IsLogInByLedgerdock", m.ledgerdock ? "1" : "0");
        Answer("GetRunMode", m.taxManagement ? "97" : "");
        // No company anywhere: the portal names none and the database holds
        // none, and no registration view is offered, so the login fails.
        std::string in = "A=1;ExecuteType=1;QYMC=甲&eq%乙;Z=;";
        // In the input, &eq% is the escaped form of an equals sign inside a value. Unescaped, the
        // sign could not be told from the one between key and value.
        std::string out = rosterdeck::RunInitSubAppCM(in);

        EXPECT_EQ(portal::GetFuncParamsValue(out, "ExecuteRet"), "False") << out;
        EXPECT_EQ(portal::GetFuncParamsValue(out, "returncode"), "1") << out;
        EXPECT_EQ(portal::GetFuncParamsValue(out, "A"), "1");
        EXPECT_EQ(portal::GetFuncParamsValue(out, "ExecuteType"), "1");
        // Reading the key undoes the escape: 甲&eq%乙 comes back as 甲=乙.
        EXPECT_EQ(portal::GetFuncParamsValue(out, "QYMC"), "甲=乙");
        // rfind with position 0 is a prefix test. It looks at the raw text, so the caller's keys
        // must still stand first, in their order and still escaped; the new keys come after them.
        EXPECT_EQ(out.rfind("A=1;ExecuteType=1;QYMC=甲&eq%乙;", 0), 0u) << out;
        // The service's reason was shown to the clerk.
        EXPECT_FALSE(Messages().empty());
    }
}

TEST_F(CompanyPartEntry, WithoutTheRunFlagInPortalOrTaxModeNothingRunsAndTheAnswerIsTrue) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        SetSysConfig("IsLogInByLedgerdock", m.ledgerdock ? "1" : "0");
        Answer("GetRunMode", m.taxManagement ? "97" : "");
        std::string out = rosterdeck::RunInitSubAppCM("ExecuteType=0;");
        // Worked through the table: the first row has both switches off, so ExecuteType=0 is
        // ignored and the answer is False with returncode 1. The other three rows skip the login
        // and answer True with no returncode key, which reads as an empty string.
        bool skipped = m.ledgerdock || m.taxManagement;
        // Without either mode the flag does not matter and the login runs
        // (and fails here: there is no company).
        EXPECT_EQ(portal::GetFuncParamsValue(out, "ExecuteRet"), skipped ? "True" : "False") << out;
        EXPECT_EQ(portal::GetFuncParamsValue(out, "returncode"), skipped ? "" : "1") << out;
        // A skipped start must also stay silent. The row that runs the login is left out, because
        // its failure may well show a message.
        if (skipped) EXPECT_TRUE(Messages().empty());
    }
}

// The tool is replaced by a small shell script that writes its arguments to a marker file, so the
// marker proves both that it ran and what it was given.
TEST_F(CompanyPartEntry, EditionSwitchToolStartsOnlyWhileTheSwitchIsUnfinished) {
    struct Case {
        const char* name;
        const char* shiftTool;   // ShiftTool.cfg's text; nullptr: no file
        bool started;
    } cases[] = {
        {"switch not finished", "[Record]\r\nShiftFinishDKDJ=0\r\n", true},
        {"mark missing", "[Record]\r\n", true},
        {"no configuration file", nullptr, true},
        {"switch finished", "[Record]\r\nShiftFinishDKDJ=1\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::string dkdj = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetDKDJPath());
        std::string marker = scratch_.file("tool-ran.txt");
        // A marker left from an earlier row would end the wait below at once and would make the
        // last row fail.
        fs::remove(marker);
        std::string tool = dkdj + "Flintmoss.exe";
        {
            // The temporary stream is closed at the semicolon. The script is then complete and no
            // longer open for writing, which matters because a file still open for writing may be
            // refused for execution.
            std::ofstream(tool) << "#!/bin/sh\necho \"$@\" > '" << marker << "'\n";
        }
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        fs::permissions(tool, fs::perms::owner_all);
        // The value of app itself contains an equals sign. The whole rest of the line,
        // orvixswitch_dir=Flintmoss, has to reach the tool as its argument, as the marker's text
        // shows.
        std::ofstream(winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetPath()) + "ESwitch.ini")
            << "[Run]\r\napp=orvixswitch_dir=Flintmoss\r\n";
        // The directory is made in every row, so the row without a configuration file lacks just
        // the file and not its folder.
        fs::create_directories(dkdj + "Flintmoss");
        if (c.shiftTool) std::ofstream(dkdj + "Flintmoss/ShiftTool.cfg") << c.shiftTool;

        std::string out = rosterdeck::RunInitSubAppCM("ExecuteType=1;");
        if (c.started) {
            EXPECT_EQ(portal::GetFuncParamsValue(out, "ExecuteRet"), "True") << out;
            // The tool runs on its own: wait for what it wrote.
            for (int i = 0; i < 300 && testkit::ScratchDir::read(marker).empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(testkit::ScratchDir::read(marker), "orvixswitch_dir=Flintmoss\n");
        } else {
            // The login runs instead (and fails: there is no company).
            EXPECT_EQ(portal::GetFuncParamsValue(out, "ExecuteRet"), "False") << out;
            // There is no event to wait for when nothing should start, so a tool started by
            // mistake gets a moment to leave its marker.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(fs::exists(marker));
        }
    }
}

// Rows differ in run mode and login type alone, and both are set anew each time, so the fixture is
// not rebuilt. Rebuilding could also lose the view handle stored before the loop.
TEST_F(CompanyPartEntry, TheLoginRoutineTellsTheMainViewWhatToDoNext) {
    struct Case {
        const char* name;
        const char* runMode;
        const char* loginType;
        winsys::LPARAM code;
    } cases[] = {
        {"a start by the portal", "", "", 2},
        {"the agency run mode", "93", "", 4},
        {"a ticket login in the agency run mode", "93", "TICKET", 2},
    };
    std::vector<winsys::LPARAM> posted;
    winsys::HWND view = winsys::CreateWindowHandle("Tfrm_MainViewer", "", [&](winsys::HWND, uint32_t msg,
                                                                              winsys::WPARAM, winsys::LPARAM l) {
        // Other messages to the window are ignored here, so just the codes sent under the main
        // view message count.
        if (msg == rosterdeck::kMainViewMessage) posted.push_back(l);
        return winsys::LRESULT(0);
    });
    globalvars::GetSubAppInfo()->SetMainViewHandle(static_cast<uint32_t>(view));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        Answer("GetRunMode", c.runMode);
        Answer("GetLoginType", c.loginType);
        rosterdeck::CompanyLoginCallback();
        // The code is posted and not sent, so the window procedure sees it when the queue is
        // pumped. Comparing before this call would find an empty list.
        winsys::PumpMessages();
        EXPECT_EQ(posted, std::vector<winsys::LPARAM>{c.code});
    }
    // The handle is cleared before the window goes, so the global record never names a destroyed
    // window. The window procedure also refers to the local list above.
    globalvars::GetSubAppInfo()->SetMainViewHandle(0);
    winsys::DestroyWindowHandle(view);
}

TEST_F(CompanyPartEntry, TheCompanyListFromTheMenuLogsIntoThePickedCompanyOrSaysWhyItCannot) {
    // With no company registered yet the list has nothing to offer, so this first call must end in
    // the message alone.
    rosterdeck::RunShowCompMgrCM();
    EXPECT_EQ(Messages(), std::vector<std::string>{"系统异常，请联系服务提供商。"});

    ASSERT_TRUE(RegisterByCode(kCode, "甲乙公司", "10114403000021"));
    QueueHdxx(companytest::Qyxx(kCode, "甲乙公司", "10114403000021"));
    companytest::ScriptedViews views;
    Manager()->SetMutilSelector(&views);
    // Drops the message of the first call; otherwise the check for no messages after the second
    // call would fail.
    if (ui_) ui_->ClearShown();
    rosterdeck::RunShowCompMgrCM();
    EXPECT_EQ(views.selected, 1);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), kCode);
    // The manager was given the address of a local object, so it is taken back before that object
    // goes out of scope.
    Manager()->SetMutilSelector(nullptr);
}

// The shipped module, loaded as Pierdeck and the shell's container load it.
class LoadedRosterdeck {
public:
    // A failed load is reported but does not stop the test here. The handle stays null, Get then
    // answers nullptr, and the caller's ASSERT_TRUE on the function ends the test.
    LoadedRosterdeck() {
        std::string why;
        module_ = winsys::LoadModule(svctest::LaidOutInstallation() + "DKDJ/Rosterdeck.so", &why);
        EXPECT_TRUE(module_) << why;
    }
    // Function pointers taken from Get point into the module, so they must not be called after
    // this object is gone.
    ~LoadedRosterdeck() {
        if (module_) winsys::FreeModule(module_);
    }
    // Fn must be a function pointer type matching the export's real signature; the lookup goes by
    // name, so the compiler cannot check the match.
    template <class Fn>
    Fn Get(const char* name) {
        return module_ ? winsys::GetExportAs<Fn>(module_, name) : nullptr;
    }

private:
    winsys::ModuleHandle module_ = nullptr;
};

// A caller's buffer of `size` bytes with guard bytes after it.
struct GuardedBuffer {
    static constexpr size_t kGuard = 64;
    // The block is filled with the guard byte, then the first size bytes are zeroed and the text
    // is copied in. At most size - 1 characters are taken, so a terminating zero remains; size
    // must therefore be at least 1.
    explicit GuardedBuffer(size_t size, const std::string& text) : size(size), bytes(size + kGuard, '\xAB') {
        std::memset(bytes.data(), 0, size);
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), size - 1));
    }
    char* data() { return bytes.data(); }
    // The search for the end stops at size, so an answer without its zero yields size characters
    // and does not run into the guard.
    std::string Text() const { return std::string(bytes.data(), strnlen(bytes.data(), size)); }
    // Compares the 64 bytes behind the agreed size, which finds writes that overrun by up to that
    // distance.
    bool GuardIntact() const {
        for (size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != '\xAB') return false;
        return true;
    }
    size_t size;
    std::vector<char> bytes;
};

TEST_F(RosterdeckExports, AnswersStayInsideTheAgreedBufferAndAnAnswerThatWouldNotFitIsRefused) {
    LoadedRosterdeck module;
    auto init = module.Get<rosterdeck::TShowInitSubAppCMProc>(rosterdeck::kShowInitSubAppCM);
    auto channel = module.Get<portal::TViewFuncProc>(rosterdeck::kShowCompMgrTL);
    ASSERT_TRUE(init);
    ASSERT_TRUE(channel);
    // Together with ExecuteType=0 this takes the path that skips the login, so the answer is
    // ExecuteRet=True and its length is known in advance.
    SetSysConfig("IsLogInByLedgerdock", "1");

    // ShowInitSubApp_CM's answer adds "ExecuteRet=True" (15 bytes) to
    // "ExecuteType=0;F=<fill>;" (fill + 17); ShowCompMgr_TL's adds
    // "ChannelCanVisible=1" (19) to "F=<fill>;" (fill + 3). With its zero the
    // answer exactly fills the buffer, or needs one byte more.
    struct Case {
        const char* name;
        size_t size;
        size_t fill;
        bool fits;
        bool initExport;
    } cases[] = {
        {"ShowInitSubApp_CM, short answer", 4096, 100, true, true},
        {"ShowInitSubApp_CM, answer fills the buffer", 4096, 4096 - 33, true, true},
        {"ShowInitSubApp_CM, answer one byte too long", 4096, 4096 - 32, false, true},
        {"ShowCompMgr_TL, short answer", 5120, 100, true, false},
        {"ShowCompMgr_TL, answer fills the buffer", 5120, 5120 - 23, true, false},
        {"ShowCompMgr_TL, answer one byte too long", 5120, 5120 - 22, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the second row fill is 4063: 4063 + 17 characters of input, 15 of answer and the
        // zero make 4096. One more x makes 4097 and must be refused.
        std::string in = c.initExport ? "ExecuteType=0;F=" + std::string(c.fill, 'x') + ";"
                                      : "F=" + std::string(c.fill, 'x') + ";";
        GuardedBuffer buf(c.size, in);
        // The input fits in the refused rows too, for example 4064 + 17 = 4081 of 4096 bytes, so
        // it is the added answer that goes over.
        ASSERT_EQ(buf.Text(), in);
        bool answered = c.initExport
                            ? init(0, 0, buf.data(), static_cast<int32_t>(c.size))
                            : channel(0, "", nullptr, 0, nullptr, 0, buf.data(), static_cast<int32_t>(c.size));
        EXPECT_TRUE(buf.GuardIntact());
        EXPECT_EQ(answered, c.fits);
        if (c.fits) {
            EXPECT_EQ(portal::GetFuncParamsValue(buf.Text(), c.initExport ? "ExecuteRet" : "ChannelCanVisible"),
                      c.initExport ? "True" : "1")
                << buf.Text();
            EXPECT_EQ(portal::GetFuncParamsValue(buf.Text(), "F"), std::string(c.fill, 'x'));
        } else {
            // Refused whole: nothing of a cut answer reaches the caller.
            EXPECT_EQ(buf.Text(), "");
        }
    }
}

TEST_F(RosterdeckExports, StartInPortalLoginModeLogsIntoTheSeededCompanyAndTellsTheMainView) {
    ASSERT_TRUE(RegisterByCode(kCode, "甲乙公司", "10114403000021")) << Manager()->GetLastError()->GetErrorMsg();
    QueueHdxx(companytest::Qyxx(kCode, "甲乙公司", "10114403000021"));
    SetSysConfig("IsLogInByLedgerdock", "1");
    platform_->SetPortalCompanies({std::string("QYID=21;QYSBH=") + kCode + ";QYMC=甲乙公司"});
    // Must equal the QYID in the portal's list above, since that is how the current company is
    // found among those the portal names.
    platform_->SetCurrentCompanyId("21");
    // Unlike the callback test, this one keeps the message number as well, so a stray message to
    // the view would also fail the final comparison.
    std::vector<std::pair<uint32_t, winsys::LPARAM>> posted;
    winsys::HWND view = winsys::CreateWindowHandle("Tfrm_MainViewer", "", [&](winsys::HWND, uint32_t msg,
                                                                              winsys::WPARAM, winsys::LPARAM l) {
        posted.emplace_back(msg, l);
        return winsys::LRESULT(0);
    });
    globalvars::GetSubAppInfo()->SetMainViewHandle(static_cast<uint32_t>(view));

    LoadedRosterdeck module;
    auto init = module.Get<rosterdeck::TShowInitSubAppCMProc>(rosterdeck::kShowInitSubAppCM);
    ASSERT_TRUE(init);
    GuardedBuffer buf(rosterdeck::kShowInitSubAppBufferSize, "ExecuteType=1");
    EXPECT_TRUE(init(0, 0, buf.data(), rosterdeck::kShowInitSubAppBufferSize));
    EXPECT_TRUE(buf.GuardIntact());
    // The input has no closing semicolon, so the answer has to add the separator before its own
    // key.
    EXPECT_EQ(buf.Text(), "ExecuteType=1;ExecuteRet=True") << Messages().size();
    // The login ran inside the loaded module, yet its result is read here, so both sides must
    // share the same global company record.
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), kCode);
    winsys::PumpMessages();
    EXPECT_EQ(posted, (std::vector<std::pair<uint32_t, winsys::LPARAM>>{{rosterdeck::kMainViewMessage, 2}}));
    globalvars::GetSubAppInfo()->SetMainViewHandle(0);
    winsys::DestroyWindowHandle(view);
}

}  // namespace
}  // namespace rostertest
