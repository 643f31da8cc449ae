// The stock-option manager: detail rows saved with their row (values bound,
// four decimals) and loaded back in order, a second insert of a taxpayer
// written as an update, a refused detail row undoing its item, the year's
// earlier exercises, the employee filter, and the kind column.
#include <gtest/gtest.h>

#include "contracts/services/nsr_item.h"
#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"

namespace stockanntest {
namespace {

using winsys::Currency;

// Saves, loads and fills stock-option items through the manager, and checks the results with SQL
// on the item table GPQQXQSRMXB and its detail table GPQQXQSRFB. Most tests build an item with
// restricted-stock rows, pass it to the manager with a save type, and then read the tables or a
// freshly loaded list. The manager keeps state between calls: a load decides whether a later
// insert becomes an update. Each test therefore gets its own manager, created once the persons
// exist and released before the base fixture goes.
class StockOptionManagerTest : public StockAnnuityTest {
protected:
    void SetUp() override {
        StockAnnuityTest::SetUp();
        AddThreePersons();
        manager_ = new tallyforge::TTaxGPQQXQSRManager();
        ASSERT_EQ(manager_->Init(0), 0) << manager_->GetLastError()->GetErrorMsg();
    }
    void TearDown() override {
        manager_ = nullptr;
        StockAnnuityTest::TearDown();
    }
    // A new item of the taxpayer with one restricted-stock row per paid total.
    svc::Ref<svc::ITaxItemGPQQXQSR> NewItem(const std::string& nsrid, std::vector<const char*> paid, const char* name = "星河'科技") {
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(manager_->NewTaxItem(item, "0109"), 0) << manager_->GetLastError()->GetErrorMsg();
        // Attaches the taxpayer and applies the employee rule, so nsrid has to be one of the
        // seeded employees.
        EXPECT_EQ(manager_->UpdateNsrInfo(nsrid, item.get(), 0, true), 0) << manager_->GetLastError()->GetErrorMsg();
        auto so = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
        for (const char* p : paid) {
            auto row = so->GetMXItems()->NewItem();
            row->SetGPQQSRLB("XZXGP");
            row->SetGPMC(name);
            row->SetGPDM("600001");
            row->SetGPLX("A股");
            row->SetXZXGPDJRJG(Money("10.1234"));
            row->SetXZXGPJJZJG(Money("14"));
            // 3,000 of 10,000 shares make the row bear 0.3 of the paid total. With 5,000 paid the
            // income is 36,185.10 − 1,500 = 34,685.10.
            row->SetXZXGPJJGPFS(Money("3000"));
            row->SetXZXGPBJLDXGPFS(Money("10000"));
            row->SetXZXGPBJLDXZFJE(Money(p));
            // The row's income must be computed before the item's tax, which is based on the sum
            // of the rows.
            EXPECT_EQ(row->CalcBCXQSR(), 0);
            so->GetMXItems()->AddItem(row.get());
        }
        // An item left at 0 months would still be taxed as one month, but its Verify refuses it.
        so->SetGDYFS(1);
        EXPECT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        item->SetTagParam("SAVETYPE", "INSERT");
        return so;
    }
    // The list refers to the caller's own items, so tags set during the save, such as SAVERESULT
    // or a changed SAVETYPE, can be read from them afterwards.
    int Save(std::vector<svc::Ref<svc::ITaxItemGPQQXQSR>> items, const char* type) {
        auto list = manager_->CreateTaxItems();
        for (auto& i : items) list->AddTaxItem(i.get());
        return manager_->SaveObjects(list.get(), std::string("SAVETYPE=") + type + ";", nullptr);
    }
    // Returns a new list, but the load also fills the manager's own list of taxpayers, which later
    // inserts are compared with.
    svc::Ref<svc::ITaxItems> Load() {
        auto list = manager_->CreateTaxItems();
        EXPECT_EQ(manager_->LoadObjects(list.get(), true, nullptr, nullptr, nullptr, true), 0)
            << manager_->GetLastError()->GetErrorMsg();
        return list;
    }

    svc::Ref<tallyforge::TTaxGPQQXQSRManager> manager_;
};

TEST_F(StockOptionManagerTest, DetailRowsSavedBoundWithFourDecimalsAndLoadedInOrder) {
    // Paid totals with four decimals are stored as they are, not cut to cents;
    // the apostrophe of the stock name is a value, not SQL.
    auto item = NewItem("1001", {"20000.1234", "5000"});
    ASSERT_EQ(Save({item}, "INSERT"), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRMXB WHERE NSRID='1001'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRFB WHERE KJYWRID=7 AND NSRID='1001' AND SDYF='201812'"), "2");
    // The lowest ROWID is the row inserted first. Printing four decimals exposes a cut to cents,
    // which would read 20000.1200.
    EXPECT_EQ(Scalar("SELECT printf('%.4f', XZXGPBJLDXZFJE) FROM GPQQXQSRFB WHERE ROWID=(SELECT MIN(ROWID) FROM GPQQXQSRFB)"),
              "20000.1234");
    // (10.1234 + 14) / 2 × 3,000 − 20,000.1234 × 0.3 = 36,185.10 − 6,000.03702 = 30,185.06298 → 30,185.06
    EXPECT_EQ(Scalar("SELECT printf('%.4f', BCXQSR) FROM GPQQXQSRFB WHERE ROWID=(SELECT MIN(ROWID) FROM GPQQXQSRFB)"),
              "30185.0600");
    // The name comes back with its apostrophe, which would have broken a statement that had the
    // text pasted into it.
    EXPECT_EQ(Scalar("SELECT GPMC FROM GPQQXQSRFB LIMIT 1"), "星河'科技");
    auto list = Load();
    ASSERT_EQ(list->GetCount(), 1);
    auto loaded = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(list->GetTaxItem(0));
    ASSERT_TRUE(loaded);
    auto rows = loaded->GetMXItems();
    ASSERT_EQ(rows->GetCount(), 2);
    EXPECT_EQ(rows->GetMXItem(0)->GetXZXGPBJLDXZFJE(), Money("20000.1234"));
    EXPECT_EQ(rows->GetMXItem(1)->GetXZXGPBJLDXZFJE(), Money("5000"));
    // The row's WYID survives saving and loading, so a loaded row can be matched to the one that
    // was saved.
    EXPECT_EQ(rows->GetMXItem(0)->GetWYID(), item->GetMXItems()->GetMXItem(0)->GetWYID());
    EXPECT_EQ(rows->GetMXItem(0)->GetXZXGPDJRJG(), Money("10.1234"));
}

TEST_F(StockOptionManagerTest, UpdateRewritesAndDeleteRemovesTheRows) {
    auto item = NewItem("1001", {"20000", "5000"});
    ASSERT_EQ(Save({item}, "INSERT"), 0);
    auto list = Load();
    auto loaded = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(list->GetTaxItem(0));
    // Drops the row of 20,000 and leaves the one of 5,000.
    loaded->GetMXItems()->Delete(0);
    loaded->CalcTax("");
    ASSERT_EQ(Save({loaded}, "UPDATE"), 0) << manager_->GetLastError()->GetErrorMsg();
    // The update leaves exactly the rows the item still has: the removed one is gone and the kept
    // one is not doubled.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRFB"), "1");
    EXPECT_EQ(Scalar("SELECT printf('%.2f', XZXGPBJLDXZFJE) FROM GPQQXQSRFB"), "5000.00");
    // Deleting the item takes its detail rows with it, so none are left without an owner.
    ASSERT_EQ(Save({loaded}, "DELETE"), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRFB"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRMXB"), "0");
}

TEST_F(StockOptionManagerTest, SecondInsertOfListedTaxpayerBecomesUpdate) {
    auto first = NewItem("1001", {"20000"});
    ASSERT_EQ(Save({first}, "INSERT"), 0);
    // Called only for its effect on the manager; the returned list is not needed.
    Load();
    // The manager's own list now holds 1001: a new item for them updates it.
    auto again = NewItem("1001", {"1000", "2000"});
    ASSERT_EQ(Save({again}, "INSERT"), 0) << manager_->GetLastError()->GetErrorMsg();
    // The save was asked for as INSERT; the manager itself changed the item's tag.
    EXPECT_EQ(again->GetTagParam("SAVETYPE"), "UPDATE");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRMXB"), "1");
    // The new rows of 1,000 and 2,000 replace the old one. Adding them to it would give 3.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRFB"), "2");
}

TEST_F(StockOptionManagerTest, RefusedDetailRowUndoesItsItem) {
    // The database refuses one detail row: that item's row is not kept
    // either, while the other item of the same save is stored whole.
    Exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON GPQQXQSRFB WHEN NEW.GPMC='坏' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto good = NewItem("1001", {"20000"});
    auto bad = NewItem("1002", {"20000", "5000"}, "坏");
    // The overall result is not checked; each item's own SAVERESULT tells how it fared.
    Save({good, bad}, "INSERT");
    EXPECT_EQ(good->GetTagParam("SAVERESULT"), "1");
    EXPECT_NE(bad->GetTagParam("SAVERESULT"), "1");
    // The trigger guards only the detail table, so the item's own row was not refused by it. A
    // count of 0 means that row was undone along with the details.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRMXB WHERE NSRID='1002'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRFB WHERE NSRID='1002'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRMXB WHERE NSRID='1001'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GPQQXQSRFB WHERE NSRID='1001'"), "1");
}

TEST_F(StockOptionManagerTest, NewItemTakesTheYearsEarlierExercises) {
    // June 2019: the March row (SRE 30,000 + LJXQSR 10,000; SJYNSE 1,200 +
    // YSBSE 300) is the latest earlier one of the year; December 2018 is not.
    for (auto [month, sre, lj, sj, ys] : {std::tuple{"201812", "99999", "0", "999", "0"},
                                          std::tuple{"201901", "5000", "0", "100", "0"},
                                          std::tuple{"201903", "30000", "10000", "1200", "300"}})
        Exec("INSERT INTO GPQQXQSRMXB(KJYWRID, NSRID, SDXM, SDYF, SRE, LJXQSR, SJYNSE, YSBSE, CBBZ) "
             "VALUES(7, '1001', '0109', ?, ?, ?, ?, ?, 0)",
             {std::string(month), std::string(sre), std::string(lj), std::string(sj), std::string(ys)});
    SetMonth("201906");
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(manager_->NewTaxItem(item, "0109"), 0);
    item->SetNSRID("1001");
    ASSERT_EQ(manager_->UpdateTaxItemBasicData(item.get(), nullptr, 0), 0) << manager_->GetLastError()->GetErrorMsg();
    auto so = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
    // Only the latest earlier row is used, because its LJXQSR already carries an accumulated
    // amount. Adding January's 5,000 as well would give 45,000.
    EXPECT_EQ(so->GetLJXQSR(), Money("40000"));
    // 1,200 + 300 from the March row; January's 100 is not added.
    EXPECT_EQ(item->GetYSBSE(), Money("1500"));
    // Values entered stay.
    svc::Ref<svc::ITaxItem> entered;
    manager_->NewTaxItem(entered, "0109");
    entered->SetNSRID("1001");
    svc::QueryIntf<svc::ITaxItemGPQQXQSR>(entered)->SetLJXQSR(Money("5000"));
    ASSERT_EQ(manager_->UpdateTaxItemBasicData(entered.get(), nullptr, 0), 0);
    EXPECT_EQ(svc::QueryIntf<svc::ITaxItemGPQQXQSR>(entered)->GetLJXQSR(), Money("5000"));
    // One entered value holds back the other too: with LJXQSR given, YSBSE stays 0 and does not
    // become 1,500.
    EXPECT_EQ(entered->GetYSBSE(), Currency());
    // Nothing earlier in the year: both stay 0.
    SetMonth("201902");
    // What remains for February 2019 is a row of the previous year and one of a later month,
    // March. Neither may be taken.
    Exec("DELETE FROM GPQQXQSRMXB WHERE SDYF='201901'");
    svc::Ref<svc::ITaxItem> first;
    manager_->NewTaxItem(first, "0109");
    first->SetNSRID("1001");
    ASSERT_EQ(manager_->UpdateTaxItemBasicData(first.get(), nullptr, 0), 0);
    EXPECT_EQ(svc::QueryIntf<svc::ITaxItemGPQQXQSR>(first)->GetLJXQSR(), Currency());
}

TEST_F(StockOptionManagerTest, OnlyEmployeesReceiveStockOptions) {
    AddPerson({"2001", "1", "110101199004041234", "赵六"}, 0, 0);
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(manager_->NewTaxItem(item, "0109"), 0);
    EXPECT_EQ(manager_->UpdateNsrInfo("1001", item.get(), 0, true), 0);
    EXPECT_EQ(manager_->UpdateNsrInfo("2001", item.get(), 0, true), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorCode(), 2002027);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "纳税人需为[雇员]。");
    std::string field;
    // The refused update still leaves a taxpayer on the item. Running the filter directly on it
    // refuses as well and names the offending property in field.
    auto nsr = item->GetNsrItem();
    ASSERT_TRUE(nsr);
    EXPECT_EQ(manager_->DoFilterNsr(nsr.get(), field, ""), -1);
    EXPECT_EQ(field, "SFGY");
}

TEST_F(StockOptionManagerTest, KindColumnShowsAndAcceptsNames) {
    auto item = NewItem("1001", {"20000"});
    auto row = item->GetMXItems()->GetMXItem(0);
    // Two columns of the list turned into a detail grid's: the kind, and the
    // stock name, which only stock options and restricted stock have.
    auto cols = manager_->GetColumnInfos();
    // Both positions are looked up before the renaming, after which the old property names would
    // no longer be found.
    const int kindIndex = cols->IndexOfPropName("BZ");
    const int onlyIndex = cols->IndexOfPropName("GH");
    auto kind = cols->GetItem(kindIndex);
    // These are the manager's live columns, not copies: the text calls below see the new name and
    // tag through the index alone.
    kind->SetPropName("GPQQSRLB");
    auto only = cols->GetItem(onlyIndex);
    only->SetPropName("GPMC");
    // The tag lists the kinds the column applies to; a row of another kind shows a dash.
    only->SetTag("EX:GPQQ,XZXGP");
    EXPECT_EQ(manager_->GetRowTextByColumn(row.get(), kindIndex), "限制性股票");
    EXPECT_EQ(manager_->GetRowTextByColumn(row.get(), onlyIndex), "星河'科技");
    // Asked for the item itself instead of a detail row, the same column shows a dash.
    EXPECT_EQ(manager_->GetTextByColumn(item.get(), onlyIndex), "—");
    // Input is the displayed name, and the row stores the code that belongs to it.
    EXPECT_TRUE(manager_->SetRowValueByColumn(row.get(), kind.get(), "股票增值权"));
    EXPECT_EQ(row->GetGPQQSRLB(), "GPZZQ");
    // The kind is now GPZZQ, which the tag does not list, so the cell that showed the stock name
    // turns into a dash.
    EXPECT_EQ(manager_->GetRowTextByColumn(row.get(), onlyIndex), "—");
    // A code is not accepted as input, even one the row already holds.
    EXPECT_FALSE(manager_->SetRowValueByColumn(row.get(), kind.get(), "GPZZQ"));
    // An index just outside either end of the columns gives an empty text.
    EXPECT_EQ(manager_->GetRowTextByColumn(row.get(), -1), "");
    EXPECT_EQ(manager_->GetRowTextByColumn(row.get(), manager_->GetColumnInfos()->GetCount()), "");
}

}  // namespace
}  // namespace stockanntest
