// The host stand-ins of the platform manager and the user-interface service:
// without a script the portal writes this build lacks fail and nothing is
// asked on the user's behalf; with a script tests drive a fake portal and a
// queue of answers, shared by every instance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "contracts/services/class_ref.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/list_service.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/report_printer.h"
#include "contracts/services/text_service.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/service_protocol.h"
#include "contracts/services/ui_question_check.h"
#include "contracts/services/ui_service.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/portal_side.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_script.h"
#include "platform/tollbury/host_table_changes.h"
#include "platform/winsys/paths.h"
#include "platform/tollbury/object.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/window.h"

namespace {

// Loads the built library as a module, creates its platform and user-interface services through
// the exported factory, and checks their answers with and without a script. The fixture loads the
// library and gets the factory before each test, and switches scripting off and unloads it
// afterwards. Platform and UI make a new service object on each call, yet script state is shared
// between those objects. Routines that tests install in basalt are kept outside the services too,
// so the tests remove them again, mostly because the lambdas refer to local variables.
std::string DistDir() {
    const char* d = std::getenv("CORVANE_DIST");
    return d && *d ? d : TOLLBURY_DIST_DIR;
}

class HostStandIns : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        lib_ = winsys::LoadModule(DistDir() + "/DKDJ/Tollbury.so", &err);
        ASSERT_NE(lib_, nullptr) << err;
        auto make = winsys::GetExportAs<svc::protocol::ServiceFactoryFn>(lib_, "ServiceFactory");
        free_ = winsys::GetExportAs<svc::protocol::FreeServiceFactoryFn>(lib_, "FreeServiceFactory");
        ASSERT_TRUE(make && free_);
        make(factory_.put());
        ASSERT_TRUE(factory_);
    }
    void TearDown() override {
        // Scripting is switched off through new service objects, which need the factory, so this
        // comes before the factory is released.
        if (auto s = svc::QueryIntf<tollbury::IPlatformScript>(Platform())) s->SetScripted(false);
        if (auto s = svc::QueryIntf<tollbury::IUIScript>(UI())) s->SetScripted(false);
        // The reference has to go before the library is unloaded, since the factory's code, its
        // Release included, is in that library.
        factory_.reset();
        // Google Test calls TearDown even when SetUp stopped at a failed ASSERT, so the function
        // and the library handle can still be null here.
        if (free_) free_();
        if (lib_) winsys::FreeModule(lib_);
    }
    template <class T>
    svc::Ref<T> Make() {
        svc::Ref<svc::IInterface> obj;
        // The GUID key serves as the service name. No test module has been loaded, so the factory
        // finds the class in its own list.
        if (!factory_->CreateService(svc::GuidKey(T::kIID), T::kIID, obj)) return {};
        return svc::QueryIntf<T>(obj);
    }
    svc::Ref<svc::IPlatformManager> Platform() { return factory_ ? Make<svc::IPlatformManager>() : nullptr; }
    svc::Ref<svc::IUIService> UI() { return factory_ ? Make<svc::IUIService>() : nullptr; }
    svc::Ref<tollbury::IPlatformScript> ScriptedPlatform() {
        auto s = svc::QueryIntf<tollbury::IPlatformScript>(Platform());
        // This switches the shared state, so platform objects made earlier by the same test answer
        // from the script as well.
        if (s) s->SetScripted(true);
        return s;
    }

    void* lib_ = nullptr;
    svc::protocol::FreeServiceFactoryFn free_ = nullptr;
    svc::Ref<svc::IServiceFactory> factory_;
};

// The portal's company switch is the main window's company-context request
// (2304) with the taxpayer number; its answer (0 switched) is the switch's.
// The company's data goes back to the portal through the routines the shell
// installs.
TEST_F(HostStandIns, TheCompanySwitchAsksTheMainWindowAndTheDataGoesToThePortalsWriters) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    std::vector<std::string> requests;
    intptr_t answer = 0;
    winsys::HWND main = winsys::CreateWindowHandle("Tfrm_MainFrame", "", [&](winsys::HWND, uint32_t msg,
                                                                               winsys::WPARAM, winsys::LPARAM l) {
        if (msg != winsys::WM_COPYDATA) return winsys::LRESULT(0);
        auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
        // Any other request number is answered with -1, so a switch sent under a wrong number
        // would fail the first expectation.
        if (cds->dwData != 2304) return winsys::LRESULT(-1);
        requests.emplace_back(static_cast<const char*>(cds->lpData));
        return winsys::LRESULT(answer);
    });
    basalt::SetMainFrameHandle(main);
    EXPECT_EQ(pm->SwitchCompanyContext("91310000MA1TEST07"), 0);
    // The window's lambda holds answer by reference, so this changes its next reply, which the
    // switch has to pass on unchanged.
    answer = -1;
    EXPECT_EQ(pm->SwitchCompanyContext("91310000MA1TEST07"), -1);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(portal::GetFuncParamsValue(requests[0], "Nsrsbh"), "91310000MA1TEST07");
    // An empty number is refused before the window is asked, so the count of requests stays at
    // two.
    EXPECT_EQ(pm->SwitchCompanyContext(""), -1);
    EXPECT_EQ(requests.size(), 2u) << "no number, no request";
    // The handle is withdrawn before the window is destroyed, so that no later switch is sent to a
    // window that is gone.
    basalt::SetMainFrameHandle(0);
    winsys::DestroyWindowHandle(main);
    EXPECT_EQ(pm->SwitchCompanyContext("91310000MA1TEST07"), -1) << "no main window";

    std::vector<std::string> written;
    bool stores = true;
    // Both writers record the call before they answer, so even a refused write leaves its entry in
    // written.
    basalt::SetPortalCompanyWriters(
        {[&](const std::string& key, const std::string& data, std::string&) {
             written.push_back("base|" + key + "|" + data);
             return stores;
         },
         [&](const std::string& key, const std::string& data, std::string& message) {
             written.push_back("tax|" + key + "|" + data);
             message = "refused";
             return stores;
         }});
    EXPECT_TRUE(pm->WriteCompanyBaseData("1001", "QYMC=甲;"));
    EXPECT_TRUE(pm->WriteCompanyTaxOfficeData("1001", "KJYWRMC=甲;"));
    // From here on the tax writer is still called but refuses, and the refusal becomes the
    // method's result. That call is the third entry expected below.
    stores = false;
    EXPECT_FALSE(pm->WriteCompanyTaxOfficeData("1001", "KJYWRMC=甲;"));
    EXPECT_EQ(written, (std::vector<std::string>{"base|1001|QYMC=甲;", "tax|1001|KJYWRMC=甲;", "tax|1001|KJYWRMC=甲;"}));
    // Empty writers bring back the uninstalled state, in which a write reports failure. They also
    // drop the lambdas that refer to this test's locals.
    basalt::SetPortalCompanyWriters({});
    EXPECT_FALSE(pm->WriteCompanyBaseData("1001", "QYMC=甲;"));
}

TEST_F(HostStandIns, UnscriptedPortalWritesFailAndUnbuiltReadsAnswerEmpty) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    // The outputs start with old text so that the checks on qyid and user show a failing call
    // clearing them instead of leaving them as they were.
    std::string qyid = "stale", msg, user = "stale", info = "stale";
    EXPECT_EQ(pm->AddPortalCompany("XZQHDM=3100;", "913100", "913100", qyid), -1);
    EXPECT_EQ(qyid, "");
    EXPECT_EQ(pm->SwitchPortalCompany("913100"), -1);
    EXPECT_EQ(pm->SwitchCompanyContext("913100"), -1);
    // A refused deletion also has to give a reason, which the check on msg covers.
    EXPECT_NE(pm->DeleteCompany("1001", 0, "admin", msg), 0);
    EXPECT_FALSE(msg.empty());
    EXPECT_NE(pm->GetBsyUser(user), 0);
    EXPECT_EQ(user, "");
    EXPECT_NE(pm->GetPortalCompanyInfo("1001", info), 0);
    EXPECT_FALSE(pm->WriteCompanyBaseData("1001", "QYMC=x;"));
    std::vector<std::string> companies;
    EXPECT_FALSE(pm->GetPortalCompanies(companies));
    std::string host, path;
    int port = 0, timeout = 0;
    EXPECT_FALSE(pm->GetAcceptServerAddress("57", host, path, port, timeout));
    svc::ProxySettings proxy;
    EXPECT_FALSE(pm->GetProxySettings(proxy));
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100"), "");
    EXPECT_EQ(pm->GetStartParam("ticket"), "");
}

// In the program the shell installs the portal's company reader and state
// flag in Basalt; the unscripted platform manager answers from them.
TEST_F(HostStandIns, UnscriptedPortalAnswersTheCompaniesAndStateFlagTheShellInstalled) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    // The destructor removes the reader and the flag even when an ASSERT returns early, so later
    // tests start without them.
    struct Restore {
        ~Restore() {
            basalt::SetPortalCompaniesReader({});
            basalt::SetPortalStateFlag(false);
        }
    } restore;
    bool failing = false;
    basalt::SetPortalCompaniesReader([&failing](std::vector<std::string>& companies, std::string& message) {
        if (failing) {
            message = "门户数据库未连接";
            return false;
        }
        companies = {"QYID=3;QYSBH=91110108MA01TEST9X;QYMC=甲公司;", "QYID=4;QYSBH=913100BB;QYMC=乙公司;"};
        return true;
    });
    // The old entry shows that the list is replaced and not appended to: two companies are
    // expected, not three.
    std::vector<std::string> companies{"stale"};
    ASSERT_TRUE(pm->GetPortalCompanies(companies));
    ASSERT_EQ(companies.size(), 2u);
    EXPECT_EQ(portal::GetFuncParamsValue(companies[1], "QYSBH"), "913100BB");
    // The ID comes from the line whose QYSBH matches: 913100BB is in the second line, which has
    // QYID=4.
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100BB"), "4");
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100BB", true), "");   // the company table holds no agencies
    EXPECT_EQ(pm->GetQyidByNsrsbh("NOSUCH"), "");
    failing = true;
    EXPECT_FALSE(pm->GetPortalCompanies(companies));
    // A failed read empties the list, so the two companies of the earlier call are not mistaken
    // for a current answer.
    EXPECT_TRUE(companies.empty());

    EXPECT_FALSE(pm->GetStateFlag());
    basalt::SetPortalStateFlag(true);
    EXPECT_TRUE(pm->GetStateFlag());
    basalt::SetPortalStateFlag(false);
    EXPECT_FALSE(pm->GetStateFlag());
}

// The reminder subscription page unscripted: the shipped template with its
// five places, the portal's taxpayer numbers as the companies value; a
// program without the shell's browser shows no page and says so.
TEST_F(HostStandIns, UnscriptedPortalGivesTheSubscriptionPageAndNeedsTheShellsBrowser) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    struct Restore {
        ~Restore() { basalt::SetPortalCompaniesReader({}); }
    } restore;
    basalt::SetPortalCompaniesReader([](std::vector<std::string>& companies, std::string&) {
        // The second line has no QYSBH and is left out of the joined value, so three companies
        // give two numbers with one comma between them.
        companies = {"QYID=3;QYSBH=91110108MA01TEST9X;QYMC=甲公司;", "QYID=4;QYMC=无税号;", "QYID=5;QYSBH=913100BB;"};
        return true;
    });
    std::string tpl, area, mac, companies;
    ASSERT_TRUE(pm->GetSubscribeParams(tpl, area, mac, companies));
    size_t places = 0;
    // Each search resumes two characters further on, past the "%s" just found, so that each place
    // is counted once.
    for (size_t at = tpl.find("%s"); at != std::string::npos; at = tpl.find("%s", at + 2)) ++places;
    EXPECT_EQ(places, 5u) << tpl;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(tpl.rfind("https://", 0), 0u) << tpl;
    EXPECT_EQ(companies, "91110108MA01TEST9X,913100BB");
    int panel = 0;   // never touched without a browser to show the page in
    EXPECT_FALSE(pm->ShowWebPage(reinterpret_cast<intptr_t>(&panel), "https://p/s", "Title=申报提醒订阅"))
        << "this test program has no browser of the shell";
    // Without a panel handle the page is refused as well.
    EXPECT_FALSE(pm->ShowWebPage(0, "https://p/s", "Title=申报提醒订阅"));
}

// The portal's tax clerks, which the shell serves from its account service:
// the unscripted platform manager reads, adds and rewrites them there, passes
// each answer on, and fails (-1) while the shell has installed nothing.
TEST_F(HostStandIns, UnscriptedPortalKeepsItsTaxClerksWhereTheShellSaid) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    struct Restore {
        ~Restore() { basalt::SetPortalTaxClerks({}); }
    } restore;
    std::vector<std::string> clerks;   // user|mobile|name|userCode|address
    std::string seen;
    basalt::PortalTaxClerks store;
    // Answers 1 when there is no clerk, otherwise 0 with the text before the first "|" as the
    // user.
    store.get = [&](std::string& user) {
        if (clerks.empty()) return 1;
        user = clerks.front().substr(0, clerks.front().find('|'));
        return 0;
    };
    store.add = [&](const std::string& params, const std::string& mobile, const std::string& qyid,
                    const std::string& userCode, const std::string& userName, const std::string& address,
                    std::string& user) {
        // The -4 is returned before anything is stored. It differs from the -1 of a missing store,
        // so the test can tell whose answer came back.
        if (mobile.size() != 11) return -4;
        seen = params + "|" + qyid;
        // The number follows the count of stored clerks, so the first one added becomes U1.
        user = "U" + std::to_string(clerks.size() + 1);
        clerks.push_back(user + "|" + mobile + "|" + userName + "|" + userCode + "|" + address);
        return 0;
    };
    // Replaces the whole entry of a known user, so the new name and address have to arrive too; an
    // unknown user gets -2.
    store.update = [&](const std::string& user, const std::string& mobile, const std::string& name,
                       const std::string& userCode, const std::string& address, const std::string& params) {
        for (auto& c : clerks)
            if (c.starts_with(user + "|")) {
                c = user + "|" + mobile + "|" + name + "|" + userCode + "|" + address;
                seen = params;
                return 0;
            }
        return -2;
    };

    std::string user = "stale", added = "stale";
    EXPECT_NE(pm->GetBsyUser(user), 0);
    // No store is installed yet, so -1 is the platform manager's own answer.
    EXPECT_EQ(pm->UpdatePortalTaxPerson("U1", "13800138000", "张三", "admin", "", "SyncType=2"), -1);
    EXPECT_EQ(pm->AddPortalTaxPerson("SyncType=2", "13800138000", "7", "admin", "张三", "", added), -1);
    EXPECT_EQ(added, "");

    basalt::SetPortalTaxClerks(store);
    // The store is now installed but empty: its answer 1 counts as a failure, and the user's old
    // text is cleared.
    EXPECT_NE(pm->GetBsyUser(user), 0);
    EXPECT_EQ(user, "");
    // This number has ten digits, so the store answers -4 and the list must stay empty.
    EXPECT_EQ(pm->AddPortalTaxPerson("SyncType=2", "1380013800", "7", "admin", "张三", "", added), -4);
    EXPECT_TRUE(clerks.empty());
    ASSERT_EQ(pm->AddPortalTaxPerson("SyncType=2", "13800138000", "7", "admin", "张三", "上海", added), 0);
    EXPECT_EQ(added, "U1");
    // The parameters and the company ID reach the store as separate arguments; the fake joins them
    // with "|".
    EXPECT_EQ(seen, "SyncType=2|7");
    EXPECT_EQ(clerks, std::vector<std::string>{"U1|13800138000|张三|admin|上海"}) << "the address reaches the clerk";
    ASSERT_EQ(pm->GetBsyUser(user), 0);
    EXPECT_EQ(user, "U1");
    EXPECT_EQ(pm->UpdatePortalTaxPerson("U1", "13900139000", "李四", "admin", "北京", "SyncType=2;VerifyMobile=2"), 0);
    EXPECT_EQ(seen, "SyncType=2;VerifyMobile=2");
    EXPECT_EQ(clerks, std::vector<std::string>{"U1|13900139000|李四|admin|北京"});
    // U9 was never added, so the store's own -2 has to come through, not a general -1.
    EXPECT_EQ(pm->UpdatePortalTaxPerson("U9", "13900139000", "李四", "admin", "", ""), -2);
}

// The company caption a sub-application sets goes to the routine the shell
// installed; without one nothing happens but a logged line.
TEST_F(HostStandIns, UnscriptedPortalShowsTheCompanyCaptionWhereTheShellSaid) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    struct Restore {
        ~Restore() { basalt::SetFrameCompanyCaptionRoutine({}); }
    } restore;
    // No routine is installed yet. The call must simply return, and nothing of it may turn up in
    // shown later.
    pm->SetFrameCompanyCaption("甲公司[91110108MA01TEST9X]", 1);
    std::vector<std::string> shown;
    basalt::SetFrameCompanyCaptionRoutine(
        [&](const std::string& caption, int kind) { shown.push_back(std::to_string(kind) + ":" + caption); });
    pm->SetFrameCompanyCaption("甲公司[91110108MA01TEST9X]", 1);
    // Only the second call is expected: the caption set before the routine was installed is not
    // delivered afterwards.
    EXPECT_EQ(shown, std::vector<std::string>{"1:甲公司[91110108MA01TEST9X]"});
}

TEST_F(HostStandIns, ScriptedPortalKeepsItsCompanyListThroughAddSwitchUpdateAndDelete) {
    auto script = ScriptedPlatform();
    ASSERT_TRUE(script);
    // Set through the script object and read below through another platform object, so the list
    // must be common to both.
    script->SetPortalCompanies({"QYID=7;QYSBH=913100AA;QYMC=甲公司;"});
    auto pm = Platform();   // another instance: the script is the process's

    std::string qyid;
    // Added in lower case on purpose: the update further down changes only the letter case of this
    // number.
    ASSERT_EQ(pm->AddPortalCompany("XZQHDM=3100;", "913100bb", "913100bb", qyid), 0);
    EXPECT_FALSE(qyid.empty());
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100bb"), qyid);
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100bb", true), "");   // no agency of that number

    EXPECT_EQ(pm->GetCurrentCompanyCode(), "");
    ASSERT_EQ(pm->SwitchPortalCompany("913100AA"), 0);
    EXPECT_EQ(pm->GetCurrentCompanyCode(), "913100AA");
    EXPECT_EQ(pm->GetCurrentCompanyName(), "甲公司");
    EXPECT_EQ(pm->GetCurrentCompanyId(), "7");
    // A switch to an unknown number fails and must leave the current company as it was.
    EXPECT_EQ(pm->SwitchCompanyContext("NOSUCH"), -1);
    EXPECT_EQ(pm->GetCurrentCompanyCode(), "913100AA");

    // A number in another letter case is changed in place: the ID stays.
    ASSERT_EQ(pm->UpdatePortalCompany(qyid, "QYSBH=913100BB;QYID=999;"), 0);
    // The number now has the new spelling, while the QYID=999 in the update is ignored. The lookup
    // is case-sensitive, so the old spelling no longer finds the company.
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100BB"), qyid);
    EXPECT_EQ(pm->GetQyidByNsrsbh("913100bb"), "");

    std::string msg;
    // Company 7 is the current one, so deleting it also clears the current company code.
    EXPECT_EQ(pm->DeleteCompany("7", 0, "admin", msg), 0);
    EXPECT_EQ(pm->GetCurrentCompanyCode(), "");
    // The second deletion finds nothing and fails, yet it is recorded like the first; the expected
    // calls therefore list it twice.
    EXPECT_NE(pm->DeleteCompany("7", 0, "admin", msg), 0);
    std::vector<std::string> companies;
    ASSERT_TRUE(pm->GetPortalCompanies(companies));
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_NE(companies[0].find("QYSBH=913100BB"), std::string::npos);

    // Calls that change something are recorded with their arguments, failed ones included. The
    // lookups made in between leave no entry.
    std::vector<std::string> expected{"AddPortalCompany|XZQHDM=3100;|913100bb|913100bb",
                                      "SwitchPortalCompany|913100AA",
                                      "SwitchCompanyContext|NOSUCH",
                                      "UpdatePortalCompany|" + qyid + "|QYSBH=913100BB;QYID=999;",
                                      "DeleteCompany|7|0|admin",
                                      "DeleteCompany|7|0|admin"};
    EXPECT_EQ(script->Calls(), expected);
}

TEST_F(HostStandIns, ScriptedAnswersOverrideReadsAndForceWriteResults) {
    auto script = ScriptedPlatform();
    ASSERT_TRUE(script);
    script->SetPortalCompanies({"QYID=7;QYSBH=913100AA;"});
    script->SetAnswer("GetRunMode", "93");
    script->SetAnswer("GetCurrentXZQHDM", "3100");
    // The part after the colon limits an answer to one argument. The answer for "ticket" leaves
    // "nsrsbh" empty, and the address for "57" does not serve "58".
    script->SetAnswer("GetPlatformParam:SFCAYH", "1");
    script->SetAnswer("GetStartParam:ticket", "T-1");
    script->SetAnswer("IsMultiCompany", "1");
    // The fields are host, path, port and timeout, separated by "|", as the checks below read them
    // back.
    script->SetAnswer("GetAcceptServerAddress:57", "https://tax.example|/sb|8443|30");
    script->SetAnswer("GetProxySettings", "1|2|proxy.local|3128|u|p");
    // For a writing call the scripted text is the forced result, so even a company that is in the
    // list cannot be switched to.
    script->SetAnswer("SwitchPortalCompany", "-1");
    // An empty answer stands for a portal without such a user, and the read must report failure.
    script->SetAnswer("GetBsyUser", "");
    auto pm = Platform();
    EXPECT_EQ(pm->GetRunMode(), "93");
    EXPECT_EQ(pm->GetCurrentXZQHDM(), "3100");
    EXPECT_EQ(pm->GetPlatformParam("SFCAYH"), "1");
    EXPECT_EQ(pm->GetStartParam("ticket"), "T-1");
    EXPECT_EQ(pm->GetStartParam("nsrsbh"), "");
    EXPECT_TRUE(pm->IsMultiCompany());
    // No answer was scripted for this one, so it reads as false.
    EXPECT_FALSE(pm->IsTavrinMode());

    std::string host, path;
    int port = 0, timeout = 0;
    ASSERT_TRUE(pm->GetAcceptServerAddress("57", host, path, port, timeout));
    EXPECT_EQ(host, "https://tax.example");
    EXPECT_EQ(path, "/sb");
    EXPECT_EQ(port, 8443);
    EXPECT_EQ(timeout, 30);
    EXPECT_FALSE(pm->GetAcceptServerAddress("58", host, path, port, timeout));
    svc::ProxySettings proxy;
    ASSERT_TRUE(pm->GetProxySettings(proxy));
    EXPECT_TRUE(proxy.enabled);
    EXPECT_EQ(proxy.mode, 2);
    EXPECT_EQ(proxy.server, "proxy.local");
    EXPECT_EQ(proxy.port, 3128);

    // A forced failure does not switch.
    EXPECT_EQ(pm->SwitchPortalCompany("913100AA"), -1);
    EXPECT_EQ(pm->GetCurrentCompanyCode(), "");
    std::string user = "x";
    EXPECT_NE(pm->GetBsyUser(user), 0);

    // The scripted transform is deterministic and never the password.
    EXPECT_EQ(pm->TransformPassword("secret"), pm->TransformPassword("secret"));
    EXPECT_NE(pm->TransformPassword("secret"), pm->TransformPassword("secret2"));
    EXPECT_EQ(pm->TransformPassword("secret").find("secret"), std::string::npos);

    pm->NotifyTableChange("SBZB", "10013", 0, "913100AA", "SDYF", "202611");
    EXPECT_EQ(script->Calls().back(), "NotifyTableChange|SBZB|10013|0|913100AA|SDYF|202611");
    // Switching the script off also discards its recorded calls and its answers, so the parameter
    // scripted above is no longer returned.
    script->SetScripted(false);
    EXPECT_TRUE(script->Calls().empty());
    EXPECT_NE(pm->GetPlatformParam("SFCAYH"), "1");
}

TEST_F(HostStandIns, UIQuestionsTakeQueuedAnswersInOrderThenCancel) {
    auto ui = UI();
    ASSERT_TRUE(ui);
    auto script = svc::QueryIntf<tollbury::IUIScript>(ui);
    ASSERT_TRUE(script);
    // Unscripted, a question is never answered "yes" on the user's behalf.
    EXPECT_EQ(ui->ShowQuestion("继续？", svc::kQuestionYesNo), svc::kAnswerCancel);

    script->SetScripted(true);
    script->QueueAnswer(svc::kAnswerYes);
    script->QueueAnswer(svc::kAnswerNo);
    EXPECT_EQ(script->PendingAnswers(), 2);
    auto other = UI();   // the queue is shared by every instance
    // Asked through a second object, the question still takes the first answer that was queued
    // through the other one.
    EXPECT_EQ(other->ShowQuestion("第一问", svc::kQuestionYesNo), svc::kAnswerYes);
    // A message is recorded but takes no answer, so the queued "no" is still there for the next
    // question.
    ui->ShowMessage("保存成功");
    EXPECT_EQ(ui->ShowQuestion("第二问", svc::kQuestionYesNo), svc::kAnswerNo);
    EXPECT_EQ(ui->ShowQuestion("第三问", svc::kQuestionOKCancel), svc::kAnswerCancel);
    EXPECT_EQ(script->PendingAnswers(), 0);
    // The last field of a question is the answer given: 6 and 7 came from the queue, while 2 is
    // the cancel of an empty queue.
    std::vector<std::string> expected{"question|第一问|6", "message|保存成功", "question|第二问|7",
                                      "question|第三问|2"};
    EXPECT_EQ(script->Shown(), expected);
}

// The question with a box takes two queued answers (button, box); without a
// script it answers cancel, keeps the box, and logs the box but not the
// question, which may name a person.
// Unscripted, a message or a question goes to the log by its kind only: its
// text may name a person.
TEST_F(HostStandIns, UnscriptedMessagesAndQuestionsLogNoText) {
    const std::string logFile = winsys::LogFilePath("Corvane");
    // The log file may already hold lines, so its length is noted and only the text added after it
    // is examined.
    const size_t before = testkit::ScratchDir::read(logFile).size();
    UI()->ShowMessage("您确认要删除[张三]这个纳税人的信息吗？");
    EXPECT_EQ(UI()->ShowQuestion("人员[李四]已经存在，是否更新？", svc::kQuestionYesNo), svc::kAnswerCancel);
    const std::string logged = testkit::ScratchDir::read(logFile).substr(before);
    // The log must still show that a message came and that the question was answered with cancel;
    // only the texts with the names are left out.
    EXPECT_NE(logged.find("[TUIService]message"), std::string::npos) << logged;
    EXPECT_NE(logged.find("问题按取消回答"), std::string::npos) << logged;
    for (const char* name : {"张三", "李四"}) EXPECT_EQ(logged.find(name), std::string::npos) << logged;
}

TEST_F(HostStandIns, UIQuestionWithCheckTakesButtonAndBoxAndLogsNoQuestion) {
    auto ui = svc::QueryIntf<svc::IUIQuestionCheck>(UI());
    ASSERT_TRUE(ui);
    auto script = svc::QueryIntf<tollbury::IUIScript>(UI());
    ASSERT_TRUE(script);
    const std::string logFile = winsys::LogFilePath("Corvane");
    const size_t before = testkit::ScratchDir::read(logFile).size();
    bool ticked = false;
    // No script is on, so the answer is cancel and the box keeps its false.
    EXPECT_EQ(ui->ShowQuestionWithCheck("人员[张三]已经存在，是否更新？", svc::kQuestionYesNo, ticked,
                                        "后续人员执行相同操作。"),
              svc::kAnswerCancel);
    EXPECT_FALSE(ticked);
    const std::string logged = testkit::ScratchDir::read(logFile).substr(before);
    EXPECT_NE(logged.find("后续人员执行相同操作。"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("张三"), std::string::npos) << logged;

    script->SetScripted(true);
    // The first question takes the button and then the 1 for the box. The second takes "yes" and
    // finds the queue empty.
    script->QueueAnswer(svc::kAnswerNo);
    script->QueueAnswer(1);
    script->QueueAnswer(svc::kAnswerYes);   // a button alone leaves the box as it was
    EXPECT_EQ(ui->ShowQuestionWithCheck("人员[张三]已经存在，是否更新？", svc::kQuestionYesNo, ticked, "后续人员执行相同操作。"),
              svc::kAnswerNo);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(ui->ShowQuestionWithCheck("人员[李四]已经存在，是否更新？", svc::kQuestionYesNo, ticked, "后续人员执行相同操作。"),
              svc::kAnswerYes);
    EXPECT_TRUE(ticked);
    // The last two fields are the button and the box. The second entry ends in 1 although nothing
    // was queued for its box, because ticked was already true.
    EXPECT_EQ(script->Shown(),
              (std::vector<std::string>{"questioncheck|人员[张三]已经存在，是否更新？|后续人员执行相同操作。|7|1",
                                        "questioncheck|人员[李四]已经存在，是否更新？|后续人员执行相同操作。|6|1"}));
}

TEST_F(HostStandIns, UIChoicesAndTicksTakeQueuedAnswersAndNoneWithout) {
    auto ui = UI();
    auto script = svc::QueryIntf<tollbury::IUIScript>(ui);
    ASSERT_TRUE(script);
    // Unscripted: no button is pressed on the user's behalf, a box keeps its tick.
    EXPECT_EQ(ui->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消"), 0);
    bool ticked = false;
    ui->ShowTipWithCheck("提示", "手机号码未填写，请在10月31日前补全。", ticked, "不再提醒");
    EXPECT_FALSE(ticked);

    script->SetScripted(true);
    // Buttons are counted from one in the order of the label list, so 3 is the last of the three
    // labels. The 1 queued next ticks the box of the following tip.
    script->QueueAnswer(3);
    script->QueueAnswer(1);
    EXPECT_EQ(ui->ShowChoice("提示消息", "是否保存?", "保存;不保存;取消"), 3);
    ui->ShowTipWithCheck("提示", "补全手机号码", ticked, "不再提醒");
    EXPECT_TRUE(ticked);
    ui->ShowTipWithCheck("提示", "补全手机号码", ticked, "不再提醒");   // nothing queued: stays ticked
    EXPECT_TRUE(ticked);
    ui->ShowErrorMessage("[ShowNsrChangeID]失败");
    // The queue is empty, so the choice gives 0, the same answer as without a script.
    EXPECT_EQ(ui->ShowChoice("提示消息", "是否保存?", "保存;不保存;取消"), 0);
    EXPECT_EQ(script->Shown(), (std::vector<std::string>{"choice|提示消息|是否保存?|保存;不保存;取消|3",
                                                         "tip|提示|补全手机号码|不再提醒|1",
                                                         "tip|提示|补全手机号码|不再提醒|1",
                                                         "error|[ShowNsrChangeID]失败",
                                                         "choice|提示消息|是否保存?|保存;不保存;取消|0"}));
}

TEST_F(HostStandIns, UIProgressViewRecordsWhatItWouldShow) {
    auto ui = UI();
    auto script = svc::QueryIntf<tollbury::IUIScript>(ui);
    ASSERT_TRUE(script);
    script->SetScripted(true);
    auto view = ui->NewProgressView();
    ASSERT_TRUE(view);
    view->SetPosition(5);   // not shown yet: nothing to see
    view->Show("正在下载规则文件，请稍候...", 100, "进度");
    EXPECT_TRUE(view->IsShowing());
    EXPECT_EQ(view->GetMax(), 100);
    // Entering the range records its start, 20, and ending the stage moves to its end, 60. These
    // are the two position entries expected below.
    view->SetProgressRange(20, 60);
    view->EndProgressStage();
    EXPECT_EQ(view->GetPosition(), 60);
    view->Close();
    // The second Close has no effect: only one "close" is recorded.
    view->Close();
    EXPECT_FALSE(view->IsShowing());
    ui->ShowWaitView("请稍候");
    ui->HideWaitView();
    std::vector<std::string> expected{"show|正在下载规则文件，请稍候...|100|进度", "position|20", "position|60",
                                      "close", "wait|请稍候", "wait-hide"};
    EXPECT_EQ(script->Shown(), expected);
    // GetProgressView gives one view shared by separate service objects, unlike NewProgressView,
    // which was used above.
    EXPECT_EQ(ui->GetProgressView().get(), UI()->GetProgressView().get());
}

}  // namespace

namespace {

// A print engine that keeps what it was handed.
class HostTestReportPrinter final : public tollbury::Object<svc::IReportPrinter> {
public:
    static std::string_view StaticClassName() { return "THostTestReportPrinter"; }
    // Static, because the printer object is created by the service under test and the test never
    // holds it.
    static std::string& LastCall() {
        static std::string s;
        return s;
    }
    bool PrintReport(const std::string& templateFile, const std::string& definitionFile, svc::IStringList*,
                     std::string& message, svc::IStringList* variables, svc::IMemDataSet*,
                     const std::string& settings, const std::string& output) override {
        // Joins the texts with "|" and adds only the first variable; a null or empty variable list
        // adds nothing.
        LastCall() = templateFile + "|" + definitionFile + "|" + settings + "|" + output + "|" +
                     (variables && variables->Count() ? variables->Get(0) : "");
        message = "/tmp/out.pdf";
        return true;
    }
};

// Without a desktop PDF program the printed report is not left unseen: the
// clerk is told which file it is in.
TEST_F(HostStandIns, APrintedReportThatNoProgramCanOpenIsNamedToTheClerk) {
    auto classes = factory_->GetListService()->GetNamedClassList(svc::kServiceClassListNo);
    // Entered under the interface's GUID key, the name by which a service is requested. The entry
    // must not outlast this test, since a later one begins by expecting that there is no engine.
    classes->Add(svc::GuidKey(svc::IReportPrinter::kIID), svc::ClassOf<HostTestReportPrinter>());
    auto ui = svc::QueryIntf<tollbury::IUIScript>(UI());
    ASSERT_TRUE(ui);
    ui->SetScripted(true);
    const char* display = std::getenv("DISPLAY");
    // The text is copied because unsetenv may invalidate the pointer that getenv returned.
    const std::string kept = display ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::string message;
    // Runs while no display is set, so that no desktop program can open the file, whatever machine
    // the test runs on.
    const bool printed = Platform()->PrintReport("/r/a.rav", "/r/b.xml", nullptr, message, nullptr, nullptr, 0, 0, 1,
                                                 "/r/PrinterSet.xml");
    if (display) ::setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_TRUE(printed);
    EXPECT_EQ(message, "/tmp/out.pdf");
    // An ASSERT, because the next line reads the first entry and must not do so on an empty list.
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0],
              "message|没有找到可以打开PDF文件的程序，报表已保存为PDF文件：\r\n/tmp/out.pdf\r\n请用PDF阅读程序打开该文件后打印。");
}

TEST_F(HostStandIns, SpreadsheetAndTextServicesAreProvidedOnePerRequest) {
    auto a = Make<svc::IExcelService>(), b = Make<svc::IExcelService>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // Writing to one object's sheet must leave the other without rows, which shows that they share
    // no sheet.
    a->GetSheet()->GetCells()->SetCellText(0, 0, "x");
    EXPECT_EQ(b->GetSheet()->GetCells()->GetRowCount(), 0);
    EXPECT_TRUE(Make<svc::ITextService>());
}

TEST_F(HostStandIns, ReportPrintingGoesToTheRegisteredEngineOrSaysWhyNot) {
    auto params = factory_->GetListService()->NewStringList();
    params->Add("rowcount=3");
    std::string message;
    // No engine: refused with the reason.
    EXPECT_FALSE(Platform()->PrintReport("/r/a.rav", "/r/b.xml", nullptr, message, params.get(), nullptr, 0, 0, 1,
                                         "/r/PrinterSet.xml"));
    EXPECT_EQ(message, "门户未提供报表打印。");

    // A registered engine does the work; its answer comes back.
    auto classes = factory_->GetListService()->GetNamedClassList(svc::kServiceClassListNo);
    classes->Add(svc::GuidKey(svc::IReportPrinter::kIID), svc::ClassOf<HostTestReportPrinter>());
    EXPECT_TRUE(Platform()->PrintReport("/r/a.rav", "/r/b.xml", nullptr, message, params.get(), nullptr, 0, 0, 1,
                                        "/r/PrinterSet.xml"));
    EXPECT_EQ(message, "/tmp/out.pdf");
    // The empty field between the last two bars is the output argument, for which this call gave
    // no text.
    EXPECT_EQ(HostTestReportPrinter::LastCall(), "/r/a.rav|/r/b.xml|/r/PrinterSet.xml||rowcount=3");

    // A script records the call and answers for the engine.
    auto script = ScriptedPlatform();
    // An answer other than "1" makes the call fail, and its text becomes the message.
    script->SetAnswer("PrintReport", "打印机未就绪");
    EXPECT_FALSE(Platform()->PrintReport("/r/a.rav", "/r/b.xml", nullptr, message, params.get(), nullptr, 0, 0, 1,
                                         "/r/PrinterSet.xml"));
    EXPECT_EQ(message, "打印机未就绪");
    script->SetAnswer("PrintReport", "1");
    EXPECT_TRUE(Platform()->PrintReport("/r/a.rav", "/r/b.xml", nullptr, message, params.get(), nullptr, 0, 0, 1,
                                        "/r/PrinterSet.xml"));
    // Only the two calls made with the script on are recorded; the refused one and the one the
    // engine served came earlier.
    ASSERT_EQ(script->Calls().size(), 2u);
    // The record keeps just the file names, without their folders.
    EXPECT_EQ(script->Calls()[1], "PrintReport|a.rav|b.xml|PrinterSet.xml|rowcount=3|0");
}

}  // namespace

namespace {

TEST_F(HostStandIns, OpenFunctionRunsThroughTheContainersRunnerAndSaysWhyNot) {
    auto pm = Platform();
    ASSERT_TRUE(pm);
    std::string result;
    EXPECT_FALSE(pm->OpenFunction(0, "57103-02-00-00-00", result)) << "no runner: nothing runs";
    EXPECT_NE(portal::GetFuncParamsValue(result, "ExecuteMsg"), "");

    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    // One buffer serves both ways: it arrives with the caller's text and leaves with the answer.
    runner.execute = [&](void*, const std::string& code, char* buffer, size_t size) {
        ran.push_back(code + "|" + buffer);
        const std::string answer = code == "57103-02-00-00-00" ? "Done=1;" : "ExecuteMsg=功能点[" + code + "]未配置;";
        // The strict comparison leaves room for the terminating zero, which the size + 1 copies
        // along with the text.
        if (answer.size() < size) std::memcpy(buffer, answer.c_str(), answer.size() + 1);
        return code == "57103-02-00-00-00";
    };
    basalt::SetFunctionRunner(runner);
    result = "From=main;";
    EXPECT_TRUE(pm->OpenFunction(0, "57103-02-00-00-00", result));
    // The runner's answer replaces the text passed in; "From=main;" is not kept in front of it.
    EXPECT_EQ(result, "Done=1;");
    // Cleared so that the second run is handed an empty text, which the record of runs shows as
    // nothing after the bar.
    result.clear();
    EXPECT_FALSE(pm->OpenFunction(0, "57999-00-00-00-00", result));
    EXPECT_EQ(portal::GetFuncParamsValue(result, "ExecuteMsg"), "功能点[57999-00-00-00-00]未配置");
    EXPECT_EQ(ran, (std::vector<std::string>{"57103-02-00-00-00|From=main;", "57999-00-00-00-00|"}));
    // Removed because its lambda refers to the local list of runs.
    basalt::SetFunctionRunner({});
}

TEST_F(HostStandIns, ANoticeRunsTheChannelsApplicationAndAnUninstalledChannelHasNone) {
    // No portal script: no application is known, so no notice.
    auto pm = Platform();
    ASSERT_TRUE(pm);
    std::string params = "channelCode=SBDR;";
    EXPECT_FALSE(pm->ShowNotice("L3", "L3001-03", params));
    // Without a notice the caller's parameters are kept and hasNotice=False is added to them.
    EXPECT_EQ(portal::GetFuncParamsValue(params, "hasNotice"), "False");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "channelCode"), "SBDR");

    auto s = ScriptedPlatform();
    ASSERT_TRUE(s);
    // An answer for the function alone is not enough: without application information the channel
    // counts as not installed, and the function must not be called.
    s->SetAnswer("ExecAppFunction", "hasNotice=True;");
    params = "channelCode=SBDR;";
    EXPECT_FALSE(pm->ShowNotice("L3", "L3001-03", params)) << "the channel's application is not installed";
    EXPECT_EQ(portal::GetFuncParamsValue(params, "hasNotice"), "False");
    EXPECT_TRUE(s->Calls().empty()) << "nothing of the channel ran";

    // This makes the application known, so the same request now goes through.
    s->SetAnswer("GetAppInfo:L3", "Code=L3;");
    params = "channelCode=SBDR;";
    EXPECT_TRUE(pm->ShowNotice("L3", "L3001-03", params));
    // The application's answer replaces the parameters as a whole, so channelCode is gone.
    EXPECT_EQ(params, "hasNotice=True;");
    EXPECT_EQ(s->Calls(), (std::vector<std::string>{"ExecAppFunction|L3|L3001-03|channelCode=SBDR;"}));
}

TEST_F(HostStandIns, PasswordTextsAreStoredEncipheredAndOnlyTheirOwnCodingDecodes) {
    // The key and the salt are written below the installation root, so a scratch folder keeps the
    // test away from a real installation's settings.
    testkit::ScratchDir dir;
    const std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.path().string());
    auto pm = Platform();
    const std::string coded = pm->EncodePasswordText("s3cret密码");
    EXPECT_EQ(coded.find("s3cret"), std::string::npos);
    EXPECT_EQ(pm->DecodePasswordText(coded), "s3cret密码");
    EXPECT_NE(pm->EncodePasswordText("s3cret密码"), coded) << "each coding has its own nonce";
    EXPECT_EQ(pm->DecodePasswordText("s3cret"), "") << "a clear text is no coded text";
    std::string tampered = coded;
    // The last character is changed to one that surely differs: "0" becomes "1", and anything else
    // becomes "0".
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(pm->DecodePasswordText(tampered), "");
    // An empty text and an undecodable one both come back empty, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(pm->DecodePasswordText(pm->EncodePasswordText("")), "");
    // The key is the installation's own, kept in its key settings.
    EXPECT_NE(testkit::ScratchDir::read(dir.file("AppComs/Main/Crypt.ini")).find("PasswordTextKey"), std::string::npos);

    // A login password's stored form: never the password, the same for the
    // same password, under a salt of the installation's own.
    const std::string stored = pm->TransformPassword("Wizard2026");
    // The fixed prefix marks the stored form, and the password itself must not appear in it.
    EXPECT_EQ(stored.rfind("CVD1:", 0), 0u) << stored;
    EXPECT_EQ(stored.find("Wizard2026"), std::string::npos);
    EXPECT_EQ(pm->TransformPassword("Wizard2026"), stored);
    EXPECT_NE(pm->TransformPassword("Wizard2027"), stored);
    // Even an empty password gets a stored form, so it is not confused with no stored password at
    // all.
    EXPECT_NE(pm->TransformPassword(""), "");
    EXPECT_NE(testkit::ScratchDir::read(dir.file("AppComs/Main/Crypt.ini")).find("LoginPasswordSalt"), std::string::npos);
    testkit::ScratchDir other;
    winsys::SetInstallRoot(other.path().string());
    EXPECT_NE(pm->TransformPassword("Wizard2026"), stored) << "another installation has another salt";
    // The root applies to the whole process, so it is put back before the scratch folders are
    // removed at the end of the test.
    winsys::SetInstallRoot(oldRoot);
}

TEST_F(HostStandIns, ScriptedDialogsTakeTheQueuedEntriesAndCancelWithout) {
    auto ui = UI();
    auto script = svc::QueryIntf<tollbury::IUIScript>(ui);
    ASSERT_TRUE(script);
    std::string value = "x";
    EXPECT_FALSE(ui->InputBox("部门", "名称：", value)) << "unscripted: cancelled";
    script->SetScripted(true);
    // One text is queued for two dialogs: the save dialog takes it, and the open dialog then finds
    // the queue empty and is cancelled.
    script->QueueText("/tmp/a.docx");
    EXPECT_TRUE(ui->SaveFileDialog("保存", "(*.docx)|*.docx", ".docx", value));
    EXPECT_EQ(value, "/tmp/a.docx");
    EXPECT_FALSE(ui->OpenFileDialog("打开", "", value));
    ui->ShowResult("三行错误", false, "关闭", "检查结果");
    // The input box asked before scripting was switched on is not among the entries.
    EXPECT_EQ(script->Shown(),
              (std::vector<std::string>{"save|保存|/tmp/a.docx", "open|打开|<cancel>", "result|检查结果|三行错误"}));
}

}  // namespace

TEST_F(HostStandIns, CommittedSavesGoToThePortalsSinkAndItsFailureStaysThere) {
    auto pm = Platform();
    auto changes = svc::QueryIntf<tollbury::IHostTableChanges>(pm);
    ASSERT_TRUE(changes);
    std::vector<std::string> seen;
    changes->SetTableChangeSink([&](const tollbury::TableChange& c) {
        // Recorded before the throw below, so the failing change is in the list as well.
        seen.push_back(c.table + "|" + c.djxh + "|" + std::to_string(c.kjywrid) + "|" + c.swdjzh + "|" + c.keyColumn +
                       "|" + c.keyValue);
        if (c.table == "BAD") throw std::runtime_error("database is locked");
    });
    pm->NotifyTableChange("SBZB", "10013", 2, "913100AA", "SDYF", "202611");
    // The save is already committed when the notice is sent, so an exception from the sink must
    // not reach the code that saved.
    EXPECT_NO_THROW(pm->NotifyTableChange("BAD", "10013", 0, "913100AA", "", "FULL"));
    EXPECT_EQ(seen, (std::vector<std::string>{"SBZB|10013|2|913100AA|SDYF|202611", "BAD|10013|0|913100AA||FULL"}));
    // A null sink ends the delivery: the change sent next must leave the count at two.
    changes->SetTableChangeSink(nullptr);
    pm->NotifyTableChange("SBZB", "10013", 2, "913100AA", "SDYF", "202612");
    EXPECT_EQ(seen.size(), 2u);
}
