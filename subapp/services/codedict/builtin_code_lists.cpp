// The built-in code lists: their rows and fixed codes.
#include "subapp/services/codedict/builtin_code_lists.h"

#include "subapp/services/codedict/dict_props.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

// This list and the next add no properties of their own, so both hand out the base class's list
// itself rather than a copy.
const svcbase::PropList& TFQBALXCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
const svcbase::PropList& TGPLXCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
// The list starts as a copy of the base list, so inherited properties stay visible, and the
// class's own read-only ones follow. It is built once, on the first call, and C++ makes that
// initialisation thread-safe. The reference stays valid until static destruction, and callers
// share one list per class. The StaticProps methods below that add properties follow the same
// pattern.
const svcbase::PropList& TGQSRCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TFixedRowsDict::StaticProps();
        using C = TGQSRCodeDict;
        for (auto p : {ReadOnlyText<C>("GQSR_GPQQ", &C::GetGQSR_GPQQ), ReadOnlyText<C>("GQSR_GPZZQ", &C::GetGQSR_GPZZQ), ReadOnlyText<C>("GQSR_XZXGP", &C::GetGQSR_XZXGP)})
            l.push_back(p);
        return l;
    }();
    return props;
}
// These properties are published as integers, unlike the text properties of the other ratio and
// type lists, so the getters named here must keep an integer result.
const svcbase::PropList& TYXLZJZECodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TFixedRowsDict::StaticProps();
        using C = TYXLZJZECodeDict;
        for (auto p : {ReadOnlyInt<C>("LZBLCode_30", &C::GetLZBLCode_30), ReadOnlyInt<C>("LZBLCode_100", &C::GetLZBLCode_100), ReadOnlyInt<C>("LZBLCode_HH", &C::GetLZBLCode_HH)})
            l.push_back(p);
        return l;
    }();
    return props;
}
const svcbase::PropList& TJWRYNDSBBBLBCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TFixedRowsDict::StaticProps();
        using C = TJWRYNDSBBBLBCodeDict;
        for (auto p : {ReadOnlyText<C>("NDSB_NDHSBM", &C::GetNDSB_NDHSBM), ReadOnlyText<C>("NDSB_NDHSMC", &C::GetNDSB_NDHSMC), ReadOnlyText<C>("NDSB_LZLJQSBM", &C::GetNDSB_LZLJQSBM), ReadOnlyText<C>("NDSB_LZLJQSMC", &C::GetNDSB_LZLJQSMC)})
            l.push_back(p);
        return l;
    }();
    return props;
}
const svcbase::PropList& TDYBASBLBCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TFixedRowsDict::StaticProps();
        using C = TDYBASBLBCodeDict;
        for (auto p : {ReadOnlyText<C>("BALB_FSSGS", &C::GetBALB_FSSGS), ReadOnlyText<C>("BALB_SSGS", &C::GetBALB_SSGS), ReadOnlyText<C>("BALB_JSRG", &C::GetBALB_JSRG), ReadOnlyText<C>("BALB_NDBGB", &C::GetBALB_NDBGB)})
            l.push_back(p);
        return l;
    }();
    return props;
}
// The names registered here are the lookup keys for the property readers, and each is tied to its
// getter by hand. A new kind therefore needs a row in the constructor, a slot in AfterRows and an
// entry here.
const svcbase::PropList& TDYBASJLBCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TFixedRowsDict::StaticProps();
        using C = TDYBASJLBCodeDict;
        for (auto p : {ReadOnlyText<C>("FSSGS_GPQQ", &C::GetFSSGS_GPQQ), ReadOnlyText<C>("FSSGS_GQJL", &C::GetFSSGS_GQJL), ReadOnlyText<C>("FSSGS_XZXGP", &C::GetFSSGS_XZXGP), ReadOnlyText<C>("SSGS_GPQQ", &C::GetSSGS_GPQQ), ReadOnlyText<C>("SSGS_GQJL", &C::GetSSGS_GQJL), ReadOnlyText<C>("SSGS_XZXGP", &C::GetSSGS_XZXGP), ReadOnlyText<C>("JSRG_BASE", &C::GetJSRG_BASE), ReadOnlyText<C>("NDBGB", &C::GetNDBGB)})
            l.push_back(p);
        return l;
    }();
    return props;
}
const svcbase::PropList& TDYBAJSCGCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TFixedRowsDict::StaticProps();
        using C = TDYBAJSCGCodeDict;
        for (auto p : {ReadOnlyInt<C>("JSZL", &C::GetJSZL), ReadOnlyInt<C>("JSJZZ", &C::GetJSJZZ), ReadOnlyInt<C>("JCDL", &C::GetJCDL), ReadOnlyInt<C>("ZWPZ", &C::GetZWPZ), ReadOnlyInt<C>("SWYY", &C::GetSWYY), ReadOnlyInt<C>("QTCG", &C::GetQTCG)})
            l.push_back(p);
        return l;
    }();
    return props;
}
// This one extends the list of TCodeDict, not that of TFixedRowsDict, in line with a constructor
// that passes no rows.
const svcbase::PropList& TJNYWZSCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TCodeDict::StaticProps();
        using C = TJNYWZSCodeDict;
        for (auto p : {ReadOnlyText<C>("YesName", &C::GetYesName), ReadOnlyText<C>("NoName", &C::GetNoName)})
            l.push_back(p);
        return l;
    }();
    return props;
}

// Each row is a code, its display name and a null third entry. The names are user-visible text,
// while the codes are what the lookups work on.
TFQBALXCodeDict::TFQBALXCodeDict()
    : TFixedRowsDict("TFQBALXCodeDict.DoUpdateDict", {{"1", "股票期权或认购股票个人所得税分期缴纳备案表", nullptr},
                                                      {"2", "股权奖励个人所得税分期缴纳备案表", nullptr},
                                                      {"3", "转增股本个人所得税分期缴纳备案表", nullptr}}) {
    DictName = "分期备案类型";
    LXID = "9008";
}

TGPLXCodeDict::TGPLXCodeDict()
    : TFixedRowsDict("TGPLXCodeDict.DoUpdateDict", {{"1", "A股", nullptr},
                                                    {"2", "B股", nullptr},
                                                    {"3", "H股", nullptr},
                                                    {"4", "美股", nullptr},
                                                    {"5", "其他", nullptr}}) {
    DictName = "股票类型";
    LXID = "9009";
}

// Row order matters: AfterRows adds the numeric codes by position, so a row inserted or moved here
// must be matched there.
TGQSRCodeDict::TGQSRCodeDict()
    : TFixedRowsDict("TGQSRCodeDict.DoUpdateDict",
                     {{"GPQQ", "股票期权", nullptr}, {"GPZZQ", "股票增值权", nullptr}, {"XZXGP", "限制性股票", nullptr}}) {
    DictName = "股权收入类型";
    LXID = "9010";
}

// Both lists have to be emptied together. AfterRows appends without clearing, so a reload that
// kept the old NumericCodes would leave six entries beside three rows.
void TGQSRCodeDict::Clear() {
    TFixedRowsDict::Clear();
    NumericCodes.Clear();
}

// Pairs by position with the constructor's rows: GPQQ is "01", GPZZQ is "02" and XZXGP is "03".
void TGQSRCodeDict::AfterRows() {
    for (const char* c : {"01", "02", "03"}) NumericCodes.Add(c);
}

// Finds the row of the code and reads the same position of NumericCodes, so "GPZZQ" at row 1 gives
// "02". The result is nullopt for an unknown code, and also when NumericCodes is shorter than
// Codes, for instance before it is filled.
svc::OptText TGQSRCodeDict::GetNumericCodeByCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i < 0 || static_cast<size_t>(i) >= NumericCodes.Count()) return std::nullopt;
    return NumericCodes[i];
}

TYXLZJZECodeDict::TYXLZJZECodeDict()
    : TFixedRowsDict("TYXLZJZECodeDict.DoUpdateDict", {{"0", "0.3", nullptr}, {"1", "1.0", nullptr}, {"2", "混合", nullptr}}) {
    DictName = "允许列支的捐赠额比例类型";
}

// Clears its own list first, so running it repeatedly still leaves three values. They follow the
// row order, and the mixed row "2" gets "0.00" because it stands for no single ratio.
void TYXLZJZECodeDict::AfterRows() {
    RatioValues.Clear();
    for (const char* r : {"0.30", "1.00", "0.00"}) RatioValues.Add(r);
}

// Returns the two-decimal text rather than the display name: code "0" is shown as "0.3" but gives
// "0.30" here. An unknown code or a missing value gives nullopt, which callers must keep apart
// from the "0.00" of the mixed row.
svc::OptText TYXLZJZECodeDict::GetLZBLByCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i < 0 || static_cast<size_t>(i) >= RatioValues.Count()) return std::nullopt;
    return RatioValues[i];
}

TJWRYNDSBBBLBCodeDict::TJWRYNDSBBBLBCodeDict()
    : TFixedRowsDict("TJWRYNDSBBBLBCodeDict.DoUpdateDict",
                     {{"A061005016", "年度申报", nullptr}, {"A061005017", "离职离境清算", nullptr}}) {
    DictName = "外籍人员年都申报类型";
    LXID = "9011";
}

// Repeats the codes and names of the constructor's two rows as separate fields. A change to either
// row has to be made in both places.
void TJWRYNDSBBBLBCodeDict::AfterRows() {
    NDSB_NDHSBM = "A061005016";
    NDSB_NDHSMC = "年度申报";
    NDSB_LZLJQSBM = "A061005017";
    NDSB_LZLJQSMC = "离职离境清算";
}

// These four codes are also the first six characters of the codes in TDYBASJLBCodeDict: "DYBA0102"
// there belongs to "DYBA01" here. Keep the two lists in step.
TDYBASBLBCodeDict::TDYBASBLBCodeDict()
    : TFixedRowsDict("TDYBACodeDict.DoUpdateDict", {{"DYBA01", "非上市公司递延纳税备案表", nullptr},
                                                    {"DYBA02", "上市公司延期纳税备案表", nullptr},
                                                    {"DYBA03", "技术成果投资入股递延纳税备案表", nullptr},
                                                    {"DYBA04", "递延纳税情况年度报告表", nullptr}}) {
    DictName = "递延纳税申报类型";
    LXID = "9012";
}

// BALB follows the row order, so BALB[0] is "DYBA01" and BALB[3] is "DYBA04". The loop bound is
// written out, so a fifth code means changing the bound and the size of BALB too.
void TDYBASBLBCodeDict::AfterRows() {
    const char* c[] = {"DYBA01", "DYBA02", "DYBA03", "DYBA04"};
    for (int i = 0; i < 4; ++i) BALB[i] = c[i];
}

// The first six characters name the filing type and the last two number the kind within it. Types
// 01 and 02 have three kinds each, types 03 and 04 one each.
TDYBASJLBCodeDict::TDYBASJLBCodeDict()
    : TFixedRowsDict("TDYBASJLBCodeDict.DoUpdateDict", {{"DYBA0101", "非上市公司-股票期权", nullptr},
                                                        {"DYBA0102", "非上市公司-股权奖励", nullptr},
                                                        {"DYBA0103", "非上市公司-限制性股票", nullptr},
                                                        {"DYBA0201", "上市公司-股票期权", nullptr},
                                                        {"DYBA0202", "上市公司-股权奖励", nullptr},
                                                        {"DYBA0203", "上市公司-限制性股票", nullptr},
                                                        {"DYBA0301", "技术成果投资入股", nullptr},
                                                        {"DYBA0401", "递延纳税情况年度报告表", nullptr}}) {
    DictName = "递延纳税数据类型";
    LXID = "9013";
}

// Positions 0 to 2 hold the kinds of DYBA01, 3 to 5 those of DYBA02, then 6 and 7 the single kinds
// of DYBA03 and DYBA04. Inserting a code in the middle shifts every later position.
void TDYBASJLBCodeDict::AfterRows() {
    const char* c[] = {"DYBA0101", "DYBA0102", "DYBA0103", "DYBA0201", "DYBA0202", "DYBA0203", "DYBA0301", "DYBA0401"};
    for (int i = 0; i < 8; ++i) Codes_[i] = c[i];
}

// Row "0" is the "please choose" prompt and not a kind of result, so code that walks the rows must
// expect it.
TDYBAJSCGCodeDict::TDYBAJSCGCodeDict()
    : TFixedRowsDict("TDYBAJSCGCodeDict.DoUpdateDict", {{"0", "－请选择－", nullptr},
                                                        {"1", "专利技术（含国防专利）", nullptr},
                                                        {"2", "计算机软件著作权", nullptr},
                                                        {"3", "集成电路布图设计专有权", nullptr},
                                                        {"4", "植物新品种权", nullptr},
                                                        {"5", "生物医药新品种", nullptr},
                                                        {"6", "其他技术成果", nullptr}}) {
    DictName = "递延纳税备案技术成果类型";
    LXID = "9014";
}

void TDYBAJSCGCodeDict::AfterRows() {
    // Starts at 1 to pass over the prompt row: Kinds[0] is 1 for code "1" and Kinds[5] is 6 for
    // code "6". The values are integers, whereas the row codes are text.
    for (int i = 0; i < 6; ++i) Kinds[i] = i + 1;
}

TJNYWZSCodeDict::TJNYWZSCodeDict() {
    DictName = "境内有无住所";
    LXID = "9015";
}

// Loads no rows and ignores its argument; it records the call and returns 0. The two choices of
// this list are served by YesName and NoName instead.
int TJNYWZSCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TJNYWZSCodeDict.DoUpdateDict");
    return 0;
}

// Yes is 0 and no is 1, the reverse of the usual truth values, so the result must not be used as a
// bool. The name has to match exactly, blanks included; anything else gives -1.
int32_t TJNYWZSCodeDict::GetFlagByName(const std::string& name) {
    if (name == YesName) return 0;
    if (name == NoName) return 1;
    return -1;
}

// The inverse of GetFlagByName. The -1 that method returns for an unknown name comes back as ""
// here, as does any flag other than 0 and 1.
std::string TJNYWZSCodeDict::GetNameByFlag(int32_t flag) {
    if (flag == 0) return YesName;
    if (flag == 1) return NoName;
    return "";
}

}  // namespace codedict
