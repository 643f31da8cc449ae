// The download engine's message table and progress text formatters.
#include "portal/shell/deploy/deploy_itd_strings.h"

#include <cmath>
#include <cstdio>

#include "platform/winsys/text.h"
#include "portal/shell/deploy/deploy_download.h"

namespace harrowport::deploy {

namespace {

// Supplies the download engine's texts by number and turns raw figures into progress lines. A
// lookup goes to the instance's own table first and falls back to one shared built-in table, so an
// override in one TITDStrings does not reach another. The size, speed and duration formatters take
// their patterns and unit words through that same lookup, so an overridden text changes their
// output too. A number with no text yields an empty string.
const std::map<int, std::string>& ItdBuiltIns() {
    static const std::map<int, std::string> texts = {
        {100, "获取文件信息..."}, {101, "开始下载..."},   {103, "下载完成！"},     {104, "下载失败"},
        {105, "正在下载 (%s)..."}, {300, "文件:"},        {301, "速度:"},          {302, "状态:"},
        {303, "已用时间:"},        {304, "剩余时间:"},    {305, "当前文件:"},      {400, "未知"},
        {450, "秒"},               {451, "秒"},           {452, "分"},             {453, "分"},
        {454, "时"},               {455, "时"},           {456, "天"},             {457, "天"},
        {458, "%1 %2/s"},          {459, "%1 %2 of %3 %4"}, {460, "%1 %2 of 未知"}, {461, "No"},
        {470, "B"},                {471, "KB"},           {472, "MB"},             {473, "GB"},
    };
    return texts;
}

}  // namespace

std::string ITDBuiltInString(int number) {
    auto it = ItdBuiltIns().find(number);
    return it != ItdBuiltIns().end() ? it->second : std::string();
}

std::string TITDStrings::GetString(int number) const {
    auto it = table_.find(number);
    return it != table_.end() ? it->second : ITDBuiltInString(number);
}

std::string TITDStrings::FormatDuration(double dayFraction) const {
    // The upper bound keeps the product below 8.64e11 seconds, well inside int64_t. Rounding to
    // whole seconds then repairs fractions such as 3725/86400 that have no exact binary form.
    if (!std::isfinite(dayFraction) || dayFraction < 0 || dayFraction > 1e7) return GetString(400);
    const int64_t total = std::llround(dayFraction * 86400.0);
    const int64_t days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, seconds = total % 60;
    if (winsys::SameText(GetString(461), "Yes")) {
        char buf[32];
        // Days are folded into the hours here: 90061 seconds give "25:01:01".
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                      static_cast<long long>(minutes), static_cast<long long>(seconds));
        return buf;
    }
    // Unit words come in pairs: the singular at an even number, the plural right after it.
    auto unit = [this](int64_t n, int singular) { return FormatCountUnit(n, GetString(singular), GetString(singular + 1)); };
    // The largest unit that is not zero, with the next one when that is not zero either.
    struct Step {
        int64_t value, next;
        int unitText, nextText;
    } steps[] = {{days, hours, 456, 454}, {hours, minutes, 454, 452}, {minutes, seconds, 452, 450}};
    // For 3725 seconds days are 0, so the hours step answers "1 时, 2 分" and the 5 seconds are
    // dropped. For 3 days and 59 seconds the next unit, hours, is 0, so only "3 天" is shown.
    for (const auto& s : steps) {
        if (s.value == 0) continue;
        std::string text = unit(s.value, s.unitText);
        if (s.next != 0) text += ", " + unit(s.next, s.nextText);
        return text;
    }
    // Reached only below one minute; zero gives "0 秒".
    return unit(seconds, 450);
}

std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out = pattern;
    for (size_t n = args.size(); n >= 1; --n) out = winsys::ReplaceAll(out, "%" + std::to_string(n), args[n - 1]);
    return out;
}

std::string FormatCountUnit(int64_t n, const std::string& singular, const std::string& plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string FormatProgressText(const TITDStrings& strings, int64_t done, int64_t total, bool unknown) {
    auto d = FormatByteSize(done);
    if (unknown) return FormatArgs(strings.GetString(460), {d.first, d.second});
    auto t = FormatByteSize(total);
    return FormatArgs(strings.GetString(459), {d.first, d.second, t.first, t.second});
}

std::string FormatSpeedText(const TITDStrings& strings, int64_t bytesPerSecond) {
    auto s = FormatByteSize(bytesPerSecond);
    return FormatArgs(strings.GetString(458), {s.first, s.second});
}

}  // namespace harrowport::deploy
