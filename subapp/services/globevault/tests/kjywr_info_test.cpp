// The withholding agent record on a keyed database: loading by identifier,
// code and tax number, the save and its rollback, existence questions,
// change announcements and the defaults of empty columns.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/base_global_var.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"

namespace {

using gvtest::TheWorld;
using globevault::TKjywrInfo;

// Drives withholding agent records against a keyed test database and a faked portal. A typical
// test fills a temporary record, saves it, then reads the outcome through a second record or raw
// SQL, so values still held in memory cannot satisfy the check. The fixture also keeps one record
// registered with the hub as the current company. Several answers come from that record and not
// from the one being asked, so changing it can change what other records report.
class KjywrInfo : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        // Both months are static members of the fake, shared by its instances and kept from one
        // test to the next, so they are set afresh here. The withholding month 202611 reappears as
        // SBYF in LocalTaxData.
        gvtest::FakeSBInfo::month.clear();
        gvtest::FakeSBInfo::withholdingMonth = "202611";
        // The cast to ISBInfo* picks the base through which the fake becomes an IInterface, the
        // type the factory has to return.
        globevault::RegisterHubPart(globevault::part::kSBInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new gvtest::FakeSBInfo()));
        });
        // The hub is handed a raw pointer, so the fixture's own reference is what guarantees that
        // the record lives for the whole test.
        current = New();
        GV()->SetKjywrInfo(current.get());
    }
    void TearDown() override {
        // The steps run in the reverse of the setup: the fake leaves the registry, the hub lets go
        // of the current record, and after that the record is released. Releasing it first could
        // leave the hub with a dangling pointer.
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        if (auto hub = GV()) hub->SetKjywrInfo(nullptr);
        current.reset();
        HubTest::TearDown();
    }
    // Records are temporary unless asked otherwise. A successful load clears that state, and with
    // it the silence of the setters that announce changes.
    static svc::Ref<TKjywrInfo> New(bool temp = true) { return svc::Ref<TKjywrInfo>(new TKjywrInfo(temp)); }
    svc::Ref<svc::IDBMechanism> Con() { return GV()->GetDKDJConnection(); }
    void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Con()->NewCommand();
        // ASSERT_TRUE leaves this helper and not the calling test: after a failed statement the
        // test is marked failed but its next lines still run.
        ASSERT_TRUE(cmd->ExecSQL(sql, std::move(params))) << cmd->GetLastError();
    }
    // One column of the first row, as text ("<none>" without a row).
    std::string Cell(const std::string& sql, dormath::Params params = {}) {
        auto q = Con()->NewQuery();
        // A statement that cannot run gives "<error>", so it is not mistaken for an empty result
        // or an empty column.
        if (!q->OpenSQL(sql, std::move(params))) return "<error>";
        // Just the first field of the first row is read, which is why checks over several rows
        // fold them into one text with GROUP_CONCAT.
        return q->Eof() ? "<none>" : q->GetFields()->GetField(0)->AsString();
    }
    // A registered company with its department row.
    svc::Ref<TKjywrInfo> Company(int id, const std::string& code, const std::string& name = "测试公司") {
        // Nothing is stored yet: the caller changes what the case needs and then calls
        // SaveKjywrInfo itself.
        auto r = New();
        r->SetKJYWRID(id);
        r->SetKJYWRBM(code);
        // The code doubles as the tax number. Tests that must tell the two searches apart set a
        // different tax number afterwards.
        r->SetSWDJZH(code);
        r->SetKJYWRMC(name);
        return r;
    }

    // The record the hub knows as the current company. Tests set its fields in memory, without
    // saving, to steer answers that depend on the current company.
    svc::Ref<TKjywrInfo> current;
};

TEST_F(KjywrInfo, LoadsByIdentifierCodeAndTaxNumber) {
    auto saved = Company(11, "91310000AAA");
    // With a tax number unlike the code, a loader that searched the wrong column would find
    // nothing.
    saved->SetSWDJZH("91310000NSR");
    ASSERT_EQ(saved->SaveKjywrInfo(), 0) << saved->GetErrorInfo()->GetErrorMsg();
    struct Case {
        const char* how;
        std::function<int(TKjywrInfo&)> load;
    };
    // The identifier loader takes its key from the record, so SetKJYWRID has to come first; the
    // other two take the key as an argument.
    std::vector<Case> cases = {
        {"id", [](TKjywrInfo& r) { r.SetKJYWRID(11); return r.UpdateByKJYWRID(); }},
        {"code", [](TKjywrInfo& r) { return r.UpdateByKJYWRBM("91310000AAA"); }},
        {"tax number", [](TKjywrInfo& r) { return r.UpdateBySWDJZH("91310000NSR"); }},
    };
    for (auto& c : cases) {
        auto r = New();
        // Checked before the load, so that the true value expected afterwards must come from the
        // load itself.
        EXPECT_FALSE(r->GetSFZC());
        ASSERT_EQ(c.load(*r), 0) << c.how << ": " << r->GetErrorInfo()->GetErrorMsg();
        EXPECT_EQ(r->GetKJYWRID(), 11) << c.how;
        EXPECT_EQ(r->GetKJYWRBM(), "91310000AAA") << c.how;
        EXPECT_EQ(r->GetSWDJZH(), "91310000NSR") << c.how;
        EXPECT_EQ(r->GetKJYWRMC(), "测试公司") << c.how;
        EXPECT_TRUE(r->GetSFZC()) << c.how;
        // New() made the record temporary, so false here shows that loading turned it into a
        // tracked one.
        EXPECT_FALSE(r->GetIsTemp()) << c.how;
    }
}

TEST_F(KjywrInfo, LoadByIdentifierRemembersTheCurrentTaxNumber) {
    ASSERT_EQ(Company(13, "CUR")->SaveKjywrInfo(), 0);
    // Set in memory only, and different from the tax number CUR of the company being loaded. The
    // value found in the user configuration therefore tells which of the two records it was taken
    // from.
    current->SetSWDJZH("91310000CURRENT");
    auto r = New();
    r->SetKJYWRID(13);
    ASSERT_EQ(r->UpdateByKJYWRID(), 0) << r->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(GV()->GetUserConfig()->ReadUserValue("SysConfig", "CurrentNSRSBH", ""), "91310000CURRENT");
}

TEST_F(KjywrInfo, QueriesThatCannotRunReportTheInstallationText) {
    // Without the department table the loading and existence queries fail, while the company table
    // stays usable for the save further down.
    Exec("DROP TABLE KJYWRXXBMFB");
    auto r = New();
    r->SetKJYWRID(1);
    EXPECT_EQ(r->UpdateByKJYWRID(), -1);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000002);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorMsg(), "查询当前企业信息出错，请检查代扣代缴安装是否正确！");
    // The error is cleared between the calls, because a code left by the previous one would
    // satisfy the next check.
    r->GetErrorInfo()->Clear();
    // False means both "no such company" and "the query failed"; the error code is what tells a
    // caller the difference.
    EXPECT_FALSE(r->ExistKjywrByKJYWRID(1));
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000002);
    r->GetErrorInfo()->Clear();
    EXPECT_FALSE(r->ExistKjywrByKJYWRBMAndBMBH("X", "01", true));
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000002);
    // Nor can the department row be saved: the company row is taken back.
    auto c = Company(2, "NODEPT");
    // The save reports its own code 2000024 and not the 2000002 of the queries, although the same
    // dropped table is behind both.
    EXPECT_EQ(c->SaveKjywrInfo(), -1);
    EXPECT_EQ(c->GetErrorInfo()->GetErrorCode(), 2000024);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXB"), "0");
}

TEST_F(KjywrInfo, UnknownOrNamelessCompanyIsNotRegistered) {
    // A code whose company row has no name is not found by the loaders,
    // though the existence question by code finds it.
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH) VALUES(?, ?, ?, ?)",
         {int64_t{5}, std::string("NONAME"), std::string(), std::string("NONAME")});
    // The department row is present, so the empty company name is the thing the loaders object to,
    // not a missing counterpart.
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM) VALUES(?, ?)", {int64_t{5}, std::string("NONAME")});
    auto r = New();
    r->SetKJYWRID(5);
    // The loader by identifier answers 3 for an unregistered company, while those by code and tax
    // number answer -1. A caller that tests for just one of these values misses the other case.
    EXPECT_EQ(r->UpdateByKJYWRID(), 3);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000003);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorMsg(), "代扣代缴尚未注册，请先注册代扣代缴系统。");
    EXPECT_EQ(r->UpdateByKJYWRBM("NONAME"), -1);
    EXPECT_EQ(r->UpdateBySWDJZH("NONAME"), -1);
    EXPECT_EQ(r->UpdateByKJYWRBM("ABSENT"), -1);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000003);
    EXPECT_FALSE(r->GetSFZC());
    EXPECT_TRUE(r->ExistKjywrByKJYWRBM("NONAME"));
}

TEST_F(KjywrInfo, SaveThenReloadKeepsEveryStoredProperty) {
    // Values are written as the text the property getter gives back: dates carry their time and
    // the capital has no padding zeros. Some are chosen against a default, such as NJBABZ 0, where
    // a new record holds 1. DZBSZH must begin with the company code, because the save replaces the
    // part before the dash with that code and the text would otherwise not come back unchanged.
    const std::vector<std::pair<const char*, const char*>> props = {
        {"KJYWRID", "101"},
        {"KJYWRBM", "91310000MA1K"},
        {"KJYWRMC", "上海测试有限公司"},
        {"DZBSZH", "91310000MA1K-001"},
        {"SWDJZH", "91310000MA1KNSR"},
        {"ZGSWJG", "13101000000"},
        {"ZGSWJGMC", "国家税务总局上海市税务局"},
        {"DJXH", "10013101000012345678"},
        {"SFTDHY", "1"},
        {"LXDZ", "上海市浦东新区世纪大道1号"},
        {"LXDH", "021-12345678"},
        {"YZBM", "200120"},
        {"DZXX", "cw@example.cn"},
        {"CWFZR", "李四"},
        {"FRDB", "张三"},
        {"HYDM", "6510"},
        {"HYMC", "软件开发"},
        {"JJLX", "173"},
        {"JJLXMC", "私营有限责任公司"},
        {"GSGBZE", "1234567.89"},
        {"BSRXM", "王五"},
        {"XSJGDM", "X01"},
        {"DWLSGX_DM", "1"},
        {"ZGSWSKFJ_DM", "131010100"},
        {"SSGLY_DM", "13101000001"},
        {"XJHZBZ", "N"},
        {"NJBABZ", "0"},
        {"LXR", "赵六"},
        {"QQHM", "12345"},
        {"BZ", "备注"},
        {"NJLQBABZ", "0"},
        {"SFZDGS", "1"},
        {"SBMS", "2"},
        {"YXBZ", "1"},
        {"DJXHGHBZ", "1"},
        {"FBMSBBABZ", "1"},
        {"BMBH", "01"},
        {"BMMC", "财务部"},
        {"FBMSBSFQY", "1"},
        {"KJYWRBM_OLD", "91310000OLD"},
        {"SWGLM", "SW01"},
        {"SFTFDW", "2"},
        {"ZGSWSKFJ_MC", "浦东分局"},
        {"KZZTDJLX_MC", "国有全资"},
        {"KZZTDJLX_DM", "110"},
        {"DJRQ", "2015-03-04 00:00:00"},
        {"YHM", "O'Brien"},
        {"ZCLY", "3"},
        {"JDXZDM", "310115"},
        {"RegisteTime", "2019-01-02 03:04:05"},
    };
    auto saved = New();
    for (auto& [name, value] : props) saved->SetPropTextByName(name, value);
    ASSERT_EQ(saved->SaveKjywrInfo(), 0) << saved->GetErrorInfo()->GetErrorMsg();
    auto loaded = New();
    // The second record gets nothing but the identifier, so each value compared below has
    // travelled through the tables.
    loaded->SetKJYWRID(101);
    ASSERT_EQ(loaded->UpdateByKJYWRID(), 0) << loaded->GetErrorInfo()->GetErrorMsg();
    for (auto& [name, value] : props) EXPECT_EQ(loaded->GetPropTextByName(name), value) << name;
    // Every save marks the row updated, stamps it, and keeps the flags.
    EXPECT_EQ(loaded->GetGXBZ(), 1);
    EXPECT_GT(loaded->GetGXSJ(), 40000.0);
    // ASPZCM and SFSSGS are not among the properties listed above, so they are read straight from
    // the table; the record was given no listed flag, which is stored as 0.
    EXPECT_EQ(Cell("SELECT ASPZCM FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string("91310000MA1K")}), "");
    EXPECT_EQ(Cell("SELECT SFSSGS FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string("91310000MA1K")}), "0");
}

TEST_F(KjywrInfo, ListedFlagIsStored) {
    auto r = Company(12, "LISTED");
    // The counterpart of the round trip above, where the flag was left alone and the column held
    // 0.
    r->SetSFSS(true);
    ASSERT_EQ(r->SaveKjywrInfo(), 0);
    EXPECT_EQ(Cell("SELECT SFSSGS FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string("LISTED")}), "1");
}

TEST_F(KjywrInfo, NameWithApostropheSavesAndLoadsIntact) {
    // Apostrophes stand in the lookup key, in company columns and in the department name. Pasted
    // into SQL, 'O'CODE' would end after the O and break the statement, so this covers both
    // writing and searching.
    auto r = Company(21, "O'CODE", "O'Brien & Co.");
    r->SetBMMC("O'Brien's desk");
    r->SetBZ("it's");
    r->SetYHM("d'Arc");
    ASSERT_EQ(r->SaveKjywrInfo(), 0) << r->GetErrorInfo()->GetErrorMsg();
    EXPECT_TRUE(r->ExistKjywrByKJYWRBM("O'CODE"));
    auto l = New();
    ASSERT_EQ(l->UpdateByKJYWRBM("O'CODE"), 0) << l->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(l->GetKJYWRMC(), "O'Brien & Co.");
    EXPECT_EQ(l->GetBMMC(), "O'Brien's desk");
    EXPECT_EQ(l->GetBZ(), "it's");
    EXPECT_EQ(l->GetYHM(), "d'Arc");
}

TEST_F(KjywrInfo, FailedSaveLeavesTheOldRowsWhole) {
    // The department row is written after the company row; a failure there
    // must take the company row's change back too.
    for (bool callerTransaction : {false, true}) {
        SCOPED_TRACE(callerTransaction ? "inside the caller's transaction" : "own transaction");
        // Both rounds use identifier 31 and expect exactly one company row, so the tables are
        // emptied before each.
        Exec("DELETE FROM KJYWRXXB");
        Exec("DELETE FROM KJYWRXXBMFB");
        auto r = Company(31, "ROLLBACK", "旧名称");
        r->SetBMMC("旧部门");
        ASSERT_EQ(r->SaveKjywrInfo(), 0);
        // The trigger fires just for the department name FAIL, so the first save passes and the
        // second breaks at its last table. ABORT undoes the failing statement alone and leaves the
        // transaction open; getting the company row back is thus the work of the save.
        Exec("CREATE TRIGGER IF NOT EXISTS FORCED_FAILURE BEFORE INSERT ON KJYWRXXBMFB WHEN NEW.BMMC = 'FAIL' "
             "BEGIN SELECT RAISE(ABORT, 'forced'); END");
        r->SetKJYWRMC("新名称");
        r->SetBMMC("FAIL");
        // With a transaction already open the save may undo its own changes only, and must not end
        // what the caller began.
        if (callerTransaction) Con()->BeginTrans();
        EXPECT_EQ(r->SaveKjywrInfo(), -1);
        EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000024);
        EXPECT_EQ(r->GetErrorInfo()->GetErrorMsg(), "处理扣缴义务人信息出错：保存扣缴义务人信息表数据出错！");
        // The transaction state after the failure equals the state before the call: closed when
        // the save opened its own, still open when the caller did.
        EXPECT_EQ(Con()->InTransaction(), callerTransaction);
        // Committing instead of rolling back makes anything the failed save left behind permanent,
        // so the reads below would show it.
        if (callerTransaction) Con()->Commit();
        EXPECT_EQ(Cell("SELECT KJYWRMC FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string("ROLLBACK")}), "旧名称");
        EXPECT_EQ(Cell("SELECT BMMC FROM KJYWRXXBMFB WHERE KJYWRID = 31"), "旧部门");
        EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXB"), "1");
        Exec("DROP TRIGGER FORCED_FAILURE");
    }
}

TEST_F(KjywrInfo, EmptyColumnsLoadWithTheirDefaults) {
    // value is written to column, and prop is the property read back. hy and djxh fill the HY and
    // DJXH columns of the same row, because some defaults depend on them.
    struct Case {
        const char* column;
        dormath::Param value;
        const char* hy;
        const char* djxh;
        const char* prop;
        const char* expected;
    };
    // Stands for a NULL column, as opposed to std::string(), which is a present but empty text.
    const dormath::Param null;
    // An empty XJHZBZ becomes Y when DJXH is filled and stays empty without it, while a stored N
    // is kept. A missing SFTDHY is derived from HY: 5521 and 065421 give 1, but 552100 gives 0
    // although it begins with 5521, so matching a prefix is not enough. A stored 0 wins over the
    // derived value.
    std::vector<Case> cases = {
        {"NJBABZ", null, "", "", "NJBABZ", "1"},
        {"NJBABZ", int64_t{0}, "", "", "NJBABZ", "0"},
        {"NJLQBABZ", null, "", "", "NJLQBABZ", "1"},
        {"NJLQBABZ", int64_t{0}, "", "", "NJLQBABZ", "0"},
        {"XJHZBZ", std::string(), "", "10013101", "XJHZBZ", "Y"},
        {"XJHZBZ", null, "", "", "XJHZBZ", ""},
        {"XJHZBZ", std::string("N"), "", "10013101", "XJHZBZ", "N"},
        {"SFTDHY", null, "5521", "", "SFTDHY", "1"},
        {"SFTDHY", null, "065421", "", "SFTDHY", "1"},
        {"SFTDHY", null, "552100", "", "SFTDHY", "0"},
        {"SFTDHY", std::string("0"), "5521", "", "SFTDHY", "0"},
        {"REGISTETIME", null, "", "", "RegisteTime", "1899-12-30 00:00:00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " → " + c.prop);
        Exec("DELETE FROM KJYWRXXB");
        Exec("DELETE FROM KJYWRXXBMFB");
        // A column name cannot be a bound parameter, so it is joined into the statement; the three
        // varying values are still bound.
        Exec(std::string("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, HY, DJXH, ") + c.column +
                 ") VALUES(41, 'DEF', '默认值', ?, ?, ?)",
             {std::string(c.hy), std::string(c.djxh), c.value});
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM) VALUES(41, 'DEF')");
        auto r = New();
        ASSERT_EQ(r->UpdateByKJYWRBM("DEF"), 0) << r->GetErrorInfo()->GetErrorMsg();
        EXPECT_EQ(r->GetPropTextByName(c.prop), c.expected);
    }
}

TEST_F(KjywrInfo, NewAndClearedRecordsHoldTheDefaults) {
    auto r = New(false);
    // Some defaults are not zero: a record that merely blanked its fields would fail here and
    // again after Clear.
    EXPECT_EQ(r->GetNJBABZ(), 1);
    EXPECT_EQ(r->GetNJLQBABZ(), 1);
    EXPECT_TRUE(r->GetNeedDownLoad());
    EXPECT_TRUE(r->GetYXBZ());
    EXPECT_FALSE(r->GetSFZC());
    // Four properties are moved off their defaults, so that Clear has to restore them: NJBABZ goes
    // from 1 to 0 and back to 1, and the name returns to empty.
    r->SetPropTextByName("NJBABZ", "0");
    r->SetPropTextByName("YXBZ", "0");
    r->SetPropTextByName("SFZC", "1");
    r->SetPropTextByName("KJYWRMC", "某公司");
    r->Clear();
    EXPECT_EQ(r->GetNJBABZ(), 1);
    EXPECT_EQ(r->GetNJLQBABZ(), 1);
    EXPECT_TRUE(r->GetNeedDownLoad());
    EXPECT_TRUE(r->GetYXBZ());
    EXPECT_FALSE(r->GetSFZC());
    EXPECT_EQ(r->GetKJYWRMC(), "");
}

TEST_F(KjywrInfo, LoadedRecordAnnouncesChangesTemporaryRecordDoesNot) {
    ASSERT_EQ(Company(51, "TRACK", "旧名")->SaveKjywrInfo(), 0);
    svc::PropChanges seen;
    // The listener writes into seen by reference. seen is declared before the records that hold
    // the listener, so it outlives them.
    auto listen = [&seen](const svc::PropChanges& c) { seen.insert(seen.end(), c.begin(), c.end()); };

    auto temp = New();
    temp->RegisterNotify("test", listen);
    temp->SetKJYWRMC("临时");
    // The value is stored all the same; being temporary suppresses the announcement, not the
    // change.
    EXPECT_EQ(temp->GetKJYWRMC(), "临时");
    EXPECT_TRUE(seen.empty());

    auto loaded = New();
    ASSERT_EQ(loaded->UpdateByKJYWRBM("TRACK"), 0);
    // Registered after the load, so whatever the load itself sets is not counted among the three
    // changes below.
    loaded->RegisterNotify("test", listen);
    loaded->SetKJYWRMC("新名");
    loaded->SetSBMS(1);
    // A raw currency value counts ten-thousandths: 12345678 stands for 1234.5678.
    loaded->SetGSGBZE(winsys::Currency::FromRaw(12345678));
    EXPECT_EQ(loaded->GetKJYWRMC(), "新名");
    EXPECT_EQ(loaded->GetSBMS(), 1);
    EXPECT_EQ(loaded->GetGSGBZE().ToString(4), "1234.5678");
    // Each of the three setters announces one change, and they arrive in the order of the calls.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].name, "KJYWRMC");
    EXPECT_EQ(seen[0].oldValue, "旧名");
    EXPECT_EQ(seen[0].newValue, "新名");
    EXPECT_EQ(seen[1].name, "SBMS");
    EXPECT_EQ(seen[1].newValue, "1");
    // Direct setters store without a word.
    seen.clear();
    loaded->SetSWGLM("SW");
    loaded->SetDJXHGHBZ(1);
    loaded->SetNeedDownLoad(false);
    EXPECT_EQ(loaded->GetSWGLM(), "SW");
    EXPECT_TRUE(seen.empty());
}

TEST_F(KjywrInfo, ExistenceQuestions) {
    // Code EXIST, tax number EXISTNSR and department 07 all differ, so asking one question with
    // another's value must fail. That shows which column each question searches.
    auto r = Company(61, "EXIST");
    r->SetSWDJZH("EXISTNSR");
    r->SetBMBH("07");
    r->SetFBMSBSFQY(true);
    ASSERT_EQ(r->SaveKjywrInfo(), 0);
    auto plain = Company(62, "PLAIN");
    ASSERT_EQ(plain->SaveKjywrInfo(), 0);
    auto q = New();
    EXPECT_TRUE(q->ExistKjywrByKJYWRID(61));
    EXPECT_FALSE(q->ExistKjywrByKJYWRID(63));
    EXPECT_TRUE(q->ExistKjywrByKJYWRBM("EXIST"));
    EXPECT_FALSE(q->ExistKjywrByKJYWRBM("EXISTNSR"));
    EXPECT_TRUE(q->ExistKjywrBySWDJZH("EXISTNSR"));
    EXPECT_FALSE(q->ExistKjywrBySWDJZH("EXIST"));
    EXPECT_TRUE(q->ExistKjywrByKJYWRBMAndBMBH("EXIST", "07", true));
    EXPECT_FALSE(q->ExistKjywrByKJYWRBMAndBMBH("EXIST", "08", true));
    // The third argument is compared with the stored FBMSBSFQY flag: code and department match
    // here, yet the answer is no because the flag was saved as true.
    EXPECT_FALSE(q->ExistKjywrByKJYWRBMAndBMBH("EXIST", "07", false));
    // PLAIN was given neither a department number nor the flag, so an empty number together with
    // false finds it.
    EXPECT_TRUE(q->ExistKjywrByKJYWRBMAndBMBH("PLAIN", "", false));
    EXPECT_FALSE(q->ExistKjywrByKJYWRBMAndBMBH("PLAIN", "", true));
}

TEST_F(KjywrInfo, SaveStoresTheAccountUnderTheCurrentCode) {
    // Each pair holds the account as set and as stored for company B. Text before the first dash
    // gives way to the code, so A-1-2 becomes B-1-2; without a dash the whole account becomes B,
    // and an empty one stays empty.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"A-001", "B-001"}, {"X", "B"}, {"", ""}, {"A-1-2", "B-1-2"}};
    for (auto& [account, stored] : cases) {
        auto r = Company(71, "B");
        r->SetDZBSZH(account);
        ASSERT_EQ(r->SaveKjywrInfo(), 0);
        EXPECT_EQ(Cell("SELECT DZBSZH FROM KJYWRXXB WHERE KJYWRBM = 'B'"), stored) << account;
    }
}

TEST_F(KjywrInfo, ChangedTaxNumberTakesOverTheRowsOfTheSameCompany) {
    // Two older codes of one company, as earlier tax number changes left them.
    for (auto [id, code] : {std::pair{int64_t{81}, "C1"}, std::pair{int64_t{82}, "C2"}}) {
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, DJXH) VALUES(?, ?, '旧', 'DJXH-1')",
             {id, std::string(code)});
        // Each department row gets its own BMBH, so the two remain distinct even when both come to
        // carry the same company code.
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, BMBH) VALUES(?, ?, ?)", {id, std::string(code), std::string(code)});
    }
    // This company has no DJXH in common with the others and must come through the takeover
    // untouched.
    auto other = Company(83, "OTHER");
    ASSERT_EQ(other->SaveKjywrInfo(), 0);
    auto r = Company(84, "NEW");
    r->SetDJXH("DJXH-1");
    // The old code names C1 alone, yet C2 has to be taken over as well: the shared DJXH decides
    // which rows belong to the company.
    r->SetKJYWRBM_OLD("C1");
    ASSERT_EQ(r->SaveKjywrInfo(), 0) << r->GetErrorInfo()->GetErrorMsg();
    // The inner query sorts the rows before they are joined. The company rows of C1 and C2 are
    // gone, while below their department rows keep identifiers 81 and 82 and carry the code NEW.
    EXPECT_EQ(Cell("SELECT GROUP_CONCAT(KJYWRBM) FROM (SELECT KJYWRBM FROM KJYWRXXB ORDER BY KJYWRBM)"), "NEW,OTHER");
    EXPECT_EQ(Cell("SELECT KJYWRBM_OLD FROM KJYWRXXB WHERE KJYWRBM = 'NEW'"), "C1");
    EXPECT_EQ(Cell("SELECT GROUP_CONCAT(KJYWRBM) FROM (SELECT KJYWRBM FROM KJYWRXXBMFB WHERE KJYWRID IN (81, 82, 84) "
                   "ORDER BY KJYWRID)"),
              "NEW,NEW,NEW");
    // Without a registration serial number no other code is touched.
    auto lone = Company(85, "LONE");
    // OTHER has an empty DJXH too. If two empty values counted as the same company, this save
    // would remove it and the count would be 2 instead of 3.
    ASSERT_EQ(lone->SaveKjywrInfo(), 0);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM KJYWRXXB"), "3");
    // An old code that was not set is stored as NULL and not as empty text, for which IS NULL
    // would give 0.
    EXPECT_EQ(Cell("SELECT KJYWRBM_OLD IS NULL FROM KJYWRXXB WHERE KJYWRBM = 'LONE'"), "1");
}

TEST_F(KjywrInfo, CancelledCompanyIsStoredInvalidInBothTables) {
    auto r = Company(91, "GONE");
    r->SetYXBZ(false);
    ASSERT_EQ(r->SaveKjywrInfo(), 0);
    EXPECT_EQ(Cell("SELECT YXBZ FROM KJYWRXXB WHERE KJYWRBM = 'GONE'"), "0");
    EXPECT_EQ(Cell("SELECT YXBZ FROM KJYWRXXBMFB WHERE KJYWRID = 91"), "0");
    // The registration date was not set, and such a date is written as the zero date, not as NULL.
    EXPECT_EQ(Cell("SELECT DJRQ FROM KJYWRXXB WHERE KJYWRBM = 'GONE'"), "1899-12-30 00:00:00");
    // The row with the highest ROWID is the latest log entry. Saving an invalid company is logged
    // as a cancellation, with its number and identifier.
    EXPECT_EQ(Cell("SELECT CZNR FROM RZB ORDER BY ROWID DESC LIMIT 1"), "用户注销企业：税号[GONE]，企业ID[91]");
}

TEST_F(KjywrInfo, UpdateXSJGDMSavesOnlyAChange) {
    auto r = Company(95, "XSJG");
    r->SetXSJGDM("A");
    ASSERT_EQ(r->SaveKjywrInfo(), 0);
    // From here any insert into the company table fails, so a result of 0 shows that no save was
    // attempted.
    Exec("CREATE TRIGGER NO_SAVE BEFORE INSERT ON KJYWRXXB BEGIN SELECT RAISE(ABORT, 'forced'); END");
    EXPECT_EQ(r->UpdateXSJGDM("A"), 0);
    EXPECT_EQ(r->UpdateXSJGDM("B"), -1);
    Exec("DROP TRIGGER NO_SAVE");
    // C differs from both A and B, so a save is due whichever of them the record holds after the
    // refused update.
    EXPECT_EQ(r->UpdateXSJGDM("C"), 0);
    EXPECT_EQ(Cell("SELECT XSJGDM FROM KJYWRXXB WHERE KJYWRBM = 'XSJG'"), "C");
}

TEST_F(KjywrInfo, JJLXInListMatchesWholeCodesOfTheList) {
    // 42 and 2 are fragments of 421, and 52 is one of 523. A plain text search in the list would
    // accept them; the match has to be on whole codes, and an empty code matches nothing.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"42", false}, {"2", false}, {"52", false}, {"421", true}, {"172", true}, {"523", true}, {"171", true}, {"413", true}, {"999", false}, {"", false}};
    for (auto& [jjlx, inList] : cases) {
        current->SetJJLX(jjlx);
        // The type is set on the current company and the question put to a blank record, so the
        // answer comes from the hub's record.
        EXPECT_EQ(New()->JJLXInList(), inList) << jjlx;
    }
}

TEST_F(KjywrInfo, AdministrativeInstitutionByTypeRegionOrFlag) {
    // This record stays blank: each true answer below is caused by the current company or by the
    // region.
    auto r = New();
    EXPECT_FALSE(r->GetIsAdminInstitute());
    current->SetSFTFDW(2);
    EXPECT_TRUE(r->GetIsAdminInstitute());
    // Each condition is taken back before the next one is set, so that every expectation rests on
    // a single cause.
    current->SetSFTFDW(0);
    current->SetJJLX("530");
    EXPECT_TRUE(r->GetIsAdminInstitute());
    current->SetJJLX("173");
    TheWorld().regionCode = "3601";
    EXPECT_TRUE(r->GetIsAdminInstitute());
    // Setting the property to false does not override the answer while the region still makes it
    // true.
    r->SetIsAdminInstitute(false);
    EXPECT_TRUE(r->GetIsAdminInstitute());
}

TEST_F(KjywrInfo, ListedFlagGoesToThePortalAsHeld) {
    auto r = Company(97, "LOCAL");
    for (bool listed : {true, false}) {
        // The flag is changed on the current company while r keeps its own, so SFSS follows the
        // hub's record, whereas QYID 97 is that of r.
        current->SetSFSS(listed);
        std::map<std::string, std::string> data;
        for (auto& [k, v] : r->LocalTaxData()) data[k] = v;
        EXPECT_EQ(data["SFSS"], listed ? "1" : "0");
        EXPECT_EQ(data["SBYF"], "202611");
        EXPECT_EQ(data["QYID"], "97");
        EXPECT_EQ(data["GXBZ"], "0");
    }
}

TEST_F(KjywrInfo, InsideThePortalTheRecordIsThePortalsCurrentCompany) {
    auto& w = gvtest::TheWorld();
    struct Case {
        std::string id;
        int kjywrid;
        bool listed;
    };
    // The portal's identifier is text and counts only when all of it is a number: "12" gives 12,
    // while an empty text and "12a" both give 0, without using the leading digits.
    for (const Case& c : {Case{"12", 12, true}, Case{"", 0, false}, Case{"12a", 0, true}}) {
        w.curCompany = "91310000PORTAL";
        w.curCompanyId = c.id;
        w.curCompanyName = "门户企业";
        w.curCompanyListed = c.listed;
        w.regionCode = "3101";
        // The record starts with a different identifier, code and name, so Init has to replace
        // them and not just fill gaps.
        auto r = Company(98, "OTHER");
        ASSERT_EQ(r->Init(), 0) << r->GetErrorInfo()->GetErrorMsg();
        EXPECT_EQ(r->GetKJYWRID(), c.kjywrid) << c.id;
        EXPECT_EQ(r->GetKJYWRBM(), "91310000PORTAL");
        EXPECT_EQ(r->GetSWDJZH(), "91310000PORTAL");
        EXPECT_EQ(r->GetKJYWRMC(), "门户企业");
        EXPECT_EQ(r->GetSFSS(), c.listed);
        EXPECT_EQ(r->GetXZQH(), "3101");
        // Init leaves this mark in BZ when the values come from the portal.
        EXPECT_EQ(r->GetBZ(), "UnLocalInit");
    }
}

// In the tax-management software the portal keeps the company's capital and
// listed flag: they are read from it, and the company still saves and loads.
TEST_F(KjywrInfo, InTheTaxManagementSoftwareCapitalAndListedFlagComeFromThePortal) {
    auto& w = gvtest::TheWorld();
    auto r = Company(96, "91310000NSGL");
    r->SetGSGBZE(winsys::Currency::FromInt(100));
    r->SetSFSS(false);
    // Saved before the run mode changes, so the tables hold 100 and not listed, both unlike what
    // the portal is about to give.
    ASSERT_EQ(r->SaveKjywrInfo(), 0) << r->GetErrorInfo()->GetErrorMsg();
    w.runMode = "97";
    w.curCompanyListed = true;
    w.curCompanyVO = "QYSBH=91310000NSGL;GSGBZE=2500000.50;";
    EXPECT_EQ(r->GetGSGBZE(), winsys::Currency::Parse("2500000.5").value());
    EXPECT_TRUE(r->GetSFSS());
    // This second save writes the portal's values over the stored ones; the reads after the mode
    // is left depend on it.
    ASSERT_EQ(r->SaveKjywrInfo(), 0) << r->GetErrorInfo()->GetErrorMsg();
    // The empty code is harmless, as the load goes by identifier 96 and fills in the rest.
    auto back = Company(96, "");
    ASSERT_EQ(back->UpdateByKJYWRID(), 0) << back->GetErrorInfo()->GetErrorMsg();
    EXPECT_TRUE(back->GetSFSS());
    // A capital the portal does not give is the stored one.
    w.curCompanyVO = "QYSBH=91310000NSGL;";
    EXPECT_EQ(back->GetGSGBZE(), winsys::Currency::Parse("2500000.5").value());
    // Outside it the stored values hold what the portal gave at the save.
    w.runMode.clear();
    w.curCompanyVO.clear();
    w.curCompanyListed = false;
    // The portal's flag is false by now, so true can only be the stored value.
    EXPECT_TRUE(back->GetSFSS());
    EXPECT_EQ(back->GetGSGBZE(), winsys::Currency::Parse("2500000.5").value());
}

TEST_F(KjywrInfo, WriteBacksHandThePortalItsValuesAndReportItsRefusal) {
    auto& w = gvtest::TheWorld();
    // The portal's key 7 and the record's own identifier 97 differ on purpose: writes are
    // addressed with the first and carry the second inside.
    w.curCompanyId = "7";
    auto r = Company(97, "LOCAL");
    // Refused by the portal: the base data's own error, nothing claimed.
    w.writesSucceed = false;
    EXPECT_EQ(r->CallBackToWriteKjywInfo(""), -1);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000018);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorMsg(), "回写企业信息失败！");
    // The refused base data is the single write that was tried; the tax data does not follow it.
    ASSERT_EQ(w.companyWrites.size(), 1u);
    // Taken: both steps go out under the portal's key, values as a parameter text.
    w.companyWrites.clear();
    w.writesSucceed = true;
    r->GetErrorInfo()->Clear();
    EXPECT_EQ(r->CallBackToWriteKjywInfo(""), 0) << r->GetErrorInfo()->GetErrorMsg();
    ASSERT_EQ(w.companyWrites.size(), 2u);
    // rfind with start position 0 is a "begins with" test: it gives 0 when the text starts with
    // the prefix and npos otherwise.
    EXPECT_EQ(w.companyWrites[0].rfind("base:7:", 0), 0u);
    EXPECT_NE(w.companyWrites[0].find("QYMC="), std::string::npos);
    EXPECT_EQ(w.companyWrites[1].rfind("tax:7:", 0), 0u);
    EXPECT_NE(w.companyWrites[1].find("QYID=97"), std::string::npos);
}

TEST_F(KjywrInfo, AChangedTaxNumberGoesToThePortalAndItsRefusalFailsTheWriteBack) {
    auto& w = gvtest::TheWorld();
    w.curCompanyId = "7";
    // The old number is the portal's current company and the new one the tax number of the record.
    w.curCompany = "91310000OLD";
    w.writesSucceed = true;
    auto r = Company(97, "LOCAL");
    r->SetSWDJZH("91310000NEW");
    // Taken: the portal was asked with the old and the new number after the base data went out.
    EXPECT_EQ(r->CallBackToWriteKjywInfo("QYSBH_CHANGE=1;"), 0) << r->GetErrorInfo()->GetErrorMsg();
    ASSERT_EQ(w.taxNumberChanges.size(), 1u);
    EXPECT_EQ(w.taxNumberChanges[0], "91310000OLD|91310000NEW|ignoreNgHzErr=1 ");
    EXPECT_EQ(w.companyWrites.size(), 2u);
    // Refused: the write-back fails with the base data's code, and nothing more is written.
    w.companyWrites.clear();
    w.taxNumberChanges.clear();
    // writesSucceed is still true, so the failure below is caused by the refused number change
    // alone.
    w.taxNumberChangeResult = -1;
    EXPECT_EQ(r->CallBackToWriteKjywInfo("QYSBH_CHANGE=1;"), -1);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorCode(), 2000018);
    EXPECT_EQ(r->GetErrorInfo()->GetErrorMsg(), "回写企业信息失败！");
    EXPECT_EQ(w.taxNumberChanges.size(), 1u);
    // The base data goes out before the number change and the tax data after it, so a refusal in
    // between leaves one write and the portal already has the base data.
    EXPECT_EQ(w.companyWrites.size(), 1u);
    // Unchanged: the portal is not asked.
    w.taxNumberChanges.clear();
    w.taxNumberChangeResult = 0;
    r->GetErrorInfo()->Clear();
    // The two numbers still differ, so it is the parameter that decides whether the portal is
    // asked, not a comparison.
    EXPECT_EQ(r->CallBackToWriteKjywInfo("QYSBH_CHANGE=0;"), 0);
    EXPECT_TRUE(w.taxNumberChanges.empty());
}

}  // namespace
