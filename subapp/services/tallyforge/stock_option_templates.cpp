// The header rows of the three stock-option import templates and their
// recognition by hash.
#include "subapp/services/tallyforge/stock_option_templates.h"

#include "subapp/services/tallyforge/stock_option_text.h"

namespace tallyforge {

const std::vector<StockOptionTemplate>& StockOptionTemplates() {
    // Columns 0, 1 and 4 are for the clerk (row number, staff number, name);
    // 2 and 3 identify the taxpayer; the rest are read by position.
    static const std::vector<StockOptionTemplate> t = {
        {"GPQQ", "个人股票期权行权收入_股票期权.xlsx", "股票期权",
         {"序号", "工号", "证照类型", "证照号码", "姓名", "行权日", "施权日", "股票名称（简称）", "股票代码",
          "股票类型", "行权股票的每股市场价", "股票期权支付的每股施权价", "股票数量", "本年度累计行权收入",
          "规定月份数", "免税所得", "通讯费", "商业健康保险费", "税延养老保险费", "其他扣除", "准予扣除的捐赠额",
          "本年度累计减免税额", "本年度累计已纳税额", "备注"}},
        {"GPZZQ", "个人股票期权行权收入_股票增值权.xlsx", "股票增值权",
         {"序号", "工号", "证照类型", "证照号码", "姓名", "行权日", "施权日", "行权日股票价格", "施权日股票价格",
          "行权股票份数", "本年度累计行权收入", "规定月份数", "免税所得", "通讯费", "商业健康保险费",
          "税延养老保险费", "其他扣除", "准予扣除的捐赠额", "本年度累计减免税额", "本年度累计已纳税额", "备注"}},
        {"XZXGP", "个人股票期权行权收入_限制性股票.xlsx", "限制性股票",
         {"序号", "工号", "证照类型", "证照号码", "姓名", "解禁日", "股票名称（简称）", "股票代码", "股票类型",
          "股票登记日股票市价", "本批次解禁股票当日市价", "本批次解禁股票份数", "被激励对象获得的限制性股票总份数",
          "被激励对象实际支付的资金总额", "本年度累计行权收入", "规定月份数", "免税所得", "通讯费",
          "商业健康保险费", "税延养老保险费", "其他扣除", "准予扣除的捐赠额", "本年度累计减免税额",
          "本年度累计已纳税额", "备注"}},
    };
    return t;
}

uint32_t StockOptionTemplateHash(const StockOptionTemplate& t) { return StockOptionHeaderHash(t.header); }

std::string StockOptionKindOfHeaderHash(uint32_t hash) {
    for (const auto& t : StockOptionTemplates())
        if (StockOptionTemplateHash(t) == hash) return t.kind;
    return {};
}

}  // namespace tallyforge
