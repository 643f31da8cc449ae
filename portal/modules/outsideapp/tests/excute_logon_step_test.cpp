// The login script on a desktop of made-up windows: class patterns, where a
// step finds its window (depth, place, enumeration, text), how each way of
// entry types and checks, the list choice, and whole runs: a login that
// ends with its window gone, a step that cannot be done starting the run
// over, and a program that already runs getting one try. The password
// shows up in no log line.
#include "portal/modules/outsideapp/excute_logon_step.h"

#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/outsideapp/tests/fake_desktop.h"
#include "portal/modules/outsideapp/tests/search_log.h"

namespace {

using deskwin::WindowId;
using keelhub::TLogonScript;
using keelhub::TSysLoginStep;
using outsidetest::Occurrences;
using outsidetest::SearchLog;

constexpr const char* kScriptPassword = "Pw'7#secret";

TSysLoginStep ScriptStep(uint16_t cmd, const std::string& winname, const std::string& classname,
                   const std::string& chwndclass = {}, uint16_t index = 1, uint8_t depth = 1, int inputType = 2) {
    TSysLoginStep s;
    s.cmdidex = cmd;
    s.winname = winname;
    s.classname = classname;
    s.chwndclass = chwndclass;
    s.chwndclassindex = index;
    s.chwnddepth = depth;
    s.inputType = inputType;
    s.delay = 100;
    return s;
}

class LogonScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        config_.apppartname = "记账";
        user_.A3RD_DM = "u01";
        user_.A3RD_MC = "会计";
        user_.A3RD_PWD = kScriptPassword;
        // The login window: a panel with two fields and a button, and a
        // third field of its own.
        top_ = state_->Add(0, "TfrmLogin", "用户登录");
        panel_ = state_->Add(top_, "TPanel", "");
        user_field_ = state_->Add(panel_, "TEdit", "");
        password_field_ = state_->Add(panel_, "TEdit", "");
        button_ = state_->Add(panel_, "TButton", "确定");
        other_field_ = state_->Add(top_, "TEdit", "");
    }
    std::unique_ptr<TLogonScript> Script(bool alreadyRan = true) {
        auto script = std::make_unique<TLogonScript>(config_, user_, alreadyRan);
        script->Attach(desktop_);
        return script;
    }
    size_t CallsOf(const std::string& call) {
        const auto calls = state_->Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    testkit::ScratchDir dir_;
    keelhub::T3rdPartConfig config_;
    keelhub::TUserLoginparms user_;
    std::shared_ptr<outsidetest::FakeDesktopState> state_ = std::make_shared<outsidetest::FakeDesktopState>();
    outsidetest::FakeDesktop desktop_{state_};
    WindowId top_ = 0, panel_ = 0, user_field_ = 0, password_field_ = 0, button_ = 0, other_field_ = 0;
};

TEST(ClassPattern, PercentSignsAskForTheEndTheStartOrAnyPlace) {
    struct Case {
        const char* className;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"TEdit", "edit", true},   {"Edit", "edit", true},    {"TEdit", "%edit", true}, {"EditX", "%edit", false},
        {"EditX", "edit%", true},  {"TEdit", "edit%", false}, {"TEdit", "%dit%", true}, {"EditX", "%dit%", true},
        {"TEdit", "", false},      {"TEdit", "  ", false},    {" TEDIT ", " Edit ", true}, {"TMemo", "edit", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keelhub::ClassMatches(c.className, c.pattern), c.matches) << c.className << " ~ " << c.pattern;
}

TEST_F(LogonScriptTest, AStepFindsItsWindowByDepthPlaceEnumerationOrText) {
    struct Case {
        const char* what;
        TSysLoginStep step;
        WindowId expected;
    } cases[] = {
        {"no child class: the top-level window", ScriptStep(1, "用户登录", "TfrmLogin"), top_},
        {"one level down, the first field", ScriptStep(1, "用户登录", "TfrmLogin", "TEdit", 1, 1), other_field_},
        {"two levels down, the second field", ScriptStep(1, "用户登录", "TfrmLogin", "TEdit", 2, 2), password_field_},
        {"all descendants, the second field", ScriptStep(1, "用户登录", "TfrmLogin", "%edit", 2, 100), password_field_},
        {"all descendants, the third field", ScriptStep(1, "用户登录", "TfrmLogin", "%edit", 3, 100), other_field_},
        {"no class fits: by text", [] {
             TSysLoginStep s = ScriptStep(10, "用户登录", "TfrmLogin", "TCheckBox", 1, 2);
             s.chwndcap = "确定";
             return s;
         }(), button_},
        {"no class fits and no text asked: none", ScriptStep(10, "用户登录", "TfrmLogin", "TCheckBox", 1, 2), 0},
        {"top-level window by class pattern alone", ScriptStep(1, "", "%login", "TEdit", 1, 2), user_field_},
        {"another caption, the class fits: by the class", ScriptStep(1, "登录", "TfrmLogin"), top_},
        {"a caption that no window has, no class", ScriptStep(1, "登录", ""), 0},
    };
    auto script = Script();
    for (const Case& c : cases) EXPECT_EQ(script->FindTarget(c.step, 0).target, c.expected) << c.what;
}

TEST_F(LogonScriptTest, EachWayOfEntryEmptiesTheFieldTypesAndPressesReturnOrNot) {
    struct Case {
        int inputType;
        bool typed, returnKey;
    } cases[] = {{1, true, true}, {2, true, false}, {3, true, true}, {4, true, false}, {7, false, false}};
    for (const Case& c : cases) {
        state_->calls.clear();
        state_->Find(user_field_)->typed = "old";
        EXPECT_TRUE(Script()->EnterText(user_field_, "u01", c.inputType)) << c.inputType;
        const std::string id = std::to_string(user_field_);
        EXPECT_EQ(state_->Typed(user_field_), c.typed ? "u01" : "old") << c.inputType;
        EXPECT_EQ(CallsOf("key " + id + " Delete"), c.typed ? 50u : 0u);
        EXPECT_EQ(CallsOf("key " + id + " BackSpace"), c.typed ? 50u : 0u);
        EXPECT_EQ(CallsOf("key " + id + " Return"), c.returnKey ? 1u : 0u) << c.inputType;
    }
}

TEST_F(LogonScriptTest, AFieldThatShowsOtherTextThanTypedFailsTheEntry) {
    state_->Find(user_field_)->text = "别人";
    EXPECT_FALSE(Script()->EnterText(user_field_, "u01", 2));
    EXPECT_NE(SearchLog().find("HD=" + std::to_string(user_field_) + " 数据错误！"), std::string::npos);
    // A field that shows what it took passes, one that shows nothing too.
    state_->Find(user_field_)->echoes = true;
    EXPECT_TRUE(Script()->EnterText(user_field_, "u01", 2));
    EXPECT_TRUE(Script()->EnterText(password_field_, kScriptPassword, 2));
    state_->Find(password_field_)->visible = false;
    EXPECT_FALSE(Script()->EnterText(password_field_, kScriptPassword, 2));
}

TEST_F(LogonScriptTest, AListIsWalkedDownToTheEntryAndGivenUpWhenItStopsChanging) {
    const std::vector<std::string> entries = {"北京", "上海", "深圳"};
    const WindowId list = state_->Add(top_, "TComboBox", "");
    int at = 1;
    state_->Find(list)->text = entries[1];
    state_->onInput = [&](outsidetest::FakeDesktopState& s, WindowId w, const std::string& call) {
        if (w != list) return;
        if (call.ends_with(" Up")) at = std::max(0, at - 1);
        if (call.ends_with(" Down")) at = std::min(2, at + 1);
        s.Find(list)->text = entries[static_cast<size_t>(at)];
    };
    EXPECT_TRUE(Script()->EnterText(list, "上海", 5));
    EXPECT_EQ(desktop_.Text(list), "上海");
    EXPECT_EQ(SearchLog().find(" BREAK"), std::string::npos);

    state_->calls.clear();
    Script()->EnterText(list, "广州", 5);
    EXPECT_EQ(desktop_.Text(list), "深圳");
    EXPECT_NE(SearchLog().find(" BREAK"), std::string::npos);
    EXPECT_LT(CallsOf("key " + std::to_string(list) + " Down"), 10u) << "stops soon after the last entry";
}

TEST_F(LogonScriptTest, ALoginRunTypesTheUserAndPasswordClicksAndEndsWhenTheWindowGoes) {
    config_.loginSteps = {ScriptStep(1, "用户登录", "TfrmLogin", "TEdit", 1, 2), ScriptStep(3, "用户登录", "TfrmLogin", "TEdit", 2, 2),
                          ScriptStep(0, "", ""), ScriptStep(10, "用户登录", "TfrmLogin", "TButton", 1, 2)};
    // The login button closes the login window.
    state_->onInput = [&](outsidetest::FakeDesktopState& s, WindowId w, const std::string& call) {
        if (w == button_ && call.rfind("click", 0) == 0) s.Remove(top_);
    };
    auto script = Script(false);
    script->Run("0000ABCD");
    EXPECT_EQ(state_->Typed(user_field_), "u01");
    EXPECT_EQ(state_->Typed(password_field_), kScriptPassword);
    EXPECT_EQ(CallsOf("click " + std::to_string(button_) + " 0 0"), 1u);
    const std::string log = SearchLog();
    EXPECT_NE(log.find("当前应用:记账[0000ABCD]步数:4"), std::string::npos) << log;
    EXPECT_NE(log.find("记账[0000ABCD] 当前:1---------------------------- IN"), std::string::npos);
    EXPECT_NE(log.find("记账[0000ABCD]-> OK"), std::string::npos) << log;
    EXPECT_NE(log.find("记账[0000ABCD]->结束执行"), std::string::npos);
    EXPECT_EQ(log.find("需要重新再来"), std::string::npos);
    EXPECT_EQ(log.find(kScriptPassword), std::string::npos);
}

TEST_F(LogonScriptTest, AStepThatCannotBeDoneStartsTheRunOverOnEachTry) {
    config_.loginSteps = {ScriptStep(0, "用户登录", "TfrmLogin")};
    Script(false)->Run("1");
    const std::string log = SearchLog();
    EXPECT_EQ(Occurrences(log, "需要重新再来"), 3u) << log;
    EXPECT_NE(log.find("记账[1] iTryCnt=3/3"), std::string::npos);
    EXPECT_EQ(log.find("-> OK"), std::string::npos);
}

TEST_F(LogonScriptTest, AProgramThatAlreadyRanGetsOneTryAndAStepWithoutWindowIsSkipped) {
    config_.loginSteps = {ScriptStep(3, "", ""), ScriptStep(1, "主界面", "TfrmMain")};
    Script(true)->Run("2");
    const std::string log = SearchLog();
    EXPECT_NE(log.find("记账[2] 当前:1 NoFound"), std::string::npos) << log;
    EXPECT_NE(log.find("记账[2] iTryCnt=1/1"), std::string::npos);
    EXPECT_EQ(log.find("当前:2"), std::string::npos);
    EXPECT_TRUE(state_->Calls().empty()) << "nothing typed anywhere";
}

}  // namespace
