// Reading the withholding agent's information files that the tax server
// sends (basic data, related information, branch units) into an agent
// record. Plain functions; the manager's download steps call them.
#pragma once
#include <functional>
#include <string>

#include <pugixml.hpp>

#include "contracts/services/kjywr_info.h"

namespace helmforge {

// Loads an XML file the peer wrote: a GBK file (declared so, or not valid
// UTF-8 without a declaration) is read as GBK. False when it is no XML.
bool LoadPeerXml(const std::string& path, pugi::xml_document& doc);

// Fills the record from the ROW of a basic-data document. `current` is the
// current withholding agent (source of the code when NSRBM_NEW is missing
// and of DLMKDQSJ); `industryName` gives the name of an industry code.
// Raises std::invalid_argument when a date attribute is no date.
void FillKjywrFromRow(const pugi::xml_node& row, svc::IKjywrInfo& rec, svc::IKjywrInfo* current,
                      const std::function<std::string(const std::string&)>& industryName);

// Fills a candidate of a several-registrations answer (untrimmed values).
void FillCandidateFromRow(const pugi::xml_node& row, svc::IKjywrInfo& rec);

// True when the ROW is the registration the chosen candidate stands for.
bool RowMatchesCandidate(const pugi::xml_node& row, svc::IKjywrInfo& chosen);

// Applies the related-information document ("qyxgxx.xml") to the record:
// the flags of the body entry of the record's DJXH. False when the file is
// no XML.
bool ApplyRelatedInfo(const std::string& path, svc::IKjywrInfo& rec);

// The branch units' registration numbers of a "tfdw.xml", joined by ",".
// Raises std::runtime_error when the file is no XML.
std::string ParseBranchUnitList(const std::string& path);

}  // namespace helmforge
