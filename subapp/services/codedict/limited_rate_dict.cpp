// The limited tax rate dictionary of both sources and its choice of record.
#include "subapp/services/codedict/limited_rate_dict.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;

// Loads agreed rates into one Records vector, from JSON in the base class and from XML in the
// subclass, and answers queries from the single record that Choose picks. Both loaders clear the
// old records first, turn each rate into a two-decimal text with RateText and drop rate 25 of item
// 0601. The three query methods hold no state of their own: each calls Choose with item and month,
// then formats or searches that record's Rates. They see nothing until a load has filled Records.
const svcbase::PropList& TXDSLCodeDict::StaticProps() { return TCodeDict::StaticProps(); }
const svcbase::PropList& TXDSLCodeDict_XML::StaticProps() { return TXDSLCodeDict::StaticProps(); }

TXDSLCodeDict::TXDSLCodeDict() {
    DictName = "协定税率";
    LXID = "ssxdGz";
}

TXDSLCodeDict::~TXDSLCodeDict() = default;

void TXDSLCodeDict::Clear() {
    TCodeDict::Clear();
    Records.clear();
}

// Text that does not parse falls back to 20 instead of failing the load, so "7.5" becomes "7.50"
// while "abc" and an empty text become "20.00".
std::string TXDSLCodeDict::RateText(const std::string& text) {
    auto v = winsys::Currency::Parse(winsys::Trim(text));
    return v.value_or(winsys::Currency::FromInt(20)).ToString(2, winsys::Rounding::HalfUp);
}

// Returns 0 after a complete load and -1 on any failure. Every structural fault is thrown as an
// exception, so the catch block is the one place that reports it.
int TXDSLCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TXDSLCodeDict.DoUpdateDict");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json j = ReadJsonConfig(LXID);
        if (j.is_discarded()) throw std::runtime_error("规则[" + LXID + "]未下发或不是JSON格式");
        auto arr = j.is_object() ? j.find("xdslLb") : j.end();
        // The list must exist and be an array, but it may be empty. The load then succeeds with no
        // records, and IndexOfXdsl accepts any rate.
        if (!j.is_object() || arr == j.end() || !arr->is_array()) throw std::runtime_error("缺少[xdslLb]");
        for (const auto& e : *arr) {
            Record r;
            r.SDXM = JsonMemberText(e, "sdxm");
            r.YXQQ = JsonMemberText(e, "yxqq");
            r.YXQZ = JsonMemberText(e, "yxqz");
            auto rates = e.is_object() ? e.find("slxxLb") : e.end();
            if (!e.is_object() || rates == e.end() || !rates->is_array())
                throw std::runtime_error("税率记录缺少[slxxLb]");
            for (const auto& s : *rates) {
                std::string t = JsonMemberText(s, "xdgsl");
                // The test reads the source text, so it must come before RateText, which would
                // turn "25" into "25.00".
                if (r.SDXM == kCode0601 && t == "25") continue;
                r.Rates.Add(RateText(t));
            }
            Records.push_back(std::move(r));
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TXDSLCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// A fully specified record (item and both years) ends the search; among
// the general ones the last applying wins. The years of the validity are
// compared with the month's year: compared with the whole six-character
// month, an end year would sort before every month of its own year and a
// record valid through 2023 would not apply in 2023.
const TXDSLCodeDict::Record* TXDSLCodeDict::Choose(const std::string& sdxm, const std::string& sdyf) const {
    // Stays nullptr when nothing applies, which callers must check.
    const Record* chosen = nullptr;
    const std::string year = sdyf.substr(0, 4);
    for (const Record& r : Records) {
        // An empty validity text gives an empty year, which the tests below treat as open on that
        // side. Four-digit years sort as text in the same order as numbers.
        std::string q = r.YXQQ.substr(0, 4), z = r.YXQZ.substr(0, 4);
        if (!r.SDXM.empty() && r.SDXM != sdxm) continue;
        if (!q.empty() && q > year) continue;
        if (!z.empty() && z < year) continue;
        chosen = &r;
        if (!r.SDXM.empty() && !q.empty() && !z.empty()) break;
    }
    return chosen;
}

// No value means that no record applies; an empty text means that one applies but offers no rates.
svc::OptText TXDSLCodeDict::GetXdslCommaText(const std::string& sdxm, const std::string& sdyf) {
    const Record* r = Choose(sdxm, sdyf);
    if (!r) return std::nullopt;
    std::string s;
    for (size_t i = 0; i < r->Rates.Count(); ++i) {
        if (i) s += ",";
        const std::string& t = r->Rates[i];
        // A rate holding a comma, space or quote is wrapped in quotes, so that a reader of the
        // list does not split it.
        s += (t.find_first_of(", \"") != std::string::npos) ? "\"" + t + "\"" : t;
    }
    return s;
}

svc::OptText TXDSLCodeDict::GetXdslText(const std::string& sdxm, const std::string& sdyf) {
    const Record* r = Choose(sdxm, sdyf);
    if (!r) return std::nullopt;
    return r->Rates.Text();
}

int TXDSLCodeDict::IndexOfXdsl(const std::string& rate, const std::string& sdxm, const std::string& sdyf) {
    const Record* r = Choose(sdxm, sdyf);
    if (!r) return 0;  // nothing configured: any rate is accepted
    // The rate is looked up as passed, without RateText, against stored texts such as "20.00".
    // Result 0 is thus either the first rate or, from the line above, no record at all.
    return r->Rates.IndexOf(rate);
}

// ---- XML source ----

TXDSLCodeDict_XML::TXDSLCodeDict_XML() { LXID = "1005"; }

int TXDSLCodeDict_XML::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TXDSLCodeDict.DoUpdateDict");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        std::string text = winsys::Trim(GetConfigXML(LXID, Env().KJYWRID()));
        // An absent table is reported with its own error code, apart from a table that is there
        // but has no usable rows.
        if (text.empty()) {
            ErrorInfo->SetError(kErrNoConfig, svcbase::Format(kNoConfigText, DictName));
            return -1;
        }
        pugi::xml_document doc;
        auto parsed = doc.load_buffer(text.data(), text.size());
        if (!parsed) throw std::runtime_error(std::string("XML: ") + parsed.description());
        pugi::xml_node record = doc.document_element().child("Record");
        // Unlike an empty JSON list, a table without any record counts as a failure.
        if (!record) {
            ErrorInfo->SetError(kErrBadConfig, svcbase::Format(kBadConfigText, DictName));
            return -1;
        }
        for (; record; record = record.next_sibling()) {
            // Siblings are walked without a name filter, so comments and text nodes between the
            // records have to be skipped here.
            if (record.type() != pugi::node_element) continue;
            Record r;
            // A missing attribute reads as an empty text in pugixml, which Choose takes as any
            // item or an open year.
            r.SDXM = winsys::Trim(record.attribute("SDXM").value());
            r.YXQQ = winsys::Trim(record.attribute("QSRQ").value());
            r.YXQZ = winsys::Trim(record.attribute("ZZRQ").value());
            pugi::xml_node row = record.child("Row");
            if (!row) {
                ErrorInfo->SetError(kErrBadConfig, svcbase::Format(kBadConfigText, DictName));
                return -1;
            }
            for (; row; row = row.next_sibling()) {
                if (row.type() != pugi::node_element) continue;
                pugi::xml_attribute a = row.attribute("Xdgsl");
                if (!a) {
                    ErrorInfo->SetError(svc::err::kUnexpected, "[TXDSLCodeDict.DoUpdateDict]属性[Xdgsl]不存在");
                    break;  // the record keeps the rates read so far
                }
                std::string t = winsys::Trim(a.value());
                if (r.SDXM == kCode0601 && t == "25") continue;
                r.Rates.Add(RateText(t));
            }
            Records.push_back(std::move(r));
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TXDSLCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

}  // namespace codedict
