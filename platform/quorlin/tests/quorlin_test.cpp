// The account component through its exports: the check string both ways,
// the password check's answers, the enciphered store, bound values and the
// fixed reply buffer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/quorlin/quorlin_store.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"

namespace {

// Owns the buffers for one exported call and keeps raw pointers into them, since the exports take
// the address of each pointer. The vectors must not be resized after construction, and a copied
// object's pointers would still aim at the source's buffers. A new object is built for each call
// because the reply overwrites both the parameters and the check string.
struct QuorlinCall {
    std::vector<char> params = std::vector<char>(quorlin::kParamBufferSize, '\0');
    std::vector<char> check = std::vector<char>(quorlin::kCheckStringLength + 1, '\0');
    std::vector<char> list;
    char* p = nullptr;
    char* c = nullptr;
    char* l = nullptr;
    // The parameter text must be at least one byte shorter than paramSize, because it is copied
    // without clipping and needs the zero that assign left behind it. The check text is clipped to
    // kCheckStringLength, so its last byte stays zero however long the input is.
    explicit QuorlinCall(const std::string& text, const std::string& checkText, size_t paramSize = quorlin::kParamBufferSize) {
        params.assign(paramSize, '\0');
        std::memcpy(params.data(), text.data(), text.size());
        std::memcpy(check.data(), checkText.data(), std::min(checkText.size(), check.size() - 1));
        list.assign(quorlin::kListBufferSize, '\0');
        p = params.data();
        c = check.data();
        l = list.data();
    }
    // Reads the vector up to its first zero, not through p, so a reply counts only when it was
    // written into the caller's own buffer.
    std::string Params() const { return params.data(); }
    std::string Check() const { return check.data(); }
    std::string List() const { return list.data(); }
};

// Drives the component through its loaded module, with a scratch folder as both installation root
// and database folder. Each test therefore starts from a newly made store holding just the system
// account.
class QuorlinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to be set before the first Check(), because the check key is a setting
        // looked up in the installation's Crypt.ini.
        winsys::SetInstallRoot(dir_.str() + "/");
        module_ = winsys::LoadModule(QUORLIN_MODULE);
        ASSERT_NE(module_, nullptr);
        QuorlinCall init("DBFileDir=" + dir_.str() + "/;", Check());
        auto initDB = winsys::GetExportAs<quorlin::FormD>(module_, "InitDB");
        ASSERT_EQ(initDB("0", &init.c, "", "", &init.p), 0) << init.Params();
    }
    // Closes the database while the module is still loaded. The check string is made here and not
    // kept from SetUp, so it also verifies after a test has changed the key setting.
    void TearDown() override {
        QuorlinCall close("", Check());
        A("CloseDB")("0", &close.c, &close.p);
        winsys::FreeModule(module_);
    }
    // Makes a new string under the key in force at this moment; two strings made under the same
    // key differ.
    std::string Check() const { return quorlin::MakeCheckString(quorlin::AccountCheckKey()); }
    quorlin::FormA A(const char* name) { return winsys::GetExportAs<quorlin::FormA>(module_, name); }
    // A list call of form C: the JSON array answered for the key.
    nlohmann::json ListC(const char* name, const std::string& key, const std::string& params = "") {
        QuorlinCall call(params, Check());
        auto fn = winsys::GetExportAs<quorlin::FormC>(module_, name);
        EXPECT_EQ(fn("0", key.c_str(), &call.c, &call.l, &call.p), 0) << call.Params();
        // With exceptions turned off, a reply that is no JSON gives a discarded value, which fails
        // is_array() in the test instead of throwing out of it.
        return nlohmann::json::parse(call.List(), nullptr, false);
    }
    // Returns the id the store gave the company, taken from the reply. Tests use it as qyid to
    // link persons to the company or to address it later.
    std::string AddCompany(const std::string& params) {
        std::string p = params;
        EXPECT_EQ(RunA("AddCompany", p), 0) << p;
        return portal::GetFuncParamsValue(p, "QyID");
    }
    // Runs a form A export with params as both request and reply. On return the request text has
    // been replaced by the answer, so a caller must fill the string again before repeating a call.
    int RunA(const char* name, std::string& params) {
        QuorlinCall call(params, Check());
        int r = A(name)("0", &call.c, &call.p);
        params = call.Params();
        return r;
    }
    // Form E passes the account and the password digest as arguments of their own, so the
    // parameter buffer starts empty and serves the reply alone. It has its own size,
    // kCheckUserBufferSize.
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

// A request with a false check string must be refused before the account is read, hence the empty
// status, yet its reply is still signed so that the caller can verify who answered.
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
    // The buffer must hold a newly made string, not the one sent in; both verify under the same
    // key, so only a comparison tells them apart.
    EXPECT_NE(good.Check(), Check());
}

TEST_F(QuorlinTest, CheckStringKeyIsASetting) {
    // Made before the setting is written, so that the last check can show a string stops verifying
    // once the key changes.
    std::string check = quorlin::MakeCheckString(quorlin::AccountCheckKey());
    EXPECT_EQ(quorlin::AccountCheckKey(), "Qv7#rLm");
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nAccountCheckKey=another\r\n");
    // The setting takes effect without reloading the module, so the key must be read again on each
    // request for it and not kept from the first.
    EXPECT_EQ(quorlin::AccountCheckKey(), "another");
    EXPECT_FALSE(quorlin::VerifyCheckString(check, quorlin::AccountCheckKey()));
}

TEST_F(QuorlinTest, CheckUserAnswersByCase) {
    std::string params = "account=clerk;password=" + quorlin::Md5Hex("pw") + ";accountName=Clerk;";
    ASSERT_EQ(RunA("AddAccount", params), 0) << params;
    params = "account=gone;password=" + quorlin::Md5Hex("x") + ";";
    ASSERT_EQ(RunA("AddAccount", params), 0);
    params = "account=gone;";
    // Logging out keeps the account but disables it: the later check of "gone" answers 39
    // (kAccountDisabled) even with the right password, where an unknown name answers 38
    // (kNoAccount).
    ASSERT_EQ(RunA("LogOutAccount", params), 0);

    // The expected answers are the store's codes: 15 wrong password, 38 no account, 39 disabled.
    // Account names match without regard to case, so "ADMIN" passes, while a digest of "PW" does
    // not pass for "pw".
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
    // ISSysUser is present in each successful answer; for the system account its value must be
    // "1".
    EXPECT_EQ(portal::GetFuncParamsValue(answer, "ISSysUser"), "1");
}

TEST_F(QuorlinTest, StoreIsEncipheredAndKeepsApostrophes) {
    // The name goes in as a parameter value with its apostrophe unescaped. Reading it back by the
    // same name shows that it is neither cut nor doubled on the way into the store or out of it.
    std::string params = portal::SetFuncParamsValue("", "account", "O'Brien");
    params = portal::SetFuncParamsValue(params, "accountName", "Pat O'Brien");
    ASSERT_EQ(RunA("AddAccount", params), 0) << params;
    params = portal::SetFuncParamsValue("", "account", "O'Brien");
    ASSERT_EQ(RunA("GetAccount", params), 0) << params;
    EXPECT_EQ(portal::GetFuncParamsValue(params, "accountName"), "Pat O'Brien");

    std::string head = testkit::ScratchDir::read(dir_.file("Data/OrvixAccount.db")).substr(0, 16);
    // A plain SQLite file begins with these 16 bytes, the last of them a zero. The explicit length
    // matters: without it the string would stop at 15 characters and differ from any 16-byte head,
    // so the check would pass on an unenciphered file too.
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));
}

TEST_F(QuorlinTest, ReplyThatDoesNotFitIsRefusedNotCut) {
    std::string params = portal::SetFuncParamsValue("", "account", "long");
    params = portal::SetFuncParamsValue(params, "describe", std::string(600, 'd'));
    ASSERT_EQ(RunA("AddAccount", params), 0);
    params = portal::SetFuncParamsValue("", "account", "long");
    // The padding comes on top of the 600-character remark in the reply. Each fits a request by
    // itself, but 500 + 600 characters and their keys are more than the reply buffer takes.
    params = portal::SetFuncParamsValue(params, "pad", std::string(500, 'p'));
    EXPECT_EQ(RunA("GetAccount", params), quorlin::kRequestRefused);
    // The refusal must replace the reply as a whole: no full remark in the buffer, and a message
    // in its place.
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

TEST_F(QuorlinTest, UserListWithoutKeyHoldsTheUsersOfEveryCompany) {
    std::string a = AddCompany("nsrsbh=91320100A;qymc=甲;"), b = AddCompany("nsrsbh=91320100B;qymc=乙;");
    for (const std::string& p : {"xm=张三;mobile=13800000001;qyid=" + a + ";", "xm=李四;mobile=13800000002;qyid=" + b + ";",
                                 std::string("xm=王五;mobile=13800000003;")}) {
        std::string params = p;
        ASSERT_EQ(RunA("AddUser", params), 0) << params;
    }
    // An empty key means no company filter. The third person, added without a qyid, must be listed
    // too, and the comparison below also fixes the order as the order of adding.
    nlohmann::json all = ListC("GetUserList", "");
    ASSERT_TRUE(all.is_array());
    std::vector<std::string> names;
    for (const auto& user : all) names.push_back(user.value("xm", ""));
    // The system account's own person is no user of any company.
    EXPECT_EQ(names, (std::vector<std::string>{"张三", "李四", "王五"}));
    EXPECT_EQ(all[0].value("mobile", ""), "13800000001");

    nlohmann::json ofA = ListC("GetUserList", a);
    ASSERT_EQ(ofA.size(), 1u);
    EXPECT_EQ(ofA[0].value("xm", ""), "张三");
}

TEST_F(QuorlinTest, ChangeCompanyReplacesOnlyTheFieldsItIsGiven) {
    std::string id = AddCompany("nsrsbh=91320100A;qymc=甲;zcdz=南京;ssgsswjgdm=13201000000;bsylxhm=13800000001;"
                                "postCode=210000;fddbrmc=赵;");
    // Exists only so that its number is already taken when the last refused case tries to give it
    // to the first company.
    AddCompany("nsrsbh=91320100B;qymc=乙;");
    // The cases run on one company and build on each other: the name set by the first is still
    // expected by the fourth and fifth. A key that is absent keeps its field, while a key given
    // with an empty value, as in "zcdz=;", clears it.
    struct Case {
        std::string change;  // besides qyid
        int answer;
        std::vector<std::pair<const char*, const char*>> after;
    } cases[] = {
        {"qymc=O'Neil 商贸;", 0, {{"qymc", "O'Neil 商贸"}, {"zcdz", "南京"}, {"ssgsswjgdm", "13201000000"}, {"fddbrmc", "赵"}}},
        {"ssgsswjgdm=13201990000;bsylxhm=13900000009;postCode=210001;", 0,
         {{"ssgsswjgdm", "13201990000"}, {"bsylxhm", "13900000009"}, {"postCode", "210001"}, {"qymc", "O'Neil 商贸"}}},
        {"zcdz=;", 0, {{"zcdz", ""}, {"fddbrmc", "赵"}}},
        {"nsrsbh=91320100C;", 0, {{"nsrsbh", "91320100C"}, {"qymc", "O'Neil 商贸"}}},
        // Another company's number is refused and nothing changes.
        {"nsrsbh=91320100B;qymc=丙;", quorlin::kAlreadyExists, {{"nsrsbh", "91320100C"}, {"qymc", "O'Neil 商贸"}}},
    };
    for (const Case& c : cases) {
        std::string params = "qyid=" + id + ";" + c.change;
        EXPECT_EQ(RunA("ChangeCompany", params), c.answer) << c.change << " " << params;
        // The company is read back with a request of its own, so the expectations test what is
        // stored and not what ChangeCompany echoed. After the refused case this shows that the new
        // name was not saved either.
        params = "qyid=" + id + ";";
        ASSERT_EQ(RunA("GetCompany", params), 0);
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(portal::GetFuncParamsValue(params, key), value) << c.change << " " << key;
    }
    std::string unknown = "qyid=999;qymc=无;";
    EXPECT_EQ(RunA("ChangeCompany", unknown), quorlin::kNotFound);
}

// A filer's update (name, mobile, address) keeps what it does not carry: a
// clerk's ID card number, posts and company survive it.
TEST_F(QuorlinTest, ChangeUserInfoReplacesOnlyTheFieldsItIsGiven) {
    // Must outlive the case table below, which holds pointers into this string.
    const std::string qyid = AddCompany("nsrsbh=91320100A;qymc=甲;");
    std::string clerk = "xm=张三;mobile=13800000001;IDCard=110101199003070011;PostIDList=P1;address=南京;"
                        "personType=1;qyid=" + qyid + ";";
    ASSERT_EQ(RunA("AddUser", clerk), 0) << clerk;
    const std::string id = portal::GetFuncParamsValue(clerk, "userID");
    // The cases build on each other, as later ones expect the name and mobile set by the first.
    // Empty values are not treated alike: "address=;" clears the address, but "qyid=;" leaves the
    // person's company in place.
    struct Case {
        std::string change;  // besides userID
        std::vector<std::pair<const char*, const char*>> after;
    } cases[] = {
        {"xm=李四;mobile=13900000002;SyncType=2;VerifyMobile=2;",
         {{"xm", "李四"}, {"mobile", "13900000002"}, {"IDCard", "110101199003070011"}, {"PostIDList", "P1"},
          {"address", "南京"}, {"qyid", qyid.c_str()}}},
        {"PostIDList=P2;qyid=;", {{"PostIDList", "P2"}, {"xm", "李四"}, {"IDCard", "110101199003070011"},
                                   {"qyid", qyid.c_str()}}},
        {"address=;", {{"address", ""}, {"mobile", "13900000002"}, {"IDCard", "110101199003070011"}}},
    };
    for (const Case& c : cases) {
        std::string params = "userID=" + id + ";" + c.change;
        EXPECT_EQ(RunA("ChangeUserInfo", params), 0) << c.change << " " << params;
        params = "userID=" + id + ";";
        ASSERT_EQ(RunA("GetUser", params), 0);
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(portal::GetFuncParamsValue(params, key), value) << c.change << " " << key;
    }
    std::string unknown = "userID=NOSUCH;xm=无;";
    EXPECT_EQ(RunA("ChangeUserInfo", unknown), quorlin::kNotFound);
}

// Renaming an account keeps its company, remark and person.
TEST_F(QuorlinTest, ChangeAccountInfoReplacesOnlyTheFieldsItIsGiven) {
    std::string add = "account=zs;accountName=张三;mainID=7;describe=会计;userID=U1;password=x;";
    ASSERT_EQ(RunA("AddAccount", add), 0) << add;
    // Carries neither mainID, describe nor userID, so the values read back for them can only come
    // from the first request.
    std::string rename = "account=zs;accountName=张老三;";
    ASSERT_EQ(RunA("ChangeAccountInfo", rename), 0) << rename;
    std::string read = "account=zs;";
    ASSERT_EQ(RunA("GetAccount", read), 0) << read;
    EXPECT_EQ(portal::GetFuncParamsValue(read, "accountName"), "张老三");
    EXPECT_EQ(portal::GetFuncParamsValue(read, "mainID"), "7");
    EXPECT_EQ(portal::GetFuncParamsValue(read, "describe"), "会计");
    EXPECT_EQ(portal::GetFuncParamsValue(read, "userID"), "U1");
    std::string unknown = "account=nosuch;accountName=无;";
    // An unknown account answers kNoAccount, whereas an unknown person or company answers
    // kNotFound.
    EXPECT_EQ(RunA("ChangeAccountInfo", unknown), quorlin::kNoAccount);
}

TEST_F(QuorlinTest, VerificationCodeGoesThroughTheConfiguredGateway) {
    const std::string gateway = dir_.str() + "/SmsOutbox";
    // The steps go from no gateway, to an outbox whose folder does not exist, to one that works.
    // The second must fail, so the component does not create the folder itself.
    struct Case {
        const char* config;  // AppComs/Main/SysConfig.ini, "" for none
        bool makeFolder;
        int answer;
    } cases[] = {
        {"", false, quorlin::kSmsGatewayUnavailable},
        {"[SmsGateway]\r\nOutbox=%s\r\n", false, quorlin::kSmsGatewayUnavailable},
        {"[SmsGateway]\r\nOutbox=%s\r\n", true, 0},
    };
    for (const Case& c : cases) {
        std::string config = c.config;
        if (auto at = config.find("%s"); at != std::string::npos) config.replace(at, 2, gateway);
        // Rewritten on each pass while the database stays open, so the gateway setting has to be
        // read per request and not once in InitDB.
        dir_.write("AppComs/Main/SysConfig.ini", config);
        if (c.makeFolder) std::filesystem::create_directories(gateway);
        std::string params = "mobile=13800000001;YZMType=0;";
        EXPECT_EQ(RunA("GetMobileYZM", params), c.answer) << c.config;
        if (c.answer != 0) {
            EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "短信网关不可用");
            // A code that could not be sent must not reach the caller through the reply either.
            EXPECT_EQ(portal::GetFuncParamsValue(params, "YZMValue"), "");
            continue;
        }
        EXPECT_EQ(portal::GetFuncParamsValue(params, "YZMYHQ"), "60");
        const std::string code = portal::GetFuncParamsValue(params, "YZMValue");
        ASSERT_EQ(code.size(), 6u);
        // The message waits in the gateway's outbox, readable by this user only.
        std::vector<std::filesystem::path> sent;
        for (const auto& e : std::filesystem::directory_iterator(gateway)) sent.push_back(e.path());
        ASSERT_EQ(sent.size(), 1u);
        std::string text = testkit::ScratchDir::read(sent[0].string());
        EXPECT_NE(text.find("13800000001"), std::string::npos);
        EXPECT_NE(text.find(code), std::string::npos);
        struct stat st {};
        ASSERT_EQ(stat(sent[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        // Picks a value sure to differ from the real code, even when that happens to be "000000".
        // Neither this attempt nor the one for another number may use up the code, since the right
        // one must still pass afterwards.
        std::string wrong = "mobile=13800000001;YZMType=0;mobileYzm=" + std::string(code == "000000" ? "111111" : "000000") + ";";
        EXPECT_NE(RunA("CheckMobileYZM", wrong), 0);
        std::string other = "mobile=13800000002;YZMType=0;mobileYzm=" + code + ";";
        EXPECT_NE(RunA("CheckMobileYZM", other), 0);
        std::string right = "mobile=13800000001;YZMType=0;mobileYzm=" + code + ";";
        EXPECT_EQ(RunA("CheckMobileYZM", right), 0) << right;
        // A code serves once.
        right = "mobile=13800000001;YZMType=0;mobileYzm=" + code + ";";
        EXPECT_NE(RunA("CheckMobileYZM", right), 0);
    }
    std::string bad = "mobile=12;YZMType=0;";
    // The gateway works by now, so this refusal is due to the two-digit number alone and carries a
    // different result code from an unavailable gateway.
    EXPECT_EQ(RunA("GetMobileYZM", bad), quorlin::kRequestRefused);
}

TEST_F(QuorlinTest, APersonsChangeWithACodeNeedsTheCodeSentToTheNewNumber) {
    const std::string gateway = dir_.str() + "/SmsOutbox";
    std::filesystem::create_directories(gateway);
    dir_.write("AppComs/Main/SysConfig.ini", "[SmsGateway]\r\nOutbox=" + gateway + "\r\n");
    std::string added = "xm=张三;mobile=13800000001;";
    ASSERT_EQ(RunA("AddUser", added), 0) << added;
    const std::string id = portal::GetFuncParamsValue(added, "userID");
    std::string sent = "mobile=13900000009;YZMType=0;";
    ASSERT_EQ(RunA("GetMobileYZM", sent), 0) << sent;
    const std::string code = portal::GetFuncParamsValue(sent, "YZMValue");
    // Reads the number from the store on each use, so a change is judged by what was saved and not
    // by the reply to the change.
    auto mobile = [&] {
        std::string read = "userID=" + id + ";";
        RunA("GetUser", read);
        return portal::GetFuncParamsValue(read, "mobile");
    };
    // One code is sent, and the order of the cases matters: two failed attempts must leave it
    // usable, the third consumes it, and the fourth repeats the third exactly and must fail.
    struct Case {
        const char* call;
        std::string mobile, code;
        bool passes;
    } cases[] = {
        {"ChangeAccounting", "13900000009", code == "000000" ? "111111" : "000000", false},
        {"ChangeUserInfo", "13900000008", code, false},  // another number's code
        {"ChangeAccounting", "13900000009", code, true},
        {"ChangeAccounting", "13900000009", code, false},  // a code serves once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.mobile + " " + c.code);
        // Taken anew for each case because the third one changes the number. In the fourth, the
        // old and the requested number are equal, so only the result code and the message show the
        // refusal.
        const std::string before = mobile();
        std::string change = "userID=" + id + ";mobile=" + c.mobile + ";Sjyzm=" + c.code + ";SyncType=0;";
        const int result = RunA(c.call, change);
        EXPECT_EQ(result == 0, c.passes) << change;
        EXPECT_EQ(mobile(), c.passes ? c.mobile : before);
        if (!c.passes) EXPECT_EQ(portal::GetFuncParamsValue(change, "ResultMsgStr"), "验证码不正确或已失效");
    }
}

}  // namespace

namespace {

// Keeps the permission bits together with the set-id and sticky bits. If stat fails, the zeroed
// structure gives mode 0, which matches none of the modes expected here.
mode_t QuorlinModeOf(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Reads the key setting straight from the file, not through the component, and gives an empty
// string when no key is kept.
std::string KeptAccountKey(const testkit::ScratchDir& dir) {
    return winsys::IniFile(dir.file("AppComs/Main/Crypt.ini")).ReadString("Keys", "AccountDBKey", "");
}

// A key that does not fit makes the constructor throw, which is turned into false. The database is
// closed again on return, so the probe holds no handle on the file.
bool OpensWith(const std::string& file, const std::string& key) {
    try {
        sqldb::Database db(file, key, false);
        return true;
    } catch (const sqldb::Error&) {
        return false;
    }
}

// The component opened on a scratch installation that may already hold an
// account database and key settings.
class QuorlinKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        // Under this mask ordinary new files would be 0644 and folders 0755, so the 0600 and 0700
        // the tests expect must be set by the component. The mask belongs to the whole process,
        // hence its restoring in TearDown.
        oldMask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldMask_);
        // Nothing is opened until a test calls InitDb, so there may be no module to close.
        if (module_) {
            QuorlinCall close("", Check());
            winsys::GetExportAs<quorlin::FormA>(module_, "CloseDB")("0", &close.c, &close.p);
            winsys::FreeModule(module_);
        }
    }
    std::string Check() const { return quorlin::MakeCheckString(quorlin::AccountCheckKey()); }
    int InitDb(std::string* answer = nullptr) {
        // Loaded once and then reused: a second call runs InitDB again in the same module with no
        // CloseDB between, which is how the tests imitate a later start.
        if (!module_) module_ = winsys::LoadModule(QUORLIN_MODULE);
        QuorlinCall init("DBFileDir=" + dir_.str() + "/;", Check());
        int r = winsys::GetExportAs<quorlin::FormD>(module_, "InitDB")("0", &init.c, "", "", &init.p);
        if (answer) *answer = init.Params();
        return r;
    }
    std::string AccountName(const std::string& account) {
        QuorlinCall call("account=" + account + ";", Check());
        // The result code is ignored; a failed read shows up as a name other than the expected
        // one.
        winsys::GetExportAs<quorlin::FormA>(module_, "GetAccount")("0", &call.c, &call.p);
        return portal::GetFuncParamsValue(call.Params(), "accountName");
    }
    // An account database as an installation from before the key settings
    // made it: under the built-in key, with an operator of its own.
    void MakeDatabaseUnderKey(const std::string& key) {
        std::filesystem::create_directories(dir_.file("Data"));
        // The handle lives only in this function, so the file is complete and closed before the
        // component opens it or a test reads its bytes.
        sqldb::Database db(Db(), key, true);
        db.ExecScript("CREATE TABLE UC_Account(account TEXT COLLATE NOCASE PRIMARY KEY, P_ID TEXT, G_ID TEXT, "
                      "type INTEGER, status INTEGER, password TEXT, account_name TEXT, describe TEXT);");
        db.Exec("INSERT INTO UC_Account(account,type,status,password,account_name) VALUES('clerk',1,1,?,'Clerk')",
                {quorlin::Md5Hex("pw")});
    }
    std::string Db() const { return dir_.file("Data/OrvixAccount.db"); }

    testkit::ScratchDir dir_;
    winsys::ModuleHandle module_ = nullptr;
    mode_t oldMask_ = 022;
};

TEST_F(QuorlinKeyTest, NewInstallationMakesItsOwnKeyInAFileOnlyTheUserReads) {
    ASSERT_EQ(InitDb(), 0);
    const std::string key = KeptAccountKey(dir_);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_TRUE(OpensWith(Db(), key));
    // A new database must never be left under the built-in key, which is the same for all
    // installations.
    EXPECT_FALSE(OpensWith(Db(), quorlin::kDefaultAccountDBKey));
    EXPECT_EQ(QuorlinModeOf(dir_.file("AppComs/Main/Crypt.ini")), 0600u);
    EXPECT_EQ(QuorlinModeOf(dir_.file("AppComs/Main")), 0700u);
    EXPECT_EQ(QuorlinModeOf(dir_.file("Data")), 0700u);
    EXPECT_EQ(QuorlinModeOf(Db()), 0600u);
}

// An installation whose database is still under the built-in key keeps its
// accounts and moves to a key of its own once: whether it never had one, or
// a re-keying was cut short after the new key was kept.
TEST_F(QuorlinKeyTest, DatabaseUnderTheBuiltInKeyIsRekeyedOnceAndKeepsItsAccounts) {
    // An empty keptKey stands for an installation with no key setting, where the component has to
    // make one. The other case has a key on file that does not open the database yet; that key
    // must be finished with, not replaced by another.
    struct Case {
        const char* name;
        std::string keptKey;
    } cases[] = {{"no key of its own yet", ""}, {"re-keying cut short", "CutShortKey0123456789abcdefghijk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one scratch folder and one loaded module, so the database and the key
        // settings of the previous case have to go first.
        std::filesystem::remove_all(dir_.file("Data"));
        std::filesystem::remove_all(dir_.file("AppComs"));
        if (!c.keptKey.empty()) {
            ASSERT_TRUE(winsys::WriteKeySetting("AccountDBKey", c.keptKey));
        }
        MakeDatabaseUnderKey(quorlin::kDefaultAccountDBKey);
        std::string answer;
        ASSERT_EQ(InitDb(&answer), 0) << answer;
        EXPECT_EQ(AccountName("clerk"), "Clerk");
        const std::string key = KeptAccountKey(dir_);
        ASSERT_FALSE(key.empty());
        if (!c.keptKey.empty()) {
            EXPECT_EQ(key, c.keptKey);
        }
        EXPECT_NE(key, quorlin::kDefaultAccountDBKey);
        EXPECT_TRUE(OpensWith(Db(), key));
        EXPECT_FALSE(OpensWith(Db(), quorlin::kDefaultAccountDBKey));
        // The working file of the re-keying must be gone once the database is in place under its
        // new key.
        EXPECT_FALSE(std::filesystem::exists(Db() + ".rekey"));
        EXPECT_EQ(QuorlinModeOf(Db()), 0600u);
        // The next start opens it under the same key.
        ASSERT_EQ(InitDb(), 0);
        EXPECT_EQ(KeptAccountKey(dir_), key);
        EXPECT_EQ(AccountName("clerk"), "Clerk");
    }
}

TEST_F(QuorlinKeyTest, DatabaseUnderAnUnknownKeyIsLeftAsItIs) {
    ASSERT_TRUE(winsys::WriteKeySetting("AccountDBKey", "TheConfiguredKey"));
    // Neither the configured key nor the built-in one opens this database, so there is nothing to
    // re-key from.
    MakeDatabaseUnderKey("SomeOtherKey");
    const std::string before = testkit::ScratchDir::read(Db());
    std::string answer;
    EXPECT_EQ(InitDb(&answer), quorlin::kNoDatabase);
    EXPECT_FALSE(portal::GetFuncParamsValue(answer, "ResultMsgStr").empty());
    // Compares the whole file byte by byte: a failed start must not re-key it, add tables or put a
    // new database in its place, as any of these could cost the accounts in it. The configured key
    // has to stay as well.
    EXPECT_EQ(testkit::ScratchDir::read(Db()), before);
    EXPECT_EQ(KeptAccountKey(dir_), "TheConfiguredKey");
}

}  // namespace
