// The income item dictionary: its JSON loader (items sorted by code, item
// 0105 left out), the groups, sub-items and the lists for SQL texts.
#include "subapp/services/codedict/sdxm_code_dict.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

// Loads the income items from one JSON rule list and answers lookups on them. DoUpdateDict clears
// the dictionary, reads the rows into LoadedItem records and hands them to StoreItems, which sorts
// them and fills parallel lists. A lookup finds a position in Codes or Names and uses it as the
// index into ZSPMDMs, SDXMDMNews or SDZMLists, so these lists must keep the same order and length.
// The fixed names and FGZXJCodes are derived last, from the lists already filled.
const svcbase::PropList& TSDXMCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }

static DictDbClassRegistrar gSdxmSlot(DictSlot::SDXM, &MakeDict<TSDXMCodeDict>);

namespace {

// Pairs run name then code, the reverse of kDefaults and fixedNames_. The codes here serve
// GetNameByCode as a fallback and are not added to Codes.
const std::pair<const char*, const char*> kGroups[] = {
    {"工资薪金", "0100"}, {"生产、经营", "0201"}, {"承包经营、承租经营", "0301"},
    {"房屋转让所得", "0902"}, {"财产租赁所得", "0801"}, {"财产转让所得", "0901"},
};

// Defaults of the fixed codes whose name may be missing from the configuration.
const std::pair<const char*, const char*> kDefaults[] = {
    {"0112", "企业年金（领取）"}, {"0113", "职业年金（领取）"}, {"0902", "房屋转让所得"},
    {"0100", "工资薪金"},         {"0201", "生产、经营"},       {"0301", "承包经营、承租经营"},
};

}  // namespace

TSDXMCodeDict::TSDXMCodeDict() {
    DictName = "所得项目";
    LXID = "sdxxGz";
// The header expands the same code list into the GetCode and GetName methods, so a code added
// there gets its entry here too. Names stay empty until StoreItems fills them.
#define CODEDICT_SDXM_FIXED(c) fixedNames_.emplace_back(#c, "");
    CODEDICT_SDXM_FIXED_CODES(CODEDICT_SDXM_FIXED)
#undef CODEDICT_SDXM_FIXED
}

// Appends to the lists, so they must be empty on entry; DoUpdateDict calls Clear first. The sort
// is stable: rows with equal codes keep their order from the configuration.
void TSDXMCodeDict::StoreItems(std::vector<LoadedItem> items) {
    std::stable_sort(items.begin(), items.end(), [](const LoadedItem& a, const LoadedItem& b) {
        return winsys::AsciiLower(a.code) < winsys::AsciiLower(b.code);
    });
    for (auto& it : items) {
        // One AddRow goes with exactly one push to the three lists below. Skipping a push for an
        // item without a value would shift the values of the items after it.
        AddRow(it.code, it.name, it.name);
        ZSPMDMs.push_back(it.zspmdm);
        SDXMDMNews.push_back(it.newCode);
        SDZMLists.push_back(std::move(it.subs));
    }
    // Must come before the fixed names are resolved, because GetNameByCode falls back on these
    // groups. With no row for 0902, for example, the name already comes from the group and the
    // default is not needed.
    for (const auto& [name, code] : kGroups) {
        GroupNames.emplace_back(name);
        GroupCodes.emplace_back(code);
    }
    // A default replaces only a name that is empty after trimming.
    for (auto& [code, name] : fixedNames_) {
        // An unknown code gives an empty name here, then takes its default if kDefaults has one:
        // 0112 without a row becomes "企业年金（领取）". A fixed code in neither place keeps the empty
        // name.
        name = GetNameByCode(code).value_or("");
        if (!winsys::Trim(name).empty()) continue;
        for (const auto& [c, n] : kDefaults)
            if (code == c) name = n;
    }
    // Only loaded codes are considered, not the group codes. From 0100, 0201 and 0904 just 0201 is
    // kept: the first starts with 01 and the last is excluded by name.
    for (const auto& c : Codes.Items())
        if (!winsys::StartsText("01", c) && c != "0904") FGZXJCodes.push_back(c);
}

// Leaves fixedNames_ alone, since its codes are set only in the constructor; StoreItems overwrites
// the names on the next load.
void TSDXMCodeDict::Clear() {
    TBaseCodeDict::Clear();
    SDZMLists.clear();
    ZSPMDMs.clear();
    FGZXJCodes.clear();
    SDXMDMNews.clear();
    GroupNames.clear();
    GroupCodes.clear();
}

int TSDXMCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TSDXMCodeDict.DoUpdateDict");
    try {
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json json = ReadJsonConfig("sdxxGz");
        // A discarded value is how the JSON library marks text it could not parse, so this is told
        // apart from valid JSON without the expected array.
        if (json.is_discarded()) throw std::runtime_error("配置信息不是有效的JSON文本");
        if (!json.is_object() || !json.contains("sdxxLb") || !json["sdxxLb"].is_array())
            throw std::runtime_error("配置信息中没有[sdxxLb]");
        std::vector<LoadedItem> items;
        for (const auto& row : json["sdxxLb"]) {
            LoadedItem it;
            it.code = JsonMemberText(row, "sdxmbm");
            it.name = JsonMemberText(row, "sdxmmc");
            it.zspmdm = JsonMemberText(row, "zspmdm");
            it.newCode = JsonMemberText(row, "sdxmdmnew");
            if (winsys::SameText(it.code, "0105")) continue;
            // Item 0701 loses its ASCII, full-width and enumeration commas, so "A、B，C" becomes
            // "ABC". Its name then holds no comma that could be mistaken for the one
            // GetNamesByCodes puts between names.
            if (it.code == "0701")
                for (const char* c : {",", "，", "、"}) it.name = winsys::ReplaceAll(it.name, c, "");
            // The row is const, and operator[] on a const JSON object with a missing key is
            // undefined, so contains must be tested first. A row without the array still yields an
            // empty sub-item list, which keeps the positions aligned.
            if (row.is_object() && row.contains("zmxxlb") && row["zmxxlb"].is_array())
                for (const auto& sub : row["zmxxlb"])
                    it.subs.emplace_back(JsonMemberText(sub, "sdzmdm"), JsonMemberText(sub, "sdzmmc"));
            items.push_back(std::move(it));
        }
        StoreItems(std::move(items));
        return 0;
    } catch (const std::exception& e) {
        Fail("TSDXMCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

std::string TSDXMCodeDict::FixedName(const std::string& code) const {
    for (const auto& [c, n] : fixedNames_)
        if (c == code) return n;
    return "";
}

// A loaded row wins, even over a group with the same code; the groups answer only for codes the
// base lookup does not find. No match in either gives nullopt.
svc::OptText TSDXMCodeDict::GetNameByCode(const std::string& code) {
    if (auto n = TBaseCodeDict::GetNameByCode(code)) return n;
    for (size_t i = 0; i < GroupCodes.size(); ++i)
        if (winsys::SameText(GroupCodes[i], code)) return GroupNames[i];
    return std::nullopt;
}

svc::OptText TSDXMCodeDict::GetZSPMDMByName(const std::string& name) {
    int i = Names.IndexOf(name);
    if (i < 0) return std::nullopt;
    return ZSPMDMs[i];
}

svc::OptText TSDXMCodeDict::GetZSPMDMByCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i < 0) return std::nullopt;
    return ZSPMDMs[i];
}

// Tries name, then short name, then code, so a text that is both a name and a code is taken as the
// name.
svc::OptText TSDXMCodeDict::GetZSPMDMByText(const std::string& text) {
    int i = Names.IndexOf(text);
    if (i < 0) i = ShortNames.IndexOf(text);
    if (i < 0) i = Codes.IndexOf(text);
    if (i < 0) return std::nullopt;
    return ZSPMDMs[i];
}

svc::OptText TSDXMCodeDict::GetSDXMDMNew(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i < 0) return std::nullopt;
    return SDXMDMNews[i];
}

bool TSDXMCodeDict::IsFGZXJCode(const std::string& code) {
    for (const auto& c : FGZXJCodes)
        if (winsys::SameText(c, code)) return true;
    return false;
}

// With separator "," and quote "'" the codes 0201 and 0301 give '0201','0301'. An empty list gives
// an empty text.
std::string TSDXMCodeDict::GetFGZXJCodeList(const std::string& separator, const std::string& quote) {
    std::string s;
    for (size_t i = 0; i < FGZXJCodes.size(); ++i) s += (i ? separator : "") + quote + FGZXJCodes[i] + quote;
    return s;
}

// A code without a name still yields an empty quoted entry, so the names match GetFGZXJCodeList
// position by position.
std::string TSDXMCodeDict::GetFGZXJNameList(const std::string& separator, const std::string& quote) {
    std::string s;
    for (size_t i = 0; i < FGZXJCodes.size(); ++i)
        s += (i ? separator : "") + quote + GetNameByCode(FGZXJCodes[i]).value_or("") + quote;
    return s;
}

// Unknown codes and empty names are dropped without leaving a gap, so the result can hold fewer
// names than the codes passed in.
std::string TSDXMCodeDict::GetNamesByCodes(const std::string& codes) {
    std::string s;
    for (const auto& raw : winsys::Split(codes, ',', false)) {
        std::string code = winsys::Trim(raw);
        std::string name = GetNameByCode(code).value_or("");
        if (name.empty()) continue;
        if (!s.empty()) s += ",";
        s += name;
    }
    return s;
}

// The pointer leads into SDZMLists and is good only until the next Clear or load. Null means an
// unknown code; an item without sub-items gives an empty list.
const TSDXMCodeDict::SubItems* TSDXMCodeDict::SubItemsOf(const std::string& code) const {
    int i = Codes.IndexOf(code);
    if (i < 0 || static_cast<size_t>(i) >= SDZMLists.size()) return nullptr;
    return &SDZMLists[i];
}

// An unknown code gives nullopt, a known item without sub-items an empty text. GetSDZMCodes uses
// the same order, so entries of the two texts correspond.
svc::OptText TSDXMCodeDict::GetSDZMNames(const std::string& code) {
    const SubItems* s = SubItemsOf(code);
    if (!s) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < s->size(); ++i) out += (i ? "," : "") + (*s)[i].second;
    return out;
}

svc::OptText TSDXMCodeDict::GetSDZMCodes(const std::string& code) {
    const SubItems* s = SubItemsOf(code);
    if (!s) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < s->size(); ++i) out += (i ? "," : "") + (*s)[i].first;
    return out;
}

// Returns -1 both for an unknown item and for an unknown sub-item.
int TSDXMCodeDict::IndexOfSDZMDM(const std::string& code, const std::string& sdzmdm) {
    const SubItems* s = SubItemsOf(code);
    if (!s) return -1;
    for (size_t i = 0; i < s->size(); ++i)
        if (winsys::SameText((*s)[i].first, sdzmdm)) return static_cast<int>(i);
    return -1;
}

int TSDXMCodeDict::IndexOfSDZMMC(const std::string& code, const std::string& sdzmmc) {
    const SubItems* s = SubItemsOf(code);
    if (!s) return -1;
    for (size_t i = 0; i < s->size(); ++i)
        if (winsys::SameText((*s)[i].second, sdzmmc)) return static_cast<int>(i);
    return -1;
}

int TSDXMCodeDict::GetSDZMCount(const std::string& code) {
    const SubItems* s = SubItemsOf(code);
    return s ? static_cast<int>(s->size()) : 0;
}

std::string TSDXMCodeDict::GetSDZMMCByDM(const std::string& code, const std::string& sdzmdm) {
    int i = IndexOfSDZMDM(code, sdzmdm);
    // SubItemsOf cannot be null here, because an index of 0 or more was found in that same list.
    return i < 0 ? "" : (*SubItemsOf(code))[i].second;
}

std::string TSDXMCodeDict::GetSDZMDMByMC(const std::string& code, const std::string& sdzmmc) {
    int i = IndexOfSDZMMC(code, sdzmmc);
    return i < 0 ? "" : (*SubItemsOf(code))[i].first;
}

}  // namespace codedict
