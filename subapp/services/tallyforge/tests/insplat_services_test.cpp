// The registered insurance platform services as the views reach them: the
// listing with captions and filters, the income-table option limited to the
// system's income tables, the credential kept through the credential
// manager, the export form read back by another spreadsheet reader with its
// amounts as numbers, and the printed list with its missing definition.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "contracts/services/sub_app_info.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace insplatservicestest {
namespace {

namespace fs = std::filesystem;
using namespace tallyforge::insplat;

class InsplatServices : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        if (HasFatalFailure()) return;
        AddThreePersons();
        // The shipped forms, as the installation carries them.
        fs::create_directories(root_ + "DKDJ/Misc/Template");
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/Misc/Template", root_ + "DKDJ/Misc/Template",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        ZbxPolicy a;
        a.LSID = "L1";
        a.NSRID = "1001";
        a.GJ = "156";
        a.XM = "张三";
        a.ZZLX = "10";
        a.ZZHM = "110101199001011234";
        a.SYSBM = "201800000000000011";
        a.BDSXRQ = "2018-01-01";
        a.SJXGSJ = "2018-12-05 10:00:00";
        a.NDBF = *winsys::Currency::Parse("2400");
        a.NDKDKBF = *winsys::Currency::Parse("2400");
        a.YDBF = *winsys::Currency::Parse("200");
        a.YDKDKBF = *winsys::Currency::Parse("12.3457");
        a.BQKCJE = a.YDKDKBF;
        ZbxPolicy b = a;
        b.LSID = "L2";
        b.NSRID = "1002";
        b.XM = "李四";
        b.ZZHM = "110101199002021234";
        b.SYSBM = "201800000000000021";
        b.BDZT = "02";
        std::string message;
        ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", {a, b}, message), 0) << message;
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYJKBX) VALUES(7, '201812', '1001', 100)");
        manager_ = svcbase::GetZBXSYJKBXManager();
        ASSERT_TRUE(manager_);
    }
    void TearDown() override {
        manager_ = nullptr;
        TallyDbTest::TearDown();
    }
    svc::Ref<svc::IZBXSYJKBXItems> All() {
        auto cond = manager_->NewQueryCondition();
        cond->SetBDZT("00");
        svc::Ref<svc::IZBXSYJKBXItems> items;
        EXPECT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
        return items;
    }
    svc::Ref<svc::IZBXSYJKBXManager> manager_;
};

TEST_F(InsplatServices, TheRegisteredManagerListsThePoliciesWithTheirStatesAndCaptions) {
    auto cond = manager_->NewQueryCondition();
    EXPECT_EQ(cond->GetBDZT(), "01");
    svc::Ref<svc::IZBXSYJKBXItems> items;
    ASSERT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    auto first = items->GetPolicy(0);
    EXPECT_EQ(first->GetPushtotaxID(), "L1");
    EXPECT_EQ(first->GetBDZTCaption(), "有效");
    EXPECT_EQ(first->GetDKZTCaption(), "已抵扣");
    EXPECT_EQ(first->GetPropTextByName("YDKDKBF"), "12.35");
    EXPECT_EQ(first->GetYDKDKBF(), *winsys::Currency::Parse("12.3457"));
    cond->SetBDZT("00");
    cond->SetDKZT("0");
    ASSERT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), 0);
    ASSERT_EQ(items->GetCount(), 1);
    EXPECT_EQ(items->GetPolicy(0)->GetBDZTCaption(), "中止");
    EXPECT_EQ(items->GetPolicy(0)->GetDKZTCaption(), "未抵扣");
    EXPECT_EQ(manager_->GetBDZTList(), "全部\r\n有效\r\n中止\r\n终止");
    EXPECT_EQ(manager_->DKZTNameToCode("已抵扣"), "1");

    EXPECT_EQ(manager_->GetOption(), "0101=ZCGZXJMXB\r\n0102=WJRYXJMXB\r\n0401=FGZXJB\r\n0103=QNYCXSR");
    // Only the system's income tables are kept; without 0101's table 张三
    // counts as not deducted.
    manager_->SetOption("0102=WJRYXJMXB\r\n0101=SBZB WHERE 1=1; --\r\n0103=QNYCXSR");
    EXPECT_EQ(manager_->GetOption(), "0102=WJRYXJMXB\r\n0103=QNYCXSR");
    cond->SetDKZT("");
    ASSERT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), 0);
    EXPECT_EQ(items->GetPolicy(0)->GetDKZT(), "0");
    manager_->SetOption("");
    EXPECT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "查询数据异常，请联系软件开发商。");
}

TEST_F(InsplatServices, TheListingStepsThroughThePoliciesInTheCallersView) {
    tallytest::RecordingProgressView view;
    svc::Ref<svc::IZBXSYJKBXItems> items;
    auto cond = manager_->NewQueryCondition();
    cond->SetBDZT("00");
    ASSERT_EQ(manager_->LoadObjects(items, cond.get(), &view), 0) << manager_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 2);
    EXPECT_EQ(view.max, 1);
    EXPECT_EQ(view.positions, (std::vector<int>{0, 1}));
    EXPECT_EQ(view.captions, (std::vector<std::string>{"正在加载[商业健康保险]信息[1/2]，请稍等...",
                                                       "正在加载[商业健康保险]信息[2/2]，请稍等..."}));
}

TEST_F(InsplatServices, TheCredentialManagerKeepsOneRecordPerCompanyMonthAndKind) {
    auto zddk = svcbase::GetZBXZDDKManager();
    ASSERT_TRUE(zddk);
    svc::Ref<svc::IZBXSFPZInfo> none;
    ASSERT_EQ(zddk->LoadCurSFPZInfo(0, none), 0);
    EXPECT_EQ(none->GetSFPZ(), "");
    auto info = zddk->NewSFPZInfo();
    info->SetKJYWRID(kAgent);
    info->SetSDYF("201812");
    info->SetSFPZ("PZ-1");
    ASSERT_EQ(zddk->SaveSFPZInfo(info.get()), 0) << zddk->GetLastError()->GetErrorMsg();
    info->SetSFPZ("PZ-2");
    ASSERT_EQ(zddk->SaveSFPZInfo(info.get()), 0);
    svc::Ref<svc::IZBXSFPZInfo> back;
    ASSERT_EQ(zddk->LoadCurSFPZInfo(0, back), 0);
    EXPECT_EQ(back->GetSFPZ(), "PZ-2");
    EXPECT_EQ(back->GetSFSC(), 0);
    svc::Ref<svc::IZBXSFPZInfo> pension;
    ASSERT_EQ(zddk->LoadCurSFPZInfo(1, pension), 0);
    EXPECT_EQ(pension->GetSFPZ(), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZBXSFPZXXB"), "1");
}

TEST_F(InsplatServices, TheExportWritesAPolicyARowWithTheAmountsAsNumbers) {
    auto items = All();
    ASSERT_EQ(items->GetCount(), 2);
    const std::string file = dir.file("zbx.xlsx");
    ASSERT_EQ(manager_->ExportObjects(items.get(), file, nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "导出成功！");
    std::string script = dir.write("read.py", R"(import openpyxl
ws = openpyxl.load_workbook(r")" + file + R"(").active
for r in (1, 2, 3):
    print("|".join("" if ws.cell(row=r, column=c).value is None else str(ws.cell(row=r, column=c).value) for c in range(1, 14)))
print(all(isinstance(ws.cell(row=r, column=c).value, (int, float)) for r in (2, 3) for c in range(7, 11)))
print(ws.max_row)
)");
    std::string out = dir.file("read.out");
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
        << testkit::ScratchDir::read(out);
    const std::string read = testkit::ScratchDir::read(out);
    EXPECT_EQ(read,
              "工号|姓名|国籍(地区)|证照类型|证照号码|税优识别码|年度保费|年度可抵扣保费|月度保费|月度可抵扣保费|"
              "保单生效日期|抵扣状态|数据修改时间\n"
              "|张三|中国|居民身份证|110101199001011234|201800000000000011|2400|2400|200|12.3457|2018-01-01|已抵扣|"
              "2018-12-05 10:00:00\n"
              "|李四|中国|居民身份证|110101199002021234|201800000000000021|2400|2400|200|12.3457|2018-01-01|未抵扣|"
              "2018-12-05 10:00:00\n"
              "True\n3\n")
        << read;

    // A failed write is no success, and a missing form is said so.
    EXPECT_EQ(manager_->ExportObjects(items.get(), dir.file("none/zbx.xlsx"), nullptr), -1);
    EXPECT_NE(manager_->GetLastError()->GetErrorMsg().find("写文件失败，失败原因："), std::string::npos);
    fs::remove(globalvars::GetSubAppInfo()->GetTemplatesPath() + "中保信商业健康保险导出模板.xlsx");
    EXPECT_EQ(manager_->ExportObjects(items.get(), file, nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "导出失败，模板文件不存在。");
}

TEST_F(InsplatServices, ThePrintedListGoesToTheReportPrinterAndAMissingDefinitionIsShown) {
    auto items = All();
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    svctest::PlatformScript platform;
    ASSERT_TRUE(platform);
    const std::string definition = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_zbxsyjkbx.xml";
    fs::remove(definition);
    EXPECT_EQ(manager_->PrintObjects(items.get()), -1);
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0], "message|没有找到相应的配置文件[rpt_zbxsyjkbx.xml]！");
    EXPECT_TRUE(platform->Calls().empty());

    fs::create_directories(fs::path(definition).parent_path());
    std::ofstream(definition) << "<Report/>";
    platform->SetAnswer("PrintReport", "1");
    ASSERT_EQ(manager_->PrintObjects(items.get()), 0) << manager_->GetLastError()->GetErrorMsg();
    platform->SetAnswer("PrintReport", "打印机未就绪");
    EXPECT_EQ(manager_->PrintObjects(items.get()), -1);
    auto calls = platform->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "PrintReport|nsrjcxxNJXX.rav|rpt_zbxsyjkbx.xml|PrinterSet.xml||2");
    EXPECT_EQ(ui->Shown().back(), "message|打印机未就绪");
}

}  // namespace
}  // namespace insplatservicestest
