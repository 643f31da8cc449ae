// The workbooks of the health and pension insurance schedules the
// installation ships (import templates recognised by their header hash,
// export forms filled from a fixed row): their file names, cells and the
// recognition. The template generator and the managers share these texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tallyforge {

// A text placed in a template cell.
struct InsureTemplateCell {
    int col, row;
    std::string text;
};

struct InsureTemplate {
    std::string fileName;    // under DKDJ/Misc/Template/
    std::string sheetName;
    std::vector<InsureTemplateCell> cells;
    int headerRow = 0;                  // the row the recognition reads
    std::vector<std::string> header;    // its cells from column 0
    int hashedCells = 0;                // how many header cells the hash covers
    int firstDataRow = 0;
    int spareRows = 0;                  // empty framed rows of an export form
};

// Pension: import (12 columns, header row 0) and export form (rows from 7).
const InsureTemplate& SyylbxImportTemplate();
const InsureTemplate& SyylbxExportTemplate();
// Health: the ten-column import (header row 0), the seven-column import
// (header row 1; an eighth column holds the policy effective date) and the
// export form (rows from 6).
const InsureTemplate& SyjkbxImportExTemplate();
const InsureTemplate& SyjkbxImportTemplate();
const InsureTemplate& SyjkbxExportTemplate();
// The insurance platform's downloaded health insurance policies (header
// row 0, one policy a row from row 1).
const InsureTemplate& ZbxSyjkbxExportTemplate();
const std::vector<const InsureTemplate*>& InsureTemplates();

// The period placeholder of the export forms' title cell.
inline const std::string kInsurePeriodPlaceholder = "年    月    日至    年    月    日";

// The header hash of a workbook's cells (GBK bytes, h × 131 + byte).
uint32_t InsureHeaderHash(const std::vector<std::string>& cells);
// True when the cells read from the header row are the template's.
bool InsureHeaderMatches(const InsureTemplate& t, const std::vector<std::string>& cells);

}  // namespace tallyforge
