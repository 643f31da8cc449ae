// TTaxItemZCGZXJ: the regular wage row and its registration as income item
// 0101 with its manager.
#include "subapp/services/tallyforge/wage_regular_item.h"

#include <stdexcept>

#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"

namespace tallyforge {

namespace {
// Registers the regular wage row and its manager under item code 0101 and runs the row through the
// shared wage rules. Tax and verification work on a TWageFigures copy of the columns, and the
// deduction list on a context filled from the row. Changes therefore reach the row only through
// FromFigures or through the callback that Verify passes to the rule.
TaxItemFamily<TTaxItemZCGZXJ, TTaxZCGZXJManager> gWageZCGZXJFamily("0101");
}  // namespace

const svcbase::PropList& TTaxItemZCGZXJ::StaticProps() {
    // Built once, on first use, on top of the base list, so inherited properties stay reachable
    // next to the nine money columns added here.
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemZCGZXJ>(
        TTaxItemGZXJ::StaticProps(), [](svcbase::PropBuilder<TTaxItemZCGZXJ>& b) {
            b.Money("YLBX", &TTaxItemZCGZXJ::YLBX)
                .Money("YLOBX", &TTaxItemZCGZXJ::YLOBX)
                .Money("SYBX", &TTaxItemZCGZXJ::SYBX)
                .Money("ZFGJJ", &TTaxItemZCGZXJ::ZFGJJ)
                .Money("ZYKCZFGJJ", &TTaxItemZCGZXJ::ZYKCZFGJJ)
                .Money("QT", &TTaxItemZCGZXJ::QT)
                .Money("NJGRBF", &TTaxItemZCGZXJ::NJGRBF)
                .Money("YXKCSF", &TTaxItemZCGZXJ::YXKCSF)
                .Money("QTNJ", &TTaxItemZCGZXJ::QTNJ);
        });
    return props;
}

TTaxItemZCGZXJ::TTaxItemZCGZXJ() {
    SDXM = "0101";
    checkZeroIncome_ = false;  // a regular wage may be 0
}

void TTaxItemZCGZXJ::ToFigures(TWageFigures& f) {
    TTaxItemGZXJ::ToFigures(f);
    f.YLBX = YLBX;
    f.YLOBX = YLOBX;
    f.SYBX = SYBX;
    f.ZFGJJ = ZFGJJ;
    f.ZYKCZFGJJ = ZYKCZFGJJ;
    f.QT = QT;
    f.NJGRBF = NJGRBF;
    f.YXKCSF = YXKCSF;
    f.QTNJ = QTNJ;
}

// Besides what the base copies, only these two columns are written back; the others declared by
// this class are input and keep their values through a computation.
void TTaxItemZCGZXJ::FromFigures(const TWageFigures& f) {
    TTaxItemGZXJ::FromFigures(f);
    ZYKCZFGJJ = f.ZYKCZFGJJ;
    QT = f.QT;
}

int TTaxItemZCGZXJ::Compute(int32_t mode, const char* hook) {
    try {
        TWageFigures f;
        ToFigures(f);
        // Set after ToFigures, so the requested mode wins over any mode the row's own figures
        // carry.
        f.SKFDFS = mode;
        TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
        TWageCalcContext ctx;
        FillCalcContext(ctx, rates);
        TWageCalcError err;
        int r = CalcRegularWage(f, ctx, err);
        // Copied back before the result is checked, so a row whose computation failed also takes
        // over the figures as the computation left them.
        FromFigures(f);
        if (r != 0) {
            SetItemError(err.code, "[" + std::string(ClassTag()) + "." + hook + "]" + err.text);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        RecordException(std::string(ClassTag()) + "." + hook, e.what());
        return -1;
    }
}

int TTaxItemZCGZXJ::GetFYKCBZList(std::string& list, int& selected) {
    try {
        TWageVerifyContext c;
        FillVerifyContext(c);
        list = WageFykcbzList(c, svcbase::GetZHCSCodeDict()->GetYYCYFYFJJCSBySDYF(SDYF), selected);
        return 0;
    } catch (const std::exception& e) {
        RecordException("TTaxItemZCGZXJ.GetFYKCBZList", e.what());
        return -1;
    }
}

int TTaxItemZCGZXJ::Verify(std::string& field, const std::string& params) {
    try {
        int base = TTaxItemGZXJ::Verify(field, params);
        // Only -1 ends the check here; any other base result is handed on to VerifyRegularWage,
        // which decides the final one.
        if (base == -1) return -1;
        TWageFigures f;
        ToFigures(f);
        TWageVerifyContext c;
        FillVerifyContext(c);
        TWageFinding finding;
        // The callback sets a column to the cap: ZFGJJ when the rule names it, QTNJ for any other
        // name. Tax is then recomputed and the figures refilled, because the rule's copy is stale
        // after the change. False reports that the recomputation failed.
        int r = VerifyRegularWage(base, f, c, finding,
                                  [this](const std::string& prop, Currency cap, TWageFigures& figures) {
                                      (prop == "ZFGJJ" ? ZFGJJ : QTNJ) = cap;
                                      if (CalcTax("") != 0) return false;
                                      ToFigures(figures);
                                      return true;
                                  });
        return RecordFinding(r, finding, field);
    } catch (const std::exception& e) {
        RecordException("TTaxItemZCGZXJ.Verify", e.what());
        return -1;
    }
}

}  // namespace tallyforge
