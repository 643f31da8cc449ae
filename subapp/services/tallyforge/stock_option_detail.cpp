// The stock-option detail row: its columns, the income of the event and the
// checks of each kind's figures, and the list of rows an income row owns.
#include "subapp/services/tallyforge/stock_option_detail.h"

#include <cmath>
#include <exception>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/stock_option_text.h"

namespace tallyforge {
namespace {

using winsys::Currency;

// The largest income of an event: 9,999,999,999,999.9999 yuan.
constexpr int64_t kSoIncomeMaxRaw = 99999999999999999LL;
// The largest figure a row accepts: 99,999,999,999.9999 yuan.
constexpr Currency kSoFigureMax = Currency::FromRaw(999999999999999LL);

// Works out the income of one stock event and checks the row's figures. StockOptionEventIncome
// picks a formula by GPQQSRLB and gives no value when the result is too large; CalcBCXQSR stores
// the result, or a marker for the overflow, in BCXQSR. Verify judges that stored figure without
// recomputing it, so CalcBCXQSR has to run after a change of the inputs and before Verify. Raw
// money values are integers in units of 0.0001 yuan. TGPQQXQSRMXItems keeps the rows and finds
// them by object identity.
constexpr const char* kSoTextLE0 = "项目[%s]不能小于等于零！";
constexpr const char* kSoTextOverMax = "项目[%s]数据超过了最大范围，请检查！";
constexpr const char* kSoTextLT0 = "项目[%s]不能小于零！";

// The whole part of the date value is the day, so floor drops the time.
svcbase::TDateTime SoToday() { return std::floor(svcbase::Now()); }

// num/den as an income: overflow, or the value rounded to two decimals.
std::optional<Currency> SoRoundIncome(__int128 num, __int128 den) {
    // The sign is moved to the numerator first, because the cross-multiplied comparison below
    // would turn round with a negative den.
    if (den < 0) num = -num, den = -den;
    if (num > static_cast<__int128>(kSoIncomeMaxRaw) * den) return std::nullopt;
    // A loss counts as no income, and Verify then refuses the row because of the zero.
    if (num <= 0) return Currency();
    // Dividing by a further 100 rounds to whole cents, and the factor 100 brings the result back
    // to raw units: 123456 (12.3456 yuan) gives 1235 cents, then 123500, or 12.35 yuan.
    return Currency::FromRaw(static_cast<int64_t>(winsys::RoundQuotient(num, den * 100, winsys::Rounding::HalfUp)) * 100);
}

// The same from a double estimate, for figures too large for the exact path.
std::optional<Currency> SoRoundIncome(long double yuan) {
    // Written as a negated <= so that NaN is also taken as an overflow.
    if (!(yuan <= static_cast<long double>(kSoIncomeMaxRaw) / Currency::kScale)) return std::nullopt;
    if (yuan <= 0) return Currency();
    long double cents = std::floor(yuan * 100 + 0.5L);
    return Currency::FromRaw(static_cast<int64_t>(cents) * 100);
}

// (price - price) × count, exact.
std::optional<Currency> SoDiffTimesCount(Currency a, Currency b, int64_t n) {
    __int128 diff = static_cast<__int128>(a.raw()) - b.raw();
    long double est = static_cast<long double>(diff) * n / Currency::kScale;
    // The exact product can reach the limits of __int128, so a huge estimate is settled in
    // floating point; beyond 1e20 yuan the answer is overflow or, for a loss, zero anyway. In the
    // normal case 20 minus 15 yuan times 1000 is 50000 × 1000 raw units, or 5000.00 yuan.
    if (std::fabs(est) > 1e20L) return SoRoundIncome(est);
    return SoRoundIncome(diff * n, 1);
}

}  // namespace

// An empty optional means overflow. An unknown kind and a grant of zero shares both give zero
// income; the latter test also keeps a zero denominator out of the division below.
std::optional<Currency> StockOptionEventIncome(const TGPQQXQSRMXItem& r) {
    if (r.GPQQSRLB == kGQSR_GPQQ) return SoDiffTimesCount(r.GPQQXQGPMGJG, r.GPQQZFMGSQJG, r.GPQQGPSL);
    if (r.GPQQSRLB == kGQSR_GPZZQ) return SoDiffTimesCount(r.GPZZXQRGPJG, r.GPZZSQRGPJG, r.GPZZXQGPFS);
    if (r.GPQQSRLB != kGQSR_XZXGP || r.XZXGPBJLDXGPFS.IsZero()) return Currency();
    // (registration price + release-day price) / 2 × released − paid × released / granted
    const int64_t a = r.XZXGPDJRJG.raw(), b = r.XZXGPJJZJG.raw(), s = r.XZXGPJJGPFS.raw(),
                  g = r.XZXGPBJLDXGPFS.raw(), p = r.XZXGPBJLDXZFJE.raw();
    // The bound keeps the exact path within __int128: (a+b)·s·g stays below 2·10^36, while the
    // type holds about 1.7·10^38.
    constexpr int64_t kExact = 1000000000000LL;   // 100 million yuan in raw units
    auto small = [](int64_t v) { return v > -kExact && v < kExact; };
    if (small(a) && small(b) && small(s) && small(g) && small(p)) {
        // In raw units: ((a+b)·s·g − 2·10⁴·p·s) / (2·10⁴·g).
        __int128 num = (static_cast<__int128>(a) + b) * s * g - static_cast<__int128>(2 * Currency::kScale) * p * s;
        // With prices 20 and 22, 1000 of 4000 shares released and 40000 yuan paid, num is
        // 8.8·10^19 and den 8·10^11. That gives 1.1·10^8 raw units, which is 21000 − 10000 =
        // 11000.00 yuan.
        __int128 den = static_cast<__int128>(2 * Currency::kScale) * g;
        return SoRoundIncome(num, den);
    }
    long double k = Currency::kScale;
    long double yuan = (a / k + b / k) / 2 * (s / k) - (p / k) * ((s / k) / (g / k));
    return SoRoundIncome(yuan);
}

const svcbase::PropList& TGPQQXQSRMXItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TGPQQXQSRMXItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TGPQQXQSRMXItem;
        b.Integer("KJYWRID", &T::KJYWRID)
            .String("SDYF", &T::SDYF)
            .String("NSRID", &T::NSRID)
            .String("WYID", &T::WYID)
            .String("GPQQSRLB", &T::GPQQSRLB)
            .Date("XQR", &T::XQR)
            .Date("JJR", &T::JJR)
            .Date("SQR", &T::SQR)
            .String("GPMC", &T::GPMC)
            .String("GPDM", &T::GPDM)
            .String("GPLX", &T::GPLX)
            .Money("GPQQXQGPMGJG", &T::GPQQXQGPMGJG)
            .Money("GPQQZFMGSQJG", &T::GPQQZFMGSQJG)
            .Integer("GPQQGPSL", &T::GPQQGPSL)
            .Money("GPZZXQRGPJG", &T::GPZZXQRGPJG)
            .Money("GPZZSQRGPJG", &T::GPZZSQRGPJG)
            .Integer("GPZZXQGPFS", &T::GPZZXQGPFS)
            .Money("XZXGPDJRJG", &T::XZXGPDJRJG)
            .Money("XZXGPJJZJG", &T::XZXGPJJZJG)
            .Money("XZXGPJJGPFS", &T::XZXGPJJGPFS)
            .Money("XZXGPBJLDXGPFS", &T::XZXGPBJLDXGPFS)
            .Money("XZXGPBJLDXZFJE", &T::XZXGPBJLDXZFJE)
            .Money("BCXQSR", &T::BCXQSR);
    });
    return list;
}

// JJR and SQR copy XQR, so XQR must be declared before them in the class. If the unique id cannot
// be created, the failure is only logged and the row exists with WYID at its initial value.
TGPQQXQSRMXItem::TGPQQXQSRMXItem() : XQR(SoToday()), JJR(XQR), SQR(XQR), lastError_(svcbase::CreateErrorInfo()) {
    if (auto agent = globalvars::GetKjywrInfo()) KJYWRID = agent->GetKJYWRID();
    try {
        WYID = globalvars::GetBaseFuncs()->CreateUniqueID();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TGPQQXQSRMXItem.Create]") + e.what());
    }
}

// By index, a money figure has four decimals whatever its column; GetPropTextByName picks two or
// four by column. A figure of 12.5 in a two-place column reads 12.5000 here and 12.50 there.
std::string TGPQQXQSRMXItem::GetPropText(int index) {
    const svcbase::PropInfo& p = ClassProps().at(static_cast<size_t>(index));
    if (p.typeName == "Currency") return std::get<Currency>(p.get(*this)).ToString(4, winsys::Rounding::HalfUp);
    return TBusinessObject::GetPropText(index);
}

std::string TGPQQXQSRMXItem::GetPropTextByName(const std::string& name) {
    const svcbase::PropInfo* p = FindProp(name);
    if (p && p->typeName == "Currency") {
        bool fourPlaces = StockOptionFigureOfFourPlaces(p->name);
        return std::get<Currency>(p->get(*this)).ToString(fourPlaces ? 4 : 2, winsys::Rounding::HalfUp);
    }
    return TBusinessObject::GetPropTextByName(name);
}

// Overflow stores the marker and returns -1 without setting an error text; DoVerify later
// recognises the marker and supplies the message.
int TGPQQXQSRMXItem::CalcBCXQSR() {
    svcbase::MethodTrace trace("TGPQQXQSRMXItem.CalcBCXQSR");
    try {
        auto income = StockOptionEventIncome(*this);
        if (!income) {
            BCXQSR = kBCXQSROverflow;   // Verify names the overflow
            return -1;
        }
        BCXQSR = *income;
        return 0;
    } catch (const std::exception& e) {
        std::string text = std::string("[TGPQQXQSRMXItem.CalcBCXQSR]") + e.what();
        svcbase::LogMessage(text);
        if (lastError_) lastError_->SetError(svc::err::kUnexpected, text);
        return -1;
    }
}

int TGPQQXQSRMXItem::Verify(std::string& propName) {
    svcbase::MethodTrace trace("TGPQQXQSRMXItem.Verify");
    try {
        return DoVerify(propName);
    } catch (const std::exception& e) {
        std::string text = std::string("[TGPQQXQSRMXItem.Verify]") + e.what();
        svcbase::LogMessage(text);
        if (lastError_) lastError_->SetError(svc::err::kUnexpected, text);
        return -1;
    }
}

// Stops at the first failing check, with propName naming the column and lastError_ holding the
// text. The income comes last, so a wrong input is reported before the result computed from it.
int TGPQQXQSRMXItem::DoVerify(std::string& propName) {
    auto fail = [&](const char* prop, const std::string& text) {
        propName = prop;
        lastError_->SetError(svc::err::kMessage, text);
        return -1;
    };
    auto failFmt = [&](const char* prop, int code, const char* format, const char* caption) {
        propName = prop;
        lastError_->SetErrorFmt(code, format, {std::string(caption)});
        return -1;
    };
    if (GPQQSRLB.empty()) return fail("GPQQSRLB", "请选择股票期权类型。");
    if (svcbase::GetGQSRCodeDict()->IndexOfCode(GPQQSRLB) < 0)
        return fail("GPQQSRLB", GPQQSRLB + "不是正确的股票期权类型。");
    const bool gpqq = GPQQSRLB == kGQSR_GPQQ, gpzzq = GPQQSRLB == kGQSR_GPZZQ, xzxgp = GPQQSRLB == kGQSR_XZXGP;
    // Dates compare by day: a grant on the exercise day passes.
    if ((gpqq || gpzzq) && std::floor(SQR) > std::floor(XQR)) return fail("GPQQSRLB", "行权日不能小于施权日。");
    // The gpzzq kind passes without a check of stock name, code and type.
    if (gpqq || xzxgp) {
        if (GPMC.empty()) return fail("GPMC", "股票名称（简称）不能为空。");
        if (StockOptionContainsSpecialChar(GPMC)) return fail("GPMC", "股票名称（简称）不能包含特殊字符。");
        if (GPDM.empty()) return fail("GPDM", "股票代码不能为空。");
        if (StockOptionContainsSpecialChar(GPDM)) return fail("GPDM", "股票代码不能包含特殊字符。");
        if (GPLX.empty()) return fail("GPLX", "股票类型不能为空。");
    }
    // A price that must be above zero and below the maximum; one that may be zero.
    auto positive = [&](const char* prop, Currency v, const char* caption) {
        if (v <= Currency()) return failFmt(prop, 2002052, kSoTextLE0, caption);
        if (v > kSoFigureMax) return failFmt(prop, 2002049, kSoTextOverMax, caption);
        return 0;
    };
    auto notNegative = [&](const char* prop, Currency v, const char* caption) {
        if (v < Currency()) return failFmt(prop, 2002048, kSoTextLT0, caption);
        if (v > kSoFigureMax) return failFmt(prop, 2002049, kSoTextOverMax, caption);
        return 0;
    };
    auto count = [&](const char* prop, int64_t v, const char* caption) {
        return v <= 0 ? failFmt(prop, 2002052, kSoTextLE0, caption) : 0;
    };
    if (gpqq) {
        // The helpers return -1 or 0, so || stops at the first failure and its message is not
        // overwritten by a later one.
        if (positive("GPQQXQGPMGJG", GPQQXQGPMGJG, "行权股票的每股市场价") ||
            notNegative("GPQQZFMGSQJG", GPQQZFMGSQJG, "股票期权支付的每股施权价") ||
            count("GPQQGPSL", GPQQGPSL, "股票数量"))
            return -1;
    } else if (gpzzq) {
        if (positive("GPZZXQRGPJG", GPZZXQRGPJG, "行权日股票价格") ||
            notNegative("GPZZSQRGPJG", GPZZSQRGPJG, "施权日股票价格") ||
            count("GPZZXQGPFS", GPZZXQGPFS, "行权股票份数"))
            return -1;
    } else if (xzxgp) {
        if (positive("XZXGPDJRJG", XZXGPDJRJG, "股票登记日股票市价") ||
            positive("XZXGPJJZJG", XZXGPJJZJG, "本批次解禁股票当日市价"))
            return -1;
        if (XZXGPJJGPFS <= Currency()) return failFmt("XZXGPJJGPFS", 2002052, kSoTextLE0, "本批次解禁股票份数");
        if (XZXGPBJLDXGPFS <= Currency())
            return failFmt("XZXGPBJLDXGPFS", 2002052, kSoTextLE0, "被激励对象获得的限制性股票总份数");
        if (XZXGPBJLDXZFJE < Currency())
            return failFmt("XZXGPBJLDXZFJE", 2002048, kSoTextLT0, "被激励对象实际支付的资金总额");
    }
    // This also stops an event without gain, whose income CalcBCXQSR stored as zero.
    if (BCXQSR.IsZero()) return failFmt("BCXQSR", 2002052, kSoTextLE0, "本次行权收入");
    // Tested before the sign, so the overflow gets its own message even if the marker is a
    // negative number.
    if (BCXQSR == kBCXQSROverflow) {
        propName = "BCXQSR";
        lastError_->SetErrorMsg("计算得出的[本次行权收入]值超过系统最大填写范围，请检查。");
        return -1;
    }
    if (BCXQSR < Currency()) return failFmt("BCXQSR", 2002048, kSoTextLT0, "本次行权收入");
    return 0;
}

void* TGPQQXQSRMXItems::FindInterface(std::string_view iid) {
    if (void* p = svcbase::FindIntf<svc::IGPQQXQSRMXItems>(this, iid)) return p;
    return TItems::FindInterface(iid);
}

// Compares object identity, not contents: two rows with equal figures are different rows. Null
// gives -1.
int TGPQQXQSRMXItems::IndexOfItem(svc::IGPQQXQSRMXItem* row) {
    if (!row) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (svc::QueryIntf<svc::IGPQQXQSRMXItem>(GetItem(i)).get() == row) return i;
    return -1;
}

// Returns the index the row had, or -1 when it was not in the list and nothing was removed.
int TGPQQXQSRMXItems::DeleteItem(svc::IGPQQXQSRMXItem* row) {
    int i = IndexOfItem(row);
    if (i >= 0) Delete(i);
    return i;
}

// The new row is not put into the list here; the caller has to add it.
svc::Ref<svc::IGPQQXQSRMXItem> TGPQQXQSRMXItems::NewItem() { return new TGPQQXQSRMXItem(); }

svc::Ref<svc::IGPQQXQSRMXItem> TGPQQXQSRMXItems::GetMXItem(int index) {
    return svc::QueryIntf<svc::IGPQQXQSRMXItem>(GetItem(index));
}

}  // namespace tallyforge
