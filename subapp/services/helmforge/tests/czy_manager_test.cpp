// The operator (filer) manager reached by GUID: the password rule, the
// field checks, the posts, and saving the one row of CZYXXB.
#include <gtest/gtest.h>

#include "contracts/services/czy_manager.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"

namespace {

using mgrtest::ManagersTest;

// Shared base of the tests below. A test that has to see what was stored asks for another manager,
// so the values it compares come through the CZYXXB row and not from the object that was just
// filled.
class OperatorManager : public ManagersTest {
protected:
    // A null manager is recorded as a failure but still returned: gtest's ASSERT macros return
    // void, so they cannot be used in a function with a result.
    svc::Ref<svc::ICZYManager> Manager() {
        auto m = Create<svc::ICZYManager>();
        EXPECT_TRUE(m);
        return m;
    }
};

// A password needs 8 to 20 bytes and at least two of the classes letters, digits and symbols.
// "密码密码1234" passes: four characters of two GBK bytes plus four digits make 12, and it mixes
// symbols with digits.
TEST_F(OperatorManager, PasswordRuleCountsGbkBytesAndCharacterClasses) {
    auto m = Manager();
    struct Case {
        const char* password;
        int result;
    } cases[] = {
        {"abcdefgh", -1},                      // letters only
        {"abcdefgh1", 0},                      // letters and a digit
        {"12345678", -1},                      // digits only
        {"!@#$%^&*", -1},                      // symbols only
        {"abc1234", -1},                       // 7 bytes
        {"abcdefghij1234567890", 0},           // 20 bytes
        {"abcdefghij12345678901", -1},         // 21 bytes
        {"密码密码1234", 0},                   // Chinese bytes count as symbols: 12 bytes
        {"密码密码密码密码密码1", -1},         // 21 GBK bytes
    };
    for (auto& c : cases) {
        // The error object outlives each case. Without this, a rejection that set no message could
        // pass on the text left by the previous one.
        m->GetLastError()->Clear();
        EXPECT_EQ(m->CheckPasswordRule(c.password), c.result) << c.password;
        if (c.result != 0)
            EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "密码8-20位，由字母、数字和符号中的至少两种组成。") << c.password;
    }
}

TEST_F(OperatorManager, FixedPhoneChecksAndTheirMessages) {
    auto m = Manager();
    // Name, mobile and post are valid and stay fixed, so a failure in the loop can only come from
    // the phone.
    m->SetXM("张三");
    m->SetSJ("13800000000");
    m->SetGW("会计");
    // The phone is optional, and a value of spaces counts as empty although a space inside a
    // number is refused. With a dash the two parts are measured separately: "0755-123456" has a
    // good area code but only six digits after it. "07551234567" has no dash and passes on its
    // total length of 11.
    struct Case {
        const char* phone;
        const char* message;   // nullptr: passes
    } cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"021-12345678", nullptr},
        {"21-12345678", "固定电话开头应为0"},
        {"0755-123456", "固定电话地区号码只能由7-12位数字组成"},
        {"02-12345678", "固定电话区号只能由3-4位数字组成"},
        {"07551234567", nullptr},
        {"0751234", "固定电话号码长度应介于10-16位"},
        {"021 1234567", "固定电话只能由数字和'-'组成"},
        {"021-1234567a", "固定电话只能由数字和'-'组成"},
    };
    for (auto& c : cases) {
        m->SetGDDH(c.phone);
        std::string field;
        int r = m->VerifyUserInfo(field);
        if (!c.message) {
            EXPECT_EQ(r, 0) << c.phone << ": " << m->GetLastError()->GetErrorMsg();
        } else {
            EXPECT_EQ(r, -1) << c.phone;
            EXPECT_EQ(field, "GDDH") << c.phone;
            EXPECT_EQ(m->GetLastError()->GetErrorMsg(), c.message) << c.phone;
        }
    }
}

// Ten Chinese characters are exactly 20 GBK bytes and pass, while eleven make 22 and fail. The
// same ten would be 30 bytes in UTF-8, so the limit must be applied after conversion. Each
// rejected row has just one bad field.
TEST_F(OperatorManager, UserInfoChecksInOrderOnGbkLengths) {
    auto m = Manager();
    struct Case {
        const char* xm;
        const char* sj;
        const char* gw;
        const char* field;
        const char* message;
    } cases[] = {
        {"一二三四五六七八九十", "13800000000", "会计", "", ""},
        {"一二三四五六七八九十一", "13800000000", "会计", "XM", "姓名长度大于20位"},
        {"张三", "1380000000", "会计", "SJ", "请填写正确的手机号码"},
        {"张三", "13800000000", "", "GW", "岗位不能为空！"},
        {"张三", "13800000000", "不存在的岗位", "GW", "岗位不能为空！"},
    };
    for (auto& c : cases) {
        m->SetXM(c.xm);
        m->SetSJ(c.sj);
        m->SetGDDH("");
        m->SetGW(c.gw);
        std::string field;
        int r = m->VerifyUserInfo(field);
        // An empty field name marks the case that must pass, and the out parameter must then stay
        // empty too.
        EXPECT_EQ(r, *c.field ? -1 : 0) << c.xm << c.sj << c.gw;
        EXPECT_EQ(field, c.field);
        if (*c.field) {
            EXPECT_EQ(m->GetLastError()->GetErrorMsg(), c.message);
        }
    }
    // The loop's last case leaves the post unset, yet the final contact check returns 0, so that
    // check does not cover GW. With QQ and GWZZ both empty, QQ is reported first.
    m->SetXM("张三");
    m->SetQQ("");
    m->SetGWZZ("");
    std::string field;
    EXPECT_EQ(m->VerifyFilerContact(field), -1);
    EXPECT_EQ(field, "QQ");
    m->SetQQ("10001");
    EXPECT_EQ(m->VerifyFilerContact(field), -1);
    EXPECT_EQ(field, "GWZZ");
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "请选择岗位职责");
    m->SetGWZZ("申报");
    EXPECT_EQ(m->VerifyFilerContact(field), 0);
}

TEST_F(OperatorManager, PostsConvertBetweenNamesAndCodes) {
    auto m = Manager();
    m->SetGW("办税员");
    EXPECT_EQ(m->GetGW(), "办税员");
    EXPECT_EQ(m->GetGWCode("办税员"), "02");
    // Post 02 still converts both ways but is left out of the lists. Every code in the list, the
    // last included, ends with CRLF.
    EXPECT_EQ(m->GetGWNameList().find("办税员"), std::string::npos);
    EXPECT_EQ(m->GetGWCodeList(), "01\r\n03\r\n04\r\n05\r\n06\r\n99\r\n");
    // An unknown name does not keep the earlier post: it empties the field.
    m->SetGW("没有这个岗位");
    EXPECT_EQ(m->GetGW(), "");
    m->SetPropTextByName("GW", "出纳");
    EXPECT_EQ(m->GetGWCode(m->GetGW()), "06");
    m->SetSFJZMM(true);
    m->SetSFQY(true);
    EXPECT_FALSE(m->GetSFJZMM());
}

// The apostrophes must survive both the write and the read back, which they would not if values
// were pasted unescaped into the SQL text.
TEST_F(OperatorManager, SaveInsertsOneRowThenUpdatesItKeepingQuotes) {
    auto m = Manager();
    m->SetXM("O'Brien");
    m->SetSJ("13800000000");
    m->SetGW("会计");
    m->SetLXDZ("上海市'浦东'新区");
    m->SetSFQY(true);
    m->SetQQ("10001");
    ASSERT_EQ(m->SaveUserInfo(), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CZYXXB"), "1");
    // Saving the user info leaves the password column null; SavePassword fills it.
    EXPECT_EQ(Scalar("SELECT MM FROM CZYXXB"), "<null>");
    // The row holds the post's code, and the next manager turns 04 back into the name.
    EXPECT_EQ(Scalar("SELECT GW FROM CZYXXB"), "04");
    EXPECT_EQ(Scalar("SELECT SFQY FROM CZYXXB"), "1");

    auto again = Manager();
    EXPECT_EQ(again->GetXM(), "O'Brien");
    EXPECT_EQ(again->GetLXDZ(), "上海市'浦东'新区");
    EXPECT_EQ(again->GetGW(), "会计");
    EXPECT_TRUE(again->GetSFQY());
    // The test never sets GXSJ, so the save must have filled it.
    EXPECT_GT(again->GetGXSJ(), 0.0);
    again->SetXM("李四");
    ASSERT_EQ(again->SaveUserInfo(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CZYXXB"), "1");
    EXPECT_EQ(Scalar("SELECT XM FROM CZYXXB"), "李四");
}

TEST_F(OperatorManager, PasswordIsStoredInThePlatformsFormAndCheckedBothWays) {
    auto m = Manager();
    auto pm = globalvars::GetPlatformManager();
    ASSERT_EQ(m->SavePassword("abc12345"), 0) << m->GetLastError()->GetErrorMsg();   // no row yet: inserted
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CZYXXB"), "1");
    EXPECT_EQ(Scalar("SELECT MM FROM CZYXXB"), pm->TransformPassword("abc12345"));
    // Needed beside the comparison above, which a transform that returned its input would also
    // satisfy.
    EXPECT_NE(Scalar("SELECT MM FROM CZYXXB"), "abc12345");
    // Gives the row a name, so that the second password save can be shown to leave it alone.
    m->SetXM("王五");
    ASSERT_EQ(m->SaveUserInfo(), 0);
    ASSERT_EQ(m->SavePassword("new-pass1"), 0);   // the row exists: only MM changes
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CZYXXB"), "1");
    EXPECT_EQ(Scalar("SELECT XM FROM CZYXXB"), "王五");

    auto again = Manager();
    EXPECT_EQ(again->CheckPassword("new-pass1"), 0);
    EXPECT_EQ(again->CheckPassword("abc12345"), -1);
    EXPECT_EQ(again->GetLastError()->GetErrorMsg(), "密码错误！");
    // A row written with the transform of the password's MD5 text is accepted too.
    Exec("UPDATE CZYXXB SET MM = ?", {pm->TransformPassword("e14fcd72fc01736928c70c08a0328de5")});   // MD5 of 123456
    // "123456" is too short and has digits only, so CheckPassword must not apply the rule for new
    // passwords: stored ones may break it.
    EXPECT_EQ(Manager()->CheckPassword("123456"), 0);
    // The digest is taken of the password's GBK bytes.
    Exec("UPDATE CZYXXB SET MM = ?", {pm->TransformPassword("333c705d0eaecd5af0ac9540fd44f134")});
    EXPECT_EQ(Manager()->CheckPassword("密码1234"), 0);
}

TEST_F(OperatorManager, WithoutAScriptThePlatformKeepsTheProgramsSaltedDigest) {
    platform.reset();   // the program's own platform manager, as in the running program
    auto m = Manager();
    EXPECT_EQ(m->SavePassword("abc12345"), 0) << m->GetLastError()->GetErrorMsg();
    const std::string stored = Scalar("SELECT MM FROM CZYXXB");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(stored.rfind("CVD1:", 0), 0u) << stored;
    EXPECT_EQ(stored.find("abc12345"), std::string::npos);
    EXPECT_EQ(m->CheckPassword("abc12345"), 0);
    EXPECT_EQ(m->CheckPassword("abc12346"), -1);
}

TEST_F(OperatorManager, AMissingTableIsADatabaseError) {
    // The table must go before the manager is created: the error is already set before any other
    // call, so creation itself reads the table, and it still returns an object.
    Exec("DROP TABLE CZYXXB");
    auto m = Manager();
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1000002);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    EXPECT_EQ(m->SaveUserInfo(), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1000002);
}

}  // namespace
