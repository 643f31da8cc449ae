// Text put into an HTML page: the characters that would start markup or end
// an attribute become their entities.
#pragma once
#include <string>
#include <string_view>

namespace portal {

// "&", "<", ">", '"' and "'" as "&amp;", "&lt;", "&gt;", "&quot;", "&#39;".
std::string HtmlEscaped(std::string_view text);

}  // namespace portal
