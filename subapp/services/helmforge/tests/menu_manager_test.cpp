// The menu manager reached by GUID: the single-company and agency edition
// rules, hiding and showing single menus, the function codes, and the menus
// refused in declaration-only mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "contracts/services/menu_manager.h"
#include "platform/basalt/process_data.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"

namespace {

using mgrtest::ManagersTest;

class MenuManager : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        basalt::GetCompanyInfoVO()->setStringParameter("XZQHDM", "310115");
    }
    static bool Has(const std::vector<std::string>& list, const std::string& code) {
        return std::find(list.begin(), list.end(), code) != list.end();
    }
    std::string X(const std::string& menu) { return "57" + menu; }
};

TEST_F(MenuManager, SingleCompanyEditionSortsMenusByConfigurationAndRegion) {
    auto sys = globalvars::GetSysConfig();
    struct Case {
        const char* menu;   // without the sub-application's code; "93…" taken as it stands
        bool shown;
    };
    auto run = [&](int payType, std::initializer_list<Case> cases) {
        sys->SetPayType(payType);
        portal->menus.clear();
        for (auto& c : cases) portal->menus.push_back(c.menu[0] == '9' ? std::string(c.menu) : X(c.menu));
        portal->states.clear();
        auto m = Create<svc::IMenuManager>();
        ASSERT_EQ(m->SetMenusState("00"), 0) << m->GetLastError()->GetErrorMsg();
        for (auto& c : cases) {
            std::string code = c.menu[0] == '9' ? std::string(c.menu) : X(c.menu);
            EXPECT_EQ(Has(m->GetShowMenus(), code), c.shown) << code << " pay type " << payType;
            EXPECT_EQ(Has(m->GetHideMenus(), code), !c.shown) << code << " pay type " << payType;
        }
        ASSERT_EQ(portal->states.size(), 2u);
        EXPECT_EQ(portal->states[0].second, 1);
        EXPECT_EQ(portal->states[1].second, 0);
        std::string shown;
        for (auto& code : m->GetShowMenus()) shown += (shown.empty() ? "" : ",") + code;
        EXPECT_EQ(portal->states[0].first, shown);
    };
    run(1, {{"104-03-00-00-00", false},
            {"104-03-01-00-00", false},
            {"104-01-01-00-00", true},
            {"107-00-00-00-00", false},
            {"101-01-00-00-00", true},
            {"101-01-00-00-01", false},
            {"110-02-00-00-00", false},
            {"101-02-05-01-00", false},
            {"105-09-00-00-00", false},
            {"101-03-05-00-00", true},
            {"104-04-03-00-00", false},
            {"104-04-00-00-00", false},
            {"93108-08-00-00-00", false}});
    run(2, {{"104-03-00-00-00", true}, {"104-01-01-00-00", false}, {"101-01-00-00-00", true}});
    run(3, {{"104-04-00-00-00", true}, {"104-04-01-00-00", true}, {"104-03-00-00-00", false}});
}

TEST_F(MenuManager, SingleCompanyRulesReadTheAgentAndItsPayModel) {
    auto agent = SetAgent(7, "91310000MA1TEST07");
    agent->SetSFZDGS(true);
    globalvars::GetSysConfig()->SetPayType(3);
    globalvars::GetUserConfig()->WriteUserValue("91310000MA1TEST07", "PayTaxModel", "YHD");
    portal->menus = {X("101-02-05-01-00"), X("104-04-01-00-00"), X("104-04-03-00-00")};
    auto m = Create<svc::IMenuManager>();
    ASSERT_EQ(m->SetMenusState("00"), 0);
    EXPECT_TRUE(Has(m->GetShowMenus(), X("101-02-05-01-00")));
    EXPECT_TRUE(Has(m->GetHideMenus(), X("104-04-01-00-00")));
    EXPECT_TRUE(Has(m->GetShowMenus(), X("104-04-03-00-00")));
}

TEST_F(MenuManager, AgencyEditionShowsOnlyItsOwnMenus) {
    portal->menus = {X("101-01-00-00-99"), X("101-02-01-00-99"), X("101-02-01-00-00"), X("101-01-00-00-00"),
                     X("105-01-00-00-99"), "93108-08-00-00-00"};
    globalvars::GetUserConfig()->SetHideMenus(X("199-00-00-00-99"));
    auto m = Create<svc::IMenuManager>();
    ASSERT_EQ(m->SetMenusState("99"), 0);
    EXPECT_EQ(m->GetShowMenus(), (std::vector<std::string>{X("101-01-00-00-99"), X("105-01-00-00-99")}));
    for (auto* hidden : {"101-02-01-00-99", "101-02-01-00-00", "101-01-00-00-00", "199-00-00-00-99"})
        EXPECT_TRUE(Has(m->GetHideMenus(), X(hidden))) << hidden;
    EXPECT_TRUE(Has(m->GetHideMenus(), "93108-08-00-00-00"));
    EXPECT_EQ(m->SetMenusState("42"), -1);
}

TEST_F(MenuManager, HidingTwiceKeepsOneEntryAndShowingResendsTheLists) {
    portal->menus = {X("101-01-00-00-00"), X("101-02-00-00-00"), X("103-01-00-00-00")};
    auto m = Create<svc::IMenuManager>();
    ASSERT_EQ(m->Init(), 0);
    EXPECT_EQ(m->GetAllMenus().size(), 3u);
    ASSERT_EQ(m->HideMenu(X("101-02-00-00-00")), 0);
    ASSERT_EQ(m->HideMenu(X("101-02-00-00-00")), 0);
    EXPECT_EQ(m->GetHideMenus(), std::vector<std::string>{X("101-02-00-00-00")});
    EXPECT_EQ(m->GetShowMenus(), (std::vector<std::string>{X("101-01-00-00-00"), X("103-01-00-00-00")}));
    portal->states.clear();
    ASSERT_EQ(m->ShowMenu(X("103-01-00-00-00")), 0);   // not hidden: only resent
    ASSERT_EQ(portal->states.size(), 2u);
    EXPECT_EQ(portal->states[0], std::make_pair(X("101-01-00-00-00") + "," + X("103-01-00-00-00"), 1));
    EXPECT_EQ(portal->states[1], std::make_pair(X("101-02-00-00-00"), 0));
    ASSERT_EQ(m->ShowMenu(X("101-02-00-00-00")), 0);
    EXPECT_TRUE(m->GetHideMenus().empty());
    EXPECT_EQ(m->GetShowMenus().size(), 3u);
}

TEST_F(MenuManager, FunctionCodesOfTheReaders) {
    auto m = Create<svc::IMenuManager>();
    struct Case {
        int slot;
        std::string code;
    } cases[] = {
        {13, X("101-01-00-00-00")}, {18, X("101-02-01-00-00")}, {50, X("101-02-01-11-15")},
        {51, ""},                   {62, ""},                   {77, ""},
        {80, X("101-02-01-11-16")}, {81, ""},
        {64, X("101-03-00-00-00") + "," + X("101-03-01-00-00") + "," + X("101-03-02-00-00") + "," +
                 X("101-03-03-00-00") + "," + X("101-03-04-00-00")},
    };
    for (auto& c : cases) EXPECT_EQ(m->GetMenuFuncCode(c.slot), c.code) << c.slot;
    EXPECT_EQ(m->StripFuncCodePrefix(m->MakeFuncCode("101-02-01-00-00")), "101-02-01-00-00");
    EXPECT_EQ(m->StripFuncCodePrefix("57101-57-00"), "101--00");
}

TEST_F(MenuManager, DeclarationOnlyModeRefusesEditingMenusWhileTheHomePageIsOpen) {
    auto m = Create<svc::IMenuManager>();
    globalvars::GetSysConfig()->SetSBMS(1);
    struct Case {
        bool homeOpen;
        std::string params;
        bool use;
    } cases[] = {
        {true, "funccode=" + X("101-03-02-00-00") + ";", true},
        {true, "funccode=" + X("103-02-00-00-00") + ";", true},
        {true, "funccode=" + X("101-02-01-00-00") + ";", false},
        {true, "other=1;", true},
        {false, "funccode=" + X("101-02-01-00-00") + ";", true},
    };
    for (auto& c : cases) {
        portal->nsglOpen = c.homeOpen;
        EXPECT_EQ(m->IsMenuUse(c.params), c.use) << c.params;
    }
    globalvars::GetSysConfig()->SetSBMS(0);
    portal->nsglOpen = true;
    EXPECT_TRUE(m->IsMenuUse("funccode=" + X("101-02-01-00-00") + ";"));
}

}  // namespace
