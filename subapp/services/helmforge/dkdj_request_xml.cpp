// Request files of the 6021 and 6002 queries and the password digest.
#include "subapp/services/helmforge/dkdj_request_xml.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>

#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"

namespace helmforge {

namespace {
constexpr const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"GBK\" ?>";
}

std::string BuildBTXX(const RequestHeadFields& f) {
    auto a = [](const char* name, const std::string& v) { return std::string(" ") + name + "=\"" + winsys::XmlAttrEscaped(v) + "\""; };
    return "<BTXX" + a("KJYWRBM", f.kjywrbm) + a("KJYWRMC", f.kjywrmc) + a("SWDJZH", f.swdjzh) + a("FFYF", f.ffyf) +
           a("QQRQ", f.qqrq) + a("WJLX", f.wjlx) + a("FILEVERSION", f.fileVersion) + " />";
}

std::string BuildRuleUpdateRequest(const RequestHeadFields& f, const std::map<std::string, HeldRuleVersion>& held) {
    std::string rows;
    for (const char* id : kRuleTypeIds) {
        HeldRuleVersion v;
        if (auto it = held.find(id); it != held.end()) v = it->second;
        rows += "<ROWS LXID=\"" + winsys::XmlAttrEscaped(id) + "\" GXSJ=\"" + winsys::XmlAttrEscaped(v.gxsj) + "\" MD5BM=\"" +
                winsys::XmlAttrEscaped(v.md5bm) + "\" />\r\n";
    }
    return std::string(kXmlDecl) + "<DZSBB><QQGXLBXX>" + BuildBTXX(f) + "<RECORD>" + rows +
           "</RECORD></QQGXLBXX></DZSBB>";
}

std::string BuildAgentInfoRequest(const RequestHeadFields& f) {
    return std::string(kXmlDecl) + "<DZSBB><QQKJYWRXX>" + BuildBTXX(f) + "</QQKJYWRXX></DZSBB>";
}

bool WriteGbkFile(const std::string& path, std::string_view utf8) {
    std::string bytes = winsys::Utf8ToGbk(utf8);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string SBMMDigest(std::string_view password) {
    std::string bytes = winsys::Utf8ToGbk(password);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    std::string hex;
    char buf[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", md[i]);
        hex += buf;
    }
    return hex;
}

}  // namespace helmforge
