// The online help catalogue file "OnLineHelps.xml": four lists of items
// (Display, Key, Value, Remark), read in file order. Element names are
// case-sensitive as the file spells them ("OLCJWTLIst" included).
#pragma once
#include <string>
#include <vector>

namespace helmforge {

struct TXMLItemType {
    std::string Display, Key, Value, Remark;
};

struct TXMLOnLineHelpsType {
    std::vector<TXMLItemType> OLYWZYList, OLCJWTLIst, OLHelpList, KeyValueList;
};

// Raises std::runtime_error when the file cannot be read or is no XML.
TXMLOnLineHelpsType LoadOnLineHelps(const std::string& fileName);

}  // namespace helmforge
