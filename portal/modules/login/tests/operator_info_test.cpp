// Operator records: the fixed layout, field cutting, and reading one
// operator from the account store and the portal database.
#include <gtest/gtest.h>

#include <cstring>

#include "login_test_env.h"
#include "portal/modules/company/orvix_account_imp.h"
#include "portal/modules/login/operator_info.h"

namespace {

using keelhub::TOperatorInfo;
using keelhub::TOperatorMgr;

// Checks operator records from their byte layout up to a full read that joins the account store
// with the portal database. The first tests need only a record; the others use the scratch
// installation of LoginEnv and read through TOperatorMgr. Linking a person to an account takes a
// fixed order: AddPerson fills in the person's userID, the test copies it to the base part, and
// UpdateAccount stores the link, after which GetOperatorInfo can find the person.
TEST(OperatorRecord, LongValuesAreCutToTheFieldAndNeverOverflow) {
    TOperatorInfo record;
    keelhub::ClearRecord(record);
    record.base.account.Set(std::string(60, 'a'));
    EXPECT_EQ(record.base.account.length, 40);
    EXPECT_EQ(record.base.accountName.length, 0);  // next field untouched
    // A GBK double-byte character is never cut in half (2 bytes each).
    record.person.sex.Set("男女");
    EXPECT_EQ(record.person.sex.Get(), "男");
    record.person.status.Set("男");
    // One such character needs two bytes, more than this field has, so the result is empty and not
    // half a character.
    EXPECT_EQ(record.person.status.Get(), "");
    record.role.JS_MC.Set("O'Brien's");
    EXPECT_EQ(record.role.JS_MC.Get(), "O'Brien's");
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_EQ(bytes[0], 40);  // the length byte leads the record
    // Pins the position of the role name: its length byte, here 9, must stay at offset 2264, so no
    // field before it may change size.
    EXPECT_EQ(bytes[2243 + 21], std::strlen("O'Brien's"));
}

TEST(OperatorRecord, RegionCodesAreNormalised) {
    struct Case {
        const char* in;
        // Six digits pass unchanged. A longer code starting with 1 or 2 loses that digit and keeps
        // the next four: "1500101" gives "5001".
        const char* out;
    } cases[] = {{"", ""}, {"500000", "500000"}, {"1500101", "5001"}, {"2440300", "4403"}};
    for (const auto& c : cases) EXPECT_EQ(keelhub::NormaliseRegionCode(c.in), c.out) << c.in;
}

class OperatorInfoTest : public logintest::LoginEnv {};

TEST_F(OperatorInfoTest, OddRegionCodeOfOtherStartTakesTheStaticAreaCode) {
    dir_.write("AppComs/Main/SysConfig.ini", "[StaticParam]\r\nAreacode=6100\r\n");
    // The leading 3 is neither 1 nor 2, so nothing is cut from the code and the configured 6100 is
    // the answer.
    EXPECT_EQ(keelhub::NormaliseRegionCode("3500101"), "6100");
}

TEST_F(OperatorInfoTest, ApostrophesInOperatorRoleAndNamesReadBackIntact) {
    Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES(?,?)", {std::string("R'1"), std::string("Clerk's role")});
    AddOperator("O'Brien", "pw", "R'1", "Pat O'Brien");
    TOperatorMgr mgr;
    TOperatorInfo record;
    ASSERT_TRUE(mgr.GetOperatorInfo("O'Brien", record));
    EXPECT_EQ(record.base.account.Get(), "O'Brien");
    EXPECT_EQ(record.base.accountName.Get(), "Pat O'Brien");
    EXPECT_EQ(record.role.JS_DM.Get(), "R'1");
    EXPECT_EQ(record.role.JS_MC.Get(), "Clerk's role");
    EXPECT_TRUE(mgr.HasOperatorRole("O'Brien"));
}

TEST_F(OperatorInfoTest, ReadingFailsWithoutCodeOrRoleRowAndTakesThePersonName) {
    TOperatorMgr mgr;
    TOperatorInfo record;
    // Filling the record with junk first makes the zero length below prove that even a failed read
    // clears it.
    std::memset(&record, 0x5A, sizeof record);
    EXPECT_FALSE(mgr.GetOperatorInfo("", record));
    EXPECT_EQ(record.base.account.length, 0);

    // An account without a role row cannot be loaded.
    std::string params = "account=norole;password=" + keelhub::AccountPasswordDigest("x") + ";";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddAccount(params), 0);
    EXPECT_FALSE(mgr.GetOperatorInfo("norole", record));

    // No person: loads with an empty person part; with a person whose name
    // is set, an empty account name shows it.
    AddOperator("clerk", "pw", "BUSINESS");
    ASSERT_TRUE(mgr.GetOperatorInfo("clerk", record));
    EXPECT_TRUE(record.person.userID.Empty());
    std::string message;
    record.person.name.Set("  张三 ");
    ASSERT_TRUE(mgr.AddPerson("clerk", record.person, message)) << message;
    // AddPerson has put the new ID into the person part; without this copy the account would not
    // point to the person.
    record.base.userID.Set(record.person.userID.Get());
    ASSERT_TRUE(mgr.UpdateAccount(record, message)) << message;
    ASSERT_TRUE(mgr.GetOperatorInfo("clerk", record));
    EXPECT_EQ(record.person.name.Get(), "张三");
    // AddOperator was called without a name, so the account's own name is empty and the person's
    // name, trimmed of its blanks, stands in.
    EXPECT_EQ(record.base.accountName.Get(), "张三");
}

// An account store whose list holds an item that is not an account.
class DamagedAccountList : public keelhub::TOrvixAccountInterfaceImp {
public:
    // Answers 0, so the failure has to come from reading the list: the third item is a plain
    // string, not an account object.
    int GetAccountList(std::string& list, std::string&) override {
        list = R"([{"account":"admin","accountType":"0"},{"account":"clerk","accountType":"0"},"damaged"])";
        return 0;
    }
};

TEST_F(OperatorInfoTest, AnAccountListThatCannotBeReadLeavesNoOperators) {
    TOperatorMgr mgr(std::make_shared<DamagedAccountList>());
    for (bool systemOnly : {false, true}) {
        // Starts with one entry, so an empty list afterwards shows that old content is removed and
        // that the two readable accounts are not kept.
        keelhub::TOperatorBaseInfoList list(1);
        EXPECT_FALSE(mgr.GetOperatorBaseList(list, systemOnly));
        EXPECT_TRUE(list.empty()) << systemOnly;
    }
    keelhub::TOperatorInfoList full;
    EXPECT_FALSE(mgr.GetOperatorInfoList(full));
    EXPECT_TRUE(full.empty());
}

TEST_F(OperatorInfoTest, SystemAccountListKeepsOnlySystemAccountsInOrder) {
    AddOperator("clerk", "pw", "BUSINESS");
    TOperatorMgr mgr;
    keelhub::TOperatorBaseInfoList all, system;
    ASSERT_TRUE(mgr.GetOperatorBaseList(all, false));
    ASSERT_TRUE(mgr.GetOperatorBaseList(system, true));
    // Only clerk was added here; the other account is admin, which the fresh store already has.
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].account.Get(), "admin");
    EXPECT_TRUE(system[0].systemUser);
    EXPECT_FALSE(all[1].systemUser);
}

TEST_F(OperatorInfoTest, FirstPostOfTheListGivesPostIDAndName) {
    auto account = keelhub::GetOrvixAccountImp();
    std::string p1 = "PostID=P1;PostName=出纳;IsCustomed=0;", p2 = "PostID=P2;PostName=会计;";
    ASSERT_EQ(account->AddPost(p1), 0);
    ASSERT_EQ(account->AddPost(p2), 0);
    AddOperator("clerk", "pw", "BUSINESS");
    TOperatorMgr mgr;
    TOperatorInfo record;
    ASSERT_TRUE(mgr.GetOperatorInfo("clerk", record));
    std::string message;
    // The person stores a list of posts; reading it back gives only the first, with the name
    // looked up among the posts.
    record.person.postID.Set("P1|P2");
    ASSERT_TRUE(mgr.AddPerson("clerk", record.person, message));
    record.base.userID.Set(record.person.userID.Get());
    ASSERT_TRUE(mgr.UpdateAccount(record, message));
    ASSERT_TRUE(mgr.GetOperatorInfo("clerk", record));
    EXPECT_EQ(record.person.postID.Get(), "P1");
    EXPECT_EQ(record.person.postName.Get(), "出纳");
    keelhub::TPost post;
    keelhub::TPostsMgr posts;
    ASSERT_TRUE(posts.GetPost("P1", post));
    // P1 was added with IsCustomed=0, which reads back as a system post.
    EXPECT_TRUE(post.systemPost);
    EXPECT_FALSE(posts.GetPost("P9", post));
}

}  // namespace
