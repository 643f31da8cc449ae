// The hosted-view calls the container makes: without a main window they fail
// with a message instead of answering success, and view codes split into the
// application and the view.
#include <gtest/gtest.h>

#include "portal/shell/pages/view_host.h"

namespace {

TEST(ViewHostTest, CallsWithoutAHostFailWithAMessage) {
    harrowport::SetViewHost(nullptr);
    std::string error;
    EXPECT_FALSE(harrowport::AddViewTab("01|V1", nullptr, "x", error));
    EXPECT_EQ(error, "主窗体未提供业务窗体区域");
    error.clear();
    EXPECT_FALSE(harrowport::ActivateViewTab("01|V1", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(harrowport::RemoveViewTab("01|V1", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(harrowport::CloseAllViewTabs(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(harrowport::IsViewTabOpen("01|V1"));
}

TEST(ViewHostTest, ViewCodeSplitsAtTheFirstBar) {
    struct Case {
        const char* code;
        const char* app;
        const char* view;
    } cases[] = {{"01|WELCOME", "01", "WELCOME"}, {"01", "01", ""}, {"01|", "01", ""}, {"|V", "", "V"},
                 {"01|V|X", "01", "V|X"}};
    for (const auto& c : cases) {
        std::string app, view;
        harrowport::SplitViewCode(c.code, app, view);
        EXPECT_EQ(app, c.app) << c.code;
        EXPECT_EQ(view, c.view) << c.code;
    }
}

}  // namespace
