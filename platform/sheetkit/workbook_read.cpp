// Reading workbooks into a cell table: .xlsx as its package's XML parts
// (libzip and pugixml: cell values, shared and inline strings, and the number
// formats that mark dates), .xls through the reader program (xls_read.h);
// both within the limits of table_fill.h. Dates become "yyyy-MM-dd" texts.
#include "platform/sheetkit/workbook_read.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/sheetkit/table_fill.h"
#include "platform/sheetkit/xls_read.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace sheetkit {

namespace {

// 0 number, 1 date, 2 date and time, 3 time of day.
int CodeKind(std::string_view code) {
    bool date = false, time = false, quoted = false, bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\') ++i;
        else if (c == '[') bracket = true;
        else if (c == ']') bracket = false;
        else if (bracket) continue;
        else if (c == 'y' || c == 'Y' || c == 'd' || c == 'D') date = true;
        else if (c == 'h' || c == 'H' || c == 's' || c == 'S') time = true;
        else if (c == 'm' || c == 'M') {
            // "m" between hours and seconds is minutes, else months.
        }
    }
    if (date && time) return 2;
    if (date) return 1;
    if (time) return 3;
    return 0;
}

int BuiltinKind(size_t id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return 1;
    if (id == 22) return 2;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return 3;
    return 0;
}

constexpr double kLastDateSerial = 2958466;   // the day after 9999-12-31

// Day number from 30 December 1899 (the 1900 system's serial) as a date.
void SerialToDate(double serial, int& y, int& m, int& d) {
    long days = static_cast<long>(std::floor(serial));
    // Civil-from-days on the epoch 1899-12-30.
    long z = days - 25569 + 719468;   // days since 1970-01-01, shifted to 0000-03-01
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long yy = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

std::string DateText(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string TimeText(double fraction) {
    long secs = std::lround((fraction - std::floor(fraction)) * 86400.0);
    if (secs >= 86400) secs = 86399;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
}

std::string SerialText(double serial, int kind) {
    int y, m, d;
    SerialToDate(serial, y, m, d);
    if (kind == 3) return TimeText(serial);
    std::string s = DateText(y, m, d);
    if (kind == 2 && serial != std::floor(serial)) s += " " + TimeText(serial);
    return s;
}

// A workbook package (zip) read into memory parts.
class XlsxPackage {
public:
    explicit XlsxPackage(const std::string& bytes) : packageBytes_(bytes.size()) {
        zip_error_t err;
        zip_error_init(&err);
        // libzip owns the buffer it reads from: hand it a copy.
        void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
        if (!copy) return;
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* src = zip_source_buffer_create(copy, bytes.size(), 1, &err);
        if (!src) {
            std::free(copy);
            return;
        }
        zip_ = zip_open_from_source(src, ZIP_RDONLY, &err);
        if (!zip_) zip_source_free(src);
    }
    ~XlsxPackage() {
        if (zip_) zip_discard(zip_);
    }
    bool IsOpen() const { return zip_ != nullptr; }
    // The part's bytes; false when the package has no such part or it
    // cannot be unpacked. Throws WorkbookRefused once the parts read pass
    // the package's limit, by their declared sizes before anything is
    // allocated for them.
    bool Read(const std::string& name, std::string& out) {
        out.clear();
        zip_stat_t st;
        if (!zip_ || zip_stat(zip_, name.c_str(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
        if (st.size > kMaxPackageBytes - read_) throw WorkbookRefused(TooLargeText(kMaxPackageBytes));
        zip_file_t* f = zip_fopen(zip_, name.c_str(), ZIP_FL_NOCASE);
        if (!f) return false;
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(f, zip_fclose);
        // Room for the declared size at once, as far as the package could
        // hold it (deflate packs at most about 1,032 to 1): a part grown by
        // doubling touches twice its memory, and fresh memory is dear. Read
        // piece by piece: a declared size that the data does not fill costs
        // no more than that room.
        out.reserve(static_cast<size_t>(std::min<uint64_t>(st.size, packageBytes_ * 1032 + (1 << 16))));
        char chunk[1 << 16];
        while (out.size() < st.size) {
            zip_uint64_t want = std::min<zip_uint64_t>(sizeof chunk, st.size - out.size());
            zip_int64_t got = zip_fread(f, chunk, want);
            if (got <= 0) return false;
            out.append(chunk, static_cast<size_t>(got));
        }
        read_ += out.size();
        return true;
    }

private:
    zip_t* zip_ = nullptr;
    uint64_t packageBytes_ = 0;
    uint64_t read_ = 0;
};

// A relationship target as a part name: absolute ("/xl/…") from the root,
// else relative to the folder of the part that owns the relationships.
std::string XlsxPartName(const std::string& folder, std::string target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string base = folder;
    while (target.compare(0, 3, "../") == 0) {
        target.erase(0, 3);
        auto slash = base.rfind('/');
        base = slash == std::string::npos ? std::string() : base.substr(0, slash);
    }
    return base.empty() ? target : base + "/" + target;
}

std::string XlsxFolder(const std::string& part) {
    auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

std::string XlsxRelsName(const std::string& part) {
    std::string folder = XlsxFolder(part);
    std::string file = part.substr(folder.empty() ? 0 : folder.size() + 1);
    return (folder.empty() ? std::string() : folder + "/") + "_rels/" + file + ".rels";
}

struct XlsxRel {
    std::string type, target;
};

std::map<std::string, XlsxRel> XlsxRels(XlsxPackage& pkg, const std::string& part) {
    std::map<std::string, XlsxRel> out;
    std::string xml;
    if (!pkg.Read(XlsxRelsName(part), xml)) return out;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return out;
    for (auto r : doc.document_element().children())
        out[r.attribute("Id").as_string()] = {r.attribute("Type").as_string(), r.attribute("Target").as_string()};
    return out;
}

bool EndsWithText(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The local name of an element or attribute ("x:c" gives "c").
const char* XlsxLocal(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Text of a string item: its <t> pieces, phonetic runs left out.
void XlsxText(pugi::xml_node node, std::string& out) {
    for (auto c : node.children()) {
        const char* n = XlsxLocal(c.name());
        if (std::strcmp(n, "t") == 0) out += c.text().as_string();
        else if (std::strcmp(n, "r") == 0) XlsxText(c, out);
    }
}

pugi::xml_node XlsxChild(pugi::xml_node node, const char* local) {
    for (auto c : node.children())
        if (std::strcmp(XlsxLocal(c.name()), local) == 0) return c;
    return {};
}

// "B12" as column 1, row 11; false without a usable reference. A number
// past the sheet limits stays past them (it is refused when written) and
// never overflows.
bool XlsxCellRef(const char* ref, long& col, long& row) {
    long c = 0, r = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) c = std::min(c * 26 + (*p - 'A' + 1), kMaxSheetCols + 1);
    for (; *p >= '0' && *p <= '9'; ++p) r = std::min(r * 10 + (*p - '0'), kMaxSheetRows + 1);
    if (*p || c < 1 || r < 1) return false;
    col = c - 1;
    row = r - 1;
    return true;
}

// A row's "r" number less one; -1 when absent or not a positive number.
long XlsxRowNumber(pugi::xml_node row) {
    const char* p = row.attribute("r").as_string();
    long r = 0;
    for (; *p >= '0' && *p <= '9'; ++p) r = std::min(r * 10 + (*p - '0'), kMaxSheetRows + 1);
    return *p || r < 1 ? -1 : r - 1;
}

// The rows of a sheet part, in order, to onRow. A sheet's document is
// several times the size of its text (a 10,000-row sheet of 4.8 MB makes
// 22 MB of nodes), and memory the system hands out afresh is the larger
// part of reading it. So the rows are parsed a run at a time, about 32 KB
// of text each, into one document whose memory the next run reuses.
//
// That holds for a sheet written plainly: UTF-8, no comments, CDATA,
// declarations or instructions past the first line, a bare sheetData tag,
// and rows whose end tags split the text between rows. False for any other
// sheet, maybe after some rows were handed on: the caller then starts again
// and parses it whole.
// Whether "<" followed by mark occurs at or after start. Found through the
// rare second character: a search for "<!" stops at every tag of a sheet of
// several megabytes.
bool HasMarkupFrom(const std::string& xml, size_t start, char mark) {
    const char* const begin = xml.data();
    const char* const end = begin + xml.size();
    for (const char* p = begin + std::min(start + 1, xml.size()); p < end;) {
        const void* hit = std::memchr(p, mark, static_cast<size_t>(end - p));
        if (!hit) return false;
        const char* at = static_cast<const char*>(hit);
        if (at[-1] == '<') return true;
        p = at + 1;
    }
    return false;
}

template <class OnRow>
bool ForEachSheetRowInRuns(const std::string& xml, OnRow&& onRow) {
    size_t start = xml.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (HasMarkupFrom(xml, start, '!')) return false;
    if (xml.compare(start, 5, "<?xml") == 0) {
        const size_t end = xml.find("?>", start);
        if (end == std::string::npos) return false;
        const std::string declaration = winsys::AsciiLower(xml.substr(start, end - start));
        const size_t enc = declaration.find("encoding");
        if (enc != std::string::npos && declaration.find("utf-8", enc) == std::string::npos) return false;
        start = end + 2;
    }
    if (HasMarkupFrom(xml, start, '?')) return false;
    // <sheetData> or <p:sheetData>, without attributes.
    size_t at = xml.find("sheetData", start);
    if (at == std::string::npos) return false;
    auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':';
    };
    size_t lt = at;
    while (lt > start && nameChar(xml[lt - 1])) --lt;
    if (lt == start || xml[lt - 1] != '<') return false;
    const std::string prefix = xml.substr(lt, at - lt);  // "" or "p:"
    if (!prefix.empty() && (prefix.back() != ':' || prefix.find(':') != prefix.size() - 1)) return false;
    size_t body = at + 9;
    if (xml.compare(body, 2, "/>") == 0) return true;  // no rows
    if (body >= xml.size() || xml[body] != '>') return false;
    ++body;
    // Looked for from the end, where it is (a search from the start stops
    // at every tag); the parse of the text around the rows and of each run
    // of rows fails for a sheet that had another before it.
    const size_t bodyEnd = xml.rfind("</" + prefix + "sheetData>");
    if (bodyEnd == std::string::npos || bodyEnd < body) return false;
    // The sheet around its rows must parse as the whole would.
    pugi::xml_document doc;
    const std::string outer = xml.substr(0, body) + xml.substr(bodyEnd);
    if (!doc.load_buffer(outer.data(), outer.size())) return false;
    const std::string rowEnd = "</" + prefix + "row>";
    constexpr size_t kRun = 32 << 10;
    for (size_t from = body; from < bodyEnd;) {
        size_t cut = from + kRun >= bodyEnd ? bodyEnd : xml.find(rowEnd, from + kRun);
        cut = cut == std::string::npos || cut >= bodyEnd ? bodyEnd : cut + rowEnd.size();
        // Copied, not parsed in place: the text stays whole for the caller.
        if (!doc.load_buffer(xml.data() + from, cut - from, pugi::parse_default | pugi::parse_fragment,
                             pugi::encoding_utf8))
            return false;
        for (auto row : doc.children()) onRow(row);
        from = cut;
    }
    return true;
}

bool ReadXlsx(const std::string& bytes, CellTable& table, std::string& error) {
    const char* broken = kBrokenWorkbookText;
    XlsxPackage pkg(bytes);
    if (!pkg.IsOpen()) {
        error = broken;
        return false;
    }
    // The workbook part, its first sheet, shared strings and styles.
    std::string workbook = "xl/workbook.xml";
    for (auto& [id, rel] : XlsxRels(pkg, ""))
        if (EndsWithText(rel.type, "/officeDocument")) workbook = XlsxPartName("", rel.target);
    std::string xml;
    pugi::xml_document wb;
    if (!pkg.Read(workbook, xml) || !wb.load_buffer(xml.data(), xml.size())) {
        error = broken;
        return false;
    }
    auto rels = XlsxRels(pkg, workbook);
    std::string folder = XlsxFolder(workbook);
    std::string sheetPart, stringsPart, stylesPart;
    auto sheets = XlsxChild(wb.document_element(), "sheets");
    for (auto sh : sheets.children()) {
        for (auto a : sh.attributes()) {
            if (std::strcmp(XlsxLocal(a.name()), "id") != 0 || std::strchr(a.name(), ':') == nullptr) continue;
            auto it = rels.find(a.as_string());
            if (it != rels.end()) sheetPart = XlsxPartName(folder, it->second.target);
        }
        break;
    }
    for (auto& [id, rel] : rels) {
        if (EndsWithText(rel.type, "/sharedStrings")) stringsPart = XlsxPartName(folder, rel.target);
        else if (EndsWithText(rel.type, "/styles")) stylesPart = XlsxPartName(folder, rel.target);
    }
    if (sheetPart.empty()) {
        error = broken;
        return false;
    }

    std::vector<std::string> strings;
    pugi::xml_document doc;
    if (!stringsPart.empty() && pkg.Read(stringsPart, xml) && doc.load_buffer(xml.data(), xml.size())) {
        for (auto si : doc.document_element().children()) {
            std::string text;
            XlsxText(si, text);
            strings.push_back(std::move(text));
        }
    }
    // The date kind of each cell format (CodeKind).
    std::vector<int> xfKinds;
    if (!stylesPart.empty() && pkg.Read(stylesPart, xml) && doc.load_buffer(xml.data(), xml.size())) {
        std::map<long, std::string> codes;
        for (auto f : XlsxChild(doc.document_element(), "numFmts").children())
            codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").as_string();
        for (auto xf : XlsxChild(doc.document_element(), "cellXfs").children()) {
            long id = xf.attribute("numFmtId").as_int();
            auto it = codes.find(id);
            xfKinds.push_back(it != codes.end() ? CodeKind(it->second) : BuiltinKind(static_cast<size_t>(id)));
        }
    }

    if (!pkg.Read(sheetPart, xml)) {
        error = broken;
        return false;
    }
    std::optional<TableFill> fill(std::in_place, table);
    long nextRow = 0;
    auto onRow = [&](pugi::xml_node row) {
        long r = XlsxRowNumber(row);
        if (r < 0) r = nextRow;
        nextRow = r + 1;
        long nextCol = 0;
        for (auto c : row.children()) {
            long col = nextCol, rr = r;
            if (auto ref = c.attribute("r"); ref && !XlsxCellRef(ref.as_string(), col, rr)) col = nextCol, rr = r;
            nextCol = col + 1;
            std::string t = c.attribute("t").as_string();
            auto v = XlsxChild(c, "v");
            if (t == "inlineStr") {
                std::string text;
                XlsxText(XlsxChild(c, "is"), text);
                fill->Text(col, rr, text);
            } else if (t == "s") {
                size_t i = static_cast<size_t>(v.text().as_ullong(~0ull));
                fill->Text(col, rr, i < strings.size() ? strings[i] : std::string());
            } else if (t == "b") {
                fill->Text(col, rr, v.text().as_int() ? "TRUE" : "FALSE");
            } else if (t == "str" || t == "e" || t == "d") {
                std::string text = v.text().as_string();
                if (t == "d") text = winsys::ReplaceAll(text.substr(0, 19), "T", " ");
                fill->Text(col, rr, text);
            } else if (v) {
                double d = 0;
                if (!winsys::TryStrToFloat(v.text().as_string(), d)) {
                    fill->Text(col, rr, v.text().as_string());
                    continue;
                }
                size_t xf = static_cast<size_t>(c.attribute("s").as_uint(0));
                int kind = xf < xfKinds.size() ? xfKinds[xf] : 0;
                // Serials past 9999-12-31 (or before the epoch) are no date
                // any spreadsheet program shows; they stay numbers.
                if (kind && d >= 0 && d < kLastDateSerial) fill->Text(col, rr, SerialText(d, kind));
                else fill->Number(col, rr, d);
            }
        }
    };
    if (ForEachSheetRowInRuns(xml, onRow)) return true;
    // Any other sheet is read again from its first row, parsed whole where
    // it lies rather than copied first; xml outlives the document and is
    // not touched again.
    table.Clear();
    fill.emplace(table);
    nextRow = 0;
    pugi::xml_document sheet;
    if (!sheet.load_buffer_inplace(xml.data(), xml.size())) {
        error = broken;
        return false;
    }
    for (auto row : XlsxChild(sheet.document_element(), "sheetData").children()) onRow(row);
    return true;
}

}  // namespace

bool ReadWorkbook(const std::string& fileName, CellTable& table, std::string& error) {
    table.Clear();
    error.clear();
    std::string path = winsys::ToNativePath(fileName);
    std::string ext = winsys::AsciiLower(winsys::ExtractFileName(path));
    auto dot = ext.rfind('.');
    ext = dot == std::string::npos ? std::string() : ext.substr(dot);
    if (ext == ".et" || ext == ".ett") {
        error = "不支持.et格式的表格文件，请在表格程序中另存为.xlsx或.xls格式后再操作。";
        return false;
    }
    // The kind comes from the first bytes, whatever the file is named.
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path)) {
        error = "无法读取文件[" + fileName + "]。";
        return false;
    }
    char head[8] = {};
    in.read(head, sizeof head);
    const std::string_view magic(head, static_cast<size_t>(in.gcount()));
    in.close();
    try {
        bool ok = false;
        if (magic.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
            std::error_code ec;
            auto size = std::filesystem::file_size(path, ec);
            std::string bytes;
            if (!ec && size > kMaxPackageBytes) throw WorkbookRefused(TooLargeText(kMaxPackageBytes));
            if (ec || !winsys::ReadFileBytes(path, bytes)) {
                error = "无法读取文件[" + fileName + "]。";
                return false;
            }
            ok = ReadXlsx(bytes, table, error);
        } else if (magic == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
            ok = ReadXls(path, table, error);
        } else {
            error = "不支持该格式的表格文件，请使用.xlsx或.xls格式。";
        }
        if (!ok) table.Clear();
        return ok;
    } catch (const WorkbookRefused& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = TooLargeText(kMaxTableBytes);
    }
    table.Clear();
    return false;
}

}  // namespace sheetkit
