// Request files the withholding-system manager sends to the acceptance
// server: the rule-file update list (6021) and the withholding-agent
// information query (6002). Values are XML-escaped; the file is GBK.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace helmforge {

// The rule-file types the update list asks for, in the order they are sent.
inline constexpr std::array<const char*, 21> kRuleTypeIds = {
    "1001", "1002", "1005", "1007", "1011", "1013", "1014", "1012", "1015", "1016", "1023",
    "1024", "1025", "1017", "1026", "1027", "1028", "1029", "1030", "1031", "1032"};

// The fields of the request's BTXX element.
struct RequestHeadFields {
    std::string kjywrbm, kjywrmc, swdjzh, ffyf, qqrq, wjlx, fileVersion;
};

// The version a company holds of one rule-file type.
struct HeldRuleVersion {
    std::string gxsj, md5bm;
};

// The BTXX element, its attributes in the peer's order.
std::string BuildBTXX(const RequestHeadFields& f);

// "<?xml ...?><DZSBB><QQGXLBXX><BTXX/><RECORD>ROWS…</RECORD></QQGXLBXX></DZSBB>"
// with one ROWS line (ended by CR LF) per type of kRuleTypeIds; types the
// company does not hold go out with empty time and digest. UTF-8.
std::string BuildRuleUpdateRequest(const RequestHeadFields& f, const std::map<std::string, HeldRuleVersion>& held);

// "<?xml ...?><DZSBB><QQKJYWRXX><BTXX/></QQKJYWRXX></DZSBB>". UTF-8.
std::string BuildAgentInfoRequest(const RequestHeadFields& f);

// Writes a UTF-8 text as GBK bytes to the file (replacing it); false when
// the file cannot be written.
bool WriteGbkFile(const std::string& path, std::string_view utf8);

// The declaration password as the peer wants it: MD5 of its GBK bytes, 32
// lower-case hexadecimal digits.
std::string SBMMDigest(std::string_view password);

}  // namespace helmforge
