// The ID document type dictionary: its JSON loader and the lookups that know
// the short name "身份证" and the special type "50".
#include "subapp/services/codedict/zzlx_code_dict.h"

#include <nlohmann/json.hpp>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

const svcbase::PropList& TZZLXCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }

namespace {

constexpr const char* kFixed[12] = {"10", "208", "227", "30", "210", "213", "40", "203", "219", "221", "220", "233"};
constexpr const char* kSpecialName = "特殊证件类型";
constexpr const char* kSpecialText = "特别证件";

std::string QuotedList(const std::vector<const char*>& codes, const std::string& sep, const std::string& quote) {
    std::string s;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i) s += sep;
        s += quote + codes[i] + quote;
    }
    return s;
}

}  // namespace

TZZLXCodeDict::TZZLXCodeDict() {
    DictName = "证照类型对照表";
    LXID = "zzlxGz";
}

void TZZLXCodeDict::Clear() {
    TBaseCodeDict::Clear();
    NewCodes.Clear();
    HxscbzCodes.clear();
    DjzclxMap.clear();
    SfdsfjyCodes.clear();
}

std::string TZZLXCodeDict::GroupOf(const std::string& code) {
    std::string key = "," + code + ",";
    if (std::string(",10,30,203,40,227,").find(key) != std::string::npos) return "431";
    if (std::string(",210,213,219,220,221,").find(key) != std::string::npos) return "432";
    if (std::string(",208,233,216,").find(key) != std::string::npos) return "433";
    return "";
}

int TZZLXCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZZLXCodeDict.DoUpdateDict");
    try {
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json json = ReadJsonConfig("zzlxGz");
        if (json.is_discarded()) throw std::runtime_error("配置信息不是有效的JSON文本");
        if (!json.is_object() || !json.contains("zzlxdzLb") || !json["zzlxdzLb"].is_array())
            throw std::runtime_error("配置信息中没有[zzlxdzLb]");
        for (const auto& row : json["zzlxdzLb"]) {
            std::string newCode = JsonMemberText(row, "zzlxdm");
            std::string code = JsonMemberText(row, "zzlxdm_old");
            if (code.empty()) code = newCode;
            std::string name = JsonMemberText(row, "zzlxmc");
            if (code == "233") Name233Loaded = name;
            if (code != "216") {
                AddRow(code, name, code == "10" ? "身份证" : name);
                NewCodes.Add(newCode);
            }
            if (JsonMemberText(row, "hxscbz") == "Y") HxscbzCodes.push_back(code);
            std::string djzclx = JsonMemberText(row, "djzclxdm");
            if (djzclx.empty()) djzclx = GroupOf(code);
            DjzclxMap.emplace_back(code, djzclx);
            if (JsonMemberText(row, "sfdsfjy") == "Y") SfdsfjyCodes.push_back(code);
        }
        AddRow("50", kSpecialName, "上市公司股东组");
        NewCodes.Add("50");
        for (int i = 0; i < 12; ++i) fixedNames_[i] = TBaseCodeDict::GetNameByCode(kFixed[i]).value_or("");
        return 0;
    } catch (const std::exception& e) {
        Fail("TZZLXCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

svc::OptText TZZLXCodeDict::GetCodeByName(const std::string& name) {
    svc::OptText r = winsys::SameText(name, "身份证") ? GetCodeByText(name) : TBaseCodeDict::GetCodeByName(name);
    if (!r && winsys::SameText(name, kSpecialName)) return "50";
    return r;
}

svc::OptText TZZLXCodeDict::GetCodeByText(const std::string& text) {
    svc::OptText r = TBaseCodeDict::GetCodeByText(text);
    if ((!r || r->empty()) && winsys::SameText(text, kSpecialName)) return "50";
    return r;
}

svc::OptText TZZLXCodeDict::GetCodeOrName(const std::string& text) {
    svc::OptText r = TBaseCodeDict::GetCodeOrName(text);
    if (!r && (winsys::SameText(text, "上市公司股东组") || winsys::SameText(text, kSpecialText) ||
               winsys::SameText(text, kSpecialName)))
        return "50";
    return r;
}

std::string TZZLXCodeDict::GetNameList() {
    std::string s;
    bool first = true;
    for (const auto& n : Names.Items()) {
        if (winsys::SameText(n, kSpecialName)) continue;
        if (!first) s += "\r\n";
        s += n;
        first = false;
    }
    return s;
}

int TZZLXCodeDict::IndexOfName(const std::string& name) {
    int i = winsys::SameText(name, "身份证") ? IndexOfShortName(name) : TBaseCodeDict::IndexOfName(name);
    if (i < 0 && winsys::SameText(name, kSpecialText)) return Codes.IndexOf("50");
    return i;
}

int TZZLXCodeDict::IndexOfShortName(const std::string& shortName) {
    int i = TBaseCodeDict::IndexOfShortName(shortName);
    if (i < 0 && winsys::SameText(shortName, kSpecialText)) return Codes.IndexOf("50");
    return i;
}

svc::OptText TZZLXCodeDict::GetNewCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i < 0 || static_cast<size_t>(i) >= NewCodes.Count()) return std::nullopt;
    return NewCodes[i];
}

svc::OptText TZZLXCodeDict::GetOldCode(const std::string& newCode) {
    int i = NewCodes.IndexOf(newCode);
    if (i < 0 || static_cast<size_t>(i) >= Codes.Count()) return std::nullopt;
    return Codes[i];
}

std::string TZZLXCodeDict::GetNameListB() {
    // 208, 227, 210, 213, 219, 221, 220, 233
    const int order[] = {1, 2, 4, 5, 8, 9, 10, 11};
    std::string s;
    for (int i = 0; i < 8; ++i) s += (i ? "\r\n" : "") + Name(order[i]);
    return s;
}

std::string TZZLXCodeDict::GetNameListA() {
    // 10, 30, 40, 227, 203
    const int order[] = {0, 3, 6, 2, 7};
    std::string s;
    for (int i = 0; i < 5; ++i) s += (i ? "\r\n" : "") + Name(order[i]);
    return s;
}

std::string TZZLXCodeDict::GetSSGSGDZZZHM() { return "XX" + Env().KJYWRBM(); }

bool TZZLXCodeDict::IsOtherZZLX(const std::string& code) {
    for (const char* c : {"", "-1", "10", "30", "40", "203"})
        if (code == c) return false;
    return true;
}

std::string TZZLXCodeDict::GetCodeListB(const std::string& separator, const std::string& quote) {
    return QuotedList({"208", "227", "210", "213"}, separator, quote);
}

std::string TZZLXCodeDict::GetCodeListA(const std::string& separator, const std::string& quote) {
    return QuotedList({"10", "30", "40", "227"}, separator, quote);
}

std::string TZZLXCodeDict::GetZRRDJZCLXByCode(const std::string& code) {
    std::string r;
    if (code.empty() || code == "50") {
        r = "431";
    } else if (code == "99") {
        r = "433";
    } else {
        for (const auto& [c, t] : DjzclxMap)
            if (winsys::SameText(c, code)) {
                r = t;
                break;
            }
    }
    if (r.empty()) svcbase::LogMessage("[TZZLXCodeDict.GetZRRDJZCLXByCode]获取不到登记注册类型ACode：" + code);
    return r;
}

static DictDbClassRegistrar gZzlxSlot(DictSlot::ZZLX, &MakeDict<TZZLXCodeDict>);

}  // namespace codedict
