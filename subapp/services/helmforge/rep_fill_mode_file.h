// The deciphered report fill-mode file: root RepFillModeConfig with its
// modes, report categories and reports, read in document order. Names are
// case-sensitive as the file spells them ("DefalutMode" included).
#pragma once
#include <string>
#include <vector>

namespace helmforge {

struct TXMLReportType {
    std::string CLASS, CAPTION, ENABLE, NbFuncCode, ISMUST;
};

struct TXMLRepCategoryType {
    std::string CODE, CAPTION;
    std::vector<TXMLReportType> Reports;
};

struct TXMLRepFillModeType {
    std::string MODE, CAPTION, RepFileDesc;
    std::vector<TXMLRepCategoryType> RepCategories;
};

struct TXMLRepFillModeConfigType {
    std::string DefalutMode, UniqueID;
    std::vector<TXMLRepFillModeType> RepFillModes;
};

// Loads the document; raises std::runtime_error when the file cannot be
// read, is no XML or its root is not RepFillModeConfig.
TXMLRepFillModeConfigType LoadRepFillModeConfig(const std::string& fileName);

// Description text as a mode keeps it: "\n" (either case) becomes CR LF and
// "\b" (either case) a blank.
std::string DecodeModeDescription(const std::string& text);

}  // namespace helmforge
