// The reduction item dictionary: loading the two JSON configurations for a
// month and the lookups over items, natures, treaty contents and treaties.
#include "subapp/services/codedict/jmxx_code_dict.h"

#include <nlohmann/json.hpp>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

// Loads reduction items and tax treaties from two JSON configurations and answers code and name
// lookups over them. The constructor calls LoadDict, which fills Items and several pairs of text
// lists; the getters then read only those members, so a later LoadDict changes all their answers.
// Names and codes are tied together by position: line i of one list belongs to line i of its
// partner. The GetTreaty methods do not depend on loaded data at all, but on a small constant
// table in this file.
const svcbase::PropList& TJMXXCodeDict::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

// Used only for its constructor, which runs during static initialization and ties the JMXX slot to
// the function that creates this class.
static DictDbClassRegistrar gJmxxSlot(DictSlot::JMXX, &MakeDict<TJMXXCodeDict>);

namespace {

// One fixed correspondence: a treaty content code, the reduction item it leads to with its name,
// and the code of the nature under that item.
struct TreatyRow {
    const char* xdnr;
    const char* jmsxdm;
    const char* jmsxmc;
    const char* jmxzdm;
};

constexpr const char* kTreatyNature = "我国对外签订的避免双重征税协定及内地对香港和澳门签订的避免双重征税安排";
// The codes 10, 11 and 12 are the same values LoadDict puts into GxXdnrdm, LxXdnrdm and TxqXdnrdm.
// A change here has to be made there as well. All three rows share the nature name kTreatyNature.
constexpr TreatyRow kTreaties[] = {
    {"10", "SXA031900436", "税收协定减免股息所得个人所得税", "0005135401"},
    {"11", "SXA031900438", "税收协定减免利息所得个人所得税", "0005135501"},
    {"12", "SXA031900440", "税收协定减免特许权使用费所得个人所得税", "0005135601"},
};

const nlohmann::json& ArrayOf(const nlohmann::json& obj, const char* name) {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. A missing name, a value that is not an array and a parent that is not an object all
    // end here, which lets the callers loop without checks.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!obj.is_object()) return empty;
    auto it = obj.find(name);
    return it != obj.end() && it->is_array() ? *it : empty;
}

// Both flags have to say Y, in either letter case. This is stricter than the test for natures in
// LoadDict, where an empty yxbz also counts as in force.
bool BothY(const nlohmann::json& row) {
    return winsys::SameText(JsonMemberText(row, "yxbz"), "Y") && winsys::SameText(JsonMemberText(row, "xybz"), "Y");
}

}  // namespace

TJMXXCodeDict::TJMXXCodeDict() { LoadDict(""); }

// Reads jmxxGz first and ssxdGz second, replacing the lists of each only after its file has been
// read. If the second read throws, the items are already new while the treaty lists keep their
// earlier content. The month affects Valid only; no row is filtered by it.
void TJMXXCodeDict::LoadDict(const std::string& monthArg) {
    svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", "减免信息", "jmxxGz");
    try {
        std::string month = MonthOrCurrent(monthArg);
        nlohmann::json jmxx = ReadJsonConfig("jmxxGz");
        // A reference into jmxx, which therefore has to stay alive and unchanged through the loop.
        const nlohmann::json& items = ArrayOf(jmxx, "jmxxLb");
        // Both months are year and month as text, so the string comparison orders them by time:
        // 201901 is not below 200006. The result depends on the items alone, not on the treaty
        // lists.
        Valid = !items.empty() && month >= StartMonth;
        Items.clear();
        for (const auto& row : items) {
            TArrayJMXX it;
            it.jmsxdm = JsonMemberText(row, "jmsxdm");
            it.jmsxmc = JsonMemberText(row, "jmsxmc");
            const nlohmann::json& natures = ArrayOf(row, "jmxzLb");
            for (const auto& n : natures) {
                std::string dm = JsonMemberText(n, "jmxzdm"), mc = JsonMemberText(n, "jmxzmc");
                // Every nature adds one line to the codes and one to the names, even when a text
                // is empty, so that line numbers in the two stay equal for Lookup.
                it.jmxzdms += dm + "\r\n";
                it.jmxzmcs += mc + "\r\n";
                std::string yxbz = JsonMemberText(n, "yxbz");
                if (yxbz.empty() || yxbz == "Y") {
                    it.validJmxzdms += dm + "\r\n";
                    it.validJmxzmcs += mc + "\r\n";
                }
            }
            // Items without a code or without natures are dropped. An item whose natures are all
            // out of force is kept, with empty valid lists, so its code can still be turned into a
            // name.
            if (it.jmsxdm.empty() || natures.empty()) continue;
            Items.push_back(std::move(it));
        }
        nlohmann::json ssxd = ReadJsonConfig("ssxdGz");
        XdnrmcList.Clear();
        XdnrdmList.Clear();
        for (const auto& row : ArrayOf(ssxd, "xdnrxxLb")) {
            // Contents that are not in force are left out entirely; there is no second, complete
            // list as there is for the treaties below.
            if (!BothY(row)) continue;
            XdnrmcList.Add(JsonMemberText(row, "xdnrmc"));
            XdnrdmList.Add(JsonMemberText(row, "xdnrdm"));
        }
        SsxddmList.Clear();
        SsxdmcList.Clear();
        ValidSsxddmList.Clear();
        ValidSsxdmcList.Clear();
        for (const auto& row : ArrayOf(ssxd, "ssxdxxLb")) {
            std::string dm = JsonMemberText(row, "ssxddm"), mc = JsonMemberText(row, "ssxdmc");
            // Rows in force go into both pairs of lists, other rows only into the complete pair. A
            // name lookup by code therefore still works for a treaty no longer in force.
            if (BothY(row)) {
                ValidSsxddmList.Add(dm);
                ValidSsxdmcList.Add(mc);
            }
            SsxddmList.Add(dm);
            SsxdmcList.Add(mc);
        }
    } catch (const std::exception& e) {
        // The dictionary records no errors; what was read stays.
        svcbase::LogMessage(std::string("[TJMXXCodeDict.LoadDict]") + e.what());
    }
    // Set after the catch block, so these codes are available even when a configuration could not
    // be read.
    LxXdnrdm = "11";
    GxXdnrdm = "10";
    TxqXdnrdm = "12";
    CJRJmsxdm = "SXA031900042";
}

// The new object loads itself and has its own lists, so loading another month into it leaves this
// dictionary unchanged.
svc::Ref<svc::IJMXXCodeDict> TJMXXCodeDict::NewJMXXCodeDict() {
    return svc::Ref<svc::IJMXXCodeDict>(new TJMXXCodeDict());
}

// Letter case is ignored and the first match wins. The pointer leads into Items and is invalid
// after the next LoadDict.
const TArrayJMXX* TJMXXCodeDict::ItemByCode(const std::string& jmsxdm) const {
    for (const auto& it : Items)
        if (winsys::SameText(it.jmsxdm, jmsxdm)) return &it;
    return nullptr;
}

// Takes the position of the text in one list and reads the same position in the other. Unknown
// text, or a partner list that is too short, gives an empty text.
std::string TJMXXCodeDict::Paired(const TextList& from, const TextList& to, const std::string& text) {
    int i = from.IndexOf(text);
    return i >= 0 && static_cast<size_t>(i) < to.Count() ? to[i] : "";
}

std::string TJMXXCodeDict::GetJmsxdmList() {
    std::string s;
    for (const auto& it : Items) s += it.jmsxdm + "\r\n";
    return s;
}

std::string TJMXXCodeDict::GetJmsxmcList() {
    std::string s;
    for (const auto& it : Items) s += it.jmsxmc + "\r\n";
    return s;
}

std::string TJMXXCodeDict::GetJmxzdmList(const std::string& jmsxdm) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? it->jmxzdms : "";
}

std::string TJMXXCodeDict::GetJmxzmcList(const std::string& jmsxdm) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? it->jmxzmcs : "";
}

std::string TJMXXCodeDict::GetValidJmsxdmList() {
    std::string s;
    for (const auto& it : Items)
        if (!it.validJmxzdms.empty()) s += it.jmsxdm + "\r\n";
    return s;
}

std::string TJMXXCodeDict::GetValidJmsxmcList() {
    std::string s;
    for (const auto& it : Items)
        if (!it.validJmxzdms.empty()) s += it.jmsxmc + "\r\n";
    return s;
}

std::string TJMXXCodeDict::GetValidJmxzdmList(const std::string& jmsxdm) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? it->validJmxzdms : "";
}

std::string TJMXXCodeDict::GetValidJmxzmcList(const std::string& jmsxdm) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? it->validJmxzmcs : "";
}

std::string TJMXXCodeDict::GetJmsxmcByJmsxdm(const std::string& jmsxdm) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? it->jmsxmc : "";
}

// Searches valid items only, whereas GetJmsxmcByJmsxdm accepts any loaded item. An item without a
// nature in force can thus be shown by name, but its name does not lead back to a code.
std::string TJMXXCodeDict::GetJmsxdmByJmsxmc(const std::string& jmsxmc) {
    for (const auto& it : Items)
        if (!it.validJmxzdms.empty() && winsys::SameText(it.jmsxmc, jmsxmc)) return it.jmsxdm;
    return "";
}

namespace {

std::string Lookup(const std::string& fromText, const std::string& toText, const std::string& value) {
    std::vector<std::string> from = SplitLines(fromText), to = SplitLines(toText);
    for (size_t i = 0; i < from.size(); ++i)
        if (winsys::SameText(from[i], value)) return i < to.size() ? to[i] : "";
    return "";
}

}  // namespace

std::string TJMXXCodeDict::GetJmxzmcByJmxzdm(const std::string& jmsxdm, const std::string& jmxzdm) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? Lookup(it->jmxzdms, it->jmxzmcs, jmxzdm) : "";
}

// Uses the lists in force, while the opposite direction above uses the complete ones, so a nature
// no longer in force has a name by code but no code by name.
std::string TJMXXCodeDict::GetJmxzdmByJmxzmc(const std::string& jmsxdm, const std::string& jmxzmc) {
    const TArrayJMXX* it = ItemByCode(jmsxdm);
    return it ? Lookup(it->validJmxzmcs, it->validJmxzdms, jmxzmc) : "";
}

// Comparison with the fixed table is exact, unlike the case-insensitive search over loaded items.
// For example, 10 gives SXA031900436, and a content outside 10 to 12 gives an empty text.
std::string TJMXXCodeDict::GetTreatyJmsxdm(const std::string& xdnr) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr) return r.jmsxdm;
    return "";
}

std::string TJMXXCodeDict::GetTreatyJmsxmc(const std::string& xdnr) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr) return r.jmsxmc;
    return "";
}

// Both keys must belong to the same row: 10 with SXA031900436 gives 0005135401, but 10 with
// SXA031900438 gives an empty text.
std::string TJMXXCodeDict::GetTreatyJmxzdm(const std::string& xdnr, const std::string& jmsxdm) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr && jmsxdm == r.jmsxdm) return r.jmxzdm;
    return "";
}

std::string TJMXXCodeDict::GetTreatyJmxzmc(const std::string& xdnr, const std::string& jmsxdm) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr && jmsxdm == r.jmsxdm) return kTreatyNature;
    return "";
}

std::string TJMXXCodeDict::GetTreatyJmsxmcByPair(const std::string& xdnr, const std::string& jmsxdm) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr && jmsxdm == r.jmsxdm) return r.jmsxmc;
    return "";
}

std::string TJMXXCodeDict::GetTreatyJmsxdmByName(const std::string& xdnr, const std::string& jmsxmc) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr && jmsxmc == r.jmsxmc) return r.jmsxdm;
    return "";
}

std::string TJMXXCodeDict::GetTreatyJmxzmcByTriple(const std::string& xdnr, const std::string& jmsxdm,
                                                   const std::string& jmxzdm) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr && jmsxdm == r.jmsxdm && jmxzdm == r.jmxzdm) return kTreatyNature;
    return "";
}

// The nature name is compared with the one constant that all rows share, so it only confirms the
// request; the row itself is found by content and item.
std::string TJMXXCodeDict::GetTreatyJmxzdmByTriple(const std::string& xdnr, const std::string& jmsxdm,
                                                   const std::string& jmxzmc) {
    for (const auto& r : kTreaties)
        if (xdnr == r.xdnr && jmsxdm == r.jmsxdm && jmxzmc == kTreatyNature) return r.jmxzdm;
    return "";
}

}  // namespace codedict
