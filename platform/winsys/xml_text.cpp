// XML entities of hand-written XML (see xml_text.h).
#include "platform/winsys/xml_text.h"

#include "platform/winsys/text.h"

namespace winsys {

namespace {

// Replaces markup characters in a single pass, so the ampersand of an inserted entity is not
// escaped again. Both escaping functions share this loop and differ only in how they treat line
// breaks and tabs; XmlUnescaped reverses the named entities.
std::string XmlEscapedText(std::string_view text, std::string_view apostrophe, bool keepWhiteSpace) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += apostrophe; break;
            case '\r': out += keepWhiteSpace ? "&#13;" : "\r"; break;
            case '\n': out += keepWhiteSpace ? "&#10;" : "\n"; break;
            case '\t': out += keepWhiteSpace ? "&#9;" : "\t"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string XmlEscaped(std::string_view text, std::string_view apostrophe) {
    return XmlEscapedText(text, apostrophe, false);
}

std::string XmlAttrEscaped(std::string_view text, std::string_view apostrophe) {
    return XmlEscapedText(text, apostrophe, true);
}

std::string XmlUnescaped(std::string_view text) {
    std::string s = ReplaceAll(text, "&lt;", "<");
    s = ReplaceAll(s, "&gt;", ">");
    s = ReplaceAll(s, "&quot;", "\"");
    s = ReplaceAll(s, "&apos;", "'");
    // The ampersand must come last: "&amp;lt;" becomes "&lt;" here, while replacing it first would
    // turn it into "<". Numeric references such as "&#10;" stay as they are.
    return ReplaceAll(s, "&amp;", "&");
}

}  // namespace winsys
