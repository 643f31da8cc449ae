// The taxpayer record's Vieify in the running module: the rules read the
// dictionaries, the configuration and the agent of the global services.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"

namespace {

// The dictionaries come from the tax authority's rule files in PZB_NEW.
class NsrItemVieify : public payertest::PayerDbTest {
protected:
    void SetUp() override {
        PayerDbTest::SetUp();
        std::ifstream f(root_ + "DKDJ/Configs/Dicts/zzlxGz.json", std::ios::binary);
        std::ostringstream zzlx;
        zzlx << f.rdbuf();
        const std::string gj =
            R"({"gjhdqxxLb":[{"gjdm":"156","gjmc":"中华人民共和国","gjjc":"中国"},)"
            R"({"gjdm":"158","gjmc":"台湾","gjjc":"台湾"},{"gjdm":"840","gjmc":"美国","gjjc":"美国"}]})";
        for (auto [lxid, text] : {std::pair<std::string, std::string>{"zzlxGz", zzlx.str()}, {"gjhdqGz", gj}})
            Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(7, ?, ?, '2023-05-01 00:00:00')", {lxid, text});
    }
};

TEST_F(NsrItemVieify, RecordVerifiesWithTheModulesDictionaries) {
    svc::Ref<svc::INsrItem> r(new payerforge::TNsrItem());
    r->SetXM("王小明");
    r->SetGJ("156");
    r->SetLXDH("13800138000");   // the configuration asks for a mobile number by default
    r->SetZZLX("208");
    r->SetZZHM("E1234567");
    std::string prop;
    EXPECT_EQ(r->Vieify(prop, "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(prop, "ZZLX");
    const std::string msg = r->GetLastError()->GetErrorMsg();
    EXPECT_EQ(msg.rfind("中国籍人员只能填【", 0), 0u) << msg;
    EXPECT_NE(msg.find("身份证"), std::string::npos) << msg;
    EXPECT_EQ(r->GetLastError()->GetErrorCode(), 1);

    r->SetZZLX("10");
    r->SetZZHM("11010519491231002X");
    EXPECT_EQ(r->Vieify(prop, "SAVETYPE=INSERT;"), 0) << r->GetLastError()->GetErrorMsg();
    EXPECT_EQ(prop, "");
    r->SetZZHM("110105194912310021");
    EXPECT_EQ(r->Vieify(prop, "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(r->GetLastError()->GetErrorMsg(), "您输入的[证件号码]无法通过有效性校验，请检查是否输入正确。");
}

}  // namespace
