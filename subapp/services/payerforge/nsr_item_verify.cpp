// The taxpayer record's own rules: status, name, document, nationality,
// dates, contact data, bank account, certificates, overseas data and the
// identity-number checks, in the order the views and the import rely on.
#include "subapp/services/payerforge/nsr_item_verify.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {

// Checks one taxpayer record rule by rule and stops at the first breach, which is thrown as a
// VerifyFail and turned by VerifyNsrRecord into a return code, a property name and an error
// message. TNsrItem::Vieify is the entry that passes in the record itself and the default
// environment. The rules reach the record through VerifyRecord, which resolves property names and
// remembers them per thread. The run is not read-only: some fields are blanked or zeroed on the
// way, and later rules read the values left by those writes. The params text can narrow the run to
// one property and tells inserts and imports apart.
constexpr const char* kVerifyZZLX10 = "10";
constexpr const char* kVerifyGJChina = "156";

// Typed reads and writes of the record's published properties by name.
class VerifyRecord {
public:
    explicit VerifyRecord(svcbase::TBusinessObject& o) : o_(o) {}
    svcbase::PropValue Get(const char* name) const { return o_.GetPropVariant(Prop(name), false); }
    // The typed getters convert nothing: a property holding another variant type throws
    // std::runtime_error, which VerifyNsrRecord reports as an unexpected error and not as a failed
    // rule.
    std::string S(const char* name) const {
        auto v = Get(name);
        if (auto s = std::get_if<std::string>(&v)) return *s;
        throw std::runtime_error(std::string("属性[") + name + "]不是文本。");
    }
    int64_t I(const char* name) const {
        auto v = Get(name);
        if (auto i = std::get_if<int64_t>(&v)) return *i;
        throw std::runtime_error(std::string("属性[") + name + "]不是整数。");
    }
    // Any non-zero integer counts as true, including the -1 that some fields use for "not chosen";
    // compare through I() where that difference matters.
    bool B(const char* name) const { return I(name) != 0; }
    double D(const char* name) const {
        auto v = Get(name);
        if (auto d = std::get_if<double>(&v)) return *d;
        throw std::runtime_error(std::string("属性[") + name + "]不是日期。");
    }
    winsys::Currency C(const char* name) const {
        auto v = Get(name);
        if (auto c = std::get_if<winsys::Currency>(&v)) return *c;
        throw std::runtime_error(std::string("属性[") + name + "]不是金额。");
    }
    void Set(const char* name, const svcbase::PropValue& v) { o_.SetPropVariant(Prop(name), v); }

private:
    // Turns an unknown name into an exception, so Get and Set never work with a null property.
    const svcbase::PropInfo& Prop(const char* name) const {
        const svcbase::PropInfo* p = Known(name);
        if (!p) throw std::runtime_error(std::string("人员记录没有属性[") + name + "]。");
        return *p;
    }
    // The rules name their properties by the same few dozen literals for
    // every person checked: each literal's property is kept for the class
    // list it was found in (by the list's storage, so a record of another
    // class is searched anew), and found by name once per literal.
    const svcbase::PropInfo* Known(const char* name) const {
        // The name is kept as a pointer and compared by address, not by text. Callers must
        // therefore pass string literals: a reused character buffer could match an entry made for
        // other text. Equal literals at different addresses merely get an entry each.
        struct Kept {
            const char* name;
            const svcbase::PropInfo* prop;
        };
        // These three values identify the list the cached pointers came from. Being thread_local,
        // the cache is shared by the VerifyRecord objects of one thread and needs no lock.
        thread_local const svcbase::PropList* listAt = nullptr;
        thread_local const svcbase::PropInfo* listData = nullptr;
        thread_local size_t listSize = 0;
        thread_local std::vector<Kept> kept;
        // The rules ask in much the same order each time: the literal after
        // the one asked last is tried first.
        thread_local size_t next = 0;
        const svcbase::PropList& list = o_.ClassProps();
        // The kept PropInfo pointers point at properties of the earlier list, so a different list,
        // moved storage or a changed size drops them all before one can be returned. The position
        // hint is reset with them.
        if (&list != listAt || list.data() != listData || list.size() != listSize) {
            kept.clear();
            next = 0;
            listAt = &list;
            listData = list.data();
            listSize = list.size();
        }
        // With entries XM, ZZLX, ZZHM and next at 1, asking for ZZLX hits at once and moves next
        // to 2. A miss falls through to the scan, which sets next just past the entry it finds.
        if (next < kept.size() && kept[next].name == name) return kept[next++].prop;
        for (size_t i = 0; i < kept.size(); ++i)
            if (kept[i].name == name) {
                next = i + 1;
                return kept[i].prop;
            }
        const svcbase::PropInfo* p = o_.FindProp(name);
        // A name that was not found is not remembered, so it is searched again next time and Prop
        // throws again.
        if (p) {
            kept.push_back(Kept{name, p});
            next = kept.size();
        }
        return p;
    }
    svcbase::TBusinessObject& o_;
};

// kMinDateTime marks a date that was not filled in. The date rules test this first, so that an
// empty date is not reported as an invalid one by their "<= 0" checks.
bool VerifyDateSet(double d) { return d != svcbase::kMinDateTime; }

// A failed rule: the property and the message travel up to the caller.
struct VerifyFail {
    std::string prop;
    std::string message;
    // Becomes the return value of VerifyNsrRecord: -1 rejects the record, 4 asks for confirmation.
    int result = -1;
};

// Leaves by throwing, so code after a call can rely on the condition having been ruled out.
// VerifyFail does not derive from std::exception, which keeps failed rules apart from technical
// errors in the caller's handlers.
[[noreturn]] void FailProp(const char* prop, const std::string& message) { throw VerifyFail{prop, message, -1}; }

// Length limits are measured in GBK rather than with size(), because the two differ for Chinese
// text.
size_t Gbk(const std::string& s) { return winsys::GbkLength(s); }

// Returning normally means that the rules that ran have passed; a breach leaves through
// VerifyFail. The order matters in two ways: it decides which message the user sees when several
// fields are wrong, and the clean-ups must come before the rules that read the cleaned fields.
void RunVerifyRules(VerifyRecord& r, std::string& propName, const std::string& params, INsrVerifyEnv& env) {
    svc::Ref<svc::IBaseFuncs> funcs = env.BaseFuncs();
    if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
    // The closing semicolon is part of the match: "EDITSTATE=3;" is found, while "EDITSTATE=30;"
    // or a last entry without a semicolon is not. The same holds for SAVETYPE below.
    const bool imp = params.find("EDITSTATE=3;") != std::string::npos;
    const bool insert = params.find("SAVETYPE=INSERT;") != std::string::npos;
    const std::string only = funcs->GetParam(params, "VERIFY_PROP");
    // An empty VERIFY_PROP runs all the rules; otherwise a block runs when its property is the one
    // named. Code outside a runs() test is executed in both cases.
    auto runs = [&](const char* prop) { return only.empty() || only == prop; };

    // 2. person status
    if (runs("NSRZT")) {
        // Status 1 is refused for new records only, so an existing person may carry it; -1 is
        // refused for both.
        if (insert && r.I("NSRZT") == 1) FailProp("NSRZT", "不允许添加人员状态为[非正常]的人员。");
        if (r.I("NSRZT") == -1) FailProp("NSRZT", "[纳税人状态]的不正确，请检查！");
    }
    // 3. clean-ups, whatever is verified
    if (!r.B("SFGD")) r.Set("GRGBZE", winsys::Currency());
    // These writes change the record even when a single other property is being verified, and they
    // are not undone if a later rule fails.
    if (r.B("SFGY")) r.Set("GZDW", std::string());
    if (r.I("ZFD") == 1) r.Set("JWZFDGJ", std::string());

    const bool overseas = r.B("SFJWRY");
    // Read once for use across several rules, whichever property is verified, so a record lacking
    // one of these properties throws even when only another field is checked.
    const std::string xm = r.S("XM");
    const std::string zzlx = r.S("ZZLX");
    const std::string zzhm = r.S("ZZHM");
    // On import the message is prefixed with the name, document type and number, so that it
    // identifies the person among the imported rows; otherwise it stays as it is.
    auto importWording = [&](const char* label, const std::string& m) {
        return imp ? svcbase::Format("%s[%s] 证照类型[%s] 证照号码[%s] %s", label, xm, env.ZZLXName(zzlx), zzhm, m)
                   : m;
    };

    // 4. name
    if (runs("XM")) {
        const std::string who = overseas ? "人员[英文名]" : "人员[姓名]";
        if (xm.empty()) FailProp("XM", who + "未填写。");
        if (Gbk(xm) > 74) FailProp("XM", who + "长度不能超过74位。");
        // Three separate paths follow. Overseas names get the character checks, other names go
        // through CheckChineseXM, and names flagged SFBMD skip that and are tested by
        // CheckExistZYZF alone.
        if (overseas) {
            if (ContainsSpecialChar(xm))
                FailProp("XM", importWording("英文名", "人员[英文名]不能包含特殊字符" + GetSpecialCharsText() + "。"));
            if (xm.find_first_of("\r\n") != std::string::npos)
                FailProp("XM", importWording("英文名", "英文名中不允许包含回车换行符等特殊字符，请修改。"));
            if (env.IsCqwjr() && CheckExistHZ(xm)) FailProp("XM", importWording("英文名", "英文名不能包含中文，请修改。"));
        } else if (!r.B("SFBMD")) {
            std::string m;
            if (CheckChineseXM(xm, m) == -1) FailProp("XM", importWording("姓名", m));
        } else if (CheckExistZYZF(xm)) {
            FailProp("XM", "您输入的姓名【" + xm + "】包含非法字符，不允许保存。");
        }
    }
    // 5. document type
    if (runs("ZZLX")) {
        if (zzlx.empty() || winsys::SameText(zzlx, "-1")) FailProp("ZZLX", "人员[证照类型]不正确。");
        if (winsys::SameText(zzlx, "99"))
            FailProp("ZZLX", "由于业务变化，原来的【外籍人编码】已更改为【纳税人识别号】。\r\n"
                             "现在【外籍人编码】已不能作为证照类型了，请选择其他证照类型。");
        if (zzlx == "50") FailProp("ZZLX", svcbase::Format("证照类型[%s]不支持本操作。", env.ZZLXName(zzlx)));
    }
    // 6. document number
    if (runs("ZZHM")) {
        if (zzhm.empty()) FailProp("ZZHM", "人员[证照号码]未填写。");
        if (Gbk(zzhm) > 20) FailProp("ZZHM", "人员[证照号码]长度不能超过20位。");
        if (ContainsSpecialChar(zzhm))
            FailProp("ZZHM", "人员[证照号码]不能包含特殊字符" + GetSpecialCharsText() + "。");
    }
    // 7. staff number
    if (runs("GH") && Gbk(r.S("GH")) > 20) FailProp("GH", "人员[工号]长度不能超过20位。");
    // 8. nationality, and its agreement with the document type
    if (runs("GJ")) {
        const std::string gj = r.S("GJ");
        if (gj.empty() || winsys::SameText(gj, "-1") || env.GJName(gj).empty())
            FailProp("GJ", "人员[国籍(地区)]未正确填写。");
        // The match between nationality and document type needs both fields, so it is left out
        // when one property is verified. A mismatch is reported on ZZLX although this is the GJ
        // block: nationality "156" with type "208" fails on ZZLX, while "156" with "10" passes.
        if (only.empty()) {
            auto in = [&](std::initializer_list<const char*> codes) {
                for (const char* c : codes)
                    if (zzlx == c) return true;
                return false;
            };
            auto n = [&](const char* code) { return env.ZZLXName(code); };
            if (gj == kVerifyGJChina) {
                if (!in({"10", "30", "40", "227", "203", "219", "221"}))
                    FailProp("ZZLX", svcbase::Format("中国籍人员只能填【%s】、【%s】、【%s】、【%s】、【%s】、【%s】、【%s】。",
                                                     n("10"), n("30"), n("40"), n("227"), n("203"), n("219"),
                                                     n("221")));
            } else if (gj == "344" || gj == "446") {
                if (!in({"210", "219", "221", "227"}))
                    FailProp("ZZLX", svcbase::Format("%s地区人员只能填【%s】、【%s】、【%s】、【%s】。", env.GJName(gj),
                                                     n("210"), n("219"), n("221"), n("227")));
            } else if (gj == "158") {
                if (!in({"213", "220", "219", "221", "227"}))
                    FailProp("ZZLX", svcbase::Format("%s地区人员只能填【%s】、【%s】、【%s】、【%s】、【%s】。",
                                                     env.GJName(gj), n("213"), n("220"), n("219"), n("221"),
                                                     n("227")));
            } else if (!in({"208", "233", "219", "221"})) {
                FailProp("ZZLX", svcbase::Format("非中国、港、澳、台地区的人员只能填【%s】、【%s】、【%s】、【%s】。",
                                                 n("208"), n("233"), n("219"), n("221")));
            }
        }
    }
    // 9. birth date
    if (runs("CSNY")) {
        double csny = r.D("CSNY");
        if (VerifyDateSet(csny)) {
            // Flooring drops the time of day, so a birth date of today is refused whatever the
            // hour: 45000.0 against a current time of 45000.6 compares 45000 with 45000 and fails.
            if (std::floor(csny) >= std::floor(svcbase::Now())) FailProp("CSNY", "人员[出生年月]不能大于等于今天。");
            if (csny <= 0) FailProp("CSNY", "人员[出生年月]不正确。");
        }
    }
    // 10. Chinese name of an overseas person
    if (runs("XMZW")) {
        const std::string xmzw = r.S("XMZW");
        // Types 233 and 208 are exempt from having to give a Chinese name. The special character
        // check after it still applies to them, and to persons who are not overseas.
        if (overseas && zzlx != "233" && zzlx != "208" && xmzw.empty()) FailProp("XMZW", "人员[中文名]未填写，请修改！");
        if (ContainsSpecialChar(xmzw)) FailProp("XMZW", "人员[中文名]不能包含特殊字符" + GetSpecialCharsText() + "。");
    }
    // 11. e-mail
    if (runs("DZYX")) {
        const std::string dzyx = r.S("DZYX");
        if (!dzyx.empty()) {
            if (!funcs->CheckEmail(dzyx)) FailProp("DZYX", "人员[电子邮箱]格式不正确。");
            if (Gbk(dzyx) > 100) FailProp("DZYX", svcbase::Format("电子邮箱超过%d个字符的长度！", 100));
        }
    }
    // 12. mobile number
    if (runs("LXDH")) {
        const std::string lxdh = r.S("LXDH");
        // A number becomes mandatory through either switch, the second one for SFGY persons only.
        // One that was entered is checked regardless: with both switches off an empty number
        // passes, but a 10-digit one fails.
        bool check = env.CheckLXDH() || (r.B("SFGY") && env.OnlyCheckGYLXDH()) || !lxdh.empty();
        if (check && (lxdh.empty() || !funcs->CheckMobile(lxdh) || Gbk(lxdh) != 11))
            FailProp("LXDH", "请填写人员正确的11位手机号码！");
    }
    // 13. address
    if (runs("LXDZ")) {
        const std::string lxdz = r.S("LXDZ");
        if (!lxdz.empty() && Gbk(lxdz) > 80) FailProp("LXDZ", "居住地址超过80个字符的长度！");
    }
    // 14. share capital
    if (runs("GRGBZE")) {
        winsys::Currency amount = r.C("GRGBZE");
        // The sign is tested for SFGD persons only, because the clean-up has already set the
        // amount of the others to zero. An amount equal to the company total is accepted.
        if (r.B("SFGD") && amount < winsys::Currency()) FailProp("GRGBZE", "[股东(投资者)]的[个人股本(投资)额]不能小于零！");
        if (amount > env.CompanyGSGBZE()) FailProp("GRGBZE", "[个人投资总额]不能大于[公司股本总额]。");
    }
    // 15, 16. employment and leaving dates
    const double rzsgrq = r.D("RZSGRQ");
    // The employment date is read outside its own rule because the leaving date rule below
    // compares against it, even when LZRQ alone is verified.
    if (runs("RZSGRQ") && VerifyDateSet(rzsgrq) && rzsgrq <= 0) FailProp("RZSGRQ", "人员[任职受雇日期]不正确。");
    if (runs("LZRQ")) {
        double lzrq = r.D("LZRQ");
        if (VerifyDateSet(lzrq) && lzrq <= 0) FailProp("LZRQ", "人员[离职日期]不正确。");
        if (VerifyDateSet(lzrq) && VerifyDateSet(rzsgrq) && rzsgrq > lzrq)
            FailProp("LZRQ", "人员[离职日期]必须大于[任职受雇日期]。");
    }
    // 17. bank and account
    if (runs("KHYH") || runs("YHZH")) {
        // Bank and account depend on each other, so verifying either one enters this block, and
        // the inner tests keep a single-property run from failing on the other field. With a bank
        // but no account, VERIFY_PROP=KHYH passes while YHZH or a full run fails on YHZH. Both
        // empty passes.
        const std::string khyh = r.S("KHYH"), yhzh = r.S("YHZH");
        if (!yhzh.empty()) {
            if ((only.empty() || only == "KHYH") && khyh.empty()) FailProp("KHYH", "人员[开户银行]未填写，请修改！");
            if ((only.empty() || only == "YHZH") && (Gbk(yhzh) < 12 || Gbk(yhzh) > 19))
                FailProp("YHZH", "人员[银行账号]填写不正确，请修改！");
        } else if ((only.empty() || only == "YHZH") && !khyh.empty()) {
            FailProp("YHZH", "人员[银行账号]未填写，请修改！");
        }
    }
    // 18, 19. certificates
    if (runs("CJZH")) {
        if (r.B("SFCJ") && r.S("CJZH").empty()) FailProp("CJZH", "人员[残疾证号]未填写，请修改！");
        // Without the SFCJ flag the number is blanked instead of refused. The length test reads
        // the property again afterwards and so sees the blanked value. Unlike the clean-ups near
        // the top, this write happens only when this rule runs.
        if (!r.B("SFCJ")) r.Set("CJZH", std::string());
        if (Gbk(r.S("CJZH")) > 50) FailProp("CJZH", "人员[残疾证号]填写不正确，请修改！");
    }
    if (runs("LSZH")) {
        if (!r.B("SFLS")) r.Set("LSZH", std::string());
        if (Gbk(r.S("LSZH")) > 50) FailProp("LSZH", "人员[烈属证号]填写不正确，请修改！");
    }
    // 20. domicile of an overseas person
    if (runs("SFWZS") && overseas && r.I("SFWZS") == -1) FailProp("SFWZS", "[境内有无住所]未正确选择，请修改！");
    // 21. work unit
    if (runs("GZDW") && ContainsSpecialChar(r.S("GZDW")))
        FailProp("GZDW", "人员[工作单位]不能包含特殊字符" + GetSpecialCharsText() + "。");
    // 22. stay of an overseas person with domicile flag
    if (overseas && funcs->TextToBool(std::to_string(r.I("SFWZS")))) {
        // Read ahead of the rules in this block because both the arrival check and the departure
        // check use it.
        const double lhsj = r.D("LHSJ");
        if (runs("LHSJ")) {
            if (VerifyDateSet(lhsj) && lhsj <= 0) FailProp("LHSJ", "人员[来华时间]不正确。");
            if (!VerifyDateSet(lhsj)) FailProp("LHSJ", "人员[来华时间]未填写。");
        }
        if (runs("YJLJSJ")) {
            double yjljsj = r.D("YJLJSJ");
            if (VerifyDateSet(yjljsj) && yjljsj <= 0) FailProp("YJLJSJ", "人员[预计离境时间]不正确。");
            // A departure date left empty is accepted, whereas the arrival date above is
            // mandatory.
            if (VerifyDateSet(yjljsj) && lhsj > yjljsj) FailProp("YJLJSJ", "人员[预计离境时间]必须大于[来华时间]。");
        }
        if (runs("RZQX")) {
            int64_t rzqx = r.I("RZQX");
            if (rzqx < 0 || rzqx > 99999) FailProp("RZQX", "人员[任职期限]只能在0至99999之间。");
        }
        if (runs("JWZFDGJ")) {
            // The country of payment is required for values 2 and 3 and must be known to the
            // dictionary. For value 1 it was already blanked by the clean-up at the top.
            int64_t zfd = r.I("ZFD");
            const std::string jw = r.S("JWZFDGJ");
            if ((zfd == 2 || zfd == 3) && (jw.empty() || env.GJName(jw).empty()))
                FailProp("JWZFDGJ", "人员[支付地]非境内时，[境外支付地（国别/地区）]不正确。");
        }
    }
    // 23. identity numbers of new records and of changed documents
    if (runs("ZZHM")) {
        const std::string changed = funcs->GetParam(params, "COL_USERCHANGE");
        // A plain substring search in the list of changed columns. Editing only the address of an
        // existing person therefore does not check the identity number again, while changing its
        // type or number does.
        const bool docChanged = changed.find("ZZLX") != std::string::npos || changed.find("ZZHM") != std::string::npos;
        if (insert || docChanged) {
            if (zzlx == kVerifyZZLX10) {
                // Both a failed rule and success overwrite this in VerifyNsrRecord. It lasts only
                // if something below throws a std::exception, whose handler leaves propName alone.
                propName = "ZZHM";
                const bool whitelisted = r.B("SFBMD");
                // Fifteen-character numbers are stopped before CheckSFZ, unless the configuration
                // or the SFBMD flag allows them.
                if (Gbk(zzhm) == 15 && !env.CanSaveSFZ15() && !whitelisted)
                    FailProp("ZZHM", svcbase::Format(imp ? "姓名【%s】,身份证号码【%s】为15位身份证不允许导入，请升级为18位身份证"
                                                         : "姓名【%s】,身份证号码【%s】为15位身份证不允许保存，请升级为18位身份证",
                                                     xm, zzhm));
                std::string message;
                // SFBMD persons skip the check altogether. Otherwise -1 is a plain failure with
                // the message CheckSFZ supplied, 1 is a failure the configuration may soften, and
                // other values pass.
                int rc = whitelisted ? 0 : funcs->CheckSFZ(zzhm, message);
                if (rc == -1) FailProp("ZZHM", message);
                if (rc == 1) {
                    // Thrown directly because FailProp always uses -1. With the switch on, a
                    // result of 1 reaches the caller as 4 together with its question; with it off,
                    // the same number is rejected.
                    if (env.IsInputSFZCheckBitError())
                        throw VerifyFail{"ZZHM",
                                         svcbase::Format(imp ? "身份证号最后一位数字未通过验证，但可以导入，请确认。您输入的身份证号码为[%s]"
                                                             : "您录入的身份证号[%s]不符合身份证规则，请确认是否继续保存？",
                                                         zzhm),
                                         4};
                    FailProp("ZZHM", "您输入的[证件号码]无法通过有效性校验，请检查是否输入正确。");
                }
            } else if ((winsys::SameText(zzlx, "40") || winsys::SameText(zzlx, "30")) && !funcs->CheckZZHMFormat(zzhm)) {
                FailProp("ZZHM", svcbase::Format("人员[证照号码]不是正确的[%s]号码。", env.ZZLXName(zzlx)));
            }
        }
    }
    // 24. postcode
    if (runs("YZBM")) {
        const std::string yzbm = r.S("YZBM");
        // An empty postcode passes here, in contrast to the one in the overseas employment block
        // below, which is mandatory.
        if (!yzbm.empty() && (!funcs->CheckPostcode(yzbm) || yzbm.size() != 6)) FailProp("YZBM", "请填写6位数字邮政编码");
    }
    // 25. employment in China of an overseas person
    if (overseas && env.SupportForeignExtraInfo()) {
        if (runs("JNRZDWMC") && r.S("JNRZDWMC").empty()) FailProp("JNRZDWMC", "[境内任职受雇信息]-[单位名称]未填写。");
        if (runs("JNRZKJYWRBM") && r.S("JNRZKJYWRBM").empty())
            FailProp("JNRZKJYWRBM", "[境内任职受雇信息]-[扣缴义务人编码]未填写。");
        if (runs("JNRZDWDZ") && r.S("JNRZDWDZ").empty()) FailProp("JNRZDWDZ", "[境内任职受雇信息]-[单位地址]未填写。");
        if (runs("JNRZYZBM")) {
            const std::string yz = r.S("JNRZYZBM");
            if (yz.empty()) FailProp("JNRZYZBM", "[境内任职受雇信息]-[邮政编码]未填写。");
            if (yz.size() != 6 || !funcs->CheckPostcode(yz))
                FailProp("JNRZYZBM", "请填写正确的6位[境内任职受雇信息]-[邮政编码]。");
        }
    }
}

}  // namespace

// Translates the ways out of RunVerifyRules into return codes, so rule failures and std::exception
// errors do not reach the caller as exceptions. Clean-ups already written to the record stay there
// whatever is returned.
int VerifyNsrRecord(svcbase::TBusinessObject& record, std::string& propName, const std::string& params,
                    svc::IErrorInfo& lastError, INsrVerifyEnv& env) {
    svcbase::MethodTrace trace("TNsrItem.Vieify");
    // Cleared before the rules run, so that after a pass no message from an earlier verification
    // is left behind.
    lastError.Clear();
    try {
        VerifyRecord r(record);
        RunVerifyRules(r, propName, params, env);
        propName.clear();
        return 0;
    } catch (const VerifyFail& f) {
        propName = f.prop;
        lastError.SetError(svc::err::kMessage, f.message);
        // Code 4 arrives here too, with its message set as for a rejection, so callers must tell
        // the two apart by the return value.
        return f.result;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNsrItem.Vieify]") + e.what());
        // Technical errors return -1 just like a failed rule. They differ by the kUnexpected code
        // and the log entry, and propName is not assigned here, so it may still hold what the
        // caller passed in.
        lastError.SetError(svc::err::kUnexpected, std::string("[TNsrItem.Vieify]") + e.what());
        return -1;
    }
}

int TNsrItem::Vieify(std::string& prop, const std::string& params) {
    auto errors = GetLastError();
    // Without an error list there is nowhere to put a message, so this fails before any rule or
    // clean-up runs and leaves prop unchanged.
    if (!errors) return -1;
    return VerifyNsrRecord(*this, prop, params, *errors, DefaultNsrVerifyEnv());
}

}  // namespace payerforge
