// The occupation dictionary of both sources.
#include "subapp/services/codedict/occupation_dict.h"

#include <list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;
using svcbase::LogMessage;

// Builds a two-level occupation dictionary from one flat list: categories, and under each the
// occupations that belong to it. PraseGzxx does all the loading, first sorting the entries by kind
// and then linking each occupation to its category. Codes, Names and Categories run in parallel,
// so an index found in one is used in the others. SubCodes and SubNames of the dictionary form a
// second, flat list of occupations over all categories, which serves GetSubCodeByName.
const svcbase::PropList& TZIYECodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TZIYECodeDict_XML::StaticProps() { return TBaseCodeDict::StaticProps(); }

TZIYECodeDict::TZIYECodeDict() {
    DictName = "职业";
    LXID = "zyxxGz";
    CodeKey = "zy_dm";
    NameKey = "zymc";
}

TZIYECodeDict::~TZIYECodeDict() = default;

// All lists go together, because the lookups use an index from Names or Codes directly on
// Categories.
void TZIYECodeDict::Clear() {
    TBaseCodeDict::Clear();
    SubCodes.Clear();
    SubNames.Clear();
    Categories.clear();
}

int TZIYECodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZIYECodeDict.DoUpdateDict");
    try {
        return PraseGzxx("zyxxLB") == -1 ? -1 : 0;
    } catch (const std::exception& e) {
        Fail("TZIYECodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// Returns 0 when the list was read and -1 when it is missing or reading throws. Entries without a
// code or name are passed over.
int TZIYECodeDict::PraseGzxx(const std::string& arrayName) {
    svcbase::MethodTrace trace("TZIYECodeDict.PraseGzxx");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json j = ReadJsonConfig(LXID);
        const nlohmann::json* arr = ConfigArray(j, arrayName);
        if (!arr) return -1;

        std::list<Record*> pending;  // occupations waiting for their category
        // Owns the occupations until they are linked. The raw pointers in pending stay valid while
        // this vector grows, since only the unique_ptr objects move, not the records.
        std::vector<std::unique_ptr<Record>> occupations;
        for (const auto& e : *arr) {
            std::string code = winsys::Trim(JsonMemberText(e, CodeKey));
            std::string name = winsys::Trim(JsonMemberText(e, NameKey));
            if (code.empty() || name.empty()) continue;
            auto r = std::make_unique<Record>();
            r->Code = code;
            r->Name = name;
            r->XYBZ = winsys::Trim(JsonMemberText(e, "xybz"));
            r->LBBZ = winsys::Trim(JsonMemberText(e, "lbbz"));
            // "1" marks a category and "2" an occupation; entries with another mark are dropped.
            if (r->LBBZ == "1") {
                int i = Names.IndexOf(name);
                if (i < 0) {
                    AddRow(code, name, name);
                    // Must follow each AddRow, so that the category sits at the same index as its
                    // code and name.
                    Categories.push_back(std::move(r));
                } else if (Codes[i] > code) {
                    // One entry per name: the smaller code is kept.
                    Codes.Set(static_cast<size_t>(i), code);
                    // The record repeats the code held in Codes, so both change together.
                    Categories[i]->Code = code;
                }
            } else if (r->LBBZ == "2") {
                int i = SubNames.IndexOf(name);
                if (i < 0) {
                    SubCodes.Add(code);
                    SubNames.Add(name);
                    pending.push_back(r.get());
                    occupations.push_back(std::move(r));
                } else if (SubCodes[i] > code) {
                    SubCodes.Set(static_cast<size_t>(i), code);
                }
            }
        }
        // Categories carry no short names of their own.
        ShortNames.Clear();

        try {
            // Linking waits until the whole list is read, because an occupation may stand before
            // its category.
            for (auto it = pending.begin(); it != pending.end();) {
                Record* occ = *it;
                // The first character of an occupation's code is its category's code: "10203"
                // belongs to category "1".
                int c = Codes.IndexOf(occ->Code.substr(0, 1));
                if (c < 0) {
                    // Without a category the occupation appears under none, but GetSubCodeByName
                    // still finds it in the flat list.
                    ++it;
                    continue;
                }
                Record& cat = *Categories[c];
                if (cat.SubNames.IndexOf(occ->Name) < 0) {
                    cat.SubCodes.Add(occ->Code);
                    cat.SubNames.Add(occ->Name);
                    for (auto& o : occupations) {
                        if (o.get() == occ) {
                            // Ownership passes to the category here. The emptied entry holds null
                            // and cannot match a later occupation.
                            cat.Subs.push_back(std::move(o));
                            break;
                        }
                    }
                }
                it = pending.erase(it);
            }
        } catch (const std::exception& e) {
            // A failure while linking is only logged, and the load still returns 0 with the links
            // made so far.
            LogMessage(std::string("TZIYECodeDict.PraseGzxx:") + e.what());
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TZIYECodeDict.PraseGzxx", e.what());
    }
    return -1;
}

// No value means an unknown category; a known one without occupations gives the text of an empty
// list.
svc::OptText TZIYECodeDict::GetSubCodeList(const std::string& categoryName) {
    int c = Names.IndexOf(categoryName);
    if (c < 0) return std::nullopt;
    return Categories[c]->SubCodes.Text();
}

svc::OptText TZIYECodeDict::GetSubNameList(const std::string& categoryName) {
    int c = Names.IndexOf(categoryName);
    if (c < 0) return std::nullopt;
    return Categories[c]->SubNames.Text();
}

svc::OptText TZIYECodeDict::GetSubCode(const std::string& categoryName, const std::string& name) {
    int c = Names.IndexOf(categoryName);
    if (c < 0) return std::nullopt;
    int i = Categories[c]->SubNames.IndexOf(name);
    if (i < 0) return std::nullopt;
    return Categories[c]->SubCodes[i];
}

// Takes the category by code, unlike GetSubCode, which takes it by name.
svc::OptText TZIYECodeDict::GetSubName(const std::string& categoryCode, const std::string& code) {
    int c = Codes.IndexOf(categoryCode);
    if (c < 0) return std::nullopt;
    int i = Categories[c]->SubCodes.IndexOf(code);
    if (i < 0) return std::nullopt;
    return Categories[c]->SubNames[i];
}

// Needs no category, as equal names share one entry in the flat list.
svc::OptText TZIYECodeDict::GetSubCodeByName(const std::string& name) {
    int i = SubNames.IndexOf(name);
    if (i < 0) return std::nullopt;
    return SubCodes[i];
}

// Table 1014 has its own names for code and name, so both keys are set along with the type ID.
TZIYECodeDict_XML::TZIYECodeDict_XML() {
    DictName = "职业";
    LXID = "1014";
    CodeKey = "Zydm";
    NameKey = "Zymc";
}

}  // namespace codedict
