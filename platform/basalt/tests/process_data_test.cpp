// Basalt's process-wide bags: one bag per kind for the whole process, and
// the shell's own bag once installed.
#include "platform/basalt/process_data.h"

#include <gtest/gtest.h>

namespace basalt {
namespace {

TEST(ProcessData, EachKindIsOneBagCreatedOnFirstUse) {
    portal::TDataVO* user = GetUserInfoVO();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(GetUserInfoVO(), user);
    EXPECT_NE(GetCompanyInfoVO(), user);
    EXPECT_NE(GetMainFrameDataVO(), GetCompanyInfoVO());
    GetCompanyInfoVO()->setStringParameter("QYID", "1");
    EXPECT_EQ(GetCompanyInfoVO()->getStringParameter("qyid", ""), "1");
}

TEST(ProcessData, TheShellsOwnBagReplacesBasalts) {
    portal::TDataVO shellBag;
    shellBag.setStringParameter("SendCopyDataMsgStr", "1");
    SetMainFrameDataVO(&shellBag);
    EXPECT_EQ(GetMainFrameDataVO(), &shellBag);
    SetMainFrameDataVO(nullptr);
    EXPECT_NE(GetMainFrameDataVO(), &shellBag);
    EXPECT_EQ(GetMainFrameDataVO()->getStringParameter("SendCopyDataMsgStr", ""), "");
}

}  // namespace
}  // namespace basalt
