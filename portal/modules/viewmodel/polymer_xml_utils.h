// Reading the view-model XML: element values are the trimmed text of a named
// child element, with the integer and boolean conversions of the run-time
// library, and deciphered texts are parsed whatever their declared encoding.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace keelhub {

// A value of the file that cannot be read as the element requires.
class XmlValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first child element named exactly name (case counts); empty when none.
pugi::xml_node FirstChild(const pugi::xml_node& node, std::string_view name);
// The same, letter case ignored.
pugi::xml_node FirstChildNoCase(const pugi::xml_node& node, std::string_view name);
// The element's direct text and CDATA children joined by one space, trimmed.
std::string NodeText(const pugi::xml_node& node);
// The trimmed text of the first child named name; nullopt when there is none.
std::optional<std::string> ChildValue(const pugi::xml_node& node, std::string_view name);
std::string ChildText(const pugi::xml_node& node, std::string_view name, const std::string& def);

// Integer conversion as the run-time library does it: decimal with an
// optional sign, or hexadecimal after "$" (or "0x"); false when it does not
// convert or leaves the 32-bit range.
bool TryTextToInt(std::string_view text, int32_t& value);
int32_t ChildInt(const pugi::xml_node& node, std::string_view name, int32_t def);

// Boolean conversion: a number (0 False, other True) or "true"/"false" in
// any letter case.
bool TryTextToBool(std::string_view text, bool& value);
// Lenient: the default when the child is missing or does not convert.
bool ChildBoolLenient(const pugi::xml_node& node, std::string_view name, bool def);
// Strict: the default when the child is missing; throws XmlValueError when it
// is present with a text that does not convert (an empty text included).
bool ChildBoolStrict(const pugi::xml_node& node, std::string_view name, bool def);

// Parses a deciphered text into doc. A GBK declaration (or bytes that are not
// UTF-8) is converted to UTF-8 first. Throws XmlValueError with the
// reader's message when the text is not well-formed XML (a text without any
// element included).
void ParseXmlText(std::string_view text, pugi::xml_document& doc);

}  // namespace keelhub
