// Tests of the report printing: the in-memory data set, the report files,
// and PDFs rendered by the engine and checked through poppler's renderer
// (page size, the shaded caption row, the laid-out texts, page counts).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "contracts/services/report_printer.h"
#include "platform/reportkit/mem_data_set.h"
#include "platform/reportkit/pdf_printer.h"
#include "platform/reportkit/report_layout.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/object.h"

namespace {

// Exercises the report kit from the data set up to finished PDFs. The helpers build a small data
// set and write a set of report files into a scratch folder; the tests call the loaders and the
// printer, then read the result back with pdftotext, pdfinfo and pdftoppm, whose output is
// searched for texts or loaded as an image. The tests share no state and can run in any order. The
// list class hands variables to the printer as "name=value" strings.
class ReportTestList final : public tollbury::Object<svc::IStringList> {
public:
    explicit ReportTestList(std::vector<std::string> v = {}) : v_(std::move(v)) {}
    int Count() override { return static_cast<int>(v_.size()); }
    // An index out of range gives an empty string instead of reading past the vector.
    std::string Get(int i) override { return i >= 0 && i < Count() ? v_[i] : std::string(); }
    int Add(const std::string& t) override {
        v_.push_back(t);
        return Count() - 1;
    }
    int IndexOf(const std::string& t) override {
        for (int i = 0; i < Count(); ++i)
            if (v_[i] == t) return i;
        return -1;
    }
    // An index outside the list is ignored.
    void Delete(int i) override {
        if (i >= 0 && i < Count()) v_.erase(v_.begin() + i);
    }
    void Clear() override { v_.clear(); }

private:
    std::vector<std::string> v_;
};

// Runs a shell command and collects its standard output. The exit status is not passed on and a
// pipe that cannot be opened gives an empty string, so the callers judge a tool by its output.
std::string RunTool(const std::string& cmd) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
}

// The text of a PDF as poppler extracts it. The CJK font maps some
// characters to their radical forms (U+2F08 for 人, U+2EDA for 页) in the
// PDF's text layer; they are folded back so the laid-out text can be compared.
std::string PdfText(const std::string& pdf, bool layout) {
    std::string fold =
        "import sys,unicodedata\n"
        "m={'\\u2eda':'\\u9875','\\u2ed3':'\\u957f','\\u2ed4':'\\u95e8','\\u2ec5':'\\u89c1','\\u2ecb':'\\u8f66'}\n"
        "t=sys.stdin.read()\n"
        "sys.stdout.write(''.join(m.get(c, unicodedata.normalize('NFKC',c) if 0x2f00<=ord(c)<=0x2fdf else c) for c in t))\n";
    return RunTool(std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + pdf + "' - | /usr/bin/python3 -c \"" +
                   fold + "\"");
}

// A data set of n taxpayers: GH, XM, CSNY (date), GRGBZE (amount).
svc::Ref<svc::IMemDataSet> People(int n) {
    auto ds = reportkit::NewMemDataSet();
    ds->AddFieldDef("GH", svc::kMemFieldString, 0, 20);
    ds->AddFieldDef("XM", svc::kMemFieldString, 0, 74);
    ds->AddFieldDef("CSNY", svc::kMemFieldDate, 0, 0);
    ds->AddFieldDef("GRGBZE", svc::kMemFieldFloat, 0, 0);
    // Ends the definition of fields: AddFieldDef raises after this call, and Append raises before
    // it.
    ds->CreateDataSet();
    for (int i = 0; i < n; ++i) {
        ds->Append();
        ds->SetFieldAsString("GH", "A" + std::to_string(i + 1));
        // Three shapes of name: Chinese, one with an apostrophe, and from the third record on a
        // numbered one, so the last of 120 records is 人员120.
        ds->SetFieldAsString("XM", i == 0 ? "张三" : i == 1 ? "O'Brien" : "人员" + std::to_string(i + 1));
        // The other records store 0, which is shown as an empty text and not as a day.
        ds->SetFieldAsDateTime("CSNY", i == 0 ? 32999 : 0);   // 1990-05-06
        // Gives 0, 1234.50 and 2469.00 for the first three records; the list test looks for the
        // last of these.
        ds->SetFieldAsFloat("GRGBZE", 1234.5 * i);
        ds->Post();
    }
    return ds;
}

struct ReportFiles {
    std::string layout, list, card, settings;
};

ReportFiles WriteReportFiles(const testkit::ScratchDir& dir) {
    ReportFiles f;
    f.layout = dir.write("reports/people.rav",
                         R"(<Layout paper="A4" orientation="landscape" margin="10" fontSize="9"/>)");
    // NOSUCH is a field People does not define, and {KJYWRBM} is in capitals while the test
    // supplies kjywrbm, so a rendered list covers both a column without data and variable names
    // that ignore case.
    f.list = dir.write("reports/rpt_list.xml", R"(<Report title="人员信息表" kind="list">
  <Header>扣缴义务人：{kjywrmc}（{KJYWRBM}）</Header>
  <Column field="GH" caption="工号" width="8"/>
  <Column field="XM" caption="姓名" width="20"/>
  <Column field="CSNY" caption="出生日期" width="12"/>
  <Column field="GRGBZE" caption="个人股本" width="12"/>
  <Column field="NOSUCH" caption="备注" width="10"/>
  <Footer>共{rowcount}人 第{page}页/共{pages}页</Footer>
</Report>)");
    // No column has a width here, so the loader's default of 10 applies to all three.
    f.card = dir.write("reports/rpt_card.xml", R"(<Report title="人员明细" kind="card" cardColumns="2">
  <Column field="GH" caption="工号"/>
  <Column field="XM" caption="姓名"/>
  <Column field="GRGBZE" caption="个人股本"/>
</Report>)");
    // The list test passes no PDF path and expects the file in this folder.
    f.settings = dir.write("reports/PrinterSet.xml", "<PrinterSet outputFolder=\"" + dir.file("out") + "\"/>");
    return f;
}

TEST(ReportkitDataSet, KeepsTypedValuesAndShowsThem) {
    auto ds = People(2);
    EXPECT_EQ(ds->GetFieldCount(), 4);
    // The field was defined as XM: names are found whatever their case.
    EXPECT_EQ(ds->IndexOfField("xm"), 1);
    EXPECT_EQ(ds->IndexOfField("NONE"), -1);
    EXPECT_EQ(ds->GetFieldSize(1), 74);
    EXPECT_EQ(ds->GetRecordCount(), 2);
    EXPECT_EQ(ds->GetFieldText(0, 1), "张三");
    EXPECT_EQ(ds->GetFieldText(0, 2), "1990-05-06");
    EXPECT_EQ(ds->GetFieldText(1, 2), "");   // a date not set
    EXPECT_EQ(ds->GetFieldText(1, 3), "1234.50");
    EXPECT_DOUBLE_EQ(ds->GetFieldFloat(1, 3), 1234.5);
    // A text that is not a number reads as 0.
    EXPECT_EQ(ds->GetFieldFloat(0, 1), 0);
    // A record past the end gives an empty text, not an exception.
    EXPECT_EQ(ds->GetFieldText(5, 1), "");
    // Day 0 is 30 December 1899, so day 2 is the first of January 1900.
    EXPECT_EQ(reportkit::DayNumberText(2), "1900-01-01");
    EXPECT_EQ(reportkit::DayNumberText(45657), "2024-12-31");
}

// Integer fields show their digits; a display handler shows a code by its
// name while the stored value stays.
TEST(ReportkitDataSet, IntegerFieldsAndDisplayHandlers) {
    auto ds = reportkit::NewMemDataSet();
    ds->AddFieldDef("RS", svc::kMemFieldInteger, 0, 0);
    ds->AddFieldDef("SBZT", svc::kMemFieldString, 0, 2);
    ds->CreateDataSet();
    // Registered in small letters for the field SBZT, so the name lookup has to ignore case here
    // as well.
    ds->SetOnGetText("sbzt", [](const std::string& code) { return code == "1" ? std::string("已申报") : "未申报"; });
    ds->Append();
    // Larger than 32 bits can hold, so storage in a plain int would show up; still small enough
    // for a double to hold exactly.
    ds->SetFieldAsInteger("RS", 12345678901);
    ds->SetFieldAsString("SBZT", "1");
    ds->Post();
    EXPECT_EQ(ds->GetFieldText(0, 0), "12345678901");
    EXPECT_DOUBLE_EQ(ds->GetFieldFloat(0, 0), 12345678901.0);
    EXPECT_EQ(ds->GetFieldText(0, 1), "已申报");
    // The field name is checked even when the handler itself is empty.
    EXPECT_THROW(ds->SetOnGetText("NONE", {}), std::logic_error);
}

TEST(ReportkitDataSet, MisuseRaises) {
    struct Case {
        const char* what;
        void (*step)(svc::IMemDataSet*);
    } cases[] = {
        {"field after create", [](svc::IMemDataSet* d) { d->AddFieldDef("B", 1, 0, 5); }},
        {"value without record", [](svc::IMemDataSet* d) { d->SetFieldAsString("A", "x"); }},
        {"unknown field", [](svc::IMemDataSet* d) { d->Append(); d->SetFieldAsString("Z", "x"); }},
        {"post without record", [](svc::IMemDataSet* d) { d->Post(); }},
    };
    // Every step gets a fresh data set with the single field A, already created, so it can fail
    // only through its own misuse. The unknown field case appends a record first, which leaves the
    // name as the one thing wrong.
    for (auto& c : cases) {
        auto ds = reportkit::NewMemDataSet();
        ds->AddFieldDef("A", svc::kMemFieldString, 0, 5);
        ds->CreateDataSet();
        EXPECT_THROW(c.step(ds.get()), std::logic_error) << c.what;
    }
    auto ds = reportkit::NewMemDataSet();
    EXPECT_THROW(ds->AddFieldDef("A", 42, 0, 0), std::logic_error);
    // CreateDataSet was not called on this one, so there is nothing to append to.
    EXPECT_THROW(ds->Append(), std::logic_error);
}

TEST(ReportkitFiles, VariablesFillTheirPlaces) {
    // The keys are in small letters and a place in capitals still finds them. An unknown name
    // leaves nothing behind, and a brace without its partner stays as text.
    std::map<std::string, std::string> vars{{"kjywrmc", "测试公司"}, {"rowcount", "3"}};
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"共{rowcount}人", "共3人"}, {"{KJYWRMC}", "测试公司"}, {"{unknown}x", "x"},
                 {"no place", "no place"}, {"open {brace", "open {brace"}};
    for (auto& c : cases) EXPECT_EQ(reportkit::FillVariables(c.in, vars), c.out) << c.in;
}

TEST(ReportkitFiles, BadReportFilesAreRefusedWithTheirName) {
    testkit::ScratchDir dir;
    reportkit::PageLayout layout;
    reportkit::ReportDefinition def;
    std::string error;
    EXPECT_FALSE(reportkit::LoadPageLayout(dir.file("none.rav"), layout, error));
    EXPECT_EQ(error, "报表文件[none.rav]不存在。");
    // Well-formed XML with the wrong root element, so the reason is the format and not a missing
    // file.
    EXPECT_FALSE(reportkit::LoadPageLayout(dir.write("bad.rav", "<Other/>"), layout, error));
    EXPECT_EQ(error, "报表文件[bad.rav]格式不正确。");
    // The root is right, but a report without a single column is refused.
    EXPECT_FALSE(reportkit::LoadReportDefinition(dir.write("empty.xml", "<Report title=\"x\"/>"), def, error));
    EXPECT_EQ(error, "报表文件[empty.xml]格式不正确。");
    // Missing printer settings are no error; the folder is just empty.
    EXPECT_EQ(reportkit::LoadOutputFolder(dir.file("missing.xml")), "");
}

TEST(ReportkitPdf, AListPageShowsTitleShadedCaptionsRowsAndFooter) {
    testkit::ScratchDir dir;
    auto files = WriteReportFiles(dir);
    auto printer = reportkit::NewPdfReportPrinter();
    svc::Ref<ReportTestList> vars(new ReportTestList({"kjywrmc=测试公司", "kjywrbm=91110000", "rowcount=3"}));
    std::string message;
    // The empty last argument leaves the choice of file name to the printer, which returns the
    // path in message. On failure message holds the reason instead, hence its use as the
    // assertion's text.
    ASSERT_TRUE(printer->PrintReport(files.layout, files.list, nullptr, message, vars.get(), People(3).get(),
                                     files.settings, ""))
        << message;
    // The PDF is a new private file in the settings' folder.
    EXPECT_EQ(message.rfind(dir.file("out") + "/rpt_list_", 0), 0u) << message;
    struct stat st {};
    ASSERT_EQ(::stat(message.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string text = PdfText(message, true);
    for (const char* s : {"人员信息表", "扣缴义务人：测试公司（91110000）", "工号", "出生日期", "张三", "O'Brien",
                          "1990-05-06", "2469.00", "人员3", "共3人 第1页/共1页"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;

    // Rendered at 72 dpi: an A4 landscape page, the caption row shaded at its
    // left edge, a border line above it, white below the last row.
    std::string png = dir.file("page");
    // pdftoppm adds .png to the name it is given, and -singlefile keeps it from adding a page
    // number, so the stem goes in without an extension.
    RunTool("pdftoppm -r 72 -png -singlefile '" + message + "' '" + png + "'");
    QImage img(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(img.isNull());
    // A4 is 210 by 297 mm; at 72 dpi a pixel is a point, so 297 / 25.4 * 72 gives 842 and 210 mm
    // gives 595.
    EXPECT_EQ(img.width(), 842);
    EXPECT_EQ(img.height(), 595);
    // The caption row's top border is the first dark line below the title
    // and header; find it on a column just inside the left margin.
    int x = 28 + 3;   // 10 mm margin is 28 points
    int border = -1;
    for (int y = 60; y < 200 && border < 0; ++y)
        if (qGray(img.pixel(x, y)) < 100) border = y;
    // Stops here when no border was found, since the samples below are taken relative to it.
    ASSERT_GT(border, 0);
    // Four pixels down is past the border line and inside the shading. 0xD9 is 217, so with the
    // tolerance 205 to 229 passes.
    QColor fill = img.pixelColor(x, border + 4);
    EXPECT_NEAR(fill.red(), 0xD9, 12);
    EXPECT_NEAR(fill.green(), 0xD9, 12);
    // Three records end well above this height, so the paper must show.
    EXPECT_EQ(img.pixelColor(x, 400), QColor(Qt::white));
}

TEST(ReportkitPdf, LongListsContinueOnNewPagesAndCardsRender) {
    testkit::ScratchDir dir;
    auto files = WriteReportFiles(dir);
    std::string error;
    reportkit::PageLayout layout;
    reportkit::ReportDefinition list, card;
    ASSERT_TRUE(reportkit::LoadPageLayout(files.layout, layout, error));
    ASSERT_TRUE(reportkit::LoadReportDefinition(files.list, list, error));
    ASSERT_TRUE(reportkit::LoadReportDefinition(files.card, card, error));
    std::string pdf = dir.file("long.pdf");
    // Calls the renderer directly, without the printer settings. Only rowcount is supplied, so the
    // company's places in the header are filled with nothing.
    ASSERT_TRUE(reportkit::RenderReportPdf(layout, list, People(120).get(), {{"rowcount", "120"}}, pdf, error))
        << error;
    std::string info = RunTool("pdfinfo '" + pdf + "'");
    int pages = 0;
    // 6 is the length of "Pages:", and atoi skips the blanks after it. If pdfinfo gave no such
    // line, pages stays 0 and the next check fails with the tool's output.
    if (auto p = info.find("Pages:"); p != std::string::npos) pages = std::atoi(info.c_str() + p + 6);
    EXPECT_GE(pages, 3) << info;
    std::string text = PdfText(pdf, true);
    EXPECT_NE(text.find("人员120"), std::string::npos);
    // The last page has to carry the total in both places, for example 第4页/共4页 for four pages, so
    // a wrong total is noticed as well as a wrong page number.
    EXPECT_NE(text.find("第" + std::to_string(pages) + "页/共" + std::to_string(pages) + "页"), std::string::npos);

    std::string cards = dir.file("cards.pdf");
    ASSERT_TRUE(reportkit::RenderReportPdf(layout, card, People(2).get(), {}, cards, error)) << error;
    text = PdfText(cards, false);
    for (const char* s : {"人员明细", "个人股本", "张三", "O'Brien", "1234.50"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST(ReportkitPdf, MissingReportFilesFailWithTheReason) {
    testkit::ScratchDir dir;
    auto files = WriteReportFiles(dir);
    auto printer = reportkit::NewPdfReportPrinter();
    std::string message;
    // The variables are null here, which must not get in the way of reporting the missing layout.
    EXPECT_FALSE(printer->PrintReport(dir.file("reports/none.rav"), files.list, nullptr, message, nullptr,
                                      People(1).get(), files.settings, ""));
    EXPECT_EQ(message, "报表文件[none.rav]不存在。");
    // message still holds the first reason, so this call has to replace it.
    EXPECT_FALSE(printer->PrintReport(files.layout, dir.file("reports/rpt_none.xml"), nullptr, message, nullptr,
                                      People(1).get(), files.settings, ""));
    EXPECT_EQ(message, "报表文件[rpt_none.xml]不存在。");
}

TEST(ReportkitShipped, TheTaxpayerReportsRenderInTheirLayouts) {
    testkit::ScratchDir dir;
    // A macro that the build defines as the folder of the installed report files.
    std::string shipped = REPORTKIT_SHIPPED_DIR;
    svc::Ref<ReportTestList> vars(new ReportTestList({"kjywrmc=测试公司", "kjywrbm=91110000", "rowcount=3",
                                                      "date=2026-12-14"}));
    // One layout serves several definitions, so the page size follows from the layout and the
    // title from the definition.
    struct Case {
        const char* layout;
        const char* definition;
        int width, height;   // the page at 72 dpi
        const char* title;
    } cases[] = {{"nsrjcxxNJXX.rav", "rpt_nsrjcxxzb.xml", 842, 595, "纳税人基础信息表"},
                 {"nsrjcxxNJXX.rav", "rpt_nsrjcxxNJXX.xml", 842, 595, "纳税人基础信息明细（境内人员）"},
                 {"nsrjcxxWJXX.rav", "rpt_nsrjcxxWJXX.xml", 595, 842, "纳税人基础信息明细（境外人员）"},
                 {"Taxreport.rav", "rpt_zcgzxj.xml", 842, 595, "正常工资薪金所得扣缴个人所得税报告表"},
                 {"Taxreport.rav", "rpt_wjrygzxj.xml", 842, 595, "外籍人员正常工资薪金所得扣缴个人所得税报告表"}};
    auto printer = reportkit::NewPdfReportPrinter();
    for (auto& c : cases) {
        std::string message;
        // A path is given this time, and the PDF is read back from exactly there.
        std::string pdf = dir.file(std::string(c.definition) + ".pdf");
        ASSERT_TRUE(printer->PrintReport(shipped + "/" + c.layout, shipped + "/" + c.definition, nullptr, message,
                                         vars.get(), People(3).get(), shipped + "/PrinterSet.xml", pdf))
            << message;
        std::string png = dir.file(c.definition);
        RunTool("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + png + "'");
        QImage img(QString::fromStdString(png + ".png"));
        // An image that failed to load has width 0, so a failed rendering is caught here too.
        EXPECT_EQ(img.width(), c.width) << c.definition;
        EXPECT_EQ(img.height(), c.height) << c.definition;
        std::string text = PdfText(pdf, false);
        EXPECT_NE(text.find(c.title), std::string::npos) << text;
        EXPECT_NE(text.find("张三"), std::string::npos) << c.definition;
    }
}

}  // namespace

namespace {

// Every definition and page layout the installation ships reads and renders:
// a definition that does not parse fails only when the clerk prints.
TEST(ReportkitShipped, EveryShippedDefinitionRendersOnEveryShippedLayout) {
    namespace fs = std::filesystem;
    testkit::ScratchDir dir;
    const std::string shipped = REPORTKIT_SHIPPED_DIR;
    std::vector<std::string> layouts, definitions;
    // The folder is listed at run time, so a newly added definition or layout is covered without
    // touching the test. The listing order is unspecified, which does not matter as every pair is
    // printed.
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".rav") layouts.push_back(name);
        else if (name.rfind("rpt_", 0) == 0 && entry.path().extension() == ".xml") definitions.push_back(name);
    }
    ASSERT_FALSE(layouts.empty());
    // Together with the check above, keeps the test from passing on a wrong or nearly empty
    // folder, where the loops would have little or nothing to print.
    ASSERT_GT(definitions.size(), 30u);
    svc::Ref<ReportTestList> vars(new ReportTestList({"kjywrmc=测试公司", "rowcount=2"}));
    auto printer = reportkit::NewPdfReportPrinter();
    for (const std::string& layout : layouts) {
        for (const std::string& definition : definitions) {
            std::string message;
            // Both names go into the file name, so no pair writes over another's PDF.
            const std::string pdf = dir.file(layout + "_" + definition + ".pdf");
            // An expectation and not an assertion, so one failing pair does not hide the others.
            EXPECT_TRUE(printer->PrintReport(shipped + "/" + layout, shipped + "/" + definition, nullptr, message,
                                             vars.get(), People(2).get(), shipped + "/PrinterSet.xml", pdf))
                << layout << " + " << definition << ": " << message;
        }
    }
}

}  // namespace
