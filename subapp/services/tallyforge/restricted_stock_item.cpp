// TTaxItemXSG: restricted-share transfer rows (0904): the transfer income
// from shares and price, the 15 % subtotal when neither cost basis nor fees
// are known, the tax at 20 %, and the checks of account, stock and amounts.
#include "subapp/services/tallyforge/restricted_stock_item.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/nonwage_calc.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

using winsys::Currency;

namespace {

// Letters and digits of ASCII only; an empty text passes.
bool XsgAlnum(const std::string& text) {
    for (unsigned char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string XsgTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The largest per-share price and the largest amount a row holds.
constexpr Currency kXsgMaxPrice = Currency::FromRaw(999999999999999LL);   // 99,999,999,999.9999

}  // namespace

const svcbase::PropList& TTaxItemXSG::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemXSG>(Inherited::StaticProps(), [](auto& b) {
        using T = TTaxItemXSG;
        b.String("ZQZH", &T::ZQZH)
            .String("GPMC", &T::GPMC)
            .String("GPDM", &T::GPDM)
            .Money("MGJSJG", &T::MGJSJG)
            .Integer("ZRGS", &T::ZRGS)
            .Money("XSGYZ", &T::XSGYZ)
            .Money("HLSF", &T::HLSF)
            .Money("YZSFHJ", &T::YZSFHJ)
            .String("WYID", &T::WYID);
    });
    return list;
}

TTaxItemXSG::TTaxItemXSG() {
    try {
        if (auto f = globalvars::GetBaseFuncs()) WYID = f->CreateUniqueID();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemXSG.Create]") + e.what());
    }
    if (WYID.empty()) {
        // Never an empty key: two rows must stay distinct.
        static std::atomic<uint64_t> n{0};
        WYID = "XSG-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(++n);
    }
}

int TTaxItemXSG::GetSLList(std::string& list, int& selected) {
    list = "20.00";
    selected = 0;
    return 0;
}

int TTaxItemXSG::CalcTax_HS(const std::string&) {
    try {
        return DoCalcHS();
    } catch (const std::exception& e) {
        RecordException("TTaxItemXSG.CalcTax_HS", e.what());
        return -1;
    }
}

int TTaxItemXSG::DoCalcHS() {
    const Currency zero;
    // Shares, price and amounts come from entry or import unchecked (the
    // computation runs before the verification): an amount that leaves the
    // money range is refused instead of wrapping into a plausible income.
    auto fits = [](std::optional<Currency> v) {
        if (!v) throw std::overflow_error("Floating point overflow");
        return *v;
    };
    SRE_CJ = fits(MGJSJG.CheckedMul(ZRGS));
    SRE = SRE_CJ;
    // Without a known cost basis or fees, 15 % of the income, rounded to
    // cents the same way for gains and losses.
    if (XSGYZ.IsZero() && HLSF.IsZero())
        YZSFHJ = NwPercent2(SRE, Currency::FromInt(15));
    else
        YZSFHJ = fits(XSGYZ.CheckedAdd(HLSF));
    YZSFHJ = NwRound2(YZSFHJ);
    MSXMHJ = fits(YZSFHJ.CheckedAdd(MSSD));
    YNSSDE = Currency::Max(zero, fits(fits(SRE.CheckedSub(YZSFHJ)).CheckedSub(MSSD)));
    SL = Currency::FromInt(20);
    YNSE = NwPercent2(YNSSDE, SL);
    SJYNSE = Currency::Max(zero, YNSE - JMSE - YSBSE - YJSE);
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemXSG::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemXSG.Verify");
    try {
        return DoVerify(field, params);
    } catch (const std::exception& e) {
        RecordException("TTaxItemXSG.Verify", e.what());
        return -1;
    }
}

int TTaxItemXSG::DoVerify(std::string& field, const std::string& params) {
    const int base = TTaxItem::Verify(field, params);
    if (base == -1) return -1;
    auto fail = [&](int code, const std::string& text, const char* prop) {
        SetItemError(code, text);
        field = prop;
        return -1;
    };
    auto negative = [&](const char* caption, const char* prop) {
        return fail(2002048, std::string("项目[") + caption + "]不能小于零！", prop);
    };
    auto tooLarge = [&](const char* caption, const char* prop) {
        return fail(2002049, std::string("项目[") + caption + "]数据超过了最大范围，请检查！", prop);
    };
    const Currency zero;
    if (XsgTrim(ZQZH).empty()) return fail(1, "证券帐户号不能为空！", "ZQZH");
    if (XsgTrim(GPMC).empty()) return fail(1, "股票名称不能为空！", "GPMC");
    if (XsgTrim(GPDM).empty()) return fail(1, "股票代码不能为空，且长度必须为6位！", "GPDM");
    if (GPDM.size() != 6) return fail(1, "股票代码长度必须为6位！", "GPDM");
    if (!XsgAlnum(GPDM)) return fail(1, "股票代码不能含有除英文字母和数字外的字符！", "GPDM");
    if (!XsgAlnum(ZQZH)) return fail(1, "证券帐户号不能含有除英文字母和数字外的字符！", "ZQZH");
    if (ZRGS < 0) return negative("转让股数", "ZRGS");
    if (XSGYZ > kTaxMaxAmount) return tooLarge("限售股原值", "XSGYZ");
    if (XSGYZ < zero) return negative("限售股原值", "XSGYZ");
    if (MGJSJG > kXsgMaxPrice) return tooLarge("每股计税价格", "MGJSJG");
    if (MGJSJG < zero) return negative("每股计税价格", "MGJSJG");
    if (HLSF > kTaxMaxAmount) return tooLarge("合理税费", "HLSF");
    if (HLSF < zero) return negative("合理税费", "HLSF");
    if (YZSFHJ > kTaxMaxAmount) return tooLarge("小计", "YZSFHJ");
    if (YZSFHJ < zero) return negative("小计", "YZSFHJ");
    return base == 1 ? 1 : 0;
}

std::string TTaxItemXSG::GetPropText(int index) {
    const svcbase::PropInfo& p = ClassProps().at(static_cast<size_t>(index));
    if (p.kind != svcbase::TypeKind::Float || !p.readable || !p.get) return TTaxItem::GetPropText(index);
    if (p.typeName == "TDateTime" || p.typeName == "TDate" || p.typeName == "TTime") return TTaxItem::GetPropText(index);
    const svcbase::PropValue v = p.get(*this);
    if (const auto* c = std::get_if<Currency>(&v)) return c->ToString(4, kTaxRounding);
    if (const auto* d = std::get_if<double>(&v)) {
        // Through the double's shortest decimal form, as the two-decimal text does.
        if (auto c = Currency::TryFromDouble(*d, kTaxRounding)) return c->ToString(4, kTaxRounding);
        return svcbase::Format("%.4f", *d);
    }
    return TTaxItem::GetPropText(index);
}

std::string TTaxItemXSG::GetPropTextByName(const std::string& name) {
    if (name == "MGJSJG") return MGJSJG.ToString(4, kTaxRounding);
    return TTaxItem::GetPropTextByName(name);
}

}  // namespace tallyforge
