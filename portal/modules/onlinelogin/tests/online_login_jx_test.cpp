// The Jiangxi declaration-password check and its find/change requests,
// through a stand-in function executor "56001-06" that reads the request
// files and answers with reply files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/aes_string.h"
#include "portal/modules/infra/base64.h"
#include "portal/modules/onlinelogin/jx_exchange.h"
#include "portal/modules/onlinelogin/jx_password.h"
#include "portal/modules/onlinelogin/online_login_jx.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

// What the stand-in executor saw of one request.
struct SeenRequest {
    std::string funcCode, qqbh, requestPath, requestText, companyTaxNumber;
    mode_t mode = 0;
};

class JiangxiExecutor : public ::testing::Test {
public:
    void SetUp() override {
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "ORIGINAL");
        basalt::FunctionRunner runner;
        runner.execute = [this](void*, const std::string& funcCode, char* buffer, size_t size) {
            std::string params(buffer);
            SeenRequest seen;
            seen.funcCode = funcCode;
            seen.qqbh = portal::GetFuncParamsValue(params, "qqbh");
            seen.requestPath = JxFirstEnvelopeFile(portal::GetFuncParamsValue(params, "infiles"));
            seen.companyTaxNumber = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
            struct stat st{};
            if (::stat(seen.requestPath.c_str(), &st) == 0) seen.mode = st.st_mode & 0777;
            seen.requestText = testkit::ScratchDir::read(seen.requestPath);
            seen_.push_back(seen);
            if (!executorAnswers_) return false;
            std::string reply = reply_(seen);
            std::string replyFile = install_.dir().write("reply_" + std::to_string(seen_.size()) + ".xml", reply);
            params = portal::SetFuncParamsValue(params, "ResultCode", resultCode_);
            params = portal::SetFuncParamsValue(params, "outfiles", noOutfiles_ ? "" : JxFileEnvelope(replyFile));
            params = portal::SetFuncParamsValue(params, "TaskParams",
                                                portal::SetFuncParamsValue("", "ResultMsgStr", resultMsg_));
            return portal::WriteResultText(params, buffer, size);
        };
        basalt::SetFunctionRunner(runner);
    }
    void TearDown() override {
        basalt::SetFunctionRunner({});
        SetJxFindPasswordDialog(nullptr);
    }

    // The login's enciphered password as the tax server deciphers it.
    static std::string SentPassword(const std::string& requestText) {
        pugi::xml_document doc;
        doc.load_string(requestText.c_str());
        return ciphers::DecryptString(doc.child("request").child("sbmmmw").text().get(), "kelpvarnishtodom");
    }

    onlinetest::TestInstall install_;
    std::vector<SeenRequest> seen_;
    bool executorAnswers_ = true;
    bool noOutfiles_ = false;
    std::string resultCode_ = "0", resultMsg_;
    std::function<std::string(const SeenRequest&)> reply_ = [](const SeenRequest& seen) {
        return SentPassword(seen.requestText) == "Decl8pwd" ? std::string("<response><jybz>Y</jybz></response>")
                                                            : std::string("<response><jybz>N</jybz></response>");
    };
};

}  // namespace

TEST_F(JiangxiExecutor, RightPasswordPassesThroughAPrivateRequestThatIsRemoved) {
    svc::Ref<TOnlineLogin_JX> login(new TOnlineLogin_JX);
    ASSERT_EQ(login->Login("36010000<&>", "Decl8pwd"), 0) << login->GetErrMsg();
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].funcCode, "56001-06");
    EXPECT_EQ(seen_[0].qqbh, "JX.LOGIN_VALIDATE");
    EXPECT_EQ(seen_[0].mode, 0600u);
    EXPECT_EQ(seen_[0].companyTaxNumber, "36010000<&>");
    // The tax number is escaped, so the request is well-formed XML.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(seen_[0].requestText.c_str()));
    EXPECT_STREQ(doc.child("request").child("nsrsbh").text().get(), "36010000<&>");
    EXPECT_EQ(seen_[0].requestText.find("Decl8pwd"), std::string::npos);
    EXPECT_FALSE(winsys::FileExists(seen_[0].requestPath));
    EXPECT_EQ(basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""), "ORIGINAL");
    // Neither the password nor its enciphered form stays in a log or file.
    const std::string everything = install_.AllFiles();
    EXPECT_NE(everything.find("JX.LOGIN_VALIDATE"), std::string::npos);
    EXPECT_EQ(everything.find("Decl8pwd"), std::string::npos);
    EXPECT_EQ(everything.find(ciphers::EncryptString("Decl8pwd", "kelpvarnishtodom")), std::string::npos);
}

TEST_F(JiangxiExecutor, AnswersOfTheExchange) {
    struct Case {
        std::string name;
        std::function<void(JiangxiExecutor&)> arrange;
        std::string password;
        int result;
        std::string error;
    } cases[] = {
        {"wrong password", [](JiangxiExecutor&) {}, "other", -1, "服务端登录认证未通过，请确认您的密码是否正确！"},
        {"lower-case y",
         [](JiangxiExecutor& t) { t.reply_ = [](const SeenRequest&) { return std::string("<r><jybz>y</jybz></r>"); }; },
         "x", 0, ""},
        {"no flag", [](JiangxiExecutor& t) { t.reply_ = [](const SeenRequest&) { return std::string("<r/>"); }; },
         "x", -1, "反馈报文解析出错!，请联系服务提供商或重试."},
        {"no result files", [](JiangxiExecutor& t) { t.noOutfiles_ = true; }, "Decl8pwd", -1,
         "反馈报文解析出错!，请联系服务提供商或重试."},
        {"code with message",
         [](JiangxiExecutor& t) {
             t.resultCode_ = "9";
             t.resultMsg_ = "连接超时";
         },
         "Decl8pwd", -1, "服务端登录认证出错，连接超时"},
        {"code without message", [](JiangxiExecutor& t) { t.resultCode_ = "9"; }, "Decl8pwd", -1,
         "服务端登录认证出错，请重试或联系服务提供商。"},
        {"executor fails", [](JiangxiExecutor& t) { t.executorAnswers_ = false; }, "Decl8pwd", -1,
         "服务端登录认证出错，请联系服务提供商或重试."},
    };
    for (const auto& c : cases) {
        executorAnswers_ = true;
        noOutfiles_ = false;
        resultCode_ = "0";
        resultMsg_.clear();
        reply_ = [](const SeenRequest& seen) {
            return SentPassword(seen.requestText) == "Decl8pwd" ? std::string("<r><jybz>Y</jybz></r>")
                                                                : std::string("<r><jybz>N</jybz></r>");
        };
        c.arrange(*this);
        svc::Ref<TOnlineLogin_JX> login(new TOnlineLogin_JX);
        EXPECT_EQ(login->Login("360100", c.password), c.result) << c.name;
        EXPECT_EQ(login->GetErrMsg(), c.result == 0 ? std::string() : c.error) << c.name;
        EXPECT_EQ(basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""), "ORIGINAL") << c.name;
    }
}

TEST_F(JiangxiExecutor, LoginWhileTheFindDialogIsOpenIsRefusedAsBusy) {
    svc::Ref<TOnlineLogin_JX> login(new TOnlineLogin_JX);
    int inner = 0;
    std::string innerError, dialogTaxNumber;
    SetJxFindPasswordDialog([&](const std::string& taxNumber) {
        dialogTaxNumber = taxNumber;
        inner = login->Login("360100", "Decl8pwd");
        innerError = login->GetErrMsg();
    });
    ASSERT_TRUE(login->SetLoginParams("360100", "", nullptr));
    login->OpenFindPwdPage();
    EXPECT_EQ(dialogTaxNumber, "360100");
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(innerError, "当前系统繁忙，请稍候重试！");
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(login->Login("360100", "Decl8pwd"), 0);  // free again afterwards
}

TEST_F(JiangxiExecutor, SetLoginParamsRefusesAnEmptyTaxNumberOnlyWithACallback) {
    svc::Ref<TOnlineLogin_JX> login(new TOnlineLogin_JX);
    auto params = svc::QueryIntf<IOnlineLoginParams>(login.get());
    ASSERT_TRUE(params);
    int kind = 0;
    std::string message;
    EXPECT_FALSE(params->SetLoginParams("", "pw", [&](int k, const std::string& m, int) {
        kind = k;
        message = m;
    }));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(message, "企业税号不允许为空！请输入企业税号后重试。");
    EXPECT_TRUE(params->SetLoginParams("", "pw", nullptr));
    EXPECT_TRUE(params->SetLoginParams("360100", "pw", nullptr));
    EXPECT_EQ(login->TaxNumber(), "360100");
}

TEST_F(JiangxiExecutor, FindPasswordAnswers) {
    const std::string cipher = portal::Base64EncodeStr(ciphers::EncryptString("Abc12345", "WQRTWQRTWQRTWQRT"));
    struct Case {
        std::string reply;
        int result;
        std::string message;
    } cases[] = {
        {"<R><SFZJYBZ>N</SFZJYBZ></R>", 1, "企业法人证件号码不正确，请重新输入"},
        {"<R><SFZJYBZ>Y</SFZJYBZ><MMZT>1</MMZT><SBMMMW>" + cipher + "</SBMMMW></R>", 0, "您的申报密码为:Abc12345"},
        {"<R><SFZJYBZ>Y</SFZJYBZ><MMZT>0</MMZT></R>", 2, "当前密码为临时密码，请修改后再进行申报。"},
        {"<R><SFZJYBZ>?</SFZJYBZ></R>", 0, ""},
        {"not xml", -1, ""},
    };
    for (const auto& c : cases) {
        reply_ = [&](const SeenRequest&) { return c.reply; };
        seen_.clear();
        std::string message;
        EXPECT_EQ(QuerySBPassword("360100", "36010219800101002X", message), c.result) << c.reply;
        EXPECT_EQ(message, c.message) << c.reply;
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0].qqbh, "JX.TY14");
        EXPECT_EQ(seen_[0].mode, 0600u);
        EXPECT_NE(seen_[0].requestText.find("<FRSFZJHM>36010219800101002X</FRSFZJHM>"), std::string::npos);
        EXPECT_FALSE(winsys::FileExists(seen_[0].requestPath));
    }
    executorAnswers_ = false;
    std::string message;
    EXPECT_EQ(QuerySBPassword("360100", "1", message), 0);
    EXPECT_EQ(message, "服务端密码找回功能出错，请联系服务提供商或重试.");
}

TEST_F(JiangxiExecutor, ChangePasswordSendsTheTrimmedEscapedRequestAndReadsTheOutcome) {
    reply_ = [](const SeenRequest&) { return std::string("<R><SZBZ>Y</SZBZ></R>"); };
    std::vector<std::string> messages;
    EXPECT_TRUE(ChangeSBPassword("36&01", "abcd1234 ", messages));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].qqbh, "JX.TY10");
    EXPECT_EQ(seen_[0].mode, 0600u);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(seen_[0].requestText.c_str()));
    EXPECT_STREQ(doc.child("REQUEST").child("NSRSBH").text().get(), "36&01");
    EXPECT_STREQ(doc.child("REQUEST").child("NEWMM").text().get(), "abcd1234");
    EXPECT_STREQ(doc.child("REQUEST").child("SWJGDM").text().get(), "13600000000");
    EXPECT_FALSE(winsys::FileExists(seen_[0].requestPath));
    EXPECT_EQ(messages, std::vector<std::string>{"修改密码成功！"});

    reply_ = [](const SeenRequest&) { return std::string("<R><SZBZ>N</SZBZ><FAILREASON>密码过于简单</FAILREASON></R>"); };
    EXPECT_FALSE(ChangeSBPassword("360100", "abcd1234", messages));
    EXPECT_EQ(messages, std::vector<std::string>{"密码过于简单"});
    resultCode_ = "5";
    resultMsg_ = "服务忙";
    EXPECT_FALSE(ChangeSBPassword("360100", "abcd1234", messages));
    EXPECT_EQ(messages, std::vector<std::string>{"服务端修改密码功能出错，服务忙"});
}

TEST(JiangxiPasswordRules, NewPasswordChecks) {
    struct Case {
        std::string pwd, confirm;
        TJxPwdField field;
        std::string message;
    } cases[] = {
        {"", "x", TJxPwdField::NewPassword, "新的密码不可为空，请重新输入！"},
        {"abcd1234", "", TJxPwdField::Confirmation, "确认密码不可为空，请重新输入！"},
        {"abc1234", "abc1234", TJxPwdField::NewPassword, "密码8位，必须同时包含数字与字母！"},
        {"abcdefgh", "abcdefgh", TJxPwdField::NewPassword, "密码8位，必须同时包含数字与字母！"},
        {"12345678", "12345678", TJxPwdField::NewPassword, "密码8位，必须同时包含数字与字母！"},
        {"abcd-234", "abcd-234", TJxPwdField::NewPassword, "密码8位，必须同时包含数字与字母！"},
        {"abcd1234", "abcd1235", TJxPwdField::Confirmation, "两次输入密码不一致，请重新输入！"},
        {"abcd1234", "abcd1234", TJxPwdField::None, ""},
        // Seven letters and digits and a space: eight long, checked trimmed.
        {"abc1234 ", "abc1234 ", TJxPwdField::None, ""},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(CheckNewPassword(c.pwd, c.confirm, message), c.field) << c.pwd;
        EXPECT_EQ(message, c.message) << c.pwd;
    }
}

TEST(JiangxiPasswordRules, IdNumberInputAcceptsAFinalX) {
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {"", true},     {"3601", true},   {"36010219800101002X", true}, {"36010219800101002x", true},
        {"X", true},    {"36X1", false},  {"3601a", false},             {"360102198001010020123", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAcceptableIdNumberInput(c.text), c.ok) << c.text;
}
