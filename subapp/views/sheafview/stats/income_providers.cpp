// The declared income rows and their per-taxpayer sums.
#include "subapp/views/sheafview/stats/income_providers.h"

#include <ctime>
#include <exception>

#include "contracts/services/declare_info.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_nsr_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace sheafview::stats {

// ---- month texts ----

bool IsIntegerText(const std::string& text) {
    int64_t v = 0;
    return winsys::TryStrToInt64(winsys::Trim(text), v);
}

// The text goes through a number, so 1 and 001 both give 01 and 12 stays 12. Text that is no
// integer throws, which is why NormalizeIncomeMonth asks IsIntegerText first.
std::string FormatTwoDigits(const std::string& text) {
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(text), v)) throw std::invalid_argument("'" + text + "' is not an integer");
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Accepts yyyy-m, yyyy-mm and yyyymm: 2024-1 gives 202401, or 2024-01-01 with the day. When the
// text has none of these forms, out keeps what it held, so callers pass an empty string and can
// recognise the failure by it. The month is not checked for range; 202413 becomes 2024-13-01 and
// is left to the date test in CheckIncomeMonth.
void NormalizeIncomeMonth(const std::string& text, bool withDay, std::string& out) {
    if (text.empty() || text.size() < 5) return;
    const std::string year = text.substr(0, 4);
    std::string month;
    if (text[4] == '-' && IsIntegerText(text.substr(5, 2))) {
        month = FormatTwoDigits(text.substr(5, 2));
    } else if (text.size() > 5 && IsIntegerText(text.substr(4, 2))) {
        month = FormatTwoDigits(text.substr(4, 2));
    } else {
        return;
    }
    out = withDay ? year + "-" + month + "-01" : year + month;
}

// An empty month counts as valid here, and msg is then left as it was. The general message is set
// ahead of the tests, so that each early refusal carries it; a month in the future replaces it,
// and success clears it.
bool CheckIncomeMonth(const std::string& text, std::string& msg) {
    if (text.empty()) return true;
    msg = "请输入正确的所得月份，例如：2011-01。";
    // GBK bytes: a double-byte character counts twice, and every character
    // that is not ASCII is one in GBK.
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        bytes += c < 0x80 ? 1 : 2;
        i += len;
    }
    // Seven bytes is the length of 2024-01, the longest accepted form.
    if (bytes > 7 || text.size() < 4 || !IsIntegerText(text.substr(0, 4))) return false;
    // 2024-1 also has six characters, and its last two, -1, can read as a number; the search for a
    // dash keeps it out of this form and leaves it to the next.
    const bool sixDigits = text.size() == 6 && IsIntegerText(text.substr(4, 2)) && text.find('-') == std::string::npos;
    const bool dashed = text.size() >= 6 && text[4] == '-' && IsIntegerText(text.substr(5, 2));
    if (!sixDigits && !dashed) return false;
    std::string day;
    NormalizeIncomeMonth(text, true, day);
    svcbase::TDateTime dt = 0;
    if (day.size() != 10 || !svcbase::TryStrToDateTime(day, '-', dt)) return false;
    const std::string today = svcbase::FormatDateTime("yyyy-mm-dd", svcbase::Now());
    // Both sides are yyyy-mm-dd, so text order is date order. The month is represented by its
    // first day, so the current month passes: on 2024-03-15, 2024-03-01 is accepted and 2024-04-01
    // refused.
    if (day > today) {
        msg = "所得月份不得大于当前年月！";
        return false;
    }
    msg.clear();
    return true;
}

// One foreign character empties the whole result, not just that character: 2024a gives an empty
// text. The backspace is let through as well as digits and the dash.
std::string FilterMonthText(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '\b')) return {};
    return text;
}

// ---- the detail provider ----

TIncomeDetailDataProvider::TIncomeDetailDataProvider() : lastError_(svcbase::CreateErrorInfo()) {}

std::string TIncomeDetailDataProvider::LastErrorText() const {
    return lastError_ ? lastError_->GetErrorMsg() : std::string();
}

void TIncomeDetailDataProvider::TakeError(svc::IErrorInfo* error) {
    if (!lastError_) return;
    if (error) lastError_->Assign(error);
    else lastError_->Clear();
}

// The common entry for detail and summary: it settles which list receives the rows and then calls
// DoLoadData, of which the summary provider has its own version. A caller that passes no list gets
// a new one back through items, and items_ names that same list. A non-zero result or a standard
// exception comes out as -1.
int TIncomeDetailDataProvider::LoadData(svc::Ref<svc::ITaxItems>& items, svc::ITaxQueryCondition* taxCondition,
                                        svc::INsrQueryCondition* nsrCondition, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TIncomeDetailDataProvider.LoadData");
    try {
        if (lastError_) lastError_->Clear();
        if (!items) {
            auto kjsb = svcbase::GetTaxService()->GetTaxKJSBManager();
            if (!kjsb) throw std::runtime_error("扣缴所得税报告表管理器不可用。");
            items = kjsb->CreateTaxItems();
        }
        items_ = items;
        return DoLoadData(taxCondition, nsrCondition, progress) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TIncomeDetailDataProvider.LoadData]") + e.what());
        return -1;
    }
}

svc::Ref<svc::ITaxQueryCondition> TIncomeDetailDataProvider::NewQueryCondition() {
    auto wage = svcbase::GetTaxService()->GetTaxZCGZXJManager();
    if (!wage) throw std::runtime_error("正常工资薪金管理器不可用。");
    svc::Ref<svc::ITaxQueryCondition> condition = wage->CreateQueryCondition();
    if (!condition) throw std::runtime_error("创建查询条件失败。");
    condition->DoClear(true);
    return condition;
}

svc::Ref<svc::INsrQueryCondition> TIncomeDetailDataProvider::NewNsrQueryCondition() {
    auto nsr = nsraccess::TaxNsrManager();
    if (!nsr) throw std::runtime_error("纳税人管理器不可用。");
    return nsr->NewQueryCondition();
}

// A row counts as declared when at least one declaration record agrees with it in month and BBLB,
// has SBBZ 2 and an SBFKBZ of 0, 3 or 5. A record with SBFKBZ 4 does not qualify, but the scan
// goes on, so a second record for the same month and report with 3 still does. The scan runs again
// for each row.
bool TIncomeDetailDataProvider::IsDeclaredItem(svc::ITaxItem* item) {
    if (!item) return false;
    svc::Ref<svc::IDeclareInfos> records = globalvars::GetSBInfo()->GetDeclareInfos();
    const std::string month = item->GetSDYF(), bblb = item->GetBBLB();
    for (int i = 0; records && i < records->GetCount(); ++i) {
        svc::Ref<svc::IDeclareInfo> r = records->GetDeclareInfo(i);
        if (!r || r->GetSDYF() != month || r->GetBBLB() != bblb || r->GetSBBZ() != 2) continue;
        const int fk = r->GetSBFKBZ();
        if (fk == 0 || fk == 3 || fk == 5) return true;
    }
    return false;
}

int TIncomeDetailDataProvider::DoLoadData(svc::ITaxQueryCondition* taxCondition, svc::INsrQueryCondition*,
                                          svc::IProgressView* progress) {
    // The detail list takes no notice of the taxpayer condition; it is the summary provider that
    // filters by it.
    return DoLoadIncomeData(taxCondition, progress);
}

int TIncomeDetailDataProvider::DoLoadIncomeData(svc::ITaxQueryCondition* taxCondition, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TIncomeDetailDataProvider.DoLoadIncomeData");
    // Closes the progress view in its destructor. It is declared outside the try block, so the
    // view closes on each return and, after an exception, once the handler has run.
    struct Closer {
        svc::IProgressView* p;
        ~Closer() {
            if (p) p->Close();
        }
    } closer{progress};
    try {
        if (progress) progress->Show("正在查询个人收入纳税明细数据，请稍等", 100, "进度");
        items_->Clear();
        auto dict = svcbase::GetSDXMCodeDict();
        const std::string xsg = dict->GetCode0904(), tdhy = dict->GetCode0106();
        const std::string code = taxCondition ? taxCondition->GetSDXM() : std::string();
        // Codes are compared in lower case. A blank condition runs both blocks below; 0101 runs
        // only the withholding one, and the code from GetCode0904 only the second.
        const std::string lower = winsys::AsciiLower(code);
        auto tax = svcbase::GetTaxService();
        if (lower != winsys::AsciiLower(xsg) && lower != winsys::AsciiLower(tdhy)) {
            auto kjsb = tax->GetTaxKJSBManager();
            if (!kjsb) throw std::runtime_error("扣缴所得税报告表管理器不可用。");
            // Loaded into a list of its own, because the rows still have to pass IsDeclaredItem
            // and be copied or summed before they belong in items_.
            svc::Ref<svc::ITaxItems> list = kjsb->CreateTaxItems();
            const int r = kjsb->LoadObjects(list.get(), true, taxCondition, progress);
            TakeError(kjsb->GetLastError().get());
            if (r != 0) return -1;
            AddKJSBItems(list.get());
        }
        if (lower == winsys::AsciiLower(xsg) || winsys::Trim(code).empty()) {
            auto manager = tax->GetTaxXSGManager();
            if (!manager) throw std::runtime_error("限售股转让所得管理器不可用。");
            svc::Ref<svc::ITaxQueryCondition> copy = manager->CreateQueryCondition();
            if (!copy) throw std::runtime_error("创建查询条件失败。");
            if (taxCondition) copy->AssignFrom(taxCondition);
            svc::Ref<svc::ITaxItems> list = manager->CreateTaxItems();
            const int r = manager->LoadObjects(list.get(), true, copy.get(), progress);
            TakeError(manager->GetLastError().get());
            if (r != 0) return -1;
            AddXSGItems(list.get());
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TIncomeDetailDataProvider.DoLoadIncomeData]") + e.what());
        if (lastError_) lastError_->SetError(1000001, e.what());
        return -1;
    }
}

// Result rows are made by the withholding manager even when their source is another one, so the
// list holds one kind of item. Failure throws, so callers can use the row without checking it.
svc::Ref<svc::ITaxItem> TIncomeDetailDataProvider::NewRow(const std::string& code) {
    auto kjsb = svcbase::GetTaxService()->GetTaxKJSBManager();
    svc::Ref<svc::ITaxItem> row;
    if (!kjsb || kjsb->NewTaxItem(row, code) != 0 || !row) throw std::runtime_error("创建报告表记录失败。");
    return row;
}

namespace {

constexpr const char* kInsuranceProps[] = {"YLBX", "YLOBX", "SYBX", "ZFGJJ", "QT"};

void SetMoney(svc::ITaxItem* row, const char* prop, winsys::Currency v) {
    // A negative kind means that the row has no such property; it is then skipped, so callers can
    // go through kInsuranceProps without asking first.
    if (row->GetPropKindByName(prop) >= 0) row->SetPropTextByName(prop, v.ToString(4));
}

winsys::Currency Money(svc::ITaxItem* row, const char* prop) {
    return winsys::Currency::ParseOr(row->GetPropTextByName(prop));
}

}  // namespace

void TIncomeDetailDataProvider::AddKJSBItems(svc::ITaxItems* source) {
    const std::string bonus = svcbase::GetSDXMCodeDict()->GetCode0103();
    for (int i = 0; source && i < source->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> src = source->GetTaxItem(i);
        if (!src || !IsDeclaredItem(src.get())) continue;
        svc::Ref<svc::ITaxItem> row = NewRow(src->GetSDXM());
        row->AssignFrom(src.get());
        row->SetNsrItem(src->GetNsrItem().get());
        row->SetSDXM(src->GetSDXM());
        // For the item of GetCode0103 the insurance amounts and MSXMHJ are set to zero after the
        // copy, so the bonus row shows none of them.
        if (src->GetSDXM() == bonus) {
            for (const char* p : kInsuranceProps) SetMoney(row.get(), p, {});
            row->SetMSXMHJ({});
        }
        items_->AddTaxItem(row.get());
    }
}

void TIncomeDetailDataProvider::AddTDHYItems(svc::ITaxItems* source) {
    const std::string tdhy = svcbase::GetSDXMCodeDict()->GetCode0106();
    for (int i = 0; source && i < source->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> src = source->GetTaxItem(i);
        if (!src || !IsDeclaredItem(src.get())) continue;
        svc::Ref<svc::ITaxItem> row = NewRow(src->GetSDXM());
        row->SetNsrItem(src->GetNsrItem().get());
        row->SetSDYF(src->GetSDYF());
        row->SetSDXM(src->GetSDXM());
        row->SetSRE(src->GetSRE());
        for (const char* p : kInsuranceProps) SetMoney(row.get(), p, Money(src.get(), p));
        row->SetMSSD(src->GetMSSD());
        row->SetFYKCBZ(src->GetFYKCBZ());
        SetMoney(row.get(), "YXKCSF", {});
        row->SetZYKCJZE(src->GetZYKCJZE());
        if (src->GetSDXM() == tdhy && src->GetPropKindByName("YYNSSDE") >= 0)
            row->SetYNSSDE(Money(src.get(), "YYNSSDE").Mul(12));
        else
            row->SetYNSSDE(src->GetYNSSDE());
        row->SetSL(src->GetSL());
        row->SetJMSE(src->GetJMSE());
        row->SetSJYNSE(src->GetSJYNSE());
        items_->AddTaxItem(row.get());
    }
}

// Copies field by field, since a share-transfer row has a different make-up: the insurance
// amounts, MSSD, FYKCBZ and ZYKCJZE become zero, and HLSF goes into YXKCSF.
void TIncomeDetailDataProvider::AddXSGItems(svc::ITaxItems* source) {
    for (int i = 0; source && i < source->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> src = source->GetTaxItem(i);
        if (!src || !IsDeclaredItem(src.get())) continue;
        svc::Ref<svc::ITaxItem> row = NewRow(src->GetSDXM());
        row->SetNsrItem(src->GetNsrItem().get());
        row->SetSDYF(src->GetSDYF());
        row->SetSDXM(src->GetSDXM());
        row->SetSRE(src->GetSRE());
        for (const char* p : kInsuranceProps) SetMoney(row.get(), p, {});
        row->SetMSSD({});
        row->SetFYKCBZ({});
        SetMoney(row.get(), "YXKCSF", Money(src.get(), "HLSF"));
        row->SetZYKCJZE({});
        row->SetYNSSDE(src->GetYNSSDE());
        row->SetSL(src->GetSL());
        row->SetJMSE(src->GetJMSE());
        row->SetSJYNSE(src->GetSJYNSE());
        items_->AddTaxItem(row.get());
    }
}

// ---- the summary provider ----

int TIncomeHZDataProvider::DoLoadData(svc::ITaxQueryCondition* taxCondition, svc::INsrQueryCondition* nsrCondition,
                                      svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TIncomeHZDataProvider.DoLoadData");
    try {
        // The sums are complete before the filter runs, because the income range applies to a
        // taxpayer's total. Rows of 10000 and 50000 for one person make 60000, which a range up to
        // 50000 excludes although each row alone would fit.
        if (DoLoadIncomeData(taxCondition, progress) != 0) return -1;
        return DoFilterNsrIncome(taxCondition, nsrCondition, progress) ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TIncomeHZDataProvider.DoLoadData]") + e.what());
        if (lastError_) lastError_->SetError(1000001, std::string("[TIncomeHZDataProvider.DoLoadData]") + e.what());
        return -1;
    }
}

// Keeps one row per NSRID. The first declared row is copied whole, later ones are added to it, and
// a bonus row gives back its MSXMHJ afterwards in both cases: a first row with 500 ends at 0, and
// a total of 300 goes to 800 and back to 300.
void TIncomeHZDataProvider::AddKJSBItems(svc::ITaxItems* source) {
    const std::string bonus = svcbase::GetSDXMCodeDict()->GetCode0103();
    for (int i = 0; source && i < source->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> src = source->GetTaxItem(i);
        if (!src || !IsDeclaredItem(src.get())) continue;
        const std::string nsrid = src->GetNSRID();
        const int at = items_->IndexOfNSRID(nsrid);
        svc::Ref<svc::ITaxItem> sum;
        if (at < 0) {
            sum = NewRow("0000");
            sum->AssignFrom(src.get());
            sum->SetNsrItem(src->GetNsrItem().get());
            items_->AddTaxItem(sum.get());
        } else {
            sum = items_->GetTaxItem(at);
            sum->SetSRE(sum->GetSRE() + src->GetSRE());
            sum->SetMSXMHJ(sum->GetMSXMHJ() + src->GetMSXMHJ());
            SetMoney(sum.get(), "YXKCSF", Money(sum.get(), "YXKCSF") + Money(src.get(), "YXKCSF"));
            sum->SetJMSE(sum->GetJMSE() + src->GetJMSE());
            sum->SetSJYNSE(sum->GetSJYNSE() + src->GetSJYNSE());
        }
        // The annual bonus never adds to the tax-free total.
        if (src->GetSDXM() == bonus) sum->SetMSXMHJ(sum->GetMSXMHJ() - src->GetMSXMHJ());
    }
}

// Unlike in AddKJSBItems, a new row is not filled from the source but runs through the same
// additions as an existing one, so the first source row is counted once and not twice.
void TIncomeHZDataProvider::AddOtherItems(svc::ITaxItems* source) {
    for (int i = 0; source && i < source->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> src = source->GetTaxItem(i);
        if (!src || !IsDeclaredItem(src.get())) continue;
        const int at = items_->IndexOfNSRID(src->GetNSRID());
        svc::Ref<svc::ITaxItem> sum;
        if (at < 0) {
            sum = NewRow("0000");
            sum->SetNsrItem(src->GetNsrItem().get());
            // Without an NSRID the next row of the same person would not be found by IndexOfNSRID
            // and would start a second total.
            if (sum->GetNSRID().empty()) sum->SetNSRID(src->GetNSRID());
            items_->AddTaxItem(sum.get());
        } else {
            sum = items_->GetTaxItem(at);
        }
        sum->SetSRE(sum->GetSRE() + src->GetSRE());
        sum->SetMSXMHJ(sum->GetMSXMHJ() + src->GetMSXMHJ());
        sum->SetJMSE(sum->GetJMSE() + src->GetJMSE());
        sum->SetSJYNSE(sum->GetSJYNSE() + src->GetSJYNSE());
    }
}

void TIncomeHZDataProvider::AddTDHYItems(svc::ITaxItems* source) { AddOtherItems(source); }
void TIncomeHZDataProvider::AddXSGItems(svc::ITaxItems* source) { AddOtherItems(source); }

bool TIncomeHZDataProvider::DoFilterNsrIncome(svc::ITaxQueryCondition* taxCondition,
                                              svc::INsrQueryCondition* nsrCondition, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TIncomeHZDataProvider.DoFilterNsrIncome");
    try {
        auto nsr = nsraccess::TaxNsrManager();
        if (!nsr) throw std::runtime_error("纳税人管理器不可用。");
        // The statistics may be the first view of the session that reads the
        // taxpayers: they are loaded here (once per session).
        if (nsr->Init(0, progress) != 0) {
            TakeError(nsr->GetLastError().get());
            return false;
        }
        // A separate list, since FilterObjects narrows the one it gets and the manager's full list
        // should not shrink with it. Persons with SFYC set do not enter it, so their totals are
        // deleted below.
        svc::Ref<svc::INsrItems> persons = nsr->NewNsrItems();
        svc::Ref<svc::INsrItems> loaded = nsr->GetAllNsrItems();
        for (int i = 0; loaded && i < loaded->GetCount(); ++i) {
            svc::Ref<svc::INsrItem> p = loaded->GetNsrItem(i);
            if (p && !p->GetSFYC()) persons->Add(p.get());
        }
        if (nsrCondition && nsr->FilterObjects(persons.get(), nsrCondition, progress) != 0) {
            TakeError(nsr->GetLastError().get());
            return false;
        }
        const winsys::Currency from = taxCondition ? taxCondition->GetSRE_Q() : winsys::Currency::FromInt(-1);
        const winsys::Currency to = taxCondition ? taxCondition->GetSRE_Z() : winsys::Currency::FromInt(-1);
        // The range applies only when both ends are zero or more. No condition gives -1 for both,
        // and 5000 with an upper end of -1 restricts nothing.
        const bool range = from >= winsys::Currency{} && to >= winsys::Currency{};
        // Runs backwards because Delete moves the later rows down by one; going forwards would
        // skip the row after each deleted one.
        for (int i = items_->GetCount() - 1; i >= 0; --i) {
            svc::Ref<svc::ITaxItem> row = items_->GetTaxItem(i);
            if (!row) continue;
            // Both ends are included, so 5000 to 18000 keeps a total of exactly 18000.
            if (range && (row->GetSRE() < from || row->GetSRE() > to)) {
                items_->Delete(i);
                continue;
            }
            if (persons->IndexOfNSRID(row->GetNSRID()) < 0) items_->Delete(i);
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TIncomeHZDataProvider.DoFilterNsrIncome]") + e.what());
        if (lastError_) lastError_->SetError(1000001, e.what());
        return false;
    }
}

}  // namespace sheafview::stats
