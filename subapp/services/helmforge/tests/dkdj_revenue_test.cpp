// Revenue configuration through the manager reached by GUID: the named
// collection of tables, their storage in PZB version by version, reading
// the newest versions back, and the registration information object.
#include "subapp/services/helmforge/tests/dkdj_fixture.h"
#include "subapp/services/svcbase/date_time.h"

namespace {

using dkdjtest::DKDJInstallation;
using RevenueInfos = DKDJInstallation;

svcbase::TDateTime At(int y, int m, int d, int h = 0) { return svcbase::EncodeDate(y, m, d) + h / 24.0; }

// A table as a download delivers it.
void Fill(svc::IRevenueInfo& t, const std::string& lxid, const std::string& md5, svcbase::TDateTime stored,
          svcbase::TDateTime received, const std::string& xml) {
    t.SetLXID(lxid);
    t.SetMD5BM(md5);
    t.SetGXSJ(stored);
    t.SetNewGXSJ(received);
    t.SetSYLX(1);
    t.SetXMLWJ(xml);
}

TEST_F(RevenueInfos, NamesAreFoundWithoutRegardToLetterCaseAndTheIndexFollowsChanges) {
    auto infos = Manager()->NewRevenueInfos();
    auto a = infos->Add("Rule-A");
    infos->Add("Rule-B")->SetLXID("abc1");
    EXPECT_EQ(infos->Add("RULE-a").get(), a.get());
    EXPECT_EQ(infos->GetCount(), 2);
    EXPECT_EQ(infos->FindByLXID("ABC1")->GetInfoName(), "Rule-B");
    EXPECT_EQ(infos->IndexOfLXID("nope"), -1);
    infos->Delete(0);
    EXPECT_EQ(infos->IndexOf("rule-b"), 0);
    EXPECT_EQ(infos->IndexOf("Rule-A"), -1);
    auto c = infos->Insert(0, "Rule-C");
    EXPECT_EQ(infos->IndexOf("RULE-C"), 0);
    EXPECT_EQ(infos->IndexOf("rule-b"), 1);
    EXPECT_EQ(infos->Insert(1, "rule-c").get(), c.get());
    EXPECT_EQ(infos->SetItemByName("absent", c.get()), -1);
    EXPECT_EQ(infos->SetItemByLXID("ABC1", c.get()), 0);
    EXPECT_EQ(infos->GetItem(1).get(), c.get());
}

TEST_F(RevenueInfos, ListenerHearsEveryAdditionAndRemovalButNotTheCollectionsEnd) {
    auto infos = Manager()->NewRevenueInfos();
    std::vector<std::string> heard;
    infos->SetOnNotify([&](svc::IInterface* entry, svc::ListChange change) {
        auto t = svc::QueryIntf<svc::IRevenueInfo>(entry);
        heard.push_back((change == svc::ListChange::Added ? "+" : "-") + (t ? t->GetInfoName() : std::string("?")));
    });
    EXPECT_TRUE(infos->GetOnNotify());
    infos->Add("A");
    infos->Add("a");   // already there: nothing added
    infos->Insert(0, "B");
    infos->Delete(1);
    infos->Add("C");
    infos->Clear();
    infos->Add("D");
    infos.reset();
    EXPECT_EQ(heard, (std::vector<std::string>{"+A", "+B", "-A", "+C", "-B", "-C", "+D"}));
}

TEST_F(RevenueInfos, ClearEmptiesTablesAndDownloadTextsButKeepsTheFileList) {
    auto infos = Manager()->NewRevenueInfos();
    infos->Add("A");
    infos->SetRegMode(1);
    infos->SetImportFile("/x/import.dat");
    infos->SetSecondText("ACC-01");
    infos->SetFiles("/t/a.xml\r\n/t/b.xml\r\n");
    infos->Clear();
    EXPECT_EQ(infos->GetCount(), 0);
    EXPECT_EQ(infos->GetRegMode(), 0);
    EXPECT_EQ(infos->GetImportFile(), "");
    EXPECT_EQ(infos->GetSecondText(), "");
    EXPECT_EQ(infos->GetFiles(), "/t/a.xml\r\n/t/b.xml\r\n");
    EXPECT_EQ(infos->FindByName("a"), nullptr);
}

TEST_F(RevenueInfos, ClearedTableHoldsTheMinimumTimesAndUsageOne) {
    auto t = Manager()->NewRevenueInfos()->Add("A");
    Fill(*t, "2001", "M", At(2020, 1, 1), At(2020, 2, 1), "<x/>");
    t->Clear();
    EXPECT_EQ(t->GetInfoName(), "");
    EXPECT_EQ(t->GetXMLWJ(), "");
    EXPECT_EQ(t->GetSYLX(), 1);
    EXPECT_EQ(t->GetGXSJ(), svcbase::kMinDateTime);
    EXPECT_EQ(t->GetNewGXSJ(), svcbase::kMinDateTime);
}

TEST_F(RevenueInfos, SaveSkipsTheAgentFileAndOlderVersionsAndStoresEqualTimes) {
    auto infos = Manager()->NewRevenueInfos();
    Fill(*infos->Add("agent"), "1000", "M0", At(2020, 1, 1), At(2020, 2, 1), "<agent/>");
    Fill(*infos->Add("older"), "2001", "M1", At(2020, 3, 1), At(2020, 2, 1), "<older/>");
    Fill(*infos->Add("equal"), "2002", "M2", At(2020, 3, 1), At(2020, 3, 1), "<equal/>");
    Fill(*infos->Add("newer"), "2003", "M3", At(2020, 3, 1), At(2020, 4, 1), "<newer/>");
    ASSERT_EQ(infos->SaveRuleFiles(""), 0) << infos->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "2");
    EXPECT_EQ(Scalar("SELECT XMLWJ FROM PZB WHERE LXID='2002'"), "<equal/>");
    EXPECT_EQ(Scalar("SELECT GXSJ FROM PZB WHERE LXID='2003'"), "2020-04-01 00:00:00");
    // Without "KJYWRID" the current agent's rows.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID=7"), "2");
}

TEST_F(RevenueInfos, SameCodeRewritesItsRowAndANewVersionAddsOneThatLoadReadsAlone) {
    auto m = Manager();
    auto infos = m->NewRevenueInfos();
    auto t = infos->Add("规则一");
    Fill(*t, "2001", "MD5-A", svcbase::kMinDateTime, At(2020, 1, 1), "<v1/>");
    ASSERT_EQ(infos->SaveRuleFiles("KJYWRID=9;"), 0);
    t->SetXMLWJ("<v1b/>");
    t->SetNewGXSJ(At(2020, 1, 2));   // same code: the stored row is rewritten
    ASSERT_EQ(infos->SaveRuleFiles("KJYWRID=9;"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID=9"), "1");
    EXPECT_EQ(Scalar("SELECT XMLWJ FROM PZB WHERE KJYWRID=9"), "<v1b/>");
    Fill(*t, "2001", "MD5-B", At(2020, 1, 2), At(2020, 5, 1), "<v2/>");
    ASSERT_EQ(infos->SaveRuleFiles("KJYWRID=9;"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB WHERE KJYWRID=9"), "2");

    auto loaded = m->NewRevenueInfos();
    ASSERT_EQ(m->LoadRevenueInfos(loaded.get(), true, "KJYWRID=9;"), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_EQ(loaded->GetCount(), 1);
    auto r = loaded->GetItem(0);
    EXPECT_EQ(r->GetInfoName(), "规则一");
    EXPECT_EQ(r->GetMD5BM(), "MD5-B");
    EXPECT_EQ(r->GetXMLWJ(), "<v2/>");
    EXPECT_DOUBLE_EQ(r->GetGXSJ(), At(2020, 5, 1));
    EXPECT_EQ(r->GetNewGXSJ(), svcbase::kMinDateTime);
    // Another agent's tables are not read.
    ASSERT_EQ(m->LoadRevenueInfos(loaded.get(), true, ""), 0);
    EXPECT_EQ(loaded->GetCount(), 0);
}

TEST_F(RevenueInfos, ValuesWithQuotesAndBytesAreStoredIntactAndAForeignAgentTextIsRefused) {
    auto m = Manager();
    auto infos = m->NewRevenueInfos();
    std::string gbk("<a>\xD6\xD0\xCE\xC4</a>", 11);   // GBK bytes, not UTF-8
    Fill(*infos->Add("O'Brien's rules"), "20'01", "x' OR '1'='1", svcbase::kMinDateTime, At(2021, 1, 1), gbk);
    ASSERT_EQ(infos->SaveRuleFiles(""), 0) << infos->GetLastError()->GetErrorMsg();
    auto loaded = m->NewRevenueInfos();
    ASSERT_EQ(m->LoadRevenueInfos(loaded.get(), true, ""), 0);
    ASSERT_EQ(loaded->GetCount(), 1);
    EXPECT_EQ(loaded->GetItem(0)->GetInfoName(), "O'Brien's rules");
    EXPECT_EQ(loaded->GetItem(0)->GetLXID(), "20'01");
    EXPECT_EQ(loaded->GetItem(0)->GetXMLWJ(), gbk);

    // An agent ID is a number: a text that is none stores and reads nothing.
    EXPECT_EQ(infos->SaveRuleFiles("KJYWRID=7 OR 1=1;"), -1);
    EXPECT_EQ(infos->GetLastError()->GetErrorCode(), svc::err::kUnexpected);
    EXPECT_EQ(m->LoadRevenueInfos(loaded.get(), true, "KJYWRID=0 OR 1=1;"), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kUnexpected);
    EXPECT_EQ(loaded->GetCount(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PZB"), "1");
}

TEST_F(RevenueInfos, LoadWithoutClearingAddsAndOverwritesTablesOfTheSameName) {
    auto m = Manager();
    auto infos = m->NewRevenueInfos();
    Fill(*infos->Add("stored"), "2001", "M", svcbase::kMinDateTime, At(2020, 1, 1), "<db/>");
    ASSERT_EQ(infos->SaveRuleFiles(""), 0);
    auto target = m->NewRevenueInfos();
    target->Add("mine")->SetXMLWJ("<mine/>");
    auto same = target->Add("STORED");
    same->SetXMLWJ("<old/>");
    ASSERT_EQ(m->LoadRevenueInfos(target.get(), false, ""), 0);
    EXPECT_EQ(target->GetCount(), 2);
    EXPECT_EQ(target->FindByName("mine")->GetXMLWJ(), "<mine/>");
    EXPECT_EQ(target->FindByName("stored").get(), same.get());
    EXPECT_EQ(same->GetXMLWJ(), "<db/>");
}

TEST_F(RevenueInfos, AFailedStatementReportsTheDatabaseErrorAndStopsTheRest) {
    Exec("CREATE TRIGGER PZB_REFUSE BEFORE INSERT ON PZB WHEN NEW.LXID = '2002' BEGIN SELECT RAISE(ABORT, 'no'); END");
    auto infos = Manager()->NewRevenueInfos();
    Fill(*infos->Add("one"), "2001", "M1", svcbase::kMinDateTime, At(2020, 1, 1), "<1/>");
    Fill(*infos->Add("two"), "2002", "M2", svcbase::kMinDateTime, At(2020, 1, 1), "<2/>");
    Fill(*infos->Add("three"), "2003", "M3", svcbase::kMinDateTime, At(2020, 1, 1), "<3/>");
    EXPECT_EQ(infos->SaveRuleFiles(""), -1);
    EXPECT_EQ(infos->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(infos->GetLastError()->GetErrorMsg(), svc::err::kDatabaseText);
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(LXID) FROM PZB"), "2001");
    Exec("DROP TRIGGER PZB_REFUSE");
}

TEST_F(RevenueInfos, LoadReadsTheStoredTimeWithItsSeconds) {
    auto m = Manager();
    Exec("INSERT INTO PZB(KJYWRID, LXID, LXSM, GXSJ) VALUES(7, '1000', 'agent', '2021-03-04 05:06:07')");
    auto infos = m->NewRevenueInfos();
    ASSERT_EQ(m->LoadRevenueInfos(infos.get(), true, ""), 0);
    ASSERT_EQ(infos->GetCount(), 1);
    EXPECT_DOUBLE_EQ(infos->GetItem(0)->GetGXSJ(), svcbase::EncodeDate(2021, 3, 4) + svcbase::EncodeTime(5, 6, 7));
}

TEST_F(RevenueInfos, RegistrationInfoPassesOnlyKnownModesAndClearKeepsTheWizardsValues) {
    auto reg = Manager()->NewDKDJRegInfo();
    auto infos = reg->GetRegRevenueInfos();
    reg->SetRegMode(1);
    EXPECT_EQ(infos->GetRegMode(), 1);
    reg->SetRegMode(2);
    EXPECT_EQ(reg->GetRegMode(), 2);
    EXPECT_EQ(infos->GetRegMode(), 1);

    bool chosen = false;
    reg->SetOnChooseCompany([&](const std::vector<svc::Ref<svc::IKjywrInfo>>&, svc::Ref<svc::IKjywrInfo>&) { chosen = true; });
    reg->SetAgentCode("91310000X");
    reg->SetAgentName("名称");
    reg->SetFlag(true);
    reg->SetFurtherText("more");
    reg->SetSBMM("pw");
    reg->SetFirstText("first");
    reg->SetSecondText("ACC-02");
    reg->SetImportFile("/i.dat");
    EXPECT_EQ(infos->GetSecondText(), "ACC-02");
    EXPECT_EQ(reg->GetImportFile(), "/i.dat");
    reg->Clear();
    EXPECT_EQ(reg->GetRegMode(), 0);
    EXPECT_EQ(infos->GetRegMode(), 0);
    EXPECT_EQ(reg->GetFirstText(), "");
    EXPECT_EQ(reg->GetSecondText(), "");
    EXPECT_EQ(reg->GetAgentCode(), "91310000X");
    EXPECT_EQ(reg->GetAgentName(), "名称");
    EXPECT_TRUE(reg->GetFlag());
    EXPECT_EQ(reg->GetFurtherText(), "more");
    EXPECT_EQ(reg->GetSBMM(), "pw");
    ASSERT_TRUE(reg->GetOnChooseCompany());
    svc::Ref<svc::IKjywrInfo> none;
    reg->GetOnChooseCompany()({}, none);
    EXPECT_TRUE(chosen);
}

}  // namespace
