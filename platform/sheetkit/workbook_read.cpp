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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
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
    // Keeps the file's bytes, which libzip reads where they lie: one copy of
    // a file that may be up to kMaxPackageBytes.
    explicit XlsxPackage(std::string bytes) : bytes_(std::move(bytes)), packageBytes_(bytes_.size()) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &err);
        if (!src) return;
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
    std::string bytes_;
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

bool EndsWithText(const char* s, const char* tail) {
    size_t n = std::strlen(s), m = std::strlen(tail);
    return n >= m && std::strcmp(s + n - m, tail) == 0;
}

// Past this size a text is counted before it is parsed (XmlItemsBound); up
// to it the parser makes at most about 26 bytes of tree of each byte ("x<a/>"
// is a text and an element, 128 bytes, of five), 26 MB.
constexpr size_t kUncheckedXmlBytes = size_t(1) << 20;

// What the parser makes of a text, counted from above before it is parsed:
// an element or CDATA section for each "<" that opens no end tag, a text for
// each run of text after a ">", an attribute for each "=". Comments,
// declarations and instructions are skipped by the parser, and "<", ">" or
// "=" inside texts and values only count one too many.
uint64_t XmlItemsBound(const char* p, size_t n) {
    // A text before the first tag, and the attribute without "=" a failed
    // parse may stop at (its tree is kept).
    uint64_t items = 2;
    const char* const end = p + n;
    for (const char* q = p; q < end; ++q) {
        if (*q == '<') {
            if (q + 1 == end || q[1] != '/') ++items;
        } else if (*q == '=') {
            ++items;
        } else if (*q == '>') {
            const char* t = q + 1;
            while (t < end && (*t == ' ' || *t == '\t' || *t == '\r' || *t == '\n')) ++t;
            if (t < end && *t != '<') ++items;
        }
    }
    return items;
}

// Every XML text is parsed through these: a text that would make the parser
// build a tree past kMaxXmlItems is refused before it is parsed. (An empty
// shared-strings entry is five bytes of text and 96 of tree and string: the
// package's byte limit alone lets a few hundred kilobytes of file take
// gigabytes.)
void CheckXmlItems(const char* p, size_t n) {
    if (n > kUncheckedXmlBytes && XmlItemsBound(p, n) > kMaxXmlItems)
        throw WorkbookRefused(TooManyText("XML元素", kMaxXmlItems));
}

bool LoadXml(pugi::xml_document& doc, const char* p, size_t n, unsigned options = pugi::parse_default,
             pugi::xml_encoding encoding = pugi::encoding_auto) {
    CheckXmlItems(p, n);
    return static_cast<bool>(doc.load_buffer(p, n, options, encoding));
}

bool LoadXmlInPlace(pugi::xml_document& doc, char* p, size_t n) {
    CheckXmlItems(p, n);
    return static_cast<bool>(doc.load_buffer_inplace(p, n));
}

// A part's relationships, looked up where they were parsed: a crafted part
// may hold millions of them, and the reader needs three.
class XlsxRels {
public:
    XlsxRels(XlsxPackage& pkg, const std::string& part) {
        if (pkg.Read(XlsxRelsName(part), xml_) && !LoadXmlInPlace(doc_, xml_.data(), xml_.size())) doc_.reset();
    }
    // The target of the last relationship whose type ends in tail, or
    // whose id is id.
    std::optional<std::string> TargetOfType(const char* tail) const {
        std::optional<std::string> target;
        for (auto r : doc_.document_element().children())
            if (EndsWithText(r.attribute("Type").as_string(), tail)) target = r.attribute("Target").as_string();
        return target;
    }
    std::optional<std::string> TargetOfId(const char* id) const {
        std::optional<std::string> target;
        for (auto r : doc_.document_element().children())
            if (std::strcmp(r.attribute("Id").as_string(), id) == 0) target = r.attribute("Target").as_string();
        return target;
    }

private:
    std::string xml_;   // the document's text, parsed where it lies
    pugi::xml_document doc_;
};

// The local name of an element or attribute ("x:c" gives "c").
const char* XlsxLocal(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Text of a string item: its <t> pieces and those of its runs (<r><t>),
// phonetic runs left out. Runs hold no runs, so nothing deeper is looked
// into, however deep a crafted file nests its elements.
void XlsxText(pugi::xml_node node, std::string& out) {
    auto addTexts = [&out](pugi::xml_node parent) {
        for (auto t : parent.children())
            if (std::strcmp(XlsxLocal(t.name()), "t") == 0) out += t.text().as_string();
    };
    addTexts(node);
    for (auto r : node.children())
        if (std::strcmp(XlsxLocal(r.name()), "r") == 0) addTexts(r);
}

pugi::xml_node XlsxChild(pugi::xml_node node, const char* local) {
    for (auto c : node.children())
        if (std::strcmp(XlsxLocal(c.name()), local) == 0) return c;
    return {};
}

// A row number as the file writes it, 1 for the first row. Past 64 bits
// only its digits tell it; a refusal then names the row by them.
struct XlsxRowNo {
    uint64_t number = 0;   // 0: no number given
    bool past64 = false;
    std::string_view digits;   // given digits without leading zeros, when past64
};
constexpr XlsxRowNo kFirstRow{1, false, {}};

// Digits as a row number; number 0 when text is empty, holds anything
// else, or is 0.
XlsxRowNo XlsxRowDigits(std::string_view text) {
    XlsxRowNo r;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return r;
    const size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) return r;
    for (char c : text.substr(first)) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (r.number > (UINT64_MAX - d) / 10) {
            r.past64 = true;
            r.digits = text.substr(first);
            break;
        }
        r.number = r.number * 10 + d;
    }
    return r;
}

// The row after r, for a row that gives no number.
XlsxRowNo XlsxNextRow(const XlsxRowNo& r) {
    XlsxRowNo next;
    if (r.past64 || r.number == UINT64_MAX) next.past64 = true;   // no digits to count on from
    else next.number = r.number + 1;
    return next;
}

// "B12" as column 1, row 12; false without a usable reference. A column
// past the sheet limits stays past them (it is refused when written) and
// never overflows.
bool XlsxCellRef(const char* ref, long& col, XlsxRowNo& row) {
    long c = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) c = std::min(c * 26 + (*p - 'A' + 1), kMaxSheetCols + 1);
    const XlsxRowNo r = XlsxRowDigits(p);
    if (c < 1 || (!r.number && !r.past64)) return false;
    col = c - 1;
    row = r;
    return true;
}

// The table row of a cell that is written: a row past the sheet limits is
// refused with the number the file gives it, or as damaged when the file
// only counts on past 64 bits.
long XlsxTableRow(const XlsxRowNo& r) {
    if (!r.past64 && r.number <= static_cast<uint64_t>(kMaxSheetRows)) return static_cast<long>(r.number) - 1;
    if (r.past64 && r.digits.empty()) throw WorkbookRefused(kBrokenWorkbookText);
    throw WorkbookRefused(RowPastLimitText(r.past64 ? std::string(r.digits) : std::to_string(r.number)));
}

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

// The items of a part (a sheet's rows in its sheetData, the entries of the
// shared strings in their sst), in order, to onItem. A part's document is
// several times the size of its text (a 10,000-row sheet of 4.8 MB makes
// 22 MB of nodes), and memory the system hands out afresh is the larger
// part of reading it. So the items are parsed a run at a time, about 32 KB
// of text each, into one document whose memory the next run reuses.
//
// That holds for a part written plainly: UTF-8, no comments, CDATA,
// declarations or instructions past the first line, and items whose start
// tags split the text between them. False for any other part, maybe after
// some items were handed on: the caller then starts again and parses it
// whole.
template <class OnItem>
bool ForEachItemInRuns(const std::string& xml, const std::string& container, const std::string& item,
                       OnItem&& onItem) {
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
    // The container's start tag, maybe with a prefix ("<p:sheetData>") and
    // attributes.
    size_t at = xml.find(container, start);
    if (at == std::string::npos) return false;
    auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':';
    };
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t lt = at;
    while (lt > start && nameChar(xml[lt - 1])) --lt;
    if (lt == start || xml[lt - 1] != '<') return false;
    const std::string prefix = xml.substr(lt, at - lt);  // "" or "p:"
    if (!prefix.empty() && (prefix.back() != ':' || prefix.find(':') != prefix.size() - 1)) return false;
    size_t body = at + container.size();
    if (xml.compare(body, 2, "/>") == 0) return true;  // no items
    if (body < xml.size() && space(xml[body])) {
        // Attributes: the tag ends at the first ">" outside their values.
        for (char quote = 0; body < xml.size() && (quote || xml[body] != '>'); ++body)
            if (quote ? xml[body] == quote : (xml[body] == '"' || xml[body] == '\'')) quote = quote ? 0 : xml[body];
        if (body >= xml.size() || xml[body - 1] == '/') return false;
    }
    if (body >= xml.size() || xml[body] != '>') return false;
    ++body;
    // Looked for from the end, where it is (a search from the start stops
    // at every tag); the parse of the text around the items and of each run
    // of items fails for a part that had another before it.
    const size_t bodyEnd = xml.rfind("</" + prefix + container + ">");
    if (bodyEnd == std::string::npos || bodyEnd < body) return false;
    // The part around its items must parse as the whole would.
    pugi::xml_document doc;
    const std::string outer = xml.substr(0, body) + xml.substr(bodyEnd);
    if (!LoadXml(doc, outer.data(), outer.size())) return false;
    const std::string itemStart = "<" + prefix + item;
    constexpr size_t kRun = 32 << 10;
    for (size_t from = body; from < bodyEnd;) {
        // Cut before the first item that starts past the run's size ("<si"
        // followed by ">", "/" or a space: not "<sis").
        size_t cut = from + kRun >= bodyEnd ? bodyEnd : xml.find(itemStart, from + kRun);
        while (cut < bodyEnd) {
            const char next = xml[cut + itemStart.size()];
            if (next == '>' || next == '/' || space(next)) break;
            cut = xml.find(itemStart, cut + 1);
        }
        if (cut > bodyEnd) cut = bodyEnd;
        // Copied, not parsed in place: the text stays whole for the caller.
        if (!LoadXml(doc, xml.data() + from, cut - from, pugi::parse_default | pugi::parse_fragment,
                     pugi::encoding_utf8))
            return false;
        for (auto node : doc.children()) onItem(node);
        from = cut;
    }
    return true;
}

bool ReadXlsx(std::string bytes, CellTable& table, std::string& error) {
    const char* broken = kBrokenWorkbookText;
    XlsxPackage pkg(std::move(bytes));
    if (!pkg.IsOpen()) {
        error = broken;
        return false;
    }
    // The workbook part, its first sheet, shared strings and styles.
    std::string workbook = "xl/workbook.xml";
    if (auto target = XlsxRels(pkg, "").TargetOfType("/officeDocument")) workbook = XlsxPartName("", *target);
    // One document at a time: the workbook's, then its relationships'.
    std::string xml;
    std::vector<std::string> sheetIds;   // the first sheet's relationship ids
    {
        pugi::xml_document wb;
        if (!pkg.Read(workbook, xml) || !LoadXmlInPlace(wb, xml.data(), xml.size())) {
            error = broken;
            return false;
        }
        for (auto sh : XlsxChild(wb.document_element(), "sheets").children()) {
            for (auto a : sh.attributes())
                if (std::strcmp(XlsxLocal(a.name()), "id") == 0 && std::strchr(a.name(), ':') != nullptr)
                    sheetIds.emplace_back(a.as_string());
            break;
        }
    }
    std::string sheetPart, stringsPart, stylesPart;
    {
        const XlsxRels rels(pkg, workbook);
        const std::string folder = XlsxFolder(workbook);
        for (auto& id : sheetIds)
            if (auto target = rels.TargetOfId(id.c_str())) sheetPart = XlsxPartName(folder, *target);
        if (auto target = rels.TargetOfType("/sharedStrings")) stringsPart = XlsxPartName(folder, *target);
        if (auto target = rels.TargetOfType("/styles")) stylesPart = XlsxPartName(folder, *target);
    }
    if (sheetPart.empty()) {
        error = broken;
        return false;
    }

    // Each entry holds a string, however little text it has: counted.
    std::vector<std::string> strings;
    auto onString = [&](pugi::xml_node si) {
        if (std::strcmp(XlsxLocal(si.name()), "si") != 0) return;
        if (strings.size() >= kMaxSharedStrings) throw WorkbookRefused(TooManyText("共享文本", kMaxSharedStrings));
        strings.emplace_back();
        XlsxText(si, strings.back());
    };
    if (!stringsPart.empty() && pkg.Read(stringsPart, xml) && !ForEachItemInRuns(xml, "sst", "si", onString)) {
        strings.clear();
        pugi::xml_document doc;
        if (LoadXmlInPlace(doc, xml.data(), xml.size()))
            for (auto si : doc.document_element().children()) onString(si);
    }
    // The date kind of each cell format (CodeKind).
    std::vector<int> xfKinds;
    pugi::xml_document styles;
    if (!stylesPart.empty() && pkg.Read(stylesPart, xml) && LoadXmlInPlace(styles, xml.data(), xml.size())) {
        std::map<long, int> codeKinds;
        for (auto f : XlsxChild(styles.document_element(), "numFmts").children())
            codeKinds[f.attribute("numFmtId").as_int()] = CodeKind(f.attribute("formatCode").as_string());
        for (auto xf : XlsxChild(styles.document_element(), "cellXfs").children()) {
            long id = xf.attribute("numFmtId").as_int();
            auto it = codeKinds.find(id);
            xfKinds.push_back(it != codeKinds.end() ? it->second : BuiltinKind(static_cast<size_t>(id)));
        }
    }
    styles.reset();

    if (!pkg.Read(sheetPart, xml)) {
        error = broken;
        return false;
    }
    std::optional<TableFill> fill(std::in_place, table);
    XlsxRowNo nextRow = kFirstRow;
    auto onRow = [&](pugi::xml_node row) {
        XlsxRowNo r = XlsxRowDigits(row.attribute("r").as_string());
        if (!r.number && !r.past64) r = nextRow;
        nextRow = XlsxNextRow(r);
        long nextCol = 0;
        for (auto c : row.children()) {
            long col = nextCol;
            XlsxRowNo at = r;
            if (auto ref = c.attribute("r"); ref && !XlsxCellRef(ref.as_string(), col, at)) col = nextCol, at = r;
            nextCol = col + 1;
            std::string t = c.attribute("t").as_string();
            auto v = XlsxChild(c, "v");
            if (t == "inlineStr") {
                std::string text;
                XlsxText(XlsxChild(c, "is"), text);
                fill->Text(col, XlsxTableRow(at), text);
            } else if (t == "s") {
                size_t i = static_cast<size_t>(v.text().as_ullong(~0ull));
                fill->Text(col, XlsxTableRow(at), i < strings.size() ? strings[i] : std::string());
            } else if (t == "b") {
                fill->Text(col, XlsxTableRow(at), v.text().as_int() ? "TRUE" : "FALSE");
            } else if (t == "str" || t == "e" || t == "d") {
                std::string text = v.text().as_string();
                if (t == "d") text = winsys::ReplaceAll(text.substr(0, 19), "T", " ");
                fill->Text(col, XlsxTableRow(at), text);
            } else if (v) {
                const long rr = XlsxTableRow(at);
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
    if (ForEachItemInRuns(xml, "sheetData", "row", onRow)) return true;
    // Any other sheet is read again from its first row, parsed whole where
    // it lies rather than copied first; xml outlives the document and is
    // not touched again.
    table.Clear();
    fill.emplace(table);
    nextRow = kFirstRow;
    pugi::xml_document sheet;
    if (!LoadXmlInPlace(sheet, xml.data(), xml.size())) {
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
            ok = ReadXlsx(std::move(bytes), table, error);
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
