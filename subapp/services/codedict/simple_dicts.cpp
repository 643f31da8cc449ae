// The simple code dictionaries: their rows, loads and own lookups.
#include "subapp/services/codedict/simple_dicts.h"

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/config_xml.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/codedict/dict_env_more.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;

// Fills small code dictionaries from rows in the code, from configuration lists or from a data
// file, and adds the few lookups they need. A constructor sets the dictionary's name, type id and,
// where used, its key names; DoUpdateDict then does the load and returns 0 or -1. Most of the
// loads catch exceptions and pass them to Fail, so that a bad configuration ends in an error
// result. Names that depend on loaded rows, such as RMBMC and TWMC, are read only after the load.
const svcbase::PropList& TFixedRowsDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TGJDQCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TBIZHCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TSYGSCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
const svcbase::PropList& TZIWUCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
const svcbase::PropList& TZFJGCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TNSRZTCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
const svcbase::PropList& TNSRXBCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
const svcbase::PropList& TXZQHDMCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TZIFDCodeDict::StaticProps() { return TFixedRowsDict::StaticProps(); }
const svcbase::PropList& TSIFUCodeDict::StaticProps() { return TCodeDict::StaticProps(); }

// ---- fixed rows ----

int TFixedRowsDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace(label_);
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        // A null short name stands for the full name: "高层" serves as both, while "境内支付" has the
        // short form "境内".
        for (const FixedRow& r : rows_) AddRow(r.code, r.name, r.shortName ? r.shortName : r.name);
        // Runs once the rows are in, as the alias TSYGSCodeDict adds refers to the code of one of
        // them.
        AfterRows();
        return 0;
    } catch (const std::exception& e) {
        Fail(label_, e.what());
    }
    return -1;
}

// The code is one less than the number in the formula's name: code "2" stands for 公式(3), short
// name 公式三.
TSYGSCodeDict::TSYGSCodeDict()
    : TFixedRowsDict("TSYGSCodeDict.DoUpdateDict",
                     {{"0", "公式(1) 不超过90天或183天", "公式一"},
                      {"1", "公式(2) 超过90天或183天但不满1年", "公式二"},
                      {"2", "公式(3) 满1年不超过5年(外籍高管满90或183天不超过5年)", "公式三"},
                      {"3", "公式(4) 居住满5年以上", "公式四"},
                      {"4", "公式(5) 外籍高管不超过90天或183天", "公式五"}}) {
    DictName = "外籍人员适用公式";
    LXID = "9001";
}

// The older wording of the third formula still names code "2".
void TSYGSCodeDict::AfterRows() { AddAlias("公式(3) 满1年但不超过5年", "2"); }

TZIWUCodeDict::TZIWUCodeDict()
    : TFixedRowsDict("TZIWUCodeDict.DoUpdateDict", {{"1", "高层", nullptr}, {"2", "中层", nullptr}, {"3", "普通", nullptr}}) {
    DictName = "职务";
    LXID = "9002";
}

TNSRZTCodeDict::TNSRZTCodeDict()
    : TFixedRowsDict("TNSRZTCodeDict.DoUpdateDict", {{"0", "正常", nullptr}, {"1", "非正常", nullptr}}) {
    DictName = "纳税人状态";
    LXID = "9003";
}

// The row "-1" is the prompt to choose, placed first; it is not a gender, so code that reads a
// choice must allow for it.
TNSRXBCodeDict::TNSRXBCodeDict()
    : TFixedRowsDict("TNSRXBCodeDict.DoUpdateDict",
                     {{"-1", "－请选择－", nullptr}, {"1", "男", nullptr}, {"2", "女", nullptr}}) {
    DictName = "性别";
    LXID = "9004";
}

TZIFDCodeDict::TZIFDCodeDict()
    : TFixedRowsDict("TZIFDCodeDict.DoUpdateDict",
                     {{"1", "境内支付", "境内"}, {"2", "境外支付", "境外"}, {"3", "境内、外同时支付", "境内外"}}) {
    DictName = "支付地";
    LXID = "9005";
}

// ---- countries and regions ----

TGJDQCodeDict::TGJDQCodeDict() {
    DictName = "国家或地区";
    LXID = "gjhdqGz";
    CodeKey = "gjdm";
    NameKey = "gjmc";
    ShortNameKey = "gjjc";
}

// Needs the country rows to be loaded. A missing TWDM row throws, which DoUpdateDict reports as a
// failed load; the other regions just get an empty name when absent.
void TGJDQCodeDict::FillRegionNames() {
    int i = Codes.IndexOf(TWDM);
    if (i < 0) throw std::runtime_error("代码[158]不存在");
    // Replaced before the names below are read, so that TWMC is taken after the change.
    ShortNames.Set(static_cast<size_t>(i), "中国台湾");
    ZGMC = GetShortNameByCode(ZGDM).value_or("");
    XGMC = GetShortNameByCode(XGDM).value_or("");
    AMMC = GetShortNameByCode(AMDM).value_or("");
    TWMC = GetShortNameByCode(TWDM).value_or("");
}

int TGJDQCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TGJDQCodeDict.DoUpdateDict");
    try {
        if (PraseGzxx("gjhdqxxLb") == -1) return -1;
        FillRegionNames();
        return 0;
    } catch (const std::exception& e) {
        Fail("TGJDQCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

bool TGJDQCodeDict::IsZGDQ(const std::string& code) {
    return code == ZGDM || code == XGDM || code == AMDM || code == TWDM;
}

// An unknown name is tested as the empty code.
bool TGJDQCodeDict::IsZGDQByName(const std::string& name) { return IsZGDQ(GetCodeByName(name).value_or("")); }

// ---- currencies ----

TBIZHCodeDict::TBIZHCodeDict() {
    DictName = "币种";
    LXID = "1015";
    CodeKey = "Bzdm";
    NameKey = "Bzmc";
}

int TBIZHCodeDict::DoUpdateDict(int32_t flag) {
    svcbase::MethodTrace trace("TBIZHCodeDict.DoUpdateDict");
    try {
        int r = TBaseCodeDict::DoUpdateDict(flag);
        // Read only after a successful load; otherwise RMBMC keeps its earlier value.
        if (r == 0) RMBMC = GetNameByCode(RMBDM).value_or("");
        return r;
    } catch (const std::exception& e) {
        Fail("TBIZHCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// ---- XML lists ----

template <class Intf>
int TXmlListDict<Intf>::DoUpdateDict(int32_t flag) {
    // The load itself is the base one; this layer only reports exceptions under the label of the
    // particular dictionary.
    svcbase::MethodTrace trace(label_);
    try {
        return TBaseCodeDict::DoUpdateDict(flag);
    } catch (const std::exception& e) {
        Fail(label_, e.what());
    }
    return -1;
}

// The template body is in this source file, so an interface used with TXmlListDict needs its
// instantiation here, or linking fails.
template class TXmlListDict<svc::IDJLXCodeDict>;
template class TXmlListDict<svc::IZSPMCodeDict>;
template class TXmlListDict<svc::IHYCodeDict>;

// ---- head offices and branches ----

TZFJGCodeDict::TZFJGCodeDict() {
    DictName = "总分机构对照表";
    LXID = "1025";
    CodeKey = "BTFDWBH";
    NameKey = "BTFDWMC";
}

int TZFJGCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZFJGCodeDict.DoUpdateDict");
    try {
        // Reset first, so it stays false after an empty table, a bad text or an exception.
        // CheckNeedUpdateXSJGDM relies on this to tell a loaded table from a mere return value of
        // 0.
        DictLoaded = false;
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        std::string text = winsys::Trim(GetConfigXML(LXID, Env().KJYWRID()));
        if (text.empty()) return 0;  // no table: nothing to load, and no error
        // The nodes are only handles into this document, so it has to live as long as the row
        // loop.
        pugi::xml_document doc;
        pugi::xml_node row = ParseFirstRow(doc, text);
        if (!row) {
            ErrorInfo->SetError(kErrBadConfig, svcbase::Format(kBadConfigText, DictName));
            return -1;
        }
        for (; row; row = row.next_sibling()) {
            // Siblings can also be comments or text, which carry no attributes.
            if (row.type() != pugi::node_element) continue;
            try {
                // Only rows whose YXBZ is "Y", in either letter case, enter the dictionary.
                if (!winsys::SameText(RowAttr(row, "YXBZ"), "Y")) continue;
                std::string code = RowAttr(row, "BTFDWBH");
                std::string name = RowAttr(row, "BTFDWMC");
                AddRow(code, name, name);
            } catch (const std::exception& e) {
                // A failing row ends the loop, but the rows added before it stay and the load
                // still returns 0.
                ErrorInfo->SetError(svc::err::kUnexpected, std::string("[TZFJGCodeDict.DoUpdateDict]") + e.what());
                break;
            }
        }
        DictLoaded = true;
        return 0;
    } catch (const std::exception& e) {
        Fail("TZFJGCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

bool TZFJGCodeDict::CheckNeedUpdateXSJGDM() {
    svcbase::MethodTrace trace("TZFJGCodeDict.CheckNeedUpdateXSJGDM");
    try {
        // True only when KJYWRBM and SWDJZH are set, the table has been loaded and XSJGDM is still
        // empty. An absent table therefore gives false.
        return !Env().KJYWRBM().empty() && !EnvMore().SWDJZH().empty() && DictLoaded && EnvMore().XSJGDM().empty();
    } catch (const std::exception& e) {
        Fail("TZFJGCodeDict.CheckNeedUpdateXSJGDM", e.what());
    }
    return false;
}

// ---- administrative regions ----

TXZQHDMCodeDict::TXZQHDMCodeDict() {
    DictName = "行政区划代码";
    LXID = "9007";
}

int TXZQHDMCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TXZQHDMCodeDict.DoUpdateDict");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        std::string folder = EnvMore().ReportsPath();
        // Without a reports folder the dictionary is left empty, and that counts as success.
        if (folder.empty()) return 0;
        std::string path = winsys::ToNativePath(winsys::JoinPath(folder, "CantonCode4.dat"));
        if (!std::filesystem::is_regular_file(path)) return 0;  // a missing file loads nothing
        std::string bytes;
        if (!winsys::ReadFileBytes(path, bytes)) throw std::runtime_error("文件[CantonCode4.dat]无法读取");
        auto funcs = Env().BaseFuncs();
        if (!funcs) throw std::runtime_error("基础函数接口不可用");
        for (const std::string& raw : SplitLines(bytes)) {
            // Trailing blanks would otherwise be passed to DecodeDataLine as part of the encoded
            // name.
            std::string line = winsys::TrimRight(raw);
            if (line.empty()) continue;
            // The first four bytes are the plain code and the remainder is the encoded name. The
            // length test is needed because substr(4) throws on a line shorter than four bytes.
            std::string code = line.substr(0, 4);
            std::string rest = line.size() > 4 ? line.substr(4) : std::string();
            std::string name = funcs->DecodeDataLine(rest);
            // An empty result from a non-empty remainder is taken as failed decoding and ends the
            // load. A line with a code alone passes with an empty name.
            if (name.empty() && !rest.empty()) throw std::runtime_error("行政区划[" + code + "]的名称无法解密");
            AddRow(code, name, name);
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TXZQHDMCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// For "110105" it looks up "1100" and "1101" and joins the two names with two spaces. If one is
// unknown, Trim removes the spaces left at that end.
void TXZQHDMCodeDict::GetFullNameByCode(const std::string& code, std::string& out) {
    std::string p = GetNameByCode(code.substr(0, 2) + "00").value_or("");
    std::string r = GetNameByCode(code.substr(0, 4)).value_or("");
    out = winsys::Trim(p + "  " + r);
}

// ---- yes and no ----

TSIFUCodeDict::TSIFUCodeDict() {
    DictName = "是否";
    LXID = "9006";
}

// There are no rows to load: the answers come from the word lists below and from the member texts.
int TSIFUCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TSIFUCodeDict.DoUpdateDict");
    DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
    return 0;
}

// A substring search in the word lists, letter case significant: fragments
// such as "es" count too, the empty text never does.
int8_t TSIFUCodeDict::ParseYesNo(const std::string& text) {
    // find reports a match at position 0 for an empty text, which would read as yes.
    if (text.empty()) return -1;
    static const std::string yes = "是|有|T|Y|Yes|OK|确定|正确|";
    static const std::string no = "否|不|无|F|N|No|Cancel|取消|错误|";
    // The yes list is searched first. "Yes" gives 1 and "No" gives 0, but "yes" gives -1, since
    // neither list contains it in that letter case.
    if (yes.find(text) != std::string::npos) return 1;
    if (no.find(text) != std::string::npos) return 0;
    return -1;
}

std::string TSIFUCodeDict::GetTextByValue(uint8_t value) {
    if (value == 0) return NoText;
    if (value == 1) return YesText;
    return NoneText;
}

// Only an empty code gives nullopt. " 1 " is trimmed and gives YesText, while "7" or "abc" gives
// NoneText.
svc::OptText TSIFUCodeDict::GetTextByCode(const std::string& code) {
    if (code.empty()) return std::nullopt;
    int64_t v = -1;
    if (!winsys::TryStrToInt64(winsys::Trim(code), v)) v = -1;
    // The range is checked before narrowing to uint8_t; a plain cast would turn 256 into 0 and
    // answer NoText.
    return GetTextByValue(v == 0 || v == 1 ? static_cast<uint8_t>(v) : 255);
}

}  // namespace codedict
