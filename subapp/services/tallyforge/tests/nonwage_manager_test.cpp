// The non-wage managers on FGZXJB: rows saved and loaded per code (several
// rows of one taxpayer and month stay apart), the ten-code manager's items
// and load condition (virtual taxpayers, bound values, "_" taken as itself),
// the facade's getters, the auction manager's basic-data refresh, and one
// list's month totals after a save through another.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "contracts/services/excel_service.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tests/nonwage_fixture.h"

namespace nonwagetest {
namespace {

// The fixture drives the real managers against a database holding two people, 1001 and 1002, each
// with an identity card number. Rows reach the table in three ways: computed items saved through a
// manager (NewRow), plain SQL inserts that skip the managers' checks and tax calculation
// (InsertRow), and a generated spreadsheet read back through ImportObjects (Import). Load and
// LoadedIds then show what a manager finds. Persons are added before the taxpayer manager is
// started.
class NonWageManagerTest : public NonWageTest {
protected:
    void SetUp() override {
        NonWageTest::SetUp();
        // An ASSERT that fails inside the base SetUp only leaves that function, so the failure has
        // to be checked here or the rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        const std::string card = svcbase::GetZZLXCodeDict()->GetSFZCode();
        AddPerson({"1001", card, "110101199001011234", "张三"});
        AddPerson({"1002", card, "110101199002021234", "李四"});
        StartNsrManager();
    }

    // Uses EXPECT because gtest's ASSERT macros need a void function. A failed Init is therefore
    // reported, yet the manager is still returned and the test goes on with it.
    template <class Manager>
    svc::Ref<Manager> Make() {
        svc::Ref<Manager> m(new Manager());
        EXPECT_EQ(m->Init(0), 0) << m->GetLastError()->GetErrorMsg();
        return m;
    }
    // A computed new row of the taxpayer with that income, marked for insertion.
    svc::Ref<svc::ITaxItem> NewRow(tallyforge::TTaxItemManager& m, const char* code, const char* nsrid,
                                   const char* income) {
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(m.NewTaxItem(item, code), 0) << m.GetLastError()->GetErrorMsg();
        // EXPECT does not stop the helper, so the null item is handed back before it is
        // dereferenced below.
        if (!item) return item;
        EXPECT_EQ(m.UpdateNsrInfo(nsrid, item.get(), 0, true), 0) << m.GetLastError()->GetErrorMsg();
        item->SetSRE_CJ(NwMoney(income));
        // The income has to be set before this call, since the tax is computed from what the item
        // holds at that moment. A field changed on the returned item later leaves the computed tax
        // as it was.
        EXPECT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        item->SetTagParam("SAVETYPE", "INSERT");
        return item;
    }
    svc::Ref<svc::ITaxItems> Load(tallyforge::TTaxItemManager& m, svc::ITaxQueryCondition* c = nullptr) {
        auto list = m.CreateTaxItems();
        // The last argument is true here and false in LoadedIds, so this helper suits rows of the
        // two registered people, while rows without a taxpayer record need the other one.
        EXPECT_EQ(m.LoadObjects(list.get(), true, nullptr, nullptr, c, true), 0) << m.GetLastError()->GetErrorMsg();
        return list;
    }
    // An FGZXJB row of agent 7 in 201812 written directly.
    void InsertRow(const std::string& wyid, const std::string& nsrid, const std::string& code) {
        // Only the identifiers and the two income columns are filled, no tax, so these rows serve
        // tests of what is found or deleted rather than of amounts.
        Exec("INSERT INTO FGZXJB(KJYWRID, WYID, NSRID, SDXM, SDYF, CBBZ, SRE_CJ, SRE) VALUES(7, ?, ?, ?, '201812', 0, 100, 100)",
             {wyid, nsrid, code});
    }
    // Imports the rows (the first one the header) from a new .xlsx named
    // after file through the manager; the rows it took, its report in report.
    svc::Ref<svc::ITaxItems> Import(tallyforge::TTaxItemManager& m, const std::vector<std::vector<std::string>>& rows,
                                    const std::string& file, std::string& report) {
        auto excel = globalvars::GetExcelService();
        // The Excel service comes from a global getter and is used again by later imports, so it
        // is reset before filling, to leave no cells of an earlier sheet, and again once the file
        // is saved.
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) cells->SetCellText(int(c), int(r), rows[r][c]);
        const std::string path = dir.file(file);
        EXPECT_TRUE(excel->SaveToFile(path)) << excel->GetErrorText();
        excel->Reset();
        auto info = svcbase::CreateImportInfo();
        info->SetFileName(path);
        info->SetFileType(1);
        // The column list starts with "1" and then names the captions in sheet order, for example
        // "1|证照类型|证照号码|收入额". It is built from the first row, so rows must never be empty.
        std::string columns = "1";
        for (const auto& caption : rows.front()) columns += "|" + caption;
        info->SetImportColumns(columns);
        auto items = m.CreateTaxItems();
        EXPECT_EQ(m.ImportObjects(items.get(), info.get(), nullptr, true), 0) << m.GetLastError()->GetErrorMsg();
        // After an import the manager's error message holds the path of a report file, even on
        // success. The file is GBK text, converted here so that tests can search it with UTF-8
        // literals. Read it before another call on the manager can replace the message.
        report = winsys::GbkToUtf8(svcbase::ReadFileToString(m.GetLastError()->GetErrorMsg()));
        return items;
    }
    // The identifiers of the rows a load finds, taxpayer records or not.
    std::vector<std::string> LoadedIds(tallyforge::TTaxItemManager& m, svc::ITaxQueryCondition* c) {
        auto list = m.CreateTaxItems();
        EXPECT_EQ(m.LoadObjects(list.get(), true, nullptr, nullptr, c, false), 0) << m.GetLastError()->GetErrorMsg();
        std::vector<std::string> ids;
        for (int i = 0; i < list->GetCount(); ++i)
            ids.push_back(svc::QueryIntf<svc::ITaxItemFGZXJ>(list->GetTaxItem(i))->GetWYID());
        return ids;
    }
};

TEST_F(NonWageManagerTest, RowsOfOneTaxpayerAndMonthAreSavedAndLoadedApart) {
    auto m = Make<tallyforge::TTaxLWBCSDManager>();
    auto a = NewRow(*m, "0401", "1001", "3000");
    auto b = NewRow(*m, "0401", "1001", "10000");
    auto list = m->CreateTaxItems();
    list->AddTaxItem(a.get());
    list->AddTaxItem(b.get());
    ASSERT_EQ(m->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FGZXJB WHERE KJYWRID=7 AND NSRID='1001' AND SDXM='0401'"), "2");
    // Tax is computed per row, not on the sum: (3000 - 800) * 20% = 440 and 10000 * 80% * 20% =
    // 1600, together 2040. Merging the two rows into one of 13000 would give 2080.
    EXPECT_EQ(Scalar("SELECT SUM(YNSE) FROM FGZXJB WHERE KJYWRID=7"), "2040");
    // A row of another code in the same table stays out of this manager's load.
    InsertRow("other", "1002", "0501");
    auto loaded = Load(*m);
    ASSERT_EQ(loaded->GetCount(), 2);
    // The loaded rows are expected in the order they were saved, so index 0 is the 3000 row and
    // index 1 the 10000 row.
    EXPECT_EQ(loaded->GetTaxItem(0)->GetUniqueKey(), a->GetUniqueKey());
    EXPECT_EQ(loaded->GetTaxItem(1)->GetYNSE(), NwMoney("1600"));
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxItemLWBC>(loaded->GetTaxItem(1)));
}

// The labour list keeps its month totals; labour rows saved through the
// non-wage list change them, and so does a deletion through the labour list
// for the non-wage list's totals.
TEST_F(NonWageManagerTest, MonthTotalsFollowASaveThroughAnotherManagerOfTheTable) {
    auto labour = Make<tallyforge::TTaxLWBCSDManager>();
    auto nonWage = Make<tallyforge::TTaxFGZXJManager>();
    // Reading the totals before anything is saved matters: only a total that was already worked
    // out can turn stale, and the checks after the save would prove little without these reads.
    EXPECT_EQ(labour->GetCurTotalRS(), 0);
    EXPECT_EQ(labour->GetCurTotalSRE(), NwMoney("0"));
    EXPECT_EQ(nonWage->GetCurTotalRS(), 0);
    auto list = nonWage->CreateTaxItems();
    for (auto& row : {NewRow(*nonWage, "0401", "1001", "3000"), NewRow(*nonWage, "0401", "1002", "4000")})
        list->AddTaxItem(row.get());
    ASSERT_EQ(nonWage->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << nonWage->GetLastError()->GetErrorMsg();
    EXPECT_EQ(labour->GetCurTotalRS(), 2);
    EXPECT_EQ(labour->GetCurTotalSRE(), NwMoney("7000"));
    // 3000 gives 440 and 4000 gives (4000 - 800) * 20% = 640, so the month's tax is 1080.
    EXPECT_EQ(labour->GetCurTotalYNSE(), NwMoney("1080"));
    EXPECT_EQ(nonWage->GetCurTotalSRE(), NwMoney("7000"));
    // The list passed is empty; the DELFFYF option alone selects the rows. Both saved rows have
    // code 0401, so the labour manager's deletion empties the month for the non-wage manager too.
    ASSERT_EQ(labour->SaveObjects(labour->CreateTaxItems().get(), "SAVETYPE=DELFFYF;", nullptr), 0)
        << labour->GetLastError()->GetErrorMsg();
    EXPECT_EQ(nonWage->GetCurTotalRS(), 0);
    EXPECT_EQ(nonWage->GetCurTotalSRE(), NwMoney("0"));
}

TEST_F(NonWageManagerTest, TheTenCodeManagerMakesEachCodesItemAndRefusesOthers) {
    auto m = Make<tallyforge::TTaxFGZXJManager>();
    EXPECT_EQ(m->GetSDXMList(), "0401,0501,0601,0701,0801,0901,0905,1001,9901,9999");
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(m->NewTaxItem(item, "0905"), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxItemPMSD>(item));
    // 0802 is a non-wage code kept in the same table but not among the ten, so it is refused, and
    // the message names the code.
    EXPECT_EQ(m->NewTaxItem(item, "0802"), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "不支持的所得项目类型[0802]！");
    // Rows of two classes saved in one batch keep their own columns.
    auto labour = NewRow(*m, "0401", "1001", "3000");
    auto lease = NewRow(*m, "0801", "1002", "4000");
    // Set after NewRow has computed the tax, which is fine because only the stored column is
    // checked.
    svc::QueryIntf<svc::ITaxItemLWBC>(labour)->SetYLBX(NwMoney("12.5"));
    auto list = m->CreateTaxItems();
    // The lease row goes in first on purpose: if the batch took its columns from the first item,
    // the labour row's YLBX would be lost.
    list->AddTaxItem(lease.get());
    list->AddTaxItem(labour.get());
    ASSERT_EQ(m->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT YLBX FROM FGZXJB WHERE SDXM='0401'"), "12.5");
    EXPECT_EQ(Load(*m)->GetCount(), 2);
}

TEST_F(NonWageManagerTest, LoadConditionFindsVirtualTaxpayersAndBindsEveryValue) {
    auto m = Make<tallyforge::TTaxFGZXJManager>();
    auto zzlx = svcbase::GetZZLXCodeDict();
    const std::string coop = zzlx->GetNCXYSNSRID(), summary = zzlx->GetHZSBNSRID();
    // Pins the form of the identifier, a prefix followed by "_". The lookalike row below depends
    // on that underscore being a literal character.
    ASSERT_EQ(coop, zzlx->GetTSZJLX() + "_NCXYS0000000000");
    InsertRow("coop", coop, "0701");
    InsertRow("summary", summary, "0701");
    InsertRow("person", "1001", "0701");
    // An NSRID that only a LIKE with "_" as a wildcard would take for a virtual one.
    InsertRow("lookalike", zzlx->GetTSZJLX() + "X1", "0701");
    // One condition object is reused for all the queries below, so each step first clears or
    // replaces the field set by the step before. A field left set would narrow the next result.
    auto c = m->CreateQueryCondition();
    c->SetSFJWRY(0);
    auto mainland = LoadedIds(*m, c.get());
    // The two virtual taxpayers count as mainland although they have no taxpayer record. The
    // lookalike has no record either and lacks the "_", so it must stay out.
    EXPECT_EQ(mainland, (std::vector<std::string>{"coop", "summary", "person"}));
    // With 255 the condition no longer filters on this field; the last query but one shows it by
    // finding the lookalike as well.
    c->SetSFJWRY(255);
    // Lower case on purpose: the precise match still has to find the upper-case number
    // NCXYS0000000000.
    c->SetZZHM("ncxys0000000000");
    c->SetPreciseQuery(true);
    EXPECT_EQ(LoadedIds(*m, c.get()), (std::vector<std::string>{"coop"}));
    c->SetZZHM("");
    // Part of a name, matched with the precise query off. The virtual taxpayer has to be found by
    // its built-in name, as no record holds one.
    c->SetXM("信用");
    c->SetPreciseQuery(false);
    EXPECT_EQ(LoadedIds(*m, c.get()), (std::vector<std::string>{"coop"}));
    // The quote would end an SQL literal if the text were pasted into the statement, and "_" and
    // "%" would widen a LIKE. An empty result without a load error shows that neither happens.
    c->SetXM("O'Brien_%");
    EXPECT_TRUE(LoadedIds(*m, c.get()).empty());
    c->SetXM("");
    // Several codes may be given, separated by commas; rows of any of them match. Here only 0701
    // has rows, so all four come back.
    c->SetSDXM("0501,0701");
    EXPECT_EQ(LoadedIds(*m, c.get()), (std::vector<std::string>{"coop", "summary", "person", "lookalike"}));
    c->SetSDXM("0401");
    EXPECT_TRUE(LoadedIds(*m, c.get()).empty());
}

TEST_F(NonWageManagerTest, VirtualTaxpayersAttachWithoutATaxpayerRecord) {
    auto m = Make<tallyforge::TTaxLXGXHLSDManager>();
    auto zzlx = svcbase::GetZZLXCodeDict();
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(m->NewTaxItem(item, "0701"), 0);
    ASSERT_EQ(m->UpdateNsrInfo(zzlx->GetNCXYSNSRID(), item.get(), 0, true), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(item->GetXM(), zzlx->GetNCXYSName());
    // The certificate number is the part of the identifier after the "_".
    EXPECT_EQ(item->GetZZHM(), "NCXYS0000000000");
    // The shareholder group belongs to a listed agent only.
    EXPECT_EQ(m->UpdateNsrInfo(zzlx->GetSSGSGDNSRID(), item.get(), 0, true), -1);
    // The same call that was refused above succeeds once the agent is marked as listed, so the
    // manager looks at the agent's current state on each attempt.
    SetAgent(kAgent, "91310000MA1TEST07")->SetSFSS(true);
    EXPECT_EQ(m->UpdateNsrInfo(zzlx->GetSSGSGDNSRID(), item.get(), 0, true), 0) << m->GetLastError()->GetErrorMsg();
}

TEST_F(NonWageManagerTest, TheFacadeAnswersWithTheNonWageManagers) {
    auto tax = tallyforge::GetTaxService();
    ASSERT_TRUE(tax);
    auto base = tax->GetTaxFGZXJManager();
    ASSERT_TRUE(base) << tax->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxFGZXJManager>(base));
    EXPECT_EQ(base->GetSDXMList(), "0401,0501,0601,0701,0801,0901,0905,1001,9901,9999");
    // The facade hands out the same manager on repeated calls. base keeps a reference, so the
    // compared address cannot belong to a new object.
    EXPECT_EQ(tax->GetTaxFGZXJManager().get(), base.get());
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxLWBCSDManager>(tax->GetTaxLWBCSDManager()));
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxGRFWCZSDManager>(tax->GetTaxGRFWCZSDManager()));
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxSYYLJManager>(tax->GetTaxSYYLJManager()));
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxXSGManager>(tax->GetTaxXSGManager()));
    auto list = tax->GetFGZXJManagers();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 11);
    EXPECT_EQ(tax->GetSDXMTextByBBLB("SB0636", ",", "", ""), "0904");
}

// A month deletion asks every manager of the facade's two lists to drop the
// month, as the withholding-system manager does: every non-wage code's rows
// go, those of another month stay.
TEST_F(NonWageManagerTest, MonthDeletionThroughTheFacadesListsTakesEveryNonWageRow) {
    const char* codes[] = {"0401", "0802", "0902", "0906", "0907", "9999"};
    for (const char* c : codes) InsertRow(std::string("w") + c, "1001", c);
    Exec("INSERT INTO FGZXJB(KJYWRID, WYID, NSRID, SDXM, SDYF, CBBZ, SRE_CJ, SRE) "
         "VALUES(7, 'nov', '1001', '0802', '201811', 0, 100, 100)");
    auto tax = tallyforge::GetTaxService();
    ASSERT_TRUE(tax);
    // A manager may appear in both lists, so its pointer is remembered and the deletion is asked
    // of it once.
    std::set<svc::ITaxItemManager*> done;
    auto drop = [&](svc::ITaxItemManager* m) {
        if (!done.insert(m).second) return;
        // No item list is passed; the month comes from DELSDYF in the options. The result 6 is
        // accepted beside 0.
        int r = m->SaveObjects(nullptr, "SAVETYPE=CANCELFFYF;DELSDYF=201812;", nullptr);
        EXPECT_TRUE(r == 0 || r == 6) << m->GetSDXMName() << m->GetLastError()->GetErrorMsg();
    };
    for (auto& m : tax->GetTaxItemManagers()) drop(m.get());
    auto fgzxj = tax->GetFGZXJManagers();
    for (int i = 0; i < fgzxj->GetCount(); ++i) drop(fgzxj->GetItem(i).get());
    // group_concat over no rows gives NULL, which Scalar shows as "<null>". If rows survive, the
    // failure message lists their codes.
    EXPECT_EQ(Scalar("SELECT group_concat(SDXM) FROM FGZXJB WHERE KJYWRID=7 AND SDYF='201812'"), "<null>");
    EXPECT_EQ(Scalar("SELECT WYID FROM FGZXJB WHERE KJYWRID=7 AND SDYF='201811'"), "nov");
}

TEST_F(NonWageManagerTest, AuctionRefreshOfAnotherItemFailsWithoutAnError) {
    auto m = Make<tallyforge::TTaxCCPMSDHLWWPMSDManager>();
    svc::Ref<svc::ITaxItem> other(new tallyforge::TTaxItemCCZR());
    // An earlier error is planted so that the test can tell "left alone" from "cleared" as well as
    // from "overwritten".
    m->GetLastError()->SetError(7, "之前的信息");
    EXPECT_EQ(m->UpdateTaxItemBasicData(other.get(), nullptr, 0), -1);
    // Nothing goes into the error list.
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 7);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "之前的信息");
    auto auction = NewRow(*m, "0905", "1001", "10000");
    // A rate of 20 is put in by hand so that the refresh has something to correct; it must return
    // to 3.
    auction->SetSL(NwMoney("20"));
    EXPECT_EQ(m->UpdateTaxItemBasicData(auction.get(), nullptr, 0), 0);
    EXPECT_EQ(auction->GetSL(), NwMoney("3"));
}

TEST_F(NonWageManagerTest, PensionPayoutImportedWithoutTaxFreeIncomeFreesAQuarter) {
    auto m = Make<tallyforge::TTaxSYYLJManager>();
    std::string report;
    auto items = Import(*m,
                        {{"证照类型", "证照号码", "收入额", "免税所得"},
                         {"居民身份证", "110101199001011234", "1234.56", ""},
                         {"居民身份证", "110101199002021234", "1234.56", "0"}},
                        "syylj.xlsx", report);
    EXPECT_NE(report.find("共读取[2]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << report;
    ASSERT_EQ(items->GetCount(), 2);
    // An empty tax-free cell is filled with a quarter of the income: 1234.56 / 4 = 308.64. The tax
    // is then (1234.56 - 308.64) * 10% = 92.592, rounded to 92.59.
    EXPECT_EQ(items->GetTaxItem(0)->GetMSSD(), NwMoney("308.64"));
    EXPECT_EQ(items->GetTaxItem(0)->GetYNSE(), NwMoney("92.59"));
    // A typed 0 is an entered value, not a blank, so nothing is freed: 1234.56 * 10% = 123.456,
    // rounded to 123.46.
    EXPECT_EQ(items->GetTaxItem(1)->GetYNSE(), NwMoney("123.46"));
}

// The tax already declared on labour income and the tax-deferred pension
// are entered only where the configuration allows it (neither does here):
// a file's amounts in those columns come in as 0.
TEST_F(NonWageManagerTest, LabourImportTakesNoAmountsTheConfigurationDoesNotLetBeEntered) {
    // The expectations below hold only with both switches off, so the test stops here if the
    // configuration differs.
    ASSERT_FALSE(globalvars::GetSysConfig()->GetCanEditLWBCYSBSE());
    ASSERT_FALSE(globalvars::GetSysConfig()->GetCanSyylbxUse());
    auto m = Make<tallyforge::TTaxLWBCSDManager>();
    std::string report;
    auto items = Import(*m,
                        {{"证照类型", "证照号码", "收入额", "税延养老保险费", "已申报税额"},
                         {"居民身份证", "110101199001011234", "3000", "200", "50"}},
                        "lwbc-ysbse.xlsx", report);
    EXPECT_NE(report.find("共读取[1]条信息，其中[1]条信息正确，可以导入。"), std::string::npos) << report;
    ASSERT_EQ(items->GetCount(), 1) << report;
    auto row = items->GetTaxItem(0);
    // The file's 50 and 200 are dropped without the row being rejected: the report above still
    // counts it as correct.
    EXPECT_EQ(row->GetYSBSE(), NwMoney("0"));
    EXPECT_EQ(winsys::Currency::Parse(row->GetPropTextByName("QTSYYLBX")).value(), NwMoney("0"));
}

// Plain interest and royalties are taxed at the statutory 20 %: the shipped
// limited-rate lists offer it, preselected, and an import of such rows is
// accepted and computed.
TEST_F(NonWageManagerTest, PlainInterestAndRoyaltyRowsImportAtTheStatutoryRate) {
    // Each manager has its own class, so make returns it as the common base and one loop can serve
    // both codes.
    struct Case {
        const char* code;
        std::function<svc::Ref<tallyforge::TTaxItemManager>()> make;
        const char* ynse;
    };
    // Tax expected on an income of 10000: interest has no deduction, 10000 * 20% = 2000, while
    // royalties first lose 20%, 10000 * 80% * 20% = 1600.
    const Case cases[] = {
        {"0701", [&] { return svc::Ref<tallyforge::TTaxItemManager>(Make<tallyforge::TTaxLXGXHLSDManager>()); }, "2000"},
        {"0601", [&] { return svc::Ref<tallyforge::TTaxItemManager>(Make<tallyforge::TTaxTXQSYFSDManager>()); }, "1600"},
    };
    for (const Case& c : cases) {
        auto m = c.make();
        svc::Ref<svc::ITaxItem> fresh;
        ASSERT_EQ(m->NewTaxItem(fresh, c.code), 0) << m->GetLastError()->GetErrorMsg();
        std::string rates;
        // Starting at -1 makes a list without a preselected rate fail the range check below,
        // before selected is used as an index.
        int selected = -1;
        ASSERT_EQ(fresh->GetSLList(rates, selected), 0) << c.code;
        // The rates come as one text with a line for each, and selected is the zero-based number
        // of the line.
        auto offered = winsys::Split(rates, '\n', false);
        ASSERT_GE(selected, 0) << c.code << " " << rates;
        ASSERT_LT(selected, int(offered.size())) << c.code;
        EXPECT_EQ(winsys::Trim(offered[size_t(selected)]), "20.00") << c.code << " " << rates;

        std::string report;
        // No rate column is imported, so the rate has to come from the item's own default. The
        // code in the file name keeps the two cases' files apart.
        auto items = Import(*m, {{"证照类型", "证照号码", "收入额"}, {"居民身份证", "110101199001011234", "10000"}},
                            std::string("plain") + c.code + ".xlsx", report);
        EXPECT_NE(report.find("共读取[1]条信息，其中[1]条信息正确，可以导入。"), std::string::npos) << c.code << report;
        ASSERT_EQ(items->GetCount(), 1) << c.code << report;
        EXPECT_EQ(items->GetTaxItem(0)->GetYNSE(), NwMoney(c.ynse)) << c.code;
    }
}

}  // namespace
}  // namespace nonwagetest
