// The print engine on Qt's PDF writer: lays a data set out as a list or as
// detail cards in the page layout and definition of a report, and writes a
// PDF. A program with a display, or a test, registers it as IReportPrinter.
#pragma once
#include <map>
#include <string>

#include "contracts/services/mem_data_set.h"
#include "contracts/services/report_printer.h"
#include "contracts/services/service_factory.h"
#include "platform/reportkit/report_layout.h"

namespace reportkit {

// "{name}" places replaced by the variables' values (unknown names: empty).
std::string FillVariables(const std::string& text, const std::map<std::string, std::string>& vars);

// Needs a running QGuiApplication (fonts); false with the reason otherwise.
bool RenderReportPdf(const PageLayout& layout, const ReportDefinition& def, svc::IMemDataSet* data,
                     const std::map<std::string, std::string>& vars, const std::string& pdfPath, std::string& error);

// A seam for tests: the program reaches the printer through the factory.
svc::Ref<svc::IReportPrinter> NewPdfReportPrinter();
// Puts the engine in the process-wide class list under IReportPrinter's
// GUID; false without a factory.
bool RegisterPdfReportPrinter(svc::IServiceFactory* factory);

}  // namespace reportkit
