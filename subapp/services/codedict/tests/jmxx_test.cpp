// The reduction item dictionary: natures in force, the start month, treaty
// contents and treaties, and the fixed treaty correspondence.
#include <gtest/gtest.h>

#include "subapp/services/codedict/jmxx_code_dict.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict {
namespace {

// Each test gets rules that cover the edge cases together: natures with no flag, "y", "Y" and "N",
// an item without natures and an item without a code. For the treaties, one content and one treaty
// are out of force.
class JmxxTest : public test::DictTest {
protected:
    void SetUp() override {
        test::DictTest::SetUp();
        AddJson("jmxxGz", 1, R"({"jmxxLb":[
          {"jmsxdm":"SXA1","jmsxmc":"残疾减征","jmxzLb":[
             {"jmxzdm":"N1","jmxzmc":"性质一"},{"jmxzdm":"N2","jmxzmc":"性质二","yxbz":"y"},
             {"jmxzdm":"N3","jmxzmc":"性质三","yxbz":"Y"}]},
          {"jmsxdm":"SXA2","jmsxmc":"无性质","jmxzLb":[]},
          {"jmsxdm":"SXA3","jmsxmc":"过期","jmxzLb":[{"jmxzdm":"M1","jmxzmc":"旧","yxbz":"N"}]},
          {"jmsxdm":"","jmsxmc":"无代码","jmxzLb":[{"jmxzdm":"Z","jmxzmc":"z"}]}]})");
        AddJson("ssxdGz", 1, R"({"xdnrxxLb":[
          {"xdnrdm":"10","xdnrmc":"股息","yxbz":"y","xybz":"Y"},
          {"xdnrdm":"11","xdnrmc":"利息","yxbz":"N","xybz":"Y"}],
          "ssxdxxLb":[{"ssxddm":"001","ssxdmc":"中日协定","yxbz":"Y","xybz":"Y"},
                      {"ssxddm":"002","ssxdmc":"旧协定","yxbz":"N","xybz":"Y"}]})");
        // Made only after both rules are stored, so it finds them whenever it loads.
        dict = svc::Ref<TJMXXCodeDict>(new TJMXXCodeDict());
    }
    svc::Ref<TJMXXCodeDict> dict;
};

TEST_F(JmxxTest, ItemsAndNatures) {
    EXPECT_EQ(dict->GetJmsxdmList(), "SXA1\r\nSXA3\r\n");  // no nature or no code: not kept
    // An item is valid when at least one of its natures is in force. SXA3 has a single nature
    // flagged "N", so it is kept but not valid.
    EXPECT_EQ(dict->GetValidJmsxdmList(), "SXA1\r\n");
    EXPECT_EQ(dict->GetValidJmsxmcList(), "残疾减征\r\n");
    // Item codes are matched without regard to letter case, and the plain list includes natures
    // out of force.
    EXPECT_EQ(dict->GetJmxzdmList("sxa1"), "N1\r\nN2\r\nN3\r\n");
    EXPECT_EQ(dict->GetValidJmxzdmList("SXA1"), "N1\r\nN3\r\n");  // no flag counts, "y" does not
    EXPECT_EQ(dict->GetValidJmxzmcList("SXA1"), "性质一\r\n性质三\r\n");
    EXPECT_EQ(dict->GetJmsxmcByJmsxdm("SXA2"), "");
    // Going from name to code only finds items with a nature in force, while the plain code list
    // above also shows the others.
    EXPECT_EQ(dict->GetJmsxdmByJmsxmc("残疾减征"), "SXA1");
    EXPECT_EQ(dict->GetJmsxdmByJmsxmc("过期"), "");  // no nature in force
    // Going from code to name ignores the flag, so N2 still has a name; the opposite direction
    // below refuses it.
    EXPECT_EQ(dict->GetJmxzmcByJmxzdm("SXA1", "n2"), "性质二");
    EXPECT_EQ(dict->GetJmxzdmByJmxzmc("SXA1", "性质二"), "");  // not in force
    EXPECT_EQ(dict->GetJmxzdmByJmxzmc("SXA1", "性质三"), "N3");
    EXPECT_EQ(dict->GetJmxzmcByJmxzdm("NONE", "N1"), "");
    // This code stands in none of the rules stored above; the dictionary supplies it itself.
    EXPECT_EQ(dict->GetCJRJmsxdm(), "SXA031900042");
}

TEST_F(JmxxTest, ValidFromTheStartMonth) {
    // The environment's month is later than both months loaded below, so the outcome depends on
    // the argument alone.
    env->sdyf = "201901";
    dict->LoadDict("200005");
    // 2000-06 is the first month: the month before it gives an invalid dictionary, the month
    // itself a valid one.
    EXPECT_FALSE(dict->GetValid());
    dict->LoadDict("200006");
    EXPECT_TRUE(dict->GetValid());
    EXPECT_TRUE(dict->GetInForce());
    EXPECT_EQ(dict->GetFirstMonth(), "200006");
    // With its rule gone, a reload empties the dictionary instead of serving the old entries.
    env->con->NewCommand()->ExecSQL("DELETE FROM PZB_NEW");
    dict->LoadDict("");
    EXPECT_FALSE(dict->GetValid());
    EXPECT_EQ(dict->GetJmsxdmList(), "");
}

TEST_F(JmxxTest, TreatyContentsAndTreaties) {
    // Contents are filtered when loaded, so 11 with "N" is gone altogether. Treaties are all kept,
    // and the flag matters only for the valid list.
    EXPECT_EQ(dict->GetXdnrdmList(), "10\r\n");  // "y" counts here
    EXPECT_EQ(dict->GetXdnrmcByXdnrdm("10"), "股息");
    EXPECT_EQ(dict->GetXdnrdmByXdnrmc("股息"), "10");
    EXPECT_EQ(dict->GetSsxddmList(), "001\r\n002\r\n");
    EXPECT_EQ(dict->GetValidSsxdmcList(), "中日协定\r\n");
    // A treaty out of force can still be looked up by its code.
    EXPECT_EQ(dict->GetSsxdmcBySsxddm("002"), "旧协定");
    EXPECT_EQ(dict->GetSsxddmBySsxdmc("中日协定"), "001");
}

TEST_F(JmxxTest, FixedTreatyCorrespondence) {
    const std::string nature = "我国对外签订的避免双重征税协定及内地对香港和澳门签订的避免双重征税安排";
    // This table is built in and does not come from the rules. All three parts must belong to the
    // same row: content 11 with the item code of content 10 finds nothing.
    EXPECT_EQ(dict->GetTreatyJmxzdmByTriple("11", "SXA031900438", nature), "0005135501");
    EXPECT_EQ(dict->GetTreatyJmxzdmByTriple("11", "SXA031900436", nature), "");
    // The correspondence has no row for content 13, so the answer is empty.
    EXPECT_EQ(dict->GetTreatyJmsxdm("13"), "");
    EXPECT_EQ(dict->GetTreatyJmsxdm("10"), "SXA031900436");
    EXPECT_EQ(dict->GetTreatyJmsxmc("12"), "税收协定减免特许权使用费所得个人所得税");
    EXPECT_EQ(dict->GetTreatyJmxzdm("12", "SXA031900440"), "0005135601");
    EXPECT_EQ(dict->GetTreatyJmxzmc("10", "SXA031900436"), nature);
    EXPECT_EQ(dict->GetTreatyJmsxmcByPair("10", "sxa031900436"), "");  // letter case counts
    EXPECT_EQ(dict->GetTreatyJmsxdmByName("11", "税收协定减免利息所得个人所得税"), "SXA031900438");
    EXPECT_EQ(dict->GetTreatyJmxzmcByTriple("12", "SXA031900440", "0005135601"), nature);
    EXPECT_EQ(dict->GetGxXdnrdm(), "10");
    EXPECT_EQ(dict->GetLxXdnrdm(), "11");
    EXPECT_EQ(dict->GetTxqXdnrdm(), "12");
}

TEST_F(JmxxTest, NewInstanceLoadsOnItsOwn) {
    auto other = dict->NewJMXXCodeDict();
    ASSERT_TRUE(other);
    // Both sides are compared as interface pointers, since the two references have different
    // types.
    EXPECT_NE(static_cast<svc::IJMXXCodeDict*>(dict.get()), other.get());
    // Nothing was loaded into the new instance by the test, so it has read the rules itself.
    EXPECT_EQ(other->GetJmsxdmList(), "SXA1\r\nSXA3\r\n");
}

}  // namespace
}  // namespace codedict
