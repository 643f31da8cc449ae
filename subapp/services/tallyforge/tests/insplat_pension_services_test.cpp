// The insurance platform's pension manager as the views reach it, created by
// its GUID through the service factory: the company's policies with their
// deduction states, filters and income-table option; the automatic
// deduction with its result report; the download through the platform and
// the upload of the month, sent once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

#include "contracts/services/http_client.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/zbx_pension_managers.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_pension.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"
#include "subapp/services/testing/insplat_pension_fake.h"

namespace insplatpensionservicestest {
namespace {

namespace fs = std::filesystem;
using namespace tallyforge::insplat;
using winsys::Currency;

// Dereferences the parse result unchecked, so pass it only literals that are well-formed amounts.
Currency PensionSvcMoney(const char* s) { return *Currency::Parse(s); }

// Each test gets a fresh manager in SetUp, while the wage row and the platform are opt-in: a test
// that needs them calls WageRow or StartPlatform and then checks HasFatalFailure itself, because
// an ASSERT in a helper leaves just that helper.
class InsplatPensionServices : public tallytest::TallyMgrTest {
protected:
    void SetUp() override {
        TallyMgrTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the code below would go on to use a factory that may not have been set up.
        if (HasFatalFailure()) return;
        svc::Ref<svc::IInterface> obj;
        ASSERT_TRUE(factory_->CreateService(svc::IZBXSYYLBXManager::kIID, svc::IZBXSYYLBXManager::kIID, obj))
            << factory_->GetLastErrorMsg();
        // The factory hands back the general interface, so the typed one is queried from it and
        // kept for the test.
        manager_ = svc::QueryIntf<svc::IZBXSYYLBXManager>(obj.get());
        ASSERT_TRUE(manager_);
    }
    // The members go before the base fixture is torn down; left to the destructor, they would
    // outlive it. GoogleTest also calls this after a SetUp that failed, so members that are still
    // null must be fine here, and they are.
    void TearDown() override {
        manager_ = nullptr;
        wage_ = nullptr;
        platform_.reset();
        server_.reset();
        TallyMgrTest::TearDown();
    }
    // The amount fills both YDBF and BQKCJE, while NDBF stays 12,000 whatever is passed. The
    // account number is derived from the LSID: L1 gives ZHL1. DKZT is not set, as the listing
    // works it out from the income rows.
    ZbxPensionPolicy Policy(const std::string& lsid, const std::string& nsrid, const std::string& zzhm,
                            const std::string& xm, const char* amount) {
        ZbxPensionPolicy p;
        p.LSID = lsid;
        p.NSRID = nsrid;
        p.XM = xm;
        p.ZZLX = "10";
        p.ZZHM = zzhm;
        p.SYYLZHBH = "ZH" + lsid;
        p.BSJYM = "1234";
        p.SBKCYF = "201812";
        p.NDBF = PensionSvcMoney("12000");
        p.YDBF = PensionSvcMoney(amount);
        p.BQKCJE = PensionSvcMoney(amount);
        return p;
    }
    // 1001 earns 10,000 in the month with 5,000 of costs: tax 290.
    void WageRow() {
        auto service = tallyforge::GetTaxService();
        // Returns from WageRow alone, so the caller has to look at HasFatalFailure before relying
        // on the row.
        ASSERT_TRUE(service);
        wage_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxZCGZXJManager());
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(wage_->NewTaxItem(item, "0101"), 0) << wage_->GetLastError()->GetErrorMsg();
        ASSERT_EQ(wage_->UpdateNsrInfo("1001", item.get(), true), 0);
        item->SetSRE_CJ(PensionSvcMoney("10000"));
        item->SetFYKCBZ(PensionSvcMoney("5000"));
        // The tax is worked out on the item before it is saved, with the amounts already set:
        // (10,000 - 5,000) × 10 % - 210 = 290, the figure the deduction test starts from.
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        auto list = wage_->CreateTaxItems();
        list->AddTaxItem(item.get());
        ASSERT_EQ(wage_->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0)
            << wage_->GetLastError()->GetErrorMsg();
    }
    // Reads the row of 1001 at company 7. Adding 0.0 makes the database return a number, so the
    // expected text is a plain 290 or 600 rather than the stored form of the amount. The column
    // name is spliced into the SQL, so pass literals.
    std::string WageColumn(const char* column) {
        return Scalar(std::string("SELECT ") + column + " + 0.0 FROM ZCGZXJMXB WHERE KJYWRID=7 AND NSRID='1001'");
    }
    // Gives one "LSID:DKZT" text per policy in listing order, such as "L1:1"; an empty argument
    // does not filter.
    std::vector<std::string> Listed(const std::string& dkzt = "", const std::string& xm = "") {
        auto cond = manager_->NewQueryCondition();
        cond->SetDKZT(dkzt);
        cond->SetXM(xm);
        svc::Ref<svc::IZBXSYYLBXItems> items;
        // A failed load does not stop the helper, which may then return an empty list. As some
        // cases expect an empty list, this check is what tells a failure from no match.
        EXPECT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
        std::vector<std::string> out;
        for (int i = 0; items && i < items->GetCount(); ++i)
            out.push_back(items->GetPolicy(i)->GetPushtotaxID() + ":" + items->GetPolicy(i)->GetDKZT());
        return out;
    }
    // A fake TLS platform the exchanges go to.
    void StartPlatform() {
        // The server starts first because its host and port are written into the communication
        // file below.
        server_ = std::make_unique<taxfake::FakeTaxServer>(true);
        std::ofstream(root_ + "DKDJ/Action.ini") << taxfake::PensionActionIni();
        fs::create_directories(root_ + "DKDJ/AppComs/Net");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the net manager's Init is called.
        std::ofstream(root_ + "DKDJ/AppComs/Net/SxfwCommunication.ncc")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SXFW><SERVERIP>" << server_->Host()
            << "</SERVERIP><PORT>" << server_->Port() << "</PORT><TIMEOUT>5</TIMEOUT></SXFW>";
        auto agent = globalvars::GetKjywrInfo();
        agent->SetDJXH("10013100000000077");
        agent->SetSWDJZH("91310000MA1TEST07");
        agent->SetKJYWRMC("测试公司");
        platform_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform_);
        ASSERT_EQ(globalvars::GetNetManagerSxfw()->Init(""), 0);
        // The client is given the fake server's own CA file so that it can verify the certificate
        // presented over TLS.
        globalvars::GetHttpClientSxfw()->SetCAFile(server_->CAFile());
    }

    svc::Ref<svc::IZBXSYYLBXManager> manager_;
    svc::Ref<svc::ITaxItemManager> wage_;
    // Null unless StartPlatform ran. The server is a member because tests script its answers and
    // read its requests after that helper has returned.
    std::unique_ptr<svctest::PlatformScript> platform_;
    std::unique_ptr<taxfake::FakeTaxServer> server_;
};

TEST_F(InsplatPensionServices, TheRegisteredManagerListsThisCompanysPoliciesWithTheirDeductionStates) {
    // The view accessor reaches the same registration.
    ASSERT_TRUE(svcbase::GetZBXSYYLBXManager());
    std::string message;
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812",
                                     {Policy("L1", "1001", "110101199001011234", "张三", "600"),
                                      Policy("L2", "1002", "110101199002021234", "李四", "300")},
                                     message),
              0)
        << message;
    // Same person and document number at company 8: L8 must stay out of company 7's listing.
    ASSERT_EQ(SaveZbxPensionPolicies(8, "201812", {Policy("L8", "1001", "110101199001011234", "张三", "600")}, message),
              0);
    Exec("UPDATE NSRJCXXZB SET GH='G01' WHERE KJYWRID=7 AND NSRID='1001'");
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYYLBX) VALUES(7, '201812', '1001', 600)");
    // 1002 has an amount at company 8 only, so L2 must still count as not deducted here, while the
    // row above makes L1 deducted.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYYLBX) VALUES(8, '201812', '1002', 300)");

    auto cond = manager_->NewQueryCondition();
    svc::Ref<svc::IZBXSYYLBXItems> items;
    ASSERT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 2);
    auto first = items->GetPolicy(0);
    EXPECT_EQ(first->GetSYYLZHBH(), "ZHL1");
    // Policy() sets no GH; the value comes from the person's record updated above.
    EXPECT_EQ(first->GetGH(), "G01");
    EXPECT_EQ(first->GetBQKCJE(), PensionSvcMoney("600"));
    EXPECT_EQ(first->GetPropTextByName("NDBF"), "12000.00");
    EXPECT_EQ(manager_->DKZTCodeToName(first->GetDKZT()), "已抵扣");
    EXPECT_EQ(manager_->DKZTCodeToName(items->GetPolicy(1)->GetDKZT()), "未抵扣");
    // An index equal to the count yields an empty reference.
    EXPECT_FALSE(items->GetPolicy(2));

    // The last case combines both filters: 李 matches L2 alone, whose state is 0, so asking for
    // state 1 leaves nothing.
    struct Case {
        const char* dkzt;
        const char* xm;
        std::vector<std::string> listed;
    } cases[] = {
        {"", "", {"L1:1", "L2:0"}},
        {"1", "", {"L1:1"}},
        {"0", "", {"L2:0"}},
        {"", "李", {"L2:0"}},
        {"1", "李", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Listed(c.dkzt, c.xm), c.listed) << c.dkzt << "|" << c.xm;

    // Only the system's income tables are kept; without the wage table no
    // policy counts as deducted, and without any table the listing fails.
    EXPECT_EQ(manager_->GetOption(), "0101=ZCGZXJMXB\r\n0102=WJRYXJMXB\r\n0401=FGZXJB\r\n0103=QNYCXSR");
    // The option is one code=table pair per line. The first pair's table text is not one of the
    // known tables, so the whole pair is dropped and the second survives. The setting stays on the
    // manager that Listed also uses, which is why these steps come after the filter cases.
    manager_->SetOption("0101=SBZB WHERE 1=1; --\r\n0102=WJRYXJMXB");
    EXPECT_EQ(manager_->GetOption(), "0102=WJRYXJMXB");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"L1:0", "L2:0"}));
    manager_->SetOption("");
    EXPECT_EQ(manager_->LoadObjects(items, cond.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "查询数据异常，请联系软件开发商。");
}

TEST_F(InsplatPensionServices, TheAutomaticDeductionLowersTheTaxOnceAndReportsTheRefusals) {
    WageRow();
    if (HasFatalFailure()) return;
    ASSERT_EQ(WageColumn("YNSE"), "290");
    std::string message;
    // A policy downloaded before its payee was added: no taxpayer id yet.
    ASSERT_EQ(SaveZbxPensionPolicies(kAgent, "201812",
                                     {Policy("L1", "", "110101199001011234", "张三", "600"),
                                      Policy("L2", "", "110101199002021234", "李四", "300")},
                                     message),
              0);
    // A null condition lists the month's policies unfiltered.
    svc::Ref<svc::IZBXSYYLBXItems> items;
    ASSERT_EQ(manager_->LoadObjects(items, nullptr, nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 2);

    tallytest::RecordingProgressView view;
    // Success here means the run finished, not that each policy was deducted: one of the two is
    // refused and the result is still 0. The report is then read from the last error's text.
    ASSERT_EQ(manager_->ImportToDKDJ(items.get(), "0101", &view), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(view.captions, std::vector<std::string>{"正在进行自动抵扣，请稍等"});
    EXPECT_FALSE(view.showing);
    const std::string report = manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(report.rfind("自动扣除结果信息\r\n", 0), 0u) << report;
    // WageRow wrote a row for 1001 alone, so 李四 has no wage income to deduct from and is the one
    // failure in the count of two.
    EXPECT_NE(report.find("姓名[李四]"), std::string::npos) << report;
    EXPECT_NE(report.find("未填写[正常工资薪金]所得，无需进行税延养老险税优抵扣。"), std::string::npos) << report;
    EXPECT_NE(report.find("本次需自动扣除2人，其中成功1人，失败1人。"), std::string::npos) << report;
    EXPECT_EQ(WageColumn("QTSYYLBX"), "600");
    // (10,000 - 5,000 - 600) × 10 % - 210 = 230.
    EXPECT_EQ(WageColumn("YNSE"), "230");
    // The policy was saved with an empty NSRID, yet the deduction record carries 1001, so the
    // payee was found along the way.
    EXPECT_EQ(Scalar("SELECT NSRID || '/' || LSID || '/' || BBLB FROM SYYLBXMXB WHERE KJYWRID=7"), "1001/L1/SB0603");
    EXPECT_EQ(Listed("1"), (std::vector<std::string>{"L1:1"}));

    // The same policies again: nothing more is deducted.
    ASSERT_EQ(manager_->LoadObjects(items, nullptr, nullptr), 0);
    ASSERT_EQ(manager_->ImportToDKDJ(items.get(), "0101", nullptr), 0);
    EXPECT_NE(manager_->GetLastError()->GetErrorMsg().find(
                  "已在[正常工资薪金]所得项目中税前扣除[税延养老保险]600.00，无需进行税延养老险税优抵扣。"),
              std::string::npos);
    // Still 600 and not 1,200, with a single deduction record: the repeated run neither adds to
    // the amount nor writes a second row.
    EXPECT_EQ(WageColumn("QTSYYLBX"), "600");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB"), "1");
    EXPECT_EQ(manager_->ImportToDKDJ(nullptr, "0101", nullptr), -1);
}

TEST_F(InsplatPensionServices, TheManagerDownloadsThePoliciesAndUploadsTheMonthOnce) {
    StartPlatform();
    if (HasFatalFailure()) return;
    std::string message;
    // The credential has to be stored before the download, which sends it as the sfpz request
    // header checked below.
    ASSERT_EQ(SaveSfpzInfo({kAgent, "201812", "PZ-PENSION", kSfpzPension, 0, ""}, message), 0) << message;
    // The platform's answer carries exchange codes for document types, so the local code 10 is
    // mapped before it goes into the scripted answer.
    const std::string zjlx = svcbase::GetZZLXCodeDict()->MapToExchangeCode("10");
    ASSERT_FALSE(zjlx.empty());
    server_->SetJson(taxfake::kPensionJ060Path,
                     {taxfake::Fault::None,
                      taxfake::PensionJ060Answer({{"L1", "156", "张三", zjlx, "110101199001011234", "ZH1", "1234",
                                                   "7200", "600", "", "", "", "", "t1"}})});
    svc::Ref<svc::IZBXSYYLBXItems> items;
    ASSERT_EQ(manager_->DownLoadSYYLBXXX(items, nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    // The scripted answer holds no taxpayer id; 1001 is matched from the local persons.
    EXPECT_EQ(items->GetPolicy(0)->GetNsrID(), "1001");
    EXPECT_EQ(items->GetPolicy(0)->GetSYYLZHBH(), "ZH1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB_ZBX WHERE KJYWRID=7"), "1");
    // Asserted rather than expected, since the next line indexes the first request.
    ASSERT_EQ(server_->JsonRequests(taxfake::kPensionJ060Path).size(), 1u);
    EXPECT_EQ(server_->JsonRequests(taxfake::kPensionJ060Path)[0].Header("sfpz"), "PZ-PENSION");

    // An answer that is no JSON: the reason comes back, the download stays.
    server_->SetJson(taxfake::kPensionJ060Path, {taxfake::Fault::None, "<html>busy</html>"});
    EXPECT_EQ(manager_->DownLoadSYYLBXXX(items, nullptr), -1);
    EXPECT_FALSE(manager_->GetLastError()->GetErrorMsg().empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB_ZBX WHERE KJYWRID=7"), "1");

    // The upload's source rows are inserted directly, so this test does not depend on the
    // automatic deduction. The account number ZH1 is that of the downloaded policy.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYYLBX) VALUES(7, '201812', '1001', 600)");
    Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, "
         "BQKCJE, SJLY) VALUES(7, 'ZH1', '201812', '1001', 'SB0603', '1234', '201812', '201812', 7200, 600, 600, 0)");
    server_->SetJson(taxfake::kPensionJ061Path, taxfake::PensionJ061Accepted());
    ASSERT_EQ(manager_->UpLoadSYYLBXXX("2019-01-10 09:30:00", nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    auto sent = server_->JsonRequests(taxfake::kPensionJ061Path);
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["fbscsj"], "2019-01-10 09:30:00");
    ASSERT_EQ(body["mxsjx"].size(), 1u);
    EXPECT_EQ(body["mxsjx"][0]["zjhm"], "110101199001011234");
    // A second upload with a later time also reports success, but the request count stays at 1:
    // the month already accepted is not sent again.
    ASSERT_EQ(manager_->UpLoadSYYLBXXX("2019-01-11 10:00:00", nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(server_->JsonRequests(taxfake::kPensionJ061Path).size(), 1u);
}

}  // namespace
}  // namespace insplatpensionservicestest
