// The taxpayer record's own rules: identity numbers, document numbers,
// nationality against document type, name lengths, the one-property runs,
// and the text checks of names and numbers.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_item_verify.h"
#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"
#include "subapp/services/svcbase/format.h"

namespace payerforge {

// A record that publishes the properties the rules read, with the types of
// the taxpayer record.
class VerifyTestRecord final : public svcbase::TBusinessObject {
    SVC_CLASS(VerifyTestRecord, svcbase::TBusinessObject)
public:
    int NSRZT = 0, ZFD = 1, SFWZS = -1, RZQX = 0;
    bool SFGD = false, SFGY = true, SFJWRY = false, SFBMD = false, SFCJ = false, SFLS = false;
    winsys::Currency GRGBZE;
    double CSNY = svcbase::kMinDateTime, RZSGRQ = svcbase::kMinDateTime, LZRQ = svcbase::kMinDateTime,
           LHSJ = svcbase::kMinDateTime, YJLJSJ = svcbase::kMinDateTime;
    std::string XM = "王小明", ZZLX = "10", ZZHM = "11010519491231002X", GJ = "156", GH, GZDW, JWZFDGJ, XMZW, DZYX,
                LXDH, LXDZ, KHYH, YHZH, CJZH, LSZH, YZBM, JNRZDWMC, JNRZKJYWRBM, JNRZDWDZ, JNRZYZBM;
};

const svcbase::PropList& VerifyTestRecord::StaticProps() {
    static const svcbase::PropList list =
        svcbase::DeriveProps<VerifyTestRecord>(svcbase::TBusinessObject::StaticProps(), [](auto& b) {
            using R = VerifyTestRecord;
            b.Integer("NSRZT", &R::NSRZT).Integer("ZFD", &R::ZFD).Integer("SFWZS", &R::SFWZS).Integer("RZQX", &R::RZQX);
            b.Bool("SFGD", &R::SFGD).Bool("SFGY", &R::SFGY).Bool("SFJWRY", &R::SFJWRY).Bool("SFBMD", &R::SFBMD);
            b.Bool("SFCJ", &R::SFCJ).Bool("SFLS", &R::SFLS).Money("GRGBZE", &R::GRGBZE);
            b.Date("CSNY", &R::CSNY).Date("RZSGRQ", &R::RZSGRQ).Date("LZRQ", &R::LZRQ).Date("LHSJ", &R::LHSJ);
            b.Date("YJLJSJ", &R::YJLJSJ);
            for (auto [n, f] : std::initializer_list<std::pair<const char*, std::string R::*>>{
                     {"XM", &R::XM}, {"ZZLX", &R::ZZLX}, {"ZZHM", &R::ZZHM}, {"GJ", &R::GJ}, {"GH", &R::GH},
                     {"GZDW", &R::GZDW}, {"JWZFDGJ", &R::JWZFDGJ}, {"XMZW", &R::XMZW}, {"DZYX", &R::DZYX},
                     {"LXDH", &R::LXDH}, {"LXDZ", &R::LXDZ}, {"KHYH", &R::KHYH}, {"YHZH", &R::YHZH},
                     {"CJZH", &R::CJZH}, {"LSZH", &R::LSZH}, {"YZBM", &R::YZBM}, {"JNRZDWMC", &R::JNRZDWMC},
                     {"JNRZKJYWRBM", &R::JNRZKJYWRBM}, {"JNRZDWDZ", &R::JNRZDWDZ}, {"JNRZYZBM", &R::JNRZYZBM}})
                b.String(n, f);
        });
    return list;
}

// One error, as the record's error list keeps it.
class VerifyTestErrors final : public svcbase::TBusinessObject, public virtual svc::IErrorInfo {
    SVC_CLASS(VerifyTestErrors, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IErrorInfo)
public:
    int GetErrorCode() override { return code; }
    std::string GetErrorMsg() override { return msg; }
    void SetErrorCode(int c) override { code = c; }
    void SetErrorMsg(const std::string& m) override { msg = m; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Assign(svc::IErrorInfo* s) override {
        if (s) code = s->GetErrorCode(), msg = s->GetErrorMsg();
    }
    void Clear() override { code = 1, msg.clear(); }
    void SetError(int c, const std::string& m) override { code = c, msg = m; }
    void SetErrorFmt(int c, std::string_view f, const std::vector<svc::ErrorArg>& a) override {
        code = c, msg = svcbase::FormatV(f, a);
    }
    std::string GetErrorText() override { return msg; }
    int code = 1;
    std::string msg;
};
const svcbase::PropList& VerifyTestErrors::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

class VerifyTestEnv final : public INsrVerifyEnv {
public:
    svc::Ref<svc::IBaseFuncs> BaseFuncs() override { return funcs; }
    bool CheckLXDH() override { return checkLXDH; }
    bool OnlyCheckGYLXDH() override { return onlyCheckGYLXDH; }
    bool IsCqwjr() override { return false; }
    bool CanSaveSFZ15() override { return canSaveSFZ15; }
    bool IsInputSFZCheckBitError() override { return inputSFZCheckBitError; }
    bool SupportForeignExtraInfo() override { return false; }
    winsys::Currency CompanyGSGBZE() override { return winsys::Currency::FromInt(1000000); }
    std::string ZZLXName(const std::string& code) override {
        static const std::map<std::string, std::string> names = {
            {"10", "居民身份证"},   {"30", "军官证"},         {"40", "士兵证"},
            {"203", "武警警官证"},  {"227", "中国护照"},       {"208", "外国护照"},
            {"210", "港澳居民来往内地通行证"},                  {"213", "台湾居民来往大陆通行证"},
            {"219", "香港永久性居民身份证"},                    {"220", "台湾身份证"},
            {"221", "澳门特别行政区永久性居民身份证"},          {"233", "外国人永久居留身份证"}};
        auto it = names.find(code);
        return it == names.end() ? "" : it->second;
    }
    std::string GJName(const std::string& code) override {
        static const std::map<std::string, std::string> names = {
            {"156", "中国"}, {"344", "香港"}, {"446", "澳门"}, {"158", "台湾"}, {"840", "美国"}};
        auto it = names.find(code);
        return it == names.end() ? "" : it->second;
    }
    svc::Ref<svc::IBaseFuncs> funcs = globalvars::GetBaseFuncs();
    bool checkLXDH = false, onlyCheckGYLXDH = false, canSaveSFZ15 = false, inputSFZCheckBitError = false;
};

namespace {

// The rules run with the host base functions of the running module.
class NsrItemVerify : public payertest::PayerDbTest {};

struct VerifyOutcome {
    int rc;
    std::string prop;
    std::string msg;
};

VerifyOutcome RunVerify(VerifyTestRecord& r, const std::string& params, VerifyTestEnv& env) {
    VerifyTestErrors errors;
    errors.AddRef();
    std::string prop = "untouched";
    int rc = VerifyNsrRecord(r, prop, params, errors, env);
    return {rc, prop, errors.msg};
}

const char* const kBadCheckDigit = "110105194912310021";   // MOD 11-2 wants X
const std::string kSpecials = "'~','?','!','@','#','$','%','^','&','*','\x7F'等";

TEST_F(NsrItemVerify, IdentityRulesGiveTheirTexts) {
    struct Case {
        const char* what;
        std::function<void(VerifyTestRecord&, VerifyTestEnv&)> setup;
        std::string params;
        int rc;
        std::string prop;
        std::string msg;
    } cases[] = {
        {"check digit, new record", [](auto& r, auto&) { r.ZZHM = kBadCheckDigit; }, "SAVETYPE=INSERT;", -1, "ZZHM",
         "您输入的[证件号码]无法通过有效性校验，请检查是否输入正确。"},
        {"check digit, confirmable",
         [](auto& r, auto& e) { r.ZZHM = kBadCheckDigit, e.inputSFZCheckBitError = true; }, "SAVETYPE=INSERT;", 4,
         "ZZHM", std::string("您录入的身份证号[") + kBadCheckDigit + "]不符合身份证规则，请确认是否继续保存？"},
        {"check digit, confirmable import",
         [](auto& r, auto& e) { r.ZZHM = kBadCheckDigit, e.inputSFZCheckBitError = true; },
         "EDITSTATE=3;SAVETYPE=INSERT;", 4, "ZZHM",
         std::string("身份证号最后一位数字未通过验证，但可以导入，请确认。您输入的身份证号码为[") + kBadCheckDigit + "]"},
        {"check digit, stored record unchanged", [](auto& r, auto&) { r.ZZHM = kBadCheckDigit; }, "SAVETYPE=UPDATE;",
         0, "", ""},
        {"check digit, document changed by the user", [](auto& r, auto&) { r.ZZHM = kBadCheckDigit; },
         "SAVETYPE=UPDATE;COL_USERCHANGE=XM,ZZHM;", -1, "ZZHM",
         "您输入的[证件号码]无法通过有效性校验，请检查是否输入正确。"},
        {"check digit, whitelisted", [](auto& r, auto&) { r.ZZHM = kBadCheckDigit, r.SFBMD = true; },
         "SAVETYPE=INSERT;", 0, "", ""},
        {"15 digits, new record", [](auto& r, auto&) { r.ZZHM = "110105491231002"; }, "SAVETYPE=INSERT;", -1, "ZZHM",
         "姓名【王小明】,身份证号码【110105491231002】为15位身份证不允许保存，请升级为18位身份证"},
        {"15 digits, import", [](auto& r, auto&) { r.ZZHM = "110105491231002"; }, "EDITSTATE=3;SAVETYPE=INSERT;", -1,
         "ZZHM", "姓名【王小明】,身份证号码【110105491231002】为15位身份证不允许导入，请升级为18位身份证"},
        {"15 digits, allowed by configuration",
         [](auto& r, auto& e) { r.ZZHM = "110105491231002", e.canSaveSFZ15 = true; }, "SAVETYPE=INSERT;", 0, "", ""},
        {"document number of 21 GBK bytes",
         [](auto& r, auto&) { r.GJ = "840", r.ZZLX = "208", r.XM = "John", r.SFJWRY = true, r.XMZW = "约翰",
                              r.ZZHM = "E12345678901234567890"; },
         "SAVETYPE=INSERT;", -1, "ZZHM", "人员[证照号码]长度不能超过20位。"},
        {"document number of 20 GBK bytes (ten Chinese characters)",
         [](auto& r, auto&) { r.GJ = "840", r.ZZLX = "208", r.XM = "John", r.SFJWRY = true, r.XMZW = "约翰",
                              r.ZZHM = "一二三四五六七八九十", r.SFWZS = 0; },
         "SAVETYPE=INSERT;", 0, "", ""},
        {"special character in the document number",
         [](auto& r, auto&) { r.GJ = "840", r.ZZLX = "208", r.XM = "John", r.SFJWRY = true, r.XMZW = "约翰",
                              r.ZZHM = "E1234#56"; },
         "SAVETYPE=INSERT;", -1, "ZZHM", "人员[证照号码]不能包含特殊字符" + kSpecials + "。"},
        {"Chinese national with a foreign passport", [](auto& r, auto&) { r.ZZLX = "208", r.ZZHM = "E1234567"; },
         "SAVETYPE=INSERT;", -1, "ZZLX",
         "中国籍人员只能填【居民身份证】、【军官证】、【士兵证】、【中国护照】、【武警警官证】、"
         "【香港永久性居民身份证】、【澳门特别行政区永久性居民身份证】。"},
        {"the same, nationality alone verified", [](auto& r, auto&) { r.ZZLX = "208", r.ZZHM = "E1234567"; },
         "VERIFY_PROP=GJ;", 0, "", ""},
        {"name of 74 GBK bytes (37 characters)",
         [](auto& r, auto&) { r.XM.clear(); for (int i = 0; i < 37; ++i) r.XM += "王"; },
         "SAVETYPE=INSERT;", 0, "", ""},
        {"name of 75 GBK bytes",
         [](auto& r, auto&) { r.XM.clear(); for (int i = 0; i < 37; ++i) r.XM += "王"; r.XM += "A"; },
         "SAVETYPE=INSERT;", -1, "XM", "人员[姓名]长度不能超过74位。"},
        {"name of 76 GBK bytes (38 characters)",
         [](auto& r, auto&) { r.XM.clear(); for (int i = 0; i < 38; ++i) r.XM += "王"; },
         "SAVETYPE=INSERT;", -1, "XM", "人员[姓名]长度不能超过74位。"},
    };
    for (const auto& c : cases) {
        VerifyTestRecord r;
        VerifyTestEnv env;
        c.setup(r, env);
        auto out = RunVerify(r, c.params, env);
        EXPECT_EQ(out.rc, c.rc) << c.what << ": " << out.msg;
        EXPECT_EQ(out.prop, c.prop) << c.what;
        EXPECT_EQ(out.msg, c.msg) << c.what;
    }
}

TEST_F(NsrItemVerify, FieldRulesAndBoundaries) {
    struct Case {
        const char* what;
        std::function<void(VerifyTestRecord&, VerifyTestEnv&)> setup;
        std::string params;
        int rc;
        std::string prop;
        std::string msg;
    } cases[] = {
        {"abnormal person added", [](auto& r, auto&) { r.NSRZT = 1; }, "SAVETYPE=INSERT;", -1, "NSRZT",
         "不允许添加人员状态为[非正常]的人员。"},
        {"staff number of 21 bytes", [](auto& r, auto&) { r.GH = std::string(21, '1'); }, "VERIFY_PROP=GH;", -1,
         "GH", "人员[工号]长度不能超过20位。"},
        {"the same record, name alone verified", [](auto& r, auto&) { r.GH = std::string(21, '1'); },
         "VERIFY_PROP=XM;", 0, "", ""},
        {"bank account of 12 bytes", [](auto& r, auto&) { r.KHYH = "工商银行", r.YHZH = std::string(12, '6'); }, "",
         0, "", ""},
        {"bank account of 19 bytes", [](auto& r, auto&) { r.KHYH = "工商银行", r.YHZH = std::string(19, '6'); }, "",
         0, "", ""},
        {"bank account of 11 bytes", [](auto& r, auto&) { r.KHYH = "工商银行", r.YHZH = std::string(11, '6'); }, "",
         -1, "YHZH", "人员[银行账号]填写不正确，请修改！"},
        {"bank account of 20 bytes", [](auto& r, auto&) { r.KHYH = "工商银行", r.YHZH = std::string(20, '6'); }, "",
         -1, "YHZH", "人员[银行账号]填写不正确，请修改！"},
        {"account without a bank", [](auto& r, auto&) { r.YHZH = std::string(5, '6'); }, "", -1, "KHYH",
         "人员[开户银行]未填写，请修改！"},
        {"bank without an account", [](auto& r, auto&) { r.KHYH = "工商银行"; }, "", -1, "YHZH",
         "人员[银行账号]未填写，请修改！"},
        {"leaving on the day of employment",
         [](auto& r, auto&) { r.RZSGRQ = svcbase::EncodeDate(2020, 1, 1), r.LZRQ = r.RZSGRQ; }, "", 0, "", ""},
        {"leaving the day before employment",
         [](auto& r, auto&) { r.RZSGRQ = svcbase::EncodeDate(2020, 1, 2), r.LZRQ = svcbase::EncodeDate(2020, 1, 1); },
         "", -1, "LZRQ", "人员[离职日期]必须大于[任职受雇日期]。"},
        {"no mobile number, no check asked", [](auto&, auto&) {}, "", 0, "", ""},
        {"no mobile number of an employee, employees checked",
         [](auto&, auto& e) { e.onlyCheckGYLXDH = true; }, "", -1, "LXDH", "请填写人员正确的11位手机号码！"},
        {"no mobile number of a non-employee, employees checked",
         [](auto& r, auto& e) { e.onlyCheckGYLXDH = true, r.SFGY = false; }, "", 0, "", ""},
        {"share capital above the company's",
         [](auto& r, auto&) { r.SFGD = true, r.GRGBZE = winsys::Currency::FromInt(1000001); }, "", -1, "GRGBZE",
         "[个人投资总额]不能大于[公司股本总额]。"},
        {"blank inside a Chinese name", [](auto& r, auto&) { r.XM = "王 小明"; }, "", -1, "XM",
         "姓名中间不允许有空格，请修改。"},
        {"Chinese name, import wording", [](auto& r, auto&) { r.XM = "王"; }, "EDITSTATE=3;", -1, "XM",
         "姓名[王] 证照类型[居民身份证] 证照号码[11010519491231002X] 姓名至少是两个汉字，请修改。"},
        {"officer's card number without digits", [](auto& r, auto&) { r.ZZLX = "30", r.ZZHM = "南字第号"; },
         "SAVETYPE=INSERT;", -1, "ZZHM", "人员[证照号码]不是正确的[军官证]号码。"},
    };
    for (const auto& c : cases) {
        VerifyTestRecord r;
        VerifyTestEnv env;
        c.setup(r, env);
        auto out = RunVerify(r, c.params, env);
        EXPECT_EQ(out.rc, c.rc) << c.what << ": " << out.msg;
        EXPECT_EQ(out.prop, c.prop) << c.what;
        EXPECT_EQ(out.msg, c.msg) << c.what;
    }
}

TEST_F(NsrItemVerify, StayRulesOfOverseasPersons) {
    struct Case {
        int rzqx;
        int rc;
    } cases[] = {{99999, 0}, {0, 0}, {100000, -1}, {-1, -1}};
    for (const auto& c : cases) {
        VerifyTestRecord r;
        VerifyTestEnv env;
        r.SFJWRY = true, r.XM = "John", r.GJ = "840", r.ZZLX = "208", r.ZZHM = "E1234567", r.SFWZS = 1;
        r.LHSJ = svcbase::EncodeDate(2020, 1, 1);
        r.RZQX = c.rzqx;
        auto out = RunVerify(r, "", env);
        EXPECT_EQ(out.rc, c.rc) << c.rzqx;
        if (c.rc != 0) EXPECT_EQ(out.msg, "人员[任职期限]只能在0至99999之间。");
    }
}

TEST_F(NsrItemVerify, CleanUpsChangeTheRecordEvenWhenARuleFails) {
    VerifyTestRecord r;
    VerifyTestEnv env;
    r.GRGBZE = winsys::Currency::FromInt(5);   // not a shareholder
    r.GZDW = "某公司";                          // an employee
    r.JWZFDGJ = "840";                          // paid in China
    r.GH = std::string(21, '1');
    auto out = RunVerify(r, "VERIFY_PROP=GH;", env);
    EXPECT_EQ(out.rc, -1);
    EXPECT_TRUE(r.GRGBZE.IsZero());
    EXPECT_EQ(r.GZDW, "");
    EXPECT_EQ(r.JWZFDGJ, "");
}

// Records of two classes checked in turn are each read through their own
// class's properties, whichever class was checked before.
TEST_F(NsrItemVerify, RecordsOfTwoClassesInTurnAreReadThroughTheirOwnProperties) {
    VerifyTestEnv env;
    for (int round = 0; round < 3; ++round) {
        VerifyTestRecord good;
        EXPECT_EQ(RunVerify(good, "SAVETYPE=UPDATE;", env).rc, 0) << round;
        svc::Ref<svc::INsrItem> unnamed(new TNsrItem());
        VerifyTestErrors errors;
        errors.AddRef();
        std::string prop;
        EXPECT_EQ(VerifyNsrRecord(*NsrRecordOf(unnamed.get()), prop, "SAVETYPE=UPDATE;", errors, env), -1) << round;
        EXPECT_EQ(prop, "XM") << round;
        EXPECT_EQ(errors.msg, "人员[姓名]未填写。") << round;
        VerifyTestRecord named;
        named.XM = "";
        auto out = RunVerify(named, "SAVETYPE=UPDATE;", env);
        EXPECT_EQ(out.rc, -1) << round;
        EXPECT_EQ(out.prop, "XM") << round;
    }
}

TEST_F(NsrItemVerify, MissingServiceIsAnUnexpectedError) {
    VerifyTestRecord r;
    VerifyTestEnv env;
    env.funcs = nullptr;
    VerifyTestErrors errors;
    errors.AddRef();
    std::string prop;
    EXPECT_EQ(VerifyNsrRecord(r, prop, "", errors, env), -1);
    EXPECT_EQ(errors.code, svc::err::kUnexpected);
    EXPECT_EQ(errors.msg.rfind("[TNsrItem.Vieify]", 0), 0u) << errors.msg;
}

TEST(NsrTextChecks, SpecialCharactersNamesAndBlanks) {
    EXPECT_EQ(GetSpecialCharsText(), kSpecials);
    EXPECT_TRUE(ContainsSpecialChar("a\xE2\x80\xA6"));   // U+2026
    EXPECT_TRUE(ContainsSpecialChar("【张】"));
    EXPECT_FALSE(ContainsSpecialChar("张三-1"));
    struct Case {
        const char* name;
        int rc;
        const char* msg;
    } names[] = {
        {"张三", 0, ""},
        {"阿依古丽·买买提", 0, ""},
        {"·张三 ", -1, "姓名中间不允许有空格，请修改。"},   // the blank wins over the marks
        {"·张三", -1, "姓名中不允许包含数字、英文字母、特殊字符，请修改。"},
        {"张三1", -1, "姓名中不允许包含数字、英文字母、特殊字符，请修改。"},
        {"张", -1, "姓名至少是两个汉字，请修改。"},
        {"张\xE3\x80\x80三", -1, "姓名中间不允许有空格，请修改。"},
    };
    for (const auto& c : names) {
        std::string msg;
        EXPECT_EQ(CheckChineseXM(c.name, msg), c.rc) << c.name;
        EXPECT_EQ(msg, c.msg) << c.name;
    }
    EXPECT_TRUE(CheckExistZYZF("O<Brien"));
    EXPECT_FALSE(CheckExistZYZF("O'Brien"));
    EXPECT_TRUE(CheckExistHZ("abc中"));
    EXPECT_FALSE(CheckExistHZ("abc"));
    EXPECT_FALSE(SameNameIgnoringBlanks("John Smith", "john smith"));
    EXPECT_TRUE(SameNameIgnoringBlanks("John Smith", "JohnSmith"));
    EXPECT_FALSE(SameNameIgnoringBlanks("John Smith", "Jon Smith"));
}

}  // namespace
}  // namespace payerforge
