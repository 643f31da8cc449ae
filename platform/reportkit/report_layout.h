// The report files of the print engine, authored by us: the page layout
// (.rav, XML: paper, orientation, margins, font) and the report definition
// (.xml: title, header and footer lines with "{name}" variables, and the
// columns, shown as a list or as one detail card per record).
#pragma once
#include <string>
#include <vector>

namespace reportkit {

struct PageLayout {
    std::string paper = "A4";          // A4, A3, A5, B5, Letter
    bool landscape = false;
    double marginMm = 12;
    std::string fontFamily = "Noto Sans CJK SC";
    double fontPt = 9;
};

struct ReportColumn {
    std::string field;     // the data set's field
    std::string caption;
    double width = 10;     // relative width
};

struct ReportDefinition {
    std::string title;
    std::string kind = "list";            // "list" or "card"
    std::vector<std::string> header;      // lines above the list (or each card)
    std::vector<std::string> footer;      // lines at the foot of each page
    std::vector<ReportColumn> columns;
    int cardColumns = 2;                  // caption/value pairs per card line
};

// False with the reason when the file is missing or not a layout/definition.
bool LoadPageLayout(const std::string& file, PageLayout& layout, std::string& error);
bool LoadReportDefinition(const std::string& file, ReportDefinition& def, std::string& error);
// The printer settings: the folder the PDFs go to (empty when none is set
// or the file is missing).
std::string LoadOutputFolder(const std::string& printerSettingsFile);

}  // namespace reportkit
