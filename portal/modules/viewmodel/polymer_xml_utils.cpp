// Value reading and parsing of the view-model XML.
#include "portal/modules/viewmodel/polymer_xml_utils.h"

#include <cstring>
#include <limits>

#include "platform/winsys/text.h"

namespace keelhub {

pugi::xml_node FirstChild(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name()) return c;
    return {};
}

pugi::xml_node FirstChildNoCase(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && winsys::SameText(name, c.name())) return c;
    return {};
}

std::string NodeText(const pugi::xml_node& node) {
    std::string text;
    bool first = true;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
        if (!first) text += ' ';
        text += c.value();
        first = false;
    }
    return winsys::Trim(text);
}

std::optional<std::string> ChildValue(const pugi::xml_node& node, std::string_view name) {
    pugi::xml_node c = FirstChild(node, name);
    if (!c) return std::nullopt;
    return NodeText(c);
}

std::string ChildText(const pugi::xml_node& node, std::string_view name, const std::string& def) {
    auto v = ChildValue(node, name);
    return v ? *v : def;
}

bool TryTextToInt(std::string_view text, int32_t& value) {
    std::string_view s = text;
    if (s.empty()) return false;
    bool negative = false;
    if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    int64_t v = 0;
    for (char ch : s) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > (int64_t{1} << 32)) return false;
    }
    if (negative) v = -v;
    // Hexadecimal texts name the 32 bits (as colours do); decimal must fit.
    if (base == 16 && !negative && v <= 0xFFFFFFFFLL) {
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t ChildInt(const pugi::xml_node& node, std::string_view name, int32_t def) {
    auto v = ChildValue(node, name);
    int32_t n;
    return v && TryTextToInt(*v, n) ? n : def;
}

bool TryTextToBool(std::string_view text, bool& value) {
    if (winsys::SameText(text, "true")) return value = true, true;
    if (winsys::SameText(text, "false")) return value = false, true;
    int32_t n;
    if (!TryTextToInt(text, n)) return false;
    value = n != 0;
    return true;
}

bool ChildBoolLenient(const pugi::xml_node& node, std::string_view name, bool def) {
    auto v = ChildValue(node, name);
    bool b;
    return v && TryTextToBool(*v, b) ? b : def;
}

bool ChildBoolStrict(const pugi::xml_node& node, std::string_view name, bool def) {
    auto v = ChildValue(node, name);
    if (!v) return def;
    bool b;
    if (!TryTextToBool(*v, b)) throw XmlValueError("'" + *v + "' is not a valid boolean value");
    return b;
}

namespace {

// The encoding named in the XML declaration, empty when none.
std::string DeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml") return {};
    size_t end = text.find("?>");
    std::string_view decl = text.substr(0, end);
    size_t p = winsys::FindText(decl, "encoding");
    if (p == std::string_view::npos) return {};
    size_t q = decl.find_first_of("\"'", p);
    if (q == std::string_view::npos) return {};
    size_t r = decl.find(decl[q], q + 1);
    if (r == std::string_view::npos) return {};
    return std::string(decl.substr(q + 1, r - q - 1));
}

}  // namespace

void ParseXmlText(std::string_view text, pugi::xml_document& doc) {
    std::string utf8;
    std::string enc = DeclaredEncoding(text);
    bool gbk = winsys::StartsText("GB", enc) || (!winsys::IsValidUtf8(text));
    utf8 = gbk ? winsys::GbkToUtf8(text) : std::string(text);
    pugi::xml_parse_result r =
        doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    // A text without any element is not well-formed XML either.
    if (!r) throw XmlValueError(std::string("XML 解析失败：") + r.description() + " (offset " + std::to_string(r.offset) + ")");
}

}  // namespace keelhub
