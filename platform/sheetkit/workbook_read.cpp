// Reading workbooks into a cell table: .xlsx as its package's XML parts,
// each parsed as it unpacks (libzip and expat: cell values, shared and
// inline strings, and the number formats that mark dates), so that only the
// cells kept stay; .xls through the reader program (xls_read.h); both within
// the limits of table_fill.h. Dates read as "yyyy-MM-dd" texts.
#include "platform/sheetkit/workbook_read.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <expat.h>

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

// A row number as the file writes it, 1 for the first row. Past 64 bits
// only its digits tell it; a refusal then names the row by them.
struct XlsxRowNo {
    uint64_t number = 0;   // 0: no number given
    bool past64 = false;
    std::string digits;   // given digits without leading zeros, when past64
};
const XlsxRowNo kFirstRow{1, false, {}};

// Digits as a row number; number 0 when text is empty, holds anything
// else, or is 0.
XlsxRowNo XlsxRowDigits(const char* attr) {
    XlsxRowNo r;
    const std::string_view text(attr ? attr : "");
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return r;
    const size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) return r;
    for (char c : text.substr(first)) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (r.number > (UINT64_MAX - d) / 10) {
            r.past64 = true;
            r.digits = std::string(text.substr(first));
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
    throw WorkbookRefused(RowPastLimitText(r.past64 ? r.digits : std::to_string(r.number)));
}

// The XML parser's allocations, counted for the thread that parses (expat's
// memory functions take no context; one part is parsed at a time): past
// kMaxXmlParserBytes an allocation fails and the parse stops.
thread_local uint64_t t_parserBytes = 0;
constexpr size_t kAllocHead = 16;   // the size, kept before the block

void* ParserMalloc(size_t n) {
    if (n > kMaxXmlParserBytes || t_parserBytes + n > kMaxXmlParserBytes) return nullptr;
    auto* p = static_cast<char*>(std::malloc(n + kAllocHead));
    if (!p) return nullptr;
    std::memcpy(p, &n, sizeof n);
    t_parserBytes += n;
    return p + kAllocHead;
}

void ParserFree(void* block) {
    if (!block) return;
    char* p = static_cast<char*>(block) - kAllocHead;
    size_t n;
    std::memcpy(&n, p, sizeof n);
    t_parserBytes -= n;
    std::free(p);
}

void* ParserRealloc(void* block, size_t n) {
    if (!block) return ParserMalloc(n);
    char* p = static_cast<char*>(block) - kAllocHead;
    size_t old;
    std::memcpy(&old, p, sizeof old);
    if (n > old && (n > kMaxXmlParserBytes || t_parserBytes + (n - old) > kMaxXmlParserBytes)) return nullptr;
    auto* grown = static_cast<char*>(std::realloc(p, n + kAllocHead));
    if (!grown) return nullptr;
    std::memcpy(grown, &n, sizeof n);
    t_parserBytes = t_parserBytes - old + n;
    return grown + kAllocHead;
}

const XML_Memory_Handling_Suite kParserMemory = {ParserMalloc, ParserRealloc, ParserFree};

// The local name of an element or attribute ("x:c" gives "c").
const char* XlsxLocal(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool LocalIs(const char* name, const char* local) { return std::strcmp(XlsxLocal(name), local) == 0; }

// An attribute's value by its exact name; null when the element has none.
const char* Attr(const char** attrs, const char* name) {
    for (const char** a = attrs; *a; a += 2)
        if (std::strcmp(a[0], name) == 0) return a[1];
    return nullptr;
}

// A whole number as the tree parsers read one: blanks before it, a sign, a
// "0x" for hexadecimal digits, then its digits up to the first other
// character; `absent` for a text without digits.
uint64_t XmlInteger(std::string_view s, uint64_t absent) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int base = 10;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
    uint64_t v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        int d = s[i] >= '0' && s[i] <= '9' ? s[i] - '0'
                : base == 16 && s[i] >= 'a' && s[i] <= 'f' ? s[i] - 'a' + 10
                : base == 16 && s[i] >= 'A' && s[i] <= 'F' ? s[i] - 'A' + 10
                : -1;
        if (d < 0) break;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        any = true;
    }
    if (!any) return absent;
    return negative ? ~v + 1 : v;
}

// What a part's parse hands on: elements as they open (with their
// attributes, name and value in turn, null-ended) and close, and the text of
// each text node whole.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void Start(const char* name, const char** attrs) = 0;
    virtual void End(const char* name) = 0;
    // Whether the text now is wanted (gathered and handed to Text).
    virtual bool Wants() const = 0;
    virtual void Text(std::string_view text) = 0;
    // A text node being gathered has grown to `bytes`.
    virtual void Growing(size_t bytes) { (void)bytes; }
};

// One part parsed as it unpacks, with expat under the parser's memory
// limit and without a document type (so no entity of the file's own is
// ever expanded). A text node that is blanks only is no text, as the tree
// parsers have it.
class XmlStream {
public:
    explicit XmlStream(XmlHandler& h) : h_(h) {
        parser_ = XML_ParserCreate_MM(nullptr, &kParserMemory, nullptr);
        if (!parser_) return;
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlStream::OnStart, &XmlStream::OnEnd);
        XML_SetCharacterDataHandler(parser_, &XmlStream::OnChars);
        XML_SetStartDoctypeDeclHandler(parser_, &XmlStream::OnDoctype);
    }
    ~XmlStream() {
        if (parser_) XML_ParserFree(parser_);
    }
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // False once the text cannot be a well-formed document; throws what a
    // handler threw, and WorkbookRefused past the parser's memory.
    bool Feed(const char* p, size_t n, bool last) {
        if (!parser_ || failed_) return false;
        if (XML_Parse(parser_, p, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) failed_ = true;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        if (failed_ && XML_GetErrorCode(parser_) == XML_ERROR_NO_MEMORY)
            throw WorkbookRefused(TooLargeText(kMaxXmlParserBytes));
        return !failed_;
    }

private:
    template <class F>
    void Guard(F&& f) {
        if (error_) return;
        try {
            f();
        } catch (...) {
            error_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
        }
    }
    void Flush() {
        if (!text_.empty()) {
            bool blank = true;
            for (char c : text_)
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                    blank = false;
                    break;
                }
            if (!blank) h_.Text(text_);
            text_.clear();
        }
    }
    static void OnStart(void* self, const XML_Char* name, const XML_Char** attrs) {
        auto* s = static_cast<XmlStream*>(self);
        s->Guard([&] {
            s->Flush();
            s->h_.Start(name, attrs);
        });
    }
    static void OnEnd(void* self, const XML_Char* name) {
        auto* s = static_cast<XmlStream*>(self);
        s->Guard([&] {
            s->Flush();
            s->h_.End(name);
        });
    }
    static void OnChars(void* self, const XML_Char* p, int n) {
        auto* s = static_cast<XmlStream*>(self);
        if (!s->h_.Wants()) return;
        s->Guard([&] {
            s->text_.append(p, static_cast<size_t>(n));
            if (s->text_.size() >= s->nextCheck_) {
                s->h_.Growing(s->text_.size());
                s->nextCheck_ = s->text_.size() + (64 << 10);
            }
        });
    }
    static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* s = static_cast<XmlStream*>(self);
        s->failed_ = true;
        XML_StopParser(s->parser_, XML_FALSE);
    }

    XmlHandler& h_;
    XML_Parser parser_ = nullptr;
    std::string text_;
    size_t nextCheck_ = 64 << 10;
    bool failed_ = false;
    std::exception_ptr error_;
};

// A workbook package (zip) whose parts are parsed as they unpack.
class XlsxPackage {
public:
    explicit XlsxPackage(const std::string& path) {
        int err = 0;
        zip_ = zip_open(path.c_str(), ZIP_RDONLY, &err);
    }
    ~XlsxPackage() {
        if (zip_) zip_discard(zip_);
    }
    bool IsOpen() const { return zip_ != nullptr; }
    // Parses the part into the handler; false when the package has no such
    // part, it cannot be unpacked or it is not well-formed. Throws
    // WorkbookRefused once the parts' text passes the package's limit,
    // by their declared sizes before anything is unpacked.
    bool Parse(const std::string& name, XmlHandler& handler) {
        zip_stat_t st;
        if (!zip_ || zip_stat(zip_, name.c_str(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
        if (st.size > kMaxPackageBytes - read_) throw WorkbookRefused(TooLargeText(kMaxPackageBytes));
        zip_file_t* f = zip_fopen(zip_, name.c_str(), ZIP_FL_NOCASE);
        if (!f) return false;
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(f, zip_fclose);
        XmlStream xml(handler);
        std::vector<char> chunk(size_t(64) << 10);
        for (;;) {
            zip_int64_t got = zip_fread(f, chunk.data(), chunk.size());
            if (got < 0) return false;
            read_ += static_cast<uint64_t>(got);
            if (read_ > kMaxPackageBytes) throw WorkbookRefused(TooLargeText(kMaxPackageBytes));
            if (!xml.Feed(chunk.data(), static_cast<size_t>(got), got == 0)) return false;
            if (got == 0) return true;
        }
    }

private:
    zip_t* zip_ = nullptr;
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

// A part's relationships: of those it may hold, only the targets asked for
// are kept (the last of each type, or of each id).
class XlsxRels final : public XmlHandler {
public:
    XlsxRels(XlsxPackage& pkg, const std::string& part, std::vector<std::string> types, std::vector<std::string> ids)
        : types_(std::move(types)), ids_(std::move(ids)), byType_(types_.size()), byId_(ids_.size()) {
        if (!pkg.Parse(XlsxRelsName(part), *this)) {
            // Relationships that cannot be read relate nothing.
            byType_.assign(types_.size(), std::nullopt);
            byId_.assign(ids_.size(), std::nullopt);
        }
    }
    const std::optional<std::string>& OfType(size_t i) const { return byType_[i]; }
    // The target of the last of the ids asked for that has one.
    std::optional<std::string> OfIds() const {
        std::optional<std::string> target;
        for (auto& t : byId_)
            if (t) target = t;
        return target;
    }

    void Start(const char*, const char** attrs) override {
        if (++depth_ != 2) return;
        const char* type = Attr(attrs, "Type");
        const char* target = Attr(attrs, "Target");
        const char* id = Attr(attrs, "Id");
        for (size_t i = 0; i < types_.size(); ++i)
            if (EndsWithText(type ? type : "", types_[i].c_str())) byType_[i] = target ? target : "";
        for (size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == (id ? id : "")) byId_[i] = target ? target : "";
    }
    void End(const char*) override { --depth_; }
    bool Wants() const override { return false; }
    void Text(std::string_view) override {}

private:
    std::vector<std::string> types_, ids_;
    std::vector<std::optional<std::string>> byType_, byId_;
    int depth_ = 0;
};

// The workbook part: the relationship ids of its first sheet.
class XlsxWorkbook final : public XmlHandler {
public:
    std::vector<std::string> sheetIds;

    void Start(const char* name, const char** attrs) override {
        ++depth_;
        if (depth_ == 2 && !sheetsSeen_ && LocalIs(name, "sheets")) {
            sheetsSeen_ = inSheets_ = true;
        } else if (depth_ == 3 && inSheets_ && !firstSeen_) {
            firstSeen_ = true;
            for (const char** a = attrs; *a; a += 2)
                if (std::strcmp(XlsxLocal(a[0]), "id") == 0 && std::strchr(a[0], ':') != nullptr)
                    sheetIds.emplace_back(a[1]);
        }
    }
    void End(const char*) override {
        if (depth_-- == 2) inSheets_ = false;
    }
    bool Wants() const override { return false; }
    void Text(std::string_view) override {}

private:
    int depth_ = 0;
    bool sheetsSeen_ = false, inSheets_ = false, firstSeen_ = false;
};

// Text of string items (shared entries, inline strings): the <t> pieces of
// the item and those of its runs (<r><t>), phonetic runs left out; nothing
// deeper is looked into, however deep a crafted file nests its elements.
class StringItemText {
public:
    // The item's element opened at `depth`.
    void Begin(int depth) {
        itemDepth_ = depth;
        runDepth_ = textDepth_ = 0;
        text.clear();
    }
    bool Inside() const { return itemDepth_ > 0; }
    void Start(const char* name, int depth) {
        if (depth == itemDepth_ + 1 && LocalIs(name, "t")) textDepth_ = depth;
        else if (depth == itemDepth_ + 1 && LocalIs(name, "r")) runDepth_ = depth;
        else if (runDepth_ && depth == runDepth_ + 1 && LocalIs(name, "t")) textDepth_ = depth;
    }
    // True when the item's own element closed.
    bool End(int depth) {
        if (depth == textDepth_) textDepth_ = 0;
        else if (depth == runDepth_) runDepth_ = 0;
        else if (depth == itemDepth_) {
            itemDepth_ = 0;
            return true;
        }
        return false;
    }
    bool Wants() const { return textDepth_ > 0; }
    std::string text;

private:
    int itemDepth_ = 0, runDepth_ = 0, textDepth_ = 0;
};

// The shared-strings part into the table's shared texts.
class XlsxSharedStrings final : public XmlHandler {
public:
    XlsxSharedStrings(CellTable& table, const TableFill& fill) : table_(table), fill_(fill) {}
    void Start(const char* name, const char**) override {
        ++depth_;
        if (item_.Inside()) item_.Start(name, depth_);
        else if (depth_ == 2 && LocalIs(name, "si")) {
            if (table_.SharedCount() >= kMaxSharedStrings)
                throw WorkbookRefused(TooManyText("共享文本", kMaxSharedStrings));
            item_.Begin(depth_);
        }
    }
    void End(const char*) override {
        if (item_.Inside() && item_.End(depth_)) {
            table_.AddShared(item_.text);
            fill_.Pending(0);
        }
        --depth_;
    }
    bool Wants() const override { return item_.Wants(); }
    void Text(std::string_view text) override { item_.text += text; }
    void Growing(size_t bytes) override { fill_.Pending(bytes + item_.text.size()); }

private:
    CellTable& table_;
    const TableFill& fill_;
    StringItemText item_;
    int depth_ = 0;
};

// The date kind of each cell format (CodeKind) from the styles part: the
// number formats the file defines and the formats its cells name. At most
// as many of each as a spreadsheet program can have; cells naming one
// past them are plain numbers.
class XlsxStyles final : public XmlHandler {
public:
    static constexpr size_t kMaxFormats = 65536;

    std::vector<uint8_t> Kinds() const {
        std::vector<uint8_t> kinds;
        kinds.reserve(xfs_.size());
        for (long id : xfs_) {
            auto it = codeKinds_.find(id);
            kinds.push_back(static_cast<uint8_t>(it != codeKinds_.end() ? it->second : BuiltinKind(static_cast<size_t>(id))));
        }
        return kinds;
    }
    void Start(const char* name, const char** attrs) override {
        ++depth_;
        if (depth_ == 2) {
            if (!numFmtsSeen_ && LocalIs(name, "numFmts")) numFmtsSeen_ = inNumFmts_ = true;
            else if (!xfsSeen_ && LocalIs(name, "cellXfs")) xfsSeen_ = inXfs_ = true;
        } else if (depth_ == 3 && inNumFmts_ && codeKinds_.size() < kMaxFormats) {
            const char* id = Attr(attrs, "numFmtId");
            const char* code = Attr(attrs, "formatCode");
            codeKinds_[static_cast<long>(static_cast<int>(XmlInteger(id ? id : "", 0)))] = CodeKind(code ? code : "");
        } else if (depth_ == 3 && inXfs_ && xfs_.size() < kMaxFormats) {
            const char* id = Attr(attrs, "numFmtId");
            xfs_.push_back(static_cast<long>(static_cast<int>(XmlInteger(id ? id : "", 0))));
        }
    }
    void End(const char*) override {
        if (depth_-- == 2) inNumFmts_ = inXfs_ = false;
    }
    bool Wants() const override { return false; }
    void Text(std::string_view) override {}

private:
    std::map<long, int> codeKinds_;
    std::vector<long> xfs_;
    int depth_ = 0;
    bool numFmtsSeen_ = false, inNumFmts_ = false, xfsSeen_ = false, inXfs_ = false;
};

// The first sheetData of a sheet part, row by row and cell by cell into the
// table: nothing of the text is kept but the cell being read.
class XlsxSheet final : public XmlHandler {
public:
    XlsxSheet(TableFill& fill, std::vector<uint8_t> xfKinds) : fill_(fill), xfKinds_(std::move(xfKinds)) {}

    void Start(const char* name, const char** attrs) override {
        ++depth_;
        if (!dataDepth_) {
            if (depth_ == 2 && !dataSeen_ && LocalIs(name, "sheetData")) dataSeen_ = true, dataDepth_ = depth_;
            return;
        }
        if (depth_ == dataDepth_ + 1) {
            rowNo_ = XlsxRowDigits(Attr(attrs, "r"));
            if (!rowNo_.number && !rowNo_.past64) rowNo_ = nextRow_;
            nextRow_ = XlsxNextRow(rowNo_);
            nextCol_ = 0;
        } else if (depth_ == dataDepth_ + 2) {
            BeginCell(attrs);
        } else if (depth_ == dataDepth_ + 3) {
            if (!vSeen_ && LocalIs(name, "v")) vSeen_ = inV_ = true;
            else if (!isSeen_ && LocalIs(name, "is")) isSeen_ = true, item_.Begin(depth_);
        } else if (item_.Inside()) {
            item_.Start(name, depth_);
        }
    }
    void End(const char*) override {
        if (dataDepth_) {
            if (depth_ == dataDepth_) dataDepth_ = 0;
            else if (depth_ == dataDepth_ + 2) EndCell();
            else if (depth_ == dataDepth_ + 3 && inV_) inV_ = false;
            else if (item_.Inside()) item_.End(depth_);
        }
        --depth_;
    }
    bool Wants() const override { return inV_ || item_.Wants(); }
    void Text(std::string_view text) override {
        if (inV_) v_ += text;
        else item_.text += text;
    }
    void Growing(size_t bytes) override { fill_.Pending(bytes + v_.size() + item_.text.size()); }

private:
    void BeginCell(const char** attrs) {
        col_ = nextCol_;
        at_ = rowNo_;
        if (const char* ref = Attr(attrs, "r"); ref && !XlsxCellRef(ref, col_, at_)) col_ = nextCol_, at_ = rowNo_;
        nextCol_ = col_ + 1;
        const char* t = Attr(attrs, "t");
        type_ = t ? t : "";
        const char* xf = Attr(attrs, "s");
        xf_ = static_cast<size_t>(static_cast<unsigned>(XmlInteger(xf ? xf : "", 0)));
        v_.clear();
        item_.text.clear();
        vSeen_ = isSeen_ = inV_ = false;
    }
    void EndCell() {
        if (type_ == "inlineStr") {
            fill_.Text(col_, XlsxTableRow(at_), item_.text);
        } else if (type_ == "s") {
            fill_.Shared(col_, XlsxTableRow(at_), static_cast<size_t>(XmlInteger(v_, ~0ull)));
        } else if (type_ == "b") {
            fill_.Bool(col_, XlsxTableRow(at_), static_cast<int>(XmlInteger(v_, 0)) != 0);
        } else if (type_ == "str" || type_ == "e") {
            fill_.Text(col_, XlsxTableRow(at_), v_);
        } else if (type_ == "d") {
            fill_.Text(col_, XlsxTableRow(at_), winsys::ReplaceAll(v_.substr(0, 19), "T", " "));
        } else if (vSeen_) {
            const long rr = XlsxTableRow(at_);
            double d = 0;
            if (!winsys::TryStrToFloat(v_, d)) {
                fill_.Text(col_, rr, v_);
                return;
            }
            const int kind = xf_ < xfKinds_.size() ? xfKinds_[xf_] : 0;
            // Serials past 9999-12-31 (or before the epoch) are no date
            // any spreadsheet program shows; they stay numbers.
            if (kind && d >= 0 && d < kLastDateSerial) fill_.Serial(col_, rr, d, kind);
            else fill_.Number(col_, rr, d);
        }
    }

    TableFill& fill_;
    std::vector<uint8_t> xfKinds_;
    int depth_ = 0, dataDepth_ = 0;
    bool dataSeen_ = false;
    XlsxRowNo rowNo_, nextRow_ = kFirstRow, at_;
    long nextCol_ = 0, col_ = 0;
    std::string type_, v_;
    size_t xf_ = 0;
    bool vSeen_ = false, isSeen_ = false, inV_ = false;
    StringItemText item_;
};

bool ReadXlsx(const std::string& path, CellTable& table, std::string& error) {
    const char* broken = kBrokenWorkbookText;
    XlsxPackage pkg(path);
    if (!pkg.IsOpen()) {
        error = broken;
        return false;
    }
    // The workbook part, its first sheet, shared strings and styles.
    std::string workbook = "xl/workbook.xml";
    if (auto target = XlsxRels(pkg, "", {"/officeDocument"}, {}).OfType(0)) workbook = XlsxPartName("", *target);
    XlsxWorkbook wb;
    if (!pkg.Parse(workbook, wb)) {
        error = broken;
        return false;
    }
    std::string sheetPart, stringsPart, stylesPart;
    {
        const XlsxRels rels(pkg, workbook, {"/sharedStrings", "/styles"}, wb.sheetIds);
        const std::string folder = XlsxFolder(workbook);
        if (auto target = rels.OfIds()) sheetPart = XlsxPartName(folder, *target);
        if (auto& target = rels.OfType(0)) stringsPart = XlsxPartName(folder, *target);
        if (auto& target = rels.OfType(1)) stylesPart = XlsxPartName(folder, *target);
    }
    if (sheetPart.empty()) {
        error = broken;
        return false;
    }
    TableFill fill(table);
    if (!stringsPart.empty()) {
        XlsxSharedStrings strings(table, fill);
        // Shared strings that cannot be read are none.
        if (!pkg.Parse(stringsPart, strings)) table.DropShared();
    }
    std::vector<uint8_t> xfKinds;
    if (!stylesPart.empty()) {
        XlsxStyles styles;
        if (pkg.Parse(stylesPart, styles)) xfKinds = styles.Kinds();
    }
    XlsxSheet sheet(fill, std::move(xfKinds));
    if (!pkg.Parse(sheetPart, sheet)) {
        error = broken;
        return false;
    }
    fill.Finish();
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
    if (magic.empty()) {
        error = "文件[" + fileName + "]是空文件（0字节），没有可以读取的数据。";
        return false;
    }
    try {
        bool ok = false;
        if (magic.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
            std::error_code ec;
            auto size = std::filesystem::file_size(path, ec);
            if (!ec && size > kMaxPackageBytes) throw WorkbookRefused(TooLargeText(kMaxPackageBytes));
            if (ec) {
                error = "无法读取文件[" + fileName + "]。";
                return false;
            }
            ok = ReadXlsx(path, table, error);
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
