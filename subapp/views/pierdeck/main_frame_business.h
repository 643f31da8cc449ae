// TMainFrameBusiness: the declaration records of the income month that the
// main view's flow of steps shows (one per report kind), their state texts
// by the deadline, and whether declaration feedback may still be pending
// (this month or, when the settings ask, earlier months), with the list of
// records whose feedback the main view fetches at start. Plain C++ over the
// declaration state service, the system configuration and the deadlines of
// the comprehensive-parameter dictionary.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/declare_info.h"
#include "subapp/services/svcbase/date_time.h"

namespace pierdeck {

// The report kinds the main view follows, in this order.
inline constexpr const char* kReportKindKJSB = "SB0603";   // withholding income tax report
inline constexpr const char* kReportKindXSG = "SB0636";    // restricted-share transfer report
inline constexpr const char* kReportKindTDHY = "SB0611";   // specific-industry wage report
inline constexpr const char* kMainReportKinds[] = {kReportKindKJSB, kReportKindXSG, kReportKindTDHY};

// The state text of a record: a sent record (SBBZ 2) is "处理中" while its
// feedback flag is 0, 1 or 5 and "已报送" otherwise; any other record reads,
// by the whole days from today to the deadline (a date text; empty: none),
// "未报送" (no deadline or more than 2 days), "已逾期" (fewer than 0) or
// "将逾期" (0 to 2). No record: "未报送".
std::string DeclareStateText(svc::IDeclareInfo* record, const std::string& deadline, svcbase::TDateTime today);

class TMainFrameBusiness {
public:
    // Where the business reads what is not a declaration record; the
    // defaults are the running services and the clock.
    struct TEnv {
        std::function<std::string(const std::string& kind)> deadline;   // the kind's deadline text
        std::function<svcbase::TDateTime()> now;
    };
    TMainFrameBusiness();
    explicit TMainFrameBusiness(TEnv env);

    // The three records of the current income month (SDYF).
    void LoadDeclareInfos();
    const std::string& SDYF() const { return sdyf_; }
    svc::Ref<svc::IDeclareInfo> GetDeclareInfo(const std::string& kind) const;
    std::string GetDeclareStateText(const std::string& kind) const;
    // Whole days from today to the kind's deadline; false when it has none.
    bool GetDaysToDeadline(const std::string& kind, int& days) const;
    // The restricted-share and specific-industry kinds only when the system
    // configuration shows their reports; then when the record has a detail row.
    bool NeedShowDeclareInfo(const std::string& kind) const;
    // What the declaration step shows of the month: the withholding
    // report's name and state text always (a month without it is still due),
    // the other two kinds' when they need showing.
    std::vector<std::pair<std::string, std::string>> DeclareStateLines() const;
    // Whether feedback may be pending: no exactly when a kind needs showing,
    // no shown kind is "已报送" or "处理中" and, with earlier months wanted
    // (withPreMonths and isNeedPreMonthFeedBack), none of them waits either.
    bool GetTotalDeclareState() const { return GetTotalStateWithPreMonths(false); }
    bool GetTotalStateWithPreMonths(bool withPreMonths) const;
    // Appends the sent records of earlier months that wait for feedback or
    // payment (SBBZ 2, SBFKBZ 3 or 5, KKFKBZ 0 or 3): those of the month
    // before SDYF and of the newest older month that has such records.
    void AcquirePreUnFeedBackInfos(svc::Ref<svc::IDeclareInfos>& list, bool clear) const;
    // The records whose feedback the start fetches (see the main view).
    svc::Ref<svc::IDeclareInfos> LoadFeedbackInfos(bool withPreMonths) const;

private:
    TEnv env_;
    std::string sdyf_;
    svc::Ref<svc::IDeclareInfo> records_[3];
};

// What a fetched feedback asks of the user: a tax to pay (an accepted record
// with more than one yuan payable) and an accepted withholding report not
// yet paid. Records whose last void is done or pending are skipped.
struct TFeedbackOutcome {
    bool payable = false;
    bool unpaid = false;
};
TFeedbackOutcome EvaluateFeedback(svc::IDeclareInfos* records);

// The state texts of the records, in list order (taken before a fetch).
std::vector<std::string> StateTexts(svc::IDeclareInfos* records);
// One line "【report】yyyy年MM月：state" for each record whose state text
// differs from the one taken before; empty when none changed.
std::string FeedbackChanges(svc::IDeclareInfos* records, const std::vector<std::string>& before);

// The function code of the payment page: by the company's pay model
// ("SFXY" 104-04-01, any other non-empty 104-04-03), else by the pay type
// (1 104-01-01, 2 104-04-03, 3 104-04-01); empty when none applies.
std::string PayFunctionCode(const std::string& subAppCode, const std::string& payTaxModel, int payType);

}  // namespace pierdeck
