// The guide hook: without an installed guide the caller gets a clear failure
// and its parameters untouched; an installed guide is what runs.
#include <gtest/gtest.h>

#include "portal/common/guide_hook.h"

namespace {

portal::GuideAnswer GuideHookTestEntry(intptr_t appHandle, std::string& params, std::string& message) {
    params += ";newqyid=Q" + std::to_string(appHandle);
    message.clear();
    return portal::GuideAnswer::Cancelled;
}

TEST(GuideHook, WithoutGuideAnswersErrorAndKeepsParams) {
    portal::SetShowGuideHook(nullptr);
    std::string params = "guideType=0";
    std::string message;
    EXPECT_EQ(portal::RunShowGuideHook(7, params, message), portal::GuideAnswer::Error);
    EXPECT_EQ(params, "guideType=0");
    EXPECT_NE(message.find("未提供"), std::string::npos);
}

TEST(GuideHook, InstalledGuideRunsAndItsAnswerComesBack) {
    portal::SetShowGuideHook(&GuideHookTestEntry);
    std::string params = "guideType=1";
    std::string message = "old";
    EXPECT_EQ(portal::RunShowGuideHook(7, params, message), portal::GuideAnswer::Cancelled);
    EXPECT_EQ(params, "guideType=1;newqyid=Q7");
    EXPECT_TRUE(message.empty());
    portal::SetShowGuideHook(nullptr);
}

}  // namespace
