// The XML-sourced ID document, income item and reduction dictionaries, and
// the service's choice of source for the further dictionaries.
#include <gtest/gtest.h>

#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/payment_ratio_dict.h"
#include "subapp/services/codedict/residence_address_dict.h"
#include "subapp/services/codedict/tests/dict_more_fixture.h"
#include "subapp/services/codedict/xml_dicts.h"
#include "subapp/services/codedict/zhcs_dict.h"

namespace codedict {
namespace {

using XmlDictsTest = test::DictMoreTest;

// Feeds small XML tables to the ID document, income item and reduction dictionaries and checks
// which rows they keep, drop or complete with values of their own. A faulty or unreadable table
// must leave a usable object, with the rows read so far or none. The last test goes through the
// service, which picks the XML or the JSON class by the configuration present and picks again in
// UpdateAllDict.
TEST_F(XmlDictsTest, IdDocumentTypes) {
    // Only another agent's table: it serves the current agent as well.
    AddXml("1024", 7, R"(<R><Record>
      <Row ZzlxMc="居民身份证" ZzlxDm_Old="10" ZzlxDm_New="201" HXSCBZ="Y"/>
      <Row ZzlxMc="台湾居民来往大陆通行证" ZzlxDm_Old="213" ZzlxDm_New="516" HXSCBZ="N"/>
      <Row ZzlxMc="外交官证" ZzlxDm_Old="216" ZzlxDm_New="216" HXSCBZ="N"/>
      <Row ZzlxMc="中国护照" ZzlxDm_Old="227" ZzlxDm_New="227" HXSCBZ="N" DjzclxDm=""/>
      <Row ZzlxMc="外国人永久居留身份证" ZzlxDm_Old="233" ZzlxDm_New="233"/>
      <Row ZzlxMc="外国护照" ZzlxDm_Old="208" ZzlxDm_New="208" HXSCBZ="N"/></Record></R>)");
    auto d = Make<TZZLXCodeDict_XML>();
    EXPECT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);  // the row without HXSCBZ ends the rows
    // 233 is kept although its flag is the one that is absent; 208 after it is lost. 50 has no row
    // in the table and is added by the dictionary.
    EXPECT_EQ(d->GetCodeList(), "10\r\n213\r\n216\r\n227\r\n233\r\n50\r\n");
    EXPECT_EQ(d->GetShortNameByCode("10"), "身份证");
    EXPECT_EQ(d->GetNewCode("213"), "516");
    // No row carries a filled DjzclxDm, so 432 and 433 do not come from the table.
    EXPECT_EQ(d->GetZRRDJZCLXByCode("213"), "432");
    EXPECT_EQ(d->GetZRRDJZCLXByCode("216"), "433");
    EXPECT_EQ(d->GetName233(), "外国人永久居留身份证");
    EXPECT_EQ(d->GetSpecialName(), "特殊证件类型");
}

TEST_F(XmlDictsTest, IncomeItems) {
    AddXml("1001", 1, R"(<R><Record>
      <Row Sdxmbm="0701" Sdxmmc="利息、股息，红利所得" Zspmdm="101060700" Sdxmdmnew="0701"/>
      <Row Sdxmbm="0105" Sdxmmc="不用" Zspmdm="x" Sdxmdmnew="0105"/>
      <Row Sdxmbm="0101" Sdxmmc="正常工资薪金" Zspmdm="101060100" Sdxmdmnew="0101">
        <Sdzm Sdzmdm="01" Sdzmmc="工资"/><Sdzm Sdzmdm="02"/><Sdzm Sdzmdm="03" Sdzmmc="奖金"/></Row>
    </Record></R>)");
    auto d = Make<TSDXMCodeDict_XML>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetCodeList(), "0101\r\n0701\r\n");  // sorted, 0105 left out
    // The punctuation marks 、 and ， of the table's name are taken out.
    EXPECT_EQ(d->GetNameByCode("0701"), "利息股息红利所得");
    // Three entries are given, but the one without Sdzmmc is skipped. 03 is then found by its
    // code, not by its position.
    EXPECT_EQ(d->GetSDZMCount("0101"), 2);
    EXPECT_EQ(d->GetSDZMMCByDM("0101", "03"), "奖金");
    // The table has no row 0112; the name is there all the same.
    EXPECT_EQ(d->GetName0112(), "企业年金（领取）");
}

TEST_F(XmlDictsTest, ReductionsCountOnlyRowsInForce) {
    AddXml("1029", 1, R"(<R>
      <JMXZ>
        <JMXZ_LIST JMSXDM="SXA031900042" JMSXMC="残疾人减征">
          <ROW YXQQ="20190101" YXQZ="20191231" JMXZDM="0001" JMXZMC="残疾" YXBZ="Y"/>
        </JMXZ_LIST>
        <!-- a comment between the items -->
        <JMXZ_LIST JMSXDM="SXA000" JMSXMC="无效">
          <ROW YXQQ="20100101" YXQZ="20101231" JMXZDM="0002" JMXZMC="旧"/>
        </JMXZ_LIST>
      </JMXZ>
      <XDSL><ROW YXBZ="y" XYBZ="Y" XDNRMC="股息" XDNRDM="10"/><ROW YXBZ="N" XYBZ="Y" XDNRMC="利息" XDNRDM="11"/></XDSL>
      <SSXD><ROW YXBZ="Y" XYBZ="Y" SSXDDM="001" SSXDMC="中日协定"/><ROW YXBZ="N" XYBZ="Y" SSXDDM="002" SSXDMC="旧协定"/></SSXD>
    </R>)");
    // June 2019 lies within 20190101 to 20191231, so the first item is in force. The row of SXA000
    // ended in 2010, and with no valid row left the whole item drops out.
    env->sdyf = "201906";
    auto d = Make<TJMXXCodeDict_XML>();
    EXPECT_TRUE(d->GetValid());
    EXPECT_EQ(d->GetJmsxdmList(), "SXA031900042\r\n");
    // A lower-case "y" in YXBZ counts as valid; the "N" of row 11 leaves it without a name.
    EXPECT_EQ(d->GetXdnrmcByXdnrdm("10"), "股息");
    EXPECT_EQ(d->GetXdnrmcByXdnrdm("11"), "");
    EXPECT_EQ(d->GetValidSsxddmList(), "001\r\n");
    // The name lookup also finds entries that are no longer valid; only the list of valid codes
    // above leaves 002 out.
    EXPECT_EQ(d->GetSsxdmcBySsxddm("002"), "旧协定");
    // January 2020 is after the end date 20191231, so loading for that month must also remove the
    // item loaded earlier.
    d->LoadDict("202001");
    EXPECT_EQ(d->GetJmsxdmList(), "");
}

TEST_F(XmlDictsTest, BrokenReductionTableNeverRaises) {
    // The elements are never closed, so the text cannot be parsed as XML.
    AddXml("1029", 1, "<R><JMXZ>");
    auto d = Make<TJMXXCodeDict_XML>();
    EXPECT_EQ(d->GetJmsxdmList(), "");
    // This code does not depend on the table and is answered even when nothing could be read.
    EXPECT_EQ(d->GetCJRJmsxdm(), "SXA031900042");
}

TEST_F(XmlDictsTest, ServiceChoosesTheSourceAndReloadsThePaymentRatios) {
    svc::Ref<TCodeDictService> service(new TCodeDictService());
    auto zhcs = service->GetZHCSCodeDict();
    ASSERT_TRUE(zhcs);
    // No jcfyxxGz row exists yet, so the service falls back to the XML class.
    EXPECT_TRUE(dynamic_cast<TZHCSCodeDict_XML*>(zhcs.get()));
    EXPECT_TRUE(dynamic_cast<TZZLXCodeDict_XML*>(service->GetZZLXCodeDict().get()));
    EXPECT_TRUE(service->GetZDGXHLFJXXCodeDict());
    auto ratios = service->GetSHGXHLJSBLCodeDict();
    EXPECT_EQ(ratios->GetZfblmcList(), "");
    AddXml("1031", 1, R"(<R><Record><Row Zfbldm="1" Zfblmc="一个月内" Zfbl="1"/></Record></R>)");
    // An empty JSON object is enough: the row's presence decides the source, not its content.
    AddJson("jcfyxxGz", 1, "{}");
    EXPECT_EQ(service->UpdateAllDict(0), 0);
    // The payment ratios are reloaded in the same object, so a reference taken before the update
    // sees the new entries. The deduction dictionary, in contrast, is exchanged for another class.
    EXPECT_EQ(service->GetSHGXHLJSBLCodeDict().get(), ratios.get());
    EXPECT_EQ(ratios->GetZfblmcList(), "一个月内\r\n");
    EXPECT_TRUE(dynamic_cast<TZHCSCodeDict*>(service->GetZHCSCodeDict().get()));
    // The cast above alone would also succeed if the XML class were derived from the JSON one;
    // this line rules that out.
    EXPECT_FALSE(dynamic_cast<TZHCSCodeDict_XML*>(service->GetZHCSCodeDict().get()));
    auto address = service->GetJZDZCodeDict();
    ASSERT_TRUE(address);
    // The address load may still be running on its worker, and the wait is called on the concrete
    // class.
    dynamic_cast<TJZDZCodeDict*>(address.get())->WaitForLoad();
    EXPECT_EQ(address->GetProvinceNameList(), "");
    EXPECT_EQ(service->GetSIFUCodeDict()->GetYesNoList(), "是\r\n否");
    EXPECT_EQ(service->GetGQSRCodeDict()->GetNameByCode("GPQQ"), "股票期权");
}

}  // namespace
}  // namespace codedict
