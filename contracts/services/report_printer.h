// IReportPrinter: the print engine of the hosting side. Renders a data set
// and report variables in the layout of a report template and definition
// into a PDF file; the platform manager's report printing hands its work to
// the engine registered under this GUID.
#pragma once
#include <string>

#include "contracts/services/interface.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/string_list.h"

namespace svc {

class IReportPrinter : public virtual IInterface {
public:
    static constexpr const char* kIID = "{41A8B6FA-0DAA-4582-B9CB-DA38E5D71C5B}";
    // templateFile: the page layout (.rav); definitionFile: the report's
    // title and columns (.xml); variables: "name=value" entries the layout's
    // "{name}" places take; extra: further "name=value" entries (may be
    // null); printerSettingsFile: paper and the PDF output folder (may be
    // missing). outputFile empty: a new file in the output folder. True when
    // the PDF was written, message then holding its path; else false with
    // the reason in message.
    virtual bool PrintReport(const std::string& templateFile, const std::string& definitionFile,
                             IStringList* extra, std::string& message, IStringList* variables, IMemDataSet* data,
                             const std::string& printerSettingsFile, const std::string& outputFile) = 0;
};

}  // namespace svc
