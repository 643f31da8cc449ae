// The tax-handling information update: the import file's checks, the agent
// restored after a failed update, the nine rows of times and the empty
// times of the grid's value object.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/date_time.h"
#include "subapp/views/pierdeck/settings/tax_info.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

// Runs the information update against a scripted host and a real company agent. UpdateTaxInfo
// clears the agent's time, calls host.updateCompany, and then either keeps the result, refreshes
// and logs, or puts the agent back. The scripted call records what it was given and changes the
// agent according to result and newFiling, which a test sets before each update. The checks of the
// import file, the rows and the time texts need no host.
class TaxInfo : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        agent = globalvars::GetKjywrInfo();
        ASSERT_TRUE(agent);
        agent->SetGXSJ(svcbase::EncodeDate(2026, 1, 2) + svcbase::EncodeTime(3, 4, 5));
        // The filing flag starts at 1, the value newFiling also has by default, so an update
        // reports no change until a test sets newFiling to 0.
        agent->SetFBMSBBABZ(1);
        host.updateCompany = [this](svc::IKjywrInfo* a, const std::string& params, std::string& error) {
            given.push_back(params);
            // Kept from inside the call, since the time is overwritten a moment later and could
            // not be checked from outside.
            timeAtUpdate = a->GetGXSJ();
            if (result == 0) {
                a->SetGXSJ(svcbase::EncodeDate(2026, 12, 16) + svcbase::EncodeTime(9, 30, 0));
                a->SetFBMSBBABZ(newFiling);
            } else {
                // A failing update leaves the agent half changed, so the restore has something
                // besides the time to undo.
                a->SetKJYWRMC("半途改了的名称");
            }
            // Set on success too: the update must not show this text when the result is 0.
            error = "税务机关无响应";
            return result;
        };
        host.refreshAfterUpdate = [this](svc::IKjywrInfo*) { ++refreshed; };
        host.log = [this](const std::string& text) { logged.push_back(text); };
    }
    void TearDown() override {
        agent = {};
        EntryFixture::TearDown();
    }
    svc::Ref<svc::IKjywrInfo> agent;
    TaxInfoHost host;
    std::vector<std::string> given, logged;
    // Starts at -1, which the agent's time is never set to here, so a 0 read later shows that the
    // update was called and found the time cleared.
    double timeAtUpdate = -1;
    int result = 0, refreshed = 0, newFiling = 1;
};

TEST_F(TaxInfo, TheImportFileIsAZipOrTheChosenNameWithZipAppended) {
    // The four files decide the cases below. "pzb" has no extension and resolves to the existing
    // pzb.zip, while lone.dat becomes lone.dat.zip, which does not exist, and the message names
    // that longer path.
    const std::string zip = dir.write("pzb.zip", "x"), upper = dir.write("PZB2.ZIP", "x");
    const std::string plain = dir.write("pzb", "x"), lone = dir.write("lone.dat", "x");
    const struct {
        std::string kept, file, message;
    } cases[] = {
        {"  " + zip + " ", zip, ""},
        {upper, upper, ""},                   // ".ZIP" in capitals is kept as it is
        {plain, plain + ".zip", ""},          // tried under its name with .zip (pzb.zip exists)
        {lone, "", "选定文件【" + lone + ".zip】不存在。"},
        {"", "", "您没有选择导入文件！"},
        {"   ", "", "您没有选择导入文件！"},
        {dir.file("missing.zip"), "", "您输入的文件名称不存在或者文件类型不匹配！"},
    };
    for (const auto& c : cases) {
        const ImportFile f = CheckImportFile(c.kept);
        EXPECT_EQ(f.file, c.file) << c.kept;
        EXPECT_EQ(f.message, c.message) << c.kept;
    }
}

TEST_F(TaxInfo, ADownloadAndAnImportGiveTheirParametersTimesAndLogLines) {
    TaxInfoUpdate r = UpdateTaxInfo(agent.get(), true, "", host);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "办税信息下载成功！");
    EXPECT_EQ(given.back(), "");
    EXPECT_EQ(timeAtUpdate, 0) << "the update time is cleared first";
    EXPECT_EQ(r.previous, "2026-01-02 03:04:05");
    EXPECT_EQ(r.latest, "2026-12-16 09:30:00");
    EXPECT_FALSE(r.departmentFilingChanged);
    EXPECT_EQ(refreshed, 1);

    // From here the scripted update turns the filing flag from 1 to 0, which is the change the
    // result has to report.
    newFiling = 0;
    r = UpdateTaxInfo(agent.get(), false, "/tmp/配置.zip", host);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "") << "an import tells nothing on success";
    EXPECT_EQ(given.back(), "MediaFile=/tmp/配置.zip");
    // The agent carries over between the two updates: the latest time of the download is the
    // previous time of the import.
    EXPECT_EQ(r.previous, "2026-12-16 09:30:00");
    EXPECT_TRUE(r.departmentFilingChanged) << "a lapsed department filing is hinted";
    EXPECT_EQ(logged, (std::vector<std::string>{"通过网络下载更新办税信息。", "通过介质导入更新办税信息。"}));
}

TEST_F(TaxInfo, AFailedUpdateRestoresTheAgentAndRefreshesNothing) {
    const double before = agent->GetGXSJ();
    const std::string name = agent->GetKJYWRMC();
    // Both a negative and a positive answer count as failure; only 0 is success.
    for (int answer : {-1, 1}) {
        result = answer;
        const TaxInfoUpdate r = UpdateTaxInfo(agent.get(), true, "", host);
        EXPECT_FALSE(r.ok) << answer;
        EXPECT_EQ(r.message, "税务机关无响应");
        // The time was cleared before the call and the name changed during it, so equal values
        // show that both were put back.
        EXPECT_EQ(agent->GetGXSJ(), before);
        EXPECT_EQ(agent->GetKJYWRMC(), name);
    }
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(TaxInfo, TheRowsAreTheNineOnceAndASecondUpdateReplacesTheirTimes) {
    std::vector<RevenueRow> rows;
    FillRevenueRows(rows, "", "2026-12-16 09:30:00");
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.front().name, "所得信息");
    EXPECT_EQ(rows.back().name, "减免事项");
    // The same vector goes in again. Appending would give 18 rows; the count of nine and the times
    // below show that the rows are reused.
    FillRevenueRows(rows, "2026-12-16 09:30:00", "2026-12-17 08:00:00");
    ASSERT_EQ(rows.size(), 9u);
    for (const RevenueRow& r : rows) {
        EXPECT_EQ(r.previous, "2026-12-16 09:30:00");
        EXPECT_EQ(r.latest, "2026-12-17 08:00:00");
    }
}

TEST_F(TaxInfo, ZeroAndTheSmallestDateShowNoTime) {
    EXPECT_EQ(UpdateTimeText(0), "");
    EXPECT_EQ(UpdateTimeText(svcbase::kMinDateTime), "");
    // A date without a time of day is still written with one, as midnight.
    EXPECT_EQ(UpdateTimeText(svcbase::EncodeDate(2026, 3, 1)), "2026-03-01 00:00:00");
    svc::Ref<TRevenueValueObject> values(new TRevenueValueObject());
    agent->SetGXSJ(0);
    // The property name is found in either case: "gxsj" here, "GXSJ" below.
    EXPECT_EQ(std::get<std::string>(values->GetPropValue(agent.get(), "gxsj")), "");
    agent->SetGXSJ(svcbase::kMinDateTime);
    EXPECT_EQ(std::get<std::string>(values->GetPropValue(agent.get(), "GXSJ")), "");
    agent->SetGXSJ(svcbase::EncodeDate(2026, 3, 1));
    EXPECT_NE(std::get<std::string>(values->GetPropValue(agent.get(), "GXSJ")), "");
    // A property other than the time comes through with the agent's own value.
    EXPECT_EQ(std::get<std::string>(values->GetPropValue(agent.get(), "KJYWRBM")), pierdecktest::kCompanyCode);
}

}  // namespace
