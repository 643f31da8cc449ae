// The shared readers of the XML configuration tables (Record > Row).
#include "subapp/services/codedict/config_xml.h"

#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/format.h"

namespace codedict {

// Turns XML configuration text into a row node and reads trimmed attributes from it.
// FirstConfigRow fetches the current agent's text, reports an empty text or a missing row through
// the error object, and lets the exception for malformed text pass on from ParseFirstRow. The
// nodes point into the caller's doc, so doc must outlive them.
pugi::xml_node ParseFirstRow(pugi::xml_document& doc, const std::string& text) {
    auto parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) throw std::runtime_error(std::string("XML: ") + parsed.description());
    pugi::xml_node record = doc.document_element().child("Record");
    return record ? record.child("Row") : pugi::xml_node();
}

pugi::xml_node FirstConfigRow(pugi::xml_document& doc, const std::string& lxid, const std::string& dictName,
                              svc::IErrorInfo& error) {
    std::string text = winsys::Trim(TCodeDict::GetConfigXML(lxid, Env().KJYWRID()));
    if (text.empty()) {
        error.SetError(kErrNoConfig, svcbase::Format(kNoConfigText, dictName));
        return {};
    }
    pugi::xml_node row = ParseFirstRow(doc, text);
    if (!row) error.SetError(kErrBadConfig, svcbase::Format(kBadConfigText, dictName));
    return row;
}

std::string RowAttr(const pugi::xml_node& row, const char* name) {
    pugi::xml_attribute a = row.attribute(name);
    // Only an absent attribute raises; one that is present but blank gives an empty string.
    if (!a) throw std::runtime_error(std::string("属性[") + name + "]不存在");
    return winsys::Trim(a.value());
}

}  // namespace codedict
