// The taxpayer manager's import, export and printing through the host
// services: refusals with their messages, the export file as another
// reader sees it (fixed column order, numeric amount column), the export
// range, and the report printing's calls in order with their parameters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "platform/testkit/made_persons.h"
#include "platform/testkit/scratch.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/thread_noting_view.h"
#include "platform/winsys/text.h"

namespace {

// The manager is held by its concrete class here. Persons made by the helpers exist in memory
// alone and are handed to the manager in lists, so the export and print tests need no rows in the
// tables.
class NsrManagerIO : public nsrmgrtest::NsrManagerTest {
protected:
    void SetUp() override {
        NsrManagerTest::SetUp();
        // The shipped column definitions and report files.
        std::string dist = testkit::DistDir();
        // Copying over an existing target throws unless overwriting is asked for, and the base
        // fixture may already have put a file there. Both copies are made before the manager is
        // created, so it finds the files whenever it reads them.
        std::filesystem::copy_file(dist + "/DKDJ/Configs/ColumnInfos/NSRJCXXB_ZGJ.dat",
                                   globalvars::GetSubAppInfo()->GetColumnInfoPath() + "NSRJCXXB_ZGJ.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        // The reports are copied with their subfolders into the test's own root. A test can
        // therefore delete one of them without touching the shipped set.
        std::filesystem::copy(dist + "/DKDJ/Report", root_ + "DKDJ/Report",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        mgr = svc::Ref<payerforge::TTaxNsrManager>(new payerforge::TTaxNsrManager());
        ASSERT_EQ(mgr->Init(0, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    }
    void TearDown() override {
        mgr = nullptr;   // before the service library goes
        NsrManagerTest::TearDown();
    }
    // Sets no document type or number, so persons made here cannot be told apart by document.
    svc::Ref<svc::INsrItem> Person(const std::string& xm, int nsrzt, bool overseas) {
        auto p = mgr->NewNsrItem();
        p->SetXM(xm);
        p->SetNSRZT(nsrzt);
        p->SetSFJWRY(overseas);
        return p;
    }
    svc::Ref<svc::INsrItems> People(std::initializer_list<svc::Ref<svc::INsrItem>> people) {
        auto items = mgr->NewNsrItems();
        // The persons from Person all have the same empty document. With uniqueness left on, the
        // list could take the second one for a copy of the first, and the expected counts would be
        // wrong.
        items->SetIsUnique(false);
        // The references in the initializer list are temporaries that end with the caller's
        // statement, so from then on the persons live through the list.
        for (auto& p : people) items->Add(p.get());
        return items;
    }
    // In the rule, the part before the first bar is no column; the captions after it stand for the
    // sheet's columns from left to right. In "1|工号|姓名" the first sheet column is the staff number
    // and the second the name.
    svc::Ref<svc::IImportInfo> Import(const std::string& file, int type, const std::string& rule) {
        auto info = mgr->NewImportInfo();
        info->SetFileName(file);
        info->SetFileType(type);
        info->SetImportColumns(rule);
        return info;
    }
    svc::Ref<payerforge::TTaxNsrManager> mgr;
};

TEST_F(NsrManagerIO, ImportRefusesWhatItCannotReadWithItsMessage) {
    std::string xlsx = dir.file("people.xlsx");
    {
        // The block releases the Excel service before the saved file is copied and imported.
        auto excel = svctest::NewHostService<svc::IExcelService>();
        excel->GetSheet()->GetCells()->SetCellText(0, 0, "证照类型");
        ASSERT_TRUE(excel->SaveToFile(xlsx));
    }
    std::string et = dir.file("people.et");
    // The .et file is a byte copy of a good workbook and its rule names both required columns, so
    // the refusal can come from the file's extension alone.
    std::filesystem::copy_file(xlsx, et);
    // The cases also fix the order of the checks. The missing file and the unsupported type come
    // with a rule that lacks the document number, yet the message is about the file or the type,
    // so the columns are looked at later. The two column cases carry the asterisk once before and
    // once after the caption, and in both the marked column counts as present.
    struct Case {
        std::string file;
        int type;
        std::string rule;
        int code;
        std::string text;
    } cases[] = {
        {xlsx, 1, "  ", 0, "导入规则不存在，请检查！"},
        {dir.file("none.xlsx"), 1, "1|证照类型", 0, "您选择的导入文件[" + dir.file("none.xlsx") + "]不存在！"},
        {xlsx, 2, "1|证照类型", 0, "不支持该类型文件的导入。"},
        {xlsx, 1, "1|*证照类型|姓名", 1, "[证照号码]为必导入列，请重新选择。"},
        {xlsx, 1, "1|证照号码*|不导入", 1, "[证照类型]为必导入列，请重新选择。"},
        {et, 1, "1|证照类型|证照号码", 1, "不支持.et格式的表格文件，请在表格程序中另存为.xlsx或.xls格式后再操作。"},
    };
    for (auto& c : cases) {
        // A new list for each case, so the count of 0 below shows that this very refusal added
        // nobody.
        svc::Ref<svc::INsrItems> items = mgr->NewNsrItems();
        EXPECT_EQ(mgr->ImportObjects(items, Import(c.file, c.type, c.rule).get(), true, nullptr), -1) << c.rule;
        EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), c.code) << c.rule;
        EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), c.text) << c.rule;
        EXPECT_EQ(items->GetCount(), 0);
    }
}

TEST_F(NsrManagerIO, ExportedWorkbookHoldsCaptionsInTheFixedOrderAndNumbersInTheAmountColumn) {
    // The three persons mix both residence kinds, both statuses and a name with an apostrophe;
    // with no range set, none of them may be dropped from the export.
    auto items = People({Person("张三", 0, false), Person("O'Brien", 0, true), Person("李四", 1, false)});
    auto info = mgr->NewExportInfo();
    info->SetFileName(dir.file("out.xlsx"));
    info->SetFileType(1);
    info->SetItems(items.get());
    ASSERT_EQ(mgr->ExprotObjects(info.get(), nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    // Success leaves a message too. The error code of 0 is what marks it as a report and not as a
    // failure.
    EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), 0);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "成功导出3条信息。");

    // The raw string is closed and reopened around the path, so the script gets the file name as a
    // Python raw literal. The amount column is searched by its caption and its position printed
    // counting from 0, so the 32nd column appears as 31. An empty cell would be read as None and
    // turn the True into False.
    std::string script = dir.write("read.py", R"(import openpyxl
ws = openpyxl.load_workbook(r")" + dir.file("out.xlsx") + R"(").active
rows = list(ws.iter_rows(values_only=True))
print(len(rows))
print("|".join(rows[0][:6]), len(rows[0]))
g = rows[0].index("个人股本（投资）额")
print(g, all(isinstance(r[g], (int, float)) for r in rows[1:]))
)");
    std::string out = dir.file("read.out");
    // Errors go into the same file as the output, so if Python fails its traceback is shown as the
    // test's message.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
        << testkit::ScratchDir::read(out);
    // Titles and three taxpayers; the 48 columns of the short list, GRGBZE
    // (the 32nd) numeric in every taxpayer row.
    EXPECT_EQ(testkit::ScratchDir::read(out), "4\n工号|姓名|证照类型|证照号码|性别|出生日期 48\n31 True\n");
}

TEST_F(NsrManagerIO, UnsetDatesExportBlankInBothFormats) {
    auto p = Person("张三", 0, false);
    // The one date that is set proves the date columns are written at all; otherwise an export
    // that left every date blank would pass.
    p->SetRZSGRQ(svcbase::EncodeDate(2020, 1, 1));
    auto items = People({p});
    for (int type : {0, 1}) {
        auto info = mgr->NewExportInfo();
        info->SetFileName(dir.file(type == 0 ? "dates.txt" : "dates.xlsx"));
        info->SetFileType(type);
        info->SetItems(items.get());
        ASSERT_EQ(mgr->ExprotObjects(info.get(), nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    }
    // Both files as another reader sees them: caption and value of each date column.
    std::string script = dir.write("dates.py", R"(import openpyxl
def show(rows):
    for caption in ("出生日期", "任职受雇从业日期", "离职日期", "首次入境时间"):
        i = rows[0].index(caption)
        print(caption + "=" + (rows[1][i] or ""))
with open(r")" + dir.file("dates.txt") + R"(", encoding="gbk", newline="") as f:
    show([line.rstrip("\r\n").split("\t") for line in f])
ws = openpyxl.load_workbook(r")" + dir.file("dates.xlsx") + R"(").active
show([list(r) for r in ws.iter_rows(values_only=True)])
)");
    std::string out = dir.file("dates.out");
    // The script joins each value to its caption as text, so a workbook cell holding a real date
    // instead of text would stop it with an error. An empty cell is read as None and printed as
    // nothing.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
        << testkit::ScratchDir::read(out);
    // The text file is shown first and the workbook second, and both have to give the same four
    // lines.
    const std::string one = "出生日期=\n任职受雇从业日期=2020-01-01\n离职日期=\n首次入境时间=\n";
    EXPECT_EQ(testkit::ScratchDir::read(out), one + one);
}

TEST_F(NsrManagerIO, ExportRangeDropsTheOtherStatusFromTheCallersList) {
    // Range 2 keeps status 0, which is 甲 and 丙, and range 3 keeps status 1, which is 乙 alone. The
    // values 1 and -1 filter nothing, so all three stay.
    struct Case {
        int range;
        size_t left;
    } cases[] = {{2, 2}, {3, 1}, {1, 3}, {-1, 3}};
    for (auto& c : cases) {
        // The export removes persons from the list it is given, so each case needs a full list of
        // its own. With a shared one, the second case would start from what the first had left.
        auto items = People({Person("甲", 0, false), Person("乙", 1, false), Person("丙", 0, false)});
        auto info = mgr->NewExportInfo();
        info->SetFileName(dir.file("range.txt"));
        info->SetFileType(0);
        info->SetIntParam(c.range);
        info->SetItems(items.get());
        // Every round writes to the same file name, so from the second case on the export also has
        // to replace an existing file.
        ASSERT_EQ(mgr->ExprotObjects(info.get(), nullptr), 0) << c.range;
        EXPECT_EQ(static_cast<size_t>(items->GetCount()), c.left) << c.range;
        EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "成功导出" + std::to_string(c.left) + "条信息。");
    }
}

TEST_F(NsrManagerIO, ExportFailuresSayWhy) {
    auto items = People({Person("甲", 0, false)});
    auto empty = mgr->NewNsrItems();
    // The first two cases fail before any writing, on an empty list and on an unsupported type.
    // The last two point into a folder that does not exist; the workbook and the text export then
    // report different codes and messages. The list is a plain pointer, so items and empty have to
    // outlive the table.
    struct Case {
        svc::INsrItems* list;
        int type;
        std::string file;
        int code;
        std::string text;
    } cases[] = {
        {empty.get(), 1, dir.file("a.xlsx"), 1000001, "没有可处理的数据！"},
        {items.get(), 2, dir.file("a.xlsx"), 1000001, "不支持该类型文件的导出。"},
        {items.get(), 1, dir.file("no/such/a.xlsx"), 1, "\"a.xlsx\"文件正在被使用，请先关闭该文件，再进行本操作。"},
        {items.get(), 0, dir.file("no/such/a.txt"), 0, "写文件失败！"},
    };
    for (auto& c : cases) {
        auto info = mgr->NewExportInfo();
        info->SetFileName(c.file);
        info->SetFileType(c.type);
        info->SetItems(c.list);
        EXPECT_EQ(mgr->ExprotObjects(info.get(), nullptr), -1) << c.text;
        EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), c.code) << c.text;
        EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), c.text);
    }
}

TEST_F(NsrManagerIO, PrintingHandsTheReportsInOrderWithTheirParameters) {
    auto items = People({Person("张三", 0, false), Person("O'Brien", 0, true)});
    auto overseas = People({Person("Smith", 0, true)});
    // The script answers for the host and records the calls made to it, so nothing reaches a
    // printer. It has to be alive during the printing.
    svctest::PlatformScript script;
    ASSERT_TRUE(script);
    // The answer "1" means that the report was printed. Any other text, as in the failure test
    // below, comes back as the manager's error message.
    script->SetAnswer("PrintReport", "1");
    std::string none = "";
    // Parameters that name no report are not an error: the call succeeds and the host is never
    // asked.
    EXPECT_EQ(mgr->PrintObjects(items.get(), none, nullptr), 0);
    EXPECT_TRUE(script->Calls().empty());

    // The summary takes both persons in one report. The details are split by residence, 张三 into
    // the NJXX report and O'Brien into the WJXX one, so this call makes three reports.
    std::string both = "PRINT=Summary;PRINT=Details;";
    ASSERT_EQ(mgr->PrintObjects(items.get(), both, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    // With nobody but an overseas person in the list, the NJXX report is left out and one call is
    // made, the fourth in all.
    std::string only = "PRINT=Details;";
    ASSERT_EQ(mgr->PrintObjects(overseas.get(), only, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    auto calls = script->Calls();
    ASSERT_EQ(calls.size(), 4u);
    // A search with rfind from position 0 matches at the very start or not at all. The payer's
    // name after kjywrmc= is not checked; the row count behind the last bar is checked separately.
    EXPECT_EQ(calls[0].rfind("PrintReport|nsrjcxxNJXX.rav|rpt_nsrjcxxzb.xml|PrinterSet.xml|kjywrbm=91310000MA1TEST07;"
                             "rowcount=2;kjywrmc=",
                             0),
              0u)
        << calls[0];
    EXPECT_EQ(calls[0].substr(calls[0].size() - 2), "|2");
    EXPECT_EQ(calls[1], "PrintReport|nsrjcxxNJXX.rav|rpt_nsrjcxxNJXX.xml|PrinterSet.xml|kjywrbm=91310000MA1TEST07;rowcount=1|1");
    EXPECT_EQ(calls[2], "PrintReport|nsrjcxxWJXX.rav|rpt_nsrjcxxWJXX.xml|PrinterSet.xml|kjywrbm=91310000MA1TEST07;rowcount=1|1");
    EXPECT_EQ(calls[3], "PrintReport|nsrjcxxWJXX.rav|rpt_nsrjcxxWJXX.xml|PrinterSet.xml|kjywrbm=91310000MA1TEST07;rowcount=1|1");
}

TEST_F(NsrManagerIO, PrintFailuresLeaveTheirMessage) {
    auto items = People({Person("张三", 0, false)});
    auto empty = mgr->NewNsrItems();
    svctest::PlatformScript script;
    ASSERT_TRUE(script);
    script->SetAnswer("PrintReport", "打印机未就绪");
    // The two empty lists are refused before the host is asked. In the third case the host refuses
    // the summary, and its text is passed on with the general error code.
    struct Case {
        svc::INsrItems* list;
        std::string params;
        int code;
        std::string text;
    } cases[] = {
        {empty.get(), "PRINT=Summary;", 1, "当前列表中没有人员信息，无法打印！"},
        {empty.get(), "PRINT=Details;", 1, "请选择要打印的人员信息！"},
        {items.get(), "PRINT=Summary;PRINT=Details;", 1000001, "打印机未就绪"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(mgr->PrintObjects(c.list, c.params, nullptr), -1) << c.text;
        EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), c.code) << c.text;
        EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), c.text);
    }
    // A failed summary stops before the details.
    EXPECT_EQ(script->Calls().size(), 1u);
    // The list holds a resident alone, yet the missing overseas configuration stops the details.
    // The scripted host would still answer with its own refusal, so the expected message also
    // shows that the configuration files are looked for before anything is printed.
    std::filesystem::remove(root_ + "DKDJ/Report/rpt_nsrjcxxWJXX.xml");
    std::string details = "PRINT=Details;";
    EXPECT_EQ(mgr->PrintObjects(items.get(), details, nullptr), -1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "没有找到相应的配置文件[rpt_nsrjcxxWJXX.xml]！");
}

TEST_F(NsrManagerIO, PrintDataSetHasAFieldPerColumnWithAFieldName) {
    auto p = Person("张三", 0, false);
    p->SetGRGBZE(winsys::Currency::FromInt(1234));
    svc::Ref<svc::IMemDataSet> data;
    mgr->DoCreatePrintDataSet(People({p}).get(), data);
    ASSERT_TRUE(data);
    // The data set takes its fields from the column list, so a column added there must turn up
    // here as well.
    EXPECT_EQ(data->GetFieldCount(), mgr->GetColumnInfos()->GetCount());
    EXPECT_EQ(data->GetRecordCount(), 1);
    int g = data->IndexOfField("GRGBZE"), c = data->IndexOfField("CSNY");
    // The positions are used as indexes below, so a field that is not found has to end the test
    // here.
    ASSERT_GE(g, 0);
    ASSERT_GE(c, 0);
    // The amount is a currency value in the person but a float in the data set, so 1234 is
    // compared as a double.
    EXPECT_EQ(data->GetFieldType(g), svc::kMemFieldFloat);
    EXPECT_DOUBLE_EQ(data->GetFieldFloat(0, g), 1234.0);
    EXPECT_EQ(data->GetFieldType(c), svc::kMemFieldDate);
    // A birth date not set prints empty.
    EXPECT_EQ(data->GetFieldText(0, c), "");
}

}  // namespace
TEST_F(NsrManagerIO, ImportedWorkbookIsCheckedReportedAndSaved) {
    // A title row, three good rows, a row repeating the first row's
    // document, and a row with a birth date that is no date.
    std::string xlsx = dir.file("import.xlsx");
    {
        auto excel = svctest::NewHostService<svc::IExcelService>();
        auto cells = excel->GetSheet()->GetCells();
        const char* rows[6][7] = {
            {"工号", "姓名", "证照类型", "证照号码", "出生日期", "手机号码", "任职受雇从业日期"},
            {"001", "张三", "居民身份证", "110105199001010010", "", "13800138001", "2020-01-01"},
            {"002", "李四", "居民身份证", "110105198505120024", "", "13800138002", "2020-01-01"},
            {"003", "王五", "居民身份证", "310115197809230033", "", "13800138003", "2020-01-01"},
            {"004", "赵六", "居民身份证", "110105199001010010", "", "13800138004", "2020-01-01"},
            {"005", "孙七", "居民身份证", "110105199203040058", "1992-13-45", "13800138005", "2020-01-01"},
        };
        // SetCellText takes the column before the row, the reverse of the order in the array.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) cells->SetCellText(c, r, rows[r][c]);
        ASSERT_TRUE(excel->SaveToFile(xlsx));
    }
    svc::Ref<svc::INsrItems> items = mgr->NewNsrItems();
    // The import returns 0 although two rows are bad: the good rows are handed over and the bad
    // ones are reported. Only a file or rule that cannot be used at all makes it return -1.
    ASSERT_EQ(mgr->ImportObjects(items, Import(xlsx, 1, "1|工号|姓名|证照类型*|证照号码*|出生日期|手机号码|任职受雇从业日期").get(),
                                 true, nullptr),
              0)
        << mgr->GetLastError()->GetErrorMsg();
    // Code 2 says that the message is not a text but the path of a report file, which is why the
    // next lines open it.
    ASSERT_EQ(mgr->GetLastError()->GetErrorCode(), 2);
    std::string reportFile = mgr->GetLastError()->GetErrorMsg();
    EXPECT_EQ(reportFile.substr(reportFile.size() - 5), ".~tmp");
    // The report is written in GBK, while the literals it is compared with are UTF-8.
    std::string report = winsys::GbkToUtf8(testkit::ScratchDir::read(reportFile));
    // The caption row does not count: six sheet rows give five read, and without the repeated
    // document and the bad date three are left.
    EXPECT_NE(report.find("共读取[5]条信息，其中[3]条信息正确，可以导入。"), std::string::npos) << report;
    // Rows are numbered from 1 with the caption row included, so 赵六, the fourth person, is in row
    // 5. The later of two equal documents is the one refused; 张三, who came first, is kept.
    EXPECT_NE(report.find("行:5 \r\n人员[赵六](居民身份证:110105199001010010)在导入文件中已重复，请检查。"),
              std::string::npos)
        << report;
    // The document in this row is not repeated, so the date with month 13 is what rules it out.
    // The empty birth dates of the other rows are no error.
    EXPECT_NE(report.find("行:6 列:出生日期 \r\n出生日期不是合法的日期格式。"), std::string::npos) << report;
    EXPECT_EQ(report.rfind(std::string(51, '='), 0), 0u);
    EXPECT_EQ(mgr->GetCounter1(), 5);
    ASSERT_EQ(items->GetCount(), 3);
    // The import marks each person for the later save. The save kind still has to be given to
    // SaveObjects as well, as the refusal below shows.
    EXPECT_EQ(items->GetNsrItem(0)->GetTagParam(svc::kNsrTagSaveType), "INSERT");
    EXPECT_EQ(items->GetNsrItem(0)->GetTagParam(svc::kNsrTagEditState), "3");

    // Without a save kind nothing is written, and the caller hears why.
    EXPECT_EQ(mgr->SaveObjects(items.get(), "", nullptr, false), -1);
    EXPECT_NE(mgr->GetLastError()->GetErrorMsg().find("SAVETYPE"), std::string::npos);
    // The refusal must come before the first insert, so the table is still empty here.
    EXPECT_EQ(Scalar("select count(*) from NSRJCXXZB where KJYWRID = 7"), "0");
    ASSERT_EQ(mgr->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr, false), 0)
        << mgr->GetLastError()->GetErrorMsg();
    // New persons start with the update flag set, so they count as not yet reported.
    EXPECT_EQ(Scalar("select count(*) from NSRJCXXZB where KJYWRID = 7 and GXBZ = 1"), "3");
    EXPECT_EQ(Scalar("select count(*) from NSRJCXXZB where KJYWRID = 7 and XM = '张三' and ZZHM = '110105199001010010'"), "1");
    // Each saved person also gets one row in the second table, starting in the fixture's current
    // month.
    EXPECT_EQ(Scalar("select count(*) from NSRJCXXBDB where KJYWRID = 7 and SDYF = '202403' and BDYF = '999999'"), "3");
}


namespace {

// An import stores through the column list as it is when it runs: after
// the staff-number column was moved and given another property, the next
// import of the same file stores the staff number there.
TEST_F(NsrManagerIO, AnImportFollowsTheColumnListAsItIsWhenItRuns) {
    std::string xlsx = dir.file("layout.xlsx");
    {
        auto excel = svctest::NewHostService<svc::IExcelService>();
        auto cells = excel->GetSheet()->GetCells();
        // The staff number is an address text on purpose, so the same value makes sense in both
        // properties it is stored in.
        const char* rows[2][5] = {{"工号", "姓名", "证照类型", "证照号码", "手机号码"},
                                  {"地址甲", "张三", "居民身份证", "110105199001010010", "13800138001"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) cells->SetCellText(c, r, rows[r][c]);
        ASSERT_TRUE(excel->SaveToFile(xlsx));
    }
    const std::string rule = "1|工号|姓名|证照类型*|证照号码*|手机号码";
    svc::Ref<svc::INsrItems> items = mgr->NewNsrItems();
    ASSERT_EQ(mgr->ImportObjects(items, Import(xlsx, 1, rule).get(), true, nullptr), 0)
        << mgr->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    EXPECT_EQ(items->GetNsrItem(0)->GetGH(), "地址甲");
    EXPECT_EQ(items->GetNsrItem(0)->GetLXDZ(), "");

    // This is the manager's own list and not a copy: the changes made to it below have to show in
    // the next import.
    auto columns = mgr->GetColumnInfos();
    const int gh = columns->IndexOfCaption("工号");
    ASSERT_GE(gh, 0);
    // The column trades places with the first one, or with the second if it is the first already,
    // so its position changes either way.
    const int moved = gh == 0 ? 1 : 0;
    columns->Exchange(moved, gh);
    ASSERT_EQ(columns->IndexOfCaption("工号"), moved);
    // The caption stays the same and the rule still finds the column; just the property that its
    // values go to is another one.
    columns->GetItem(moved)->SetPropName("LXDZ");
    // The same list is passed again and holds one person afterwards, so an import replaces what
    // the list held and does not add to it.
    ASSERT_EQ(mgr->ImportObjects(items, Import(xlsx, 1, rule).get(), true, nullptr), 0)
        << mgr->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    // An import that remembered the columns from its first run would put the text here again.
    EXPECT_EQ(items->GetNsrItem(0)->GetGH(), "");
    EXPECT_EQ(items->GetNsrItem(0)->GetLXDZ(), "地址甲");
    EXPECT_EQ(items->GetNsrItem(0)->GetXM(), "张三");
}

TEST_F(NsrManagerIO, AWizardRuleFindsTheCaptionRowBelowTheTitleRows) {
    // Two title rows above the captions, then two persons.
    std::string xlsx = dir.file("titled.xlsx");
    {
        auto excel = svctest::NewHostService<svc::IExcelService>();
        auto cells = excel->GetSheet()->GetCells();
        // The sheet's captions have their asterisk in front or lack it, while the rule has it
        // behind or lacks it. The name, for one, is "*姓名" here and "姓名" in the rule, so asterisks
        // must not count in the comparison.
        const char* rows[5][5] = {
            {"人员信息", "", "", "", ""},
            {"扣缴义务人：甲单位", "", "", "", ""},
            {"工号", "*姓名", "*证照类型", "*证照号码", "手机号码"},
            {"001", "张三", "居民身份证", "110105199001010010", "13800138001"},
            {"002", "李四", "居民身份证", "110105198505120024", "13800138002"},
        };
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) cells->SetCellText(c, r, rows[r][c]);
        ASSERT_TRUE(excel->SaveToFile(xlsx));
    }
    svc::Ref<svc::INsrItems> items = mgr->NewNsrItems();
    // The rule starts with @, and the captions are looked for in the sheet. They are in the third
    // row, so the persons begin in the fourth, and neither title row may be taken for a person.
    ASSERT_EQ(mgr->ImportObjects(items, Import(xlsx, 1, "@1|工号|姓名|证照类型*|证照号码*|手机号码").get(), true, nullptr), 0)
        << mgr->GetLastError()->GetErrorMsg();
    // The message is either a text or, with code 2, the path of a report. Both are turned into
    // readable text for the assertion below.
    std::string report = mgr->GetLastError()->GetErrorCode() == 2
                             ? winsys::GbkToUtf8(testkit::ScratchDir::read(mgr->GetLastError()->GetErrorMsg()))
                             : mgr->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 2) << report;
    EXPECT_EQ(items->GetNsrItem(0)->GetXM(), "张三");
    EXPECT_EQ(items->GetNsrItem(1)->GetXM(), "李四");
}

// A progress window shown over the import, noting how often it was given
// its figure before it is given the sheet's row count (while the workbook
// itself is read).
class ReadNotingView final : public svctest::ThreadNotingView {
public:
    // The rows are those of the sheet with its caption row, so one more than the persons.
    explicit ReadNotingView(int rows) : rows_(rows) {}
    // Notes the count just once, when the maximum first equals the sheet's row count. Later calls
    // with the same maximum leave it alone.
    void SetMax(int max) override {
        if (max == rows_ && setsBeforeRows < 0) setsBeforeRows = sets.load();
    }
    // Stays -1 if the row count is never given, so the test's demand for more than 0 fails in that
    // case as well as when the window got no figure before it.
    int setsBeforeRows = -1;

private:
    int rows_;
};

// A workbook of n made-up persons (name, document, telephone) under a
// caption row.
std::string ManyPersonsWorkbook(const std::string& xlsx, int n) {
    auto excel = svctest::NewHostService<svc::IExcelService>();
    auto cells = excel->GetSheet()->GetCells();
    const char* captions[4] = {"姓名", "证照类型", "证照号码", "手机号码"};
    for (int c = 0; c < 4; ++c) cells->SetCellText(c, 0, captions[c]);
    // Person i goes into row i + 1 under the captions. Names and numbers are made from the index,
    // so a test can work out again what any row must hold.
    for (int i = 0; i < n; ++i) {
        cells->SetCellText(0, i + 1, testkit::MadePersonName(i));
        cells->SetCellText(1, i + 1, "居民身份证");
        cells->SetCellText(2, i + 1, testkit::MadeIdNumber(i));
        // The LL is needed because the number does not fit into 32 bits. Each person gets a
        // telephone of their own, the last of 20000 being 13800019999.
        cells->SetCellText(3, i + 1, std::to_string(13800000000LL + i));
    }
    // ASSERT cannot be used in a function that returns a value, so a failed save is noted here and
    // the caller goes on.
    EXPECT_TRUE(excel->SaveToFile(xlsx));
    return xlsx;
}
const char* const kManyPersonsRule = "1|姓名|证照类型*|证照号码*|手机号码";

// Reading a workbook of many persons takes long: the window is kept alive
// by its progress view meanwhile (given its figure from the window's thread
// only), and the rows come out as before.
TEST_F(NsrManagerIO, AWorkbookIsReadWithTheProgressWindowGivenItsFigure) {
    // The number has to be large enough for the reading to last until the window gets its figure
    // at least once; a small sheet could be read before that.
    constexpr int kPersons = 20000;
    const std::string xlsx = ManyPersonsWorkbook(dir.file("many.xlsx"), kPersons);
    ReadNotingView view(kPersons + 1);
    svc::Ref<svc::INsrItems> items = mgr->NewNsrItems();
    ASSERT_EQ(mgr->ImportObjects(items, Import(xlsx, 1, kManyPersonsRule).get(), true, &view), 0)
        << mgr->GetLastError()->GetErrorMsg();
    EXPECT_GT(view.setsBeforeRows, 0) << "the workbook was read with the window standing still";
    // Counts the calls that came from a thread other than the window's own, and none is allowed.
    EXPECT_EQ(view.foreign.load(), 0);
    EXPECT_FALSE(view.showing);
    ASSERT_EQ(items->GetCount(), kPersons);
    // The last person is compared because a lost or shifted row would show here.
    EXPECT_EQ(items->GetNsrItem(kPersons - 1)->GetZZHM(), testkit::MadeIdNumber(kPersons - 1));
    EXPECT_EQ(items->GetNsrItem(kPersons - 1)->GetXM(), testkit::MadePersonName(kPersons - 1));
}

// A progress window over the save, noting how often it was given its
// figure after the last person's (while the save commits and reports).
class CommitNotingView final : public svctest::ThreadNotingView {
public:
    explicit CommitNotingView(int persons) : persons_(persons) {}
    // The call with the last person's number starts the count at 0, and each later call adds one,
    // whatever its figure. With 20000 persons, the first 20000 gives 0 and the next call gives 1.
    void SetPosition(int p) override {
        if (afterRows >= 0) ++afterRows;
        else if (p == persons_) afterRows = 0;
        ThreadNotingView::SetPosition(p);
    }
    void Close() override {
        // Keeps the count as it was at the first closing after the last person, so calls that come
        // later cannot make a still window look alive.
        if (afterRows >= 0 && closedAfter < 0) closedAfter = afterRows;
        ThreadNotingView::Close();
    }
    // Both start at -1 for not reached. If the last person's figure or the closing never comes,
    // closedAfter stays negative and the test fails.
    int afterRows = -1, closedAfter = -1;

private:
    int persons_;
};

// The commit of many new persons takes long: the progress window stays up
// through it and its report and is given its figure meanwhile (from the
// window's thread only); the persons and the report are as before.
TEST_F(NsrManagerIO, ASaveOfManyPersonsCommitsWithTheProgressWindowGivenItsFigure) {
    constexpr int kPersons = 20000;
    const std::string xlsx = ManyPersonsWorkbook(dir.file("many.xlsx"), kPersons);
    svc::Ref<svc::INsrItems> items = mgr->NewNsrItems();
    // The import runs without a window, so what the view notes belongs to the save alone.
    ASSERT_EQ(mgr->ImportObjects(items, Import(xlsx, 1, kManyPersonsRule).get(), true, nullptr), 0)
        << mgr->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), kPersons);
    CommitNotingView view(kPersons);
    ASSERT_EQ(mgr->SaveObjects(items.get(), "SAVETYPE=INSERT;", &view, false), 0) << mgr->GetLastError()->GetErrorMsg();
    // A value of 0 would mean that the window was closed right after the last person, with no
    // figure given during the commit.
    EXPECT_GT(view.closedAfter, 0) << "the save committed with the window standing still";
    EXPECT_EQ(view.foreign.load(), 0);
    EXPECT_FALSE(view.showing);
    EXPECT_EQ(Scalar("select count(*) from NSRJCXXZB where KJYWRID = 7"), std::to_string(kPersons));
    ASSERT_EQ(mgr->GetLastError()->GetErrorCode(), 2);
    const std::string report = winsys::GbkToUtf8(testkit::ScratchDir::read(mgr->GetLastError()->GetErrorMsg()));
    const std::string rule(51, '=');
    // The beginning of the report is compared as a whole: the totals, the heading and the first
    // person's line in their exact order. The failure text is cut to 400 bytes because the report
    // has a line for every person.
    EXPECT_EQ(report.rfind(rule + "\r\n共[20000]个人员，其中[20000]个人员新增成功。" + rule + "\r\n保存人员信息\r\n" + rule +
                               "\r\n\r\n详细信息：\r\n新增人员[" + testkit::MadePersonName(0) + "]成功！\r\n",
                           0),
              0u)
        << report.substr(0, 400);
    // The last person's line has to be followed by the blank line and the closing rule, so the
    // details end there.
    EXPECT_NE(report.find("新增人员[" + testkit::MadePersonName(kPersons - 1) + "]成功！\r\n\r\n" + rule + "\r\n"),
              std::string::npos);
    // The saved persons are taken into the manager's working list as well, without a reload.
    EXPECT_EQ(mgr->GetNsrItems()->GetCount(), kPersons);
}

}  // namespace
