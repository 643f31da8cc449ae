// The cloud interfaces: which company a request binds, the store's lock,
// the management object and the small helpers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "portal/shell/cloud/tests/cloud_fixture.h"

using namespace cloud;
using cloudtest::CloudFixture;

namespace {

portal::ICorvaneCloudInf* AsFace(portal::ICloudMgntInf* mgnt) {
    void* p = nullptr;
    mgnt->QueryInterface(portal::ICorvaneCloudInf::kIID, &p);
    return static_cast<portal::ICorvaneCloudInf*>(p);
}

std::shared_ptr<basalt::IDBConnection> Conn() {
    std::string error;
    return basalt::GetDBConnection("DKDJ", error);
}

}  // namespace

class CloudService : public CloudFixture {};

TEST_F(CloudService, TheSameCompanyAndSubApplicationGiveTheSameInterface) {
    SetCloudAccount("001", "pw1");
    std::string message;
    auto* a = GetCloudInfEx("DKDJ", "", message, true);
    ASSERT_NE(a, nullptr) << message;
    auto* b = GetCloudInfEx("DKDJ", "", message, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(script_->stores, 1);
    // Another password re-configures the same store and logs in again.
    SetCloudAccount("001", "pw2");
    auto* c = GetCloudInfEx("DKDJ", "", message, true);
    EXPECT_EQ(c, a);
    EXPECT_EQ(script_->stores, 1);
    EXPECT_TRUE(Called("Unlock:91330200AAAA"));
    EXPECT_TRUE(Called("Initialize:91330200AAAA:pw2"));
}

TEST_F(CloudService, AnEmptyParameterTextBindsTheCurrentCompany) {
    std::string message;
    auto* face = GetCloudInfEx("DKDJ", "", message, false);
    ASSERT_NE(face, nullptr) << message;
    CloudRecord* rec = RecordOf(face);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->key, "91330200AAAA_DKDJ");
    EXPECT_EQ(rec->Store().Djxh(), "10013302000012345");
    EXPECT_TRUE(rec->bound);
    EXPECT_FALSE(rec->initialised);
}

TEST_F(CloudService, ACompanyTheCallerNamesIsBoundEvenWhenTheManagementObjectNamedAnother) {
    auto* mgnt = GetCloudMgntObject();
    mgnt->SetCompanyInfo("COMPANY_A", "DJXH_A", "甲", "001", "pwA",
                         [](const std::string&, const std::string&, const std::string&, const std::string&,
                            std::string&) { return Conn(); });
    std::string message;
    auto* b = GetCloudInfEx("DKDJ", "qysbh=COMPANY_B;djxh=DJXH_B;", message, false);
    ASSERT_NE(b, nullptr) << message;
    EXPECT_EQ(RecordOf(b)->Store().Nsrsbh(), "COMPANY_B");
    EXPECT_EQ(RecordOf(b)->Store().Djxh(), "DJXH_B");
    // Company A's password does not go with company B.
    EXPECT_NE(RecordOf(b)->Store().Password(), "pwA");
    // A request naming no company takes the management object's.
    auto* a = GetCloudInfEx("DKDJ", "", message, false);
    ASSERT_NE(a, nullptr) << message;
    EXPECT_NE(a, b);
    EXPECT_EQ(RecordOf(a)->Store().Nsrsbh(), "COMPANY_A");
    EXPECT_EQ(RecordOf(a)->Store().Password(), "pwA");
}

TEST_F(CloudService, APasswordInTheParameterTextIsNeverRead) {
    SetCloudAccount("001", "held");
    std::string message;
    auto* face = GetCloudInfEx("DKDJ", "Account=001;Password=typed;", message, false);
    ASSERT_NE(face, nullptr) << message;
    EXPECT_EQ(RecordOf(face)->Store().Password(), "held");
}

TEST_F(CloudService, NoCompanyKeysAnswerNoneWithTheReason) {
    company_.setStringParameter("QYSBH", "");
    company_.setStringParameter("QYDJXH", "");
    std::string message;
    EXPECT_EQ(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    EXPECT_EQ(message, "未找到有效的税号及登记序号,云功能暂未启用");
}

TEST_F(CloudService, AStoreThatCannotLogInIsHandedOutWithItsFailure) {
    script_->initError = "[88880041]密码或用户名错误";
    std::string message;
    auto* face = GetCloudInfEx("DKDJ", "", message, true);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(message, "[88880041]密码或用户名错误");
    EXPECT_FALSE(RecordOf(face)->initialised);
}

TEST_F(CloudService, ASubSystemWithoutConnectionGetsNoRecord) {
    script_->connectName = "";
    std::string message;
    EXPECT_EQ(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    EXPECT_FALSE(AnyRecordBound());
    script_->connectName = "MISSING";
    EXPECT_EQ(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    EXPECT_EQ(message, "DKDJ连接MISSING不存在！");
    EXPECT_FALSE(AnyRecordBound());
}

TEST_F(CloudService, WithoutAVersionStoreNothingIsBoundAndTheCallerIsTold) {
    SetCloudVersionStoreFactory(nullptr);
    std::string message;
    EXPECT_EQ(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    EXPECT_FALSE(message.empty());
}

TEST_F(CloudService, LockAndUnlockAskTheStore) {
    std::string message;
    auto* face = GetCloudInfEx("DKDJ", "", message, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Lock(true, message), 1);
    EXPECT_TRUE(Called("Lock:1:91330200AAAA"));
    script_->lockAnswer = 2;
    script_->lockWhy = "[88880045]当前企业正通过其它环境备份数据";
    message.clear();
    EXPECT_EQ(face->Lock(false, message), 2);
    EXPECT_EQ(message, "锁定失败：[88880045]当前企业正通过其它环境备份数据");
    script_->lockAnswer = 0;
    EXPECT_EQ(face->Lock(false, message), 0);
    message.clear();
    EXPECT_EQ(face->Unlock(0, message), 1);
    script_->unlockOk = false;
    EXPECT_EQ(face->Unlock(0, message), 0);
    EXPECT_EQ(message, "解锁失败：[88000002]解锁被拒绝");
}

TEST_F(CloudService, TheManagementObjectRefusesStoreOperationsAndChecksItsInput) {
    auto* mgnt = GetCloudMgntObject();
    EXPECT_EQ(mgnt, GetCloudMgntObject());
    auto* asFace = AsFace(mgnt);
    ASSERT_NE(asFace, nullptr);
    std::string message;
    try {
        asFace->Lock(false, message);
        FAIL() << "the management object locked";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "当前为主管理接口，不支持当前Lock调用");
    }
    auto conn = [](const std::string&, const std::string&, const std::string&, const std::string&, std::string&) {
        return Conn();
    };
    try {
        mgnt->SetCompanyInfo(" ", "", "", "", "", conn);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "纳税人识别号不能为空!");
    }
    try {
        mgnt->SetCompanyInfo("X", "", "", "", "", nullptr);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "onGetDBEvent不能为空!");
    }
}

TEST_F(CloudService, ReleasingEveryReferenceLeavesTheInterfaceAlive) {
    std::string message;
    auto* face = GetCloudInfEx("DKDJ", "", message, false);
    ASSERT_NE(face, nullptr);
    for (int i = 0; i < 20; ++i) face->AddRef();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(face->Release(), 1);
    face->GetActive();
    EXPECT_EQ(RecordOf(face)->Interface(), face);
}

TEST_F(CloudService, FirstActiveRecordAndInvalidation) {
    std::string message;
    ASSERT_NE(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    ASSERT_NE(GetCloudInfEx("ZZZZ", "", message, false), nullptr);
    std::vector<CloudRecord*> list;
    EXPECT_TRUE(CollectActiveRecords(list, message, false));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(Called("Link:DKDJ->ZZZZ"));
    EXPECT_TRUE(Called("Link:ZZZZ->DKDJ"));
    InvalidateAllRecords();
    EXPECT_FALSE(AnyRecordBound());
    EXPECT_EQ(GetFirstActiveRecord(true, message), nullptr);
    EXPECT_EQ(message, "当前用户云备份未生效！");
    company_.setStringParameter("QYDJXH", "91330200AAAA");
    EXPECT_EQ(GetFirstActiveRecord(true, message), nullptr);
    EXPECT_EQ(message, "请先进入子系统下载基本信息后再试！");
}

TEST_F(CloudService, TheSettingsPageTakesTheRegistrationNumberOfTheCompanysInitialisedRecord) {
    EXPECT_EQ(SettingsPageDjxh(), "10013302000012345");
    // The company does not know its number yet: a bound record not yet
    // initialised gives none, and asking does not log it in.
    company_.setStringParameter("QYDJXH", "");
    std::string message;
    auto* face = GetCloudInfFor("DKDJ", {"91330200AAAA", "DJXH_STORE", "宁波甲公司", "001", "pw"}, message, false);
    ASSERT_NE(face, nullptr) << message;
    EXPECT_EQ(SettingsPageDjxh(), "");
    EXPECT_FALSE(RecordOf(face)->initialised);
    RecordOf(face)->initialised = true;
    EXPECT_EQ(SettingsPageDjxh(), "DJXH_STORE");
    // Another company's record gives nothing.
    company_.setStringParameter("QYSBH", "91330200BBBB");
    EXPECT_EQ(SettingsPageDjxh(), "");
}

TEST(CloudKeys, AreaCodesAreCutToTheCloudsRegions) {
    struct Case {
        const char* area;
        const char* cloud;
    } cases[] = {{"330201", "3302"}, {"330101", "33"}, {"21", "21"}, {"4403", "4403"}, {"", "00"}};
    for (auto& c : cases) EXPECT_EQ(CloudAreaCodeOf(c.area), c.cloud) << c.area;
}

TEST(CloudKeys, ErrorClassesOfStoreMessages) {
    struct Case {
        const char* message;
        int cls;
    } cases[] = {{"[88880041]x", 4},         {"[88880006]a[88880041]b", 3}, {"用户不存在", 3},
                 {"[88880042]", 5},          {"短信验证码错误", 5},          {"网络不通", 2},
                 {"密码或用户名错误", 4},     {"纳税人识别号对应的用户ID不存在", 3}};
    for (auto& c : cases) EXPECT_EQ(ClassifyCloudError(c.message), c.cls) << c.message;
}

TEST(CloudKeys, GroupLinesParseIntoRecords) {
    auto* face = AsFace(GetCloudMgntObject());
    std::vector<portal::TCldGroupdInfo> records;
    face->ParseGroupInfos({" 202601 | 2026-02-01 10:00 | 3 | x ", "", "full|t"}, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].period, "202601");
    EXPECT_EQ(records[0].backupTime, "2026-02-01 10:00");
    EXPECT_EQ(records[0].version, 3);
    EXPECT_EQ(records[0].fourth, "x");
    EXPECT_EQ(records[1].period, "full");
    EXPECT_EQ(records[1].version, 0);
    EXPECT_EQ(records[1].fourth, "");
    ResetCloudMgntObjectForTests();
}

TEST(CloudKeys, OperationLogCollectsEntries) {
    TCloudOptLog log;
    EXPECT_EQ(log.GetDictOPtLogs(), "");
    log.AddDictOptLog("", "202601", "Backup");
    log.AddDictOptLog("DKDJ", "full", "Restore");
    auto j = nlohmann::json::parse(log.GetDictOPtLogs());
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["subSys"], "All");
    EXPECT_EQ(j[1]["operate"], "Restore");
    log.Clear();
    EXPECT_EQ(log.GetDictOPtLogs(), "");
}

TEST_F(CloudService, ACommittedSaveBecomesAModificationRecordOfTheBoundStore) {
    EXPECT_FALSE(RecordTableChange("DKDJ", "SBZB", "10013", "91330200AAAA", "SDYF", "202611"));
    std::string message;
    ASSERT_NE(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    EXPECT_TRUE(RecordTableChange("DKDJ", "SBZB", "10013", "91330200AAAA", "SDYF", "202611"));
    EXPECT_TRUE(RecordTableChange("DKDJ", "NSRXX", "10013", "91330200AAAA", "", "FULL"));
    EXPECT_TRUE(Called("AppendModifyRecord:SBZB:10013:202611"));
    EXPECT_TRUE(Called("AppendModifyRecord:NSRXX:10013:"));
    // Another sub-application's saves are not this store's.
    EXPECT_FALSE(RecordTableChange("ZZZZ", "SBZB", "10013", "91330200AAAA", "SDYF", "202611"));
    InvalidateAllRecords();
    EXPECT_FALSE(RecordTableChange("DKDJ", "SBZB", "10013", "91330200AAAA", "SDYF", "202612"));
}

TEST_F(CloudService, TheManagementObjectsConnectionsServeOnlyTheCompanyItWasHanded) {
    GetCloudMgntObject();  // handed nothing yet
    std::string message;
    EXPECT_NE(GetCloudInfEx("DKDJ", "", message, false), nullptr) << message;
    int asked = 0;
    GetCloudMgntObject()->SetCompanyInfo("COMPANY_A", "DJXH_A", "甲", "001", "pwA",
                                         [&](const std::string& qysbh, const std::string&, const std::string& code,
                                             const std::string&, std::string&) {
                                             ++asked;
                                             EXPECT_EQ(qysbh, "COMPANY_A");
                                             EXPECT_EQ(code, "DKDJ");
                                             return Conn();
                                         });
    EXPECT_NE(GetCloudInfEx("DKDJ", "", message, false), nullptr) << message;
    EXPECT_EQ(asked, 1);
    EXPECT_NE(GetCloudInfEx("DKDJ", "qysbh=COMPANY_B;", message, false), nullptr) << message;
    EXPECT_EQ(asked, 1);
}
