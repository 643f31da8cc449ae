// Tests of the owning sub-application and the environment plug-in client.
#include <gtest/gtest.h>

#include <string>

#include "platform/basalt/config.h"
#include "contracts/values/func_params.h"
#include "portal/modules/proc/module_subapp.h"
#include "portal/modules/proc/ostrafel.h"
#include "portal/modules/proc/tests/proc_test_env.h"

using namespace portal;
using ProductsTest = proc_test::ScratchEnvTest;

namespace {

TEST_F(ProductsTest, OwningSubApplicationByModuleFileElseCurrent) {
    EXPECT_EQ(GetModuleSubAppCode(), "");
    EXPECT_EQ(GetModuleSubAppPath(), "");
    EXPECT_EQ(GetModuleSubAppVo(), nullptr);
    basalt::SetCurSubAppCode("CUR");
    EXPECT_EQ(GetModuleSubAppCode(), "CUR");
    basalt::SubAppInfo info;
    info.appCode = "OWN";
    info.modules = {{"M", GetCurModuleFileName(), ""}};
    basalt::RegisterSubAppInfo(std::move(info));
    EXPECT_EQ(GetModuleSubAppCode(), "OWN");
    ASSERT_NE(GetModuleSubAppVo(), nullptr);
    basalt::SetSubAppPath("OWN", scratch_.file("own"));
    EXPECT_EQ(GetModuleSubAppPath(), scratch_.file("own") + "/");
    std::string app;
    basalt::SetMessagePresenter({[&](int, const std::string& a, const std::string&, int) {
                                     app = a;
                                     return 6;
                                 },
                                 nullptr});
    EXPECT_EQ(InforMsg(70017023, "", 4), 6);
    EXPECT_EQ(app, "OWN");
}

TEST_F(ProductsTest, OstrafelCallsTheLibraryAndPassesTheTextBothWays) {
    TOstrafel::SetLibraryFolder(scratch_.str());  // no library there
    std::string text = "in";
    EXPECT_EQ(TOstrafel::PluginStopWork("A1", 5000, true, text), -1);
    TOstrafel::SetLibraryFolder(FAKE_OSTRAFEL_DIR);
    EXPECT_EQ(TOstrafel::PluginStopWork("A1", 5000, true, text), 7);
    EXPECT_EQ(GetFuncParamsValue(text, "ResultMsgStr"), "stop A1 5000 1 was[in]");
    text.clear();
    EXPECT_EQ(TOstrafel::StartTask("/lib", "/file", "G-1", text), 3);
    EXPECT_EQ(GetFuncParamsValue(text, "ResultMsgStr"), "task /lib|/file|G-1");
    std::string big(kExportBufferSize, 'x');
    EXPECT_EQ(TOstrafel::StartTask("/lib", "/file", "G-1", big), -1);
}

}  // namespace
