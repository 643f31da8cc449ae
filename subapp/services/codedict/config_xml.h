// The XML tables of the configuration rows in pzb: a root whose "Record"
// holds "Row" elements with their values in attributes. The readers every
// XML-sourced dictionary shares.
#pragma once
#include <pugixml.hpp>
#include <string>

#include "contracts/services/error_info.h"

namespace codedict {

// Parses a table's text into doc and answers the first "Row" of the first
// "Record", or nothing; raises "XML: …" when the text does not parse.
pugi::xml_node ParseFirstRow(pugi::xml_document& doc, const std::string& text);

// The first row of the current agent's table of the type, after the common
// checks: 2000005 for a missing table, 2000006 for a missing element, each
// set into error with nothing answered.
pugi::xml_node FirstConfigRow(pugi::xml_document& doc, const std::string& lxid, const std::string& dictName,
                              svc::IErrorInfo& error);

// A row's attribute, trimmed; raises when the row lacks it.
std::string RowAttr(const pugi::xml_node& row, const char* name);

}  // namespace codedict
