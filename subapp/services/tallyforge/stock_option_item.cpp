// The stock-option income row: columns, detail rows, the tax of the year's
// accumulated exercises spread over the statutory months, and its checks.
#include "subapp/services/tallyforge/stock_option_item.h"

#include <algorithm>
#include <exception>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/annuity_calc.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {
namespace {

using winsys::Currency;

}  // namespace

const svcbase::PropList& TTaxItemGPQQXQSR::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxItemGPQQXQSR>(Inherited::StaticProps(), [](auto& b) {
        using T = TTaxItemGPQQXQSR;
        b.Money("LJXQSR", &T::LJXQSR).Integer("GDYFS", &T::GDYFS).Money("QT", &T::QT).Money("BCYNSSDE", &T::BCYNSSDE);
    });
    return list;
}

TTaxItemGPQQXQSR::TTaxItemGPQQXQSR() : mxItems_(new TGPQQXQSRMXItems()) {
    // Stock options may deduct a donation the row does not itself record.
    checkDonation_ = false;
}

void TTaxItemGPQQXQSR::SumBCXQSR() {
    Currency sum;
    for (int i = 0; i < mxItems_->GetCount(); ++i)
        if (auto row = mxItems_->GetMXItem(i)) sum += row->GetBCXQSR();
    SRE_CJ = sum;
}

int TTaxItemGPQQXQSR::GetGDYFSList(std::string& list, int& defaultIndex) {
    svcbase::MethodTrace trace("TTaxItemGPQQXQSR.GetGDYFSList");
    try {
        // The line index is the GDYFS value it stands for.
        list = "－请选择－";
        for (int n = 1; n <= 12; ++n) list += "\r\n" + std::to_string(n) + "个月";
        list += "\r\n12个月以上";
        defaultIndex = 0;
        return 0;
    } catch (const std::exception& e) {
        RecordException("TTaxItemGPQQXQSR.GetGDYFSList", e.what());
        return -1;
    }
}

int TTaxItemGPQQXQSR::StrToGDYFS(const std::string& text) { return std::clamp(StrToYFS(text), 0, 13); }

void TTaxItemGPQQXQSR::GDYFSToStr(int months, std::string& text) { text = YFSToStr(months); }

void TTaxItemGPQQXQSR::AssignFrom(svc::IBusinessObject* source) {
    TTaxItemGZXJ::AssignFrom(source);
    if (!mxItems_) mxItems_ = new TGPQQXQSRMXItems();
    mxItems_->Clear();
    auto other = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(source);
    if (!other || other.get() == static_cast<svc::ITaxItemGPQQXQSR*>(this)) return;
    auto rows = other->GetMXItems();
    for (int i = 0; rows && i < rows->GetCount(); ++i) {
        auto copy = mxItems_->NewItem();
        copy->AssignFrom(rows->GetMXItem(i).get());
        mxItems_->AddItem(copy.get());
    }
}

std::string TTaxItemGPQQXQSR::GetPropText(int index) {
    const svcbase::PropInfo& p = ClassProps().at(static_cast<size_t>(index));
    if (p.typeName == "Currency") return std::get<Currency>(p.get(*this)).ToString(4, winsys::Rounding::HalfUp);
    return TTaxItemGZXJ::GetPropText(index);
}

int TTaxItemGPQQXQSR::CalcTax_HS(const std::string&) {
    try {
        return DoCalcTax_HS();
    } catch (const std::exception& e) {
        RecordException("TTaxItemGPQQXQSR.CalcTax_HS", e.what());
        return -1;
    }
}

int TTaxItemGPQQXQSR::DoCalcTax_HS() {
    // A detail just added, changed or removed makes the income the rows'
    // sum, and so does an income not entered yet; an income the clerk typed
    // is taxed as typed (the rows must still be there: Verify refuses an
    // item without one).
    if (GetTagParam("EDITSTATE") == "2" || SRE_CJ <= Currency::FromRaw(40)) SumBCXQSR();
    QT = QTSYJKBX + QTTXF + QTQTFY + QTSYYLBX;
    const int n = std::clamp(GDYFS, 1, 12);   // 0 counts as one month, "12个月以上" as twelve
    MSXMHJ = QT + ZYKCJZE + MSSD;
    SRE = SRE_CJ;
    BCYNSSDE = SRE_CJ;
    YNSSDE = Currency::Max(Currency(), SRE + LJXQSR - MSXMHJ);
    // The rate and quick deduction of the monthly share; the tax is n months
    // of (share × rate − quick deduction).
    const Currency share = YNSSDE.Div(n, winsys::Rounding::HalfUp);
    AnnFormula f = AnnLookupFormula(SDXM, share, SDYF, "19");
    SL = f.ratePercent;
    SSKCS = f.quickDeduction;
    if (!f.ok) {
        YNSE = Currency();
        SetItemError(svc::err::kMessage, f.message);
        return -1;
    }
    YNSE = Currency::Max(Currency(), AnnMonthsTax(n, share, f.rate, f.quickDeduction));
    YINGKJSE = Currency::Max(Currency(), YNSE - JMSE);
    SJYNSE = YNSE - YSBSE - YJSE - JMSE;   // may be negative; Verify refuses it
    SRE_SF = SRE - SJYNSE;
    KCJJCXMHJ = MSXMHJ - MSSD;
    return 0;
}

int TTaxItemGPQQXQSR::Verify(std::string& field, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemGPQQXQSR.Verify");
    try {
        return DoVerify(field, params);
    } catch (const std::exception& e) {
        RecordException("TTaxItemGPQQXQSR.Verify", e.what());
        return -1;
    }
}

int TTaxItemGPQQXQSR::DoVerify(std::string& field, const std::string& params) {
    const int base = TTaxItemGZXJ::Verify(field, params);
    auto error = GetLastError();
    if (base == -1) {
        const std::string text = error->GetErrorMsg();
        if (text == "已扣缴税额不能大于应扣缴税额" || text == "应扣缴税额不能小于0。")
            SetItemError(svc::err::kMessage, "本年累计已纳税额不能大于应扣缴税额");
        return -1;
    }
    auto fail = [&](int code, const std::string& text, const char* prop) {
        SetItemError(code, text);
        field = prop;
        return -1;
    };
    if (mxItems_->GetCount() == 0) return fail(svc::err::kMessage, "您尚未录入股票行权收入明细信息，请添加。", "");
    if (GDYFS <= 0) return fail(svc::err::kMessage, "规定月份数不能小于等于零，请选择规定月份数！", "GDYFS");
    if (SJYNSE < Currency()) return fail(2002052, "项目[应扣缴税额]不能小于等于零！", "SRE");
    if (YNSE < JMSE) return fail(svc::err::kMessage, "[本年度累计减免税额]不能大于[应纳税额]", "JMSE");
    if (YJSE > YNSE - JMSE)
        return fail(svc::err::kMessage, "[本年度累计已纳税额]不能大于[应纳税额]-[本年度累计减免税额]", "YJSE");
    if (LJXQSR < Currency()) return fail(2002048, "项目[本年度累计行权收入]不能小于零！", "LJXQSR");
    for (int i = 0; i < mxItems_->GetCount(); ++i) {
        auto row = mxItems_->GetMXItem(i);
        std::string rowField;
        int r = row->Verify(rowField);
        if (r != 0) {
            SetItemError(svc::err::kMessage, row->GetLastError()->GetErrorMsg());
            field = rowField;
            return r;
        }
    }
    return base == 1 ? 1 : 0;
}

}  // namespace tallyforge
