// The tax formula dictionary: loading JSGSConfig.dat, choosing the bracket
// of an amount and month, evaluating its formulas, and the built-in tables.
#include "subapp/services/codedict/jsgs_code_dict.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <sstream>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using winsys::Currency;

// Turns an income item, a month and an amount into tax, rate and quick deduction. DoUpdateDict
// decrypts the configuration and LoadXmlText builds the entries, compiles their formulas and
// divides the months into stretches, so that GetSeSlSskcs can pick a bracket quickly. Each
// shortcut has a slower counterpart working on the texts, and the two must give the same result.
// Lookups write lastExact_, userParams_ and ErrorInfo, so calls on one object must not overlap.
// The last two methods use constant tables in this file instead of the loaded entries.
const svcbase::PropList& TJSGSCodeDict::StaticProps() { return TCodeDict::StaticProps(); }

static DictClassRegistrar gJsgsSlot(DictSlot::JSGS, &MakeDict<TJSGSCodeDict>);

TJSGSCodeDict::TJSGSCodeDict() {
    DictName = "计算公式";
    LXID = "1002";
}

namespace {

constexpr const char* kDecryptFailed = "系统异常，解密[JSGSConfig.dat]失败。";
// Above 9,999,999,999,999.9999: the next double up is 1E13.
constexpr double kTooLarge = 10000000000000.0;

// The nearest four-decimal amount, ties to even on the value's decimal
// form; false when the value does not fit.
bool ToMoney(double v, Currency& out) {
    // Four decimals in 64 bits reach about 9.22E14, so larger values, infinities and NaN are
    // refused before any conversion to an integer.
    if (!std::isfinite(v) || std::fabs(v) > 9.2e14) return false;
    if (std::fabs(v) >= 1e11) {
        out = Currency::FromDouble(v, winsys::Rounding::HalfEven);
        return true;
    }
    // |p| < 1e15: its floor fits an integer, and away from a tie the
    // nearest integer is the floor or the one above it.
    double p = v * 10000.0;
    int64_t whole = static_cast<int64_t>(p);
    // The cast cuts toward zero, so a negative p needs one step down to reach its floor: for p =
    // -0.3 the cast gives 0, this line gives -1, frac becomes 0.7, and the result is 0 again.
    if (static_cast<double>(whole) > p) --whole;
    double frac = p - static_cast<double>(whole);
    // For 1.00005 the product is about 10000.5, and binary error could push it to either side. The
    // decimal form settles it as a real tie, which goes to the even 10000, that is 1.0000.
    if (std::fabs(frac - 0.5) < 1e-6) {
        // Near a tie the decimal form decides; most results here are
        // fifteen-digit decimals, whose form needs no text.
        int64_t raw;
        out = MoneyRawOfDecimal15(v, raw) ? Currency::FromRaw(raw) : Currency::FromDouble(v, winsys::Rounding::HalfEven);
        return true;
    }
    out = Currency::FromRaw(frac > 0.5 ? whole + 1 : whole);
    return true;
}

Currency MoneyOrThrow(double v) {
    Currency c;
    if (!ToMoney(v, c)) throw CalcError("amount out of range");
    return c;
}

std::string Cut(const std::string& s, size_t bytes) { return winsys::CutToGbkBytes(s, bytes); }

std::string ChildText(pugi::xml_node n, const char* name) { return n.child(name).text().get(); }

// Any non-empty text that does not read as a number is a formula. An empty text is neither a
// formula nor a number.
bool IsFormulaText(const std::string& s) {
    double v;
    return !s.empty() && !ReadNumber(s, v);
}

void ReplaceIn(std::string& s, const std::string& from, const std::string& to) {
    // An empty search text is refused here, and a text without a match is left alone, which saves
    // building a new string.
    if (from.empty() || s.find(from) == std::string::npos) return;
    s = winsys::ReplaceAll(s, from, to);
}

// Splits at the amount before inserting qzd, the same order in which the text path replaces them,
// so that compiled and textual evaluation agree. The amount goes between the segments.
std::vector<std::string> BracketSegments(const std::string& formula, const std::string& qzd) {
    std::vector<std::string> seg = SplitAt(formula, "jsje");
    for (auto& s : seg) ReplaceIn(s, "qzd", qzd);
    return seg;
}

// The number a text of exactly n digits stands for; -1 for any other text.
int32_t DigitsValue(std::string_view t, size_t n) {
    // The length is 6 for months and 8 for dates here, so the largest value, 99999999, fits the
    // result type. For example, 201901 gives 201901, while 2019-1 gives -1 and sends the caller to
    // the text comparison.
    if (t.size() != n) return -1;
    int32_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Computes once per bracket what each lookup would otherwise parse again. It reads slIsFormula and
// sskcsIsFormula, so those flags have to be set before the call. A text that cannot be read does
// not fail the load; it only leaves its flag false, and the lookup decides what that means.
void Prepare(TFormulaRange& b, const std::string& qzd) {
    b.qsrq6 = b.qsrq.substr(0, 6);
    b.zzrq6 = b.zzrq.substr(0, 6);
    b.qsrqDay = DigitsValue(b.qsrq, 8);
    b.zzrqDay = DigitsValue(b.zzrq, 8);
    b.maxIsWord = b.max == "max";
    b.lowIsNumber = ReadNumber(b.low, b.lowValue);
    b.maxIsNumber = ReadNumber(b.max, b.maxValue);
    double sl;
    std::string t = winsys::Trim(b.jsgs_sl);
    b.slTextEmpty = t.empty();
    b.slDefaultKnown = !t.empty() && ReadNumber(t, sl) && ToMoney(sl, b.slDefault);
    b.slConstOk = ReadNumber(winsys::Trim(b.jsgs_sl), b.slConst);
    b.sskcsConstOk = ReadNumber(winsys::Trim(b.jsgs_sskcs), b.sskcsConst);
    // A constant rate is converted to money here, so GetSeSlSskcs can copy it without evaluating
    // anything. A constant that does not fit leaves the flag false, and the error then appears in
    // the lookup.
    b.slMoneyOk = !b.slIsFormula && b.slConstOk && ToMoney(b.slConst, b.slMoney);
    b.sskcsMoneyOk = !b.sskcsIsFormula && b.sskcsConstOk && ToMoney(b.sskcsConst, b.sskcsMoney);
    b.jsgsCode = CompiledFormula::Compile(BracketSegments(b.jsgs, qzd));
    if (b.slIsFormula) b.slCode = CompiledFormula::Compile(BracketSegments(b.jsgs_sl, qzd));
    if (b.sskcsIsFormula) b.sskcsCode = CompiledFormula::Compile(BracketSegments(b.jsgs_sskcs, qzd));
}

TFormulaRange ReadBracket(pugi::xml_node d, const std::string& qsrq, const std::string& zzrq, const std::string& qzd) {
    TFormulaRange b;
    b.qsrq = Cut(qsrq, 8);
    b.zzrq = Cut(zzrq, 8);
    // A text longer than its field is shortened, not rejected. The limits count bytes of the GBK
    // form, not characters.
    b.low = Cut(ChildText(d, "low"), 8);
    b.max = Cut(ChildText(d, "max"), 10);
    b.jsgs = Cut(ChildText(d, "jsgs"), 100);
    b.jsgs_kce = Cut(ChildText(d, "jsgs_kce"), 50);
    b.jsgs_sl = Cut(ChildText(d, "jsgs_sl"), 50);
    b.jsgs_sskcs = Cut(ChildText(d, "jsgs_sskcs"), 50);
    b.kceIsFormula = IsFormulaText(b.jsgs_kce);
    b.slIsFormula = IsFormulaText(b.jsgs_sl);
    b.sskcsIsFormula = IsFormulaText(b.jsgs_sskcs);
    // Has to come last, since it depends on the texts and the formula flags set above.
    Prepare(b, qzd);
    return b;
}

// Splits the months into stretches in which the same periods are in force,
// each with its default rate (defaultSl of the stretch's first month).
template <typename DefaultSl>
void BuildMonthTable(TTaxType& t, DefaultSl defaultSl) {
    t.spans.clear();
    t.boundsAreNumbers = false;
    // Each run takes one bit of a 64-bit mask, so more than 64 runs get no table. With spans
    // empty, lookups test the periods one by one instead.
    if (t.runs.empty() || t.runs.size() > 64) return;
    std::vector<int32_t> starts{0};
    bool numbers = true;
    for (const TPeriodRun& r : t.runs) {
        // A date that is not eight digits can only be compared as text, so a single one rules out
        // the table for the whole entry.
        if (r.qsrqDay < 0 || r.zzrqDay < 0) return;
        numbers = numbers && r.boundsAreNumbers;
        // For a bracket: qsrq's month <= m <= zzrq's month.
        starts.push_back(r.qsrqDay / 100);
        // The stretch changes in the month after the end. An end of 20180930 gives 201810; an end
        // of 20181231 gives 201813, which is no calendar month but still sorts before 201901.
        starts.push_back(r.zzrqDay / 100 + 1);
        // For the default rate: qsrq <= the first day of m <= zzrq.
        if (r.qsrqDay >= 1) starts.push_back((r.qsrqDay + 98) / 100);
        // The default rate follows the first day of a month, brackets the month as a whole, so a
        // start inside a month yields two boundaries. From 20110915, brackets apply in 201109, but
        // the default rate only from (20110915 + 98) / 100 = 201110.
        if (r.zzrqDay >= 1) starts.push_back((r.zzrqDay - 1) / 100 + 1);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // Built aside: defaultSl reads the table, which stays empty until done.
    std::vector<TMonthSpan> spans;
    for (int32_t m : starts) {
        if (m > 999999) break;  // months are six digits
        TMonthSpan s;
        s.from = m;
        // Bit i stands for run i, so reading the mask from its lowest bit upward visits the runs
        // in configuration order.
        for (size_t i = 0; i < t.runs.size(); ++i)
            if (t.runs[i].qsrqDay / 100 <= m && m <= t.runs[i].zzrqDay / 100) s.bracketRuns |= uint64_t{1} << i;
        // Padded to six digits because the default-rate lookup expects a month text: 0 becomes
        // 000000.
        char text[16];
        std::snprintf(text, sizeof(text), "%06d", static_cast<int>(m));
        s.defaultSl = defaultSl(std::string_view(text, 6));
        spans.push_back(s);
    }
    t.spans = std::move(spans);
    t.boundsAreNumbers = numbers;
    t.bounds.clear();
    // Indexed like t.formulas, so that a bracket number is valid in both. The word max becomes
    // infinity, which lets one comparison serve limited and open brackets.
    if (numbers)
        for (const TFormulaRange& b : t.formulas)
            t.bounds.push_back({b.lowValue, b.maxIsWord ? std::numeric_limits<double>::infinity() : b.maxValue});
}

}  // namespace

// Answers null when the entry has no table or the month is not six digits; callers then compare
// periods directly. With a table, the first stretch starts at 0, so n is at least 1 and n - 1 is a
// valid index.
const TMonthSpan* TJSGSCodeDict::SpanOf(const TTaxType& t, int32_t monthValue) {
    if (t.spans.empty() || monthValue < 0) return nullptr;
    // A handful of stretches, the first from month 0: the last one starting
    // at or before the month, counted without a branch on the month.
    size_t n = 0;
    for (const TMonthSpan& s : t.spans) n += static_cast<size_t>(s.from <= monthValue);
    return &t.spans[n - 1];
}

// Builds the new entries aside and swaps them in at the end, so an exception while parsing leaves
// taxTypes_ untouched. A document without a root element sets an error and answers -1, other parse
// failures throw, and a document without entries answers 0 and replaces nothing.
int TJSGSCodeDict::LoadXmlText(const std::string& xml) {
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node root = doc.document_element();
    if (!parsed && !root) {
        if (parsed.status == pugi::status_no_document_element) {
            ErrorInfo->SetError(kErrNoConfig, svcbase::Format(kNoConfigText, DictName));
            return -1;
        }
        throw std::runtime_error(std::string("XML: ") + parsed.description());
    }
    if (!parsed) throw std::runtime_error(std::string("XML: ") + parsed.description());
    if (!root) {
        ErrorInfo->SetError(kErrNoConfig, svcbase::Format(kNoConfigText, DictName));
        return -1;
    }
    std::vector<TTaxType> types;
    for (pugi::xml_node n : root.children("individual_income_tax")) {
        TTaxType t;
        t.id = Cut(ChildText(n, "id"), 3);
        t.sdxm = Cut(ChildText(n, "sdxm"), 100);
        t.sdxm_bm = Cut(ChildText(n, "sdxm_bm"), 10);
        t.sf_hs = Cut(ChildText(n, "sf_hs"), 1);
        t.qzd = Cut(ChildText(n, "qzd"), 15);
        t.case_ = Cut(ChildText(n, "case"), 50);
        // If at least one formulas_v2 element exists, plain formulas elements are ignored.
        // Otherwise their brackets get a period that covers every date.
        if (n.child("formulas_v2")) {
            for (pugi::xml_node v2 : n.children("formulas_v2")) {
                std::string q = v2.attribute("qsrq").value(), z = v2.attribute("zzrq").value();
                for (pugi::xml_node d : v2.children("design_formulas")) t.formulas.push_back(ReadBracket(d, q, z, t.qzd));
            }
        } else {
            for (pugi::xml_node f : n.children("formulas"))
                for (pugi::xml_node d : f.children("design_formulas"))
                    t.formulas.push_back(ReadBracket(d, "00000000", "99999999", t.qzd));
        }
        std::string sel = t.case_;
        // The selection formula has qzd inserted before it is split at the amount, as the text
        // path in GetSeSlSskcs also does.
        ReplaceIn(sel, "qzd", t.qzd);
        t.caseCode = CompiledFormula::Compile(SplitAt(sel, "jsje"));
        t.caseIsAmount = t.caseCode.IsAmount();
        types.push_back(std::move(t));
    }
    if (!types.empty()) {
        // The entries have to be in their final place before the loop below, because DefaultSlOf
        // reads them through taxTypes_ by index.
        taxTypes_ = std::move(types);
        exact_.clear();
        folded_.clear();
        for (size_t i = 0; i < taxTypes_.size(); ++i) {
            // emplace keeps an existing key, so of several entries with the same code the first
            // one in the document is found.
            exact_.emplace(taxTypes_[i].sdxm_bm, static_cast<int>(i));
            auto first = folded_.emplace(winsys::AsciiLower(taxTypes_[i].sdxm_bm), static_cast<int>(i)).first;
            // Codes that differ only in letter case share the index of the first of them. The
            // default rate comes from that entry, while the formulas come from the exact match.
            taxTypes_[i].foldedFirst = first->second;
            // Periods, so that a lookup passes over the brackets of other periods at once.
            TTaxType& t = taxTypes_[i];
            for (size_t k = 0; k < t.formulas.size(); ++k) {
                const TFormulaRange& b = t.formulas[k];
                bool numbers = b.lowIsNumber && (b.maxIsWord || b.maxIsNumber);
                // Only neighbouring brackets with equal dates join a run. If the same period
                // appears again later, it starts a run of its own, which preserves the document
                // order.
                if (!t.runs.empty() && t.formulas[t.runs.back().begin].qsrq == b.qsrq &&
                    t.formulas[t.runs.back().begin].zzrq == b.zzrq) {
                    t.runs.back().end = k + 1;
                    t.runs.back().boundsAreNumbers = t.runs.back().boundsAreNumbers && numbers;
                } else {
                    t.runs.push_back({k, k + 1, b.qsrqDay, b.zzrqDay, numbers});
                }
            }
            BuildMonthTable(t, [this, i](std::string_view month) { return DefaultSlOf(static_cast<int>(i), month); });
        }
    }
    // The remembered index belongs to the previous entries and could now point at another item.
    lastExact_ = -1;
    return 0;
}

int TJSGSCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TJSGSCodeDict.DoUpdateDict");
    std::string temp;
    try {
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        DictEnv& env = Env();
        std::string source = env.ConfigsPath() + "JSGSConfig.dat";
        auto funcs = env.BaseFuncs();
        if (!funcs) throw std::runtime_error("no base functions");
        temp = funcs->GetTempFileName(".~tmp");
        if (!funcs->DecryptFile(source, temp, 0, env.DataFileKey())) {
            svcbase::LogMessage(std::string("[TJSGSCodeDict.DoUpdateDict]") + kDecryptFailed);
            ErrorInfo->SetErrorMsg(kDecryptFailed);
            // This form of remove reports through ec instead of throwing, so a failed deletion
            // does not replace the decryption error.
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return -1;
        }
        std::ifstream f(temp, std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        f.close();
        std::error_code ec;
        std::filesystem::remove(temp, ec);  // the plain text does not stay on disk
        // An empty name tells the handler below that the file has already been removed.
        temp.clear();
        return LoadXmlText(ss.str());
    } catch (const std::exception& e) {
        if (!temp.empty()) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
        }
        Fail("TJSGSCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

int TJSGSCodeDict::FindExact(std::string_view sdxm) const {
    auto it = exact_.find(sdxm);
    return it == exact_.end() ? -1 : it->second;
}

// Lower-cases ASCII letters only, in line with the keys stored in folded_. Codes of up to 32 bytes
// need no heap allocation.
int TJSGSCodeDict::FindFolded(std::string_view sdxm) const {
    // Item codes are short: lower-cased on the stack.
    char buf[32];
    std::string longer;
    std::string_view key;
    if (sdxm.size() <= sizeof(buf)) {
        for (size_t i = 0; i < sdxm.size(); ++i) {
            char c = sdxm[i];
            buf[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        key = std::string_view(buf, sdxm.size());
    } else {
        longer = winsys::AsciiLower(std::string(sdxm));
        key = longer;
    }
    auto it = folded_.find(key);
    return it == folded_.end() ? -1 : it->second;
}

bool TJSGSCodeDict::NoMonth() {
    ErrorInfo->SetError(kErrNoMonth, kNoMonthText);
    return false;
}

// Takes the first run in force on the first day of the month that has a bracket with a non-empty
// rate text, and limits that rate to 1. Rate texts of empty, 0.03 and 0.1 give 0.03; a first
// non-empty text that is a formula, or a number such as 3, gives 1. An unknown entry or a month
// without a period also gives 1.
Currency TJSGSCodeDict::DefaultSlOf(int entry, std::string_view month) const {
    Currency result = Currency::FromInt(1);
    if (entry < 0) return result;
    const TTaxType& t = taxTypes_[entry];
    // The first day of the month against whole eight-character dates; dates
    // and months of digits only compare as numbers, as their texts would.
    const int32_t m = DigitsValue(month, 6);
    // While the table is being built, spans is still empty, so the same function falls through to
    // the search below and supplies the values for the table.
    if (const TMonthSpan* span = SpanOf(t, m)) return span->defaultSl;
    const int32_t day = m >= 0 ? m * 100 + 1 : -1;
    char buf[32];
    std::string longer;
    std::string_view dayText;
    if (month.size() + 2 <= sizeof(buf)) {
        month.copy(buf, month.size());
        buf[month.size()] = '0';
        buf[month.size() + 1] = '1';
        dayText = std::string_view(buf, month.size() + 2);
    } else {
        longer = std::string(month) + "01";
        dayText = longer;
    }
    for (const TPeriodRun& r : t.runs) {
        const TFormulaRange& first = t.formulas[r.begin];
        // Numbers are compared if the month and both dates consist of digits only. Otherwise the
        // texts are compared, with 01 appended to the month.
        bool inForce = day >= 0 && r.qsrqDay >= 0 && r.zzrqDay >= 0
                           ? r.qsrqDay <= day && day <= r.zzrqDay
                           : std::string_view(first.qsrq) <= dayText && dayText <= std::string_view(first.zzrq);
        if (!inForce) continue;
        for (size_t k = r.begin; k < r.end; ++k) {
            const TFormulaRange& b = t.formulas[k];
            if (b.slTextEmpty) continue;
            if (b.slDefaultKnown) result = Currency::Min(result, b.slDefault);
            return result;
        }
    }
    return result;
}

// Reads name,value/ pairs, with spaces ignored and a slash required after the last pair: a,1/ab,2/
// is accepted, a,1/ab,2 is not. On failure, out is left empty.
bool TJSGSCodeDict::ParseParams(const std::string& text, std::vector<TUserList>& out) {
    out.clear();
    std::string rest;
    for (char c : text)
        if (c != ' ') rest += c;
    std::vector<TUserList> params;
    if (rest.find('/') == std::string::npos) return false;
    while (rest.find('/') != std::string::npos) {
        size_t slash = rest.find('/');
        std::string head = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
        size_t comma = head.find(',');
        std::string name = comma == std::string::npos ? head : head.substr(0, comma);
        std::string value = comma == std::string::npos ? "" : head.substr(comma + 1);
        double v;
        // The last condition checks the remainder: after a slash there must be nothing more or
        // another closed pair.
        if (name.empty() || !ReadNumber(value, v) || !(rest.empty() || rest.find('/') != std::string::npos))
            return false;
        params.push_back({name, value});
    }
    // Longer names are replaced first. With a = 1 and ab = 2, replacing a first would turn ab into
    // 1b.
    std::stable_sort(params.begin(), params.end(),
                     [](const TUserList& a, const TUserList& b) { return a.name.size() > b.name.size(); });
    out = std::move(params);
    return true;
}

namespace {

// Evaluates a formula text and reads its result as a number.
double EvalText(const std::string& text) { return ReadNumberOrThrow(winsys::Trim(Calc(text))); }

// Expects the parameters in the order ParseParams gives them, and replaces plain text wherever the
// name occurs.
std::string ApplyParams(std::string text, const std::vector<TUserList>& params) {
    for (const auto& p : params) ReplaceIn(text, p.name, p.value);
    return text;
}

}  // namespace

// Selects the entry, evaluates its case formula to get the value that picks the bracket, then
// evaluates rate, deduction and tax from that bracket. It answers 0, or -1 with the reason
// recorded. The outputs are reset early, and sl is given the default rate before most checks, so
// after a failure sl may hold a rate while se stays at its reset value.
int TJSGSCodeDict::GetSeSlSskcs(const std::string& sdxm, Currency& se, Currency jsje, Currency& sl, Currency& sskcs,
                                const std::string& sdyf, const std::string& calcKind, const std::string& params) {
    // Runs for every income row: the trace text is built only when tracing is on.
    std::optional<svcbase::MethodTrace> trace;
    if (svcbase::DebugOutputOn()) trace.emplace("TJSGSCodeDict.GetSeSlSskcs");
    try {
        std::string current;
        std::string_view month = sdyf;
        if (month.empty()) {
            current = Env().CurrentSDYF();
            month = current;
        }
        se = Currency();
        sskcs = Currency();
        if (month.empty()) {
            sl = Currency();
            NoMonth();
            return -1;
        }
        int idx = -1;
        if (!sdxm.empty()) {
            // Successive calls often ask for the same item, so the last match is tried before the
            // index. The stored code is compared again, because the index alone proves nothing
            // about this call.
            if (lastExact_ >= 0 && static_cast<size_t>(lastExact_) < taxTypes_.size() &&
                taxTypes_[lastExact_].sdxm_bm == sdxm) {
                idx = lastExact_;
            } else {
                idx = FindExact(sdxm);
                if (idx >= 0) lastExact_ = idx;
            }
        }
        // The month's stretch of the entry, looked up once for the default rate and the brackets.
        const int32_t monthValue = DigitsValue(month, 6);
        const TMonthSpan* span = idx >= 0 ? SpanOf(taxTypes_[idx], monthValue) : nullptr;
        if (sdxm.empty()) {
            sl = Currency();
        } else {
            const int folded = idx >= 0 ? taxTypes_[idx].foldedFirst : FindFolded(sdxm);
            // The stretch belongs to the exact entry and may be used only if that is also the
            // first one ignoring case. An item that is not found at all gets the rate 1 here and
            // fails further down.
            sl = span && folded == idx ? span->defaultSl : DefaultSlOf(folded, month);
        }
        if (taxTypes_.empty()) {
            ErrorInfo->SetError(kErrNoFormulas, "没有任何税种计算公式");
            return -1;
        }
        if (sdxm.empty()) {
            ErrorInfo->SetError(kErrNoSDXM, "所得项目为空");
            return -1;
        }
        if (idx < 0) {
            ErrorInfo->SetError(kErrNoEntry, "没找到对应公式");
            return -1;
        }
        const TTaxType& t = taxTypes_[idx];
        bool withParams = !params.empty();
        if (withParams && !ParseParams(params, userParams_)) {
            ErrorInfo->SetError(kErrBadParams, "用户参数不合格式");
            return -1;
        }
        // The compiled formulas serve every amount whose text is plain digits;
        // parameters and negative amounts go through the formula texts.
        bool fast = !withParams && jsje.raw() >= 0;
        // An amount of at most fifteen digits is its own fifteen-digit form.
        double amount = jsje.raw() > -1'000'000'000'000'000 && jsje.raw() < 1'000'000'000'000'000
                            ? jsje.ToDouble()
                            : Round15(jsje.ToDouble());
        std::string amountText;
        // The text form of the amount is made only when a formula text is certain to need it;
        // otherwise prepared makes it on demand.
        if (!fast || !t.caseCode.Usable()) amountText = FormatNumber(jsje.ToDouble());

        double v;
        try {
            if (fast && t.caseCode.Usable()) {
                v = t.caseCode.Evaluate(amount);
            } else {
                std::string sel = t.case_;
                ReplaceIn(sel, "qzd", t.qzd);
                ReplaceIn(sel, "jsje", amountText);
                // Parameters are inserted here and in the tax formula jsgs; the rate and deduction
                // formulas are evaluated without them.
                if (withParams) sel = ApplyParams(sel, userParams_);
                v = EvalText(sel);
            }
        } catch (const CalcError&) {
            ErrorInfo->SetError(kErrBadCase, "输入算式不正确或者没有输入");
            return -1;
        }
        Currency vm;
        if (fast && t.caseIsAmount && jsje.raw() < 100'000'000'000'000) {
            // The amount itself (below 1E10): it reads back as the same money.
            vm = jsje;
        } else if (v >= kTooLarge) {
            ErrorInfo->SetError(kErrTooLarge, "输入值太大！");
            return -1;
        } else if (!ToMoney(v, vm)) {
            ErrorInfo->SetError(kErrBadCase, "输入算式不正确或者没有输入");
            return -1;
        }
        // Lower bounds are exclusive, so 0 would miss a bracket starting at 0. Values strictly
        // between -0.001 and 0.001 become 0.001, which such a bracket accepts.
        if (vm.raw() > -10 && vm.raw() < 10) vm = Currency::FromRaw(10);  // an amount of 0 falls into the first bracket
        if (t.formulas.empty()) {
            ErrorInfo->SetError(kErrNoBrackets, "该项目配置中没有公式");
            return -1;
        }
        double vd = vm.ToDouble();
        const TFormulaRange* chosen = nullptr;
        // The quick search relies on every bound being a number. Without that guarantee the loop
        // over the runs takes over, where an unreadable bound raises an error.
        if (!t.boundsAreNumbers) span = nullptr;
        // runs &= runs - 1 clears the lowest set bit: from binary 101, run 0 is tried first, then
        // run 2.
        for (uint64_t runs = span ? span->bracketRuns : 0; runs && !chosen; runs &= runs - 1) {
            // The periods in force, in order; every bound reads as a number.
            const TPeriodRun& r = t.runs[std::countr_zero(runs)];
            // The first bracket that holds the value, found from the back
            // without a branch on the amount.
            size_t found = r.end;
            // Going backward means the last assignment comes from the lowest matching index, as in
            // a forward search. With the bounds 0 to 3000 and 3000 to 12000, the value 3000
            // belongs to the first bracket and 3000.01 to the second.
            for (size_t k = r.end; k-- > r.begin;) {
                const TTaxType::Bounds& b = t.bounds[k];
                const bool in = (b.low < vd) & (vd <= b.high);  // vd is finite: below +inf
                found = in ? k : found;
            }
            if (found != r.end) chosen = &t.formulas[found];
        }
        // Runs over nothing when the stretch was known, so a value that found no bracket above
        // goes straight to the error below.
        for (const TPeriodRun& r : span ? std::span<const TPeriodRun>() : std::span<const TPeriodRun>(t.runs)) {
            // A period not in force is passed over whole when none of its bounds could fail to read.
            if (r.boundsAreNumbers && monthValue >= 0 && r.qsrqDay >= 0 && r.zzrqDay >= 0 &&
                !(r.qsrqDay / 100 <= monthValue && monthValue <= r.zzrqDay / 100))
                continue;
            for (size_t k = r.begin; k < r.end && !chosen; ++k) {
                const TFormulaRange& b = t.formulas[k];
                // The bounds are checked before value and month, so an unreadable bound reached by
                // the search ends the call through the outer handler, even if its bracket would
                // not have applied.
                if (!b.lowIsNumber) throw std::runtime_error("'" + b.low + "' is not a valid floating point value");
                bool inValue;
                if (b.maxIsWord) {
                    inValue = vd > b.lowValue;
                } else {
                    if (!b.maxIsNumber)
                        throw std::runtime_error("'" + b.max + "' is not a valid floating point value");
                    inValue = b.lowValue < vd && vd <= b.maxValue;
                }
                if (!inValue) continue;
                // Compares whole months, so a period that starts or ends inside a month covers
                // that month completely.
                bool inMonth = monthValue >= 0 && b.qsrqDay >= 0 && b.zzrqDay >= 0
                                   ? b.qsrqDay / 100 <= monthValue && monthValue <= b.zzrqDay / 100
                                   : b.qsrq6 <= month && month <= b.zzrq6;
                if (inMonth) chosen = &b;
            }
            if (chosen) break;
        }
        if (!chosen) {
            ErrorInfo->SetErrorFmt(kErrNoBracket, "配置文件中[%s]的公式配置上下界不对", {sdxm});
            return -1;
        }
        const TFormulaRange& b = *chosen;
        auto prepared = [&](const std::string& formula) {
            std::string s = formula;
            // Builds the amount text at first use and keeps it for the remaining formulas.
            ReplaceIn(s, "jsje", amountText.empty() ? (amountText = FormatNumber(jsje.ToDouble())) : amountText);
            ReplaceIn(s, "qzd", t.qzd);
            return s;
        };
        // The outputs are assigned one after another. If a later formula fails, the earlier ones
        // keep the values of the chosen bracket; se comes last and is set only on success.
        try {
            if (b.slMoneyOk) {
                sl = b.slMoney;
            } else {
                double r;
                if (b.slIsFormula) r = fast && b.slCode.Usable() ? b.slCode.Evaluate(amount) : EvalText(prepared(b.jsgs_sl));
                else if (b.slConstOk) r = b.slConst;
                else r = ReadNumberOrThrow(winsys::Trim(b.jsgs_sl));
                sl = MoneyOrThrow(r);
            }
            if (b.sskcsMoneyOk) {
                sskcs = b.sskcsMoney;
            } else {
                double q;
                if (b.sskcsIsFormula)
                    q = fast && b.sskcsCode.Usable() ? b.sskcsCode.Evaluate(amount) : EvalText(prepared(b.jsgs_sskcs));
                else if (b.sskcsConstOk) q = b.sskcsConst;
                else q = ReadNumberOrThrow(winsys::Trim(b.jsgs_sskcs));
                sskcs = MoneyOrThrow(q);
            }
            double e;
            if (fast && b.jsgsCode.Usable()) {
                e = b.jsgsCode.Evaluate(amount);
            } else {
                std::string s = prepared(b.jsgs);
                if (withParams) s = ApplyParams(s, userParams_);
                e = EvalText(s);
            }
            se = MoneyOrThrow(e);
        } catch (const std::exception&) {
            ErrorInfo->SetError(kErrCalc, "计算出现错误，检查输入合法性");
            return -1;
        }
        (void)calcKind;  // passed through by the items; the result does not depend on it
        ErrorInfo->Clear();  // no failure of an earlier call stays behind a success
        return 0;
    } catch (const std::exception& e) {
        Fail("TJSGSCodeDict.GetSeSlSskcs", e.what());
    }
    return -1;
}

// The result code is dropped here, so a failure shows only in ErrorInfo and in se keeping its
// initial value. GetSskcs below drops it in the same way.
Currency TJSGSCodeDict::GetSe(const std::string& sdxm, const std::string& sdyf, Currency jsje,
                              const std::string& calcKind, const std::string& params) {
    Currency se, sl, sskcs;
    GetSeSlSskcs(sdxm, se, jsje, sl, sskcs, sdyf, calcKind, params);
    return se;
}

// After a failure this can still return the default rate, for example 1 for an unknown item, so
// the returned rate does not prove that the calculation succeeded.
Currency TJSGSCodeDict::GetSl(const std::string& sdxm, const std::string& sdyf, Currency jsje,
                              const std::string& calcKind, const std::string& params) {
    Currency se, sl, sskcs;
    GetSeSlSskcs(sdxm, se, jsje, sl, sskcs, sdyf, calcKind, params);
    return sl;
}

Currency TJSGSCodeDict::GetSskcs(const std::string& sdxm, const std::string& sdyf, Currency jsje,
                                 const std::string& calcKind, const std::string& params) {
    Currency se, sl, sskcs;
    GetSeSlSskcs(sdxm, se, jsje, sl, sskcs, sdyf, calcKind, params);
    return sskcs;
}

// Finds the item without regard to letter case and needs no amount. An unknown item gives 1, an
// empty one a default-constructed value without recording an error.
Currency TJSGSCodeDict::GetDefaultSl(const std::string& sdxm, const std::string& sdyf) {
    if (sdxm.empty()) return Currency();
    std::string month = MonthOrCurrent(sdyf);
    if (month.empty()) {
        NoMonth();
        return Currency();
    }
    return DefaultSlOf(FindFolded(sdxm), month);
}

// Lists the numeric rates of the month as whole percentages, starting with 00. Rates that are
// formulas are skipped and equal rates are repeated. Unlike GetDefaultSl, it does not replace an
// empty month by the current one.
svc::OptText TJSGSCodeDict::GetMonthSlList(const std::string& sdxm, const std::string& sdyf) {
    if (sdxm.empty() || sdyf.empty()) return std::nullopt;
    int idx = FindExact(sdxm);
    if (idx < 0 || taxTypes_[idx].formulas.empty()) return std::nullopt;
    std::vector<std::string> lines{"00"};
    for (const TFormulaRange& b : taxTypes_[idx].formulas) {
        if (!(b.qsrq6 <= sdyf && sdyf <= b.zzrq6)) continue;
        double r;
        if (!ReadNumber(b.jsgs_sl, r)) continue;
        // Rates may be written as fractions or percentages: 0.03 becomes 3 and prints as 03, while
        // a value of 1 or more is taken as it stands.
        if (r < 1) r *= 100;
        double whole = std::round(r);  // half away from zero
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%02.0f", whole);
        // The width of 2 counts the minus sign, so -5 would print as -5; formatting the absolute
        // value gives -05.
        if (whole < 0) std::snprintf(buf, sizeof(buf), "-%02.0f", -whole);
        lines.push_back(buf);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return winsys::AsciiLower(a) < winsys::AsciiLower(b);
    });
    monthSlList_ = JoinLines(lines);
    return monthSlList_;
}

// Answers the code, a colon and the one-based positions of the brackets in force, each followed by
// a comma. If the third and fourth bracket of item X apply, the text is X:3,4, and without any it
// is X:. Positions count all brackets of the entry, not just those in force.
std::string TJSGSCodeDict::GetFormulaIDs(const std::string& sdxm, const std::string& sdyf) {
    int idx = FindExact(sdxm);
    if (idx < 0) return "";
    std::string month = MonthOrCurrent(sdyf);
    if (month.empty()) {
        NoMonth();
        return "";
    }
    std::string ids = sdxm + ":";
    const auto& f = taxTypes_[idx].formulas;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].qsrq6 <= month && month <= f[i].zzrq6) ids += std::to_string(i + 1) + ",";
    return ids;
}

// ---- built-in tables ----

namespace {

// The three limits describe the same bracket edge. In the 2018 table, an income of 12000 at 10
// percent less 210 gives a tax of 990 and leaves 11010, hence 990, 11010, 12000. A changed rate or
// deduction requires all three to be recalculated.
struct MonthRow {
    int rate, deduction;
    double upper1, upper2, upper3;  // by tax, by income after tax, by taxable income
};

constexpr double kTop = 10000000000000.0;

// In force before 2011-09.
constexpr MonthRow kTable1994[] = {
    {5, 0, 25, 475, 500},           {10, 25, 175, 1825, 2000},       {15, 125, 625, 4375, 5000},
    {20, 375, 3625, 16375, 20000},  {25, 1375, 8625, 31375, 40000},  {30, 3375, 14625, 45375, 60000},
    {35, 6375, 21625, 58375, 80000}, {40, 10375, 29625, 70375, 100000}, {45, 15375, kTop, kTop, kTop},
};
// In force from 2011-09.
constexpr MonthRow kTable2011[] = {
    {3, 0, 45, 1455, 1500},          {10, 105, 345, 4155, 4500},       {20, 555, 1245, 7755, 9000},
    {25, 1005, 7745, 27255, 35000},  {30, 2755, 13745, 41255, 55000},  {35, 5505, 22495, 57505, 80000},
    {45, 13505, kTop, kTop, kTop},
};
// In force from 2018-10 (deduction 5,000 a month).
constexpr MonthRow kTable2018[] = {
    {3, 0, 90, 2910, 3000},           {10, 210, 990, 11010, 12000},     {20, 1410, 3590, 21410, 25000},
    {25, 2660, 6090, 28910, 35000},   {30, 4410, 12090, 42910, 55000},  {35, 7160, 20840, 59160, 80000},
    {45, 15160, kTop, kTop, kTop},
};

// The first pair applies to kind 1, the second to every other kind. They differ only where two
// gross amounts lead to the same net amount: the first pair is the higher bracket, the second the
// lower.
struct BonusRow {
    int64_t lowerRaw, upperRaw;  // four-decimal amounts
    int rate1, ded1, rate2, ded2;
};

// The product of a decimal such as 16305.01 may fall slightly below the whole number, and a plain
// cast would lose one unit. Adding or subtracting 0.5 first makes the cast round to the nearest.
constexpr int64_t M(double v) { return static_cast<int64_t>(v * 10000 + (v >= 0 ? 0.5 : -0.5)); }

// A bonus paid net of tax: each bound is the net bonus at twelve times a
// monthly bound, taxed in the bracket below it (the upper end of an
// overlap) or, one cent above it, in the bracket above (the lower end).
// Before 2018-10: the 2011 monthly table.
constexpr BonusRow kBonus2011[] = {
    {M(0), M(16305.01), 3, 0, 3, 0},
    {M(16305.01), M(17460), 10, 105, 3, 0},
    {M(17460), M(43755.01), 10, 105, 10, 105},
    {M(43755.01), M(48705), 20, 555, 10, 105},
    {M(48705), M(82005.01), 20, 555, 20, 555},
    {M(82005.01), M(86955), 25, 1005, 20, 555},
    {M(86955), M(296755.01), 25, 1005, 25, 1005},
    {M(296755.01), M(316005), 30, 2755, 25, 1005},
    {M(316005), M(434505.01), 30, 2755, 30, 2755},
    {M(434505.01), M(464755), 35, 5505, 30, 2755},
    {M(464755), M(541505.01), 35, 5505, 35, 5505},
    {M(541505.01), M(629505), 45, 13505, 35, 5505},
    {M(629505), M(10000000000000.0), 45, 13505, 45, 13505},
};
// From 2018-10: the monthly table of the 2018 law (3,000 / 12,000 /
// 25,000 / 35,000 / 55,000 / 80,000; deductions 210 … 15,160).
constexpr BonusRow kBonus2018[] = {
    {M(0), M(32610.01), 3, 0, 3, 0},
    {M(32610.01), M(34920), 10, 210, 3, 0},
    {M(34920), M(116610.01), 10, 210, 10, 210},
    {M(116610.01), M(129810), 20, 1410, 10, 210},
    {M(129810), M(227660.01), 20, 1410, 20, 1410},
    {M(227660.01), M(241410), 25, 2660, 20, 1410},
    {M(241410), M(298410.01), 25, 2660, 25, 2660},
    {M(298410.01), M(317660), 30, 4410, 25, 2660},
    {M(317660), M(436160.01), 30, 4410, 30, 4410},
    {M(436160.01), M(466410), 35, 7160, 30, 4410},
    {M(466410), M(543160.01), 35, 7160, 35, 7160},
    {M(543160.01), M(631160), 45, 15160, 35, 7160},
    {M(631160), M(10000000000000.0), 45, 15160, 45, 15160},
};

}  // namespace

// Reads the monthly tables by tax (kind 1), by income after tax (2) or by taxable income (3). For
// 201901, the values 990, 11010 and 12000 under kinds 1, 2 and 3 all give rate 10 and deduction
// 210. Rates are whole percentages. Another kind leaves both outputs at their reset values, and an
// amount of zero or less is treated as 1.
void TJSGSCodeDict::GetSlSskcs(int kind, const std::string& sdyf, Currency x, Currency& sl, Currency& sskcs) {
    sl = Currency();
    sskcs = Currency();
    if (x.raw() <= 0) x = Currency::FromInt(1);
    std::span<const MonthRow> table;
    // Months are compared as text, which orders six-digit months correctly; an empty month sorts
    // first and selects the oldest table.
    if (sdyf < "201109") table = kTable1994;
    else if (sdyf < "201810") table = kTable2011;
    else table = kTable2018;
    if (kind < 1 || kind > 3) return;
    double xv = x.ToDouble();
    double lower = -0.000000001;
    for (const MonthRow& r : table) {
        double upper = kind == 1 ? r.upper1 : (kind == 2 ? r.upper2 : r.upper3);
        if (lower < xv && xv <= upper) {
            sl = Currency::FromInt(r.rate);
            sskcs = Currency::FromInt(r.deduction);
            return;
        }
        // Each bracket begins where the previous one ended, exclusive below and inclusive above,
        // so the table has to stay in ascending order.
        lower = upper;
    }
}

int TJSGSCodeDict::GetQNYCXJJSlSskcs(int kind, const std::string& sdyf, Currency& sl, Currency amount,
                                     Currency& sskcs) {
    // These defaults remain when no row matches, for example for an amount of zero, because the
    // first row excludes its lower bound.
    sl = Currency::FromInt(3);
    sskcs = Currency();
    if (sdyf.empty()) {
        NoMonth();
        return -1;
    }
    std::span<const BonusRow> table = sdyf < "201810" ? std::span<const BonusRow>(kBonus2011) : kBonus2018;
    for (const BonusRow& r : table) {
        // Compared as integers of four decimals, so an amount on a boundary is placed exactly:
        // from 201810, 32610.01 still belongs to the first row and the next higher amount to the
        // second. The rows do not overlap, so at most one matches even though the loop runs on.
        if (r.lowerRaw < amount.raw() && amount.raw() <= r.upperRaw) {
            sl = Currency::FromInt(kind == 1 ? r.rate1 : r.rate2);
            sskcs = Currency::FromInt(kind == 1 ? r.ded1 : r.ded2);
        }
    }
    return 0;
}

}  // namespace codedict
