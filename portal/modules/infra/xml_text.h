// Small XML text helpers of the module library: a node's trimmed text and
// element texts built by hand (the text is not escaped; see XmlEscape).
#pragma once
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace portal {

// The node's text with outer white space removed; empty for a missing node.
std::string GetXmlNodeText(const pugi::xml_node& node);
std::string XmlOpenTag(std::string_view name);
std::string XmlCloseTag(std::string_view name);
std::string XmlElementText(std::string_view name, std::string_view text);

}  // namespace portal
