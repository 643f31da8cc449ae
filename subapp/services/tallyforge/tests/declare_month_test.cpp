// One month of one company end to end at service level: two taxpayers with
// their wages and a labour fee are computed and saved by their managers,
// the declaration host service generates the report, declares it to the
// fake acceptance server and takes its feedback; the record ends accepted
// and unpaid with the report's tax total.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "contracts/services/data_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"
#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

// The test hands this slot to svcbase::GetService together with the text for a failed lookup, and
// works with the reference that call returns.
svc::IDataAccessService* gDeclareMonthService = nullptr;

// value() presumes that the literal parses, so pass only well-formed amounts.
winsys::Currency DeclareMonthMoney(const char* text) { return winsys::Currency::Parse(text).value(); }

class DeclareMonth : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // An ASSERT in the base SetUp returns from that function only. Without this check the rest
        // would run on a half-built fixture.
        if (HasFatalFailure()) return;
        script_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*script_);
        // The unnamed stream closes at the end of the statement, so the settings are on disk
        // before a service asks for them.
        std::ofstream(root_ + "DKDJ/Action.ini") << "[6012]\nIsCrypt=0\nYBFK=2\n";
        (*script_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                              "http://127.0.0.1|" + server_.Path() + "|" + std::to_string(server_.Port()) + "|5");
        std::string card = svcbase::GetZZLXCodeDict()->GetSFZCode();
        AddPerson({"1001", card, "110101199001011234", "张三"});
        AddPerson({"1002", card, "110101199002021234", "李四"});
        // Runs after both AddPerson calls, so that the taxpayer manager is emptied and initialised
        // with 1001 and 1002 already in place.
        auto nsr = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsr);
        nsr->Clear();
        ASSERT_EQ(nsr->Init(0, nullptr), 0) << nsr->GetLastError()->GetErrorMsg();
        tax_ = tallyforge::GetTaxService();
        ASSERT_TRUE(tax_);
    }
    // Gives up the service and the platform script before the base class takes down what they were
    // set up on.
    void TearDown() override {
        tax_ = nullptr;
        script_.reset();
        TallyDbTest::TearDown();
    }
    // Takes one income through the steps a save needs: new item, taxpayer data, amounts, tax,
    // insert. CalcTax comes before SaveObjects because the row is stored with the tax the item
    // holds by then. It returns void since the ASSERT macros leave without a value.
    void SaveRow(svc::ITaxItemManager* m, const char* code, const char* nsrid, const char* income) {
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(m->NewTaxItem(item, code), 0) << m->GetLastError()->GetErrorMsg();
        ASSERT_EQ(m->UpdateNsrInfo(nsrid, item.get(), true), 0) << m->GetLastError()->GetErrorMsg();
        item->SetSRE_CJ(DeclareMonthMoney(income));
        // Only the wage item gets the 5,000 deduction; a 0401 row is computed from its income
        // alone.
        if (std::string(code) == "0101") item->SetFYKCBZ(DeclareMonthMoney("5000"));
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        auto list = m->CreateTaxItems();
        list->AddTaxItem(item.get());
        ASSERT_EQ(m->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
    // Reads the month's record afresh, so that a caller sees what the last step stored. The list
    // is empty when there is no SB0603 record for 201812, which is why the test checks the count
    // before it takes element 0.
    svc::Ref<svc::IDeclareInfos> Records() {
        auto sb = globalvars::GetSBInfo();
        sb->RefreshDeclareInfos();
        auto list = sb->NewDeclareInfos();
        if (auto r = sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603")) list->Add(r.get());
        return list;
    }

    taxfake::FakeTaxServer server_;
    // Built from server_, so it has to be declared after it; members are constructed in the order
    // of declaration.
    taxfake::FakeDeclareDesk desk_{server_};
    std::unique_ptr<svctest::PlatformScript> script_;
    svc::Ref<svc::ITaxService> tax_;
};

TEST_F(DeclareMonth, AMonthIsComputedReportedDeclaredAndAcceptedAtServiceLevel) {
    SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1001", "10000");
    SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1002", "6000");
    SaveRow(tax_->GetTaxLWBCSDManager().get(), "0401", "1001", "3000");
    auto service = svcbase::GetService(gDeclareMonthService, "创建数据库访问接口失败！");
    ASSERT_TRUE(service);

    auto generate = service->GetGenerateReportData();
    auto records = Records();
    ASSERT_EQ(records->GetCount(), 1);
    ASSERT_EQ(generate->GenerateReportData(records->GetDeclareInfo(0).get(), nullptr), 0)
        << generate->GetLastError()->GetErrorMsg();
    // One report line per income row: 1001 has two and 1002 has one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJSDSBGB WHERE KJYWRID=7 AND SDYF='201812'"), "3");
    auto record = Records()->GetDeclareInfo(0);
    EXPECT_EQ(record->GetSBBZ(), 1);
    EXPECT_EQ(record->GetStateCode(), 3);
    // (10,000 - 5,000) × 10 % - 210 = 290, (6,000 - 5,000) × 3 % = 30 and (3,000 - 800) × 20 % =
    // 440.
    EXPECT_EQ(record->GetSJYNSE(), DeclareMonthMoney("760"));   // 290 + 30 + 440
    // 1001 has a wage and a labour fee but counts as one person; the items below count 0101 and
    // 0401 once each.
    EXPECT_EQ(record->GetNSRS(), 2);
    EXPECT_EQ(record->GetSBCBItems()->GetCount(), 2);
    EXPECT_FALSE(record->GetWYSBH().empty());

    auto feedback = service->GetDeclareFeedback();
    auto param = feedback->NewDeclareParam();
    ASSERT_EQ(feedback->Declare(param.get(), Records().get(), nullptr), 0) << feedback->GetLastError()->GetErrorMsg();
    // A successful Declare returns 0 and still leaves a text in the last error, so a non-empty
    // message is no sign of failure.
    EXPECT_NE(feedback->GetLastError()->GetErrorMsg().find("[7001]"), std::string::npos);
    auto kept = desk_.KeptDeclarations();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(taxfake::ListZip(kept[0].entries).find("SBZB.xml") != std::string::npos, true);
    EXPECT_NE(taxfake::ListZip(kept[0].entries).find("KJSDSBGB.xml"), std::string::npos);
    // The second zip entry is read directly, so the order of the entries matters here. 440.00 is
    // the tax on the labour fee.
    EXPECT_NE(kept[0].entries[1].data.find("<SJYNSE>440.00</SJYNSE>"), std::string::npos);

    // Asks with the same param that Declare was given, and with a newly read record.
    ASSERT_EQ(feedback->GetFeedback(param.get(), Records().get(), nullptr), 0)
        << feedback->GetLastError()->GetErrorMsg();
    record = Records()->GetDeclareInfo(0);
    EXPECT_EQ(record->GetSBBZ(), 2);
    EXPECT_EQ(record->GetSBFKBZ(), 3);
    EXPECT_EQ(record->GetSBFKName(), "申报成功");
    EXPECT_GT(record->GetFKSJ(), 40000.0);
    EXPECT_EQ(record->GetKKFKBZ(), 0);
    EXPECT_EQ(record->GetStateCode(), 5);
    EXPECT_EQ(record->GetStateName(), "未扣款");
    EXPECT_EQ(record->GetSJYNSE(), DeclareMonthMoney("760"));
    // A declared month is never rebuilt under the tax office.
    EXPECT_EQ(generate->GenerateReportData(record.get(), nullptr), -1);
}

// The to-do list and the fill-mode manager read the month's detail rows
// before any report is generated: every save brings its item's person
// count and income total up to date.
TEST_F(DeclareMonth, EverySaveRefreshesTheCountAndIncomeOfItsItemInTheMonth) {
    // Joins person count, income and GXBZ into one text such as "2/16000.00/1". The fixed two
    // decimals keep the comparison independent of how the database prints a number.
    auto detail = [&](const char* code) {
        return Scalar("SELECT RS || '/' || printf('%.2f', SRE) || '/' || GXBZ FROM SBCB WHERE KJYWRID=7 AND "
                      "SDYF='201812' AND BBLB='SB0603' AND SDXM=?",
                      {std::string(code)});
    };
    SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1001", "10000");
    EXPECT_EQ(detail("0101"), "1/10000.00/1");
    SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1002", "6000");
    EXPECT_EQ(detail("0101"), "2/16000.00/1");
    SaveRow(tax_->GetTaxLWBCSDManager().get(), "0401", "1001", "3000");
    EXPECT_EQ(detail("0401"), "1/3000.00/1");
    // Saving the labour fee must leave the wage item's totals as they were.
    EXPECT_EQ(detail("0101"), "2/16000.00/1");
}

}  // namespace
