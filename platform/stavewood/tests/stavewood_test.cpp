// The privilege component stand-in answers through its caller's buffer and
// never writes past it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/basalt/process_data.h"
#include "platform/stavewood/stavewood.h"

namespace {

std::vector<char> Buffer(const std::string& text) {
    std::vector<char> b(stavewood::kParamBufferSize, '\0');
    std::memcpy(b.data(), text.data(), text.size());
    return b;
}

TEST(Stavewood, InitGlobalUserInfoNeedsOperatorCode) {
    auto ok = Buffer("CZY_DM=admin;CZY_MAINID=7;");
    char* okData = ok.data();
    EXPECT_TRUE(InitGlobalUserInfo(0, &okData));
    EXPECT_STREQ(ok.data(), "CZY_DM=admin;CZY_MAINID=7;");
    EXPECT_EQ(basalt::GetUserInfoVO()->getStringParameter("CZY_DM", ""), "admin");
    EXPECT_EQ(basalt::GetUserInfoVO()->getStringParameter("czy_mainid", ""), "7");

    auto bad = Buffer("CZY_DM= ;CZY_MAINID=7");
    char* badData = bad.data();
    EXPECT_FALSE(InitGlobalUserInfo(0, &badData));
    EXPECT_STREQ(bad.data(),
                 "CZY_DM= ;CZY_MAINID=7;ResultCode=-1;ResultMsgStr=操作员代码[CZY_DM]为空，无法设置用户信息;");
}

TEST(Stavewood, FullBufferIsLeftAsItWas) {
    std::string filler(stavewood::kParamBufferSize - 1, 'x');
    auto b = Buffer(filler);
    char* data = b.data();
    EXPECT_FALSE(InitGlobalUserInfo(0, &data));
    EXPECT_EQ(std::string(b.data()), filler);
}

TEST(Stavewood, NoOnlineLoginOfItsOwn) {
    std::shared_ptr<keelhub::IOnlineLogin> login(reinterpret_cast<keelhub::IOnlineLogin*>(new int(1)),
                                                 [](keelhub::IOnlineLogin* p) { delete reinterpret_cast<int*>(p); });
    GetPrivilegeOnlineLogin(&login);
    EXPECT_EQ(login, nullptr);
    FreeOnlineLogin();
}

}  // namespace
