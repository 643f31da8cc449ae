// The base online login: empty state before a login, the default answers of
// the operations no variant overrides, and the company list JSON read back
// through the portal's converter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "portal/modules/infra/company_list_json.h"
#include "portal/modules/onlinelogin/online_login_base.h"

using namespace keelhub;

namespace {

class TListedLogin : public TBaseOnlineLogin {
public:
    void Put(portal::TCompanyAllInfoList list) { SetCompanyList(std::move(list)); }
};

}  // namespace

TEST(OnlineLoginBase, EmptyBeforeAnyLogin) {
    svc::Ref<IOnlineLogin> login(new TBaseOnlineLogin);
    EXPECT_EQ(login->GetCompanyCount(), 0);
    EXPECT_EQ(login->GetCompanyListJson(), "[]");
    EXPECT_EQ(login->GetNsrInfoList(), "");
    EXPECT_EQ(login->GetLoginType(), kLoginTypeCQ);
    // A login on the base is refused with a text, never success.
    EXPECT_NE(login->Login("u", "p"), 0);
    EXPECT_FALSE(login->GetErrMsg().empty());
}

TEST(OnlineLoginBase, QueryYZMChannelDefaultClearsFlagAndAnswersTrue) {
    svc::Ref<IOnlineLogin> login(new TBaseOnlineLogin);
    bool flag = true;
    EXPECT_TRUE(login->QueryYZMChannel("user", 0, "", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(login->IsYZMSent());
    EXPECT_TRUE(login->initLogin());
    EXPECT_FALSE(login->OpenFindPwdPage());
    EXPECT_FALSE(login->OpenFindUserPage());
}

TEST(OnlineLoginBase, QueryInterfaceAnswersOnlyItsInterfaces) {
    svc::Ref<IOnlineLogin> login(new TBaseOnlineLogin);
    EXPECT_TRUE(svc::QueryIntf<IOnlineLogin>(login));
    EXPECT_FALSE(svc::QueryIntf<ICAOnlineLogin>(login));
    EXPECT_FALSE(svc::QueryIntf<IOnlineLoginParams>(login));
}

TEST(OnlineLoginBase, CompanyListJsonRoundTripsThroughPortalConverter) {
    portal::TCompanyAllInfoList list(2);
    auto& a = list[0].main;
    a.base.QYSBH.Set("91500000MA5U7X1234");
    a.base.QYDJXH.Set("10115000000012345");
    a.base.QYMC.Set("重庆\"引号\"公司");
    a.base.FDDBRMC.Set("张三");
    a.base.HYDM.Set("6510");
    a.base.JYDXZQHDM.Set("500103");
    a.base.BSY.Set("李四");
    a.base.BSYLXHM.Set("13800000000");
    a.base.YYDZ.Set("重庆市渝中区");
    a.ext.SSSWJG.Set("15001030000");
    list[1].main.base.QYSBH.Set("second");
    auto login = svc::Ref<TListedLogin>(new TListedLogin);
    TSharedCompanyList before = login->GetCompanyList();
    login->Put(list);
    EXPECT_EQ(login->GetCompanyCount(), 2);
    // A holder of the earlier list keeps it.
    EXPECT_TRUE(before->empty());

    std::string json = login->GetCompanyListJson();
    auto doc = nlohmann::json::parse(json);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0].size(), 10u);
    EXPECT_EQ(doc[0]["sQYMC"], "重庆\"引号\"公司");
    EXPECT_EQ(doc[0]["sZONECODE"], "15001030000");

    portal::TCompanyAllInfoList back;
    ASSERT_TRUE(portal::JsonToCompanyAllInfoList(json, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].main.base.QYMC.Get(), "重庆\"引号\"公司");
    EXPECT_EQ(back[0].main.base.BSYLXHM.Get(), "13800000000");
    EXPECT_EQ(back[0].main.ext.SSSWJG.Get(), "15001030000");
    EXPECT_EQ(back[1].main.base.QYSBH.Get(), "second");
}

TEST(OnlineLoginBase, OpenURLByBrowserUsesTheReplaceableOpener) {
    std::string opened;
    SetOnlineLoginUrlOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(TBaseOnlineLogin::OpenURLByBrowser("https://example.invalid/page"));
    EXPECT_EQ(opened, "https://example.invalid/page");
    SetOnlineLoginUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(TBaseOnlineLogin::OpenURLByBrowser("https://example.invalid/page"));
    SetOnlineLoginUrlOpener(nullptr);
}
