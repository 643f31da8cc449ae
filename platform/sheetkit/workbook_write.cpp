// The .xlsx writer: one sheet "Sheet1", texts (inline) and numbers as the
// cell table holds them, fitted column widths measured in GBK bytes (a CJK
// character is about two Latin characters wide). The parts are put together
// here and zipped with libzip at a fast deflate level: a report of many
// thousand rows is mostly its sheet's markup, which compresses well at any
// level.
#include "platform/sheetkit/workbook_write.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/winsys/paths.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/text.h"

namespace sheetkit {

namespace {

// Turns a cell table into the parts of an .xlsx package and puts the finished archive in the
// target's place. WriteWorkbook reserves a temporary file, measures the columns to fit, collects
// the font colours, and has the sheet and style markup built as strings before libzip is opened.
// The colour list ties those two strings together: a colour's position in it decides the format
// number that WbSheetXml writes on a cell and that WbStyles defines. The strings must outlive
// zip_close, because the archive refers to their bytes until then. The part names, relationship
// ids and targets in the constants must agree with each other and with the names given to the zip.
constexpr const char* kWbContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr const char* kWbRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The r:id here is looked up in kWbWorkbookRels, so rId1 has to stay the worksheet's relationship
// there.
constexpr const char* kWbWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

// Targets are relative to the folder of workbook.xml, so "styles.xml" means xl/styles.xml.
constexpr const char* kWbWorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// The style sheet: the default font, and one font and cell format for each
// colour the cells use (format i + 1 for colours[i]).
std::string WbStyles(const std::vector<uint32_t>& colours) {
    // Font 0 and format 0 are what a cell without an s attribute gets, so the default entries must
    // come first.
    std::string fonts = "<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/>"
                        "<scheme val=\"minor\"/></font>";
    std::string xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (size_t i = 0; i < colours.size(); ++i) {
        char rgb[16];
        // The mask keeps the low 24 bits and the leading FF makes the colour opaque: 0x00C000
        // becomes "FF00C000".
        std::snprintf(rgb, sizeof rgb, "FF%06X", colours[i] & 0xFFFFFFu);
        fonts += std::string("<font><sz val=\"11\"/><color rgb=\"") + rgb +
                 "\"/><name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>";
        // Font and format grow in step, so format i + 1 refers to font i + 1.
        xfs += "<xf numFmtId=\"0\" fontId=\"" + std::to_string(i + 1) +
               "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>";
    }
    // One more than the colours, for the default entry; fonts and cellXfs share this count.
    const std::string n = std::to_string(colours.size() + 1);
    // Spreadsheet programs reserve the first two fills for "none" and "gray125", so both are
    // listed although the formats here use fill 0.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"" + n + "\">" + fonts + "</fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"" + n + "\">" + xfs + "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

// "A", "B", …, "Z", "AA", … of a zero-based column.
void WbColumnName(std::string& out, size_t col) {
    // Seven letters are enough for any 32-bit column number.
    char buf[8];
    int n = 0;
    // The letters have no zero digit, hence the c - 1 in both places. They come out last letter
    // first and are appended in reverse: column 27 starts as c = 28, gives 'B', then c = 1 gives
    // 'A', so "AB" is appended.
    for (size_t c = col + 1; c > 0; c = (c - 1) / 26) buf[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0) out += buf[--n];
}

// Appends the shortest decimal form that reads back as the same double. std::to_chars ignores the
// locale, so the decimal mark stays a point as XML numbers need.
void WbNumber(std::string& out, double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // If the conversion fails, the range is empty and nothing is appended.
    out.append(buf, r.ec == std::errc() ? r.ptr : buf);
}

// Text content escaped for XML; the control characters XML cannot carry
// are written as the "_xHHHH_" escapes spreadsheet programs read back.
void WbEscaped(std::string& out, const std::string& text) {
    // The bytes are taken as unsigned so that those of multi-byte UTF-8 characters, 0x80 and up,
    // do not look like control characters and pass through unchanged.
    for (unsigned char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
                char buf[10];
                // Byte 0x01 becomes "_x0001_", seven characters and the terminator, which fits the
                // buffer.
                std::snprintf(buf, sizeof buf, "_x%04X_", ch);
                out += buf;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
}

// The width a spreadsheet program stores for a column of `chars` characters
// of the default font (7-pixel digits, 5 pixels of padding), in 256ths.
double WbStoredWidth(double chars) {
    const double digit = 7.0, padding = 5.0;
    // Both branches give 12 pixels at one character, so the width does not jump there. Ten
    // characters give 70 + 5 = 75 pixels; 75 / 7 * 256 is cut to 2742, and 2742 / 256 = 10.7109375
    // is stored.
    double pixels = chars < 1 ? static_cast<double>(static_cast<unsigned>(chars * (digit + padding) + 0.5))
                              : static_cast<double>(static_cast<unsigned>(chars * digit + 0.5)) + padding;
    return static_cast<double>(static_cast<unsigned>(pixels / digit * 256.0)) / 256.0;
}

// The format fixes the order of the child elements: cols, sheetData, mergeCells, pageMargins.
// `colours` must hold each font colour found on this table's cells, and `widths` holds zero-based
// columns with their widths in characters.
std::string WbSheetXml(CellTable& table, const std::vector<std::pair<int, double>>& widths,
                       const std::vector<uint32_t>& colours) {
    std::string xml;
    xml.reserve(256 + static_cast<size_t>(table.GetRowCount()) * 64);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    // The format does not allow an empty cols element, so it is left out when no column is fitted;
    // mergeCells below is treated the same way.
    if (!widths.empty()) {
        xml += "<cols>";
        for (const auto& [col, w] : widths) {
            xml += "<col min=\"" + std::to_string(col + 1) + "\" max=\"" + std::to_string(col + 1) + "\" width=\"";
            WbNumber(xml, WbStoredWidth(w));
            xml += "\" customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    xml += "<sheetData>";
    std::string ref, text;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        size_t n = 0;
        const Cell* cells = table.RowCells(r, n);
        bool opened = false;
        const std::string rowNumber = std::to_string(r + 1);
        for (size_t i = 0; i < n; ++i) {
            const Cell& cell = cells[i];
            // Cells without content are passed over, and the row element is opened at the first
            // cell that has some, so a row without any leaves no markup. Rows keep their own
            // number, so such gaps do not shift later rows.
            if (!table.HasContent(cell)) continue;
            if (!opened) {
                xml += "<row r=\"" + rowNumber + "\">";
                opened = true;
            }
            ref.clear();
            WbColumnName(ref, cell.col);
            ref += rowNumber;
            if (const int64_t colour = table.FontColor(cell.col, r); colour >= 0) {
                const auto at = std::find(colours.begin(), colours.end(), static_cast<uint32_t>(colour));
                // This closes the r attribute's quote and leaves the one of s open for the code
                // below to close. For B3 with the second colour, ref becomes B3" s="2. The + 1
                // skips the default format.
                ref += "\" s=\"" + std::to_string(at - colours.begin() + 1);
            }
            if (CellTable::IsNumber(cell)) {
                xml += "<c r=\"" + ref + "\"><v>";
                WbNumber(xml, CellTable::Number(cell));
                xml += "</v></c>";
            } else {
                text = table.Text(cell);
                // Text that is not valid UTF-8 is taken as GBK, since the part is declared as
                // UTF-8.
                if (!winsys::IsValidUtf8(text)) text = winsys::GbkToUtf8(text);
                // Without xml:space="preserve" a reader may drop blanks at either end of the text.
                // The casts are needed because std::isspace is undefined for negative char values.
                const bool edges = !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                                   std::isspace(static_cast<unsigned char>(text.back())));
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t" + (edges ? " xml:space=\"preserve\">" : ">");
                WbEscaped(xml, text);
                xml += "</t></is></c>";
            }
        }
        if (opened) xml += "</row>";
    }
    xml += "</sheetData>";
    if (!table.Merged().empty()) {
        xml += "<mergeCells count=\"" + std::to_string(table.Merged().size()) + "\">";
        for (const MergedRange& m : table.Merged()) {
            xml += "<mergeCell ref=\"";
            WbColumnName(xml, static_cast<size_t>(m.col1));
            // Merged ranges are zero-based and include both corners: columns 0 to 2 and rows 0 to
            // 1 give "A1:C2".
            xml += std::to_string(m.row1 + 1) + ":";
            WbColumnName(xml, static_cast<size_t>(m.col2));
            xml += std::to_string(m.row2 + 1) + "\"/>";
        }
        xml += "</mergeCells>";
    }
    xml += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
           "</worksheet>";
    return xml;
}

struct WbZipCloser {
    void operator()(zip_t* z) const {
        // Discarding frees the archive without writing it, which is what the failure paths need; a
        // successful close must release the pointer first.
        if (z) zip_discard(z);
    }
};

// Adds a part that the zip reads from `data` when it is closed.
bool WbAddPart(zip_t* zip, const char* name, const char* data, size_t size) {
    // The final 0 leaves ownership of the bytes with the caller: libzip neither copies nor frees
    // them.
    zip_source_t* src = zip_source_buffer(zip, data, size, 0);
    if (!src) return false;
    zip_int64_t index = zip_file_add(zip, name, src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source belongs to the archive once it has been added; after a failed add it is still
        // ours to free.
        zip_source_free(src);
        return false;
    }
    return zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
}

}  // namespace

bool WriteWorkbook(const std::string& fileName, CellTable& table, const std::set<int>& autoFitColumns,
                   std::string& error) {
    error.clear();
    std::string path = winsys::ToNativePath(fileName);
    std::string tmp;
    // Being in the target's folder keeps the temporary on the same file system, which the rename
    // at the end relies on.
    int fd = winsys::CreateTemporaryBeside(path, tmp);
    if (fd < 0) {
        error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    ::close(fd);
    std::vector<std::pair<int, double>> widths;
    for (int c : autoFitColumns) {
        // Column numbers outside the table are ignored.
        if (c < 0 || c >= table.GetColCount()) continue;
        size_t widest = 0;
        for (int r = 0; r < table.GetRowCount(); ++r)
            if (const Cell* cell = table.Find(c, r)) widest = std::max(widest, winsys::GbkLength(table.Text(*cell)));
        // Two characters of room are added and the result is capped at 80: a widest text of 10
        // bytes gives 12, a column without cells gives 2.
        widths.emplace_back(c, std::min<double>(static_cast<double>(widest) + 2.0, 80.0));
    }
    // Distinct colours in the order they are first met, row by row. The search is linear, so its
    // cost grows with the number of different colours.
    std::vector<uint32_t> colours;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        size_t n = 0;
        const Cell* cells = table.RowCells(r, n);
        for (size_t i = 0; i < n; ++i)
            if (const int64_t colour = table.FontColor(cells[i].col, r);
                colour >= 0 && std::find(colours.begin(), colours.end(), uint32_t(colour)) == colours.end())
                colours.push_back(static_cast<uint32_t>(colour));
    }
    const std::string sheet = WbSheetXml(table, widths, colours);
    const std::string styles = WbStyles(colours);
    int zerr = 0;
    // The temporary is created private and empty; the zip replaces it whole.
    std::unique_ptr<zip_t, WbZipCloser> zip(zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr));
    bool ok = zip != nullptr;
    struct Part {
        const char* name;
        const char* data;
        size_t size;
    } parts[] = {
        {"[Content_Types].xml", kWbContentTypes, std::strlen(kWbContentTypes)},
        {"_rels/.rels", kWbRootRels, std::strlen(kWbRootRels)},
        {"xl/workbook.xml", kWbWorkbook, std::strlen(kWbWorkbook)},
        {"xl/_rels/workbook.xml.rels", kWbWorkbookRels, std::strlen(kWbWorkbookRels)},
        {"xl/styles.xml", styles.data(), styles.size()},
        {"xl/worksheets/sheet1.xml", sheet.data(), sheet.size()},
    };
    // The first failure stops further adding, and a null archive is not passed on.
    for (const auto& p : parts) ok = ok && WbAddPart(zip.get(), p.name, p.data, p.size);
    if (ok) {
        // The parts are read, compressed and written here, so most write errors show up at this
        // call. Success frees the handle, hence the release; after a failure it is still valid, so
        // its message can be read before it is discarded.
        ok = zip_close(zip.get()) == 0;
        if (ok) zip.release();
        else error = std::string("无法写入文件[") + fileName + "]：" + zip_strerror(zip.get());
    }
    if (!ok) {
        zip.reset();
        std::remove(tmp.c_str());
        // A more precise message from zip_close is kept.
        if (error.empty()) error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    // The rename replaces an existing target in one step, so until then the old file stays whole,
    // and a failure leaves it untouched.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "无法写入文件[" + fileName + "]。";
        return false;
    }
    return true;
}

}  // namespace sheetkit
