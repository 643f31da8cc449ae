// Text put into an HTML page (see html_text.h).
#include "portal/common/html_text.h"

#include "platform/winsys/xml_text.h"

namespace portal {

std::string HtmlEscaped(std::string_view text) { return winsys::XmlEscaped(text, "&#39;"); }

}  // namespace portal
