// The taxpayer manager's changes of a person's identity document (the rules
// as one case table, the change in memory and in the tables, a failed change
// undone) and of the update flag after a report.
#include <gtest/gtest.h>

#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"

namespace {

using nsrmgrtest::NsrManagerTest;

// A and B hold resident identity cards, B's number has a wrong check digit
// (stored before numbers were checked); C is a foreigner with a permit.
class NsrDocuments : public NsrManagerTest {
protected:
    // The three persons are written to the tables before the manager is initialised, so the
    // look-ups by document in the tests find them. A failed ASSERT here keeps the test body from
    // running, so no test works with a half-ready manager.
    void SetUp() override {
        NsrManagerTest::SetUp();
        AddPerson({"A", "10", "110101199001011237", "甲"});
        // With the usual weights the first seventeen digits sum to 131, and 131 mod 11 is 10,
        // which asks for the check digit 2. The number ends in 1, so it fails the check although
        // its birth date is real.
        AddPerson({"B", "10", "110101199001021231", "乙"});
        AddPerson({"C", "208", "P1234567", "丙", 7, "840", 1});
        for (const char* id : {"A", "B", "C"}) AddRange(id, "202401", "999999");
        m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
    // The manager goes before the global services that made its parts.
    void TearDown() override {
        m.reset();
        NsrManagerTest::TearDown();
    }
    // Gives an empty reference when nobody has the document, so the tests use it both to fetch a
    // person and to prove that a number is gone from memory.
    svc::Ref<svc::INsrItem> Held(const std::string& zzlx, const std::string& zzhm) {
        svc::Ref<svc::INsrItem> t;
        m->FindNsrItem(zzlx, zzhm, t);
        return t;
    }
    // A copy of the person as a view edits it.
    svc::Ref<svc::INsrItem> Edited(const std::string& nsrid, const std::string& zzlx, const std::string& zzhm) {
        // The new item stands outside the manager's list and has just these three fields. The
        // NSRID ties it to a stored person, which is how the rules tell the person's own document
        // from somebody else's.
        auto t = m->NewNsrItem();
        t->SetNSRID(nsrid);
        t->SetZZLX(zzlx);
        t->SetZZHM(zzhm);
        return t;
    }
    svc::Ref<svc::ITaxNsrManager> m;
};

TEST_F(NsrDocuments, DocumentChangeRulesInTheirOrder) {
    // Ten Chinese characters are 20 bytes in GBK but 30 in UTF-8. That this text is accepted shows
    // the limit of 20 is measured in GBK and not on the string as it is passed in.
    const std::string tenHan = "证件证件证件证件证件", elevenHan = tenHan + "证";
    // The result is 0 for an accepted change, -1 for a refusal and 4 for a question the user may
    // answer with yes. A wrong check digit alone gives 4, but with another holder of the same
    // number it gives -1, so the duplicate rule has to win over the question.
    struct Case {
        const char* what;
        svc::Ref<svc::INsrItem> person;
        std::string zzlx, zzhm;
        int result;
        std::string message;
    } cases[] = {
        {"unknown old type", Edited("A", "77", "X1"), "208", "P1", -1, "人员[原证照类型]不正确！"},
        {"no old number", Edited("A", "10", ""), "208", "P1", -1, "人员[原证照号码]不能为空。"},
        {"unknown new type", Held("208", "P1234567"), "77", "P1", -1, "人员[新证照类型]不正确！"},
        {"no new number", Held("208", "P1234567"), "208", "", -1, "人员[新证照号码]不能为空。"},
        {"same number in other letter case", Held("208", "P1234567"), "208", "p1234567", -1,
         "人员[新证照号码]不能与[原证照号码]相同。"},
        {"20 GBK bytes", Held("208", "P1234567"), "208", tenHan, 0, ""},
        {"21 GBK bytes", Held("208", "P1234567"), "208", elevenHan, -1, "人员[新证照号码]长度不能超过20位。"},
        {"special character", Held("208", "P1234567"), "208", "P12#34", -1,
         "人员[新证照号码]不能包含特殊字符" + payerforge::GetSpecialCharsText() + "。"},
        {"wrong check digit, nobody holds it", Held("208", "P1234567"), "10", "110101199001031231", 4,
         "您录入的身份证号【110101199001031231】不符合身份证规则，请确认是否继续保存？"},
        {"wrong check digit, another person holds it", Held("10", "110101199001011237"), "10",
         "110101199001021231", -1, "满足[新证照类型]和[新证照号码]信息的人员已经存在。"},
        {"another person holds it", Held("208", "P1234567"), "10", "110101199001011237", -1,
         "满足[新证照类型]和[新证照号码]信息的人员已经存在。"},
        {"the person holds it already", Edited("C", "208", "Q999"), "208", "P1234567", 0, ""},
        {"valid new identity card", Held("208", "P1234567"), "10", "110101199001031238", 0, ""},
    };
    for (const Case& c : cases) {
        // Held may have found nobody, and the check below would then get a null pointer.
        ASSERT_TRUE(c.person) << c.what;
        // An accepted change is expected to leave an empty message. Without the clearing, the text
        // of the refusal in the case before would still be there.
        m->GetLastError()->Clear();
        EXPECT_EQ(m->CheckChangeZZLXZZHM(c.person.get(), c.zzlx, c.zzhm), c.result) << c.what;
        EXPECT_EQ(m->GetLastError()->GetErrorMsg(), c.message) << c.what;
    }
}

TEST_F(NsrDocuments, ADocumentChangeIsStoredAndLogged) {
    ASSERT_EQ(m->ChangeZZLXZZHM(Held("208", "P1234567").get(), "208", "P7654321"), 0)
        << m->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(Held("208", "P7654321"));
    EXPECT_FALSE(Held("208", "P1234567"));
    // One string checks two columns at once: the new number is stored and the update flag is set
    // with it.
    EXPECT_EQ(Scalar("SELECT ZZHM || '/' || GXBZ FROM NSRJCXXZB WHERE NSRID = 'C'"), "P7654321/1");
    EXPECT_EQ(Scalar("SELECT OLDZZHM || '>' || NEWZZHM || '@' || SDYF FROM ZZHMBHB WHERE KJYWRID = 7"),
              "P1234567>P7654321@202403");
}

TEST_F(NsrDocuments, AFailedDocumentChangeKeepsTheOldDocumentEverywhere) {
    // Without the log table the change fails while it is being written to the database. The
    // person's own table is still there, so a half-done change would show in it.
    Exec("DROP TABLE ZZHMBHB");
    EXPECT_EQ(m->ChangeZZLXZZHM(Held("208", "P1234567").get(), "208", "P7654321"), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(),
              "更新人员证照类型、号码失败，更新数据库失败。证照类型[208]，证照号码[P7654321]");
    // The look-up by the old number has to work again, so the undoing covers the person in memory
    // as well as the row read next.
    EXPECT_TRUE(Held("208", "P1234567"));
    EXPECT_EQ(Scalar("SELECT ZZHM FROM NSRJCXXZB WHERE NSRID = 'C'"), "P1234567");
}

TEST_F(NsrDocuments, AfterAReportOnlyResidentsLoseTheUpdateFlagInMemory) {
    ASSERT_EQ(m->UpdateNsrGXBZ(), 0);
    // A is a resident and loses the flag. C, the foreigner, has to keep it, so a plain reset of
    // the whole list would fail on the next line.
    EXPECT_EQ(Held("10", "110101199001011237")->GetGXBZ(), 0);
    EXPECT_EQ(Held("208", "P1234567")->GetGXBZ(), 1);
}

}  // namespace
