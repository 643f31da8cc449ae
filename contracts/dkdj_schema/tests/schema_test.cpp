// The schema: creation on a new file, completion of an older one in place,
// refusal of a newer one, all-or-nothing application, and statements of the
// services running on it as they stand.
#include <gtest/gtest.h>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "contracts/dkdj_schema/schema.h"

using namespace dkdj_schema;

TEST(Schema, CreatesEveryTableOnANewDatabaseOnce) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("new.db"), "k");
    EXPECT_EQ(StoredVersion(db), 0);
    Apply(db);
    EXPECT_EQ(StoredVersion(db), CurrentVersion());
    for (auto& t : Tables()) {
        ASSERT_TRUE(db.TableExists(t.name)) << t.name;
        for (auto& c : t.columns) EXPECT_TRUE(db.ColumnExists(t.name, c.name)) << t.name << "." << c.name;
    }
    for (auto* name : {"KJYWRXXB", "KJYWRXXBMFB", "NSRJCXXZB", "SBZB", "SBCB", "SBZFB", "KJSDSBGB", "ZCGZXJMXB",
                       "ZCGZXJMXBBG", "FGZXJB", "KJSDSJMSXB", "SYJKBXMXB", "SYYLBXMXB", "RZB", "CSB", "USERPZB"})
        EXPECT_NE(FindTable(name), nullptr) << name;
    // Tables the services rebuild at run time are not ours.
    EXPECT_EQ(FindTable("JMSXLSB"), nullptr);
    Apply(db);  // a second run finds nothing to do
    EXPECT_EQ(StoredVersion(db), CurrentVersion());
}

TEST(Schema, CompletesAnOlderDatabaseKeepingItsRows) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("old.db"), "k");
    db.ExecScript("CREATE TABLE KJYWRXXB (KJYWRBM TEXT, KJYWRMC TEXT);"
                  "INSERT INTO KJYWRXXB VALUES ('91310000X', 'O''Brien; DROP TABLE x;--');");
    Apply(db);
    EXPECT_TRUE(db.ColumnExists("KJYWRXXB", "NSRSBH"));
    EXPECT_TRUE(db.ColumnExists("KJYWRXXB", "KJYWRID"));
    auto name = db.Scalar("SELECT KJYWRMC FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string("91310000X")});
    ASSERT_TRUE(name);
    EXPECT_EQ(std::get<std::string>(*name), "O'Brien; DROP TABLE x;--");
    auto yxbz = db.Scalar("SELECT YXBZ FROM KJYWRXXB");
    EXPECT_EQ(std::get<int64_t>(*yxbz), 1);
}

TEST(Schema, ANewerDatabaseIsLeftAlone) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("newer.db"), "k");
    db.ExecScript("PRAGMA user_version = 99;");
    EXPECT_THROW(Apply(db), sqldb::Error);
    EXPECT_FALSE(db.TableExists("SBZB"));
    EXPECT_EQ(StoredVersion(db), 99);
}

TEST(Schema, AFailureLeavesTheDatabaseAsItWas) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("broken.db"), "k");
    // A view where a table belongs: adding its columns fails half-way.
    db.ExecScript("CREATE VIEW SBZB AS SELECT 1 AS KJYWRID;");
    EXPECT_THROW(Apply(db), sqldb::Error);
    EXPECT_FALSE(db.TableExists("KJYWRXXB"));
    EXPECT_EQ(StoredVersion(db), 0);
}

TEST(Schema, StatementsOfTheServicesRunAsTheyStand) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("s.db"), "k");
    Apply(db);
    const char* statements[] = {
        "INSERT INTO KJYWRXXB (KJYWRBM, KJYWRMC, NSRSBH, KJYWRID, GSGBZE, SFTDHY) VALUES ('A1', '甲', 'N1', 1, "
        "12.50, '1')",
        "INSERT OR REPLACE INTO KJYWRXXBMFB(KJYWRBM, KJYWRID, FBMSBSFQY, BMBH, BMMC, SBMS, BZ, YXBZ) VALUES('A1', 1, "
        "0, '', '', 0, '', 1)",
        "INSERT OR REPLACE INTO KJYWRXXBMFB(KJYWRBM, KJYWRID, FBMSBSFQY, BMBH, BMMC, SBMS, BZ, YXBZ) VALUES('A1', 1, "
        "0, '', '', 1, '', 1)",
        "SELECT KJYWRID FROM KJYWRXXB WHERE nsrsbh='N1'",
        "SELECT * FROM KJYWRXXBMFB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM",
        "INSERT INTO USERPZB (KJYWRID,PZMC,PZMS,PZLX,PZVALUE,YXBZ) VALUES(1,'SBMMPWD','申报密码','2','x',1)",
        "SELECT * FROM USERPZB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRID = t2.KJYWRID WHERE  t1.KJYWRID =1 and "
        "t1.PZMC='SBMMPWD' and t1.PZLX='2' and t1.YXBZ = 1",
        "INSERT INTO RZB (KJYWRID, YHM, CZSJ, CZNR) VALUES(1, 'admin', '2019-01-01 10:00:00', 'x')",
        "INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GRGBZE) VALUES(1, 'P1', 10, '110', 'x', 1.25)",
        "select zb.NSRID, ZZLX, XMZW from NSRJCXXZB zb LEFT JOIN NSRJCXXFB fb ON zb.kjywrid = fb.kjywrid and "
        "zb.nsrid = fb.nsrid where zb.kjywrid =1 and zb.zzlx <> 50 order by zb.GXSJ DESC",
        "select NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, ifnull(SFWZS,-1) SFWZS from nsrjcxxbdb where "
        "kjywrid = 1 ORDER BY NSRID, SDYF",
        "Select distinct NsrId From ZCGZXJMXB Where KJYWRID=1 And SDYF='201901' and CBBZ=0",
        "SELECT 1 FROM SBZB t1 LEFT JOIN KJYWRXXBMFB t2 ON t1.KJYWRID = t2.KJYWRID WHERE t1.BMBH <> '' AND "
        "t1.SBBZ = 2 AND t2.YXBZ = 1",
        "INSERT INTO CSB(CSZ, GXSJ, CSLX, CSM, BZ) VALUES('V2.1.300', '2019-01-01 00:00:00', 'VERSION', 'DKDJ', '')",
        "SELECT CSZ FROM CSB where CSLX='VERSION'",
    };
    for (auto* s : statements) EXPECT_NO_THROW(db.Exec(s)) << s;
    // Every table the taxpayer probe walks answers by company, taxpayer and month.
    for (auto* t : {"ZCGZXJMXB", "ZCGZXJMXBBG", "WJRYXJMXB", "WJRYXJMXBBG", "GPQQXQSRMXB", "FGZXJB", "XSGZRSDB",
                    "TSHYGZXJB", "JCHTBCB", "TQTXBTB", "XSGZRSDBBG", "WZSGRSYJJB", "NJLQB", "GPQQXQSRMXBBG",
                    "FGZXJBBG", "NJLQBBG", "TSHYGZXJBBG", "TQTXBTBBG", "JCHTBCBBG", "WZSGRSYJJBBG", "JWRYNDSBHZB",
                    "DYBA_FSSGS_GPQQMXB", "DYBA_FSSGS_GQJLMXB", "DYBA_FSSGS_XZXGPMXB", "DYBA_SSGS_GPQQMXB",
                    "DYBA_SSGS_GQJLMXB", "DYBA_SSGS_XZXGPMXB", "DYBA_JSRG_BASEMXB", "KJCGBA_HJRYB"})
        EXPECT_NO_THROW(db.Exec(std::string("select 1 from ") + t + " where kjywrid =1 and nsrid = 'P1' and SDYF='201901'"))
            << t;
    // The company of a code keeps one department row per identifier.
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT count(*) FROM KJYWRXXBMFB")), 1);
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT SBMS FROM KJYWRXXBMFB")), 1);
    // Money keeps its four decimals.
    db.Exec("INSERT INTO ZCGZXJMXB (KJYWRID, SDYF, SRE) VALUES (1, '201901', ?)", {std::string("1234567.8912")});
    EXPECT_EQ(std::get<double>(*db.Scalar("SELECT SRE FROM ZCGZXJMXB")), 1234567.8912);
    EXPECT_EQ(std::get<double>(*db.Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB")), 0.0);
}

TEST(Schema, CompletionListsOnlyWhatIsMissing) {
    auto all = CompletionStatements([](const std::string&) { return std::vector<std::string>{}; });
    EXPECT_EQ(all.size(), Tables().size() + Indexes().size());
    auto partial = CompletionStatements([](const std::string& t) {
        if (t == "RZB") return std::vector<std::string>{"rzid", "KJYWRID", "YHM", "CZSJ"};
        if (auto* def = FindTable(t)) {
            std::vector<std::string> cols;
            for (auto& c : def->columns) cols.push_back(c.name);
            return cols;
        }
        return std::vector<std::string>{};
    });
    ASSERT_EQ(partial.size(), Indexes().size() + 1);
    EXPECT_EQ(partial[0], "ALTER TABLE RZB ADD COLUMN CZNR TEXT");
    EXPECT_EQ(CreateScript().find("JMSXLSB"), std::string::npos);
}

TEST(Schema, TheVersionStoreKeepsOneRowPerKey) {
    testkit::ScratchDir dir;
    sqldb::Database db(dir.file("v.db"), "k");
    Apply(db);
    db.Exec("insert into FileVerMgnt (guid,spaceName,businessMonth,packName,areaCode,softType,djxh,Ver) "
            "values ('{A}','def','201901','dkdj','1100','9','D1',1)");
    // Same space, month, pack, area, software and company: refused.
    EXPECT_THROW(db.Exec("insert into FileVerMgnt (guid,spaceName,businessMonth,packName,areaCode,softType,djxh,Ver) "
                         "values ('{B}','def','201901','dkdj','1100','9','D1',2)"),
                 sqldb::Error);
    db.Exec("insert into FileMgntDetail (pGuid,FileName,subGroupName,tableName,modifyGuid) "
            "values ('{A}','a_201901.exp','-','kjywrxxb','{M}')");
    EXPECT_THROW(db.Exec("insert into FileMgntDetail (pGuid,FileName,subGroupName,tableName,modifyGuid) "
                         "values ('{A}','a_201901.exp','-','x','{N}')"),
                 sqldb::Error);
    const char* change =
        "Insert into QOXDataRecord (TableName,RegID,subGroupName,BusinessMonth,Filter,RestoreFilter,PackName,Nsrsbh)  "
        "Values (:TableName, :RegID, :subGroupName, :BusinessMonth, :Filter, :RestoreFilter, :PackName, :Nsrsbh)";
    std::vector<sqldb::Value> row = {std::string("zcgzxjmxb"), std::string("D1"), std::string("-"),
                                     std::string("201901"), std::string("-"), std::string("-"),
                                     std::string("dkdj"), std::string("N1")};
    db.Exec(change, row);
    EXPECT_THROW(db.Exec(change, row), sqldb::Error);
    // A new change is pending (Tag 0) and carries its time.
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("select Tag from QOXDataRecord")), 0);
    EXPECT_FALSE(std::get<std::string>(*db.Scalar("select Time from QOXDataRecord")).empty());
}
