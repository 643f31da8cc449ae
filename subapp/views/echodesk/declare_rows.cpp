// The declaration views' texts and small rules.
#include "subapp/views/echodesk/declare_rows.h"

#include <QString>
#include <cmath>
#include <limits>

#include "contracts/services/data_access.h"
#include "platform/winsys/text.h"

namespace echodesk {

// Turns the codes, amounts and times of a declaration record into grid texts and works out the
// waits around a sending. DeclareCellText picks the formatter for a column, while the sending code
// pairs IsAutoFeedbackAnswer with ReceiptCode to decide whether a feedback wait follows. The
// functions keep no state between calls, but FeedbackCellText may write to the record it is given.
std::string ReportName(const std::string& bblb) {
    if (bblb == kReportSB0603) return "扣缴所得税报告表";
    if (bblb == kReportSB0636) return "限售股转让所得报告表";
    if (bblb == kReportSB0611) return "特定行业工资薪金报告表";
    if (bblb == kReportSB0639) return "上市公司派发股息红利报告表";
    return {};
}

std::string DeclareTypeText(int sblx, bool withReplenish) {
    switch (sblx) {
        case 0: return "正常申报";
        case 1: return "更正申报";
        case 3: return withReplenish ? "补录申报" : "";
        default: return {};
    }
}

// Only the length is tested: "201612" becomes "2016年12月", and six characters that are not digits
// would be split the same way.
std::string MonthText(const std::string& sdyf) {
    if (sdyf.size() != 6) return sdyf;
    return sdyf.substr(0, 4) + "年" + sdyf.substr(4, 2) + "月";
}

std::string SendTimeText(svcbase::TDateTime sbsj) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    svcbase::DecodeDateTime(sbsj, y, m, d, h, n, s);
    // January 1 of any year up to 100 counts as no sending time, so the cell stays blank.
    if (y <= 100 && m == 1 && d == 1) return {};
    return svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", sbsj);
}

std::string Amount2(winsys::Currency value) { return value.ToString(2); }

std::string DeclareCellText(svc::IDeclareInfo* record, int column) {
    if (!record) return {};
    switch (column) {
        case colName: return ReportName(record->GetBBLB());
        case colState: return record->GetStateText();
        case colNSRS: return std::to_string(record->GetNSRS());
        case colZFSRE: return Amount2(record->GetZFSRE());
        case colYNSE: return Amount2(record->GetSJYNSE() + record->GetSJYJSE());
        case colSJYNSE: return Amount2(record->GetSJYNSE());
        // State 8 replaces only this column's text; colYNSE above still adds the amount to its
        // sum.
        case colSJYJSE: return record->GetStateCode() == 8 ? "无需缴款" : Amount2(record->GetSJYJSE());
        case colSBLX: return DeclareTypeText(record->GetSBLX());
        case colSBSJ: return SendTimeText(record->GetSBSJ());
        default: return {};
    }
}

bool ShowsFeedback(svc::IDeclareInfo* record) {
    if (!record) return false;
    const int sbbz = record->GetSBBZ();
    return sbbz == 2 || sbbz == 3 || (sbbz < 2 && record->GetSBFKBZ() != 0);
}

std::string FeedbackCellText(svc::IDeclareInfo* record) {
    if (!record) return {};
    // The record itself is changed here, yet a non-empty KKFKXX still wins for the text shown.
    if (record->GetSBFKBZ() == 5 && record->GetSBBZ() == 2) record->SetSBFKXX("申报处理中");
    std::string text = record->GetKKFKXX();
    if (text.empty()) text = record->GetSBFKXX();
    QString q = QString::fromStdString(text);
    // The cut is made on a QString because cutting UTF-8 bytes could split a Chinese character.
    if (q.size() > 10) q = q.left(10);
    return q.toStdString() + "...";
}

std::string LastSBFKTimeText(svcbase::TDateTime when) {
    return svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", when);
}

int CountdownSeconds(const std::string& lastSBFKTime, int fkInterval, svcbase::TDateTime now) {
    svcbase::TDateTime last = 0;
    int64_t elapsed = 0;
    if (!svcbase::TryStrToDateTime(winsys::Trim(lastSBFKTime), '-', last)) {
        // An unreadable time counts as the longest possible wait, so no interval leaves a
        // countdown.
        elapsed = std::numeric_limits<int>::max();
    } else if (last > now) {
        elapsed = std::numeric_limits<int>::max();
    } else {
        // Date values count days: with an interval of 60 and a last time 20 seconds ago, 40
        // remain.
        elapsed = std::llround((now - last) * 86400.0);
    }
    const int64_t left = int64_t(fkInterval) - elapsed;
    return left > 0 ? int(left) : 0;
}

bool IsAutoFeedbackAnswer(int sentCount, const std::string& message) {
    return sentCount <= 1 && message.find(svc::declare_text::kReceived) != std::string::npos;
}

std::string ReceiptCode(const std::string& message) {
    static const std::string prefix = "局端服务器处理结果如下：";
    if (message.rfind(prefix, 0) == 0) {
        size_t at = prefix.size();
        while (at < message.size() && (message[at] == '\r' || message[at] == '\n')) ++at;
        const size_t close = message.find(']', at);
        // A code needs at least one character, so "[]" falls through to "7001", as does "[A1]",
        // while "[-12]" gives "-12".
        if (at < message.size() && message[at] == '[' && close != std::string::npos && close > at + 1) {
            const std::string code = message.substr(at + 1, close - at - 1);
            if (code.find_first_not_of("-0123456789") == std::string::npos) return code;
        }
    }
    return "7001";
}

int AutoFeedbackSeconds(int configured) { return configured > 0 ? configured : kDefaultAutoFeedbackSeconds; }

int AutoFeedbackPercent(int tick, int total) {
    total = AutoFeedbackSeconds(total);
    // The product is taken in 64 bits so that a large tick cannot overflow; tick 29 of 30 gives
    // 96.
    return int(int64_t(tick) * 100 / total);
}

}  // namespace echodesk
