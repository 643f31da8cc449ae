// TTaxItemGZXJ: the base of every wage-family item (other deductions, the
// deduction-standard check, the rate list, the family's verification) and
// the bridge from an item to the plain wage computations and rules.
#pragma once
#include <string>

#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/wage_calc.h"
#include "subapp/services/tallyforge/wage_verify.h"

namespace tallyforge {

class TTaxItemGZXJ : public TTaxItem {
    SVC_CLASS(TTaxItemGZXJ, TTaxItem)
public:
    TTaxItemGZXJ();

    int Verify(std::string& field, const std::string& params) override;
    int GetSLList(std::string& list, int& selected) override;
    void ClearData(bool clearTag) override;

    // -1 with the finding in GetLastError and field "FYKCBZ", or 0.
    int CheckJCFYBZ(std::string& field);
    // A line list of rates as numbers with two decimals.
    static void FormatRateList(std::string& lines) { lines = FormatWageRateList(lines); }

    winsys::Currency GetKJRYXJJLMSBF() { return KJRYXJJLMSBF; }
    void SetKJRYXJJLMSBF(winsys::Currency v) { KJRYXJJLMSBF = v; }

    winsys::Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX, KJRYXJJLMSBF;

protected:
    // The row's figures and the computation's environment.
    virtual void ToFigures(TWageFigures& f);
    virtual void FromFigures(const TWageFigures& f);
    void FillCalcContext(TWageCalcContext& ctx, IWageRateLookup& rates);
    void FillVerifyContext(TWageVerifyContext& ctx);
    void FillMonthContext(TWageVerifyContext& ctx);
    // The finding of a rule: recorded, and the property handed back.
    int RecordFinding(int result, const TWageFinding& finding, std::string& field);

    // Caption of QTQTFY in messages.
    std::string QtqtfyCaption = "其他扣除";
};

}  // namespace tallyforge
