// TTaxItem: columns, taxpayer link, row-state text, burden-mode dispatch,
// deductible donation and the verification rules every income item shares;
// and the small routines of the tax items (row id field, month counts).
#include "subapp/services/tallyforge/tax_item.h"

#include <algorithm>
#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_error_info.h"

namespace tallyforge {

namespace {

// Income-item codes with a report category of their own.
constexpr const char* kTaxItemCodeXSG = "0904";    // restricted shares: SB0636
constexpr const char* kTaxItemCodeTDHY = "0106";   // specific industries: SB0611
// Codes of the donation-ratio dictionary.
constexpr int kTaxLZBL30 = 0;
constexpr int kTaxLZBL100 = 1;

std::string TaxDateKey(svcbase::TDateTime d) { return svcbase::FormatDateTime("yyyymmdd", d); }

// The standard deduction of the comprehensive parameters; 0 without them.
winsys::Currency TaxDefaultFYKCBZ() {
    try {
        if (auto zhcs = svcbase::GetZHCSCodeDict()) return zhcs->GetYZSFYKCS();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItem.Create]") + e.what());
    }
    return {};
}

}  // namespace

const svcbase::PropList& TTaxItem::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxItem>(
        svcbase::TBusinessObject::StaticProps(), [](svcbase::PropBuilder<TTaxItem>& b) {
            b.Integer("KJYWRID", &TTaxItem::KJYWRID)
                .Custom(svcbase::TextProp<TTaxItem>("GH", &TTaxItem::GetGH, &TTaxItem::SetGH))
                .Custom(svcbase::TextProp<TTaxItem>("XM", &TTaxItem::GetXM, &TTaxItem::SetXM))
                .Custom(svcbase::TextProp<TTaxItem>("ZZLX", &TTaxItem::GetZZLX, &TTaxItem::SetZZLX))
                .Custom(svcbase::TextProp<TTaxItem>("ZZHM", &TTaxItem::GetZZHM, &TTaxItem::SetZZHM))
                .Custom(svcbase::TextProp<TTaxItem>("GJ", &TTaxItem::GetGJ, nullptr))
                .Custom(svcbase::TextProp<TTaxItem>("GZDW", &TTaxItem::GetGZDW, nullptr))
                .Custom(svcbase::TextProp<TTaxItem>("NSRID", &TTaxItem::GetNSRID, &TTaxItem::SetNSRID))
                .String("SDXM", &TTaxItem::SDXM)
                .String("SDZM", &TTaxItem::SDZM)
                .Date("QSRQ", &TTaxItem::QSRQ)
                .Date("ZZRQ", &TTaxItem::ZZRQ)
                .String("SDYF", &TTaxItem::SDYF)
                .String("KJYF", &TTaxItem::KJYF)
                .Money("SRE", &TTaxItem::SRE)
                .Money("SRE_CJ", &TTaxItem::SRE_CJ)
                .Money("SRE_SF", &TTaxItem::SRE_SF)
                .Money("SRE_BHS", &TTaxItem::SRE_BHS)
                .Integer("SKFDFS", &TTaxItem::SKFDFS)
                .Float("GZFDBL", &TTaxItem::GZFDBL)
                .Money("GZFDSE", &TTaxItem::GZFDSE)
                .Money("SJJZE", &TTaxItem::SJJZE)
                .Money("ZYKCJZE", &TTaxItem::ZYKCJZE)
                .Money("ZYKCJZE_SX", &TTaxItem::ZYKCJZE_SX)
                .Money("FYKCBZ", &TTaxItem::FYKCBZ)
                .Money("YNSSDE", &TTaxItem::YNSSDE)
                .Money("MSXMHJ", &TTaxItem::MSXMHJ)
                .Money("SL", &TTaxItem::SL)
                .Money("SSKCS", &TTaxItem::SSKCS)
                .Money("YNSE", &TTaxItem::YNSE)
                .Money("JMSE", &TTaxItem::JMSE)
                .Money("YJSE", &TTaxItem::YJSE)
                .Money("YSBSE", &TTaxItem::YSBSE)
                .Money("SJYNSE", &TTaxItem::SJYNSE)
                .Money("YSBSRE", &TTaxItem::YSBSRE)
                .Bool("CanSelectSl", &TTaxItem::CanSelectSl)
                .Bool("CanUseXdsl", &TTaxItem::CanUseXdsl)
                .Integer("SJLY", &TTaxItem::SJLY)
                .Integer("GXBZ", &TTaxItem::GXBZ)
                .Integer("CBBZ", &TTaxItem::CBBZ)
                .Integer("XZCS", &TTaxItem::XZCS)
                .String("Tag", &TTaxItem::Tag)
                .Custom(svcbase::TextProp<TTaxItem>("BBLB", &TTaxItem::GetBBLB, &TTaxItem::SetBBLB))
                .Custom(svcbase::TextProp<TTaxItem>("BZ", &TTaxItem::GetBZ, &TTaxItem::SetBZ))
                .Money("KCJJCXMHJ", &TTaxItem::KCJJCXMHJ)
                .Money("MSSD", &TTaxItem::MSSD)
                .Integer("YXLZJZBL", &TTaxItem::YXLZJZBL)
                .Custom(svcbase::MoneyProp<TTaxItem>("SQKCXMHJ", &TTaxItem::GetSQKCXMHJ, &TTaxItem::SetSQKCXMHJ))
                .Money("YINGKJSE", &TTaxItem::YINGKJSE);
        });
    return props;
}

TTaxItem::TTaxItem() : error_(NewTaxErrorInfo()) { FYKCBZ = TaxDefaultFYKCBZ(); }

TTaxItem::~TTaxItem() = default;

void TTaxItem::AssignFrom(svc::IBusinessObject* source) {
    svcbase::TBusinessObject::AssignFrom(source);
    if (auto item = svc::QueryIntf<svc::ITaxItem>(source)) {
        // The source's record as it stands, without asking its loader.
        auto* other = dynamic_cast<TTaxItem*>(item->GetObject());
        nsr_ = other ? other->nsr_ : item->GetNsrItem();
    }
}

std::string TTaxItem::GetUniqueKey() {
    return GetNSRID() + "_" + SDXM + "_" + TaxDateKey(QSRQ) + "_" + TaxDateKey(ZZRQ);
}

svc::Ref<svc::IErrorInfo> TTaxItem::GetLastError() { return error_; }

svc::Ref<svc::INsrItem> TTaxItem::GetNsrItem() {
    // A row not yet given its taxpayer's identifier has nobody to look up
    // (a list's row is made before its fields are read).
    if (!nsr_ && loader_ && !loaderAsked_ && !NSRID.empty()) {
        loaderAsked_ = true;
        nsr_ = loader_(NSRID);
    }
    return nsr_;
}

void TTaxItem::SetNsrItem(svc::INsrItem* nsr) {
    nsr_ = svc::Ref<svc::INsrItem>(nsr);
    if (nsr_)
        DoNsrItemChanged();
    else
        loaderAsked_ = false;
}

std::string TTaxItem::GetGH() {
    auto n = GetNsrItem();
    return n ? n->GetGH() : GH;
}
std::string TTaxItem::GetXM() {
    auto n = GetNsrItem();
    return n ? n->GetXM() : XM;
}
std::string TTaxItem::GetZZLX() {
    auto n = GetNsrItem();
    return n ? n->GetZZLX() : ZZLX;
}
std::string TTaxItem::GetZZHM() {
    auto n = GetNsrItem();
    return n ? n->GetZZHM() : ZZHM;
}
std::string TTaxItem::GetGJ() {
    auto n = GetNsrItem();
    return n ? n->GetGJ() : std::string();
}
std::string TTaxItem::GetGZDW() {
    auto n = GetNsrItem();
    return n ? n->GetGZDW() : std::string();
}
std::string TTaxItem::GetNSRID() {
    auto n = GetNsrItem();
    return n ? n->GetNSRID() : NSRID;
}

void TTaxItem::SetNSRID(const std::string& v) {
    if (v == NSRID) return;
    NSRID = v;
    // Another taxpayer: a failed lookup may succeed now.
    loaderAsked_ = false;
    if (nsr_ && !winsys::SameText(nsr_->GetNSRID(), v)) nsr_ = {};
}

std::string TTaxItem::GetBBLB() {
    if (BBLB.empty()) {
        if (SDXM == kTaxItemCodeXSG)
            BBLB = "SB0636";
        else if (SDXM == kTaxItemCodeTDHY)
            BBLB = "SB0611";
        else
            BBLB = "SB0603";
    }
    return BBLB;
}

std::string TTaxItem::GetSRECaption() { return "收入额"; }

void TTaxItem::SetItemError(int code, const std::string& text) {
    if (error_) error_->SetError(code, text);
}

void TTaxItem::RecordException(const std::string& method, const std::string& message) {
    svcbase::LogMessage("[" + method + "]" + message);
    SetItemError(svc::err::kUnexpected, "[" + method + "]" + message);
}

int TTaxItem::CalcTax(const std::string& calcParam) {
    // The formulas would answer a month that is none with another month's table.
    if (!TaxIsIncomeMonth(SDYF)) {
        SetItemError(svc::err::kMessage, "所得月份[" + SDYF + "]不是有效的所得月份（YYYYMM），不能计算税款。");
        return -1;
    }
    switch (SKFDFS) {
        case kFDFS_ZXFD: return CalcTax_HS(calcParam);
        case kFDFS_GZQEFD: return CalcTax_BHS(calcParam);
        case kFDFS_SFSR: return CalcTax_SFSR(calcParam);
        case kFDFS_YNSE: return CalcTax_YNSE(calcParam);
        case kFDFS_GZDEFD: return CalcTax_DEFD(calcParam);
        case kFDFS_GZBLFD: return CalcTax_BLFD(calcParam);
        case kFDFS_FDCG: return CalcTax_FDCGYJZGSK(calcParam);
        default: break;
    }
    SetItemError(svc::err::kMessage, "不支持的雇主负担方式[" + std::to_string(SKFDFS) + "]。");
    return -1;
}

int TTaxItem::CalcTax_HS(const std::string&) { return 0; }
int TTaxItem::CalcTax_BHS(const std::string&) { return 0; }
int TTaxItem::CalcTax_SFSR(const std::string&) { return 0; }
int TTaxItem::CalcTax_YNSE(const std::string&) { return 0; }
int TTaxItem::CalcTax_DEFD(const std::string&) { return 0; }
int TTaxItem::CalcTax_BLFD(const std::string&) { return 0; }
int TTaxItem::CalcTax_FDCGYJZGSK(const std::string&) { return 0; }

void TTaxItem::CalcZYKCJZE() {
    try {
        if (YXLZJZBL == kTaxLZBL100) {
            ZYKCJZE = SJJZE;
        } else if (YXLZJZBL == kTaxLZBL30) {
            winsys::Currency base = SRE_CJ - (SQKCXMHJ + MSSD + FYKCBZ);
            if (SJJZE > winsys::Currency() && base > winsys::Currency()) {
                winsys::Currency limit = base.Mul(winsys::Currency::FromRaw(3000)).RoundTo(2, winsys::Rounding::HalfUp);
                ZYKCJZE = SJJZE < limit ? SJJZE : limit;
            } else {
                ZYKCJZE = {};
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItem.CalcZYKCJZE]异常：") + e.what());
    }
}

void TTaxItem::CalcZYKCJZE_SX() {
    ZYKCJZE_SX = (YNSSDE + ZYKCJZE).Mul(winsys::Currency::FromRaw(3000), winsys::Rounding::HalfUp);
}

bool TTaxItem::UserChangeProp(const std::string& params, const std::string& prop) {
    try {
        if (prop.empty()) return false;
        // The entry names the changed properties; a name counts only whole.
        for (const auto& name : winsys::Split(TaxParamValue(params, svc::kTaxTagUserChange), ',', false))
            if (winsys::SameText(winsys::Trim(name), prop)) return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItem.UserChangeProp]") + e.what());
    }
    return false;
}

int TTaxItem::Verify(std::string& field, const std::string&) {
    svcbase::MethodTrace trace("TTaxItem.Verify");
    const winsys::Currency zero;
    auto fail = [&](int code, const std::string& text, const char* column, int result = -1) {
        SetItemError(code, text);
        field = column;
        return result;
    };
    auto negative = [](const std::string& caption) { return "项目[" + caption + "]不能小于零！"; };
    auto tooLarge = [](const std::string& caption) { return "项目[" + caption + "]数据超过了最大范围，请检查！"; };
    try {
        const std::string caption = GetSRECaption();
        if (SRE_CJ > kTaxMaxAmount) return fail(2002049, tooLarge(caption), "SRE_CJ");
        if (checkZeroIncome_ && SRE_CJ.Abs() <= winsys::Currency::FromRaw(10))
            return fail(2002052, "项目[" + caption + "]不能小于等于零！", "SRE_CJ");
        if (SRE_CJ < zero) return fail(2002048, negative(caption), "SRE_CJ");
        if (MSSD < zero) return fail(2002048, negative("免税所得"), "MSSD");
        if (YSBSE < zero) return fail(2002048, negative("已扣缴税额"), "YSBSE");
        if (SJJZE > kTaxMaxAmount) return fail(2002049, tooLarge("实际捐赠额"), "SJJZE");
        if (SJJZE < zero) return fail(2002048, negative("实际捐赠额"), "SJJZE");
        if (checkDonation_ && SJJZE < ZYKCJZE) return fail(1, "准予扣除捐赠额不能大于实际捐赠额。", "ZYKCJZE");
        if (SRE < MSSD && SDXM != kTaxItemCodeXSG) return fail(1, "免税所得不能大于含税收入额，请修改。", "MSSD");
        if (ZYKCJZE < zero) return fail(2002048, negative("准予扣除捐赠额"), "ZYKCJZE");
        if (YNSE < zero) return fail(1, "应纳税额不能小于0。", "YNSE");
        if (ZZRQ < QSRQ) return fail(1, "所得起始日期不能大于所得终止日期。", "QSRQ");
        if (YNSE < JMSE) return fail(1, "[减免税额]不能大于[应纳税额]。", "JMSE");
        if (JMSE < zero) return fail(2002048, negative("减免税额"), "JMSE");
        if (SJYNSE < zero && SDXM != kTaxItemCodeTDHY) {
            bool admin = false, cztf = false;
            try {
                auto agent = globalvars::GetKjywrInfo();
                admin = agent && agent->GetIsAdminInstitute();
                auto cfg = globalvars::GetSysConfig();
                cztf = cfg && cfg->GetIsCZTFMXMS();
            } catch (const std::exception&) {
                admin = cztf = false;
            }
            if (admin && cztf) {
                if (YSBSE > YNSE - JMSE) return fail(1, "已扣缴税额不能大于应扣缴税额", "SRE_CJ");
            } else {
                return fail(1, "应扣缴税额不能小于0。", "SRE_CJ");
            }
        }
        if (SDXM.rfind("01", 0) != 0 && !(SRE_CJ > zero)) return fail(1, "收入不能等于0。", "SRE_CJ");
        if (SKFDFS == kFDFS_GZBLFD && (GZFDBL > 1.0 || GZFDBL < 0.0))
            return fail(1, "雇主负担比例不能大于1或者小于0。", "GZFDBL");
        if (KCJJCXMHJ > kTaxMaxAmount) return fail(2002049, tooLarge("扣除及减除项目合计"), "KCJJCXMHJ");
        if (UserChangeProp(Tag, "ZYKCJZE")) {
            CalcZYKCJZE_SX();
            if (ZYKCJZE > ZYKCJZE_SX)
                return fail(1,
                            "提示：项目[准予扣除的捐赠额]只有当纳税人向宋庆龄基金会、中国福利会、中国残疾人福利基金会、"
                            "中国扶贫基金会、中国煤矿尘肺病治疗基金会、中华环境保护基金会、中华红十字会、中华慈善总会、"
                            "青少年活动场所、老年服务机构，以及通过非营利机构向教育事业的捐赠准予全额税前扣除。",
                            "ZYKCJZE", 1);
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        SetItemError(svc::err::kUnexpected, "[TTaxItem.Verify]" + std::string(e.what()));
        return -1;
    }
}

int TTaxItem::GetSLList(std::string& list, int& selected) {
    list.clear();
    selected = 0;
    return 0;
}

int TTaxItem::GetFYKCBZList(std::string& list, int& selected) {
    list.clear();
    selected = 0;
    return 0;
}

void TTaxItem::ClearData(bool clearTag) {
    if (error_) error_->Clear();
    SDXM.clear();
    SRE = SJJZE = ZYKCJZE = ZYKCJZE_SX = FYKCBZ = YNSSDE = SL = SSKCS = YNSE = JMSE = YSBSE = SJYNSE = YSBSRE =
        winsys::Currency();
    reservedAmount_ = reservedAmount2_ = winsys::Currency();
    SKFDFS = kFDFS_ZXFD;
    loader_ = nullptr;
    if (clearTag) Tag.clear();
}

void TTaxItem::SetTagParam(const std::string& key, const std::string& value) { TaxParamSetInPlace(Tag, key, value); }
void TTaxItem::SetTagParams(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    TaxParamSetInPlace(Tag, values);
}
std::string TTaxItem::GetTagParam(const std::string& key) { return TaxParamValue(Tag, key); }
bool TTaxItem::ExistsTagParam(const std::string& key) { return TaxParamExists(Tag, key); }
void TTaxItem::DeleteTagParam(const std::string& key) { Tag = TaxParamDelete(Tag, key); }

int TTaxItem::UpdateBasicData(svc::ITaxItems*, const std::string&) { return 0; }

// ---- parameter texts ----
// Tag texts are read and written several times for every row of a save, so
// they are scanned in place rather than split into copies.

namespace {

std::string TaxParamDecode(std::string_view v) {
    if (v.find('&') == std::string_view::npos) return std::string(v);
    std::string d = winsys::ReplaceAll(v, "&eq%", "=");
    return winsys::ReplaceAll(d, "&lim%", ";");
}

// Whether a value holds a byte that its text writes encoded ("=", ";").
bool TaxParamNeedsEncoding(std::string_view v) {
    for (char c : v)
        if (c == '=' || c == ';') return true;
    return false;
}

std::string TaxParamEncode(std::string_view v) {
    if (!TaxParamNeedsEncoding(v)) return std::string(v);
    std::string e = winsys::ReplaceAll(v, "=", "&eq%");
    return winsys::ReplaceAll(e, ";", "&lim%");
}

// The name of a part whose "=" is at eq (the whole part without one),
// without the bytes up to blank at either end.
std::string_view TaxParamName(std::string_view part, size_t eq) {
    std::string_view k = part.substr(0, eq);
    while (!k.empty() && static_cast<unsigned char>(k.front()) <= 0x20) k.remove_prefix(1);
    while (!k.empty() && static_cast<unsigned char>(k.back()) <= 0x20) k.remove_suffix(1);
    return k;
}

// The part's name compared with key ignoring ASCII letter case.
bool TaxParamKeyIs(std::string_view part, std::string_view key) {
    return winsys::SameText(TaxParamName(part, part.find('=')), key);
}

// Calls visit with every non-empty part between ";" in order until it
// answers true.
// Where the next ";" from pos is (npos without one). The parts are a few
// bytes long: a plain scan costs less than the library's search for each.
size_t TaxParamNextSemicolon(std::string_view params, size_t pos) {
    for (size_t i = pos; i < params.size(); ++i)
        if (params[i] == ';') return i;
    return std::string_view::npos;
}

// Whether two ";" stand side by side (an empty part).
bool TaxParamHasEmptyPart(std::string_view params) {
    for (size_t i = 1; i < params.size(); ++i)
        if (params[i] == ';' && params[i - 1] == ';') return true;
    return false;
}

// A part's name against a key, ignoring ASCII letter case (the key as
// given is the usual case).
bool TaxParamNameIs(std::string_view name, std::string_view key) {
    return name.size() == key.size() && (name == key || winsys::SameText(name, key));
}

template <class Visit>
void TaxParamParts(std::string_view params, Visit&& visit) {
    size_t pos = 0;
    for (;;) {
        size_t hit = TaxParamNextSemicolon(params, pos);
        std::string_view part = params.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
        if (!part.empty() && visit(part)) return;
        if (hit == std::string_view::npos) return;
        pos = hit + 1;
    }
}

}  // namespace

std::string TaxParamValue(const std::string& params, const std::string& key) {
    std::string value;
    TaxParamParts(params, [&](std::string_view part) {
        size_t eq = part.find('=');
        if (eq == std::string_view::npos) return false;
        if (!TaxParamNameIs(TaxParamName(part, eq), key)) return false;
        value = TaxParamDecode(part.substr(eq + 1));
        return true;
    });
    return value;
}

bool TaxParamExists(const std::string& params, const std::string& key) {
    bool found = false;
    TaxParamParts(params, [&](std::string_view part) { return found = TaxParamKeyIs(part, key); });
    return found;
}

std::string TaxParamSet(const std::string& params, const std::string& key, const std::string& value) {
    std::string out;
    out.reserve(params.size() + key.size() + value.size() + 2);
    bool done = false;
    TaxParamParts(params, [&](std::string_view part) {
        if (!done && TaxParamKeyIs(part, key)) {
            out.append(key).append(1, '=').append(TaxParamEncode(value)).append(1, ';');
            done = true;
        } else {
            out.append(part).append(1, ';');
        }
        return false;
    });
    if (!done) out.append(key).append(1, '=').append(TaxParamEncode(value)).append(1, ';');
    return out;
}

void TaxParamSetInPlace(std::string& params, const std::string& key, const std::string& value) {
    // A text as TaxParamSet writes one (parts that end in ";", none empty)
    // comes out of it unchanged but for the part set: that part alone is
    // replaced where it lies. A save sets several parameters of every row.
    const bool written = params.empty() || (params.back() == ';' && params.front() != ';' &&
                                            params.find(";;") == std::string::npos);
    if (!written) {
        params = TaxParamSet(params, key, value);
        return;
    }
    size_t pos = 0;
    while (pos < params.size()) {
        const size_t end = params.find(';', pos);
        const std::string_view part(params.data() + pos, end - pos);
        if (TaxParamKeyIs(part, key)) {
            const std::string encoded = TaxParamEncode(value);
            const size_t eq = part.find('=');
            // The key is written as given, as TaxParamSet writes it.
            if (eq == key.size() && part.compare(0, eq, key) == 0 && part.substr(eq + 1) == encoded) return;
            params.replace(pos, end - pos, key + "=" + encoded);
            return;
        }
        pos = end + 1;
    }
    params.append(key).append(1, '=').append(TaxParamEncode(value)).append(1, ';');
}

void TaxParamSetInPlace(std::string& params, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    const bool written =
        params.empty() || (params.back() == ';' && params.front() != ';' && !TaxParamHasEmptyPart(params));
    bool distinct = values.size() <= 8;
    for (auto a = values.begin(); distinct && a != values.end(); ++a)
        for (auto b = values.begin(); b != a; ++b)
            if (a->first.size() == b->first.size() && winsys::SameText(a->first, b->first)) distinct = false;
    if (!written || !distinct) {
        for (const auto& [key, value] : values) TaxParamSetInPlace(params, std::string(key), std::string(value));
        return;
    }
    // Each key replaces the first part it names, where that part lies, as
    // one set after the other would. A part's name is found once for all
    // the keys, and a part that names its key as given gets the new value
    // in place of the old one.
    bool done[8] = {};
    size_t left = values.size();
    size_t pos = 0;
    std::string encodedCopy;
    while (left > 0 && pos < params.size()) {
        const size_t end = TaxParamNextSemicolon(params, pos);
        const std::string_view part(params.data() + pos, end - pos);
        const size_t eq = part.find('=');
        const std::string_view name = TaxParamName(part, eq);
        size_t next = end + 1;
        size_t i = 0;
        for (const auto& [key, value] : values) {
            if (!done[i] && TaxParamNameIs(name, key)) {
                done[i] = true;
                --left;
                std::string_view encoded = value;
                if (TaxParamNeedsEncoding(value)) encoded = encodedCopy = TaxParamEncode(value);
                if (eq == key.size() && part.compare(0, eq, key) == 0) {
                    const std::string_view old = part.substr(eq + 1);
                    if (old != encoded) {
                        params.replace(pos + eq + 1, old.size(), encoded);
                        next = pos + eq + 1 + encoded.size() + 1;
                    }
                } else {
                    std::string text;
                    text.reserve(key.size() + 1 + encoded.size());
                    text.append(key).append(1, '=').append(encoded);
                    params.replace(pos, end - pos, text);
                    next = pos + text.size() + 1;
                }
                break;
            }
            ++i;
        }
        pos = next;
    }
    size_t i = 0;
    for (const auto& [key, value] : values) {
        if (!done[i++]) params.append(key).append(1, '=').append(TaxParamEncode(value)).append(1, ';');
    }
}

std::string TaxParamDelete(const std::string& params, const std::string& key) {
    std::string out;
    out.reserve(params.size());
    bool done = false;
    TaxParamParts(params, [&](std::string_view part) {
        if (!done && TaxParamKeyIs(part, key)) done = true;
        else out.append(part).append(1, ';');
        return false;
    });
    return out;
}

// ---- small routines ----

std::string GetRowIDField(const std::string& table) {
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) return {};
    if (winsys::SameText(conn->GetDBType(), "SQLITE")) return "ROWID";
    return conn->FieldExists(table, "ID") ? "ID" : std::string();
}

bool TaxIsIncomeMonth(const std::string& month) {
    if (month.size() != 6 || !std::all_of(month.begin(), month.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int mm = (month[4] - '0') * 10 + (month[5] - '0');
    return mm >= 1 && mm <= 12;
}

int StrToYFS(const std::string& text) {
    if (text == "12个月以上") return 13;
    std::string t = text;
    size_t at = t.find("个月");
    if (at != std::string::npos) t.erase(at, std::string("个月").size());
    t = winsys::Trim(t);
    int n = 0;
    try {
        size_t used = 0;
        n = std::stoi(t, &used);
        if (used != t.size()) n = 0;
    } catch (const std::exception&) {
        n = 0;
    }
    if (n < 0) n = 0;
    if (n > 13) n = 13;
    return n;
}

std::string YFSToStr(int months) {
    if (months <= 0) return {};
    if (months > 12) return "12个月以上";
    return std::to_string(months) + "个月";
}

}  // namespace tallyforge
