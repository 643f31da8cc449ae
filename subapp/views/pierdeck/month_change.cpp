// The income month change rules.
#include "subapp/views/pierdeck/month_change.h"

#include "subapp/views/pierdeck/month_text.h"

namespace pierdeck {

std::string LowerMonthBound(const TMonthChangeRules& rules) {
    std::string lower;
    auto raise = [&lower](const std::string& bound) {
        if (!bound.empty() && bound > lower) lower = bound;
    };
    if (rules.region.substr(0, 2) == "31") {
        if (rules.sbms == 1)
            raise(rules.zgswjg.size() >= 7 && rules.zgswjg.substr(1, 6) == "310229" ? "201512" : "201601");
        else if (rules.sbms == 0)
            raise("201512");
    }
    raise(rules.firstUsable);
    return lower;
}

std::string UpperMonthBound(const TMonthChangeRules& rules) {
    return rules.selectNextMonth ? NextMonth(rules.currentMonth) : rules.currentMonth;
}

TMonthCheckResult CheckMonthChange(const std::string& month, const std::string& current,
                                   const TMonthChangeRules& rules) {
    TMonthCheckResult r;
    if (month == current) {
        r.check = TMonthCheck::Same;
        return r;
    }
    const std::string lower = LowerMonthBound(rules);
    if (!lower.empty() && month < lower) {
        r.check = TMonthCheck::BelowLower;
        r.message = "您选择的所得月份[" + MonthCaption(month) + "]小于系统最小可用月份，请重新选择。";
        return r;
    }
    const std::string upper = UpperMonthBound(rules);
    if (!upper.empty() && month > upper) {
        r.check = TMonthCheck::AboveUpper;
        r.bound = upper;
        r.message = "您选择的所得月份[" + MonthCaption(month) + "]超过当前可用的最大所得月份[" + MonthCaption(upper) + "]。";
        return r;
    }
    r.check = TMonthCheck::Allowed;
    if (rules.showChangeMessage && rules.sbms == 1 && month < PrevMonth(rules.today)) {
        r.warning = rules.region.substr(0, 2) == "32"
                        ? "因税局要求，目前可对近一年内的更正数据进行在线申报发送，近3个月每个月可发送3次，其他月份每月可发送1次。"
                          "其他历史月份无法完成在线申报发送，请在申报发送前，通过【系统设置-申报管理-申报模式设置】功能修改为"
                          "【介质申报】后，导出申报介质包前往税局大厅申报。"
                        : "因税局要求，历史月份无法完成在线申报发送，请在申报发送前，通过【系统设置-申报管理-申报模式设置】"
                          "功能修改为【介质申报】后，导出申报介质包前往税局大厅申报！";
    }
    return r;
}

}  // namespace pierdeck
