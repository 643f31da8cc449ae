// The account component through its exports: the check string both ways,
// the password check's answers, the enciphered store, bound values and the
// fixed reply buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"

namespace {

struct QuorlinCall {
    std::vector<char> params = std::vector<char>(quorlin::kParamBufferSize, '\0');
    std::vector<char> check = std::vector<char>(quorlin::kCheckStringLength + 1, '\0');
    std::vector<char> list;
    char* p = nullptr;
    char* c = nullptr;
    char* l = nullptr;
    explicit QuorlinCall(const std::string& text, const std::string& checkText, size_t paramSize = quorlin::kParamBufferSize) {
        params.assign(paramSize, '\0');
        std::memcpy(params.data(), text.data(), text.size());
        std::memcpy(check.data(), checkText.data(), std::min(checkText.size(), check.size() - 1));
        list.assign(quorlin::kListBufferSize, '\0');
        p = params.data();
        c = check.data();
        l = list.data();
    }
    std::string Params() const { return params.data(); }
    std::string Check() const { return check.data(); }
    std::string List() const { return list.data(); }
};

class QuorlinTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        module_ = winsys::LoadModule(QUORLIN_MODULE);
        ASSERT_NE(module_, nullptr);
        QuorlinCall init("DBFileDir=" + dir_.str() + "/;", Check());
        auto initDB = winsys::GetExportAs<quorlin::FormD>(module_, "InitDB");
        ASSERT_EQ(initDB("0", &init.c, "", "", &init.p), 0) << init.Params();
    }
    void TearDown() override {
        QuorlinCall close("", Check());
        A("CloseDB")("0", &close.c, &close.p);
        winsys::FreeModule(module_);
    }
    std::string Check() const { return quorlin::MakeCheckString(quorlin::AccountCheckKey()); }
    quorlin::FormA A(const char* name) { return winsys::GetExportAs<quorlin::FormA>(module_, name); }
    int RunA(const char* name, std::string& params) {
        QuorlinCall call(params, Check());
        int r = A(name)("0", &call.c, &call.p);
        params = call.Params();
        return r;
    }
    int CheckUser(const std::string& user, const std::string& pwd, std::string& params) {
        QuorlinCall call("", Check(), quorlin::kCheckUserBufferSize);
        auto fn = winsys::GetExportAs<quorlin::FormE>(module_, "CheckUser");
        int r = fn("0", user.c_str(), pwd.c_str(), &call.c, &call.p);
        params = call.Params();
        return r;
    }

    testkit::ScratchDir dir_;
    winsys::ModuleHandle module_ = nullptr;
};

TEST_F(QuorlinTest, CheckStringIsVerifiedBothWays) {
    QuorlinCall bad("account=admin;", "0123456789ABCDEF0123456789ABCDEF01234567");
    EXPECT_EQ(A("GetAccount")("0", &bad.c, &bad.p), quorlin::kBadCheckString);
    EXPECT_NE(bad.Params().find("ResultMsgStr"), std::string::npos);
    EXPECT_EQ(portal::GetFuncParamsValue(bad.Params(), "status"), "");
    // The answer carries a fresh check string of the component under the key.
    EXPECT_TRUE(quorlin::VerifyCheckString(bad.Check(), quorlin::AccountCheckKey()));

    QuorlinCall good("account=admin;", Check());
    EXPECT_EQ(A("GetAccount")("0", &good.c, &good.p), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(good.Params(), "accountType"), "0");
    EXPECT_TRUE(quorlin::VerifyCheckString(good.Check(), quorlin::AccountCheckKey()));
    EXPECT_NE(good.Check(), Check());
}

TEST_F(QuorlinTest, CheckStringKeyIsASetting) {
    std::string check = quorlin::MakeCheckString(quorlin::AccountCheckKey());
    EXPECT_EQ(quorlin::AccountCheckKey(), "Qv7#rLm");
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nAccountCheckKey=another\r\n");
    EXPECT_EQ(quorlin::AccountCheckKey(), "another");
    EXPECT_FALSE(quorlin::VerifyCheckString(check, quorlin::AccountCheckKey()));
}

TEST_F(QuorlinTest, CheckUserAnswersByCase) {
    std::string params = "account=clerk;password=" + quorlin::Md5Hex("pw") + ";accountName=Clerk;";
    ASSERT_EQ(RunA("AddAccount", params), 0) << params;
    params = "account=gone;password=" + quorlin::Md5Hex("x") + ";";
    ASSERT_EQ(RunA("AddAccount", params), 0);
    params = "account=gone;";
    ASSERT_EQ(RunA("LogOutAccount", params), 0);

    struct Case {
        std::string user, password;
        int answer;
    } cases[] = {
        {"admin", quorlin::Md5Hex(""), 0},
        {"ADMIN", quorlin::Md5Hex(""), 0},
        {"clerk", quorlin::Md5Hex("pw"), 0},
        {"clerk", quorlin::Md5Hex("PW"), 15},
        {"nobody", quorlin::Md5Hex("pw"), 38},
        {"gone", quorlin::Md5Hex("x"), 39},
    };
    for (const auto& c : cases) {
        std::string answer;
        EXPECT_EQ(CheckUser(c.user, c.password, answer), c.answer) << c.user;
        if (c.answer == 0) EXPECT_FALSE(portal::GetFuncParamsValue(answer, "ISSysUser").empty());
    }
    std::string answer;
    CheckUser("admin", quorlin::Md5Hex(""), answer);
    EXPECT_EQ(portal::GetFuncParamsValue(answer, "ISSysUser"), "1");
}

TEST_F(QuorlinTest, StoreIsEncipheredAndKeepsApostrophes) {
    std::string params = portal::SetFuncParamsValue("", "account", "O'Brien");
    params = portal::SetFuncParamsValue(params, "accountName", "Pat O'Brien");
    ASSERT_EQ(RunA("AddAccount", params), 0) << params;
    params = portal::SetFuncParamsValue("", "account", "O'Brien");
    ASSERT_EQ(RunA("GetAccount", params), 0) << params;
    EXPECT_EQ(portal::GetFuncParamsValue(params, "accountName"), "Pat O'Brien");

    std::string head = testkit::ScratchDir::read(dir_.file("Data/OrvixAccount.db")).substr(0, 16);
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));
}

TEST_F(QuorlinTest, ReplyThatDoesNotFitIsRefusedNotCut) {
    std::string params = portal::SetFuncParamsValue("", "account", "long");
    params = portal::SetFuncParamsValue(params, "describe", std::string(600, 'd'));
    ASSERT_EQ(RunA("AddAccount", params), 0);
    params = portal::SetFuncParamsValue("", "account", "long");
    params = portal::SetFuncParamsValue(params, "pad", std::string(500, 'p'));
    EXPECT_EQ(RunA("GetAccount", params), quorlin::kRequestRefused);
    EXPECT_EQ(params.find(std::string(600, 'd')), std::string::npos);
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "ResultMsgStr").empty());
}

TEST_F(QuorlinTest, ListsComeBackAsJsonArrays) {
    QuorlinCall call("", Check());
    auto fn = winsys::GetExportAs<quorlin::FormB>(module_, "GetAccountList");
    ASSERT_EQ(fn("0", &call.c, &call.l, &call.p), 0);
    EXPECT_EQ(call.List().front(), '[');
    EXPECT_NE(call.List().find("\"account\":\"admin\""), std::string::npos);
}

}  // namespace
