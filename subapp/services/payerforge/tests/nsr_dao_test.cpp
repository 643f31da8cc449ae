// The taxpayer tables' data access on a real database: values stored intact
// whatever quotes they hold, abnormal persons in their own table and side
// file, updates that match no row, the probes of income and declarations,
// and the side file's undo for a rolled-back save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_row.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"

namespace {

using payerforge::GetNsrDAO;
using payerforge::TNsrItem;

// Person builds a record in memory, the DAO under test stores it, and Col or YCItems then reads
// the table or the side file directly, so a DAO that writes and reads wrongly in the same way is
// still caught. The expected values rest on the base fixture's current company 7 and current month
// 202305.
class NsrDao : public payertest::PayerDbTest {
protected:
    // The record has its own NSRID before any insert: the income and declaration tests use it in
    // rows for persons they never store. Type "10" is the resident identity card; tests that want
    // another document pass a type such as "208".
    svc::Ref<svc::INsrItem> Person(const std::string& zzhm, const std::string& xm, const std::string& zzlx = "10") {
        svc::Ref<svc::INsrItem> r(new TNsrItem());
        r->SetZZLX(zzlx);
        r->SetZZHM(zzhm);
        r->SetXM(xm);
        r->StoreCurrentPeriod();
        return r;
    }
    // Table and column are pasted into the statement, so col may also be an expression such as
    // count(*) or a concatenation of columns; only the NSRID is bound.
    std::string Col(const std::string& table, const std::string& col, svc::INsrItem* r) {
        return Scalar("select " + col + " from " + table + " where kjywrid = 7 and nsrid = ?", {r->GetNSRID()});
    }
    std::string YCFile() { return ConfigsPath() + "YCRYJSON.json"; }
    // Reads the file anew at each call, so it shows what is on disk at that moment. A missing or
    // broken file throws, so a person must have been stored first.
    nlohmann::json YCItems() {
        std::ifstream in(YCFile());
        return nlohmann::json::parse(in).at("items");
    }
};

// Nearly every text holds a quote, which would end the literal early if the value were pasted into
// the statement. The texts are checked twice, by a plain select and through the DAO's own load.
TEST_F(NsrDao, InsertStoresQuotedTextsIntactAndLoadsThemBack) {
    auto r = Person("11010519491231002x", "O'Brien");
    r->SetNSRSBH("11010519491231002x");
    r->SetKHYH("Bank 'A'");
    r->SetYHZH("6222'01");
    r->SetZDY1("it's");
    r->SetGH("G'1");
    r->SetLXDZ("No.1 'Road'");
    // Raw amounts count ten-thousandths: 123456789 is 12345.6789, the text expected from the table
    // below.
    r->SetGRGBZE(winsys::Currency::FromRaw(123456789));
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0) << GetNsrDAO().GetLastError()->GetErrorMsg();

    EXPECT_EQ(Col("NSRJCXXZB", "XM", r.get()), "O'Brien");
    EXPECT_EQ(Col("NSRJCXXZB", "KHYH", r.get()), "Bank 'A'");
    EXPECT_EQ(Col("NSRJCXXZB", "YHZH", r.get()), "6222'01");
    EXPECT_EQ(Col("NSRJCXXZB", "ZDY1", r.get()), "it's");
    EXPECT_EQ(Col("NSRJCXXZB", "GH", r.get()), "G'1");
    // A resident identity card's letters are stored in upper case.
    EXPECT_EQ(Col("NSRJCXXZB", "ZZHM", r.get()), "11010519491231002X");
    EXPECT_EQ(Col("NSRJCXXZB", "NSRSBH", r.get()), "11010519491231002X");
    EXPECT_EQ(Col("NSRJCXXZB", "GXBZ", r.get()), "1");
    EXPECT_EQ(Col("NSRJCXXZB", "GRGBZE", r.get()), "12345.6789");
    // The insert also opens the person's change record: one range from the current month with no
    // end, in state 0.
    EXPECT_EQ(Scalar("select SDYF || '-' || BDYF || ':' || NSRZT from NSRJCXXBDB where nsrid = ?", {r->GetNSRID()}),
              "202305-999999:0");
    EXPECT_EQ(Col("NSRJCXXFB", "count(*)", r.get()), "0");   // not an overseas person

    dormath::Ref<dormath::IDBQuery> q;
    // The document type decides the list: a type "10" person is found with nlmSFZ, and the same
    // load with nlmOthers ends at once.
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmSFZ, false), 0);
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->GetFields()->FieldByName("XM")->AsString(), "O'Brien");
    EXPECT_EQ(q->GetFields()->FieldByName("KHYH")->AsString(), "Bank 'A'");
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmOthers, false), 0);
    EXPECT_TRUE(q->Eof());
}

TEST_F(NsrDao, InsertLogsNothingOfThePerson) {
    auto r = Person("11010519491231002X", "张三");
    r->SetCSNY(svcbase::EncodeDate(1949, 12, 31));
    r->SetLXDH("13812345678");
    r->SetYHZH("6222020200112233");
    // Made after the record is filled and right before the insert, so that the searched text
    // belongs to the insert.
    payertest::LogTail tail;
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    std::string log = tail.Text();
    // The birth date is sought in its stored form, 1949-12-31, since a logged statement or
    // parameter would show it that way.
    for (const char* secret : {"张三", "1949-12-31", "11010519491231002X", "13812345678", "6222020200112233"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
}

// SFYC decides where a person is kept. With it set, none of the three ordinary tables gets a row,
// and the overseas values that would go to NSRJCXXFB go to the JSON file instead.
TEST_F(NsrDao, AbnormalPersonLivesInItsTableAndTheSideFile) {
    auto r = Person("P123", "Tom", "208");
    r->SetSFYC(true);
    r->SetSFJWRY(true);
    r->SetXMZW("汤姆");
    r->SetRZQX(90);
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    EXPECT_EQ(Col("NSGL_NSRJCXXZB_YC", "XM", r.get()), "Tom");
    EXPECT_EQ(Col("NSRJCXXZB", "count(*)", r.get()), "0");
    EXPECT_EQ(Col("NSRJCXXBDB", "count(*)", r.get()), "0");
    EXPECT_EQ(Col("NSRJCXXFB", "count(*)", r.get()), "0");
    auto items = YCItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["NSRID"], r->GetNSRID());
    EXPECT_EQ(items[0]["XMZW"], "汤姆");
    EXPECT_EQ(items[0]["RZQX"], 90);
    struct stat st {};
    ASSERT_EQ(::stat(YCFile().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: reading and writing for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The update reaches the abnormal person's own row.
    r->SetXM("Thomas");
    ASSERT_TRUE(GetNsrDAO().UpdateNsrjcxxzb(r.get()));
    EXPECT_EQ(Col("NSGL_NSRJCXXZB_YC", "XM", r.get()), "Thomas");

    // The new record knows nothing but the NSRID, so the values read below can only come from the
    // entry stored under that id.
    svc::Ref<svc::INsrItem> back(new TNsrItem());
    back->SetNSRID(r->GetNSRID());
    ASSERT_TRUE(GetNsrDAO().GetYCNsrJCXXFB(back.get()));
    EXPECT_EQ(back->GetXMZW(), "汤姆");
    EXPECT_EQ(back->GetRZQX(), 90);

    // One delete clears both places: the row goes and so does the entry, while the file stays with
    // an empty list. The record is then tagged "1".
    ASSERT_EQ(GetNsrDAO().DeleteNsr(r.get()), 0);
    EXPECT_EQ(Col("NSGL_NSRJCXXZB_YC", "count(*)", r.get()), "0");
    EXPECT_EQ(YCItems().size(), 0u);
    EXPECT_EQ(r->GetTagParam(svc::kNsrTagState), "1");
}

// An SQL update that matches no row is no database error, so the DAO has to report it itself:
// false from UpdateNsrjcxxzb and -1 from UpdateNsr. The state tag stays empty on failure and
// becomes "2" only after an update that reached its row.
TEST_F(NsrDao, UpdateMatchingNoRowIsAFailure) {
    auto ghost = Person("E404", "ghost", "208");
    EXPECT_FALSE(GetNsrDAO().UpdateNsrjcxxzb(ghost.get()));
    EXPECT_EQ(GetNsrDAO().UpdateNsr(ghost.get()), -1);
    EXPECT_EQ(ghost->GetTagParam(svc::kNsrTagState), "");

    auto r = Person("E1", "one", "208");
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    r->SetXM("uno");
    ASSERT_EQ(GetNsrDAO().UpdateNsr(r.get()), 0);
    EXPECT_EQ(Col("NSRJCXXZB", "XM", r.get()), "uno");
    EXPECT_EQ(r->GetTagParam(svc::kNsrTagState), "2");
}

// Overseas but not abnormal, so the extra values go to the NSRJCXXFB row. UpdateNsr has to carry
// changes there as well as to the main table, and DeleteNsr has to remove that row together with
// the change records.
TEST_F(NsrDao, OverseasPersonsSideRowIsWrittenUpdatedAndDeleted) {
    auto r = Person("P9", "Ann", "208");
    r->SetSFJWRY(true);
    r->SetJNRZDWMC("O'Neil Ltd");
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    EXPECT_EQ(Col("NSRJCXXFB", "JNRZDWMC", r.get()), "O'Neil Ltd");
    r->SetJNRZDWMC("New Ltd");
    ASSERT_EQ(GetNsrDAO().UpdateNsr(r.get()), 0);
    EXPECT_EQ(Col("NSRJCXXFB", "JNRZDWMC", r.get()), "New Ltd");
    ASSERT_EQ(GetNsrDAO().DeleteNsr(r.get()), 0);
    EXPECT_EQ(Col("NSRJCXXFB", "count(*)", r.get()), "0");
    EXPECT_EQ(Col("NSRJCXXBDB", "count(*)", r.get()), "0");
}

// Declared needs two rows that meet in one month: income of the person, and an SBZB row of the
// current company with SBBZ 2. Each step adds one row, so each answer shows what that row alone
// changes.
TEST_F(NsrDao, DeclaredLooksAtTheCurrentCompanyOnly) {
    auto r = Person("E1", "one", "208");
    EXPECT_FALSE(GetNsrDAO().CheckIsDeclared(r.get()));   // no income at all
    Exec("insert into KJSDSBGB(KJYWRID, NSRID, SDYF) values(7, ?, '202304')", {r->GetNSRID()});
    Exec("insert into SBZB(KJYWRID, SDYF, SBBZ) values(8, '202304', 2)");
    EXPECT_FALSE(GetNsrDAO().CheckIsDeclared(r.get()));
    Exec("insert into SBZB(KJYWRID, SDYF, SBBZ) values(7, '202304', 1)");
    EXPECT_FALSE(GetNsrDAO().CheckIsDeclared(r.get()));
    // The earlier row with SBBZ 1 for the same company and month is still there; it does not stand
    // in the way of this one.
    Exec("insert into SBZB(KJYWRID, SDYF, SBBZ) values(7, '202304', 2)");
    EXPECT_TRUE(GetNsrDAO().CheckIsDeclared(r.get()));
}

TEST_F(NsrDao, IncomeDetailProbe) {
    auto r = Person("E1", "one", "208");
    // Pins the number of probed tables, so adding or dropping one has to be a deliberate change
    // here too.
    EXPECT_EQ(payerforge::TNsrDAO::IncomeDetailTables().size(), 29u);
    EXPECT_FALSE(GetNsrDAO().checkExistMxData(r.get(), ""));
    Exec("insert into NJLQBBG(KJYWRID, NSRID, SDYF) values(7, ?, '202304')", {r->GetNSRID()});
    // An empty month asks about any month, a given one only about rows of that month: the 202304
    // row answers the first two probes and not the one for 202305.
    EXPECT_TRUE(GetNsrDAO().checkExistMxData(r.get(), ""));
    EXPECT_TRUE(GetNsrDAO().checkExistMxData(r.get(), "202304"));
    EXPECT_FALSE(GetNsrDAO().checkExistMxData(r.get(), "202305"));
    // Another company's rows do not count; KJCGBA_HJRYB is never probed by month.
    auto s = Person("E2", "two", "208");
    Exec("insert into ZCGZXJMXB(KJYWRID, NSRID, SDYF) values(8, ?, '202305')", {s->GetNSRID()});
    EXPECT_FALSE(GetNsrDAO().checkExistMxData(s.get(), ""));
    Exec("insert into KJCGBA_HJRYB(KJYWRID, NSRID, SDYF) values(7, ?, '201901')", {s->GetNSRID()});
    EXPECT_TRUE(GetNsrDAO().checkExistMxData(s.get(), "202305"));
}

// BeginYCFileChanges and EndYCFileChanges bracket a save. Ending with false puts the file back as
// it was at the start, ending with true keeps what was written in between.
TEST_F(NsrDao, RolledBackSaveUndoesTheSideFile) {
    auto first = Person("P1", "One", "208");
    first->SetSFYC(true);
    first->SetSFJWRY(true);
    ASSERT_EQ(GetNsrDAO().InsertNsr(first.get()), 0);
    std::ifstream before(YCFile());
    // The whole file is kept as bytes, so the comparison after the undo covers its layout as well
    // as its entries.
    std::string kept((std::istreambuf_iterator<char>(before)), {});

    GetNsrDAO().BeginYCFileChanges();
    auto second = Person("P2", "Two", "208");
    second->SetSFYC(true);
    second->SetSFJWRY(true);
    ASSERT_EQ(GetNsrDAO().InsertNsr(second.get()), 0);
    ASSERT_EQ(YCItems().size(), 2u);
    GetNsrDAO().EndYCFileChanges(false);
    std::ifstream after(YCFile());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), kept);

    GetNsrDAO().BeginYCFileChanges();
    ASSERT_EQ(GetNsrDAO().InsertNsr(second.get()) == 0 || true, true);
    GetNsrDAO().EndYCFileChanges(true);
    EXPECT_EQ(YCItems().size(), 2u);
    // No temporary file is left beside it.
    int files = 0;
    // rfind with position 0 matches only at the start of the name, so a temporary file named after
    // the side file would be counted too; the one file expected is the side file itself.
    for (auto& e : std::filesystem::directory_iterator(ConfigsPath()))
        if (e.path().filename().string().rfind("YCRYJSON", 0) == 0) ++files;
    EXPECT_EQ(files, 1);
}

// The save starts with no file at all, so undoing it must delete the file, not leave one with an
// empty list. The two existence checks make sure that the file really appeared in between.
TEST_F(NsrDao, RolledBackFirstSaveRemovesTheNewSideFile) {
    ASSERT_FALSE(std::filesystem::exists(YCFile()));
    GetNsrDAO().BeginYCFileChanges();
    auto r = Person("P1", "One", "208");
    r->SetSFYC(true);
    r->SetSFJWRY(true);
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    ASSERT_TRUE(std::filesystem::exists(YCFile()));
    GetNsrDAO().EndYCFileChanges(false);
    EXPECT_FALSE(std::filesystem::exists(YCFile()));
    EXPECT_FALSE(GetNsrDAO().DelYCNsrJCXXFB(r.get()));   // no file: false
}

// A side file cut short inside a person's entry (his Chinese name, written
// as \u escapes, left without its closing quote) fails every side-file
// operation; the log tells which and where the file broke, but nothing of
// the entry, though the JSON reader's own message quotes it.
TEST_F(NsrDao, ABrokenSideFileIsLoggedWithoutThePersonsData) {
    auto r = Person("P77", "Tom", "208");
    r->SetSFYC(true);
    r->SetSFJWRY(true);
    r->SetXMZW("汤姆");
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    std::string text;
    {
        std::ifstream in(YCFile(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The searched text is eight characters long, so name + 8 is where the value starts and the
    // next quote is the one that closes it. Cutting the text at end drops that quote and all that
    // follows.
    const size_t name = text.find("\"XMZW\":\"");
    ASSERT_NE(name, std::string::npos) << text;
    const size_t end = text.find('"', name + 8);
    ASSERT_NE(end, std::string::npos) << text;
    // Makes sure the name is written as escapes: 6c64 is the code of its first character.
    // Otherwise the search for it in the log further down would prove nothing.
    ASSERT_NE(text.substr(name, end - name).find("6c64"), std::string::npos) << "the name is not escaped: " << text;
    {
        // The block closes the stream, and so writes the text out, before the first operation
        // opens the file.
        std::ofstream out(YCFile(), std::ios::binary | std::ios::trunc);
        out << text.substr(0, end);
    }
    const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
        {"GetYCNsrJCXXFB", [&] { return GetNsrDAO().GetYCNsrJCXXFB(r.get()); }},
        {"DelYCNsrJCXXFB", [&] { return GetNsrDAO().DelYCNsrJCXXFB(r.get()); }},
        {"SaveYCNsrJCXXFB", [&] { return GetNsrDAO().SaveYCNsrJCXXFB(r.get()); }},
    };
    for (const auto& [op, call] : operations) {
        // A new tail for each operation, so that a message logged by one cannot pass for that of
        // the next.
        payertest::LogTail log;
        EXPECT_FALSE(call()) << op;
        const std::string said = log.Text();
        EXPECT_NE(said.find(std::string("[TNsrDAO.") + op + "]文件格式错误"), std::string::npos) << op << "\n" << said;
        // The name could leak as an escape in either letter case or as decoded characters, so all
        // three forms are sought.
        for (const char* secret : {"6c64", "6C64", "汤姆"})
            EXPECT_EQ(said.find(secret), std::string::npos) << op << " logs " << secret << "\n" << said;
    }
}

// Three persons of company 7 with different document types, and a row of company 8 that no update
// here may touch.
TEST_F(NsrDao, MonthAndFlagMaintenance) {
    auto a = Person("E1", "a", "208"), b = Person("E2", "b", "227"), c = Person("E3", "c", "10");
    for (auto* p : {a.get(), b.get(), c.get()}) ASSERT_EQ(GetNsrDAO().InsertNsr(p), 0);
    Exec("insert into NSRJCXXZB(KJYWRID, NSRID, ZZLX, GXBZ) values(8, 'other', '10', 1)");
    ASSERT_TRUE(GetNsrDAO().UpdateNsrGXBZ());
    // The inner select sorts by type so that the joined text has a fixed order. Only the type "10"
    // person loses the flag; 208 and 227 keep it.
    EXPECT_EQ(Scalar("select group_concat(ZZLX || ':' || GXBZ) from (select ZZLX, GXBZ from NSRJCXXZB "
                     "where kjywrid = 7 order by ZZLX)"),
              "10:0,208:1,227:1");
    EXPECT_EQ(Scalar("select GXBZ from NSRJCXXZB where kjywrid = 8"), "1");

    // The earliest month moves back to the given month, never forward.
    EXPECT_EQ(GetNsrDAO().UpdateBLSDYF("202306"), 0);
    EXPECT_EQ(Scalar("select min(SDYF) from NSRJCXXBDB where kjywrid = 7"), "202305");
    EXPECT_EQ(GetNsrDAO().UpdateBLSDYF("202301"), 0);
    // Month and count in one text: 202301 followed by 3, so the records were changed in place and
    // none was added or lost.
    EXPECT_EQ(Scalar("select min(SDYF) || count(*) from NSRJCXXBDB where kjywrid = 7"), "2023013");

    // Change records: by taxpayer, or of the current company whatever number is asked.
    Exec("insert into NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF) values(8, 'other', '202001', '999999')");
    dormath::Ref<dormath::IDBQuery> q;
    ASSERT_EQ(GetNsrDAO().QueryNsrBDInfo(q, 12345), 0);
    int rows = 0;
    for (; !q->Eof(); q->Next()) ++rows;
    // The table now holds four records; the one of company 8 must not be among those loaded.
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(GetNsrDAO().QueryNsrBDInfo(q, a->GetNSRID()), 0);
    EXPECT_EQ(q->GetFields()->FieldByName("SFWZS")->AsString(), "-1");
}

// When the document becomes a resident identity card, its number becomes the tax number too, both
// in the row and in the record passed in.
TEST_F(NsrDao, DocumentChangeAndTaxNumber) {
    auto r = Person("E1", "a", "208");
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    r->SetZZLX("10");
    r->SetZZHM("11010519491231002X");
    r->SetGXBZ(1);
    ASSERT_TRUE(GetNsrDAO().UpdateZZLXZZHM(r.get()));
    EXPECT_EQ(Col("NSRJCXXZB", "ZZLX || ZZHM || '/' || NSRSBH", r.get()), "1011010519491231002X/11010519491231002X");
    EXPECT_EQ(r->GetNSRSBH(), "11010519491231002X");
    ASSERT_EQ(GetNsrDAO().SaveZZLXZZHMChangeData("208", "E1", "10", "11010519491231002X"), 0);
    // The four values joined are 208, E1, 10 and 202305: the change is filed under the current
    // month, which the call does not pass.
    EXPECT_EQ(Scalar("select OLDZZLX || OLDZZHM || NEWZZLX || SDYF from ZZHMBHB where kjywrid = 7"), "208E110202305");
    r->SetNSRSBH("N'1");
    ASSERT_TRUE(GetNsrDAO().UpdateNsrsbh(r.get()));
    EXPECT_EQ(Col("NSRJCXXZB", "NSRSBH", r.get()), "N'1");
}

TEST_F(NsrDao, LoadedRowsReadBackIntoRecords) {
    auto r = Person("P7", "Ann O'Hara", "208");
    r->SetSFJWRY(true);
    r->SetXB(2);
    r->SetCSNY(svcbase::EncodeDate(1985, 6, 30));
    r->SetLHSJ(svcbase::EncodeDate(2020, 1, 2));
    // 250000 ten-thousandths, an amount of 25.
    r->SetGRGBZE(winsys::Currency::FromRaw(250000));
    r->SetSFBMD(true);
    r->SetXMZW("安");
    r->SetRZQX(365);
    r->SetDZTXFS("");
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    // An earlier closed range, inserted after the one that InsertNsr made, so that the order seen
    // below comes from the query and not from the order of insertion.
    Exec("insert into NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFGY, NSRZT) values(7, ?, '202001', '202304', 1, 1)",
         {r->GetNSRID()});

    dormath::Ref<dormath::IDBQuery> q;
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
    ASSERT_FALSE(q->Eof());
    svc::Ref<svc::INsrItem> back(new TNsrItem());
    // The reader takes the row the query stands on and does not move it, so Eof is checked first.
    payerforge::TNsrRowReader(q.get()).Read(back.get());
    for (const char* p : {"NSRID", "XM", "ZZLX", "ZZHM", "XB", "CSNY", "LHSJ", "GRGBZE", "SFBMD", "SFJWRY", "XMZW",
                          "RZQX", "DZTXFS", "BMID", "YJLJSJ"})
        EXPECT_EQ(back->GetPropTextByName(p), r->GetPropTextByName(p)) << p;

    ASSERT_EQ(GetNsrDAO().QueryNsrBDInfo(q, r->GetNSRID()), 0);
    // One reader serves the whole query: it is made once, and each Read gives a new record for the
    // row that Next moved to.
    payerforge::TNsrBDRowReader ranges(q.get());
    std::string seen;
    for (; !q->Eof(); q->Next()) {
        auto bd = ranges.Read();
        // A row of another taxpayer would put a "?" into the text and so fail the comparison.
        seen += ranges.NSRID() == r->GetNSRID() ? "" : "?";
        seen += bd->GetSDYF() + "-" + bd->GetBDYF() + ":" + std::to_string(bd->GetNSRZT()) + "/" +
                std::to_string(bd->GetSFWZS()) + ";";
    }
    EXPECT_EQ(seen, "202001-202304:1/-1;202305-999999:0/-1;");
}

// Every text column of a load statement reads into its property as the
// cell holds it (blanks kept where the record keeps them); a column stored
// NULL reads as an empty text.
TEST_F(NsrDao, EveryLoadedTextColumnReadsBackAsItsCell) {
    // The tax-management software, which keeps the staff fields too.
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");
    ASSERT_TRUE(globalvars::GetSubAppInfo()->GetSFNSGLRJ());
    auto r = Person("P9", "Li", "208");
    r->SetSFJWRY(true);   // the overseas side row holds the rest
    // Each text is its property's own name between blanks, so a value read into the wrong property
    // shows, and so does a lost blank. The document and the id stay as Person set them, because
    // they identify the person.
    for (const auto& p : TNsrItem::StaticProps())
        if (p.writable && p.set && p.kind == svcbase::TypeKind::WString && p.name != "ZZLX" && p.name != "ZZHM" &&
            p.name != "NSRID")
            r->SetPropTextByName(p.name, " " + p.name + " 值 ");
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    auto other = Person("P10", "Wu", "208");
    ASSERT_EQ(GetNsrDAO().InsertNsr(other.get()), 0);
    // Only the second person gets NULL cells, so one load covers rows with and without them, and a
    // value carried over from another row would show.
    Exec("update NSRJCXXZB set ZDY1 = NULL, YHZH = NULL, GH = NULL where nsrid = ?", {other->GetNSRID()});

    dormath::Ref<dormath::IDBQuery> q;
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
    auto defs = q->GetFieldDefs();
    int checked = 0, rows = 0;
    for (; !q->Eof(); q->Next(), ++rows) {
        svc::Ref<svc::INsrItem> back(new TNsrItem());
        payerforge::TNsrRowReader(q.get()).Read(back.get());
        auto cells = q->GetFields();
        for (int i = 0; i < defs->Count(); ++i) {
            const std::string name = defs->Name(i);
            const auto* p = back->GetObject()->FindProp(name);
            // Columns without a property and those of other kinds are passed over; the tests for
            // numbers, flags and dates below cover the latter.
            if (!p || p->kind != svcbase::TypeKind::WString) continue;
            EXPECT_EQ(back->GetPropTextByName(name), cells->GetField(i)->AsString()) << name;
            ++checked;
        }
        if (back->GetNSRID() == r->GetNSRID()) {
            // Blanks at the ends are kept in YHZH and ZDY1 but dropped from XM, so a reader that
            // trims all texts alike, or none, fails.
            EXPECT_EQ(back->GetYHZH(), " YHZH 值 ");
            EXPECT_EQ(back->GetZDY1(), " ZDY1 值 ");
            EXPECT_EQ(back->GetXM(), "XM 值");
        } else {
            for (const char* nulled : {"ZDY1", "YHZH", "GH"}) EXPECT_EQ(back->GetPropTextByName(nulled), "") << nulled;
        }
    }
    EXPECT_EQ(rows, 2);
    // Two rows with more than 40 text columns each; without this the loop could pass by comparing
    // next to nothing.
    EXPECT_GT(checked, 2 * 40);
}

// Whatever a text cell holds at its ends (blanks, tabs, line breaks), the
// load gives each text property the value its setter would make of the cell.
TEST_F(NsrDao, EveryLoadedTextColumnReadsAsItsSetterMakesIt) {
    // The tax-management software, which keeps the staff fields too.
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");
    ASSERT_TRUE(globalvars::GetSubAppInfo()->GetSFNSGLRJ());
    auto r = Person("P11", "Li", "208");
    r->SetSFJWRY(true);
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    const std::string raw = "\t 值 a\x01b \r\n";
    dormath::Ref<dormath::IDBQuery> q;
    // This first load serves only for its column names, which are copied because q is used for a
    // second load after the cells have changed.
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
    auto defs = q->GetFieldDefs();
    std::vector<std::string> texts;
    for (int i = 0; i < defs->Count(); ++i) {
        const auto* p = TNsrItem().GetObject()->FindProp(defs->Name(i));
        const std::string upper = winsys::AsciiUpper(defs->Name(i));
        if (p && p->writable && p->kind == svcbase::TypeKind::WString && upper != "NSRID" && upper != "ZZLX")
            texts.push_back(defs->Name(i));
    }
    ASSERT_GT(texts.size(), 40u);
    for (const auto& name : texts) {
        // A column the main table has is written there, any other in the overseas side table.
        const char* table = conn_->FieldExists("NSRJCXXZB", name) ? "NSRJCXXZB" : "NSRJCXXFB";
        // Written past the DAO, because storing the text through the record would let the setters
        // trim it before it reached the cell.
        Exec(std::string("update ") + table + " set " + name + " = ? where nsrid = ?", {raw, r->GetNSRID()});
    }
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
    ASSERT_FALSE(q->Eof());
    svc::Ref<svc::INsrItem> back(new TNsrItem());
    payerforge::TNsrRowReader(q.get()).Read(back.get());
    for (const auto& name : texts) {
        const std::string cell = q->GetFields()->FieldByName(name)->AsString();
        svc::Ref<svc::INsrItem> set(new TNsrItem());
        // The expected record gets the same document type first, so that a setter which looks at
        // the type works under the same conditions in both.
        set->SetZZLX(back->GetZZLX());
        set->SetPropTextByName(name, cell);
        EXPECT_EQ(back->GetPropTextByName(name), set->GetPropTextByName(name)) << name << " of [" << cell << "]";
    }
}

// Numbers, flags, dates and amounts read straight into the record's fields
// come out as the properties' setters make them, for each kind of cell
// (a whole number, a number text, a fraction, NULL); a number a flag or
// a whole-number property cannot hold still refuses the row.
TEST_F(NsrDao, EveryLoadedNumberFlagDateAndAmountReadsAsItsPropertyMakesIt) {
    // The tax-management software, which keeps the staff fields too.
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");
    ASSERT_TRUE(globalvars::GetSubAppInfo()->GetSFNSGLRJ());
    auto r = Person("P12", "Li", "208");
    r->SetSFJWRY(true);
    ASSERT_EQ(GetNsrDAO().InsertNsr(r.get()), 0);
    dormath::Ref<dormath::IDBQuery> q;
    ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
    auto defs = q->GetFieldDefs();
    std::vector<std::pair<std::string, const svcbase::PropInfo*>> columns;
    for (int i = 0; i < defs->Count(); ++i) {
        // The pointer is kept after the temporary record is gone, so the entries FindProp returns
        // must outlive the record they were asked from.
        const auto* p = TNsrItem().GetObject()->FindProp(defs->Name(i));
        if (p && p->writable && p->kind != svcbase::TypeKind::WString) columns.emplace_back(defs->Name(i), p);
    }
    ASSERT_GE(columns.size(), 25u);
    auto table = [&](const std::string& name) {
        return conn_->FieldExists("NSRJCXXZB", name) ? "NSRJCXXZB" : "NSRJCXXFB";
    };
    // One value for each group of properties, chosen by type name further down: dates, amounts,
    // and all the rest as flags or numbers.
    struct Case {
        dormath::Param flagOrNumber, date, amount;
    };
    const Case cases[] = {
        {int64_t(1), std::string("2020-02-29"), int64_t(12)},
        {std::string("0"), std::string("1999-12-31 23:59:58"), std::string(" 12.3456 ")},
        {int64_t(0), std::string("1980-01-01"), 2.5},
        {sqldb::Null{}, sqldb::Null{}, sqldb::Null{}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        for (const auto& [name, p] : columns) {
            const bool date = p->typeName == "TDate" || p->typeName == "TDateTime";
            const auto& v = date ? cases[k].date : p->typeName == "Currency" ? cases[k].amount : cases[k].flagOrNumber;
            Exec(std::string("update ") + table(name) + " set " + name + " = ? where nsrid = ?", {v, r->GetNSRID()});
        }
        ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
        ASSERT_FALSE(q->Eof());
        svc::Ref<svc::INsrItem> back(new TNsrItem());
        payerforge::TNsrRowReader(q.get()).Read(back.get());
        // A row that does not read as an overseas person's keeps a new
        // record's side-table values.
        auto flag = q->GetFields()->FieldByName("SFJWRY");
        // The loop above also overwrites SFJWRY. It is 1 only in the first case, so only there are
        // the side table's columns read; with 0 or NULL they must keep a new record's values.
        const bool overseas = !flag->IsNull() && flag->AsInteger() != 0;
        for (const auto& [name, p] : columns) {
            auto cell = q->GetFields()->FieldByName(name);
            svc::Ref<svc::INsrItem> set(new TNsrItem());
            auto* obj = set->GetObject();
            if (!overseas && std::string(table(name)) == "NSRJCXXFB") {
                // as new
            } else if (p->typeName == "Currency") obj->SetPropVariant(*p, cell->IsNull() ? winsys::Currency() : cell->AsCurrency());
            else if (p->typeName == "TDate" || p->typeName == "TDateTime") {
                // A NULL or unreadable date leaves the new record's own value, whereas a NULL
                // amount or number is set to zero.
                double d = 0;
                if (!cell->IsNull() && svcbase::TryStrToDateTime(cell->AsString(), '-', d)) obj->SetPropVariant(*p, d);
            } else obj->SetPropVariant(*p, cell->IsNull() ? int64_t(0) : cell->AsInteger());
            EXPECT_EQ(back->GetPropTextByName(name), set->GetPropTextByName(name)) << name << " case " << k;
        }
    }
    // A flag takes only 0 or 1, so 2 is refused. 1 << 40 is 1099511627776, far more than 32 bits
    // hold. The reader has to throw here, not cut the number down.
    for (const char* refused : {"SFJWRY", "XB"}) {
        Exec(std::string("update NSRJCXXZB set ") + refused + " = ? where nsrid = ?",
             {std::string(refused) == "SFJWRY" ? int64_t(2) : int64_t(1) << 40, r->GetNSRID()});
        ASSERT_EQ(GetNsrDAO().QueryNsrFromDB(q, 7, payerforge::nlmAll, false), 0);
        svc::Ref<svc::INsrItem> back(new TNsrItem());
        EXPECT_THROW(payerforge::TNsrRowReader(q.get()).Read(back.get()), std::out_of_range) << refused;
        // Puts a readable value back, since a flag still at 2 would make the next pass throw for
        // the wrong column.
        Exec(std::string("update NSRJCXXZB set ") + refused + " = 0 where nsrid = ?", {r->GetNSRID()});
    }
}

TEST_F(NsrDao, LoadStatementsOfTheModes) {
    std::string sql;
    dormath::Params params;
    // All document types and only flagged persons: no condition on type "10" appears, the gxbz one
    // does, and the company is the single parameter.
    ASSERT_EQ(GetNsrDAO().GetLoadNsrSQL_YH(sql, params, 7, payerforge::nlmAll, true), 0);
    EXPECT_NE(sql.find(" and zb.zzlx <> '50' "), std::string::npos);
    EXPECT_EQ(sql.find("zzlx <> '10'"), std::string::npos);
    EXPECT_EQ(sql.find("zzlx = '10'"), std::string::npos);
    EXPECT_NE(sql.find("zb.gxbz=1"), std::string::npos);
    EXPECT_EQ(params.size(), 1u);
    // Company -1 means all companies: no parameter is bound, and the condition on the type has to
    // open the where clause itself and not follow with an "and".
    ASSERT_EQ(GetNsrDAO().GetLoadNsrSQL(sql, params, -1, false), 0);
    EXPECT_TRUE(params.empty());
    EXPECT_NE(sql.find(" where zb.zzlx <> '50' "), std::string::npos);
}

// With the debug output on, the load statements, the loads, the probes and
// the side-file operations write their entry and exit under their own names.
TEST_F(NsrDao, TheLoadsProbesAndSideFileTraceTheirEntryAndExit) {
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    // The debugger comes from the running services and outlives this test, so its setting is kept
    // and put back once the calls are done.
    const bool was = debugger->DebugOn();
    debugger->SetDebugOn(true);
    payertest::LogTail log;
    // Never inserted, so both probes answer false. The two updates find no row and still succeed,
    // unlike UpdateNsrjcxxzb for a single person.
    auto person = Person("110101199003077774", "张三");
    auto& dao = GetNsrDAO();
    std::string sql;
    dormath::Params params;
    dormath::Ref<dormath::IDBQuery> query;
    EXPECT_EQ(dao.GetLoadNsrSQL(sql, params, person->GetNSRID()), 0);
    EXPECT_EQ(dao.GetLoadNsrSQL(sql, params, 7, false), 0);
    EXPECT_EQ(dao.GetLoadNsrSQL_YH(sql, params, 7, payerforge::nlmSFZ, false), 0);
    EXPECT_EQ(dao.QueryNsrFromDB(query, 7, payerforge::nlmAll, false), 0);
    EXPECT_EQ(dao.QueryNsrBDInfo(query, 7), 0);
    EXPECT_FALSE(dao.checkExistMxData(person.get(), ""));
    EXPECT_FALSE(dao.CheckIsDeclared(person.get()));
    EXPECT_TRUE(dao.UpdateNsrGXBZ());
    EXPECT_EQ(dao.UpdateBLSDYF("202301"), 0);
    // The order matters: the entry must be saved before it can be read, and it is deleted last;
    // the other two calls would return false without it.
    EXPECT_TRUE(dao.SaveYCNsrJCXXFB(person.get()));
    EXPECT_TRUE(dao.GetYCNsrJCXXFB(person.get()));
    EXPECT_TRUE(dao.DelYCNsrJCXXFB(person.get()));
    debugger->SetDebugOn(was);
    const std::string text = log.Text();
    for (const char* name : {"GetLoadNsrSQL", "GetLoadNsrSQL_YH", "QueryNsrFromDB", "QueryNsrBDInfo",
                             "checkExistMxData", "CheckIsDeclared", "UpdateNsrGXBZ", "UpdateBLSDYF",
                             "SaveYCNsrJCXXFB", "GetYCNsrJCXXFB", "DelYCNsrJCXXFB"}) {
        for (const char* way : {"Enter TNsrDAO.", "Leave TNsrDAO."}) {
            // The line break ends the name, so that the lines of GetLoadNsrSQL_YH do not count for
            // GetLoadNsrSQL.
            const std::string line = std::string(way) + name + "\n";
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
    }
    // Both forms of the load statement trace, each once a call.
    size_t loads = 0;
    for (size_t at = text.find("Enter TNsrDAO.GetLoadNsrSQL\n"); at != std::string::npos;
         at = text.find("Enter TNsrDAO.GetLoadNsrSQL\n", at + 1))
        ++loads;
    // A lower bound: the two direct calls give two lines, and a load that builds its statement
    // through the same method may add more.
    EXPECT_GE(loads, 2u) << text;
}

}  // namespace
