// The data behind the personal income statistics: the declared income rows
// of a range of months as withholding-report rows (TIncomeDetailDataProvider:
// one row per income record), and the same rows summed to one row per
// taxpayer and filtered by the taxpayer conditions and an income range
// (TIncomeHZDataProvider). A row counts only when the declaration record of
// its month and report says it was sent and not refused. Also the month
// texts of the statistics' month boxes.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/nsr_query.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/tax_service.h"
#include "contracts/services/ui_service.h"

namespace sheafview::stats {

// True when the text is an integer.
bool IsIntegerText(const std::string& text);
// The integer of the text with at least two digits ("1" gives "01").
std::string FormatTwoDigits(const std::string& text);
// "yyyymm", "yyyy-mm" or "yyyy-m" as "yyyymm", or as "yyyy-mm-01" with
// withDay; out is left unchanged for an empty text or one of no such form.
void NormalizeIncomeMonth(const std::string& text, bool withDay, std::string& out);
// Empty passes; otherwise a month of the forms above that is a real month
// and not after the current one. msg holds the refusal.
bool CheckIncomeMonth(const std::string& text, std::string& msg);
// The text when it holds only single-byte digits and "-", else empty.
std::string FilterMonthText(const std::string& text);

class TIncomeDetailDataProvider {
public:
    TIncomeDetailDataProvider();
    virtual ~TIncomeDetailDataProvider() = default;

    // 0, or -1 with the reason in LastError (or only in the log for an
    // unexpected exception). A null items gets a new list; the rows always
    // land in the caller's list.
    int LoadData(svc::Ref<svc::ITaxItems>& items, svc::ITaxQueryCondition* taxCondition,
                 svc::INsrQueryCondition* nsrCondition, svc::IProgressView* progress);
    // A condition of the normal wages, cleared with its income-item code:
    // the current month, no amount bounds.
    svc::Ref<svc::ITaxQueryCondition> NewQueryCondition();
    svc::Ref<svc::INsrQueryCondition> NewNsrQueryCondition();
    svc::IErrorInfo* LastError() const { return lastError_.get(); }
    std::string LastErrorText() const;

    // True when the row's month and report were declared: sent (SBBZ 2) and
    // with no feedback yet, accepted or being processed.
    static bool IsDeclaredItem(svc::ITaxItem* item);

protected:
    virtual int DoLoadData(svc::ITaxQueryCondition* taxCondition, svc::INsrQueryCondition* nsrCondition,
                           svc::IProgressView* progress);
    int DoLoadIncomeData(svc::ITaxQueryCondition* taxCondition, svc::IProgressView* progress);
    virtual void AddKJSBItems(svc::ITaxItems* source);
    virtual void AddTDHYItems(svc::ITaxItems* source);
    virtual void AddXSGItems(svc::ITaxItems* source);
    // A new withholding-report row of the code.
    svc::Ref<svc::ITaxItem> NewRow(const std::string& code);
    void TakeError(svc::IErrorInfo* error);

    svc::Ref<svc::ITaxItems> items_;
    svc::Ref<svc::IErrorInfo> lastError_;
};

class TIncomeHZDataProvider : public TIncomeDetailDataProvider {
protected:
    int DoLoadData(svc::ITaxQueryCondition* taxCondition, svc::INsrQueryCondition* nsrCondition,
                   svc::IProgressView* progress) override;
    void AddKJSBItems(svc::ITaxItems* source) override;
    void AddTDHYItems(svc::ITaxItems* source) override;
    void AddXSGItems(svc::ITaxItems* source) override;
    bool DoFilterNsrIncome(svc::ITaxQueryCondition* taxCondition, svc::INsrQueryCondition* nsrCondition,
                           svc::IProgressView* progress);

private:
    void AddOtherItems(svc::ITaxItems* source);
};

}  // namespace sheafview::stats
