// XML entities of text written into or read from XML by hand (a request, a
// configuration file, a page) where no parser writes it.
#pragma once
#include <string>
#include <string_view>

namespace winsys {

// Text put into XML content or an attribute: "&", "<", ">", '"' and "'" as
// "&amp;", "&lt;", "&gt;", "&quot;" and apostrophe ("&apos;"; an HTML page
// takes "&#39;", a writer whose readers expect the quote bare passes "'").
std::string XmlEscaped(std::string_view text, std::string_view apostrophe = "&apos;");
// The same for an attribute value whose line breaks and tabs must survive
// (a parser folds them into blanks): they become "&#13;", "&#10;", "&#9;".
std::string XmlAttrEscaped(std::string_view text, std::string_view apostrophe = "&apos;");
// "&lt;", "&gt;", "&quot;", "&apos;" and then "&amp;" replaced, every
// occurrence: a text escaped twice comes back escaped once.
std::string XmlUnescaped(std::string_view text);

}  // namespace winsys
