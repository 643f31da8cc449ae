// XML-sourced countries and education.
#include "subapp/services/codedict/xml_dicts.h"

#include <algorithm>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/config_xml.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

// Fills the dictionaries from XML configuration rows while the lookups stay with the classes they
// derive from, whose property lists they share. Countries and education set the attribute names
// and leave the reading to the base loader; document types and income items walk the rows
// themselves. Those loaders clear first and return -1 when no row can be had, but an error inside
// a row ends the reading and keeps what came before. Reduction items work differently: they load
// on construction for a month and replace their content only after a complete read.
const svcbase::PropList& TGJDQCodeDict_XML::StaticProps() { return TGJDQCodeDict::StaticProps(); }
const svcbase::PropList& TXELICodeDict_XML::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TZZLXCodeDict_XML::StaticProps() { return TZZLXCodeDict::StaticProps(); }
const svcbase::PropList& TSDXMCodeDict_XML::StaticProps() { return TSDXMCodeDict::StaticProps(); }
const svcbase::PropList& TJMXXCodeDict_XML::StaticProps() { return TJMXXCodeDict::StaticProps(); }

TGJDQCodeDict_XML::TGJDQCodeDict_XML() {
    LXID = "1007";
    CodeKey = "Gjdm";
    NameKey = "Gjmc";
    ShortNameKey = "Gjjc";
}

// The lists stay loaded when the second stage fails (no row "158").
int TGJDQCodeDict_XML::DoUpdateDict(int32_t flag) {
    // The base load comes first because the region names are filled in from its lists; when it
    // fails, its result is passed on and the second stage is skipped.
    int r = TBaseCodeDict::DoUpdateDict(flag);
    if (r != 0) return r;
    try {
        FillRegionNames();
    } catch (const std::exception& e) {
        // The result is still 0, so the return value alone does not tell that the region names are
        // missing.
        Fail("TGJDQCodeDict.DoUpdateDict", e.what());
    }
    return 0;
}

TXELICodeDict_XML::TXELICodeDict_XML() {
    DictName = "学历";
    LXID = "1013";
    CodeKey = "Xldm";
    NameKey = "Xlmc";
}

// ---- ID document types ----

TZZLXCodeDict_XML::TZZLXCodeDict_XML() { LXID = "1024"; }

int TZZLXCodeDict_XML::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZZLXCodeDict.DoUpdateDict");
    try {
        // Old content goes before the new is fetched, so a return of -1 leaves the dictionary
        // without rows.
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        // The document must outlive the loop, since pugixml nodes are only handles into it.
        pugi::xml_document doc;
        pugi::xml_node row = FirstConfigRow(doc, LXID, DictName, *ErrorInfo);
        if (!row) return -1;
        // Unlike the JSON rows, no code is left out and an empty code stays empty.
        for (; row; row = row.next_sibling()) {
            // next_sibling also returns comments and text, which carry no row.
            if (row.type() != pugi::node_element) continue;
            try {
                // These texts are read before anything is added, so an exception here leaves no
                // part of the row behind.
                std::string name = RowAttr(row, "ZzlxMc");
                std::string code = RowAttr(row, "ZzlxDm_Old");
                std::string newCode = RowAttr(row, "ZzlxDm_New");
                if (code == "233") Name233Loaded = name;
                AddRow(code, name, code == "10" ? "身份证" : name);
                // One entry per AddRow, even an empty one, keeps the newer codes at the same
                // positions as the codes.
                NewCodes.Add(newCode);
                if (RowAttr(row, "HXSCBZ") == "Y") HxscbzCodes.push_back(code);
                pugi::xml_attribute dj = row.attribute("DjzclxDm");
                // An attribute that is present wins even when empty; only a row without it takes
                // the type from the group of its code.
                DjzclxMap.emplace_back(code, dj ? winsys::Trim(dj.value()) : GroupOf(code));
            } catch (const std::exception& e) {
                ErrorInfo->SetError(svc::err::kUnexpected, std::string("[TZZLXCodeDict.DoUpdateDict]") + e.what());
                // Ends the loop but not the load: the rows so far stay, the special type is still
                // added and the result is 0.
                break;
            }
        }
        // Added after the rows, so it takes the last position, with its newer code beside it.
        AddRow("50", "特殊证件类型", "上市公司股东组");
        NewCodes.Add("50");
        static const char* const kFixed[12] = {"10", "208", "227", "30", "210", "213", "40", "203", "219", "221", "220", "233"};
        // Resolved after all rows are in, with the same index in both arrays. The qualified call
        // uses the base lookup even if a derived class overrides it, and a code without a row
        // gives an empty name.
        for (int i = 0; i < 12; ++i) fixedNames_[i] = TBaseCodeDict::GetNameByCode(kFixed[i]).value_or("");
        return 0;
    } catch (const std::exception& e) {
        Fail("TZZLXCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// ---- income items ----

TSDXMCodeDict_XML::TSDXMCodeDict_XML() { LXID = "1001"; }

int TSDXMCodeDict_XML::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TSDXMCodeDict.DoUpdateDict");
    try {
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        pugi::xml_document doc;
        pugi::xml_node row = FirstConfigRow(doc, LXID, DictName, *ErrorInfo);
        if (!row) return -1;
        // Rows are gathered here and handed to StoreItems in one go, also when a faulty row ended
        // the loop early.
        std::vector<LoadedItem> items;
        for (; row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element) continue;
            LoadedItem it;
            try {
                it.code = RowAttr(row, "Sdxmbm");
                it.name = RowAttr(row, "Sdxmmc");
                it.zspmdm = RowAttr(row, "Zspmdm");
                it.newCode = RowAttr(row, "Sdxmdmnew");
            } catch (const std::exception& e) {
                ErrorInfo->SetError(svc::err::kUnexpected, std::string("[TSDXMCodeDict.DoUpdateDict]") + e.what());
                break;  // the rows read so far are kept
            }
            if (winsys::SameText(it.code, "0105")) continue;
            // Only this item loses its separators, the ASCII comma, the full-width comma and the
            // enumeration comma: "利息，股息、红利,所得" becomes "利息股息红利所得".
            if (it.code == "0701")
                for (const char* c : {",", "，", "、"}) it.name = winsys::ReplaceAll(it.name, c, "");
            // After the first Sdzm every sibling is visited whatever its name; those without both
            // attributes, such as comments, are passed over. The pair holds the code first, then
            // the name.
            for (pugi::xml_node z = row.child("Sdzm"); z; z = z.next_sibling()) {
                pugi::xml_attribute mc = z.attribute("Sdzmmc"), dm = z.attribute("Sdzmdm");
                if (mc && dm) it.subs.emplace_back(winsys::Trim(dm.value()), winsys::Trim(mc.value()));
            }
            items.push_back(std::move(it));
        }
        StoreItems(std::move(items));
        return 0;
    } catch (const std::exception& e) {
        Fail("TSDXMCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// ---- reduction items ----

TJMXXCodeDict_XML::TJMXXCodeDict_XML() { LoadDict(""); }

// The constructor runs LoadDict, so the new object has already tried to load its table when it is
// returned.
svc::Ref<svc::IJMXXCodeDict> TJMXXCodeDict_XML::NewJMXXCodeDict() {
    return svc::Ref<svc::IJMXXCodeDict>(new TJMXXCodeDict_XML());
}

// Only the rows whose validity holds the month count; an empty table leaves
// the previous content. A table that does not parse is logged and leaves
// the content as it was, so that no caller of the service getter meets an
// exception.
void TJMXXCodeDict_XML::LoadDict(const std::string& monthArg) {
    try {
        std::string text = winsys::Trim(TCodeDict::GetConfigXML("1029", Env().KJYWRID()));
        std::string month = MonthOrCurrent(monthArg);
        // Months compare as text, which gives the right order as long as both have the same fixed
        // width, as "202312" before "202401".
        Valid = !text.empty() && !(month < StartMonth);
        if (!text.empty()) {
            pugi::xml_document doc;
            auto parsed = doc.load_buffer(text.data(), text.size());
            // Turned into an exception so that the handler below logs it before any list has been
            // replaced.
            if (!parsed) throw std::runtime_error(std::string("XML: ") + parsed.description());
            pugi::xml_node root = doc.document_element();
            // pugixml gives an empty text for an absent attribute and an empty node for an absent
            // child, so the chained lookups below need no checks.
            auto attr = [](const pugi::xml_node& n, const char* name) { return std::string(n.attribute(name).value()); };
            auto yes = [](const std::string& v) { return winsys::SameText(v, "Y"); };
            std::vector<TArrayJMXX> items;
            if (pugi::xml_node list = root.child("JMXZ").child("JMXZ_LIST")) {
                for (pugi::xml_node n = list; n; n = n.next_sibling()) {
                    if (n.type() != pugi::node_element) continue;  // comments and text are skipped
                    TArrayJMXX a;
                    a.jmsxdm = attr(n, "JMSXDM");
                    a.jmsxmc = attr(n, "JMSXMC");
                    for (pugi::xml_node r = n.child("ROW"); r; r = r.next_sibling("ROW")) {
                        // A row without its dates counts as open on that side.
                        std::string q = attr(r, "YXQQ"), z = attr(r, "YXQZ");
                        // This too is a text comparison: for month 202401 a row ending in 202312
                        // is skipped, and one starting in 202401 is kept.
                        if ((!q.empty() && q > month) || (!z.empty() && z < month)) continue;
                        std::string dm = attr(r, "JMXZDM"), mc = attr(r, "JMXZMC");
                        // Code and name each add one line, so line n of one text belongs to line n
                        // of the other; the valid pair below keeps the same rule.
                        a.jmxzdms += dm + "\r\n";
                        a.jmxzmcs += mc + "\r\n";
                        // A row without the flag counts as valid here, whereas the two tables
                        // further down require their flags to be present.
                        if (!r.attribute("YXBZ") || attr(r, "YXBZ") == "Y") {
                            a.validJmxzdms += dm + "\r\n";
                            a.validJmxzmcs += mc + "\r\n";
                        }
                    }
                    // An item whose rows all lie outside the month is dropped. The line break
                    // added per row makes the text non-empty as soon as one row was kept.
                    if (!a.jmsxdm.empty() && !a.jmxzdms.empty()) items.push_back(std::move(a));
                }
            }
            TextList xdnrmc, xdnrdm, ssxddm, ssxdmc, validDm, validMc;
            for (pugi::xml_node r = root.child("XDSL").child("ROW"); r; r = r.next_sibling("ROW"))
                if (yes(attr(r, "YXBZ")) && yes(attr(r, "XYBZ"))) {
                    xdnrmc.Add(attr(r, "XDNRMC"));
                    xdnrdm.Add(attr(r, "XDNRDM"));
                }
            for (pugi::xml_node r = root.child("SSXD").child("ROW"); r; r = r.next_sibling("ROW")) {
                // The full lists take every row, and the valid ones only those with both flags
                // set, so a position in one is no position in the other.
                if (yes(attr(r, "YXBZ")) && yes(attr(r, "XYBZ"))) {
                    validDm.Add(attr(r, "SSXDDM"));
                    validMc.Add(attr(r, "SSXDMC"));
                }
                ssxddm.Add(attr(r, "SSXDDM"));
                ssxdmc.Add(attr(r, "SSXDMC"));
            }
            // Replaced only once the whole table has been read.
            Items = std::move(items);
            XdnrmcList = std::move(xdnrmc);
            XdnrdmList = std::move(xdnrdm);
            SsxddmList = std::move(ssxddm);
            SsxdmcList = std::move(ssxdmc);
            ValidSsxddmList = std::move(validDm);
            ValidSsxdmcList = std::move(validMc);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TJMXXCodeDict.LoadDict]") + e.what());
    }
    // Set on every path, also after an empty table or a logged error.
    LxXdnrdm = "11";
    GxXdnrdm = "10";
    TxqXdnrdm = "12";
    CJRJmsxdm = "SXA031900042";
}

}  // namespace codedict
