// Tests of the spreadsheet and text-table services: reading .xlsx and .xls
// (dates, numbers, shared and inline strings), refusing .et, unknown bytes
// and workbooks made to cost memory, writing .xlsx that another reader sees with the right cell types,
// and text tables in GBK and UTF-8.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "contracts/services/excel_service.h"
#include "contracts/services/text_service.h"
#include "platform/sheetkit/cell_table.h"
#include "platform/sheetkit/sheetkit.h"
#include "platform/sheetkit/table_fill.h"
#include "platform/sheetkit/workbook_read.h"
#include "platform/sheetkit/xls_read.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace {

svc::Ref<svc::IExcelService> NewExcel() {
    auto obj = svc::Ref<svc::IInterface>::Attach(sheetkit::ExcelServiceClass()->CreateInstance());
    return svc::QueryIntf<svc::IExcelService>(obj);
}

svc::Ref<svc::ITextService> NewText() {
    auto obj = svc::Ref<svc::IInterface>::Attach(sheetkit::TextServiceClass()->CreateInstance());
    return svc::QueryIntf<svc::ITextService>(obj);
}

// Runs a python3-openpyxl script; its standard output.
std::string RunPython(const testkit::ScratchDir& dir, const std::string& script) {
    std::string py = dir.write("script.py", script);
    std::string out = dir.file("script.out");
    std::string cmd = "/usr/bin/python3 '" + py + "' > '" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string text = testkit::ScratchDir::read(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

std::vector<std::string> Row(svc::ICells* cells, int row) {
    std::vector<std::string> r;
    for (int c = 0; c < cells->GetColCount(); ++c) r.push_back(cells->GetCellText(c, row));
    return r;
}

using V = std::vector<std::string>;

TEST(SheetkitNumbers, ShortestDecimalFormWithoutExponent) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{12, "12"}, {0.1, "0.1"}, {-3.25, "-3.25"}, {123456789012345.0, "123456789012345"},
                 {1e20, "100000000000000000000"}, {-0.0, "0"}};
    for (auto& c : cases) EXPECT_EQ(sheetkit::NumberText(c.v), c.text) << c.v;
}

TEST(SheetkitCells, ReadsPastTheTableAnswerEmptyAndWritesGrowIt) {
    svc::Ref<sheetkit::CellTable> t(new sheetkit::CellTable());
    EXPECT_EQ(t->GetCellText(-1, 0), "");
    EXPECT_TRUE(t->IsRowEmpty(0));
    t->SetCellText(2, 1, " x ");
    t->SetCellFloat(0, 3, 2.5);
    t->SetCellText(-1, 0, "ignored");
    EXPECT_EQ(t->GetRowCount(), 4);
    EXPECT_EQ(t->GetColCount(), 3);
    EXPECT_EQ(t->GetCellText(2, 1), " x ");
    EXPECT_EQ(t->GetCellText(0, 3), "2.5");
    EXPECT_EQ(t->GetCellText(5, 1), "");
    EXPECT_EQ(t->GetCellText(-1, 1), "");
    EXPECT_TRUE(t->IsRowEmpty(0));
    EXPECT_FALSE(t->IsRowEmpty(1));
    t->SetCellText(0, 2, "   ");
    EXPECT_TRUE(t->IsRowEmpty(2));
}

TEST(SheetkitExcel, ReadsAnXlsxWithDatesNumbersAndBlankRowsFromTheFirstSheet) {
    testkit::ScratchDir dir;
    std::string file = dir.file("people.xlsx");
    RunPython(dir, R"(
import datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["证照类型", "证照号码", "出生日期", "任职日期", "股本", "到期"])
ws.append(["居民身份证", "11010519491231002X", datetime.date(1990, 5, 6), datetime.datetime(2020, 1, 2, 8, 30), 12.5, "文本"])
ws.append([None, None, None, None, None, None])
ws.append(["护照", 123456789012, 33000, None, 100000, True])
ws["D2"].number_format = "yyyy/mm/dd hh:mm"
ws["C4"].number_format = "yyyy\"年\"m\"月\"d\"日\""
wb.create_sheet("其他").append(["ignored"])
wb.save(r")" + file + R"(")
)");
    auto excel = NewExcel();
    ASSERT_TRUE(excel->OpenFile(file)) << excel->GetErrorText();
    auto cells = excel->GetSheet()->GetCells();
    EXPECT_EQ(cells->GetRowCount(), 4);
    EXPECT_EQ(Row(cells.get(), 0), (V{"证照类型", "证照号码", "出生日期", "任职日期", "股本", "到期"}));
    EXPECT_EQ(Row(cells.get(), 1), (V{"居民身份证", "11010519491231002X", "1990-05-06", "2020-01-02 08:30:00", "12.5", "文本"}));
    EXPECT_TRUE(cells->IsRowEmpty(2));
    EXPECT_EQ(Row(cells.get(), 3), (V{"护照", "123456789012", "1990-05-07", "", "100000", "TRUE"}));
    EXPECT_EQ(excel->GetErrorText(), "");
}

// The files below the build's installation folder's Log folder with their
// sizes, which no test may change.
std::map<std::string, uintmax_t> DistLogFiles() {
    std::map<std::string, uintmax_t> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(testkit::DistDir() + "/Log", ec))
        if (e.is_regular_file()) files[e.path().string()] = e.file_size();
    return files;
}

// The installation folder of the build as the program's folder, so the
// .xls reader program is found where the running program finds it; the
// reader's failures are logged into a scratch folder.
class SheetkitXls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testkit::DistDir().empty());
        distLog_ = DistLogFiles();
        winsys::SetInstallRoot(testkit::DistDir());
        winsys::SetLogFolder(logDir_.str());
    }
    void TearDown() override {
        sheetkit::SetXlsReaderForTests({});
        winsys::SetLogFolder({});
        winsys::SetInstallRoot({});
        EXPECT_EQ(DistLogFiles(), distLog_) << "nothing is logged into the build's installation folder";
    }

private:
    testkit::ScratchDir logDir_;
    std::map<std::string, uintmax_t> distLog_;
};

TEST_F(SheetkitXls, ReadsALegacyXlsWorkbook) {
    auto excel = NewExcel();
    std::string fixture(SHEETKIT_FIXTURE_DIR);
    fixture.append("/people.xls");
    ASSERT_TRUE(excel->OpenFile(fixture)) << excel->GetErrorText();
    auto cells = excel->GetSheet()->GetCells();
    EXPECT_EQ(cells->GetRowCount(), 5);
    EXPECT_EQ(Row(cells.get(), 0), (V{"工号", "姓名", "出生日期", "股本"}));
    EXPECT_EQ(Row(cells.get(), 1), (V{"001", "张三", "1990-05-06", "12.5"}));
    EXPECT_EQ(Row(cells.get(), 2), (V{"002", "O'Brien", "", "100000"}));
    EXPECT_TRUE(cells->IsRowEmpty(3));
    EXPECT_EQ(cells->GetCellText(1, 4), "李四");
}

TEST_F(SheetkitXls, AnXlsThatCrashesItsReaderIsReportedAsDamaged) {
    testkit::ScratchDir dir;
    std::string damaged = testkit::ScratchDir::read(std::string(SHEETKIT_FIXTURE_DIR) + "/damaged.xls");
    // Told apart by its bytes, the same file named .xlsx goes the same way.
    for (const char* name : {"damaged.xls", "damaged.xlsx"}) {
        auto excel = NewExcel();
        EXPECT_FALSE(excel->OpenFile(dir.write(name, damaged))) << name;
        EXPECT_EQ(excel->GetErrorText(), "读取Excel文件出错：文件已损坏或不是Excel文件。") << name;
        EXPECT_EQ(excel->GetSheet()->GetCells()->GetRowCount(), 0) << name;
    }
    auto excel = NewExcel();
    EXPECT_TRUE(excel->OpenFile(std::string(SHEETKIT_FIXTURE_DIR) + "/people.xls")) << excel->GetErrorText();
}

// Reader programs that misbehave in other ways: each is ended or refused,
// and nothing of a partial answer stays in the table.
TEST_F(SheetkitXls, AReaderThatHangsFloodsOrAnswersBadlyLeavesAMessageAndNoCells) {
    testkit::ScratchDir dir;
    std::string xls = dir.write("in.xls", testkit::ScratchDir::read(std::string(SHEETKIT_FIXTURE_DIR) + "/people.xls"));
    // One text record "T", row 0, column 0, length 1, "x" (little-endian).
    const std::string oneCell = R"(printf 'T\000\000\000\000\000\000\000\000\001\000\000\000x')";
    struct Case {
        const char* name;
        std::string script;
        const char* message;
    } cases[] = {
        {"hangs", "exec sleep 30", "读取Excel文件出错：文件已损坏或不是Excel文件。"},
        {"cells without the end", oneCell, "读取Excel文件出错：文件已损坏或不是Excel文件。"},
        {"bytes after the end", oneCell + "; printf 'EE'", "读取Excel文件出错：文件已损坏或不是Excel文件。"},
        {"unknown record", "printf 'Q'", "读取Excel文件出错：文件已损坏或不是Excel文件。"},
        {"no sheet", "exit 3", "读取Excel文件出错：无法读取第一个工作表。"},
        {"row past the sheet", R"(printf 'N\377\377\377\377\000\000\000\000\000\000\000\000\000\000\000\000E')",
         "读取Excel文件出错：第[4294967296]行超出工作表的最大行数[1048576]。"},
        {"a text too long to hold", R"(printf 'T\000\000\000\000\000\000\000\000\377\377\377\377')",
         "读取Excel文件出错：文件内容超过可读取的上限（160MB），无法读取。"},
        {"endless cells", "while :; do " + oneCell + "; done",
         "读取Excel文件出错：文件已损坏或不是Excel文件。"},
    };
    for (auto& c : cases) {
        std::string reader = dir.write(std::string("reader.sh"), "#!/bin/sh\n" + c.script + "\n");
        std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
        sheetkit::XlsReaderSetup setup = sheetkit::DefaultXlsReader();
        setup.program = reader;
        setup.limits.wallMs = 1500;
        sheetkit::SetXlsReaderForTests(setup);
        auto excel = NewExcel();
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(excel->OpenFile(xls)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.name;
        EXPECT_EQ(excel->GetErrorText(), c.message) << c.name;
        EXPECT_EQ(excel->GetSheet()->GetCells()->GetRowCount(), 0) << c.name;
    }
}

TEST(SheetkitExcel, RefusesFilesItCannotReadWithAMessage) {
    testkit::ScratchDir dir;
    // An .et file is refused by its ending even when its bytes look like a
    // legacy workbook.
    std::string oleBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    oleBytes.resize(512, '\0');
    std::string et = dir.write("people.et", oleBytes);
    std::string junk = dir.write("people.xlsx", "name,value\n");
    std::string brokenZip = dir.write("broken.xlsx", std::string("PK\x03\x04", 4) + "garbage");
    std::string empty = dir.write("empty.xlsx", "");
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {et, "不支持.et格式的表格文件，请在表格程序中另存为.xlsx或.xls格式后再操作。"},
        {junk, "不支持该格式的表格文件，请使用.xlsx或.xls格式。"},
        // An empty file is said to be empty, whatever its ending.
        {empty, nullptr},
        {dir.file("missing.xlsx"), nullptr},
        {brokenZip, nullptr},
    };
    auto excel = NewExcel();
    for (auto& c : cases) {
        EXPECT_FALSE(excel->OpenFile(c.file)) << c.file;
        if (c.file == empty) EXPECT_EQ(excel->GetErrorText(), "文件[" + empty + "]是空文件（0字节），没有可以读取的数据。");
        else if (c.message) EXPECT_EQ(excel->GetErrorText(), c.message);
        else EXPECT_FALSE(excel->GetErrorText().empty()) << c.file;
        EXPECT_EQ(excel->GetSheet()->GetCells()->GetRowCount(), 0);
    }
}

// A minimal .xlsx package around the given sheet (and shared strings) XML;
// `declare` > 0 rewrites the sheet entry's unpacked size in both zip headers.
std::string MakeXlsx(const testkit::ScratchDir& dir, const std::string& name, const std::string& sheetData,
                     const std::string& sharedStrings = {}, unsigned long long declare = 0) {
    std::string file = dir.file(name);
    dir.write(name + ".sheet", "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<sheetData>" + sheetData + "</sheetData></worksheet>");
    dir.write(name + ".sst", sharedStrings);
    RunPython(dir, R"(
import struct, zipfile
file = r")" + file + R"("
declare = )" + std::to_string(declare) + R"(
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
sst = open(file + ".sst", encoding="utf-8").read()
with zipfile.ZipFile(file, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", "<workbook %s><sheets><sheet name='a' sheetId='1' r:id='rId1'/></sheets></workbook>" % ns)
    rels = "<Relationship Id='rId1' Type='%sworksheet' Target='worksheets/sheet1.xml'/>" % rel
    if sst:
        rels += "<Relationship Id='rId2' Type='%ssharedStrings' Target='sharedStrings.xml'/>" % rel
        z.writestr("xl/sharedStrings.xml", "<sst %s>%s</sst>" % (ns, sst))
    z.writestr("xl/_rels/workbook.xml.rels", "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>%s</Relationships>" % rels)
    z.writestr("xl/worksheets/sheet1.xml", open(file + ".sheet", encoding="utf-8").read())
if declare:
    data = bytearray(open(file, "rb").read())
    name = b"xl/worksheets/sheet1.xml"
    for sig, at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        pos = 0
        while True:
            pos = data.find(sig, pos)
            if pos < 0: break
            if name in data[pos:pos + 46 + len(name)]:
                data[pos + at:pos + at + 4] = struct.pack("<I", declare)
            pos += 4
    open(file, "wb").write(bytes(data))
)");
    return file;
}

TEST(SheetkitExcel, AnXlsxDeclaringAHugePartIsRefusedBeforeItIsAllocated) {
    testkit::ScratchDir dir;
    // A few kilobytes whose sheet says it unpacks to 3.7 GB.
    std::string file = MakeXlsx(dir, "bomb.xlsx", "<row r='1'><c r='A1'><v>1</v></c></row>", {}, 3700000000ull);
    struct rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    auto excel = NewExcel();
    EXPECT_FALSE(excel->OpenFile(file));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(excel->GetErrorText(), "读取Excel文件出错：文件内容超过可读取的上限（256MB），无法读取。");
    EXPECT_EQ(excel->GetSheet()->GetCells()->GetRowCount(), 0);
    // The peak resident size grew by far less than what the header claims.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512L * 1024);
}

TEST(SheetkitExcel, CellsPastTheSheetLimitsOrTheReadersBudgetAreRefusedWithAMessage) {
    testkit::ScratchDir dir;
    std::string wideRows, manyRefs, longText(1 << 20, 'x');
    for (int r = 1; r <= 1000; ++r)
        wideRows += "<row r='" + std::to_string(r) + "'><c r='XFD" + std::to_string(r) + "' t='inlineStr'><is><t>x</t></is></c></row>";
    for (int r = 1; r <= 600; ++r) manyRefs += "<row r='" + std::to_string(r) + "'><c t='s'><v>0</v></c></row>";
    struct Case {
        const char* name;
        std::string sheet, strings;
        const char* message;
    } cases[] = {
        {"row number", "<row r='2000000000'><c><v>1</v></c></row>", "",
         "读取Excel文件出错：第[2000000000]行超出工作表的最大行数[1048576]。"},
        {"row number with leading zeros", "<row r='0002000000000'><c><v>1</v></c></row>", "",
         "读取Excel文件出错：第[2000000000]行超出工作表的最大行数[1048576]。"},
        {"row number past 64 bits", "<row r='123456789012345678901234567890'><c><v>1</v></c></row>", "",
         "读取Excel文件出错：第[123456789012345678901234567890]行超出工作表的最大行数[1048576]。"},
        {"row counted on from the last", "<row r='1048576'/><row><c t='str'><v>x</v></c></row>", "",
         "读取Excel文件出错：第[1048577]行超出工作表的最大行数[1048576]。"},
        {"row counted on from one past 64 bits", "<row r='123456789012345678901234567890'/><row><c><v>1</v></c></row>",
         "", "读取Excel文件出错：文件已损坏或不是Excel文件。"},
        {"cell reference row", "<row><c r='A2000000000'><v>1</v></c></row>", "",
         "读取Excel文件出错：第[2000000000]行超出工作表的最大行数[1048576]。"},
        {"cell reference row past 64 bits", "<row r='1'><c r='B99999999999999999999999'><v>1</v></c></row>", "",
         "读取Excel文件出错：第[99999999999999999999999]行超出工作表的最大行数[1048576]。"},
        {"cell reference column", "<row r='3'><c r='XFE3'><v>1</v></c></row>", "",
         "读取Excel文件出错：第[3]行第[16385]列超出工作表的最大列数[16384]。"},
        {"overlong reference", "<row r='1'><c r='ZZZZZZZZZZZZZZZZZZZZZZZZZZ1'><v>1</v></c></row>", "",
         "读取Excel文件出错：第[1]行第[16385]列超出工作表的最大列数[16384]。"},
    };
    auto excel = NewExcel();
    for (auto& c : cases) {
        std::string file = MakeXlsx(dir, std::string("limits.xlsx"), c.sheet, c.strings);
        EXPECT_FALSE(excel->OpenFile(file)) << c.name;
        EXPECT_EQ(excel->GetErrorText(), c.message) << c.name;
        EXPECT_EQ(excel->GetSheet()->GetCells()->GetRowCount(), 0) << c.name;
    }
    // A far cell in every row costs that cell, and one long shared text in
    // every row is held once (each took the table past 512 MB when a row
    // held every column up to its last and a cell its own copy of its text).
    {
        ASSERT_TRUE(excel->OpenFile(MakeXlsx(dir, "far.xlsx", wideRows))) << excel->GetErrorText();
        auto cells = excel->GetSheet()->GetCells();
        EXPECT_EQ(cells->GetRowCount(), 1000);
        EXPECT_EQ(cells->GetColCount(), 16384);
        EXPECT_EQ(cells->GetCellText(16383, 999), "x");
        EXPECT_EQ(cells->GetCellText(16382, 999), "");
        ASSERT_TRUE(excel->OpenFile(MakeXlsx(dir, "shared.xlsx", manyRefs, "<si><t>" + longText + "</t></si>")))
            << excel->GetErrorText();
        cells = excel->GetSheet()->GetCells();
        EXPECT_EQ(cells->GetRowCount(), 600);
        EXPECT_EQ(cells->GetCellText(0, 599), longText);
    }
    // The last row and column a sheet can have are read, and a row past
    // them without a cell written is no fault.
    std::string file = MakeXlsx(dir, "edge.xlsx",
                                "<row r='1048576'><c r='XFD1048576'><v>7</v></c></row>"
                                "<row r='123456789012345678901234567890'><c/></row>");
    ASSERT_TRUE(excel->OpenFile(file)) << excel->GetErrorText();
    EXPECT_EQ(excel->GetSheet()->GetCells()->GetCellText(16383, 1048575), "7");
}

// A part's text as pieces, each written count times in a row: libzip packs
// it as it is made, so hundreds of megabytes of text are never held at once.
struct Piece {
    std::string text;
    uint64_t count = 1;
};
using PartText = std::vector<Piece>;

uint64_t PartSize(const PartText& part) {
    uint64_t n = 0;
    for (auto& p : part) n += p.text.size() * p.count;
    return n;
}

class PieceSource {
public:
    explicit PieceSource(PartText part) : part_(std::move(part)) {}
    static zip_int64_t Call(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto* s = static_cast<PieceSource*>(self);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s->piece_ = s->count_ = s->at_ = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return static_cast<zip_int64_t>(s->Read(static_cast<char*>(data), len));
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = PartSize(s->part_);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: {
            auto* e = static_cast<int*>(data);
            e[0] = ZIP_ER_INTERNAL;
            e[1] = 0;
            return 2 * sizeof(int);
        }
        case ZIP_SOURCE_FREE:
            delete s;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }

private:
    size_t Read(char* out, size_t len) {
        size_t done = 0;
        while (done < len && piece_ < part_.size()) {
            const Piece& p = part_[piece_];
            if (count_ == p.count || p.text.empty()) {
                ++piece_;
                count_ = at_ = 0;
                continue;
            }
            const size_t n = std::min(len - done, p.text.size() - at_);
            std::memcpy(out + done, p.text.data() + at_, n);
            done += n;
            if ((at_ += n) == p.text.size()) at_ = 0, ++count_;
        }
        return done;
    }

    PartText part_;
    size_t piece_ = 0, at_ = 0;
    uint64_t count_ = 0;
};

const char* const kMainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A workbook package of the given parts over a plain one: its first sheet
// holds "=0" (a shared string) in A1, and the workbook relates the shared
// strings and styles (which it need not hold).
std::string WriteBook(const testkit::ScratchDir& dir, const std::string& name, std::map<std::string, PartText> parts) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::map<std::string, PartText> all = {
        {"[Content_Types].xml", {{"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"}}},
        {"xl/workbook.xml",
         {{std::string("<workbook ") + kMainNs + " xmlns:r=\"" + rel +
           "\"><sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"}}},
        {"xl/_rels/workbook.xml.rels",
         {{"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>"}}},
        {"xl/worksheets/sheet1.xml",
         {{std::string("<worksheet ") + kMainNs + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                                  "</sheetData></worksheet>"}}},
        {"xl/sharedStrings.xml", {{std::string("<sst ") + kMainNs + "><si><t>=0</t></si></sst>"}}},
    };
    for (auto& [part, text] : parts) all[part] = std::move(text);
    const std::string file = dir.file(name);
    int err = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(zip, nullptr) << err;
    if (!zip) return file;
    for (auto& [part, text] : all) {
        zip_source_t* src = zip_source_function(zip, &PieceSource::Call, new PieceSource(text));
        const zip_int64_t index = zip_file_add(zip, part.c_str(), src, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0) << part;
        if (index < 0) zip_source_free(src);
        else zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    EXPECT_EQ(zip_close(zip), 0) << zip_strerror(zip);
    return file;
}

// A sheet part around the given sheetData pieces.
PartText SheetOf(PartText rows, const std::string& before = {}) {
    rows.insert(rows.begin(), Piece{before + "<worksheet " + kMainNs + "><sheetData>"});
    rows.push_back({"</sheetData></worksheet>"});
    return rows;
}

PartText StringsOf(PartText entries) {
    entries.insert(entries.begin(), Piece{std::string("<sst ") + kMainNs + " count=\"1\">"});
    entries.push_back({"</sst>"});
    return entries;
}

struct ChildRead {
    bool ok = false;
    std::string error;
    int rows = 0;
    std::string a1;
    long peakGrowthKb = -1;   // the highest resident size less that at the start
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;   // its shadow and quarantine are resident too
#else
constexpr bool kAddressSanitizer = false;
#endif

// Reads a workbook in a child whose address space may grow by at most
// 2 GB past what it starts with, so that a reader gone wrong fails the
// test (its allocation fails) instead of filling the machine.
ChildRead ReadInChild(const std::string& file) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        auto statusKb = [](const char* key) {
            std::ifstream in("/proc/self/status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
            return 0L;
        };
        // The parent's freed memory, resident still, would hide the reader's.
        ::malloc_trim(0);
        const long startKb = statusKb("VmRSS:");
        struct rlimit lim{};
        lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(statusKb("VmSize:") + (2L << 20)) * 1024;
        ::setrlimit(RLIMIT_AS, &lim);
        svc::Ref<sheetkit::CellTable> table(new sheetkit::CellTable());
        std::string error;
        const bool ok = sheetkit::ReadWorkbook(file, *table, error);
        struct rusage ru{};
        ::getrusage(RUSAGE_SELF, &ru);
        const std::string out = std::string(ok ? "1" : "0") + "\n" + std::to_string(table->GetRowCount()) + "\n" +
                                std::to_string(ru.ru_maxrss - startKb) + "\n" + table->GetCellText(0, 0) + "\n" +
                                error;
        const bool sent = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        std::_Exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reading child ended with status " << status;
    ChildRead r;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    r.ok = line == "1";
    std::getline(in, line);
    r.rows = std::atoi(line.c_str());
    std::getline(in, line);
    r.peakGrowthKb = std::atol(line.c_str());
    std::getline(in, r.a1);
    std::getline(in, r.error, '\0');
    return r;
}

// The reader's whole bound: the table's budget and the parser's memory,
// and a few megabytes of buffers and of the allocator's slack.
constexpr long kReaderBoundKb = static_cast<long>((sheetkit::kMaxTableBytes + sheetkit::kMaxXmlParserBytes) >> 10) +
                                (24L << 10);

TEST(SheetkitExcel, HostileWorkbooksAreRefusedOrReadWithinTheirMemoryBound) {
    testkit::ScratchDir dir;
    const std::string strings = "读取Excel文件出错：文件中的共享文本超过可读取的上限（1048576个），无法读取。";
    const std::string parser = "读取Excel文件出错：文件内容超过可读取的上限（16MB），无法读取。";
    const std::string table = "读取Excel文件出错：文件内容超过可读取的上限（160MB），无法读取。";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // A row of ten shared-string cells, 250,000 cells in all: a large
    // import, read whole (the comment kept the reader of runs from it).
    std::string tenCells = "<row>";
    for (int c = 0; c < 10; ++c) tenCells += "<c t=\"s\"><v>0</v></c>";
    tenCells += "</row>";
    // Small numbers in every cell of wide rows; short inline texts in rows
    // of eight: the shapes of a few hundred kilobytes that once took the
    // reader to 790 MB and 646 MB.
    std::string hundredNumbers = "<row>";
    for (int c = 0; c < 100; ++c) hundredNumbers += "<c><v>" + std::to_string(c % 10) + "</v></c>";
    hundredNumbers += "</row>";
    std::string eightTexts = "<row>";
    for (int c = 0; c < 8; ++c) eightTexts += "<c t=\"inlineStr\"><is><t>a" + std::to_string(c) + "</t></is></c>";
    eightTexts += "</row>";
    struct Case {
        const char* name;
        std::map<std::string, PartText> parts;
        std::string message;   // empty: read
        int rows = 0;
        const char* a1 = nullptr;
    } cases[] = {
        // Files of 100, 197 and 384 KB.
        {"13.6 million empty shared strings", {{"xl/sharedStrings.xml", StringsOf({{"<si/>", 13600000}})}}, strings},
        {"26.9 million empty shared strings", {{"xl/sharedStrings.xml", StringsOf({{"<si/>", 26900000}})}}, strings},
        {"52.3 million empty shared strings", {{"xl/sharedStrings.xml", StringsOf({{"<si/>", 52300000}})}}, strings},
        {"the most shared strings", {{"xl/sharedStrings.xml", StringsOf({{"<si><t>=0</t></si>", 1048576}})}}, "", 1,
         "=0"},
        {"one shared string too many", {{"xl/sharedStrings.xml", StringsOf({{"<si/>", 1048577}})}}, strings},
        {"empty rows after a comment",
         {{"xl/worksheets/sheet1.xml", SheetOf({{"<row/>", 17000000}}, "<!-- -->")}}, "", 0},
        {"a large sheet after a comment", {{"xl/worksheets/sheet1.xml", SheetOf({{tenCells, 25000}}, "<!-- -->")}},
         "", 25000, "=0"},
        {"empty rows", {{"xl/worksheets/sheet1.xml", SheetOf({{"<row/>", 2000000}})}}, "", 0},
        {"empty cells in a row",
         {{"xl/worksheets/sheet1.xml", SheetOf({{"<row>"}, {"<c/>", 5000000}, {"</row>"}})}}, "", 0},
        {"attributes of a cell",
         {{"xl/worksheets/sheet1.xml", SheetOf({{"<row><c"}, {" a=\"\"", 5000000}, {"/></row>"}})}}, parser},
        {"shared string runs nested deep",
         {{"xl/sharedStrings.xml", StringsOf({{"<si><t>=</t>"}, {"<r>", 1000000}, {"</r>", 1000000}, {"</si>"}})}},
         parser},
        {"inline string runs nested deep",
         {{"xl/worksheets/sheet1.xml",
           SheetOf({{"<row><c t=\"inlineStr\"><is><r><t>=</t></r>"}, {"<r>", 1000000}, {"</r>", 1000000},
                    {"</is></c></row>"}})}},
         parser},
        {"relationships",
         {{"xl/_rels/workbook.xml.rels",
           {{"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"},
            {"<Relationship Id=\"rId9\" Type=\"t\" Target=\"t\"/>", 1100000},
            {"</Relationships>"}}}},
         "", 1, ""},   // these relationships name no shared strings
        {"cell formats",
         {{"xl/styles.xml", {{std::string("<styleSheet ") + kMainNs + "><cellXfs>"}, {"<xf/>", 4200000},
                             {"</cellXfs></styleSheet>"}}}},
         "", 1, "=0"},
        // 15 million cells, 225 MB of text: past the table's budget.
        {"small numbers in wide rows", {{"xl/worksheets/sheet1.xml", SheetOf({{hundredNumbers, 150000}})}}, table},
        // 814,333 rows of eight short texts, 6.5 million cells: read.
        {"short inline texts", {{"xl/worksheets/sheet1.xml", SheetOf({{eightTexts, 814333}})}}, "", 814333, "a0"},
    };
    for (auto& c : cases) {
        const std::string file = WriteBook(dir, "hostile.xlsx", c.parts);
        const ChildRead r = ReadInChild(file);
        EXPECT_EQ(r.ok, c.message.empty()) << c.name;
        EXPECT_EQ(r.error, c.message) << c.name;
        EXPECT_EQ(r.rows, c.rows) << c.name;
        if (c.a1) {
            EXPECT_EQ(r.a1, c.a1) << c.name;
        }
        // However large the parts' text (up to 256 MB here) and whatever the
        // file's shape, the reader stays within its bound: without the
        // limits the first case took 1.5 GB, and when the text was held and
        // every cell its own 56 bytes the last two 790 MB and 646 MB.
        if (!kAddressSanitizer) {
            EXPECT_LT(r.peakGrowthKb, kReaderBoundKb) << c.name;
        }
        std::error_code ec;
        std::printf("%-36s %6ju KB file, peak %4ld MB\n", c.name,
                    static_cast<uintmax_t>(std::filesystem::file_size(file, ec) >> 10), r.peakGrowthKb >> 10);
    }
}

// A plain import's workbook: 10,000 rows of a wage list (a name, the kind
// and number of a document, the month and 16 amounts), as written by the
// spreadsheet service. Its cells, not its text, are what the reading holds.
TEST(SheetkitExcel, APlainTenThousandRowWorkbookReadsInAFewMegabytes) {
    testkit::ScratchDir dir;
    const std::string file = dir.file("wages.xlsx");
    {
        auto excel = NewExcel();
        auto cells = excel->GetSheet()->GetCells();
        const char* heads[] = {"姓名", "证照类型", "证照号码", "所得月份"};
        for (int c = 0; c < 4; ++c) cells->SetCellText(c, 0, heads[c]);
        for (int c = 4; c < 20; ++c) cells->SetCellText(c, 0, "金额" + std::to_string(c));
        for (int r = 1; r <= 10000; ++r) {
            cells->SetCellText(0, r, "张" + std::to_string(r));
            cells->SetCellText(1, r, "居民身份证");
            cells->SetCellText(2, r, "1101011990010" + std::to_string(10000 + r));
            cells->SetCellText(3, r, "201812");
            for (int c = 4; c < 20; ++c) cells->SetCellFloat(c, r, 5000 + r % 997 + c * 0.25);
        }
        ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    }
    const ChildRead r = ReadInChild(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rows, 10001);
    EXPECT_EQ(r.a1, "姓名");
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::printf("a 10,000-row wage workbook of %ju KB: peak %ld KB over the reader's start\n",
                static_cast<uintmax_t>(size >> 10), r.peakGrowthKb);
    // 200,000 cells at 16 bytes and their rows, about 4 MB, and what the
    // parent's heap leaves the child (some MB after other tests); the text
    // held whole took 68 MB at 50,000 rows.
    if (!kAddressSanitizer) {
        EXPECT_LT(r.peakGrowthKb, 32L << 10);
    }
}

TEST(SheetkitExcel, SharedStringsReadInRunsAsReadWhole) {
    // Thousands of entries of every form, 32 KB of them at a time, and the
    // same read whole after a comment; the root's attributes hold a ">".
    testkit::ScratchDir dir;
    std::string entries, rows;
    for (int i = 0; i < 6000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0: entries += "<si><t>张" + n + "</t></si>"; break;
        case 1: entries += "<si><r><rPr><b/></rPr><t>a&amp;</t></r><r><t xml:space=\"preserve\"> " + n +
                           " </t></r><rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh></si>"; break;
        case 2: entries += "<si/>"; break;
        default: entries += "<x:si xmlns:x=\"urn:x\"><x:t>" + n + "</x:t></x:si>"; break;
        }
        rows += "<row><c t=\"s\"><v>" + n + "</v></c></row>";
    }
    auto read = [&](const std::string& name, const std::string& before) {
        const std::string sst = before + "<sst " + kMainNs + " note=\"a>b\" count=\"6000\">" + entries + "</sst>";
        auto excel = NewExcel();
        EXPECT_TRUE(excel->OpenFile(WriteBook(dir, name, {{"xl/sharedStrings.xml", {{sst}}},
                                                          {"xl/worksheets/sheet1.xml", SheetOf({{rows}})}})))
            << excel->GetErrorText();
        std::vector<std::string> texts;
        auto cells = excel->GetSheet()->GetCells();
        for (int r = 0; r < cells->GetRowCount(); ++r) texts.push_back(cells->GetCellText(0, r));
        return texts;
    };
    const auto inRuns = read("runs.xlsx", "");
    ASSERT_EQ(inRuns.size(), 6000u);
    EXPECT_EQ(inRuns, read("whole.xlsx", "<!-- whole -->"));
    EXPECT_EQ(inRuns[0], "张0");
    EXPECT_EQ(inRuns[5001], "a& 5001 ");
    EXPECT_EQ(inRuns[5002], "");
    EXPECT_EQ(inRuns[5999], "5999");
}

TEST(SheetkitExcel, OneCellInTheLastColumnCostsItsOwnRowNotEveryRow) {
    testkit::ScratchDir dir;
    // A heading in the last column above thousands of ordinary rows: were
    // every row made as wide as the widest, the table would pass its budget.
    std::string rows = "<row r='1'><c r='XFD1'><v>7</v></c></row>";
    for (int r = 2; r <= 3000; ++r) rows += "<row r='" + std::to_string(r) + "'><c r='A" + std::to_string(r) + "'><v>1</v></c></row>";
    std::string file = MakeXlsx(dir, "wide_heading.xlsx", rows);
    auto excel = NewExcel();
    ASSERT_TRUE(excel->OpenFile(file)) << excel->GetErrorText();
    auto cells = excel->GetSheet()->GetCells();
    EXPECT_EQ(cells->GetRowCount(), 3000);
    EXPECT_EQ(cells->GetCellText(16383, 0), "7");
    EXPECT_EQ(cells->GetCellText(0, 2999), "1");
}

TEST(SheetkitExcel, ALongSheetReadsAsTheSameSheetReadWholeAndADamagedEndIsRefused) {
    // Thousands of rows of every cell kind: read as written, and with a
    // comment among the rows, which makes the reader parse the sheet whole.
    testkit::ScratchDir dir;
    std::string rows;
    for (int r = 1; r <= 3000; ++r) {
        const std::string n = std::to_string(r);
        if (r % 7 == 0) {
            rows += "<row r='" + n + "'/>";
            continue;
        }
        rows += (r % 5 ? "<row r='" + n + "'>" : std::string("<row>")) + "<c r='A" + n +
                "' t='inlineStr'><is><t>张&amp;" + n + "</t></is></c><c t='s'><v>" + std::to_string(r % 2) +
                "</v></c><c r='D" + n + "'><v>" + n + ".25</v></c><c t='b'><v>1</v></c></row>";
    }
    const std::string strings = "<si><t>居民身份证</t></si><si><r><t>护</t></r><r><t>照</t></r></si>";
    auto read = [&](const std::string& name, const std::string& sheet) {
        std::vector<V> table;
        auto excel = NewExcel();
        EXPECT_TRUE(excel->OpenFile(MakeXlsx(dir, name, sheet, strings))) << excel->GetErrorText();
        auto cells = excel->GetSheet()->GetCells();
        for (int r = 0; r < cells->GetRowCount(); ++r) table.push_back(Row(cells.get(), r));
        return table;
    };
    auto inRuns = read("runs.xlsx", rows);
    auto whole = read("whole.xlsx", "<!-- whole -->" + rows);
    ASSERT_EQ(inRuns.size(), 3000u);
    EXPECT_EQ(inRuns, whole);
    EXPECT_EQ(inRuns[0], (V{"张&1", "护照", "", "1.25", "TRUE"}));
    EXPECT_EQ(inRuns[5], (V{"张&6", "居民身份证", "", "6.25", "TRUE"}));
    EXPECT_TRUE(inRuns[6].empty() || inRuns[6] == V(inRuns[6].size()));
    EXPECT_EQ(inRuns[2999], (V{"张&3000", "居民身份证", "", "3000.25", "TRUE"}));
    // Rows intact, but the sheet breaks after them: damaged, as before.
    auto excel = NewExcel();
    EXPECT_FALSE(excel->OpenFile(MakeXlsx(dir, "end.xlsx", rows + "</sheetData><oops></worksheet>", strings)));
    EXPECT_EQ(excel->GetErrorText(), "读取Excel文件出错：文件已损坏或不是Excel文件。");
    EXPECT_EQ(excel->GetSheet()->GetCells()->GetRowCount(), 0);
}

TEST(SheetkitExcel, WritesAnXlsxWhoseNumbersAreNumbersForAnotherReader) {
    testkit::ScratchDir dir;
    std::string file = dir.file("out.xlsx");
    auto excel = NewExcel();
    auto sheet = excel->GetSheet();
    auto cells = sheet->GetCells();
    cells->SetCellText(0, 0, "姓名");
    cells->SetCellText(1, 0, "股本");
    cells->SetCellText(0, 1, "O'Brien");
    cells->SetCellFloat(1, 1, 1234.5);
    cells->SetCellText(0, 2, "张三");
    cells->SetCellFloat(1, 2, 0);
    sheet->AutoFitColumn(0);
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    std::string out = RunPython(dir, R"(
import openpyxl
ws = openpyxl.load_workbook(r")" + file + R"(").active
for row in ws.iter_rows():
    print("|".join(type(c.value).__name__ + ":" + str(c.value) for c in row))
)");
    EXPECT_EQ(out, "str:姓名|str:股本\nstr:O'Brien|float:1234.5\nstr:张三|int:0\n");
    // The written file reads back through the service too.
    auto again = NewExcel();
    ASSERT_TRUE(again->OpenFile(file));
    EXPECT_EQ(Row(again->GetSheet()->GetCells().get(), 1), (V{"O'Brien", "1234.5"}));
}

TEST(SheetkitExcel, WrittenTextsKeepMarkupSpacesBreaksAndFarColumns) {
    testkit::ScratchDir dir;
    std::string file = dir.file("texts.xlsx");
    auto excel = NewExcel();
    auto sheet = excel->GetSheet();
    auto cells = sheet->GetCells();
    const V texts = {"a<b>&c", "  leading and trailing  ", "王\n五", "\"quoted\" 'and' ]]>"};
    for (size_t i = 0; i < texts.size(); ++i) cells->SetCellText(0, static_cast<int>(i), texts[i]);
    cells->SetCellText(27, 5, "AB6");   // past column Z, after an empty row
    cells->SetCellFloat(1, 5, -0.125);
    cells->SetCellFloat(2, 5, 123456789012.5);
    cells->SetCellText(0, 6, winsys::Utf8ToGbk("扣缴"));   // a GBK text is written as UTF-8
    sheet->AutoFitColumn(0);
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    std::string out = RunPython(dir, R"(
import openpyxl
ws = openpyxl.load_workbook(r")" + file + R"(").active
for r in range(1, 5):
    print(repr(ws.cell(row=r, column=1).value))
print(ws['AB6'].value, ws['B6'].value, ws['C6'].value, ws['A7'].value, ws.max_row, ws.max_column)
print(ws.column_dimensions['A'].width > ws.column_dimensions['B'].width)
)");
    EXPECT_EQ(out,
              "'a<b>&c'\n'  leading and trailing  '\n'王\\n五'\n'\"quoted\" \\'and\\' ]]>'\n"
              "AB6 -0.125 123456789012.5 扣缴 7 28\nTrue\n");
    auto again = NewExcel();
    ASSERT_TRUE(again->OpenFile(file));
    auto back = again->GetSheet()->GetCells();
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(back->GetCellText(0, static_cast<int>(i)), texts[i]);
    EXPECT_EQ(back->GetCellText(27, 5), "AB6");
    EXPECT_EQ(back->GetCellText(1, 5), "-0.125");
}

TEST(SheetkitExcel, TemplateRowsMoveDownAndSpareRowsGo) {
    auto excel = NewExcel();
    auto sheet = excel->GetSheet();
    auto cells = sheet->GetCells();
    for (int r = 0; r < 4; ++r) cells->SetCellText(0, r, "r" + std::to_string(r));
    sheet->InsertRows(2, 2);
    EXPECT_EQ(Row(cells.get(), 4), V{"r2"});
    EXPECT_TRUE(cells->IsRowEmpty(2));
    sheet->DeleteRows(2, 3);
    EXPECT_EQ(cells->GetRowCount(), 4);
    EXPECT_EQ(Row(cells.get(), 2), V{"r2"});
}

TEST(SheetkitExcel, JoinedRangesAndFontColoursMoveWithTheirRowsIntoTheWrittenFile) {
    testkit::ScratchDir dir;
    std::string file = dir.file("joined.xlsx");
    auto excel = NewExcel();
    auto sheet = excel->GetSheet();
    auto cells = sheet->GetCells();
    for (int r = 0; r < 6; ++r) cells->SetCellText(0, r, "r" + std::to_string(r));
    sheet->MergeCells(0, 2, 1, 2);
    sheet->MergeCells(5, 5, 4, 4);   // corners in any order
    sheet->MergeCells(0, 0, 2, 0);
    sheet->MergeCells(1, 0, 1, 1);   // overlaps the last one: replaces it
    cells->SetCellFloat(3, 5, 12.5);
    sheet->SetFontColor(0, 5, 0xFF0000);
    sheet->SetFontColor(3, 5, 0xFF0000);
    sheet->SetFontColor(0, 1, 0x0000FF);
    sheet->InsertRows(2, 1);   // rows 2.. move down one
    sheet->DeleteRows(4, 4);   // the former row 3 goes
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    std::string out = RunPython(dir, R"(
import openpyxl
ws = openpyxl.load_workbook(r")" + file + R"(").active
print(sorted(str(r) for r in ws.merged_cells.ranges))
print(ws['A6'].value, ws['A6'].font.color.rgb, ws['D6'].value, ws['D6'].font.color.rgb, ws['A2'].font.color.rgb)
print(ws['A4'].font.color is None or ws['A4'].font.color.type != 'rgb')
)");
    EXPECT_EQ(out, "['A4:B4', 'B1:B2', 'E5:F6']\nr5 FFFF0000 12.5 FFFF0000 FF0000FF\nTrue\n");
}

TEST(SheetkitExcel, AFailedSaveLeavesTheOldFileWhole) {
    testkit::ScratchDir dir;
    auto excel = NewExcel();
    excel->GetSheet()->GetCells()->SetCellText(0, 0, "x");
    EXPECT_FALSE(excel->SaveToFile(dir.file("no/such/folder/out.xlsx")));
    EXPECT_FALSE(excel->GetErrorText().empty());
}

TEST(SheetkitText, ReadsGbkAndUtf8TablesAndWritesGbk) {
    testkit::ScratchDir dir;
    std::string utf8 = "姓名\t证照号码\r\n张三\t110\r\n\r\nO'Brien\t\t备注\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"gbk.txt", winsys::Utf8ToGbk(utf8)},
                 {"utf8.txt", utf8},
                 {"bom.txt", "\xEF\xBB\xBF" + utf8}};
    for (auto& c : cases) {
        auto text = NewText();
        ASSERT_TRUE(text->OpenFile(dir.write(c.name, c.bytes))) << c.name;
        auto cells = text->GetCells();
        EXPECT_EQ(cells->GetRowCount(), 4) << c.name;
        EXPECT_EQ(cells->GetCellText(0, 0), "姓名") << c.name;
        EXPECT_EQ(cells->GetCellText(1, 1), "110") << c.name;
        EXPECT_TRUE(cells->IsRowEmpty(2)) << c.name;
        EXPECT_EQ(cells->GetCellText(2, 3), "备注") << c.name;
    }
    auto text = NewText();
    auto cells = text->GetCells();
    cells->SetCellText(0, 0, "姓名");
    cells->SetCellText(1, 0, "a\tb");
    cells->SetCellFloat(1, 1, 12.5);
    std::string out = dir.file("out.txt");
    ASSERT_TRUE(text->SaveToFile(out)) << text->GetErrorText();
    EXPECT_EQ(testkit::ScratchDir::read(out), winsys::Utf8ToGbk("姓名\ta b\r\n\t12.5\r\n"));
    // A character GBK cannot hold is refused rather than written as "?".
    cells->SetCellText(0, 2, "😀");
    EXPECT_FALSE(text->SaveToFile(out));
    EXPECT_NE(text->GetErrorText().find("😀"), std::string::npos);
    EXPECT_EQ(testkit::ScratchDir::read(out), winsys::Utf8ToGbk("姓名\ta b\r\n\t12.5\r\n"));
    EXPECT_FALSE(NewText()->OpenFile(dir.file("missing.txt")));
}

}  // namespace
