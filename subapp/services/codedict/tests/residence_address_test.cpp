// The residence-address tree: how regions and streets are placed, the
// level-by-level lookups, and a load on its worker thread racing lookups.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "subapp/services/codedict/residence_address_dict.h"
#include "subapp/services/codedict/tests/dict_more_fixture.h"

namespace codedict {
namespace {

class AddressTest : public test::DictMoreTest {
protected:
    svc::Ref<TJZDZCodeDict> Load() {
        auto d = Make<TJZDZCodeDict>();
        EXPECT_EQ(d->UpdateDict(0), 0);
        d->WaitForLoad();
        return d;
    }
};

const char* kRegions = R"({"gzLb":[
  {"dm":"320100","mc":"南京市","sjdm":"320000","jc":"2","xybz":"Y"},
  {"dm":"110000","mc":"北京市","sjdm":"","jc":"1","xybz":"Y"},
  {"dm":"320000","mc":"江苏省","jc":"1","xybz":"N"},
  {"dm":"110101","mc":"东城区","sjdm":"110000","jc":"3","xybz":"Y"},
  {"dm":"110102","mc":"西城区","sjdm":"110000","jc":"3","xybz":"Y"},
  {"dm":"320102","mc":"玄武区","sjdm":"320100","jc":"3","xybz":"Y"},
  {"dm":"320200","mc":"无锡市","sjdm":"320100","jc":"2","xybz":"Y"},
  {"dm":"441900","mc":"东莞市","sjdm":"440000","jc":"2","xybz":"Y"},
  {"dm":"440000","mc":"广东省","jc":"1"},
  {"dm":"","mc":"无代码","jc":"2","sjdm":"440000"},
  {"dm":"510100","mc":"成都市","sjdm":"510000","jc":"2"},
  {"dm":"110000","mc":"北京市重复","jc":"1"}]})";

const char* kStreets = R"({"gzLb":[
  {"xzqhszdm":"110101","dm":"110101001","mc":"东华门街道","xybz":"Y"},
  {"xzqhszdm":"441900","dm":"441900003","mc":"东城街道","xybz":"Y"},
  {"xzqhszdm":"320199","dm":"320199001","mc":"无处街道"},
  {"xzqhszdm":"510104","dm":"510104001","mc":"无省街道"},
  {"xzqhszdm":"","dm":"1","mc":"无区划"}]})";

TEST_F(AddressTest, TreeOfRegionsAndStreets) {
    AddJson("jzdzGz", 1, kRegions);
    AddJson("jdxzGz", 1, kStreets);
    auto d = Load();
    EXPECT_EQ(d->GetProvinceCodeList(), "110000\r\n320000\r\n440000\r\n110000\r\n");
    EXPECT_EQ(d->GetCityNameList("北京市"), "北京市\r\n");  // the municipality is its own first city
    EXPECT_EQ(d->GetCountyNameList("北京市", "北京市"), "东城区\r\n西城区\r\n");
    EXPECT_EQ(d->GetCityNameList("江苏省"), "南京市\r\n");  // a city before its province is attached
    // Level "2" under a city code: attached like a county under the city of its parent code.
    EXPECT_EQ(d->GetCountyNameList("江苏省", "南京市"), "玄武区\r\n无锡市\r\n");
    // A street of a municipality district is found under the municipality itself.
    EXPECT_EQ(d->GetStreetNameList("北京市", "北京市", "东城区"), "东华门街道\r\n");
    // A city without counties holds its streets on the county level.
    EXPECT_EQ(d->GetCountyNameList("广东省", "东莞市"), "东城街道\r\n");
    EXPECT_EQ(d->GetStreetNameList("广东省", "东莞市", "东城街道"), std::nullopt);
    EXPECT_EQ(d->GetProvinceNameByCode("510000"), std::nullopt);
    EXPECT_EQ(d->GetCityNameByCode("320000", "320100"), "南京市");
    EXPECT_EQ(d->GetCityNameByCode("110000", "320100"), std::nullopt);
    EXPECT_EQ(d->GetStreetCodeByName("北京市", "北京市", "东城区", "东华门街道"), "110101001");
    EXPECT_EQ(d->GetStreetNameByCode("110000", "110000", "110101", "110101001"), "东华门街道");
    EXPECT_EQ(d->GetCountyCodeByName("江苏省", "南京市", "玄武区"), "320102");
    EXPECT_EQ(d->GetDistrictName("320000", "320100", "320102"), "玄武区");
    // By names never consults codes.
    EXPECT_EQ(d->GetCityCodeByName("320000", "南京市"), std::nullopt);
}

TEST_F(AddressTest, MissingListsLeaveWhatCouldBeBuilt) {
    auto d = Load();
    EXPECT_EQ(d->GetProvinceCodeList(), "");
    AddJson("jzdzGz", 1, kRegions);
    ASSERT_EQ(d->UpdateDict(0), 0);
    d->WaitForLoad();
    EXPECT_EQ(d->GetCountyNameList("北京市", "北京市"), "东城区\r\n西城区\r\n");  // regions without streets
    EXPECT_EQ(d->GetStreetNameList("北京市", "北京市", "东城区"), "");
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1);
}

TEST_F(AddressTest, ProvinceNamesIgnoreLetterCaseAndTheFirstWins) {
    AddJson("jzdzGz", 1, R"({"gzLb":[{"dm":"A10000","mc":"Alpha"},{"dm":"B10000","mc":"ALPHA"}]})");
    AddJson("jdxzGz", 1, R"({"gzLb":[]})");
    auto d = Load();
    EXPECT_EQ(d->GetProvinceCodeByName("alpha"), "A10000");
}

// The lookups of the main thread see either nothing or the whole tree while
// loads run on the worker.
TEST_F(AddressTest, LoadRacingLookupsSeesNothingOrEverything) {
    std::string regions = R"({"gzLb":[)", streets = R"({"gzLb":[)";
    const int provinces = 30, cities = 8, counties = 8;
    for (int p = 0; p < provinces; ++p) {
        std::string pc = std::to_string(11 + p) + "0000";
        regions += (p ? "," : "") + std::string(R"({"dm":")") + pc + R"(","mc":"省)" + std::to_string(p) + R"("})";
        for (int c = 1; c <= cities; ++c) {
            std::string cc = pc.substr(0, 2) + (c < 10 ? "0" : "") + std::to_string(c) + "00";
            regions += R"(,{"dm":")" + cc + R"(","mc":"市)" + std::to_string(c) + R"(","sjdm":")" + pc + R"(","jc":"2"})";
            for (int k = 1; k <= counties; ++k) {
                std::string kc = cc.substr(0, 4) + "0" + std::to_string(k);
                regions += R"(,{"dm":")" + kc + R"(","mc":"县)" + std::to_string(k) + R"(","sjdm":")" + cc + R"(","jc":"3"})";
                streets += std::string(streets.size() > 9 ? "," : "") + R"({"xzqhszdm":")" + kc + R"(","dm":")" + kc +
                           R"(001","mc":"街道"})";
            }
        }
    }
    regions += "]}";
    streets += "]}";
    AddJson("jzdzGz", 1, regions);
    AddJson("jdxzGz", 1, streets);
    const std::string lastCounties = "县1\r\n县2\r\n县3\r\n县4\r\n县5\r\n县6\r\n县7\r\n县8\r\n";
    auto d = Make<TJZDZCodeDict>();
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(d->UpdateDict(0), 0);
        // Lookups from this thread while the worker builds; a second thread
        // looks up as well.
        std::atomic<bool> bad{false};
        std::thread other([&] {
            for (int i = 0; i < 200; ++i) {
                auto names = d->GetCountyNameList("省29", "市8");
                if (names && *names != lastCounties) bad = true;
            }
        });
        for (int i = 0; i < 200; ++i) {
            auto list = d->GetProvinceNameList();
            size_t n = 0;
            for (size_t pos = 0; (pos = list.find("\r\n", pos)) != std::string::npos; pos += 2) ++n;
            EXPECT_TRUE(n == 0 || n == static_cast<size_t>(provinces)) << n;
            auto street = d->GetStreetNameList("省29", "市8", "县8");
            EXPECT_TRUE(!street || *street == "街道\r\n");
        }
        other.join();
        EXPECT_FALSE(bad);
        d->WaitForLoad();
        EXPECT_EQ(d->GetCountyNameList("省29", "市8"), lastCounties);
    }
    // A second load started during a running one waits for it; the last
    // published tree is whole.
    ASSERT_EQ(d->UpdateDict(0), 0);
    ASSERT_EQ(d->UpdateDict(0), 0);
    d->WaitForLoad();
    EXPECT_EQ(d->GetStreetNameList("省0", "市1", "县1"), "街道\r\n");
    // Released while a load may still run: the destructor waits for it.
    ASSERT_EQ(d->UpdateDict(0), 0);
    d.reset();
}

}  // namespace
}  // namespace codedict
