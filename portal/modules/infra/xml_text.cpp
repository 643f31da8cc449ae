// XML text helpers.
#include "portal/modules/infra/xml_text.h"

#include "platform/winsys/text.h"

namespace portal {

std::string GetXmlNodeText(const pugi::xml_node& node) {
    if (!node) return {};
    return winsys::Trim(node.text().get());
}

std::string XmlOpenTag(std::string_view name) { return "<" + std::string(name) + ">"; }

std::string XmlCloseTag(std::string_view name) { return "</" + std::string(name) + ">"; }

std::string XmlElementText(std::string_view name, std::string_view text) {
    return XmlOpenTag(name) + std::string(text) + XmlCloseTag(name);
}

}  // namespace portal
