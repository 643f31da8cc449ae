// The extended code dictionaries: the flag filter, the three loaders and
// the system parameters.
#include "subapp/services/codedict/extended_dicts.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/dict_props.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;
using svcbase::LogMessage;

// Loads code dictionaries from JSON configuration tables and keeps, beside all the rows, the lists
// ValidCodes and ValidNames of the flagged ones. DoUpdateDict calls PraseGzxx, which derived
// loaders replace; each passes LoadRows a function that filters and stores one row. The base
// loader drops unflagged rows, whereas the special-deduction loaders keep them and use the flag
// for the valid lists alone. TXTCSCodeDict stands outside this family and fills two lists of its
// own alongside its rows.
const svcbase::PropList& TBaseCodeDictEx::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TXELICodeDict::StaticProps() { return TBaseCodeDictEx::StaticProps(); }
const svcbase::PropList& TBanksCodeDict::StaticProps() { return TBaseCodeDictEx::StaticProps(); }
const svcbase::PropList& TRelationShipCodeDict::StaticProps() { return TBaseCodeDictEx::StaticProps(); }
const svcbase::PropList& TChildRowsDict::StaticProps() { return TBaseCodeDictEx::StaticProps(); }
const svcbase::PropList& TEduPhaseCodeDict::StaticProps() { return TChildRowsDict::StaticProps(); }
const svcbase::PropList& TPathogenyCodeDict::StaticProps() { return TChildRowsDict::StaticProps(); }
const svcbase::PropList& TXTCSCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }

const svcbase::PropList& TDZTXFSCodeDict::StaticProps() {
    // Built once, on first use. The inherited list is copied before the additions, so they do not
    // show up in the base class's own list.
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TBaseCodeDictEx::StaticProps();
        using C = TDZTXFSCodeDict;
        for (auto p : {ReadOnlyText<C>("QQDM", &C::GetQQDM), ReadOnlyText<C>("WXDM", &C::GetWXDM),
                       ReadOnlyText<C>("DZYX", &C::GetDZYX), ReadOnlyText<C>("ZFBDM", &C::GetZFBDM)})
            l.push_back(p);
        return l;
    }();
    return props;
}
const svcbase::PropList& TTaxDeductCodeDict::StaticProps() {
    static const svcbase::PropList props = [] {
        svcbase::PropList l = TBaseCodeDictEx::StaticProps();
        using C = TTaxDeductCodeDict;
        for (auto p : {ReadOnlyText<C>("ZNJYZCDM", &C::GetZNJYZCDM), ReadOnlyText<C>("ZNJYZCMC", &C::GetZNJYZCMC),
                       ReadOnlyText<C>("DBYLCZDM", &C::GetDBYLCZDM), ReadOnlyText<C>("DBYLCZMC", &C::GetDBYLCZMC)})
            l.push_back(p);
        return l;
    }();
    return props;
}

// ---- the base of the family ----

TBaseCodeDictEx::TBaseCodeDictEx() {
    // These member names serve the base loader; the special-deduction loaders spell "dm" and "mc"
    // out themselves, so changing the keys does not affect them.
    CodeKey = "dm";
    NameKey = "mc";
}

void TBaseCodeDictEx::Clear() {
    TBaseCodeDict::Clear();
    // Loading appends to both lists, so a reload would double them if they were not emptied
    // together with the rows.
    ValidCodes.Clear();
    ValidNames.Clear();
}

int TBaseCodeDictEx::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TBaseCodeDictEx.DoUpdateDict");
    try {
        // The flag argument is ignored and each call reloads. Results other than -1 are folded
        // into 0.
        return PraseGzxx(ArrayKey) == -1 ? -1 : 0;
    } catch (const std::exception& e) {
        Fail("TBaseCodeDictEx.DoUpdateDict", e.what());
    }
    return -1;
}

// label names the calling loader in the trace and in the error. The row function runs inside the
// try, so an exception in one row ends the load with -1 and the rows stored before it remain.
template <class F>
int TBaseCodeDictEx::LoadRows(const char* label, const std::string& arrayName, F rows) {
    svcbase::MethodTrace trace(label);
    try {
        // Clearing comes before reading, so after an unreadable table or a missing array none of
        // the old rows are left.
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json j = ReadJsonConfig(LXID);
        const nlohmann::json* arr = ConfigArray(j, arrayName);
        if (!arr) return -1;
        for (const auto& e : *arr) rows(e);
        return 0;
    } catch (const std::exception& e) {
        Fail(label, e.what());
    }
    return -1;
}

int TBaseCodeDictEx::PraseGzxx(const std::string& arrayName) {
    return LoadRows("TBaseCodeDictEx.PraseGzxx", arrayName, [this](const nlohmann::json& e) {
        // The row's flag is trimmed and upper-cased, but ValidFlagValue is compared as it stands:
        // " y" matches "Y", while a ValidFlagValue of "y" would match no row.
        std::string flag = winsys::AsciiUpper(winsys::Trim(JsonMemberText(e, ValidFlagKey)));
        if (flag != ValidFlagValue) return;  // rows without the flag are left out entirely
        std::string code = winsys::Trim(JsonMemberText(e, CodeKey));
        std::string name = winsys::Trim(JsonMemberText(e, NameKey));
        // Without a ShortNameKey the full name doubles as the short name.
        std::string shortName = ShortNameKey.empty() ? name : winsys::Trim(JsonMemberText(e, ShortNameKey));
        AddRow(code, name, shortName);
        // Only flagged rows get this far, so here the valid lists receive the same rows as the
        // dictionary.
        ValidCodes.Add(code);
        ValidNames.Add(name);
    });
}

TXELICodeDict::TXELICodeDict() {
    DictName = "学历";
    LXID = "xlGz";
}

TBanksCodeDict::TBanksCodeDict() {
    DictName = "开户银行字典";
    LXID = "khyhGz";
}

TDZTXFSCodeDict::TDZTXFSCodeDict() {
    DictName = "电子通讯方式字典";
    LXID = "dztxfsGz";
}

TRelationShipCodeDict::TRelationShipCodeDict() {
    DictName = "与纳税人关系字典";
    LXID = "nsrgxGz";
}

// ---- special-deduction kinds ----

TTaxDeductCodeDict::TTaxDeductCodeDict() {
    DictName = "专项扣除字典";
    LXID = "zxkcdmGz";
}

int TTaxDeductCodeDict::PraseGzxx(const std::string& arrayName) {
    return LoadRows("TTaxDeductCodeDict.PraseGzxx", arrayName, [this](const nlohmann::json& e) {
        std::string code = JsonMemberText(e, "dm");
        std::string name = JsonMemberText(e, "mc");
        // Keeps top-level rows only. A row with a parent code in "sjdm" belongs to a
        // TChildRowsDict, which reads the same table.
        if (!JsonMemberText(e, "sjdm").empty()) return;
        AddRow(code, name, name);
        // This loader does not trim the flag: " Y" is not valid here.
        if (winsys::AsciiUpper(JsonMemberText(e, "xybz")) == "Y") {
            ValidCodes.Add(code);
            ValidNames.Add(name);
        }
    });
}

int TTaxDeductCodeDict::DoUpdateDict(int32_t flag) {
    int r = TBaseCodeDictEx::DoUpdateDict(flag);
    // The names can be looked up only after the load has filled the rows. This runs after a failed
    // load too, and value_or("") then blanks a name whose code is missing, so none survives from
    // an earlier load.
    ZNJYZCMC = GetNameByCode(kZNJYZCDM).value_or("");
    DBYLCZMC = GetNameByCode(kDBYLCZDM).value_or("");
    return r;
}

TChildRowsDict::TChildRowsDict(const char* dictName, std::string parentCode, const char* label)
    : ParentCode(std::move(parentCode)), label_(label) {
    DictName = dictName;
    // Same type ID as TTaxDeductCodeDict: parents and children share one table and are told apart
    // by "sjdm".
    LXID = "zxkcdmGz";
}

int TChildRowsDict::PraseGzxx(const std::string& arrayName) {
    return LoadRows(label_.c_str(), arrayName, [this](const nlohmann::json& e) {
        if (JsonMemberText(e, "sjdm") != ParentCode) return;  // exact, letter case and blanks count
        std::string code = JsonMemberText(e, "dm");
        std::string name = JsonMemberText(e, "mc");
        AddRow(code, name, name);
        // An unflagged child can still be looked up in the dictionary but is missing from the
        // valid lists. The flag is not trimmed: "y" counts, "Y " does not.
        if (winsys::AsciiUpper(JsonMemberText(e, "xybz")) == "Y") {
            ValidCodes.Add(code);
            ValidNames.Add(name);
        }
    });
}

// Holds the children of kZNJYZCDM, the code whose name TTaxDeductCodeDict keeps in ZNJYZCMC.
TEduPhaseCodeDict::TEduPhaseCodeDict()
    : TChildRowsDict("教育阶段字典", TTaxDeductCodeDict::kZNJYZCDM, "TEduPhaseCodeDict.PraseGzxx") {}

// Holds the children of kDBYLCZDM, the counterpart of DBYLCZMC.
TPathogenyCodeDict::TPathogenyCodeDict()
    : TChildRowsDict("病因字典", TTaxDeductCodeDict::kDBYLCZDM, "TPathogenyCodeDict.PraseGzxx") {}

// ---- system parameters ----

TXTCSCodeDict::TXTCSCodeDict() {
    DictName = "系统参数字典";
    LXID = "xtcsGz";
    CodeKey = "dm";
    NameKey = "mc";
}

void TXTCSCodeDict::Clear() {
    TBaseCodeDict::Clear();
    // Both lists run parallel to the rows, with entry i belonging to row i, so they have to be
    // emptied together with them.
    BusinessTypeCodes.Clear();
    Contents.Clear();
}

int TXTCSCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TXTCSCodeDict.DoUpdateDict");
    try {
        return PraseGzxx("gzLb") == -1 ? -1 : 0;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TXTCSCodeDict.DoUpdateDict]") + e.what());
    }
    return -1;
}

int TXTCSCodeDict::PraseGzxx(const std::string& arrayName) {
    svcbase::MethodTrace trace("TXTCSCodeDict.PraseGzxx");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json j = ReadJsonConfig(LXID);
        const nlohmann::json* arr = ConfigArray(j, arrayName);
        if (!arr) return -1;
        for (const auto& e : *arr) {
            std::string name = JsonMemberText(e, "mc");
            AddRow(JsonMemberText(e, "dm"), name, name);
            // Each element must add one entry to both lists even when its text is empty; skipping
            // one would pair all later contents with the wrong codes.
            BusinessTypeCodes.Add(JsonMemberText(e, "ywlxdm"));
            Contents.Add(JsonMemberText(e, "nr"));
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TXTCSCodeDict.PraseGzxx", e.what());
    }
    return -1;
}

std::string TXTCSCodeDict::GetNRByCode(const std::string& code) {
    svcbase::MethodTrace trace("TXTCSCodeDict.GetNRByCode");
    try {
        int i = IndexOfCode(code);
        // The position among the codes serves as the index into Contents. The upper bound matters
        // after a load that broke off between AddRow and Contents.Add: with 4 codes and 3
        // contents, index 3 gives "" and is not read. An unknown code gives "" as well, just like
        // an empty content.
        if (i >= 0 && static_cast<size_t>(i) < Contents.Count()) return Contents[i];
    } catch (const std::exception& e) {
        Fail("TXTCSCodeDict.GetNRByCode", e.what());
    }
    return "";
}

}  // namespace codedict
