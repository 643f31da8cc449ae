// Company synchronisation: every failing kind or direction is a failure,
// numbers match ignoring letter case, and an unreadable device list stops
// the pass before anything is written to the device.
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "portal/modules/companynet/companynet_sync.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"

namespace {

using keelhub::TCompanyEntity;
using keelhub::TCompanySyncBase;

// A source over a fixed list that records what is written to it.
class FakeSource : public TCompanySyncBase {
public:
    FakeSource(std::vector<std::string> numbers, bool readOk = true, bool writeOk = true)
        : numbers_(std::move(numbers)), readOk_(readOk), writeOk_(writeOk) {}
    bool ReadData() override {
        for (const auto& n : numbers_) list_.Add(n);
        if (!readOk_) message_ = "读取失败";
        return readOk_;
    }
    bool writeData(const TCompanyEntity& e) override {
        written->push_back(e.nsrsbh);
        if (!writeOk_) message_ = "写入失败 " + e.nsrsbh;
        return writeOk_;
    }
    std::shared_ptr<std::vector<std::string>> written = std::make_shared<std::vector<std::string>>();

private:
    std::vector<std::string> numbers_;
    bool readOk_, writeOk_;
};

class FakeKind : public keelhub::TSyncCompanyBusiness {
public:
    FakeKind(bool enabled, bool ok) : enabled_(enabled), ok_(ok) {}
    const char* ClassName() const override { return "FakeKind"; }
    bool Enabled() override { return enabled_; }
    std::unique_ptr<keelhub::TSyncCompanyDataHelper> MakeHelper() override {
        return std::make_unique<keelhub::TSyncCompanyDataHelper>(
            std::make_unique<FakeSource>(std::vector<std::string>{"A"}),
            std::make_unique<FakeSource>(std::vector<std::string>{"B"}, true, ok_));
    }

private:
    bool enabled_, ok_;
};

TEST(CompanySync, OneFailingKindFailsTheWholeSync) {
    struct Case {
        std::vector<std::pair<bool, bool>> kinds;  // enabled, succeeds
        bool result;
    };
    const Case cases[] = {
        {{{true, false}, {true, true}}, false},   // the last kind succeeding does not hide the first
        {{{true, true}, {true, false}}, false},
        {{{false, false}, {true, true}}, true},   // a kind not enabled counts as done
        {{{true, true}, {false, false}}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<keelhub::TSyncCompanyBusiness>> kinds;
        for (auto [enabled, ok] : c.kinds) kinds.push_back(std::make_unique<FakeKind>(enabled, ok));
        keelhub::TSyncCompanyBusinessMgr mgr(std::move(kinds));
        EXPECT_EQ(mgr.DoSyncCompanyData(), c.result);
        if (!c.result) EXPECT_EQ(mgr.Message(), "写入失败 A");
    }
}

TEST(CompanySync, NumbersDifferingOnlyInCaseAreTheSameCompany) {
    auto local = std::make_unique<FakeSource>(std::vector<std::string>{"91310000ma1k"});
    auto other = std::make_unique<FakeSource>(std::vector<std::string>{"91310000MA1K", "NEW1"});
    auto localWritten = local->written, otherWritten = other->written;
    keelhub::TSyncCompanyDataHelper helper(std::move(local), std::move(other));
    EXPECT_EQ(helper.DoSyncCompanyData(), 0);
    EXPECT_EQ(*localWritten, std::vector<std::string>{"NEW1"});
    EXPECT_TRUE(otherWritten->empty());
}

TEST(CompanySync, FailedSecondDirectionIsAFailure) {
    auto local = std::make_unique<FakeSource>(std::vector<std::string>{"L1"});
    auto other = std::make_unique<FakeSource>(std::vector<std::string>{}, true, false);
    keelhub::TSyncCompanyDataHelper helper(std::move(local), std::move(other));
    EXPECT_EQ(helper.DoSyncCompanyData(), -1);
    EXPECT_EQ(helper.Message(), "写入失败 L1");
}

TEST(CompanySync, UnreadableSideWritesNothing) {
    auto local = std::make_unique<FakeSource>(std::vector<std::string>{"L1", "L2"});
    auto other = std::make_unique<FakeSource>(std::vector<std::string>{}, false);
    auto otherWritten = other->written;
    keelhub::TSyncCompanyDataHelper helper(std::move(local), std::move(other));
    EXPECT_EQ(helper.DoSyncCompanyData(), -1);
    EXPECT_EQ(helper.Message(), "读取失败");
    EXPECT_TRUE(otherWritten->empty());
}

class DeviceCompanySync : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        MakeDevice("5.2.0", false);
        UseGuardLibrary();
    }
};

TEST_F(DeviceCompanySync, DeviceListIsReadAndCompaniesAreWrittenToIt) {
    dir_.write("device/Tavrin/Taxpayers.json",
               R"({"taxpayers":[{"nsrsbh":"D1","nsrmc":"设备企业","zonecode":"13100000000"},{"nsrsbh":"d1"}]})");
    keelhub::TTavrinCompanySync device;
    ASSERT_TRUE(device.ReadData()) << device.Message();
    ASSERT_EQ(device.List().Count(), 1);
    EXPECT_EQ(device.List().Items(0)->nsrmc, "设备企业");
    EXPECT_EQ(device.List().Items(0)->zonecode, "13100000000");

    keelhub::TCompanyList local;
    local.Add("L1").nsrmc = "O'Neil 商贸";
    EXPECT_TRUE(device.Sync(local)) << device.Message();
    auto list = nlohmann::json::parse(testkit::ScratchDir::read(dir_.file("device/Tavrin/Taxpayers.json")));
    ASSERT_EQ(list["taxpayers"].size(), 3u);
    EXPECT_EQ(list["taxpayers"][2]["nsrsbh"], "L1");
    EXPECT_EQ(list["taxpayers"][2]["nsrmc"], "O'Neil 商贸");
}

TEST_F(DeviceCompanySync, UnreadableDeviceListIsAnErrorAndNothingIsWritten) {
    const std::string bad = R"({"taxpayers":"broken"})";
    dir_.write("device/Tavrin/Taxpayers.json", bad);
    auto local = std::make_unique<FakeSource>(std::vector<std::string>{"L1", "L2"});
    keelhub::TSyncCompanyDataHelper helper(std::move(local), std::make_unique<keelhub::TTavrinCompanySync>());
    EXPECT_EQ(helper.DoSyncCompanyData(), -1);
    EXPECT_NE(helper.Message().find("返回数据格式不正确"), std::string::npos) << helper.Message();
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("device/Tavrin/Taxpayers.json")), bad);
}

TEST_F(DeviceCompanySync, DeviceThatDoesNotAnswerIsAnError) {
    ::setenv("CORVANE_TAVRIN_DIR", dir_.file("unplugged").c_str(), 1);
    keelhub::TTavrinCompanySync device;
    EXPECT_FALSE(device.ReadData());
    EXPECT_EQ(device.Message(), "调用接口TavrinGetTaxpayer 返回失败 Ret:-1");
}

TEST_F(DeviceCompanySync, WithoutACreatorLocalCompaniesAreNotCreated) {
    keelhub::SetLocalCompanyCreator({});
    keelhub::TLocalCompanySync local;
    TCompanyEntity entity;
    entity.nsrsbh = "D1";
    EXPECT_FALSE(local.writeData(entity));
    EXPECT_EQ(local.Message(), "本地企业创建服务未提供");
    basalt::SetAppVerTypeCode("100");
    EXPECT_TRUE(local.writeData(entity));
}

}  // namespace

namespace {

class LocalCompanies : public cnettest::CompanyNetTest {
protected:
    std::string AddAccountCompany(const std::string& nsrsbh, const std::string& name) {
        std::string params = "nsrsbh=" + nsrsbh + ";qymc=" + name + ";qyType=10;";
        EXPECT_EQ(keelhub::GetOrvixAccountImp()->AddCompany(params), 0) << params;
        return portal::GetFuncParamsValue(params, "QyID");
    }
    void AddRow(const std::string& qyid, const std::string& nsrsbh, const std::string& name, const std::string& swjg) {
        keelhub::TSimAdoQuery q;
        std::string err;
        ASSERT_TRUE(keelhub::ExecSimAdoQuery("MainAppCon",
                                             "INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC, SSSWJG) VALUES(?1,?2,?3,?4)",
                                             q, err, false, {qyid, nsrsbh, name, swjg}))
            << err;
    }
};

TEST_F(LocalCompanies, AccountCompaniesWithTheirRowsAndValidTaxOffices) {
    std::filesystem::copy_file(QUORLIN_MODULE, dir_.file("Quorlin.so"));
    dir_.write("AppComs/Main/SysConfig.ini", "[StaticParam]\r\nAreaCode=44\r\n");
    OpenPortalDb();
    std::string q1 = AddAccountCompany("L1", "O'Neil 商贸");
    std::string q2 = AddAccountCompany("L2", "二号");
    AddRow(q1, "L1", "O'Neil 商贸", "14403000000");
    AddRow(q2, "L2", "二号", "1440300000");  // even length: not a tax office code
    AddRow("99", "GONE", "不在账户中", "14403000000");
    keelhub::TLocalCompanySync local;
    ASSERT_TRUE(local.ReadData()) << local.Message();
    ASSERT_EQ(local.List().Count(), 2);
    EXPECT_EQ(local.List().Items(0)->nsrsbh, "L1");
    EXPECT_EQ(local.List().Items(0)->nsrmc, "O'Neil 商贸");
    EXPECT_EQ(local.List().Items(0)->zonecode, "14403000000");
    EXPECT_EQ(local.List().Items(1)->zonecode, "14400000000");
    EXPECT_FALSE(local.List().Exists("GONE"));
}

TEST_F(LocalCompanies, WithoutTheAccountServiceTheLocalSideIsUnreadable) {
    OpenPortalDb();
    keelhub::TLocalCompanySync local;
    EXPECT_FALSE(local.ReadData());
    EXPECT_EQ(local.Message().rfind("GetCompanyList.GetCompanyList Err :", 0), 0u) << local.Message();
}

}  // namespace
