// The annuity managers: early-year periods and one row per taxpayer and
// month for the employer's contribution, its wage figures averaged over the
// wage rows actually summed; the refusal of a receipt beside a deducted
// annuity (and of any receipt when the wage rows cannot be read), the
// default rate of new receipts, and the copy from an earlier month that
// reports the rows it could not recompute.
#include <gtest/gtest.h>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"
#include "subapp/services/tallyforge/wage_regular_item.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"

namespace stockanntest {
namespace {

using winsys::Currency;

// Formats a date as text so that a failed comparison prints a readable day instead of a double.
std::string AmDate(double d) { return svcbase::FormatDateTime("yyyy-MM-dd", d); }

// Runs the managers against the fixture's database, with the regular wage class (0101) registered
// beside the annuity classes because contributions and receipts both depend on the month's wage
// rows.
class AnnuityManagerTest : public StockAnnuityTest {
protected:
    void SetUp() override {
        StockAnnuityTest::SetUp();
        tallyforge::RegisterTaxItemClass("0101", svc::ClassOf<tallyforge::TTaxItemZCGZXJ>(),
                                         svc::ClassOf<tallyforge::TTaxZCGZXJManager>());
        AddThreePersons();
        StartNsrManager();
    }
    void TearDown() override {
        // The registration was made through a free function and does not end with the fixture
        // object, so it is undone by hand, in reverse order of SetUp, before the base class tears
        // down.
        tallyforge::UnRegisterTaxItemClass("0101");
        StockAnnuityTest::TearDown();
    }
    template <class M>
    svc::Ref<M> Manager() {
        svc::Ref<M> m(new M());
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one; a failed Init is reported, but the manager is still handed back.
        EXPECT_EQ(m->Init(0), 0) << m->GetLastError()->GetErrorMsg();
        return m;
    }
};

// An income month in 2011 proposes the whole of the year before as the period; from January 2012
// on that default no longer applies.
TEST_F(AnnuityManagerTest, NewContributionOfEarlyMonthsCoversThePreviousYear) {
    SetMonth("201106");
    auto m = Manager<tallyforge::TTaxQYNJManager>();
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(m->NewTaxItem(item, "0110"), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(AmDate(item->GetQSRQ()), "2010-01-01");
    EXPECT_EQ(AmDate(item->GetZZRQ()), "2010-12-31");
    // The same manager is used after the month changes, so the default period has to be worked out
    // on each NewTaxItem call, not once in Init.
    SetMonth("201201");
    ASSERT_EQ(m->NewTaxItem(item, "0110"), 0);
    EXPECT_NE(AmDate(item->GetQSRQ()), "2011-01-01");
}

// From 2010 on a taxpayer may have one contribution per income month whatever its period: May 2012
// is refused although the stored row covers March. Earlier periods clash only when the same period
// is entered again, so 2008 passes beside 2009.
TEST_F(AnnuityManagerTest, OneContributionFromTwentyTenPerTaxpayerAndMonth) {
    Exec("INSERT INTO QYNJB(KJYWRID, NSRID, SDXM, SDYF, QSRQ, ZZRQ, CBBZ, SRE_CJ) "
         "VALUES(7, '1001', '0110', '201812', '2012-03-01', '2012-03-31', 0, 100)");
    Exec("INSERT INTO QYNJB(KJYWRID, NSRID, SDXM, SDYF, QSRQ, ZZRQ, CBBZ, SRE_CJ) "
         "VALUES(7, '1001', '0110', '201812', '2009-01-01', '2009-12-31', 0, 100)");
    auto m = Manager<tallyforge::TTaxQYNJManager>();
    struct Case {
        const char* from;
        const char* to;
        int result;
    };
    const Case cases[] = {
        {"2012-05-01", "2012-05-31", -1},   // a second period from 2010 on
        {"2009-01-01", "2009-12-31", -1},   // the same early period again
        {"2008-01-01", "2008-12-31", 0},    // another early period
    };
    for (const auto& c : cases) {
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(m->NewTaxItem(item, "0110"), 0);
        item->SetNSRID("1001");
        // Name and document number are set because the refusal quotes both.
        item->SetXM("张三");
        item->SetZZHM("110101199001011234");
        item->SetQSRQ(svcbase::StrToDateEx(c.from));
        item->SetZZRQ(svcbase::StrToDateEx(c.to));
        item->SetTagParam("SAVETYPE", "INSERT");
        std::string prop;
        // The row is only verified, never saved, so one case cannot become a duplicate for the
        // next.
        EXPECT_EQ(m->DoVerifyObject(item.get(), prop, ""), c.result) << c.from;
        if (c.result == -1) {
            EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2002045);
            EXPECT_EQ(m->GetLastError()->GetErrorMsg(),
                      "该纳税人[张三]证照号码[110101199001011234]的本月企业年金收入明细已经录入，不能保存！");
        }
    }
}

TEST_F(AnnuityManagerTest, WageFiguresAverageTheWageRowsActuallySummed) {
    // Two regular wage rows (deduction standards 3,500 and 4,800) and a row
    // of another kind in the list: the average is 4,150, not 8,300 / 3.
    svc::Ref<tallyforge::TTaxItemQYNJ> item(new tallyforge::TTaxItemQYNJ());
    // The manager is a temporary that is released at the end of this statement; the list it
    // created is used on its own afterwards.
    auto wages = Manager<tallyforge::TTaxQYNJManager>()->CreateTaxItems();
    for (const char* standard : {"3500", "4800"}) {
        svc::Ref<tallyforge::TTaxItemZCGZXJ> w(new tallyforge::TTaxItemZCGZXJ());
        w->SRE = Money("6000");
        w->MSXMHJ = Money("5000");
        w->ZYKCJZE = Money("200");
        w->FYKCBZ = Money(standard);
        w->YJSE = Money("10");
        wages->AddTaxItem(w.get());
    }
    svc::Ref<tallyforge::TTaxItemQYNJ> other(new tallyforge::TTaxItemQYNJ());
    // Were this row counted, the average would be (3,500 + 4,800 + 9,999) / 3 instead of 4,150, so
    // both the sum and the divisor must skip it.
    other->FYKCBZ = Money("9999");
    wages->AddTaxItem(other.get());
    ASSERT_EQ(item->UpdateBasicData(wages.get(), "正常工资薪金"), 0) << item->GetLastError()->GetErrorMsg();
    EXPECT_EQ(item->FYKCBZ, Money("4150"));
    EXPECT_EQ(item->DYGZ, Money("12000"));
    // Each wage row contributes MSXMHJ less ZYKCJZE: 2 × (5,000 − 200) = 9,600. Only the deduction
    // standard is averaged; the other figures are sums.
    EXPECT_EQ(item->DYGZJCFY, Money("9600"));
    EXPECT_EQ(item->YJSE, Money("20"));
    // No wage rows: the person's wage of the month is missing.
    auto none = Manager<tallyforge::TTaxQYNJManager>()->CreateTaxItems();
    item->XM = "张三";
    item->ZZHM = "110101199001011234";
    EXPECT_EQ(item->UpdateBasicData(none.get(), "正常工资薪金"), -1);
    EXPECT_EQ(item->GetLastError()->GetErrorCode(), 2002036);
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "纳税人[张三]证照号码[110101199001011234]的[正常工资薪金]相关信息不存在。");
}

TEST_F(AnnuityManagerTest, NewReceiptsGetTheirClassAndTheRegularWageDefaultRate) {
    auto m = Manager<tallyforge::TTaxNJLQManager>();
    svc::Ref<svc::ITaxItem> a, b;
    ASSERT_EQ(m->NewTaxItem(a, "0112"), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_EQ(m->NewTaxItem(b, "0113"), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(dynamic_cast<tallyforge::TTaxItemZYNJLQ*>(b->GetObject()) != nullptr, true);
    // The occupational class derives from the enterprise one, so a wrong class for 0112 would
    // still work as an enterprise receipt; only this negative check would reveal it.
    EXPECT_EQ(dynamic_cast<tallyforge::TTaxItemZYNJLQ*>(a->GetObject()), nullptr);
    EXPECT_EQ(a->GetSL(), Money("3"));   // the 2018-10 table's first rate
    EXPECT_EQ(b->GetSL(), Money("3"));
    EXPECT_FALSE(m->GetNJLQEvent());
    int calls = 0;
    m->SetNJLQEvent([&calls](svc::IInterface*) { ++calls; });
    // The handler is called directly, so this covers storing and returning it, not when the
    // manager itself would fire it.
    m->GetNJLQEvent()(nullptr);
    EXPECT_EQ(calls, 1);
}

// One receipt is verified again and again while the wage table changes beneath it, so each
// verification must read the table afresh.
TEST_F(AnnuityManagerTest, ReceiptRefusedBesideDeductedAnnuityOrUnreadableWages) {
    auto m = Manager<tallyforge::TTaxNJLQManager>();
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(m->NewTaxItem(item, "0112"), 0);
    ASSERT_EQ(m->UpdateNsrInfo("1001", item.get(), 0, true), 0) << m->GetLastError()->GetErrorMsg();
    std::string prop;
    EXPECT_EQ(m->DoVerifyObject(item.get(), prop, ""), 0) << m->GetLastError()->GetErrorMsg();
    // A wage row whose QTNJ is 0 does not block the receipt; the amount decides, not the row's
    // existence.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, QTNJ) VALUES(7, '1001', '0101', '201812', 0, 0)");
    EXPECT_EQ(m->DoVerifyObject(item.get(), prop, ""), 0);
    Exec("UPDATE ZCGZXJMXB SET QTNJ=100");
    EXPECT_EQ(m->DoVerifyObject(item.get(), prop, ""), -1);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("项目中税前扣除【其他-年金】项，不允许填写年金领取所得"),
              std::string::npos);
    // The wage rows cannot be read: no receipt passes unchecked.
    Exec("ALTER TABLE ZCGZXJMXB RENAME TO ZCGZXJMXB_GONE");
    EXPECT_EQ(m->DoVerifyObject(item.get(), prop, ""), -1);
    // QTNJ was still 100 when the table was renamed, so -1 alone could be the earlier refusal; the
    // error code shows that it was the failed read.
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2002007);
}

TEST_F(AnnuityManagerTest, CopyFromEarlierMonthReportsRowsItCannotRecompute) {
    auto row = [&](const char* nsrid, const char* xm, int mode) {
        // YNSE is left out of the stored row, so a tax found on the copy must have been computed
        // during the import.
        Exec("INSERT INTO NJLQB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, CBBZ, SRE_CJ, QBJFE, YWSJFE, "
             "FTYFS, SKFDFS) VALUES(7, ?, ?, '1', '1', '0112', '201811', '201811', '2018-11-01', '2018-11-30', 0, "
             "12000, 100000, 25000, 1, ?)",
             {std::string(nsrid), std::string(xm), int64_t(mode)});
    };
    row("1001", "张三", 0);
    row("1002", "李四", 9);   // a burden mode no computation knows
    auto m = Manager<tallyforge::TTaxNJLQManager>();
    // The copies are written to 201812, so that month cannot serve as its own source; a month
    // without rows is a different outcome, with result 6 instead of -1.
    EXPECT_EQ(m->ImportFromPreMonth("201812", 0, nullptr, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2002026);
    EXPECT_EQ(m->ImportFromPreMonth("201810", 0, nullptr, nullptr), 6);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "没有可处理的数据！");
    auto copied = m->CreateTaxItems();
    ASSERT_EQ(m->ImportFromPreMonth("201811", 0, copied.get(), nullptr), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_EQ(copied->GetCount(), 1);
    EXPECT_EQ(copied->GetTaxItem(0)->GetNSRID(), "1001");
    EXPECT_EQ(copied->GetTaxItem(0)->GetYNSE(), Money("690"));   // 9,000 at 10 % − 210
    // The row that could not be recomputed must not be stored either, neither half-computed nor
    // with its old figures.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NJLQB WHERE SDYF='201812'"), "1");
    EXPECT_EQ(Scalar("SELECT NSRID FROM NJLQB WHERE SDYF='201812'"), "1001");
    // A partly failed copy still returns 0. The caller learns of the failures from error code 2,
    // and the error text is then the path of a report file, not a message to display.
    ASSERT_EQ(m->GetLastError()->GetErrorCode(), 2);
    // The report is written in GBK, so it is converted before being searched for the UTF-8
    // literals below.
    std::string report = winsys::GbkToUtf8(svcbase::ReadFileToString(m->GetLastError()->GetErrorMsg()));
    EXPECT_NE(report.find("成功复制【1】条，失败【1】条"), std::string::npos) << report;
    EXPECT_NE(report.find("姓名[李四]"), std::string::npos) << report;
}

}  // namespace
}  // namespace stockanntest
