// Withholding-agent information files: basic data, related information and
// branch units, read into agent records.
#include "subapp/services/helmforge/dkdj_agent_files.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/winsys/money.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/date_time.h"

namespace helmforge {

namespace {

// Checks the byte pattern alone: a lead byte gives the sequence length and each follower must be
// of the form 10xxxxxx. LoadPeerXml uses the answer to tell UTF-8 from GBK when the file declares
// no encoding. Empty input passes.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The shifts isolate the lead bits: 0xE4 >> 4 is 14, so three bytes. A continuation byte
        // such as 0x85 in lead position gets 0 and is rejected.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test also keeps the follower loop inside the text, so a sequence cut off at
        // the end counts as invalid.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// The encoding named by the XML declaration, upper-cased; empty when none.
std::string DeclaredEncoding(std::string_view bytes) {
    // The declaration must be the very first bytes, so the caller strips a byte order mark
    // beforehand.
    if (bytes.substr(0, 5) != "<?xml") return {};
    size_t end = bytes.find("?>");
    std::string_view decl = bytes.substr(0, end);
    size_t p = decl.find("encoding");
    if (p == std::string_view::npos) return {};
    p = decl.find_first_of("\"'", p);
    if (p == std::string_view::npos) return {};
    // The closing quote must be the same character as the opening one.
    size_t q = decl.find(decl[p], p + 1);
    if (q == std::string_view::npos) return {};
    return winsys::AsciiUpper(decl.substr(p + 1, q - p - 1));
}

// Integer value of a text, 0 when it is none.
int AgentIntOr0(const std::string& text) {
    // from_chars skips no leading blanks, hence the trim. The end check below turns "12a" into 0
    // rather than 12; an overflowing number gives 0 too.
    std::string t = winsys::Trim(text);
    int v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size()) return 0;
    return v;
}

// Stands for a missing or unreadable date, so that two such dates compare equal in
// RowMatchesCandidate.
svcbase::TDateTime MinDate() { return svcbase::EncodeDate(1, 1, 1); }

// The locale's standard date-time reading with a default.
svcbase::TDateTime StdDateOr(const std::string& text, svcbase::TDateTime def) {
    svcbase::TDateTime dt = 0;
    if (svcbase::TryStrToDateTime(winsys::Trim(text), '-', dt)) return dt;
    return def;
}

}  // namespace

bool LoadPeerXml(const std::string& path, pugi::xml_document& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::string enc = DeclaredEncoding(bytes);
    // A declared encoding wins over the byte check. Names outside these three are left unconverted
    // and parsed as UTF-8.
    bool gbk = enc == "GBK" || enc == "GB2312" || enc == "GB18030" || (enc.empty() && !ValidUtf8(bytes));
    if (gbk) bytes = winsys::GbkToUtf8(bytes);
    // The encoding is forced because converted text may still carry a declaration naming GBK.
    // load_buffer copies the bytes, so the document outlives this local string.
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    return r && doc.document_element();
}

void FillKjywrFromRow(const pugi::xml_node& row, svc::IKjywrInfo& rec, svc::IKjywrInfo* current,
                      const std::function<std::string(const std::string&)>& industryName) {
    auto has = [&](const char* n) { return static_cast<bool>(row.attribute(n)); };
    auto val = [&](const char* n) { return winsys::Trim(row.attribute(n).value()); };
    auto raw = [&](const char* n) { return std::string(row.attribute(n).value()); };
    // A text field keeps its value when the attribute is missing.
    auto text = [&](const char* n, void (svc::IKjywrInfo::*set)(const std::string&)) {
        if (has(n)) (rec.*set)(val(n));
    };

    // Unlike the text fields below, this one is cleared when the attribute is missing.
    rec.SetKJYWRBM_OLD(has("KJYWRBM") ? val("KJYWRBM") : std::string());
    if (has("NSRBM_NEW"))
        rec.SetKJYWRBM(val("NSRBM_NEW"));
    else
        rec.SetKJYWRBM(current ? current->GetKJYWRBM() : std::string());
    text("KJYWRMC", &svc::IKjywrInfo::SetKJYWRMC);
    text("SWDJZH", &svc::IKjywrInfo::SetSWDJZH);
    text("SB_KJYWRJBXX_SWJGBM", &svc::IKjywrInfo::SetZGSWJG);
    text("SB_KJYWRJBXX_SWJGMC", &svc::IKjywrInfo::SetZGSWJGMC);
    text("KJYWRDZ", &svc::IKjywrInfo::SetLXDZ);
    text("YZBM", &svc::IKjywrInfo::SetYZBM);
    text("LXDH", &svc::IKjywrInfo::SetLXDH);
    text("DZXX", &svc::IKjywrInfo::SetDZXX);
    text("CWFZR", &svc::IKjywrInfo::SetCWFZR);
    text("FRXM", &svc::IKjywrInfo::SetFRDB);
    text("HY", &svc::IKjywrInfo::SetHYDM);
    text("HYMC", &svc::IKjywrInfo::SetHYMC);
    // Must follow both HY and HYMC: the lookup uses the code just stored and runs when the record
    // still has no name.
    if (rec.GetHYMC().empty() && industryName) rec.SetHYMC(industryName(rec.GetHYDM()));
    text("JJLX", &svc::IKjywrInfo::SetJJLX);
    text("JJLXMC", &svc::IKjywrInfo::SetJJLXMC);
    if (has("GSGBZE")) rec.SetGSGBZE(winsys::Currency::ParseOr(val("GSGBZE"), winsys::Currency()));
    text("DJXH", &svc::IKjywrInfo::SetDJXH);
    // Tests the record, not the row, so a DJXH it already held sets the mark as well. Nothing here
    // takes the mark back.
    if (!rec.GetDJXH().empty()) rec.SetXJHZBZ("Y");
    text("DWLSGX_DM", &svc::IKjywrInfo::SetDWLSGX_DM);
    text("ZGSWSKFJ_DM", &svc::IKjywrInfo::SetZGSWSKFJ_DM);
    text("SSGLY_DM", &svc::IKjywrInfo::SetSSGLY_DM);
    text("BSRXM", &svc::IKjywrInfo::SetBSRXM);
    // The server writes a listed company as "0".
    if (has("SFSS")) rec.SetSFSS(val("SFSS") == "0");
    text("DLB_LXR", &svc::IKjywrInfo::SetLXR);
    text("DLB_QQ", &svc::IKjywrInfo::SetQQHM);
    if (has("DLB_DLFWDQSJ")) {
        // The date is parsed before the property check, so a bad value raises even for a record
        // without DLFWDQSJ. The fields set above then stay changed.
        svcbase::TDateTime dt = svcbase::StrToDateTimeEx(val("DLB_DLFWDQSJ"));
        if (rec.HasProp("DLFWDQSJ")) rec.SetPropTextByName("DLFWDQSJ", svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", dt));
    }
    text("DLB_BZ", &svc::IKjywrInfo::SetBZ);
    if (current && rec.HasProp("DLMKDQSJ") && current->HasProp("DLMKDQSJ"))
        rec.SetPropTextByName("DLMKDQSJ", current->GetPropTextByName("DLMKDQSJ"));
    if (has("SFTDHY")) rec.SetSFTDHY(val("SFTDHY") == "1");
    // For these flags a missing attribute keeps the old value, while a present but non-numeric one
    // stores 0.
    if (has("NJBABZ")) rec.SetNJBABZ(AgentIntOr0(val("NJBABZ")));
    if (has("NJLQBABZ")) rec.SetNJLQBABZ(AgentIntOr0(val("NJLQBABZ")));
    if (has("SFZDGS")) rec.SetSFZDGS(AgentIntOr0(val("SFZDGS")) == 1);
    if (has("DJXHHZBZ")) rec.SetDJXHGHBZ(AgentIntOr0(val("DJXHHZBZ")));
    if (has("FBMSBBABZ")) rec.SetFBMSBBABZ(AgentIntOr0(val("FBMSBBABZ")));
    // From here on the values are untrimmed and a missing attribute empties the field.
    rec.SetSWGLM(raw("SWGLM"));
    rec.SetZGSWSKFJ_MC(raw("ZGSWSKFJ_MC"));
    rec.SetKZZTDJLX_DM(raw("KZZTDJLX_DM"));
    rec.SetKZZTDJLX_MC(raw("KZZTDJLX_MC"));
    // An unreadable date becomes the minimum date here instead of raising, as DLB_DLFWDQSJ does.
    rec.SetDJRQ(has("DJRQ") ? StdDateOr(raw("DJRQ"), MinDate()) : MinDate());
    rec.SetJDXZDM(raw("JDXZ_DM"));
}

// Values are stored exactly as RowMatchesCandidate reads them again. Trimming on one side alone
// would stop padded values from matching.
void FillCandidateFromRow(const pugi::xml_node& row, svc::IKjywrInfo& rec) {
    auto raw = [&](const char* n) { return std::string(row.attribute(n).value()); };
    rec.SetKJYWRMC(raw("KJYWRMC"));
    rec.SetFRDB(raw("FRXM"));
    rec.SetLXDH(raw("LXDH"));
    rec.SetJJLXMC(raw("JJLXMC"));
    rec.SetZGSWJGMC(raw("SB_KJYWRJBXX_SWJGMC"));
    rec.SetLXDZ(raw("KJYWRDZ"));
    rec.SetDJXH(raw("DJXH"));
    rec.SetZGSWSKFJ_MC(raw("ZGSWSKFJ_MC"));
    rec.SetKZZTDJLX_DM(raw("KZZTDJLX_DM"));
    rec.SetKZZTDJLX_MC(raw("KZZTDJLX_MC"));
    rec.SetDJRQ(row.attribute("DJRQ") ? StdDateOr(raw("DJRQ"), MinDate()) : MinDate());
    rec.SetJDXZDM(raw("JDXZ_DM"));
}

bool RowMatchesCandidate(const pugi::xml_node& row, svc::IKjywrInfo& chosen) {
    auto raw = [&](const char* n) { return std::string(row.attribute(n).value()); };
    if (raw("SB_KJYWRJBXX_SWJGMC") != chosen.GetZGSWJGMC()) return false;
    if (raw("KJYWRMC") != chosen.GetKJYWRMC()) return false;
    if (raw("DJXH") != chosen.GetDJXH()) return false;
    // A row lacking this attribute is refused even if the candidate's value is empty. The two
    // checks below are skipped when their attribute is missing.
    if (!row.attribute("ZGSWSKFJ_MC") || raw("ZGSWSKFJ_MC") != chosen.GetZGSWSKFJ_MC()) return false;
    if (row.attribute("KZZTDJLX_MC") && raw("KZZTDJLX_MC") != chosen.GetKZZTDJLX_MC()) return false;
    if (row.attribute("DJRQ") && StdDateOr(raw("DJRQ"), MinDate()) != chosen.GetDJRQ()) return false;
    return true;
}

bool ApplyRelatedInfo(const std::string& path, svc::IKjywrInfo& rec) {
    pugi::xml_document doc;
    if (!LoadPeerXml(path, doc)) return false;
    pugi::xml_node root = doc.document_element();
    pugi::xml_node head = root.child("head");
    // A missing head or attribute counts as 0.
    int kznjba = head ? AgentIntOr0(head.attribute("kznjba").value()) : 0;
    pugi::xml_node body = root.child("qyxgxxbody");
    for (pugi::xml_node e : body.children()) {
        if (e.type() != pugi::node_element) continue;
        // The loop does not stop at a match, so with duplicate entries the later one overwrites
        // the earlier.
        if (winsys::Trim(e.child("djxh").text().get()) != rec.GetDJXH()) continue;
        if (e.child("sfzdgs")) rec.SetSFZDGS(AgentIntOr0(e.child("sfzdgs").text().get()) == 1);
        // The entry's own flags count when kznjba is 1, a missing element then giving 0. With
        // kznjba 0 and njbabz 0 the record gets 1.
        rec.SetNJBABZ(kznjba == 1 ? AgentIntOr0(e.child("njbabz").text().get()) : 1);
        rec.SetNJLQBABZ(kznjba == 1 ? AgentIntOr0(e.child("njlqbabz").text().get()) : 1);
        if (e.child("fbmsbbabz")) rec.SetFBMSBBABZ(AgentIntOr0(e.child("fbmsbbabz").text().get()));
        if (e.child("istfdw")) rec.SetSFTFDW(AgentIntOr0(e.child("istfdw").text().get()));
    }
    // Covers an absent or empty body. If the body has entries but none matches, both flags keep
    // their values.
    if (kznjba == 0 && (!body || !body.first_child())) {
        rec.SetNJBABZ(1);
        rec.SetNJLQBABZ(1);
    }
    return true;
}

std::string ParseBranchUnitList(const std::string& path) {
    pugi::xml_document doc;
    if (!LoadPeerXml(path, doc)) throw std::runtime_error("分支机构文件不是合法的XML文件。");
    std::string out;
    // Without a djxhlb element the loop has nothing to visit and the result is empty, as for an
    // empty list.
    for (pugi::xml_node e : doc.document_element().child("djxhlb").children()) {
        if (e.type() != pugi::node_element) continue;
        // The comma depends on the text gathered so far: "11", "", "12" gives "11,,12", but a
        // leading empty entry leaves no comma.
        if (!out.empty()) out += ",";
        out += winsys::Trim(e.text().get());
    }
    return out;
}

}  // namespace helmforge
