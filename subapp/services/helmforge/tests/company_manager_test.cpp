// The withholding company manager reached by its GUID through the service
// library: registration from the JSON services into both company tables,
// duplicate numbers, saves, deregistration and revival, the assessed
// information of J042, login by each start source with scripted views, and
// the portal's company list kept in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "contracts/services/czy_manager.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/helmforge/tests/company_fixture.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "platform/winsys/log.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/null_tax_nsr_manager.h"

namespace companytest {
namespace {

using CompanyRegistration = CompanyFixture;
using CompanySave = CompanyFixture;
using CompanyLogin = CompanyFixture;
using AssessedInfo = CompanyFixture;
using PortalReaction = CompanyFixture;

TEST_F(CompanyRegistration, ByCodeWritesBothTablesFirstIdZeroThenOneAndTheBusinessLog) {
    // Ids start at 0 in an empty table and the next company gets the following one, so 0 is a
    // valid id and must not be read as "no company".
    auto first = RegisterByCode("91440300AAAA0001", "甲公司", "10114403000001");
    ASSERT_TRUE(first) << Manager()->GetLastError()->GetErrorMsg();
    auto second = RegisterByCode("91440300BBBB0002", "乙公司", "10114403000002");
    ASSERT_TRUE(second) << Manager()->GetLastError()->GetErrorMsg();

    EXPECT_EQ(first->GetKJYWRID(), 0);
    EXPECT_EQ(second->GetKJYWRID(), 1);
    // KJYWRXXBMFB is keyed by the company id and carries the validity flag YXBZ.
    EXPECT_EQ(Rows("SELECT KJYWRID, KJYWRBM, YXBZ FROM KJYWRXXBMFB ORDER BY KJYWRID"),
              (std::vector<std::vector<std::string>>{{"0", "91440300AAAA0001", "1"}, {"1", "91440300BBBB0002", "1"}}));
    // KJYWRXXB holds the company's details. NSRSBH repeats the number the company was registered
    // with.
    EXPECT_EQ(Rows("SELECT KJYWRBM, KJYWRMC, NSRSBH, DJXH, SBMS FROM KJYWRXXB ORDER BY KJYWRID"),
              (std::vector<std::vector<std::string>>{{"91440300AAAA0001", "甲公司", "91440300AAAA0001", "10114403000001", "1"},
                                                     {"91440300BBBB0002", "乙公司", "91440300BBBB0002", "10114403000002", "1"}}));
    // The whole log text is bound as one parameter, so each bracketed value has to match. A count
    // of 1 also shows that the entry was written only once.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RZB WHERE CZNR = ?",
                     {"新增企业：ID【0】，税号【91440300AAAA0001】，名称【甲公司】，注册方式【1】，登记序号【10114403000001】"}),
              "1");
    // The request the tax service received.
    auto sent = server_.JsonRequests(PathOf("J034"));
    // One request for each registration; the first is examined.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].body.find(R"("nsrsbh":"91440300AAAA0001")"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find(R"("hqkzxx":"Y")"), std::string::npos) << sent[0].body;
    // The manager's list holds both, one object per company.
    svc::Ref<svc::IItems> all;
    Manager()->GetAllCompanies(all);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetCount(), 2);
}

TEST_F(CompanyRegistration, SecondRegistrationOfTheSameNumberIsRefusedUnlessFiledByDepartment) {
    // A second registration needs both the flag fbmsbbabz=1 from the service's answer and a run
    // mode other than "93". The first two cases each miss one of the two conditions, the third
    // meets both.
    struct Case {
        int fbmsbbabz;
        std::string runMode;
        bool allowed;
    } cases[] = {{0, "", false}, {1, "93", false}, {1, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("FBMSBBABZ " + std::to_string(c.fbmsbbabz) + ", run mode '" + c.runMode + "'");
        // The framework has already run SetUp once. Starting again gives each case an empty
        // database, so ids and row counts begin from zero.
        TearDown();
        SetUp();
        // This must follow SetUp, which sets the run mode back to empty.
        Answer("GetRunMode", c.runMode);
        // The server outlives the round, so old requests are dropped to make the request count
        // below belong to this case alone.
        server_.ClearRequests();
        std::string kzxx = R"({"fbmsbbabz":")" + std::to_string(c.fbmsbbabz) + R"("})";
        QueueCompanies("J034", {Qyxx("91440300CCCC0003", "丙公司", "10114403000003", kzxx)});
        auto info = Manager()->NewRegisteInfo();
        info->SetKJYWRBM("91440300CCCC0003");
        svc::Ref<svc::IKjywrInfo> company;
        // The first registration succeeds in all three cases and stores the flag that the second
        // one is judged by.
        Manager()->RegisteCompany(info.get(), nullptr, company);
        ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();

        // The same number again, a department of another registration number
        // (a refused request never reaches the service, so none is queued).
        if (c.allowed) QueueCompanies("J034", {Qyxx("91440300CCCC0003", "丙公司分部", "10114403000099", kzxx)});
        svc::Ref<svc::IKjywrInfo> again;
        Manager()->RegisteCompany(info.get(), nullptr, again);
        if (c.allowed) {
            ASSERT_TRUE(again) << Manager()->GetLastError()->GetErrorMsg();
            EXPECT_EQ(again->GetKJYWRID(), 1);
            // The department gets a row and id of its own in KJYWRXXBMFB, while both share the one
            // row of their number in KJYWRXXB.
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE KJYWRBM = '91440300CCCC0003'"), "2");
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXB"), "1");
        } else {
            EXPECT_FALSE(again);
            EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "纳税人识别号【91440300CCCC0003】已存在，请勿重复注册。");
            // Only the first registration is stored.
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXBMFB"), "1");
            // Refused before anything was asked of the tax service.
            EXPECT_EQ(server_.JsonRequests(PathOf("J034")).size(), 1u);
        }
    }
}

TEST_F(CompanyRegistration, AnswerWithSeveralCompaniesNeedsThePickerAndTakesItsChoice) {
    // Two companies in the answer and no picker set: the manager can't decide, so the registration
    // fails with a general message.
    QueueCompanies("J036", {Qyxx("91440300DDDD0004", "丁一", "10114403000004"), Qyxx("91440300EEEE0005", "丁二", "10114403000005")});
    auto info = Manager()->NewRegisteInfo();
    // Type 2 registers with a tax-service account. The user name travels in the start parameter
    // and the request goes to J036.
    info->SetRegisteType(2);
    info->SetStartParam("clerk");
    info->SetPassword("S3cret-pw!");
    svc::Ref<svc::IKjywrInfo> company;
    Manager()->RegisteCompany(info.get(), nullptr, company);
    EXPECT_FALSE(company);
    EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "系统错误，请联系服务提供商。");

    ScriptedViews views;
    // Index 1 is the second company, so the check on its number fails if the first one is simply
    // taken.
    views.pickIndex = 1;
    Manager()->SetCompanyPicker(&views);
    // The failed attempt used up the first answer, so the same one is queued again.
    QueueCompanies("J036", {Qyxx("91440300DDDD0004", "丁一", "10114403000004"), Qyxx("91440300EEEE0005", "丁二", "10114403000005")});
    Manager()->RegisteCompany(info.get(), nullptr, company);
    ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(company->GetKJYWRBM(), "91440300EEEE0005");
    EXPECT_EQ(views.picked, 1);
    // The picker lives on this function's stack and the manager lives on until TearDown, so it is
    // detached here.
    Manager()->SetCompanyPicker(nullptr);

    // The account password goes to the service in the body and nowhere into the logs.
    auto sent = server_.JsonRequests(PathOf("J036"));
    // The attempt without a picker had also reached the service; it failed only when the answer
    // was evaluated.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].body.find(R"("password":"S3cret-pw!")"), std::string::npos);
    // Walks the whole installation copy and reads each regular file except modules and databases,
    // so a log file added later is covered without a change here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".so" || entry.path().extension() == ".db") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("S3cret-pw!"), std::string::npos) << entry.path();
    }
}

TEST_F(CompanyRegistration, DeregisteredCompanyIsRevivedWithItsIdAndInstance) {
    auto company = RegisterByCode("91440300FFFF0006", "戊公司", "10114403000006");
    ASSERT_TRUE(company);
    // Deregistration keeps the row and the object and only clears YXBZ in both. This is what makes
    // the revival below possible.
    ASSERT_TRUE(Manager()->UnRegisteCompany(company.get())) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_FALSE(company->GetYXBZ());
    EXPECT_EQ(Scalar("SELECT YXBZ FROM KJYWRXXBMFB WHERE KJYWRID = 0"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RZB WHERE CZNR LIKE '注销企业：ID【0】%'"), "1");

    auto revived = RegisterByCode("91440300FFFF0006", "戊公司新名", "10114403000006");
    ASSERT_TRUE(revived) << Manager()->GetLastError()->GetErrorMsg();
    // GetObject compares the objects behind the two interface pointers: the revived company is the
    // very instance the test already holds, not a new one with equal values.
    EXPECT_EQ(revived->GetObject(), company->GetObject());
    EXPECT_EQ(revived->GetKJYWRID(), 0);
    EXPECT_TRUE(revived->GetYXBZ());
    // One row in total: the old id 0 is used again instead of a second row with id 1.
    EXPECT_EQ(Rows("SELECT KJYWRID, YXBZ FROM KJYWRXXBMFB"), (std::vector<std::vector<std::string>>{{"0", "1"}}));
    EXPECT_EQ(Scalar("SELECT KJYWRMC FROM KJYWRXXB"), "戊公司新名");
    // A revival is logged as an update and not as a new company. The entry names the old id and
    // the old validity, False, before the new values.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RZB WHERE CZNR LIKE '更新企业：原ID【0】%有效性【False】；ID【0】%'"), "1");
}

TEST_F(CompanyRegistration, RequestsThatCannotBeSentAreRefusedWithTheirReason) {
    // Each type requires its own field: 0 the number, 1 the start parameter, 2 the user name and
    // then the password, 3 the password. The two rows of type 2 fix the order of those checks, and
    // the last row has a number so that only the password is missing.
    struct Case {
        int type;
        std::string code, startParam, password, message;
    } cases[] = {
        {0, "", "", "", "扣缴义务人编码不能为空。"},
        {1, "", "", "", "启动参数不能为空。"},
        {2, "", "", "", "网税系统用户名不能为空。"},
        {2, "", "clerk", "", "网税系统用户密码不能为空。"},
        {3, "914403001", "", "", "申报密码不能为空。"},
    };
    for (const auto& c : cases) {
        auto info = Manager()->NewRegisteInfo();
        info->SetRegisteType(c.type);
        info->SetKJYWRBM(c.code);
        info->SetStartParam(c.startParam);
        info->SetPassword(c.password);
        svc::Ref<svc::IKjywrInfo> company;
        Manager()->RegisteCompany(info.get(), nullptr, company);
        EXPECT_FALSE(company);
        EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), c.message) << "type " << c.type;
    }
    // All five were refused before sending, so the server saw no request of any kind. No answers
    // were queued for them either.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CompanySave, ParameterValuesAreStoredWholeAndBound) {
    auto company = RegisterByCode("91440300GGGG0007", "己公司", "10114403000007");
    ASSERT_TRUE(company);
    // The parameters are name=value pairs separated by semicolons. Spaces must not cut a value
    // short, and the apostrophe would end an SQL literal if the value were pasted into the
    // statement instead of bound.
    ASSERT_EQ(Manager()->SaveCompany(company.get(), "BZ=第一 第二 第三;KJYWRMC=O'Brien 公司;LXDH=020-1234"), 0)
        << Manager()->GetLastError()->GetErrorMsg();
    // One call writes to both tables: BZ goes to KJYWRXXBMFB, the name and the telephone to
    // KJYWRXXB, where LXDH is stored in column DH.
    EXPECT_EQ(Scalar("SELECT BZ FROM KJYWRXXBMFB WHERE KJYWRID = 0"), "第一 第二 第三");
    EXPECT_EQ(Scalar("SELECT KJYWRMC FROM KJYWRXXB"), "O'Brien 公司");
    EXPECT_EQ(Scalar("SELECT DH FROM KJYWRXXB"), "020-1234");
    // The object in memory takes the new values too, without being loaded again.
    EXPECT_EQ(company->GetBZ(), "第一 第二 第三");
    EXPECT_EQ(company->GetKJYWRMC(), "O'Brien 公司");
}

TEST_F(CompanySave, ChangedNumberWithTheSameRegistrationNumberRewritesTheStoredRow) {
    auto company = RegisterByCode("91440300HHHH0008", "庚公司", "10114403000008");
    ASSERT_TRUE(company);
    // DJXH stays the same, so this is the same taxpayer under a new number. The existing row must
    // be rewritten; inserting by number would leave two rows.
    ASSERT_EQ(Manager()->SaveCompany(company.get(), "KJYWRBM=91440300HHHH0009"), 0)
        << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Rows("SELECT KJYWRBM, DJXH FROM KJYWRXXB"),
              (std::vector<std::vector<std::string>>{{"91440300HHHH0009", "10114403000008"}}));
    // The number is also kept in KJYWRXXBMFB and has to change there together with the other
    // table.
    EXPECT_EQ(Scalar("SELECT KJYWRBM FROM KJYWRXXBMFB WHERE KJYWRID = 0"), "91440300HHHH0009");
}

TEST_F(CompanySave, CompaniesNotOfTheManagerAreRefused) {
    // This object comes from the global variables and not from the manager, which accepts only
    // companies of its own list. Each operation refuses it with a message of its own.
    auto stranger = globalvars::GetGlobalVars()->NewKjywrInfo();
    stranger->SetKJYWRBM("91440300XXXX0000");
    EXPECT_EQ(Manager()->SaveCompany(stranger.get(), "BZ=x"), -1);
    EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "无效的扣缴义务人，保存失败。");
    EXPECT_FALSE(Manager()->Login(stranger.get(), nullptr));
    EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "指定纳税人信息不存在。");
    EXPECT_FALSE(Manager()->UnRegisteCompany(stranger.get()));
    EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "无效的扣缴义务人信息。");
    // The refused save must not have created a row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXB"), "0");
}

TEST_F(AssessedInfo, RuleFilesFillOneRowPerCompanyAndTypeOmittedTypesStayAndDictionariesServeThem) {
    auto company = RegisterByCode("91440300JJJJ0010", "辛公司", "10114403000010");
    ASSERT_TRUE(company);
    ASSERT_EQ(company->GetKJYWRID(), 0);
    const std::string xl1 = R"({"md5":"m-xl-1","gzLb":[{"dm":"10","mc":"研究生","xybz":"Y"}]})";
    const std::string zy1 = R"({"md5":"m-zy-1","zyLb":[]})";
    // The answer carries two rule files, xlGz and zyxxGz. Each is stored as a row of its own under
    // the company's id with its md5 beside it.
    QueueHdxx(Qyxx("91440300JJJJ0010", "辛公司", "10114403000010"), R"({"xlGz":)" + xl1 + R"(,"zyxxGz":)" + zy1 + "}");
    ASSERT_EQ(Manager()->UpdateCompanyInfo(company.get(), "", nullptr), 0) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Rows("SELECT LXID, MD5BM FROM PZB_NEW WHERE KJYWRID = 0 ORDER BY LXID"),
              (std::vector<std::vector<std::string>>{{"xlGz", "m-xl-1"}, {"zyxxGz", "m-zy-1"}}));
    auto sent = server_.JsonRequests(PathOf("J042"));
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    // Nothing is stored yet, so the first request names no rule files.
    EXPECT_EQ(body["gzwjLb"], nlohmann::json::array());
    EXPECT_EQ(body["djxh"], "10114403000010");
    EXPECT_EQ(body["hqkzxx"], "Y");
    // The education dictionary reads the company's rows.
    static svc::ICodeDictService* dictCache = nullptr;
    auto dicts = svcbase::GetService(dictCache, "创建代码字典服务接口失败！");
    auto education = dicts->GetXELICodeDict();
    ASSERT_TRUE(education);
    EXPECT_EQ(education->CodeToName("10"), "研究生");

    // A later answer brings a new education list only.
    Exec("UPDATE KJYWRXXB SET GXSJ = '2020-01-01 00:00:00'");
    // The update is skipped when GXSJ says today. The time is set back in the table above and in
    // the object here, so that the next call really asks.
    company->SetGXSJ(0);
    const std::string xl2 = R"({"md5":"m-xl-2","gzLb":[{"dm":"20","mc":"大学本科","xybz":"Y"}]})";
    // zyxxGz is left out this time. An omitted type counts as unchanged and must not be deleted,
    // so its row still shows m-zy-1 below.
    QueueHdxx(Qyxx("91440300JJJJ0010", "辛公司", "10114403000010"), R"({"xlGz":)" + xl2 + "}");
    ASSERT_EQ(Manager()->UpdateCompanyInfo(company.get(), "", nullptr), 0) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Rows("SELECT LXID, MD5BM FROM PZB_NEW WHERE KJYWRID = 0 ORDER BY LXID"),
              (std::vector<std::vector<std::string>>{{"xlGz", "m-xl-2"}, {"zyxxGz", "m-zy-1"}}));
    // Both sides are parsed before comparing, so key order and spacing in the stored text don't
    // matter.
    EXPECT_EQ(nlohmann::json::parse(Scalar("SELECT GZXX FROM PZB_NEW WHERE KJYWRID = 0 AND LXID = 'xlGz'")),
              nlohmann::json::parse(xl2));
    sent = server_.JsonRequests(PathOf("J042"));
    ASSERT_EQ(sent.size(), 2u);
    // The second request lists both stored types with their md5 values. The md5 for xlGz is still
    // m-xl-1, since the list is built before the new answer arrives.
    auto list = nlohmann::json::parse(sent[1].body)["gzwjLb"];
    EXPECT_EQ(list.size(), 2u);
    // Searched for rather than compared by position, because the order of the list isn't part of
    // the contract.
    EXPECT_NE(std::find(list.begin(), list.end(), nlohmann::json{{"name", "xlGz"}, {"md5", "m-xl-1"}}), list.end())
        << list.dump();
    // The dictionary object fetched before the update serves the new rows. Code 20 is found, and
    // code 10, which is no longer in the list, gives an empty name.
    EXPECT_EQ(education->CodeToName("20"), "大学本科");
    EXPECT_EQ(education->CodeToName("10"), "");
}

TEST_F(AssessedInfo, AnUpdateTheSameDayAsksNothingAndAFailedDownloadKeepsTheStoredRules) {
    auto company = RegisterByCode("91440300KKKK0011", "壬公司", "10114403000011");
    ASSERT_TRUE(company);
    // Only one answer is queued for the two updates that follow. The second must succeed without a
    // request, as the first has set the update time to today.
    QueueHdxx(Qyxx("91440300KKKK0011", "壬公司", "10114403000011"), R"({"xlGz":{"md5":"a","gzLb":[]}})");
    ASSERT_EQ(Manager()->UpdateCompanyInfo(company.get(), "", nullptr), 0) << Manager()->GetLastError()->GetErrorMsg();
    // Updated today: no second request.
    ASSERT_EQ(Manager()->UpdateCompanyInfo(company.get(), "", nullptr), 0) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(server_.JsonRequests(PathOf("J042")).size(), 1u);

    // A failing download: the result is -1, the stored company and rule
    // files stay as they were.
    const std::string stored = Scalar("SELECT GXSJ FROM KJYWRXXB");
    // Without this the call would end early as already updated today, and the failure would not be
    // reached.
    company->SetGXSJ(0);
    // An unsaved change in memory: if the failed update stored the company anyway, this name would
    // show up in the table.
    company->SetKJYWRMC("壬公司（未保存）");
    server_.QueueJson(PathOf("J042"), {taxfake::Fault::Status500, ""});
    EXPECT_EQ(Manager()->UpdateCompanyInfo(company.get(), "", nullptr), -1);
    EXPECT_EQ(Scalar("SELECT MD5BM FROM PZB_NEW WHERE KJYWRID = 0"), "a");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXB"), "1");
    // Name and update time are compared as one text, so both have to be unchanged.
    EXPECT_EQ(Scalar("SELECT KJYWRMC || '/' || GXSJ FROM KJYWRXXB"), "壬公司/" + stored);
}

// A company change (the declaration mode, the tax-handling information) is
// stored only when every step of it succeeded: when the portal cannot take
// the company as its current one, the stored row and the manager's company
// stay as they were; once the portal follows, the change is stored.
TEST_F(CompanySave, AChangeThePortalCannotFollowIsNotStored) {
    auto company = RegisterByCode("91440300MMMM0030", "亥公司", "10114403000030");
    ASSERT_TRUE(company);
    QueueHdxx(Qyxx("91440300MMMM0030", "亥公司", "10114403000030"));
    // The login makes the company the portal's current one. The failing steps below come into play
    // because the updated company is the one entered.
    ASSERT_TRUE(Manager()->Login(company.get(), nullptr)) << Manager()->GetLastError()->GetErrorMsg();
    // The company entered is an object apart from the one in the manager's list: below, agent has
    // mode 0 while the manager's company still has 1.
    auto agent = globalvars::GetKjywrInfo();
    ASSERT_EQ(agent->GetSBMS(), 1);
    const std::string mode = "SELECT SBMS FROM KJYWRXXBMFB WHERE KJYWRID = " + std::to_string(agent->GetKJYWRID());
    ASSERT_EQ(Scalar(mode), "1");

    // Each case makes one step of the portal fail with that step's own failure value, -1 for the
    // switch and 0 for the two writes. The message tells which step stopped the update.
    struct Case {
        const char* step;
        const char* answer;
        const char* told;
    } failing[] = {{"SwitchCompanyContext", "-1", "切换企业失败。"},
                   {"WriteCompanyBaseData", "0", "回写企业信息失败！"},
                   {"WriteCompanyTaxOfficeData", "0", "回写地税信息失败！"}};
    for (const auto& c : failing) {
        SCOPED_TRACE(c.step);
        Answer(c.step, c.answer);
        // The download itself succeeds in each case and uses up one answer, so the update gets as
        // far as the portal steps.
        QueueHdxx(Qyxx("91440300MMMM0030", "亥公司", "10114403000030"));
        agent->SetSBMS(0);   // "介质申报", as the mode page sets it
        // Clears the update time, or the update would be taken as done today.
        agent->SetGXSJ(0);
        EXPECT_EQ(Manager()->UpdateCompanyInfo(agent.get(), "", nullptr), -1);
        EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), c.told);
        EXPECT_EQ(Scalar(mode), "1") << "the stored mode stays";
        svc::Ref<svc::IItems> all;
        Manager()->GetAllCompanies(all);
        ASSERT_TRUE(all && all->GetCount() == 1);
        // Read again from the manager's list, since agent itself still carries the changed mode.
        EXPECT_EQ(svc::QueryIntf<svc::IKjywrInfo>(all->GetItem(0))->GetSBMS(), 1) << "the manager's company stays";
        // The step succeeds again from here, so the next case fails at its own step and not at
        // this one. Mode 1 is put back for the same reason.
        platform_->ClearAnswer(c.step);
        agent->SetSBMS(1);
    }
    // The same change once more with nothing failing. It shows that the earlier refusals came from
    // the portal steps and left nothing behind that blocks a later update.
    QueueHdxx(Qyxx("91440300MMMM0030", "亥公司", "10114403000030"));
    agent->SetSBMS(0);
    agent->SetGXSJ(0);
    ASSERT_EQ(Manager()->UpdateCompanyInfo(agent.get(), "", nullptr), 0) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar(mode), "0");
    // The portal was asked to switch to this very number.
    EXPECT_FALSE(CallsNamed("SwitchCompanyContext|91440300MMMM0030").empty());
}

TEST_F(CompanyLogin, EachStartSourceLogsInWithoutTheOperatorLoginAndThePortalFollows) {
    // The source follows from the parameters: none means a stored company, a ticket with a
    // taxpayer number registers through J034, and a ticket alone in area 1100 goes to J035.
    struct Case {
        const char* source;
        std::string area, ticket, nsrsbh;
        bool registered;   // the company is in the database before the start
        const char* service;
    } cases[] = {
        {"shortcut", "4400", "", "", true, nullptr},
        {"taxpayer number", "4400", "TK-1", "91440300LLLL0013", false, "J034"},
        {"ticket", "1100", "TK-2", "", false, "J035"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TearDown();
        SetUp();
        // SetUp has answered 4400; the case's own area replaces it before anything is registered.
        Answer("GetCurrentXZQHDM", c.area);
        if (!c.ticket.empty()) Answer("GetStartParam:ticket", c.ticket);
        if (!c.nsrsbh.empty()) Answer("GetStartParam:nsrsbh", c.nsrsbh);
        // RegisterByCode queues and uses its own J034 answer, so none is left over for the start
        // itself.
        if (c.registered) ASSERT_TRUE(RegisterByCode("91440300LLLL0013", "癸公司", "10114403000013"));
        if (c.service) QueueCompanies(c.service, {Qyxx("91440300LLLL0013", "癸公司", "10114403000013")});
        // Entering the company asks for its assessed information, in each of the three cases.
        QueueHdxx(Qyxx("91440300LLLL0013", "癸公司", "10114403000013"));
        ScriptedViews views;
        Manager()->SetLoginView(&views);
        Manager()->SetRegisteView(&views);
        Manager()->SetMutilSelector(&views);
        // The marker tells a callback that was not called from one called with an empty text,
        // which is what a plain login delivers.
        std::string logined = "<not called>";
        Manager()->SetOnLogined([&](std::string& text) { logined = text; });

        ASSERT_TRUE(Manager()->SystemLogin(nullptr)) << Manager()->GetLastError()->GetErrorMsg();
        EXPECT_EQ(views.loginShown, 0);   // operator login is off
        EXPECT_EQ(views.guided, 0);
        EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91440300LLLL0013");
        // Exactly one valid company, whether it was stored before the start or registered by it.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE YXBZ = 1"), "1");
        EXPECT_EQ(PortalCodes(), std::vector<std::string>{"91440300LLLL0013"});
        EXPECT_EQ(logined, "");
        if (c.service && std::string(c.service) == "J035") {
            auto sent = server_.JsonRequests(PathOf("J035"));
            // Only the last case uses J035, so the requests kept from earlier rounds don't add to
            // this count.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(nlohmann::json::parse(sent[0].body)["ticket"], "TK-2");
        }
        EXPECT_TRUE(exitCodes_.empty());
        // The views end with this round of the loop while the manager lives until the next
        // TearDown, so they are detached first.
        Manager()->SetLoginView(nullptr);
        Manager()->SetRegisteView(nullptr);
        Manager()->SetMutilSelector(nullptr);
    }
}

// With the filer's login password switched on, every start asks for it
// before a company is entered, whatever started the sub-application (a
// shortcut, the portal, another program with a taxpayer number): a declined
// password enters nothing and leaves nothing to tell. A company entered
// later from the company list asks again.
TEST_F(CompanyLogin, WithTheLoginPasswordOnEveryStartAndEveryLaterCompanyAsksForIt) {
    // Three ways of starting, each with an accepted and a declined password. The portal start is
    // marked by IsLogInByLedgerdock=1, the start from another program by the ticket and number
    // parameters.
    struct Case {
        const char* source;
        const char* ledgerdock;
        std::string ticket;
        bool answer;
    } cases[] = {
        {"shortcut", "0", "", true},   {"shortcut", "0", "", false},
        {"portal", "1", "", true},     {"portal", "1", "", false},
        {"taxpayer number", "0", "TK-1", true}, {"taxpayer number", "0", "TK-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + (c.answer ? ", right password" : ", declined"));
        TearDown();
        SetUp();
        auto app = globalvars::GetSubAppInfo();
        app->ReadSysConfig("SysConfig", "IsLogInByLedgerdock", "0");   // makes the store on first use
        app->WriteSysConfig("SysConfig", "IsLogInByLedgerdock", c.ledgerdock);
        Answer("GetCurrentCompanyCode", "91440300LLLL0013");
        Answer("GetCurrentCompanyName", "癸公司");
        if (!c.ticket.empty()) {
            Answer("GetStartParam:ticket", c.ticket);
            Answer("GetStartParam:nsrsbh", "91440300LLLL0013");
        }
        // Both companies are registered before the password is switched on, so the prompts counted
        // later belong to the logins only.
        auto first = RegisterByCode("91440300LLLL0013", "癸公司", "10114403000013");
        auto second = RegisterByCode("91440300MMMM0019", "巳公司", "10114403000019");
        ASSERT_TRUE(first && second);
        // The factory clears the cache it was handed when it goes (the next
        // case's TearDown, and the last one after this body): it outlives both.
        static svc::ICZYManager* cache = nullptr;
        auto filer = svcbase::GetService(cache, "创建操作员管理接口失败！");
        ASSERT_TRUE(filer);
        // Switches the login password on. Without it ShowLogin isn't called, as the test of the
        // start sources shows.
        filer->SetSFQY(true);
        QueueHdxx(Qyxx("91440300LLLL0013", "癸公司", "10114403000013"));
        ScriptedViews views;
        views.loginAnswer = c.answer;
        Manager()->SetLoginView(&views);
        Manager()->SetMutilSelector(&views);

        // Requests of earlier cases are still recorded, so a declined login is compared with this
        // count and not with zero.
        const size_t asked = server_.JsonRequests(PathOf("J042")).size();
        const bool loggedIn = Manager()->SystemLogin(nullptr);
        EXPECT_EQ(views.loginShown, 1) << "the start asks once";
        if (!c.answer) {
            EXPECT_FALSE(loggedIn);
            // A declined password is the operator's decision and not an error, so SystemLogin
            // fails with an empty message.
            EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "");
            EXPECT_EQ(server_.JsonRequests(PathOf("J042")).size(), asked) << "a company was entered";
            // No company became the current one.
            EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "");
        } else if (std::string(c.source) == "shortcut") {
            ASSERT_TRUE(loggedIn) << Manager()->GetLastError()->GetErrorMsg();
            EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91440300LLLL0013");
            // Another company from the company list: asked again, and a
            // declined password keeps the company entered.
            views.loginAnswer = false;
            // loginShown goes from 1 to 2: a company chosen later asks again, although the
            // operator has already given the password at the start.
            EXPECT_FALSE(Manager()->Login(second.get(), nullptr));
            EXPECT_EQ(views.loginShown, 2);
            EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), "");
            EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91440300LLLL0013");
            views.loginAnswer = true;
            // Queued only now, because the declined attempt must not ask the service for anything.
            QueueHdxx(Qyxx("91440300MMMM0019", "巳公司", "10114403000019"));
            EXPECT_TRUE(Manager()->Login(second.get(), nullptr)) << Manager()->GetLastError()->GetErrorMsg();
            EXPECT_EQ(views.loginShown, 3);
            EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91440300MMMM0019");
        }
        // Switched off again before the next case registers its companies.
        filer->SetSFQY(false);
        Manager()->SetLoginView(nullptr);
        Manager()->SetMutilSelector(nullptr);
    }
}

TEST_F(CompanyLogin, ShortcutStartWithTwoCompaniesLogsInTheSmallestIdWithoutAsking) {
    // The two get ids 0 and 1. Only the company with id 0 has an answer queued for its login.
    ASSERT_TRUE(RegisterByCode("91440300MMMM0014", "子公司", "10114403000014"));
    ASSERT_TRUE(RegisterByCode("91440300NNNN0015", "丑公司", "10114403000015"));
    QueueHdxx(Qyxx("91440300MMMM0014", "子公司", "10114403000014"));
    ScriptedViews views;
    // A selector is available, yet selected stays 0: a shortcut start decides by the smallest id
    // without showing it.
    Manager()->SetMutilSelector(&views);
    ASSERT_TRUE(Manager()->SystemLogin(nullptr)) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(views.selected, 0);
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91440300MMMM0014");
    Manager()->SetMutilSelector(nullptr);
}

TEST_F(CompanyLogin, CompanyRegisteredInTheGuideIsHandedOverWithoutASecondLogin) {
    ScriptedViews views;
    // The guide runs inside SystemLogin and calls the manager again to register. It answers 0 only
    // when a company came out of that.
    views.guide = [this](svc::IDKDJRegisteInfo* info, svc::Ref<svc::IKjywrInfo>& company) {
        QueueCompanies("J034", {Qyxx("91440300PPPP0016", "寅公司", "10114403000016")});
        info->SetKJYWRBM("91440300PPPP0016");
        Manager()->RegisteCompany(info, nullptr, company);
        return company ? 0 : -1;
    };
    Manager()->SetRegisteView(&views);
    ASSERT_TRUE(Manager()->SystemLogin(nullptr)) << Manager()->GetLastError()->GetErrorMsg();
    EXPECT_EQ(views.guided, 1);
    EXPECT_EQ(Scalar("SELECT KJYWRBM FROM KJYWRXXB"), "91440300PPPP0016");
    // The hand-over value is consumed and no assessed information was asked for.
    auto shared = svcbase::GetServiceFactory()->GetSharedValues();
    // A negative index means that the name isn't in the shared values. If it stayed there, a later
    // login could take the hand-over for its own.
    EXPECT_LT(shared->IndexOfName("System_Logined"), 0);
    // A normal login asks J042. The absence of such a request shows that the registered company
    // was handed over and not logged in a second time.
    EXPECT_TRUE(server_.JsonRequests(PathOf("J042")).empty());
    Manager()->SetRegisteView(nullptr);
}

// A network-declaration company of Shanghai logs in through the regional
// CA manager's check, whose refusal stops the login with its reason.
TEST_F(CompanyLogin, ShanghaiNetworkCompanyPassesTheRegionalCACheck) {
    // The same login with the check off and on. Only the second is refused, and the reason of the
    // regional check reaches the manager's last error.
    struct Case {
        const char* needCheckCA;
        bool loggedIn;
        const char* message;
    } cases[] = {{"0", true, ""}, {"1", false, "请在申报设置信息获取中获取最新规则文件。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("NeedCheckCA=") + c.needCheckCA);
        TearDown();
        SetUp();
        // Has to be set before the registration and the login, since SetUp leaves the area at
        // 4400.
        Answer("GetCurrentXZQHDM", "3100");
        auto company = RegisterByCode("91310000SSSS0031", "沪公司", "10113101000031");
        ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
        // A precondition of the check, which concerns network-declaration companies: mode 1.
        ASSERT_EQ(company->GetSBMS(), 1);
        auto app = globalvars::GetSubAppInfo();
        app->ReadSysConfig("SysConfig", "NeedCheckCA", "0");   // makes the store on first use
        app->WriteSysConfig("SysConfig", "NeedCheckCA", c.needCheckCA);
        QueueHdxx(Qyxx("91310000SSSS0031", "沪公司", "10113101000031"));
        EXPECT_EQ(Manager()->Login(company.get(), nullptr), c.loggedIn) << Manager()->GetLastError()->GetErrorMsg();
        if (!c.loggedIn) EXPECT_EQ(Manager()->GetLastError()->GetErrorMsg(), c.message);
    }
}

// A taxpayer manager that counts its starts; it never has taxpayers.
class StartCountingNsrManager final : public svctest::NullTaxNsrManager {
    SVC_CLASS(StartCountingNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    void Clear() override { calls.push_back("Clear"); }
    // Follows the manager's convention of 0 for success and -1 with the error filled. The call is
    // recorded before the outcome is decided, so a failed start shows up in calls too.
    int Init(int, svc::IProgressView*) override {
        calls.push_back("Init");
        if (!failing) return 0;
        error->SetError(1, "人员信息加载失败");
        return -1;
    }
    // The month is recorded with the call so that the test can compare it with the income month of
    // the declaration.
    int ChangeBLSDYF(const std::string& month) override {
        calls.push_back("ChangeBLSDYF " + month);
        return 0;
    }
    // Null means no taxpayers. This is what makes the login move the change records and load a
    // second time.
    svc::Ref<svc::INsrItems> GetAllNsrItems() override { return nullptr; }
    svc::Ref<svc::IErrorInfo> error = svcbase::CreateErrorInfo();
    // The calls in the order they came; the test checks the whole sequence and not just the
    // counts.
    std::vector<std::string> calls;
    bool failing = false;
};
// This class adds no properties of its own and passes on those of its base.
const svcbase::PropList& StartCountingNsrManager::StaticProps() { return Inherited::StaticProps(); }

// The login's business start loads the entered company's taxpayers (a second
// time after moving the change records to the income month when there are
// none) and drops what every income-item manager kept; taxpayers that cannot
// be loaded end the program like any failed business start.
TEST_F(CompanyLogin, TheBusinessStartLoadsTheTaxpayersAndResetsEveryItemManager) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "the taxpayers cannot be loaded" : "no taxpayers yet");
        TearDown();
        SetUp();
        auto company = RegisterByCode("91440300TTTT0018", "辰公司", "10114403000018");
        ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
        QueueHdxx(Qyxx("91440300TTTT0018", "辰公司", "10114403000018"));
        // The plain pointer gives access to the recorded calls; nsrRef below holds the reference
        // that keeps the object alive.
        auto* nsr = new StartCountingNsrManager();
        svc::Ref<svc::ITaxNsrManager> nsrRef(nsr);
        nsr->failing = failing;
        auto* tax = new mgrtest::FakeTaxService();
        svc::Ref<svc::ITaxService> taxRef(tax);
        // These two managers are held in fields of their own, apart from the list of
        // GetTaxItemManagers, so their resets are collected separately further down.
        auto tdhy = svc::Ref<mgrtest::FakeTaxManager>(new mgrtest::FakeTaxManager("特定行业工资薪金", "0201"));
        auto xsg = svc::Ref<mgrtest::FakeTaxManager>(new mgrtest::FakeTaxManager("限售股转让所得", "0904"));
        tax->tdhy = svc::Ref<svc::ITaxItemManager>(tdhy.get());
        tax->xsg = svc::Ref<svc::ITaxItemManager>(xsg.get());
        // Registered before the login, so that the business start finds these two objects under
        // the service ids.
        factory_->RegisterService(svc::ITaxNsrManager::kIID, static_cast<svc::IInterface*>(nsr));
        factory_->RegisterService(svc::ITaxService::kIID, static_cast<svc::IInterface*>(tax));

        EXPECT_EQ(Manager()->Login(company.get(), nullptr), !failing) << Manager()->GetLastError()->GetErrorMsg();
        if (failing) {
            // After the failed first load nothing else is called: no month change and no second
            // attempt.
            EXPECT_EQ(nsr->calls, (std::vector<std::string>{"Clear", "Init"}));
            // The hook has caught the exit with code -1; in the program this would end the
            // process.
            EXPECT_EQ(exitCodes_, std::vector<int>{-1});
        } else {
            const std::string month = globalvars::GetSBInfo()->GetSDYF();
            // The first load finds no taxpayers, the change records are moved to the month, and
            // the second Clear and Init load again.
            EXPECT_EQ(nsr->calls,
                      (std::vector<std::string>{"Clear", "Init", "ChangeBLSDYF " + month, "Clear", "Init"}));
            std::vector<int> resets;
            for (auto& m : tax->GetTaxItemManagers())
                resets.push_back(dynamic_cast<mgrtest::FakeTaxManager*>(m.get())->resets);
            resets.push_back(tdhy->resets);
            resets.push_back(xsg->resets);
            // One reset for each manager, no more and no less. With three managers in the list the
            // expected value is five ones: the three and the two held separately.
            EXPECT_EQ(resets, std::vector<int>(tax->GetTaxItemManagers().size() + 2, 1));
            EXPECT_TRUE(exitCodes_.empty());
        }
        // The registrations are taken back while both objects still exist, before the next round
        // or TearDown takes the factory down.
        factory_->UnregisterService(svc::ITaxService::kIID);
        factory_->UnregisterService(svc::ITaxNsrManager::kIID);
    }
}

TEST_F(CompanyLogin, LoginWhoseBusinessStartFailsEndsTheProgramThroughTheExitRoutine) {
    auto company = RegisterByCode("91440300QQQQ0017", "卯公司", "10114403000017");
    ASSERT_TRUE(company);
    QueueHdxx(Qyxx("91440300QQQQ0017", "卯公司", "10114403000017"));
    // The business start needs this table, so dropping it after the registration makes the start
    // fail while everything before it still works.
    ASSERT_TRUE(Exec("DROP TABLE SBZB"));
    EXPECT_FALSE(Manager()->Login(company.get(), nullptr));
    // Login returns false here only because the hook records the code and lets the program run on.
    EXPECT_EQ(exitCodes_, std::vector<int>{-1});
}

TEST_F(PortalReaction, NumberHeldInAnotherLetterCaseIsCorrectedInPlace) {
    // The portal already knows the company under its number in small letters, with an id of its
    // own, 77.
    platform_->SetPortalCompanies({"QYID=77;QYSBH=91440300abcd0018;QYMC=辰公司"});
    auto company = RegisterByCode("91440300ABCD0018", "辰公司", "10114403000018");
    ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
    auto portal = platform_->PortalCompanies();
    ASSERT_EQ(portal.size(), 1u);
    auto funcs = globalvars::GetBaseFuncs();
    // The id is unchanged, so the entry was corrected and not replaced.
    EXPECT_EQ(funcs->GetParamValue(portal[0], "QYID"), "77");
    EXPECT_EQ(funcs->GetParamValue(portal[0], "QYSBH"), "91440300ABCD0018");
    // Deleting and adding again would give the same number in the list, so the recorded calls are
    // checked as well.
    EXPECT_TRUE(CallsNamed("DeleteCompany").empty());
    EXPECT_TRUE(CallsNamed("AddCompany").empty());
}

TEST_F(PortalReaction, DeregistrationRemovesThePortalCompany) {
    auto company = RegisterByCode("91440300RRRR0019", "巳公司", "10114403000019");
    ASSERT_TRUE(company);
    // The registration itself put the company into the portal's list; without this check the empty
    // list below would prove nothing.
    ASSERT_EQ(PortalCodes(), std::vector<std::string>{"91440300RRRR0019"});
    ASSERT_TRUE(Manager()->UnRegisteCompany(company.get()));
    EXPECT_TRUE(PortalCodes().empty());
}

TEST_F(CompanySave, StoredRowsLoadWithDefaultsWhereTheCompanyRowIsMissing) {
    // Company 5 has a row only in KJYWRXXBMFB. Company 6 has both rows but isn't valid, which
    // gives the two lists different lengths.
    ASSERT_TRUE(Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, SBMS, YXBZ, BZ) VALUES(5, '91440300SSSS0020', 1, 1, NULL)"));
    ASSERT_TRUE(Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES(6, '91440300TTTT0021', 0, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, DJXH, XJHZBZ, GSGBZE, SFTDHY, DLB_DLFWDQSJ) "
                     "VALUES(6, '91440300TTTT0021', '午公司', '10114403000021', NULL, 12.5, '1', '2030-12-31')"));
    svc::Ref<svc::IItems> all;
    Manager()->GetAllCompanies(all);
    ASSERT_TRUE(all) << Manager()->GetLastError()->GetErrorMsg();
    ASSERT_EQ(all->GetCount(), 2);
    // The list is in the order of the ids: 5 comes first, then 6.
    auto lone = svc::QueryIntf<svc::IKjywrInfo>(all->GetItem(0));
    auto full = svc::QueryIntf<svc::IKjywrInfo>(all->GetItem(1));
    EXPECT_EQ(lone->GetKJYWRID(), 5);
    EXPECT_EQ(lone->GetKJYWRMC(), "");
    // Compared with a default Currency, so a missing amount is the same as an unset one.
    EXPECT_EQ(lone->GetGSGBZE().ToPlainString(), winsys::Currency().ToPlainString());
    EXPECT_FALSE(lone->GetSFTDHY());
    EXPECT_EQ(lone->GetXJHZBZ(), "");
    EXPECT_EQ(full->GetKJYWRMC(), "午公司");
    EXPECT_EQ(full->GetGSGBZE().ToString(2), "12.50");
    EXPECT_TRUE(full->GetSFTDHY());
    EXPECT_FALSE(full->GetYXBZ());
    EXPECT_EQ(full->GetXJHZBZ(), "Y");   // a registration number without the flag
    // The text property DLFWDQSJ is read from column DLB_DLFWDQSJ.
    EXPECT_EQ(full->GetPropTextByName("DLFWDQSJ"), "2030-12-31");
    svc::Ref<svc::IItems> valid;
    Manager()->GetValidCompanies(valid);
    ASSERT_EQ(valid->GetCount(), 1);
    // The list of valid companies hands out the same object as the full list, so a change made
    // through one is seen through the other.
    EXPECT_EQ(valid->GetItem(0).get(), all->GetItem(0).get());
}

TEST_F(CompanySave, RegistrationTimeIsStampedOnFirstSaveAndRevivalOnly) {
    auto company = RegisterByCode("91440300UUUU0022", "未公司", "10114403000022");
    ASSERT_TRUE(company);
    // Neither NULL nor empty: the first save has written a time.
    EXPECT_NE(Scalar("SELECT REGISTETIME FROM KJYWRXXB"), "<null>");
    EXPECT_NE(Scalar("SELECT REGISTETIME FROM KJYWRXXB"), "");
    // A date far in the past serves as a marker: any later stamping would replace it.
    ASSERT_EQ(Manager()->SaveCompany(company.get(), "REGISTETIME=2000-01-01 00:00:00"), 0);
    ASSERT_EQ(Manager()->SaveCompany(company.get(), "BZ=again"), 0);
    // The marker is still there after another save, so an ordinary save leaves the time alone. The
    // first ten characters are the date part.
    EXPECT_EQ(Scalar("SELECT substr(REGISTETIME, 1, 10) FROM KJYWRXXB"), "2000-01-01");
    ASSERT_TRUE(Manager()->UnRegisteCompany(company.get()));
    EXPECT_EQ(Scalar("SELECT substr(REGISTETIME, 1, 10) FROM KJYWRXXB"), "2000-01-01");
    // The same number again revives the deregistered company, and this time the marker must be
    // gone.
    ASSERT_TRUE(RegisterByCode("91440300UUUU0022", "未公司", "10114403000022"));
    EXPECT_NE(Scalar("SELECT substr(REGISTETIME, 1, 10) FROM KJYWRXXB"), "2000-01-01");
}

TEST_F(CompanyRegistration, LocalModeWithoutAnAnswerBuildsTheCompanyFromTheRequest) {
    // The connection breaks off without an answer. In local mode, SBMS 0, the registration goes on
    // with what the request holds.
    server_.QueueJson(PathOf("J034"), {taxfake::Fault::DropConnection, ""});
    auto info = Manager()->NewRegisteInfo();
    info->SetKJYWRBM("91440300VVVV0023");
    info->SetKJYWRMC("申公司");
    info->SetSBMS(0);
    svc::Ref<svc::IKjywrInfo> company;
    Manager()->RegisteCompany(info.get(), nullptr, company);
    ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
    // With no answer to take it from, NSRSBH is filled from the number that was entered.
    EXPECT_EQ(Rows("SELECT KJYWRBM, NSRSBH, KJYWRMC, SBMS FROM KJYWRXXB"),
              (std::vector<std::vector<std::string>>{{"91440300VVVV0023", "91440300VVVV0023", "申公司", "0"}}));
    // In network mode the same failure stops the registration.
    server_.QueueJson(PathOf("J034"), {taxfake::Fault::DropConnection, ""});
    // The same request object is used again with another number, so that a duplicate isn't the
    // reason for the refusal.
    info->SetKJYWRBM("91440300WWWW0024");
    info->SetSBMS(1);
    Manager()->RegisteCompany(info.get(), nullptr, company);
    // company still held the first result when it was passed in, so this also shows that a failed
    // registration clears it.
    EXPECT_FALSE(company);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXB"), "1");
}

// With the check switched on, a network registration sends the declaration
// password (as its digest) for the company being registered; a refusal
// registers nothing and says why.
TEST_F(CompanyRegistration, NetworkRegistrationChecksTheDeclarationPassword) {
    auto app = globalvars::GetSubAppInfo();
    app->ReadSysConfig("SysConfig", "IsRegCheckSBMM", "0");   // makes the store on first use
    app->WriteSysConfig("SysConfig", "IsRegCheckSBMM", "1");
    // Appended, so the J sections written by SetUp stay. The stream closes at the end of the
    // statement, before the file is read again.
    std::ofstream(root_ + "DKDJ/Action.ini", std::ios::app) << "[6028]\r\nIsCrypt=0\r\n";   // as shipped
    auto current = globalvars::GetKjywrInfo();
    // Another company is current while the check runs. The check has to be made for the company
    // being registered and this one put back afterwards.
    current->SetKJYWRBM("91440300CURR0000");
    struct Case {
        const char* ggcwdm;
        bool registered;
    } cases[] = {{"1", false}, {"0", true}};
    // Both cases run on the same installation. The refusal stores nothing, so the same number can
    // be registered in the second case and isn't seen as a duplicate.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("answer ") + c.ggcwdm);
        QueueCompanies("J034", {Qyxx("91440300SBMM0032", "密公司", "10114403000032")});
        taxfake::FormAnswer answer;
        // "1" is the refusal and "0" the success. The text beside it has to reach the manager's
        // last error.
        answer.ggcwdm = c.ggcwdm;
        answer.ggcwxx = c.registered ? "成功" : "申报密码错误";
        server_.QueueAnswer("6028", answer);
        auto info = Manager()->NewRegisteInfo();
        info->SetKJYWRBM("91440300SBMM0032");
        info->SetSBMS(1);
        info->SetPassword("Sbmm#2024");
        svc::Ref<svc::IKjywrInfo> company;
        Manager()->RegisteCompany(info.get(), nullptr, company);
        EXPECT_EQ(static_cast<bool>(company), c.registered) << Manager()->GetLastError()->GetErrorMsg();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJYWRXXB"), c.registered ? "1" : "0");
        if (!c.registered) EXPECT_NE(Manager()->GetLastError()->GetErrorMsg().find("申报密码错误"), std::string::npos)
            << Manager()->GetLastError()->GetErrorMsg();
        // Checked after the refusal as well as after the success.
        EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91440300CURR0000");   // given back
        // The signature manager is back to asking for verification once the registration is over.
        EXPECT_TRUE(globalvars::GetCAManager()->GetNeedVerify());
    }
    auto forms = server_.FormRequests();
    ASSERT_EQ(forms.size(), 2u);
    // The sender is the company being registered and not 91440300CURR0000, which was current at
    // that moment.
    EXPECT_EQ(forms[1].Field("SENDER"), "91440300SBMM0032");
    EXPECT_EQ(forms[1].Field("ZZDJXH"), "10114403000032");
    // The field holds the digest, not the password as it was typed.
    EXPECT_EQ(forms[1].Field("SBMM"), "cd8f337df08078baa46c185f9d7af10d");
}

TEST_F(CompanyLogin, AnotherNumberFromTheTaxServiceStopsTheLoginAndStartsTheChangeTool) {
    auto company = RegisterByCode("91440300XXXX0025", "酉公司", "10114403000025");
    ASSERT_TRUE(company);
    // The same registration number comes back with another taxpayer number: XXXX0025 is stored,
    // YYYY0026 is answered.
    QueueHdxx(Qyxx("91440300YYYY0026", "酉公司", "10114403000025"));
    // Drops earlier messages so that the notice found below stems from this login.
    if (ui_) ui_->ClearShown();
    EXPECT_FALSE(Manager()->Login(company.get(), nullptr));
    // The stored number isn't changed by the login; that is left to the tool.
    EXPECT_EQ(company->GetKJYWRBM(), "91440300XXXX0025");
    auto tool = CallsNamed("StartChangeNsrsbhTool");
    ASSERT_EQ(tool.size(), 1u);
    // The old number comes first, then the new one, then the options. Exactly one start is
    // expected.
    EXPECT_EQ(tool[0], "StartChangeNsrsbhTool|91440300XXXX0025|91440300YYYY0026|ignoreNgHzErr=1;");
    if (ui_) {
        bool notice = false;
        for (auto& shown : ui_->Shown())
            notice = notice || shown.find("纳税人识别号由91440300XXXX0025变更为91440300YYYY0026") != std::string::npos;
        EXPECT_TRUE(notice);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RZB WHERE CZNR LIKE '调用换证工具：%'"), "1");
    // The login stops, but the program isn't ended.
    EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(CompanyLogin, SecondLoginWithSeveralSubApplicationsSwitchesThePortalCompanyById) {
    // The switch by id is made from the second login on and only when several sub-applications
    // exist; run mode "13" leaves it out.
    struct Case {
        std::string runMode;
        bool switched;
    } cases[] = {{"", true}, {"13", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("run mode '" + c.runMode + "'");
        TearDown();
        SetUp();
        Answer("GetSubAppCodes", "57,03");
        auto company = RegisterByCode("91440300ZZZZ0027", "戌公司", "10114403000027");
        ASSERT_TRUE(company);
        // Set only after the registration, so the company is created under the ordinary mode in
        // both cases.
        Answer("GetRunMode", c.runMode);
        // The portal's own id for the company, which the expected call must carry. It is empty if
        // the portal holds no company.
        std::string qyid = platform_->PortalCompanies().empty()
                               ? std::string()
                               : globalvars::GetBaseFuncs()->GetParamValue(platform_->PortalCompanies()[0], "QYID");
        QueueHdxx(Qyxx("91440300ZZZZ0027", "戌公司", "10114403000027"));
        ASSERT_TRUE(Manager()->Login(company.get(), nullptr)) << Manager()->GetLastError()->GetErrorMsg();
        EXPECT_TRUE(CallsNamed("SwitchCompanyById").empty());   // the first login of the run
        // The same company again: what counts is that a login has already taken place in this run,
        // not that the company changes.
        ASSERT_TRUE(Manager()->Login(company.get(), nullptr)) << Manager()->GetLastError()->GetErrorMsg();
        auto calls = CallsNamed("SwitchCompanyById");
        if (c.switched) EXPECT_EQ(calls, std::vector<std::string>{"SwitchCompanyById|" + qyid + "|0"});
        else EXPECT_TRUE(calls.empty());
    }
}

// What the service library's log holds now (earlier runs stay in it).
std::string CompanyTraceLog() {
    // A log file that doesn't exist yet gives an empty text. Binary mode keeps the length equal to
    // the file size, so it can serve as an offset.
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// With debug output on, each step of loading, registering and logging in
// traces its entry and exit under its own name.
TEST_F(CompanyLogin, EveryStepOfTheFlowsIsTracedUnderItsName) {
    // Two sub-application codes, as in the test of the switch by id, so that the second login goes
    // through the question whether several exist.
    Answer("GetSubAppCodes", "57,03");
    // A deregistered company is already stored with id 0, so loading and matching have a row to
    // work on.
    ASSERT_TRUE(Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES(0, '91440300TRAC0001', 1, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, DJXH, SBMS, YXBZ) "
                     "VALUES(0, '91440300TRAC0001', '旧公司', '10114403000901', 1, 0)"));
    // Marks where this test's part of the log begins, since the file also holds earlier runs.
    const size_t before = CompanyTraceLog().size();
    svcbase::GetDebugger()->SetDebugOn(true);
    auto company = RegisterByCode("91440300TRAC0002", "迹公司", "10114403000902");
    bool loggedIn = false;
    if (company) {
        QueueHdxx(Qyxx("91440300TRAC0002", "迹公司", "10114403000902"));
        // Two logins on purpose: the first login of a run leaves out the switch of the portal
        // company.
        loggedIn = Manager()->Login(company.get(), nullptr) && Manager()->Login(company.get(), nullptr);
    }
    // Switched off before the first assertion, because a failing one leaves the test at once and
    // tracing would stay on for the tests after it.
    svcbase::GetDebugger()->SetDebugOn(false);
    ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
    ASSERT_TRUE(loggedIn) << Manager()->GetLastError()->GetErrorMsg();
    const std::string log = CompanyTraceLog().substr(before);
    for (const char* step : {"TDKDJManageHelper.DoAfterCommonFill", "TDKDJCompanyDownLoader.OrganizeRequest_Qyxxxz",
                             "TDKDJCompanyManager.MatchList", "TDKDJCompanyManager.MaxValidKJYWRID",
                             "TDKDJCompanyManager.IsMutilSubAppExist"}) {
        // The line end is part of the search, so a longer name that merely begins the same way
        // doesn't count. Entry and exit are checked separately, so a step that doesn't trace its
        // end is noticed.
        EXPECT_NE(log.find(std::string("Enter ") + step + "\n"), std::string::npos) << step;
        EXPECT_NE(log.find(std::string("Leave ") + step + "\n"), std::string::npos) << step;
    }
}

}  // namespace
}  // namespace companytest
