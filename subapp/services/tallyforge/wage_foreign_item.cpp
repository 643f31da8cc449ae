// TTaxItemWJRYGZXJ: the foreign employees' wage row and its registration as
// income item 0102 with its manager.
#include "subapp/services/tallyforge/wage_foreign_item.h"

#include <stdexcept>

#include "contracts/services/nsr_item.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/wage_foreign_manager.h"

namespace tallyforge {

namespace {
// Constructed during static initialization, so no function here calls it. The code 0102 appears
// again in the item's constructor and in the manager's SetSDXMList and GetSDXMName, so a change
// must reach all of them.
TaxItemFamily<TTaxItemWJRYGZXJ, TTaxWJRYGZXJManager> gWageWJRYGZXJFamily("0102");
constexpr int kWageSeniorPost = 1;  // the post dictionary's code of "高层"
}  // namespace

const svcbase::PropList& TTaxItemWJRYGZXJ::StaticProps() {
    // A function-local static: the list is built once, on the first call, from the regular wage
    // row's properties plus those below. SRE_JN_CJ and SRE_JW_CJ are left out, so code that walks
    // the properties does not meet them.
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItemWJRYGZXJ>(
        TTaxItemZCGZXJ::StaticProps(), [](svcbase::PropBuilder<TTaxItemWJRYGZXJ>& b) {
            b.Integer("SFYZS", &TTaxItemWJRYGZXJ::SFYZS)
                .Integer("SYGS", &TTaxItemWJRYGZXJ::SYGS)
                .Integer("DYTS", &TTaxItemWJRYGZXJ::DYTS)
                .Float("JNTS", &TTaxItemWJRYGZXJ::JNTS)
                .Float("JWTS", &TTaxItemWJRYGZXJ::JWTS)
                .Float("ZHJZNS", &TTaxItemWJRYGZXJ::ZHJZNS)
                .Float("BNYJZHTS", &TTaxItemWJRYGZXJ::BNYJZHTS)
                .Float("BNLJJZTS", &TTaxItemWJRYGZXJ::BNLJJZTS)
                .Float("BNZHGZTS", &TTaxItemWJRYGZXJ::BNZHGZTS)
                .Float("YCLJZCTS", &TTaxItemWJRYGZXJ::YCLJZCTS)
                .Money("JNSDJNZF", &TTaxItemWJRYGZXJ::JNSDJNZF)
                .Money("JWSDJNZF", &TTaxItemWJRYGZXJ::JWSDJNZF)
                .Money("JNSDJWZF", &TTaxItemWJRYGZXJ::JNSDJWZF)
                .Money("JWSDJWZF", &TTaxItemWJRYGZXJ::JWSDJWZF)
                .Money("SRE_JN", &TTaxItemWJRYGZXJ::SRE_JN)
                .Money("SRE_JW", &TTaxItemWJRYGZXJ::SRE_JW)
                .Money("ZFBT", &TTaxItemWJRYGZXJ::ZFBT)
                .Money("HSBT", &TTaxItemWJRYGZXJ::HSBT)
                .Money("XYF", &TTaxItemWJRYGZXJ::XYF)
                .Money("BQF", &TTaxItemWJRYGZXJ::BQF)
                .Money("CCBT", &TTaxItemWJRYGZXJ::CCBT)
                .Money("TQF", &TTaxItemWJRYGZXJ::TQF)
                .Money("YYPXF", &TTaxItemWJRYGZXJ::YYPXF)
                .Money("ZNJYF", &TTaxItemWJRYGZXJ::ZNJYF)
                .Money("QTFY", &TTaxItemWJRYGZXJ::QTFY)
                .Money("YGYNSE", &TTaxItemWJRYGZXJ::YGYNSE);
        });
    return props;
}

TTaxItemWJRYGZXJ::TTaxItemWJRYGZXJ() {
    SDXM = "0102";
    // TTaxItemGZXJ::Verify hands this caption to VerifyWageBase with the other texts.
    QtqtfyCaption = "其他>其他扣除";
    // A failing lookup must not stop the row from being created, so it is logged and the remaining
    // defaults are skipped. If the first lookup throws, JNTS stays 0 as well.
    try {
        FYKCBZ = svcbase::GetZHCSCodeDict()->GetWZSFYKCS();
        // The month comes from the global declaration info, not from the row's own SDYF.
        JNTS = WageDaysOfMonth(globalvars::GetSBInfo()->GetSDYF());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemWJRYGZXJ.Create]") + e.what());
    }
}

void TTaxItemWJRYGZXJ::ClearData(bool clearTag) {
    // The base clears first, because the two values set afterwards must survive it. The deduction
    // standard is then looked up for the row's month, while the constructor takes the one without
    // a month. Exceptions are not caught here and reach the caller.
    TTaxItemZCGZXJ::ClearData(clearTag);
    SYGS = -1;
    FYKCBZ = svcbase::GetZHCSCodeDict()->GetWZSFYKCSBySDYF(SDYF);
}

void TTaxItemWJRYGZXJ::ToForeign(TForeignWageFigures& f) {
    // The shared wage figures go first, then the foreign ones. BNYJZHTS, BNZHGZTS and YCLJZCTS are
    // not handed over, so changing them does not change the computed tax.
    ToFigures(f);
    f.SFYZS = SFYZS;
    f.SYGS = SYGS;
    f.DYTS = DYTS;
    f.JNTS = JNTS;
    f.JWTS = JWTS;
    f.ZHJZNS = ZHJZNS;
    f.BNLJJZTS = BNLJJZTS;
    f.JNSDJNZF = JNSDJNZF;
    f.JWSDJNZF = JWSDJNZF;
    f.JNSDJWZF = JNSDJWZF;
    f.JWSDJWZF = JWSDJWZF;
    f.ZFBT = ZFBT;
    f.HSBT = HSBT;
    f.XYF = XYF;
    f.BQF = BQF;
    f.CCBT = CCBT;
    f.TQF = TQF;
    f.YYPXF = YYPXF;
    f.ZNJYF = ZNJYF;
    f.QTFY = QTFY;
    f.YGYNSE = YGYNSE;
    f.SRE_JN = SRE_JN;
    f.SRE_JW = SRE_JW;
    f.SRE_JN_CJ = SRE_JN_CJ;
    f.SRE_JW_CJ = SRE_JW_CJ;
}

void TTaxItemWJRYGZXJ::FromForeign(const TForeignWageFigures& f) {
    // Takes back results only. The day counts other than DYTS, the four-way pay split and the
    // allowances are inputs, so a change the computation makes to its own copy of them is dropped
    // here.
    FromFigures(f);
    DYTS = f.DYTS;
    SRE_JN = f.SRE_JN;
    SRE_JW = f.SRE_JW;
    SRE_JN_CJ = f.SRE_JN_CJ;
    SRE_JW_CJ = f.SRE_JW_CJ;
}

void TTaxItemWJRYGZXJ::FillForeignContext(TWageCalcContext& ctx) {
    try {
        auto m = svcbase::GetReportFillModeManager();
        // No manager, an empty key and an exception all end in the same value, true, so the
        // computation needs to handle just two states.
        ctx.fillModeKeyEmpty = !m || m->GetCurrentKey().empty();
    } catch (const std::exception&) {
        ctx.fillModeKeyEmpty = true;
    }
    ctx.treaty = CanUseXdsl;
    // Without a taxpayer record the person counts as not senior: the post
    // of no other person is used.
    auto nsr = GetNsrItem();
    ctx.senior = nsr && nsr->GetJNZW() == kWageSeniorPost;
}

void TTaxItemWJRYGZXJ::CalcMSSD() {
    TForeignWageFigures f;
    ToForeign(f);
    CalcForeignMSSD(f);
    // Only MSSD is taken back; other figures changed in the local copy are discarded with it.
    MSSD = f.MSSD;
}

bool TTaxItemWJRYGZXJ::CalcSREParts() {
    TForeignWageFigures f;
    ToForeign(f);
    // Returning before the assignments is what keeps both parts at their old values on failure.
    if (!CalcForeignSREParts(f)) return false;
    SRE_JN_CJ = f.SRE_JN_CJ;
    SRE_JW_CJ = f.SRE_JW_CJ;
    return true;
}

bool TTaxItemWJRYGZXJ::CalcYNSE_BL(double& ratio) {
    try {
        TForeignWageFigures f;
        ToForeign(f);
        TWageCalcContext ctx;
        // Only the foreign part of the context is filled; the rates, the housing-fund ceiling and
        // the donation callback are not set for the ratio.
        FillForeignContext(ctx);
        TWageCalcError err;
        if (CalcForeignYnseRatio(f, ctx, ratio, err)) return true;
        svcbase::LogMessage(err.text);
        SetItemError(err.code, err.text);
        return false;
    } catch (const std::exception& e) {
        RecordException("TTaxItemWJRYGZXJ.CalcYNSE_BL", e.what());
        return false;
    }
}

int TTaxItemWJRYGZXJ::Compute(int32_t mode, const char* hook) {
    try {
        TForeignWageFigures f;
        ToForeign(f);
        // The mode is set on the copy. FromFigures does not copy SKFDFS back, so computing with
        // another mode leaves the row's own setting alone.
        f.SKFDFS = mode;
        // The context keeps a pointer to this lookup, so it must live until CalcForeignWage has
        // returned.
        TDictWageRates rates(svcbase::GetJSGSCodeDict().get());
        TWageCalcContext ctx;
        FillCalcContext(ctx, rates);
        FillForeignContext(ctx);
        TWageCalcError err;
        int r = CalcForeignWage(f, ctx, err);
        // Runs before the result is checked, so after a failed computation the row holds the
        // figures as far as they got, together with the error.
        FromForeign(f);
        if (r != 0) {
            SetItemError(err.code, err.text);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        // The hook name goes into the message, so the log shows which CalcTax entry point led
        // here.
        RecordException(std::string("TTaxItemWJRYGZXJ.") + hook, e.what());
        return -1;
    }
}

int TTaxItemWJRYGZXJ::Verify(std::string& field, const std::string& params) {
    try {
        int regular = TTaxItemZCGZXJ::Verify(field, params);
        // Only -1 ends the check here. Other results of the regular check are passed on to
        // VerifyForeignWage, which returns the final one.
        if (regular == -1) return -1;
        TForeignWageFigures f;
        ToForeign(f);
        TWageVerifyContext c;
        try {
            if (auto d = svcbase::GetSYGSCodeDict()) {
                std::vector<int32_t> codes;
                std::string list = d->GetCodeList();
                size_t pos = 0;
                while (pos < list.size()) {
                    // Carriage return, line feed and comma each end a code, and the empty pieces
                    // between them are skipped. For example "1\r\n2,3" gives 1, an empty piece, 2
                    // and 3, so the list becomes {1, 2, 3}.
                    size_t end = list.find_first_of("\r\n,", pos);
                    if (end == std::string::npos) end = list.size();
                    std::string code = list.substr(pos, end - pos);
                    if (!code.empty()) codes.push_back(std::atoi(code.c_str()));
                    pos = end + 1;
                }
                // An empty list does not replace the context's default codes, and neither does a
                // dictionary that is absent or throws.
                if (!codes.empty()) c.sygsCodes = codes;
            }
        } catch (const std::exception&) {
        }
        TWageFinding finding;
        int r = VerifyForeignWage(regular, f, c, finding);
        return RecordFinding(r, finding, field);
    } catch (const std::exception& e) {
        RecordException("TTaxItemWJRYGZXJ.Verify", e.what());
        return -1;
    }
}

}  // namespace tallyforge
