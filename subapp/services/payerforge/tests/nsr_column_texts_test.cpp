// Column texts of taxpayer values: what the grid shows for a record's
// values and what an imported text stores, by column name and type.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "contracts/services/column_info.h"
#include "subapp/services/payerforge/nsr_column_texts.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace {

using payerforge::TNsrColumnTexts;

class NsrColumnTexts : public payertest::PayerDbTest {
protected:
    void SetUp() override {
        PayerDbTest::SetUp();
        cols_ = svcbase::CreateColumnInfos();
        ASSERT_TRUE(cols_);
    }
    // The column list is the service module's object: it goes before the
    // module is unloaded.
    void TearDown() override {
        cols_ = {};
        PayerDbTest::TearDown();
    }
    svc::Ref<svc::IColumnInfo> Column(const std::string& caption, const std::string& prop, int type) {
        auto c = svcbase::CreateServiceObject<svc::IColumnInfo>();
        EXPECT_TRUE(c);
        c->SetCaption(caption);
        c->SetPropName(prop);
        c->SetColumnType(type);
        cols_->Add(c.get());
        return c;
    }
    svc::Ref<svc::IColumnInfos> cols_;
    TNsrColumnTexts texts_{payerforge::NsrNameSources{
        [](const std::string& code) { return code == "000001" ? std::string("财务部") : std::string(); },
        [](const std::string& name) { return name == "财务部" ? std::string("000001") : std::string(); },
        [](const std::string& n) { return n == "3" ? std::string("临时工") : std::string(); }}};
};

TEST_F(NsrColumnTexts, ColumnsTheRecordLacksShowZeroByType) {
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    Column("次数", "NOSUCH1", 1);
    Column("金额", "NOSUCH2", 2);
    Column("金额3", "NOSUCH3", 3);
    Column("文本", "NOSUCH4", 0);
    std::string t;
    const char* expected[] = {"0", "0.00", "0.00", ""};
    for (int i = 0; i < 4; ++i) {
        texts_.GetTextByColumn(cols_.get(), r.get(), i, t);
        EXPECT_EQ(t, expected[i]) << i;
    }
    texts_.GetTextByColumn(cols_.get(), r.get(), 4, t);
    EXPECT_EQ(t, "");
    texts_.GetTextByCaption(cols_.get(), nullptr, "次数", t);
    EXPECT_EQ(t, "");
}

TEST_F(NsrColumnTexts, DisplayTexts) {
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    r->SetXMZW("汤姆");
    r->SetBMID("000001");
    r->SetRYLB(3);
    r->SetSFGD(true);
    r->SetSBZT(2);
    r->SetRZZT(4);
    r->SetZDY1("true");
    r->SetCSNY(svcbase::EncodeDate(1990, 7, 1));
    Column("中文名", "XMZW", 0);
    Column("部门", "BMID", 0);
    Column("类别", "RYLB", 0);
    Column("股东", "SFGD", 11);
    Column("报送", "SBZT", 0);
    Column("验证", "RZZT", 0);
    Column("自定义", "ZDY1", 11);
    Column("出生", "CSNY", 6);
    Column("状态", "NSRZT", 0);
    struct Case {
        const char *prop, *text;
    } cases[] = {{"XMZW", ""},   // a resident's overseas column shows nothing
                 {"BMID", "财务部"},   {"RYLB", "临时工"},       {"SFGD", "是"},
                 {"SBZT", "报送成功"}, {"RZZT", "暂不验证"},     {"ZDY1", "是"},
                 {"CSNY", "1990-07-01"}};
    for (const auto& c : cases) {
        std::string t;
        texts_.GetTextByPropName(cols_.get(), r.get(), c.prop, t);
        EXPECT_EQ(t, c.text) << c.prop;
    }
    std::string nsrzt;
    texts_.GetTextByPropName(cols_.get(), r.get(), "NSRZT", nsrzt);
    EXPECT_EQ(nsrzt, "正常");
    r->SetSFJWRY(true);
    std::string xmzw;
    texts_.GetTextByPropName(cols_.get(), r.get(), "XMZW", xmzw);
    EXPECT_EQ(xmzw, "汤姆");
}

TEST_F(NsrColumnTexts, UnsetDatesShowBlank) {
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    r->SetRZSGRQ(svcbase::EncodeDate(2020, 1, 1));
    const char* dates[] = {"CSNY", "YJLJSJ", "LZRQ", "RZSGRQ", "LHSJ", "SCRJSJ"};
    for (const char* d : dates) Column(d, d, 6);
    for (const char* d : dates) {
        std::string t;
        texts_.GetTextByPropName(cols_.get(), r.get(), d, t);
        EXPECT_EQ(t, std::string(d) == "RZSGRQ" ? "2020-01-01" : "") << d;
    }
}

TEST_F(NsrColumnTexts, AppliedTexts) {
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    Column("状态", "NSRZT", 0);
    Column("自定义", "ZDY2", 11);
    Column("入职", "RZSGRQ", 6);
    Column("部门", "BMID", 0);
    Column("证照类型", "ZZLX", 0);
    Column("备注", "NSRBZ", 0);
    r->SetNSRZT(1);
    texts_.SetValueByPropName(cols_.get(), r.get(), "NSRZT", "在职");
    EXPECT_EQ(r->GetNSRZT(), 0);
    texts_.SetValueByPropName(cols_.get(), r.get(), "NSRZT", "离职（非正常）");
    EXPECT_EQ(r->GetNSRZT(), 1);
    texts_.SetValueByCaption(cols_.get(), r.get(), "自定义", "TRUE");
    EXPECT_EQ(r->GetZDY2(), "False");
    texts_.SetValueByCaption(cols_.get(), r.get(), "自定义", "是");
    EXPECT_EQ(r->GetZDY2(), "True");
    texts_.SetValueByPropName(cols_.get(), r.get(), "RZSGRQ", "20230115");
    EXPECT_EQ(r->GetPropTextByName("RZSGRQ"), "2023-01-15");
    texts_.SetValueByPropName(cols_.get(), r.get(), "BMID", "财务部");
    EXPECT_EQ(r->GetBMID(), "000001");
    texts_.SetValueByPropName(cols_.get(), r.get(), "NSRBZ", "原样");   // no row: stored as given
    EXPECT_EQ(r->GetNSRBZ(), "原样");
    try {
        texts_.SetValueByPropName(cols_.get(), r.get(), "ZZLX", "没有这种证件");
        FAIL() << "an unknown document type must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "证照类型不能为空。");
    }
}

// A column's target kept over many records (as an import keeps it for a
// sheet) stores in each what a look-up of the column stores: rules by name
// and type (a date column's text of 8 characters and any other), and plain
// texts through the property found with the first record.
TEST_F(NsrColumnTexts, AKeptTargetStoresInEveryRecordWhatItsColumnStores) {
    struct Case {
        const char* prop;
        int type;
        const char* text;
        const char* stored;
    } cases[] = {
        {"NSRZT", 0, "离职（非正常）", "1"}, {"ZDY2", 11, "是", "True"},         {"RZSGRQ", 6, "20230115", "2023-01-15"},
        {"RZSGRQ", 6, "2023-02-16", "2023-02-16"}, {"BMID", 0, "财务部", "000001"}, {"NSRBZ", 0, "原样", "原样"},
        {"xm", 0, "张三", "张三"},             {"NOSUCHPROP", 0, "x", ""},
    };
    for (const auto& c : cases) {
        cols_->Clear();
        auto column = Column("列", c.prop, c.type);
        payerforge::NsrColumnTarget target(column.get());
        for (int i = 0; i < 3; ++i) {
            svc::Ref<svc::INsrItem> kept(new payerforge::TNsrItem()), looked(new payerforge::TNsrItem());
            texts_.SetValue(kept.get(), target, c.text);
            texts_.SetValueByColumn(cols_.get(), looked.get(), 0, c.text);
            EXPECT_EQ(kept->GetPropTextByName(c.prop), c.stored) << c.prop << " " << c.text << " " << i;
            EXPECT_EQ(kept->GetPropTextByName(c.prop), looked->GetPropTextByName(c.prop)) << c.prop;
        }
    }
    // A missing column stores nothing.
    payerforge::NsrColumnTarget none;
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    texts_.SetValue(r.get(), none, "张三");
    EXPECT_EQ(r->GetXM(), "");
}

// Address columns with the shipped code tables: each level's name is
// looked up under the codes the record holds for the levels above it.
class NsrAddressTexts : public nsrmgrtest::NsrManagerTest {
protected:
    void Set(svc::INsrItem* r, const char* prop, const std::string& text) {
        auto c = svcbase::CreateServiceObject<svc::IColumnInfo>();
        c->SetPropName(prop);
        c->SetColumnType(0);
        payerforge::NsrColumnTarget target(c.get());
        texts_.SetValue(r, target, text);
    }
    TNsrColumnTexts texts_;
};

TEST_F(NsrAddressTexts, EachLevelIsFoundUnderTheLevelsAboveIt) {
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    // The address table is built on a worker after its first use.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        Set(r.get(), "LXDZ_SHENG", "广东省");
        if (r->GetLXDZ_SHENG() == "440000") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    ASSERT_EQ(r->GetLXDZ_SHENG(), "440000");
    Set(r.get(), "LXDZ_SHI", "深圳市");
    EXPECT_EQ(r->GetLXDZ_SHI(), "440300");
    Set(r.get(), "LXDZ_QX", "南山区");
    EXPECT_EQ(r->GetLXDZ_QX(), "440305");
    // The household address reads its own levels, not the residence's.
    Set(r.get(), "HJSZD_QX", "南山区");
    EXPECT_EQ(r->GetHJSZD_QX(), "");
    Set(r.get(), "HJSZD_SHENG", "上海市");
    Set(r.get(), "HJSZD_SHI", "上海市");
    Set(r.get(), "HJSZD_QX", "浦东新区");
    EXPECT_EQ(r->GetHJSZD_QX(), "310115");
    Set(r.get(), "HJSZD_JD", "没有这个街道");
    EXPECT_EQ(r->GetHJSZD_JD(), "");
    // A name that is not under the levels above stores nothing, nor does an empty cell.
    Set(r.get(), "LXDZ_QX", "浦东新区");
    EXPECT_EQ(r->GetLXDZ_QX(), "");
    Set(r.get(), "LXDZ_SHI", "");
    EXPECT_EQ(r->GetLXDZ_SHI(), "");
    // The street, under a city that has the province's own code.
    for (auto [prop, text, code] : {std::tuple{"LXDZ_SHENG", "北京市", "110000"}, {"LXDZ_SHI", "北京市", "110000"},
                                    {"LXDZ_QX", "东城区", "110101"}, {"LXDZ_JD", "东华门街道", "110101001"}}) {
        Set(r.get(), prop, text);
        EXPECT_EQ(r->GetPropTextByName(prop), code) << prop;
    }
}

TEST(NsrStateNames, Tables) {
    const char* sbzt[] = {"待报送", "待反馈", "报送成功", "报送失败"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(payerforge::GetSBZTNameByCode(i), sbzt[i]);
    const char* rzzt[] = {"待验证", "验证中", "验证通过", "验证不通过", "暂不验证"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(payerforge::GetRZZTNameByCode(i), rzzt[i]);
    EXPECT_EQ(payerforge::GetSBZTNameByCode(4), "");
    EXPECT_EQ(payerforge::GetRZZTNameByCode(-1), "");
}

}  // namespace
