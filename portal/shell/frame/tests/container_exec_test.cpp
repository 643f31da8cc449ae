// Function execution by code on a scratch installation: the view module's
// exports are called as often as they should be, the view is hosted in a
// tab, and unknown codes, failed shows and old frames are refusals.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/qt_modal.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_views.h"
#include "contracts/export.h"
#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::ExecuteFunction;
using harrowport::GetAppContainer;

constexpr int kInits = 0, kShows = 1, kFrees = 2, kRuns = 3;

class ContainerExecTest : public frametest::ContainerFixture {
protected:
    // VZ lives inside an external system ([3rd] thirdinfo=1); the base
    // application's login module (01014) is the fake, which answers
    // "continue" as FAKE_3RD_CONTINUE says.
    void WriteExternalInstallation() {
        WriteContainerInstallation();
        Enciphered("AppComs/Main/Mirova.app",
                   AppFile("02", "<SUBAPPNAME>门户</SUBAPPNAME><PRODUCTCODE>P02</PRODUCTCODE><VERSION>3.1.0.5</VERSION>"
                                 "<ROOTPATH>AppComs\\Main</ROOTPATH><MICROPORTAL>1</MICROPORTAL><ENABLE>1</ENABLE>"
                                 "<VISIBLE>1</VISIBLE><FUNCONFIG>Funcs\\MirovaFunc.fnc</FUNCONFIG>"
                                 "<MAINVIEW><MODULECODE>01099</MODULECODE><DISPLAYTYPE>WIN</DISPLAYTYPE></MAINVIEW>"
                                 "<MODULES><MODULE><MODULECODE>01099</MODULECODE><DLL_NAME>" +
                                     testkit::DistDir() + "/Modules/Keelhub.so</DLL_NAME></MODULE>"
                                     "<MODULE><MODULECODE>01014</MODULECODE><DLL_NAME>" FAKE_VIEW_MODULE
                                     "</DLL_NAME></MODULE></MODULES>"));
        LoadContainer();
        winsys::IniFile(basalt::GetSubAppSysConfigFile("VZ")).WriteString("3rd", "thirdinfo", "1");
    }
};

TEST_F(ContainerExecTest, DefaultSubAppOpensItsMainViewInATabAndBecomesCurrent) {
    WriteContainerInstallation();
    LoadContainer();
    harrowport::GetAppFrameWork().LoadDefaultSubApp("VZ");
    std::string code;
    ASSERT_TRUE(basalt::GetCurSubAppCode(code)) << LogText();
    EXPECT_EQ(code, "VZ");
    EXPECT_EQ(FakeCount(kInits), 1);
    EXPECT_EQ(FakeCount(kShows), 1);
    EXPECT_EQ(keys_, std::vector<std::string>{"VZ"});

    basalt::SetCurSubAppCode("VZ");
    harrowport::GetAppFrameWork().LoadDefaultSubApp("QQ");
    EXPECT_FALSE(basalt::GetCurSubAppCode(code)) << "an application that cannot open leaves none current";
}

// A sub-application whose database this installation cannot open is not
// entered, and the clerk is told why.
TEST_F(ContainerExecTest, ASubApplicationWhoseDatabaseDoesNotOpenIsNotEnteredAndSaysWhy) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", {}, {}, {}, {}, "<DBCONFIG>DB\\Vz.dbc</DBCONFIG>");
    Enciphered("AppModules/VADIZ/DB/Vz.dbc",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBCONFIG><DATABASES><DATABASE><NAME>VADIZMainCon</NAME>"
               "<ENABLE>1</ENABLE><DBTYPE>SQLITE3</DBTYPE><LOCALDB>Data\\Vz.db</LOCALDB>"
               "<DETAILS><PASSWORD>vz-key</PASSWORD></DETAILS></DATABASE></DATABASES></DBCONFIG>");
    // The database file of another installation, under its own key.
    winsys::ForceDirectories(root_ + "Data");
    {
        sqldb::Database other(root_ + "Data/Vz.db", "another-installations-key", true);
        other.ExecScript("CREATE TABLE T(V TEXT);");
    }
    LoadContainer();
    texts_.clear();
    EXPECT_FALSE(GetAppContainer().CanEnterSubApp("VZ"));
    ASSERT_EQ(texts_.size(), 1u) << LogText();
    EXPECT_NE(texts_[0].find("VADIZMainCon"), std::string::npos) << texts_[0];
    EXPECT_EQ(FakeCount(kInits), 0);
}

TEST_F(ContainerExecTest, DefaultViewComesFromTheDefaultPortalWhenThereIsNoMicroPortal) {
    WriteContainerInstallation();
    LoadContainer();
    // The default portal's own configuration names the view to open first.
    winsys::ForceDirectories(root_ + "AppModules/VADIZ");
    winsys::IniFile(basalt::GetSubAppSysConfigFile("VZ")).WriteString("individuation", "DefaultViewID", "VZ");
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetDefaultMicroPortalInfo(basalt::MicroPortalInfo{"PVZ", "扣缴", "VZ"});
    // Entering another application closes the tabs first.
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.closeAllFormTabs = [this] {
        while (tabs_.count() > 0) tabs_.widget(0)->setParent(nullptr), tabs_.removeTab(0);
        keys_.clear();
    };
    harrowport::SetContainerHost(host);
    harrowport::GetAppFrameWork().LoadDefaultSubApp("02");
    EXPECT_EQ(keys_, std::vector<std::string>{"VZ"}) << LogText();
    std::string code;
    ASSERT_TRUE(basalt::GetCurSubAppCode(code));
    EXPECT_EQ(code, "VZ");
}

TEST_F(ContainerExecTest, ViewFunctionInitsOnceShowsInATabAndASecondRunActivatesThatTab) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0) << LogText();
    EXPECT_EQ(FakeCount(kInits), 1);
    EXPECT_EQ(FakeCount(kShows), 1);
    ASSERT_EQ(keys_, std::vector<std::string>{"VZ"});
    EXPECT_EQ(tabs_.tabText(0).toStdString(), "扣缴");
    EXPECT_EQ(tabs_.widget(0)->objectName().toStdString(), "FakeViewForm");
    harrowport::TSubAppView* view = GetAppContainer().GetSubAppView("VZ");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Initialised);
    EXPECT_TRUE(view->FormOpen);

    params.clear();
    ASSERT_EQ(ExecuteFunction("vz-view", params), 0) << "codes compare as menus normalise them";
    EXPECT_EQ(FakeCount(kInits), 1);
    EXPECT_EQ(FakeCount(kShows), 1) << "an open view is brought forward, not shown again";
    EXPECT_EQ(keys_.size(), 1u);
    EXPECT_EQ(activated_, std::vector<std::string>{"VZ"});
}

// A function with a routine of its own leaves the tab of its open view
// where it is, whether it runs or fails; a view whose tab was closed is
// shown again for it.
TEST_F(ContainerExecTest, AFunctionOfAnOpenViewLeavesThatViewsTabWhereItIs) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0);
    ASSERT_EQ(FakeCount(kShows), 1);
    const struct {
        const char* params;
        int result;
    } cases[] = {{"FailRun=1;", -1}, {"", 0}};
    for (const auto& c : cases) {
        std::string p = c.params;
        EXPECT_EQ(ExecuteFunction("VZ-RUN", p), c.result) << c.params;
        EXPECT_TRUE(activated_.empty()) << c.params;
        EXPECT_EQ(FakeCount(kShows), 1) << c.params;
    }
    harrowport::SetSubAppViewForm("VZ", "", false, 0);
    std::string p;
    EXPECT_EQ(ExecuteFunction("VZ-RUN", p), 0);
    EXPECT_EQ(FakeCount(kShows), 2) << "the closed view is shown again";
}

TEST_F(ContainerExecTest, ClosingTheTabOnlyMarksTheViewClosedAndFreeingCallsTheFreeExport) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0);
    harrowport::SetSubAppViewForm("VZ", "", false, 0);
    harrowport::TSubAppView* view = GetAppContainer().GetSubAppView("VZ");
    EXPECT_FALSE(view->FormOpen);
    EXPECT_TRUE(view->Initialised);
    EXPECT_EQ(FakeCount(kFrees), 0);

    ASSERT_TRUE(harrowport::FreeSubAppViews());
    EXPECT_EQ(FakeCount(kFrees), 1);
    EXPECT_FALSE(view->Initialised);
    // Freed views are initialised again on their next use.
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0);
    EXPECT_EQ(FakeCount(kInits), 2);
}

TEST_F(ContainerExecTest, UnknownCodeIsLoggedAndRefused) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    EXPECT_EQ(ExecuteFunction("NO-SUCH-1", params), -1);
    EXPECT_NE(LogText().find("warning.. 未找到功能点[NO-SUCH-1],对应的文件 ,请检查."), std::string::npos);
    EXPECT_EQ(FakeCount(kInits), 0);
    EXPECT_TRUE(keys_.empty());
}

TEST_F(ContainerExecTest, AFunctionWhoseModuleIsNotInstalledSaysSoByName) {
    // VZ-SEND belongs to a module this installation does not have.
    WriteContainerInstallation("V3.10.0", "V3.9.0", {}, {},
                               "<MODULE><MODULECODE>VZ02</MODULECODE><MODULENAME>报送</MODULENAME>"
                               "<DLL_NAME>Views\\Sendview.dll</DLL_NAME></MODULE>",
                               frametest::FuncEntry("VZ-SEND", "SendRun", "VZ02"));
    LoadContainer();
    std::string params;
    EXPECT_EQ(ExecuteFunction("VZ-SEND", params), -1);
    // The user is told which function and module, not a file path, in the
    // information box as the text reads (no message number in front).
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_EQ(texts_.size(), 1u) << LogText();
    EXPECT_EQ(texts_[0], "「显示VZ-SEND」所在的模块[报送]尚未安装，该功能暂不能使用。");
}

TEST_F(ContainerExecTest, AModuleNamedByItsWindowsFileNameRunsItsFunctionsOrSaysWhichItLacks) {
    // The records name modules as "X.dll"; the installation holds X.so.
    std::string dll = FAKE_VIEW_MODULE;
    dll = dll.substr(0, dll.size() - 3) + ".dll";
    WriteContainerInstallation("V3.10.0", "V3.9.0", {}, {},
                               "<MODULE><MODULECODE>VZ03</MODULECODE><MODULENAME>运行</MODULENAME>"
                               "<DLL_NAME>" + dll + "</DLL_NAME></MODULE>",
                               frametest::FuncEntry("VZ-RUN3", "FakeRun", "VZ03") +
                                   frametest::FuncEntry("VZ-NORUN", "NoSuchRoutine", "VZ03"));
    LoadContainer();
    const struct {
        const char* code;
        int result;
        std::vector<std::string> told;
    } cases[] = {
        {"VZ-RUN3", 0, {}},
        {"VZ-NORUN", -1, {"「显示VZ-NORUN」所在的模块[运行]未提供该功能，该功能暂不能使用。"}},
    };
    for (const auto& c : cases) {
        texts_.clear();
        std::string params;
        EXPECT_EQ(ExecuteFunction(c.code, params), c.result) << c.code << "\n" << LogText();
        EXPECT_EQ(texts_, c.told) << c.code;
        if (c.result == 0) EXPECT_EQ(portal::GetFuncParamsValue(params, "Ran"), c.code);
    }
}

TEST_F(ContainerExecTest, AViewWhoseModuleIsNotInstalledSaysSoWhenChosenOrEntered) {
    WriteContainerInstallation();
    // QM's main view lives in a module this installation does not have; its
    // second view names a module nobody declares.
    Enciphered("AppComs/Main/Quill.app",
               frametest::AppFile("QM", "<SUBAPPNAME>报送</SUBAPPNAME><PRODUCTCODE>PQM</PRODUCTCODE><VERSION>1.0</VERSION>"
                                        "<ROOTPATH>AppModules\\QUILL\\</ROOTPATH><ENABLE>1</ENABLE><VISIBLE>1</VISIBLE>"
                                        "<FUNCONFIG>Funcs\\QmFunc.fnc</FUNCONFIG>"
                                        "<MAINVIEW><MODULECODE>QM01</MODULECODE></MAINVIEW>"
                                        "<MODULES><MODULE><MODULECODE>QM01</MODULECODE><MODULENAME>报送台</MODULENAME>"
                                        "<DLL_NAME>Quillview.dll</DLL_NAME></MODULE></MODULES>"));
    Enciphered("AppModules/QUILL/Funcs/QmFunc.fnc", frametest::FuncXml(frametest::FuncEntry("QM-VIEW", "", "QM01")));
    LoadContainer();
    const struct {
        const char* how;
        std::function<bool()> choose;
        const char* told;
    } cases[] = {
        {"by its function code",
         [] {
             std::string params;
             return ExecuteFunction("QM-VIEW", params) == 0;
         },
         "「显示QM-VIEW」所在的模块[报送台]尚未安装，该功能暂不能使用。"},
        {"entering its business system",
         [] {
             bool entered = true;
             GetAppContainer().EnterBusinessSystem("QM", entered, false);
             return entered;
         },
         "「报送」所在的模块[报送台]尚未安装，该功能暂不能使用。"},
    };
    for (const auto& c : cases) {
        texts_.clear();
        EXPECT_FALSE(c.choose()) << c.how;
        EXPECT_EQ(texts_, std::vector<std::string>{c.told}) << c.how << "\n" << LogText();
        EXPECT_TRUE(keys_.empty()) << c.how;
    }
}

TEST_F(ContainerExecTest, FailedShowIsAFailureAndOpensNoTab) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params = "FailShow=1";
    EXPECT_EQ(ExecuteFunction("VZ-VIEW", params), -1);
    EXPECT_EQ(FakeCount(kShows), 1);
    EXPECT_TRUE(keys_.empty());
    EXPECT_FALSE(GetAppContainer().GetSubAppView("VZ")->FormOpen);
}

TEST_F(ContainerExecTest, ShowWithoutAMainWindowFailsWithItsReason) {
    WriteContainerInstallation();
    LoadContainer();
    harrowport::SetContainerHost({});
    std::string params;
    EXPECT_EQ(ExecuteFunction("VZ-VIEW", params), -1);
    EXPECT_NE(LogText().find("主窗体未提供业务窗体区域"), std::string::npos);
}

TEST_F(ContainerExecTest, FunctionExportGetsTheWholeParameterTextAndItsAnswerIsMergedBack) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params = "keep=1;";
    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0) << LogText();
    EXPECT_EQ(portal::GetFuncParamsValue(params, "Ran"), "VZ-RUN");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "keep"), "1");
    EXPECT_EQ(FakeCount(kRuns), 1);

    // A text exactly as long as the default parameter buffer still arrives
    // whole with its terminating zero.
    std::string big = "x=" + std::string(5242880 - 2, 'a');
    ASSERT_EQ(ExecuteFunction("VZ-RUN", big), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(big, "ParamsLength"), "5242880");

    params = "FailRun=1";
    EXPECT_EQ(ExecuteFunction("VZ-RUN", params), -1);
}

TEST_F(ContainerExecTest, WebFunctionOpensItsPageThroughTheBrowserOfTheMainWindow) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    ASSERT_EQ(ExecuteFunction("WEB-PAGE", params), 0);
    std::string panel = "ctrType=1";
    ASSERT_EQ(ExecuteFunction("WEB-PAGE", panel), 0);
    EXPECT_EQ(webPages_, (std::vector<std::string>{"corvane://app/WEB-PAGE.html|funcA,funcB",
                                                   "corvane://app/WEB-PAGE.html|funcA,funcB|panel"}));
    // Without a browser the page cannot open: a refusal, not a success.
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.openWebPage = nullptr;
    harrowport::SetContainerHost(host);
    EXPECT_EQ(ExecuteFunction("WEB-PAGE", params), -1);
}

TEST_F(ContainerExecTest, AFunctionHidesTheMenusAndSetsTheBannerSelectionAsItsParametersAsk) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<std::string> calls;
    bool panelsShown = false;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.setToolBarsVisible = [&](bool menu, bool tools) {
        calls.push_back(std::string("bars ") + (menu ? "1" : "0") + (tools ? "1" : "0"));
    };
    host.clearChannelSelection = [&] { calls.push_back("clear"); };
    host.selectChannel = [&](const std::string& app, const std::string& id) { calls.push_back("select " + app + "|" + id); };
    host.toolAndListPanelsVisible = [&] { return panelsShown; };
    harrowport::SetContainerHost(host);
    const struct {
        const char* code;
        const char* params;
        bool panels;
        std::vector<std::string> calls;
    } cases[] = {
        {"VZ-RUN", "", false, {}},
        {"VZ-RUN", "HideMenu=1", false, {"bars 00"}},
        {"VZ-RUN", "NeedSelNavbar=1", true, {"clear", "select VZ|VZ-RUN"}},
        {"WEB-PAGE", "", false, {"clear"}},
        {"WEB-PAGE", "", true, {}},
        {"WEB-PAGE", "showmodal=1", false, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        panelsShown = c.panels;
        std::string params = c.params;
        ASSERT_EQ(GetAppContainer().ExecuteDiffAppsFunc("VZ", c.code, false, true, params), 0) << c.code << c.params;
        EXPECT_EQ(calls, c.calls) << c.code << " " << c.params;
    }
}

TEST_F(ContainerExecTest, AFailedInPlaceFunctionShowsItsExecuteMsg) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params = "keep=1;";
    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0);  // the view is entered once
    texts_.clear();
    params = "FailRun=1";
    EXPECT_FALSE(GetAppContainer().ExecuteFuncInPlace("VZ", "VZ-RUN", params));
    EXPECT_EQ(texts_, std::vector<std::string>{"failed on purpose"});
}

TEST_F(ContainerExecTest, AnApplicationInsideAnExternalSystemIsEnteredWhenItsLoginLetsTheClerkGoOn) {
    WriteExternalInstallation();
    ::setenv("FAKE_3RD_CONTINUE", "1", 1);
    std::string params;
    EXPECT_EQ(ExecuteFunction("VZ-RUN", params), 0) << LogText();
    ::unsetenv("FAKE_3RD_CONTINUE");
    EXPECT_EQ(FakeCount(kRuns), 1);
}

TEST_F(ContainerExecTest, AnApplicationInsideAnExternalSystemStaysClosedWhenItsLoginDoesNotLetTheClerkGoOn) {
    WriteExternalInstallation();
    ::setenv("FAKE_3RD_CONTINUE", "0", 1);
    std::string params;
    EXPECT_EQ(ExecuteFunction("VZ-RUN", params), -1);
    ::unsetenv("FAKE_3RD_CONTINUE");
    EXPECT_EQ(FakeCount(kRuns), 0);
}

TEST_F(ContainerExecTest, FrameOlderThanTheApplicationNeedsRefusesEntryAndReenablesTheMenu) {
    const struct {
        const char* frame;
        const char* required;
        int answer;
    } cases[] = {
        {"V3.10.0", "V3.9.0", 0},
        {"V3.9", "V3.10", -1},
        {"V3.1.0", "V3.0.9", 0},
        {"V3.1.0", "V3.10", -1},
    };
    for (const auto& c : cases) {
        Reset();
        keys_.clear();
        navigationEnabled_.clear();
        WriteContainerInstallation(c.frame, c.required);
        LoadContainer();
        std::string params;
        EXPECT_EQ(ExecuteFunction("VZ-VIEW", params), c.answer) << c.frame << " vs " << c.required;
        EXPECT_EQ(navigationEnabled_.size(), c.answer == 0 ? 0u : 1u) << c.frame << " vs " << c.required;
        EXPECT_EQ(messages_.size(), c.answer == 0 ? 0u : 1u) << "message 101042 tells the user";
        messages_.clear();
        while (tabs_.count() > 0) tabs_.widget(0)->setParent(nullptr), tabs_.removeTab(0);
    }
}

TEST_F(ContainerExecTest, ProgramsFunctionRunnerExecutesByCodeAndAnswersInTheCallersBuffer) {
    WriteContainerInstallation();
    LoadContainer();
    basalt::SetFunctionRunner(harrowport::FunctionRunnerOver(
        [](const char*, const std::string&, const std::string& funcCode, std::string& params) {
            return ExecuteFunction(funcCode, params);
        }));
    char buffer[256] = "keep=2;";
    EXPECT_TRUE(basalt::ExecuteFunc(nullptr, "VZ-RUN", buffer, sizeof buffer));
    EXPECT_EQ(portal::GetFuncParamsValue(buffer, "Ran"), "VZ-RUN");
    EXPECT_EQ(basalt::ExecuteFuncEx("", "NO-SUCH", buffer, sizeof buffer), -1);
    // A code's export and module file come from the function files as loaded.
    std::string exportName, moduleFile;
    EXPECT_TRUE(basalt::GetFuncExportEntry("VZ-RUN", exportName, moduleFile));
    EXPECT_EQ(exportName, "FakeRun");
    EXPECT_EQ(winsys::ExtractFileName(winsys::ToNativePath(moduleFile)),
              winsys::ExtractFileName(std::string(FAKE_VIEW_MODULE)));
    for (const char* code : {"VZ-VIEW", "NO-SUCH", ""}) {
        EXPECT_FALSE(basalt::GetFuncExportEntry(code, exportName, moduleFile)) << code << " names no export";
        EXPECT_EQ(exportName + moduleFile, "") << code;
    }
    basalt::SetFunctionRunner({});
}

}  // namespace

namespace {

// The program's web show export as the tests see it: records each call and
// puts a browser stand-in into the parent when asked to embed.
struct WebShowCall {
    QWidget* parent = nullptr;
    std::string url, funcNames, params;
    intptr_t module = 0;
};
std::vector<WebShowCall> g_webShows;

}  // namespace

CORVANE_EXPORT void* ModuleWebShowProc(void* parent, const char* url, const char* funcNames, intptr_t moduleHandle,
                                       const char* params) {
    g_webShows.push_back({static_cast<QWidget*>(parent), url, funcNames, params, moduleHandle});
    if (!parent || portal::GetFuncParamsValue(params, "ctrType") != "1") return nullptr;
    auto* browser = new QWidget(static_cast<QWidget*>(parent));
    browser->setObjectName("BrowserStandIn");
    return browser;
}

namespace {

TEST_F(ContainerExecTest, WebViewOpensItsPageInTheEmbeddedBrowserInATabOfItsOwn) {
    WriteContainerInstallation("V3.10.0", "V3.9.0",
                               "<DISPLAYTYPE>WEB</DISPLAYTYPE><EXPORTNAMESHOW>FakeShowWeb</EXPORTNAMESHOW>");
    LoadContainer();
    g_webShows.clear();
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0) << LogText();
    ASSERT_EQ(tabs_.count(), 1);
    QWidget* page = tabs_.widget(0);
    EXPECT_EQ(page->objectName().toStdString(), "OrvixWebView");
    ASSERT_EQ(g_webShows.size(), 1u);
    const WebShowCall& call = g_webShows.front();
    EXPECT_EQ(call.parent, page) << "the browser goes into the view's own tab page";
    EXPECT_EQ(call.url, "https://vz.example/main?view=");
    EXPECT_EQ(call.funcNames, "VzQuery,VzSave");
    EXPECT_EQ(call.module, reinterpret_cast<intptr_t>(fake_)) << "the page's functions are the view module's";
    EXPECT_EQ(portal::GetFuncParamsValue(call.params, "ctrType"), "1");
    EXPECT_EQ(portal::GetFuncParamsValue(call.params, "WebShown"), "1") << "the export's answer reaches the browser";
    EXPECT_NE(page->findChild<QWidget*>("BrowserStandIn"), nullptr);
    EXPECT_EQ(LogText().find("网页视图的浏览器未提供"), std::string::npos);

    // Chosen again: its tab comes forward, the page is not opened twice.
    std::string again;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", again), 0) << LogText();
    EXPECT_EQ(tabs_.count(), 1);
    EXPECT_EQ(g_webShows.size(), 1u);
    ASSERT_FALSE(activated_.empty());
    EXPECT_EQ(activated_.back(), keys_.front());
}

TEST_F(ContainerExecTest, WebViewWithoutAPageOpensNoTab) {
    WriteContainerInstallation("V3.10.0", "V3.9.0",
                               "<DISPLAYTYPE>WEB</DISPLAYTYPE><EXPORTNAMESHOW>FakeShowWeb</EXPORTNAMESHOW>");
    LoadContainer();
    g_webShows.clear();
    std::string params = "FailShow=1;";
    EXPECT_NE(ExecuteFunction("VZ-VIEW", params), 0);
    EXPECT_EQ(tabs_.count(), 0);
    EXPECT_TRUE(g_webShows.empty());
    EXPECT_NE(LogText().find("视图未给出网页"), std::string::npos) << LogText();
}

TEST_F(ContainerExecTest, ViewAnsweringUiHandleIsHostedAndAskedToEmbedInItsTab) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "<EXPORTNAMESHOW>FakeShowUiHandle</EXPORTNAMESHOW>");
    LoadContainer();
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0) << LogText();
    ASSERT_EQ(tabs_.count(), 1);
    QWidget* form = tabs_.widget(0);
    EXPECT_EQ(form->objectName().toStdString(), "FakeUiHandleForm");
    // The message reached the form once, with the holder's size and window.
    QWidget* holder = form->parentWidget();
    ASSERT_NE(holder, nullptr);
    const qulonglong container = holder->property(portal::kWidgetHandleProperty).toULongLong();
    ASSERT_NE(container, 0u);
    EXPECT_EQ(std::string(winsys::GetExportAs<const char* (*)()>(fake_, "FakeEmbedRecord")()),
              std::to_string(holder->width()) + "x" + std::to_string(holder->height()) + "|" +
                  std::to_string(container) + ";");
    EXPECT_EQ(harrowport::FindWidgetOfHandle(static_cast<winsys::HWND>(container)), holder);
    EXPECT_EQ(basalt::GetCurFuncCode(), "VZ-VIEW") << "the view's exports read the code being opened";
}

TEST_F(ContainerExecTest, AFormFunctionShowsItsFormInATabOfItsOwnAndBringsItForwardWhenOpenedAgain) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "", "", "",
                               frametest::FuncEntry("VZ-FORM", "FakeShowForm", "VZ01", "<ISFORM>true</ISFORM>") +
                                   frametest::FuncEntry("VZ-NOFORM", "FakeShowForm", "VZ01", "<ISFORM>true</ISFORM>"));
    LoadContainer();
    std::string params = "MainFrameHandle=12;";
    ASSERT_EQ(ExecuteFunction("VZ-FORM", params), 0) << LogText();
    const std::string given = winsys::GetExportAs<const char* (*)()>(fake_, "FakeFormParams")();
    EXPECT_EQ(portal::GetFuncParamsValue(given, "funccode"), "VZ-FORM") << "the export reads its function code";
    EXPECT_EQ(portal::GetFuncParamsValue(given, "MainFrameHandle"), "12");
    QWidget* form = nullptr;
    for (int i = 0; i < tabs_.count(); ++i)
        if (tabs_.widget(i)->objectName() == "FakeFunctionForm") form = tabs_.widget(i);
    ASSERT_NE(form, nullptr) << "the function's form is in a tab";
    EXPECT_EQ(keys_.back(), "VZ-FORM");
    const int tabs = tabs_.count();
    // Opened again while its form is open: the tab comes forward, no new form.
    std::string again;
    ASSERT_EQ(ExecuteFunction("VZ-FORM", again), 0);
    EXPECT_EQ(tabs_.count(), tabs);
    EXPECT_EQ(activated_.back(), "VZ-FORM");
}

TEST_F(ContainerExecTest, AFormFunctionThatMakesNoFormIsRefusedWithItsReason) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "", "", "",
                               frametest::FuncEntry("VZ-FORM", "FakeShowForm", "VZ01", "<ISFORM>true</ISFORM>") +
                                   frametest::FuncEntry("VZ-MISSING", "NoSuchShow", "VZ01", "<ISFORM>true</ISFORM>"));
    LoadContainer();
    std::string params = "FailForm=1;";
    EXPECT_NE(ExecuteFunction("VZ-FORM", params), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ExecuteMsg"), "功能点[显示VZ-FORM]的窗体未能显示");
    std::string missing;
    EXPECT_NE(ExecuteFunction("VZ-MISSING", missing), 0);
    EXPECT_NE(portal::GetFuncParamsValue(missing, "ExecuteMsg").find("NoSuchShow"), std::string::npos);
    EXPECT_EQ(std::count(keys_.begin(), keys_.end(), "VZ-FORM"), 0) << "no tab for the function";
    EXPECT_EQ(std::count(keys_.begin(), keys_.end(), "VZ-MISSING"), 0);
}

// A form function that was asked for its form only under a condition that
// does not hold answers so: no tab, no message, and the function counts as
// done; the same function without that answer is still refused aloud.
TEST_F(ContainerExecTest, AFormFunctionThatWithholdsItsFormOnRequestIsQuiet) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "", "",
                               "", frametest::FuncEntry("VZ-FORM", "FakeShowForm", "VZ01", "<ISFORM>true</ISFORM>"));
    LoadContainer();
    std::string params = "WithholdForm=1;";
    EXPECT_EQ(ExecuteFunction("VZ-FORM", params), 0) << LogText();
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ExecuteMsg"), "");
    EXPECT_TRUE(texts_.empty()) << texts_.front();
    EXPECT_EQ(std::count(keys_.begin(), keys_.end(), "VZ-FORM"), 0) << "no tab for the function";
    EXPECT_EQ(LogText().find("窗体未能显示"), std::string::npos) << LogText();

    std::string failing = "FailForm=1;";
    EXPECT_NE(ExecuteFunction("VZ-FORM", failing), 0);
    ASSERT_FALSE(texts_.empty());
    EXPECT_EQ(texts_.back(), "功能点[显示VZ-FORM]的窗体未能显示");
}

// The application centre asked for with zndk=1 while the company has no
// notice: the module library shows nothing and the clerk hears nothing of a
// window that failed; asked for plainly it opens in a tab of its own.
TEST_F(ContainerExecTest, TheApplicationCentreAskedOnlyForANoticeThatIsNotThereStaysQuiet) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "", "",
                               "<MODULE><MODULECODE>01099</MODULECODE><DLL_NAME>" + testkit::DistDir() +
                                   "/Modules/Keelhub.so</DLL_NAME></MODULE>",
                               frametest::FuncEntry("VZ-YYZX", "OpenYyzxForm", "01099", "<ISFORM>true</ISFORM>"));
    LoadContainer();
    std::string params = "zndk=1;";
    EXPECT_EQ(ExecuteFunction("VZ-YYZX", params), 0) << LogText();
    EXPECT_TRUE(texts_.empty()) << texts_.front();
    EXPECT_EQ(std::count(keys_.begin(), keys_.end(), "VZ-YYZX"), 0) << "no tab for the centre";
    EXPECT_EQ(LogText().find("窗体未能显示"), std::string::npos) << LogText();

    std::string plain;
    EXPECT_EQ(ExecuteFunction("VZ-YYZX", plain), 0) << LogText();
    EXPECT_EQ(std::count(keys_.begin(), keys_.end(), "VZ-YYZX"), 1) << "asked for plainly, the centre opens";
}

TEST_F(ContainerExecTest, APageFunctionFillsAPanelTheCallerPlacesAndShowsNoViewOrTab) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "", "", "",
                               frametest::FuncEntry("VZ-PAGE", "FakeShowPage", "VZ01", "<STYPE>page</STYPE>") +
                                   frametest::FuncEntry("VZ-EMPTY", "FakeShowNoPage", "VZ01", "<STYPE>PAGE</STYPE>"));
    LoadContainer();
    const int tabs = tabs_.count();
    std::string params = "UI_HANDLE=77;";
    ASSERT_EQ(ExecuteFunction("VZ-PAGE", params), 0) << LogText();
    EXPECT_EQ(portal::GetFuncParamsValue(params, portal::kViewFormHandleKey), "") << "a handle brought along is no answer";
    QWidget* panel = harrowport::FindWidgetOfHandle(
        std::stoull(portal::GetFuncParamsValue(params, portal::kHostedFormHandleKey)));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->findChild<QWidget*>("FakePage"), nullptr) << "the page is in the answered panel";
    EXPECT_EQ(FakeCount(kShows), 0) << "a page shows no view";
    EXPECT_EQ(tabs_.count(), tabs) << "nor a tab";
    // The caller places the panel; one left unplaced goes with the next turn
    // of the event loop.
    QWidget host;
    panel->setParent(&host);
    std::string second;
    ASSERT_EQ(ExecuteFunction("VZ-PAGE", second), 0);
    QPointer<QWidget> unplaced = harrowport::FindWidgetOfHandle(
        std::stoull(portal::GetFuncParamsValue(second, portal::kHostedFormHandleKey)));
    ASSERT_TRUE(unplaced);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(unplaced) << "an unplaced panel is freed";
    EXPECT_EQ(panel->parentWidget(), &host) << "a placed one stays";

    std::string empty;
    EXPECT_NE(ExecuteFunction("VZ-EMPTY", empty), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(empty, "ExecuteMsg"), "功能点[显示VZ-EMPTY]的页面未能显示");
    EXPECT_EQ(portal::GetFuncParamsValue(empty, portal::kHostedFormHandleKey), "");
}

// A dialog function's export takes the form functions' arguments, gets the
// function's code, opens its dialog over the window the clerk is in, and
// neither the view nor a tab shows.
TEST_F(ContainerExecTest, ADialogFunctionOpensItsDialogWithTheFormArgumentsAndNoTab) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", "", "", "",
                               frametest::FuncEntry("VZ-DLG", "FakeShowDialog", "VZ01", "<STYPE>dialog</STYPE>") +
                                   frametest::FuncEntry("VZ-NODLG", "NoSuchDialog", "VZ01", "<STYPE>DIALOG</STYPE>"));
    LoadContainer();
    const int tabs = tabs_.count();
    bool opened = false;
    testkit::OnModal(testkit::Modal{"QDialog", "FakeFunctionDialog", {}}, [&](QWidget* d) {
        opened = true;
        static_cast<QDialog*>(d)->reject();
    });
    std::string params = "MainFrameHandle=12;";
    ASSERT_EQ(ExecuteFunction("VZ-DLG", params), 0) << LogText();
    EXPECT_TRUE(opened);
    const std::string given = winsys::GetExportAs<const char* (*)()>(fake_, "FakeDialogParams")();
    EXPECT_EQ(portal::GetFuncParamsValue(given, "funccode"), "VZ-DLG");
    EXPECT_EQ(portal::GetFuncParamsValue(given, "MainFrameHandle"), "12");
    EXPECT_EQ(FakeCount(kShows), 0) << "a dialog shows no view";
    EXPECT_EQ(tabs_.count(), tabs) << "nor a tab";
    EXPECT_EQ(std::count(keys_.begin(), keys_.end(), "VZ-DLG"), 0);

    std::string missing;
    EXPECT_NE(ExecuteFunction("VZ-NODLG", missing), 0);
    EXPECT_NE(portal::GetFuncParamsValue(missing, "ExecuteMsg").find("NoSuchDialog"), std::string::npos);
}

TEST_F(ContainerExecTest, AnUnknownCodeAnswersWhyInExecuteMsg) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params = "From=view;";
    EXPECT_NE(ExecuteFunction("VZ-NONE", params), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ExecuteMsg"), "功能点[VZ-NONE]未配置");
}

}  // namespace
