// The comprehensive parameter dictionary of both sources.
#include "subapp/services/codedict/zhcs_dict.h"

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/config_xml.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/codedict/dict_env_more.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;
using svcbase::LogMessage;
using winsys::Currency;
using winsys::Rounding;

// The three classes add nothing of their own to the property list: each call is passed to the
// parent class and ends at the list of TCodeDict.
const svcbase::PropList& TZHCSCodeDictBase::StaticProps() { return TCodeDict::StaticProps(); }
const svcbase::PropList& TZHCSCodeDict::StaticProps() { return TZHCSCodeDictBase::StaticProps(); }
const svcbase::PropList& TZHCSCodeDict_XML::StaticProps() { return TZHCSCodeDictBase::StaticProps(); }

namespace {

const Currency kZero;
// The two health insurance limits stand in when the source gives no positive amount for the month.
// They are the monthly and the yearly form of one limit: 12 × 200 = 2400.
const Currency kHealthMonthly = Currency::FromInt(200);
const Currency kHealthYearly = Currency::FromInt(2400);
// Used by the XML load when the element XSFZGED is absent, unreadable or not positive.
const Currency kRepairCeiling = Currency::FromInt(800);
// The raw unit is one ten-thousandth, so 400 stands for 0.04. With an average wage of 10000,
// ThreeTimes gives 3 × 10000 × 0.04 = 1200 as the monthly annuity limit.
const Currency kAnnuityRatio = Currency::FromRaw(400);  // 4 %

// An amount written as text; 0 when it is no number.
Currency AmountOf(const std::string& text) { return Currency::Parse(winsys::Trim(text)).value_or(kZero); }

// 3 × the average wage × the ratio, kept to four decimals.
Currency ThreeTimes(Currency wage, Currency ratio) { return wage.Mul(3).Mul(ratio, Rounding::HalfUp); }

// Supplies the year for the provisional bounds in ValidityOfWage; the income month plays no part
// in it.
std::string CurrentYear() {
    auto now = std::chrono::system_clock::now();
    auto ymd = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(now));
    return std::to_string(static_cast<int>(ymd.year()));
}

// The rule list of a type for the current agent; raises when it is missing
// or no JSON.
nlohmann::json ReadRule(const std::string& lxid) {
    nlohmann::json j = ReadJsonConfig(lxid);
    // Throwing matters here: GetFloatNodeSDYF takes a value that is no object for an empty list
    // and answers 0, so a discarded value passed on would load zeros without any error.
    if (j.is_discarded()) throw std::runtime_error("规则[" + lxid + "]未下发或不是JSON格式");
    return j;
}

}  // namespace

// ---- common part ----

TZHCSCodeDictBase::TZHCSCodeDictBase() {
    // DictName goes into the log and error texts. The XML source reads its table under this type;
    // the JSON source reads its rule lists by their own names instead.
    DictName = "综合参数";
    LXID = "1016";
}

// Both sources call this at the start of an update, so an amount that the load does not reach is
// zero and not a leftover of an earlier month.
void TZHCSCodeDictBase::Clear() {
    TCodeDict::Clear();
    BZSSD = DDZGPJGZ = DDZGPJGZ_YEAR = BXYFYKCBL = XSFZGED = YZSFYKCS = WZSFYKCS = YYCYFYFJJCS = ZYKCGJJ =
        SYJKBXSX_KJSDSBGB = SYJKBXSX_TDHY = NJSX = kZero;
    // Allows GetSBQX to query again. The flag starts as false, so before the first Clear that
    // method answers with an empty text and reads nothing.
    HasSBQXConfig = true;
}

// Finds the deadline of a report for the current income month in the XML table, whichever source
// loaded the amounts. The first row whose period and report kind both fit wins. An empty result
// means that no row fitted or that the lookup failed.
void TZHCSCodeDictBase::GetSBQX(const std::string& report, std::string& out) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetSBQX");
    out.clear();
    try {
        if (!HasSBQXConfig) {
            DebugLogFmt(kNoConfigText, "申报期限");
            return;
        }
        std::string text = winsys::Trim(GetConfigXML("1026", Env().KJYWRID()));
        if (text.empty()) {
            HasSBQXConfig = false;  // no further queries until the next Clear
            DebugLogFmt(kNoConfigText, "申报期限");
            return;
        }
        pugi::xml_document doc;
        // The row is a handle into doc, so doc has to stay alive until the loop over the siblings
        // ends.
        pugi::xml_node row = ParseFirstRow(doc, text);
        if (!row) {
            DebugLogFmt(kBadConfigText, "申报期限");
            return;
        }
        const std::string month = Env().CurrentSDYF();
        if (month.empty()) {
            ErrorInfo->SetError(kErrNoMonth, kNoMonthText);
            return;
        }
        // This one report is matched by year, the others by month.
        const bool yearly = winsys::SameText(report, "SB0611");
        std::string year;
        if (yearly && month.size() >= 6) {
            int y = winsys::StrToIntDef(month.substr(0, 4), 0);
            // A December month belongs to its own year, an earlier month to the year before:
            // 202312 gives 2023, while 202305 gives 2022.
            year = month.substr(4, 2) == "12" ? month.substr(0, 4) : std::to_string(y - 1);
        }
        for (; row; row = row.next_sibling()) {
            // Comments and text between the rows are siblings too and carry no attributes to read.
            if (row.type() != pugi::node_element) continue;
            std::string bbzl, sbqx, q, z;
            // An exception while a row is read ends the whole lookup with an empty result and a
            // recorded error; the row is not passed over like one that does not fit.
            try {
                bbzl = RowAttr(row, "BBZL");
                sbqx = RowAttr(row, "SBQX");
                q = RowAttr(row, "SKSQ_Q").substr(0, 6);
                z = RowAttr(row, "SKSQ_Z").substr(0, 6);
            } catch (const std::exception& e) {
                ErrorInfo->SetError(svc::err::kUnexpected, std::string("[TZHCSCodeDict.GetSBQX]") + e.what());
                out.clear();
                return;
            }
            // The texts are digits of equal length, so comparing them as text orders them by date,
            // and both ends are inclusive. For month 202305 a row from 202301 to 202312 passes.
            // For the yearly report the same month gives 2022, so a row from 202201 to 202212
            // passes. An empty end fails the test, an empty start does not.
            bool passes = yearly ? !(q.substr(0, 4) > year) && !(z.substr(0, 4) < year) : !(q > month) && !(z < month);
            if (!passes) continue;
            // Each row kind serves exactly one report code. A report outside these three finds no
            // row and keeps the empty result.
            bool fits = (winsys::SameText(bbzl, "1") && winsys::SameText(report, "SB0603")) ||
                        (winsys::SameText(bbzl, "2") && winsys::SameText(report, "SB0611")) ||
                        (winsys::SameText(bbzl, "3") && winsys::SameText(report, "SB0636"));
            if (fits) {
                out = sbqx;
                return;
            }
        }
    } catch (const std::exception& e) {
        Fail("TZHCSCodeDict.GetSBQX", e.what());
        out.clear();
    }
}

// ---- JSON source ----

Currency TZHCSCodeDict::GetFloatNodeSDYF(const nlohmann::json& config, const std::string& list,
                                         const std::string& member, const std::string& sdyf) {
    // Besides the amount, a call leaves the range of the matching entry in YXQQ and YXQZ, which
    // ValidityOfWage reads afterwards. Any lookup through this method therefore overwrites the two
    // members.
    svcbase::MethodTrace trace("TZHCSCodeDict.GetFloatNodeSDYF");
    try {
        // A missing list is not an error: the callers see 0 and apply their own fallback or log a
        // message.
        if (!config.is_object()) return kZero;
        auto arr = config.find(list);
        if (arr == config.end() || !arr->is_array()) return kZero;
        for (const auto& entry : *arr) {
            YXQQ = JsonMemberText(entry, "yxqq");
            YXQZ = JsonMemberText(entry, "yxqz");
            // Dates are cut to year and month, so a range from 20230701 to 20240630 covers 202307
            // up to and including 202406. An entry with an empty end never matches, because every
            // month sorts after the empty text; an empty start sets no lower bound.
            std::string q = YXQQ.substr(0, 6), z = YXQZ.substr(0, 6);
            if (sdyf < q || sdyf > z) continue;
            // The first matching entry ends the search even when its amount is no number and so
            // counts as 0; later entries with an overlapping range are not tried.
            return AmountOf(JsonMemberText(entry, member));
        }
    } catch (const std::exception& e) {
        Fail("TZHCSCodeDict.GetFloatNodeSDYF", e.what());
    }
    return kZero;
}

// Returns 0 when all steps succeed, and -1 at the first one that fails, leaving the later amounts
// at zero. BZSSD, BXYFYKCBL and XSFZGED are loaded by none of the steps and stay zero with this
// source.
int TZHCSCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZHCSCodeDict.DoUpdateDict");
    try {
        Clear();
        const std::string sdyf = Env().CurrentSDYF();
        // Without a month no range can be chosen, so the load stops before a rule list is read.
        if (sdyf.empty()) {
            ErrorInfo->SetError(kErrNoMonth, kNoMonthText);
            return -1;
        }
        // The order matters: the fallbacks of the limits use the wage loaded first.
        if (DoUpdateDict_Pjgzxx(sdyf) == -1) return -1;
        if (DoUpdateDict_Gjjxx(sdyf) == -1) return -1;
        if (DoUpdateDict_Jcfyxx(sdyf) == -1) return -1;
        if (DoUpdateDict_Syjkbx(sdyf) == -1) return -1;
        if (DoUpdateDict_Njxx(sdyf) == -1) return -1;
        return 0;
    } catch (const std::exception& e) {
        Fail("TZHCSCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

namespace {

// Runs one load step under its label: 0, or -1 after a failure recorded
// with the label.
template <class F>
int Step(const char* label, const char* rule, const char* caption, F body,
         const std::function<void(const std::string&, const std::string&)>& fail) {
    svcbase::MethodTrace trace(std::string("TZHCSCodeDict.") + label);
    try {
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", caption, rule);
        // The list is parsed afresh for the load and lives only while body runs, so body must copy
        // out what it needs. If ReadRule throws, body does not run and its amounts stay as Clear
        // left them.
        body(ReadRule(rule));
        return 0;
    } catch (const std::exception& e) {
        fail(std::string("TZHCSCodeDict.") + label, e.what());
    }
    return -1;
}

void LogValue(const char* caption, Currency v) { DebugLogFmt("%s的值为%f", caption, v.ToDouble()); }

}  // namespace

// Step is a free function and cannot call the member Fail itself; this lambda hands it the call
// bound to the current object.
#define ZHCS_FAIL [this](const std::string& l, const std::string& w) { Fail(l, w); }

int TZHCSCodeDict::DoUpdateDict_Pjgzxx(const std::string& sdyf) {
    return Step("DoUpdateDict_Pjgzxx", "pjgzxxGz", "平均工资信息", [&](const nlohmann::json& j) {
        DDZGPJGZ = GetFloatNodeSDYF(j, "ypjgzLb", "pjgz", sdyf);
        LogValue("当地职工平均工资", DDZGPJGZ);
        // A zero wage is logged but does not fail the step. The limits derived from it then come
        // out as zero too, unless their own lists hold an amount.
        if (DDZGPJGZ.IsZero())
            LogMessage(svcbase::Format("获取平均工资信息异常，没有获取到所得月份[%s]的平均工资信息", sdyf));
        DDZGPJGZ_YEAR = GetFloatNodeSDYF(j, "npjgzLb", "pjgz", sdyf);
        // Without a yearly figure the monthly one is taken twelve times: 8000 gives 96000. The
        // monthly wage must already be set at this point.
        if (DDZGPJGZ_YEAR <= kZero) DDZGPJGZ_YEAR = DDZGPJGZ.Mul(12);
        LogValue("当地职工年度平均工资", DDZGPJGZ_YEAR);
    }, ZHCS_FAIL);
}

// The housing-fund limit is sought in three stages: a fixed amount for the month, then three times
// the average wage with the ratio listed for the month, then the same with the ratio from the
// environment. A stage is used only when the one before gives nothing positive.
int TZHCSCodeDict::DoUpdateDict_Gjjxx(const std::string& sdyf) {
    return Step("DoUpdateDict_Gjjxx", "gjjxxGz", "公积金信息规则", [&](const nlohmann::json& j) {
        Currency x = GetFloatNodeSDYF(j, "sxjeLb", "je", sdyf);
        // With a wage of 10000 and a ratio of 0.12 the limit is 3 × 10000 × 0.12 = 3600. A month
        // without a ratio gives 0 here and moves on to the last stage.
        if (x <= kZero) x = ThreeTimes(DDZGPJGZ, GetFloatNodeSDYF(j, "sxblLb", "bl", sdyf));
        ZYKCGJJ = x.RoundTo(4, Rounding::HalfUp);
        if (ZYKCGJJ <= kZero) ZYKCGJJ = ThreeTimes(DDZGPJGZ, EnvMore().ZFGJJSXCS());
        LogValue("当地职工公积金上限", ZYKCGJJ);
    }, ZHCS_FAIL);
}

// These three deductions have no substitute value. A missing one is logged and stays zero, and the
// step still succeeds.
int TZHCSCodeDict::DoUpdateDict_Jcfyxx(const std::string& sdyf) {
    return Step("DoUpdateDict_Jcfyxx", "jcfyxxGz", "减除费用信息", [&](const nlohmann::json& j) {
        YZSFYKCS = GetFloatNodeSDYF(j, "yzsfykcsLb", "fykcs", sdyf);
        LogValue("有住所费用扣除数", YZSFYKCS);
        if (YZSFYKCS.IsZero())
            LogMessage(svcbase::Format("获取有住所费用扣除数异常，没有获取到所得月份[%s]的有住所费用扣除数", sdyf));
        WZSFYKCS = GetFloatNodeSDYF(j, "wzsfykcsLb", "fykcs", sdyf);
        LogValue("无住所费用扣除数", WZSFYKCS);
        if (WZSFYKCS.IsZero())
            LogMessage(svcbase::Format("获取无住所费用扣除数异常，没有获取到所得月份[%s]的无住所费用扣除数", sdyf));
        YYCYFYFJJCS = GetFloatNodeSDYF(j, "yycyfyfjjcsLb", "fykcs", sdyf);
        LogValue("远洋船员费用附加减除数", YYCYFYFJJCS);
        if (YYCYFYFJJCS.IsZero())
            LogMessage(svcbase::Format(
                "获取远洋船员费用附加减除数异常，没有获取到所得月份[%s]的远洋船员费用附加减除数", sdyf));
    }, ZHCS_FAIL);
}

int TZHCSCodeDict::DoUpdateDict_Syjkbx(const std::string& sdyf) {
    return Step("DoUpdateDict_Syjkbx", "syjkbxxxGz", "商业健康保险信息", [&](const nlohmann::json& j) {
        SYJKBXSX_KJSDSBGB = GetFloatNodeSDYF(j, "kjsdsbgbLb", "bqkcje", sdyf);
        // Zero is treated as not configured, so a list cannot switch this deduction off by setting
        // it to 0; the constant takes over.
        if (SYJKBXSX_KJSDSBGB <= kZero) SYJKBXSX_KJSDSBGB = kHealthMonthly;
        LogValue("扣缴所得税报告表商业健康保险扣除上限", SYJKBXSX_KJSDSBGB);
        SYJKBXSX_TDHY = GetFloatNodeSDYF(j, "tdhybgbLb", "bqkcje", sdyf);
        if (SYJKBXSX_TDHY <= kZero) SYJKBXSX_TDHY = kHealthYearly;
        LogValue("特定行业报表商业健康保险扣除上限", SYJKBXSX_TDHY);
    }, ZHCS_FAIL);
}

int TZHCSCodeDict::DoUpdateDict_Njxx(const std::string& sdyf) {
    return Step("DoUpdateDict_Njxx", "njxxGz", "年金信息规则", [&](const nlohmann::json& j) {
        NJSX = GetFloatNodeSDYF(j, "njsxLb", "njsx", sdyf);
        // For the current month the getter returns the wage loaded by the first step without
        // touching the rule cache, which is why that step has to run before this one.
        if (NJSX.IsZero()) NJSX = ThreeTimes(GetDDZGPJGZBySDYF(sdyf), kAnnuityRatio);
        LogValue("年金扣除上限", NJSX);
    }, ZHCS_FAIL);
}

#undef ZHCS_FAIL

// The amounts and the cached lists are dropped together, so lookups of other months do not mix old
// rules with newly loaded amounts. References obtained from Rule are invalid after this.
void TZHCSCodeDict::Clear() {
    TZHCSCodeDictBase::Clear();
    rules_.clear();
}

const nlohmann::json& TZHCSCodeDict::Rule(const std::string& lxid) {
    // The agent is part of the key: another company reads its own rules.
    std::string key = lxid + '\x1f' + std::to_string(Env().KJYWRID());
    // ReadRule runs before anything is stored, so a list that cannot be read leaves no entry
    // behind and the next call tries again.
    auto it = rules_.find(key);
    if (it == rules_.end())
        it = rules_.emplace(std::move(key), std::make_shared<const nlohmann::json>(ReadRule(lxid))).first;
    // The reference stays valid while other lists are added, since the map holds each list by
    // pointer, but only until the next Clear.
    return *it->second;
}

// The current month is answered from the loaded amount, another month from the cached list. A
// month without an entry falls back to the current wage, while an unreadable list is logged and
// gives 0.
Currency TZHCSCodeDict::GetDDZGPJGZBySDYF(const std::string& sdyf) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetDDZGPJGZBySDYF");
    try {
        if (sdyf == Env().CurrentSDYF()) return DDZGPJGZ;
        Currency v = GetFloatNodeSDYF(Rule("pjgzxxGz"), "ypjgzLb", "pjgz", sdyf);
        return v.IsZero() ? DDZGPJGZ : v;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetDDZGPJGZBySDYF]") + e.what());
    }
    return kZero;
}

Currency TZHCSCodeDict::GetZYKCGJJBySDYF(const std::string& sdyf) {
    // This is the answer for the current month and also after an exception: when the rule list
    // cannot be read, the caller gets the loaded limit and not zero.
    Currency answer = ZYKCGJJ;
    try {
        if (sdyf == Env().CurrentSDYF()) return answer;
        Currency v = GetFloatNodeSDYF(Rule("gjjxxGz"), "sxjeLb", "je", sdyf).RoundTo(4, Rounding::HalfUp);
        if (v <= kZero) v = ThreeTimes(DDZGPJGZ, EnvMore().ZFGJJSXCS());
        return v;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetZYKCGJJBySDYF]") + e.what());
    }
    return answer;
}

// Shared by the three deduction getters, which differ only in list name and loaded amount. That
// amount replaces a zero from the list; if the list itself cannot be read, the result is 0.
Currency TZHCSCodeDict::DeductionBySDYF(const char* label, const char* list, Currency loaded, const std::string& sdyf) {
    svcbase::MethodTrace trace(std::string("TZHCSCodeDict.") + label);
    try {
        Currency v = GetFloatNodeSDYF(Rule("jcfyxxGz"), list, "fykcs", sdyf);
        return v.IsZero() ? loaded : v;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.") + label + "]" + e.what());
    }
    return kZero;
}

Currency TZHCSCodeDict::GetYZSFYKCSBySDYF(const std::string& sdyf) {
    return DeductionBySDYF("GetYZSFYKCSBySDYF", "yzsfykcsLb", YZSFYKCS, sdyf);
}
Currency TZHCSCodeDict::GetWZSFYKCSBySDYF(const std::string& sdyf) {
    return DeductionBySDYF("GetWZSFYKCSBySDYF", "wzsfykcsLb", WZSFYKCS, sdyf);
}
Currency TZHCSCodeDict::GetYYCYFYFJJCSBySDYF(const std::string& sdyf) {
    return DeductionBySDYF("GetYYCYFYFJJCSBySDYF", "yycyfyfjjcsLb", YYCYFYFJJCS, sdyf);
}

Currency TZHCSCodeDict::GetZYKCNJBySDYF(const std::string& sdyf) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetZYKCNJBySDYF");
    try {
        if (sdyf == Env().CurrentSDYF()) return NJSX;
        Currency v = GetFloatNodeSDYF(Rule("njxxGz"), "njsxLb", "njsx", sdyf);
        // The wage is that of the requested month, which itself falls back to the current wage. A
        // wage of 9000 gives 3 × 9000 × 0.04 = 1080.
        if (v.IsZero()) v = ThreeTimes(GetDDZGPJGZBySDYF(sdyf), kAnnuityRatio);
        return v;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetZYKCNJBySDYF]") + e.what());
    }
    return kZero;
}

void TZHCSCodeDict::ValidityOfWage(const char* label, bool start, const std::string& sdyf, std::string& out) {
    svcbase::MethodTrace trace(std::string("TZHCSCodeDict.") + label);
    // Provisional bounds, in 2024 for instance 20240101 and 20241231. They remain when Rule
    // throws, because the assignment below is then not reached.
    out = CurrentYear() + (start ? "0101" : "1231");
    try {
        const nlohmann::json& j = Rule("pjgzxxGz");
        // The amount is ignored; the call is made for the range that it leaves in YXQQ and YXQZ,
        // so no other lookup may come between it and the next line.
        GetFloatNodeSDYF(j, "ypjgzLb", "pjgz", sdyf);
        out = start ? YXQQ : YXQZ;
    } catch (const std::exception& e) {
        Fail(std::string("TZHCSCodeDict.") + label, e.what());
    }
}

void TZHCSCodeDict::GetDDZGPJGZ_YXQQ(const std::string& sdyf, std::string& out) {
    ValidityOfWage("GetDDZGPJGZ_YXQQ", true, sdyf, out);
}
void TZHCSCodeDict::GetDDZGPJGZ_YXQZ(const std::string& sdyf, std::string& out) {
    ValidityOfWage("GetDDZGPJGZ_YXQZ", false, sdyf, out);
}

// ---- XML source ----

TZHCSCodeDict_XML::TZHCSCodeDict_XML() = default;
// Defined here because the header only declares pugi::xml_document, and the unique_ptr needs the
// complete type to delete it.
TZHCSCodeDict_XML::~TZHCSCodeDict_XML() = default;

// Gives an empty node, which tests as false, when no document is loaded or it has no element. The
// node is a handle into ConfigDocument and must not be kept across an update.
pugi::xml_node TZHCSCodeDict_XML::Root() const {
    return ConfigDocument ? ConfigDocument->document_element() : pugi::xml_node();
}

// An absent element gives 0 without a message. One whose text is no number throws, but the
// exception is caught below and logged, so a bad value yields 0 and does not stop the update.
Currency TZHCSCodeDict_XML::GetFloatNode(const pugi::xml_node& node, const std::string& name) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetFloatNode");
    Currency result;
    try {
        DebugLogFmt("获取[%s]的值，默认值为[%f]", name, 0.0);
        pugi::xml_node child = node.child(name.c_str());
        if (child) {
            auto v = Currency::Parse(winsys::Trim(child.text().get()));
            if (!v) throw std::runtime_error(std::string("'") + child.text().get() + "'不是有效的数值");
            result = *v;
        }
        DebugLogFmt("获取[%s]的值，值为[%f]", name, result.ToDouble());
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetFloatNode]") + e.what());
        result = kZero;
    }
    return result;
}

Currency TZHCSCodeDict_XML::GetFloatNodeSDYF(const pugi::xml_node& node, const std::string& list, Currency def,
                                             const std::string& sdyf) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetFloatNodeSDYF");
    Currency result;
    try {
        DebugLogFmt("获取[%s]的[%s]所得月份的值，默认值为[%f]", list, sdyf, def.ToDouble());
        pugi::xml_node l = node.child(list.c_str());
        if (!l) return result;
        // The list's own DEFAULT is set first and a matching row then replaces it. With DEFAULT
        // 5000 and a row of 6000 for the month the result is 6000; a month outside the rows gets
        // 5000.
        if (pugi::xml_attribute d = l.attribute("DEFAULT")) {
            auto v = Currency::Parse(winsys::Trim(d.value()));
            if (v) result = *v;
            else LogMessage(std::string("获取缺省值报异常：'") + d.value() + "'不是有效的数值");
        }
        for (pugi::xml_node row = l.child("ROW"); row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element) continue;
            // Kept in members because ValidityOfWage reads the range of the matching row after the
            // call. Each lookup of any list overwrites them.
            LastRowQSRQ = row.attribute("QSRQ").value();
            LastRowZZRQ = row.attribute("ZZRQ").value();
            // Both ends count by month: a row from 20230701 to 20240630 holds for 202406. An empty
            // start sets no lower bound, while an empty end excludes the row.
            if (!(LastRowQSRQ.substr(0, 6) > sdyf) && !(LastRowZZRQ.substr(0, 6) < sdyf)) {
                auto v = Currency::Parse(winsys::Trim(row.attribute("VALUE").value()));
                // The result is assigned only after the value has been parsed, so after this
                // exception the method still returns the list's DEFAULT, or 0 without one.
                if (!v) throw std::runtime_error(std::string("'") + row.attribute("VALUE").value() + "'不是有效的数值");
                result = *v;
                break;
            }
        }
        DebugLogFmt("获取[%s]的[%s]所得月份的值，值为[%f]", list, sdyf, result.ToDouble());
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetFloatNodeSDYF]") + e.what());
    }
    return result;
}

// Reads the whole table in one pass and returns 0, or -1 when the month, the table or its root
// element is missing or the text does not parse. Single amounts that are absent or unreadable do
// not fail the load; they become zero or take their fallback.
int TZHCSCodeDict_XML::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZHCSCodeDict.DoUpdateDict");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, "1016");
        const std::string sdyf = Env().CurrentSDYF();
        if (sdyf.empty()) {
            ErrorInfo->SetError(kErrNoMonth, kNoMonthText);
            return -1;
        }
        std::string text = winsys::Trim(GetConfigXML("1016", Env().KJYWRID()));
        if (text.empty()) {
            ErrorInfo->SetError(kErrNoConfig, svcbase::Format(kNoConfigText, DictName));
            return -1;
        }
        auto doc = std::make_unique<pugi::xml_document>();
        // load_buffer parses a copy of the text, so the document does not depend on the local
        // string.
        auto parsed = doc->load_buffer(text.data(), text.size());
        // A text without any element (a declaration or a comment only) is a
        // document without root, not a parse failure.
        if (!parsed && parsed.status != pugi::status_no_document_element)
            throw std::runtime_error(std::string("XML: ") + parsed.description());
        // Handed over before the amounts are read, since Root looks only at this member. Nodes
        // taken from the previous document are invalid from here on.
        ConfigDocument = std::move(doc);
        pugi::xml_node root = Root();
        if (!root) {
            ErrorInfo->SetError(kErrBadConfig, svcbase::Format(kBadConfigText, DictName));
            return -1;
        }
        BZSSD = GetFloatNode(root, "BZSSD");
        LogValue("不征税所得", BZSSD);
        // The wage comes before the yearly wage, the housing-fund limit and the annuity limit,
        // because the fallbacks of all three multiply it.
        DDZGPJGZ = GetFloatNodeSDYF(root, "DDZGPJGZ_LIST", kZero, sdyf);
        LogValue("当地职工平均工资", DDZGPJGZ);
        if (root.child("DDZGPJGZ_YEAR_LIST")) DDZGPJGZ_YEAR = GetFloatNodeSDYF(root, "DDZGPJGZ_YEAR_LIST", kZero, sdyf);
        if (DDZGPJGZ_YEAR.IsZero()) DDZGPJGZ_YEAR = DDZGPJGZ.Mul(12);
        LogValue("当地职工年度平均工资", DDZGPJGZ_YEAR);
        Currency limit = GetFloatNodeSDYF(root, "GJJSX_LIST", kZero, sdyf);
        // Same stages as in the JSON source: the listed amount, then the listed ratio, then the
        // ratio of the environment two lines below. A wage of 10000 and a ratio of 0.05 give 1500.
        if (limit <= kZero) limit = ThreeTimes(DDZGPJGZ, GetFloatNodeSDYF(root, "GJJBL_LIST", kZero, sdyf));
        ZYKCGJJ = limit.RoundTo(4, Rounding::HalfUp);
        if (ZYKCGJJ <= kZero) ZYKCGJJ = ThreeTimes(DDZGPJGZ, EnvMore().ZFGJJSXCS());
        LogValue("当地职工公积金上限", ZYKCGJJ);
        BXYFYKCBL = GetFloatNode(root, "BXYFYKCBL");
        LogValue("保险员费用扣除比例", BXYFYKCBL);
        XSFZGED = GetFloatNode(root, "XSFZGED");
        if (XSFZGED <= kZero) XSFZGED = kRepairCeiling;
        LogValue("修缮费最高额度", XSFZGED);
        YZSFYKCS = GetFloatNodeSDYF(root, "YZSFYKCS_LIST", kZero, sdyf);
        LogValue("有住所费用扣除数", YZSFYKCS);
        WZSFYKCS = GetFloatNodeSDYF(root, "WZSFYKCS_LIST", kZero, sdyf);
        LogValue("无住所费用扣除数", WZSFYKCS);
        YYCYFYFJJCS = GetFloatNodeSDYF(root, "YYCYFYFJJCS_LIST", kZero, sdyf);
        LogValue("远洋船员费用附加减除数", YYCYFYFJJCS);
        SYJKBXSX_KJSDSBGB = GetFloatNodeSDYF(root, "SYJKBXSX_KJSDSBGB_LIST", kZero, sdyf);
        if (SYJKBXSX_KJSDSBGB <= kZero) SYJKBXSX_KJSDSBGB = kHealthMonthly;
        LogValue("扣缴所得税报告表商业健康保险扣除上限", SYJKBXSX_KJSDSBGB);
        SYJKBXSX_TDHY = GetFloatNodeSDYF(root, "SYJKBXSX_TDHY_LIST", kZero, sdyf);
        if (SYJKBXSX_TDHY <= kZero) SYJKBXSX_TDHY = kHealthYearly;
        LogValue("特定行业报表商业健康保险扣除上限", SYJKBXSX_TDHY);
        NJSX = GetFloatNodeSDYF(root, "NJSX_LIST", kZero, sdyf);
        // The wage getter returns DDZGPJGZ for the current month, so the wage assigned above is
        // the one used.
        if (NJSX.IsZero()) NJSX = ThreeTimes(GetDDZGPJGZBySDYF(sdyf), kAnnuityRatio);
        LogValue("年金扣除上限", NJSX);
        return 0;
    } catch (const std::exception& e) {
        Fail("TZHCSCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

Currency TZHCSCodeDict_XML::GetDDZGPJGZBySDYF(const std::string& sdyf) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetDDZGPJGZBySDYF");
    try {
        // Answered before the document is asked for, so the current month works without one. Any
        // other month without a document is logged and gives 0.
        if (sdyf == Env().CurrentSDYF()) return DDZGPJGZ;
        pugi::xml_node root = Root();
        if (!root) throw std::runtime_error("配置文档不存在");
        Currency v = GetFloatNodeSDYF(root, "DDZGPJGZ_LIST", kZero, sdyf);
        return v.IsZero() ? DDZGPJGZ : v;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetDDZGPJGZBySDYF]") + e.what());
    }
    return kZero;
}

// Reads the list for the current month as well. The loaded amount is used only when the list gives
// 0; without a document the exception leads to 0, which is why the getters below check for that
// case first.
Currency TZHCSCodeDict_XML::DeductionBySDYF(const char* label, const char* list, Currency loaded,
                                            const std::string& sdyf) {
    svcbase::MethodTrace trace(std::string("TZHCSCodeDict.") + label);
    try {
        pugi::xml_node root = Root();
        if (!root) throw std::runtime_error("配置文档不存在");
        Currency v = GetFloatNodeSDYF(root, list, kZero, sdyf);
        return v.IsZero() ? loaded : v;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.") + label + "]" + e.what());
    }
    return kZero;
}

Currency TZHCSCodeDict_XML::GetYZSFYKCSBySDYF(const std::string& sdyf) {
    // The current month needs no document: the loaded amount answers.
    if (sdyf == Env().CurrentSDYF() && !Root()) return YZSFYKCS;
    return DeductionBySDYF("GetYZSFYKCSBySDYF", "YZSFYKCS_LIST", YZSFYKCS, sdyf);
}
Currency TZHCSCodeDict_XML::GetWZSFYKCSBySDYF(const std::string& sdyf) {
    if (sdyf == Env().CurrentSDYF() && !Root()) return WZSFYKCS;
    return DeductionBySDYF("GetWZSFYKCSBySDYF", "WZSFYKCS_LIST", WZSFYKCS, sdyf);
}
Currency TZHCSCodeDict_XML::GetYYCYFYFJJCSBySDYF(const std::string& sdyf) {
    if (sdyf == Env().CurrentSDYF() && !Root()) return YYCYFYFJJCS;
    return DeductionBySDYF("GetYYCYFYFJJCSBySDYF", "YYCYFYFJJCS_LIST", YYCYFYFJJCS, sdyf);
}

Currency TZHCSCodeDict_XML::GetZYKCGJJBySDYF(const std::string& sdyf) {
    Currency answer = ZYKCGJJ;
    try {
        if (sdyf == Env().CurrentSDYF()) return answer;
        Currency limit;
        if (pugi::xml_node root = Root()) {
            limit = GetFloatNodeSDYF(root, "GJJSX_LIST", kZero, sdyf);
            // Here the ratio is applied to the wage of the requested month, taken from the same
            // document, and not directly to the loaded one.
            if (limit <= kZero)
                limit = ThreeTimes(GetDDZGPJGZBySDYF(sdyf), GetFloatNodeSDYF(root, "GJJBL_LIST", kZero, sdyf));
        }
        answer = limit.RoundTo(4, Rounding::HalfUp);
        // Without a document the limit is still 0 at this point, and the wage of another month is
        // 0 as well, so the answer becomes 0. The loaded limit is returned only for the current
        // month or after an exception.
        if (answer <= kZero) answer = ThreeTimes(GetDDZGPJGZBySDYF(sdyf), EnvMore().ZFGJJSXCS());
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetZYKCGJJBySDYF]") + e.what());
    }
    return answer;
}

Currency TZHCSCodeDict_XML::GetZYKCNJBySDYF(const std::string& sdyf) {
    svcbase::MethodTrace trace("TZHCSCodeDict.GetZYKCNJBySDYF");
    Currency answer;
    try {
        if (sdyf == Env().CurrentSDYF()) return NJSX;
        // With no document the answer stays 0 and the next line tries the wage, which is then also
        // 0 for another month.
        if (pugi::xml_node root = Root()) answer = GetFloatNodeSDYF(root, "NJSX_LIST", kZero, sdyf);
        if (answer.IsZero()) answer = ThreeTimes(GetDDZGPJGZBySDYF(sdyf), kAnnuityRatio);
    } catch (const std::exception& e) {
        LogMessage(std::string("[TZHCSCodeDict.GetZYKCNJBySDYF]") + e.what());
    }
    return answer;
}

void TZHCSCodeDict_XML::ValidityOfWage(const char* label, bool start, const std::string& sdyf, std::string& out) {
    svcbase::MethodTrace trace(std::string("TZHCSCodeDict.") + label);
    // These bounds of the current year remain only when there is no document, because the
    // exception below skips the assignment.
    out = CurrentYear() + (start ? "0101" : "1231");
    try {
        pugi::xml_node root = Root();
        if (!root) throw std::runtime_error("配置文档不存在");
        // Called for its side effect on LastRowQSRQ and LastRowZZRQ; the amount is not used. It
        // must directly precede the line that reads them.
        GetFloatNodeSDYF(root, "DDZGPJGZ_LIST", kZero, sdyf);
        out = start ? LastRowQSRQ : LastRowZZRQ;
    } catch (const std::exception& e) {
        Fail(std::string("TZHCSCodeDict.") + label, e.what());
    }
}

void TZHCSCodeDict_XML::GetDDZGPJGZ_YXQQ(const std::string& sdyf, std::string& out) {
    ValidityOfWage("GetDDZGPJGZ_YXQQ", true, sdyf, out);
}
void TZHCSCodeDict_XML::GetDDZGPJGZ_YXQZ(const std::string& sdyf, std::string& out) {
    ValidityOfWage("GetDDZGPJGZ_YXQZ", false, sdyf, out);
}

}  // namespace codedict
