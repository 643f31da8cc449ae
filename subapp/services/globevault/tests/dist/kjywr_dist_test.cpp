// The withholding-agent manager on a copy of the installation the build lays
// out: its shipped company-list columns let Init succeed, the workbook export
// fills the shipped template, and the print renders through the print engine.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "contracts/services/export_info.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/service_factory.h"
#include "platform/reportkit/pdf_printer.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell command and returns what it wrote to standard output. The exit status is not
// reported, so callers judge success by the text or the files the command leaves; if the pipe
// cannot be opened the result is an empty string.
std::string KjywrDistRun(const std::string& cmd) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
}

// The suite shares one copied installation and one start of the services, while the hub and the
// manager are renewed for each test. The database file stays in the shared copy, so SetUp has to
// bring its rows back to a known state.
class ShippedAgentList : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        // The templates and reports the installation ships beside its configuration.
        fs::path dist = svctest::LaidOutInstallation();
        // Recursive copying without an overwrite option throws if a target file already exists, so
        // these two folders must not hold the same files in the copy beforehand.
        for (const char* rel : {"DKDJ/Misc", "DKDJ/Report"})
            fs::copy(dist / rel, fs::path(root_) / rel, fs::copy_options::recursive);
        fs::create_directories(scratch_->file("printed"));
        // Written after the Report folder has been copied, because that copy creates the folder
        // and would throw on a settings file already in place. It sends printed output to a folder
        // the print test can search.
        std::string settings = root_ + "DKDJ/Report/PrinterSet.xml";
        ASSERT_TRUE(winsys::WriteFileAtomic(settings, "<PrinterSet outputFolder=\"" + scratch_->file("printed") + "\"/>"));
        svctest::StartGlobalServicesFrom(root_);
    }
    // The services stop first, since the installation they were started from lies inside the
    // scratch directory.
    static void TearDownTestSuite() {
        svctest::StopGlobalServices();
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        auto hub = globalvars::GetGlobalVars();
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        auto con = hub->GetDKDJConnection();
        // Only the first test on a new database runs the schema script; later tests find the table
        // already there.
        if (!con->TableExists("KJYWRXXB")) {
            std::string error;
            ASSERT_TRUE(con->ExecScript(dkdj_schema::CreateScript(), &error)) << error;
        }
        auto cmd = con->NewCommand();
        // Rows of an earlier test are still in the database file. Clearing both tables before the
        // inserts keeps the list at exactly two agents, the number the tests count on.
        ASSERT_TRUE(cmd->ExecSQL("DELETE FROM KJYWRXXB"));
        ASSERT_TRUE(cmd->ExecSQL("DELETE FROM KJYWRXXBMFB"));
        // The two agents differ in sftdhy so that both words of the yes/no column appear in the
        // export: "1" comes out as 是 and "0" as 否.
        struct Agent {
            int id;
            const char *code, *name, *office, *phone, *sftdhy;
        } agents[] = {{1, "91310000MA1AAA0001", "甲公司", "上海市税务局", "021-5550001", "1"},
                      {2, "91310000MA1BBB0002", "乙公司", "浦东新区税务局", "021-5550002", "0"}};
        for (auto& a : agents) {
            // The code is bound twice, as KJYWRBM and as NSRSBH, so the values must stay in the
            // order of the column list.
            ASSERT_TRUE(cmd->ExecSQL("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, ZGSWJGMC, DH, SFTDHY) "
                                     "VALUES(?, ?, ?, ?, ?, ?, ?)",
                                     {int64_t(a.id), std::string(a.code), std::string(a.name), std::string(a.code),
                                      std::string(a.office), std::string(a.phone), std::string(a.sftdhy)}))
                << cmd->GetLastError();
            // Each agent also gets a row in the second table, tied to the first by the same id and
            // code.
            ASSERT_TRUE(cmd->ExecSQL("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, FBMSBSFQY, BMBH, BMMC, SBMS, YXBZ) "
                                     "VALUES(?, ?, 0, '', '', 2, 1)",
                                     {int64_t(a.id), std::string(a.code)}))
                << cmd->GetLastError();
        }
        // Only created here; each test calls Init itself and checks its result.
        manager = svctest::NewHostService<svc::IKjywrInfoManager>();
        ASSERT_TRUE(manager);
    }
    void TearDown() override {
        // The manager is released before the hub is unregistered, after which the next SetUp gets
        // a new hub.
        manager.reset();
        if (auto f = svcbase::GetServiceFactory()) f->UnregisterService(svc::IGlobalVars::kIID);
    }

    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
    svc::Ref<svc::IKjywrInfoManager> manager;
};

TEST_F(ShippedAgentList, InitReadsTheShippedColumnsAndListsTheAgents) {
    ASSERT_EQ(manager->Init(), 0) << manager->GetLastError()->GetErrorMsg();
    auto cols = manager->GetColumnInfos();
    ASSERT_EQ(cols->GetCount(), 20);
    struct Case {
        const char* caption;
        const char* prop;
        int type;
    } cases[] = {{"扣缴义务人编码", "KJYWRBM", 0}, {"扣缴义务人名称", "KJYWRMC", 0}, {"主管税务机关", "ZGSWJGMC", 0},
                 {"公司股本总额", "GSGBZE", 3},   {"是否特定行业", "SFTDHY", 11}};
    for (auto& c : cases) {
        // Columns are found by caption, so their order is not tested here. The assertion below
        // stops the test before a negative index could reach GetItem.
        int i = cols->IndexOfCaption(c.caption);
        ASSERT_GE(i, 0) << c.caption;
        EXPECT_EQ(cols->GetItem(i)->GetPropName(), c.prop) << c.caption;
        EXPECT_EQ(cols->GetItem(i)->GetColumnType(), c.type) << c.caption;
        EXPECT_TRUE(cols->GetItem(i)->GetIsExport()) << c.caption;
    }
    EXPECT_EQ(manager->GetKjywrInfos()->GetCount(), 2);
}

TEST_F(ShippedAgentList, WorkbookExportFillsTheTemplateUnderItsCaptions) {
    // Set up before the export, because the messages shown during it are read back from this
    // object afterwards.
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    ASSERT_EQ(manager->Init(), 0) << manager->GetLastError()->GetErrorMsg();
    auto info = svctest::NewHostService<svc::IExportInfo>();
    ASSERT_TRUE(info);
    std::string out = scratch_->file("agents.xlsx");
    info->SetFileName(out);
    info->SetFileType(1);
    info->SetItems(manager->GetKjywrInfos().get());
    ASSERT_EQ(manager->ExportObjects(info.get(), nullptr), 0);
    auto shown = ui->Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "message|成功导出2条信息。"), shown.end());

    // The raw string is split to insert the workbook path. The script finds the amount and yes/no
    // columns by caption, and prints 4 for one title row, one caption row and two agents.
    std::string script = scratch_->write("read_agents.py", R"(import openpyxl
ws = openpyxl.load_workbook(r")" + out + R"(").active
rows = list(ws.iter_rows(values_only=True))
print(len(rows))
print(rows[0][0])
print("|".join(rows[1][:5]), len([c for c in rows[1] if c]))
g = rows[1].index("公司股本总额")
t = rows[1].index("是否特定行业")
for r in rows[2:]:
    print(r[0], r[1], r[4], isinstance(r[g], (int, float)), r[t])
)");
    // Standard error is merged in, so a Python failure shows up in the comparison's message.
    std::string result = KjywrDistRun("/usr/bin/python3 '" + script + "' 2>&1");
    // The template's title, the twenty captions, one row per agent with the
    // amount column as a number and the yes/no column as its word.
    EXPECT_EQ(result,
              "4\n企业信息列表\n扣缴义务人编码|扣缴义务人名称|税务登记证号|登记序号|主管税务机关 20\n"
              "91310000MA1AAA0001 甲公司 上海市税务局 True 是\n"
              "91310000MA1BBB0002 乙公司 浦东新区税务局 True 否\n");
}

TEST_F(ShippedAgentList, PrintRendersTheListOnALandscapePage) {
    ASSERT_TRUE(reportkit::RegisterPdfReportPrinter(svcbase::GetServiceFactory().get()));
    ASSERT_EQ(manager->Init(), 0) << manager->GetLastError()->GetErrorMsg();
    ASSERT_TRUE(manager->DoPrintObjects(manager->GetKjywrInfos().get())) << manager->GetLastError()->GetErrorMsg();
    std::vector<fs::path> pdfs;
    // Exactly one PDF is expected because this is the suite's only test that prints; another one
    // would leave its file in the same folder.
    for (auto& e : fs::directory_iterator(scratch_->file("printed")))
        if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
    ASSERT_EQ(pdfs.size(), 1u);
    std::string pdf = pdfs[0].string();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(pdfs[0].filename().string().rfind("rpt_kjywrxx_", 0), 0u) << pdf;

    // With -singlefile the page number is left out of the name, so the image is this path plus
    // ".png". At 72 dpi a pixel equals a point: 297 mm / 25.4 * 72 is about 842.
    std::string png = scratch_->file("agents_page");
    KjywrDistRun("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + png + "'");
    QImage img(QString::fromStdString(png + ".png"));
    // Also catches a failed conversion, whose output is not looked at.
    ASSERT_FALSE(img.isNull());
    // A4 landscape at 72 dpi, with something drawn in the upper half (title,
    // captions and the two rows) and white in the lower middle.
    EXPECT_EQ(img.width(), 842);
    EXPECT_EQ(img.height(), 595);
    int dark = 0;
    for (int y = 0; y < img.height() / 2; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 200);
    // For the 842 by 595 page this is the pixel at (421, 446).
    EXPECT_EQ(qGray(img.pixel(img.width() / 2, img.height() * 3 / 4)), 255);

    // The title and a text of each agent's row, as poppler extracts them.
    std::string text = KjywrDistRun("pdftotext '" + pdf + "' -");
    // Each text is searched for separately, so the order in which the extraction puts the cells
    // does not matter.
    for (const char* s : {"企业信息列表", "甲公司", "上海市税务局", "021-5550001", "浦东新区税务局", "021-5550002"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

}  // namespace
