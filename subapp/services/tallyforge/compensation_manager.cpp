// The compensation managers (0107, 0108) and the early-retirement allowance
// manager (0111). Statements are scoped to the current agent, values bound.
#include "subapp/services/tallyforge/compensation_manager.h"

#include <exception>

#include "contracts/services/column_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/tax_item.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/bonus_item_base.h"
#include "subapp/services/tallyforge/bonus_manager.h"
#include "subapp/services/tallyforge/compensation_item.h"
#include "subapp/services/tallyforge/early_retire_item.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {

namespace {

// Runs the stored rows of three one-off income kinds: it decides which employees qualify, loads
// the keys of rows already saved, checks new rows and sets up printing. The three managers differ
// in item class, code and table, and share CompensationSaveFilter and, for 0107 and 0111,
// CompResidentEmployee. Most overrides let TTaxItemManager do the general work first and then add
// their own rule. The current agent, income month and CBBZ held by the manager scope the queries,
// and LastError carries the reason for a refusal. The overrides that return a result code catch
// std::exception and turn it into a result with FailWith.
TaxItemFamily<TTaxItemNTYCXBC, TTaxNTYCXBCManager> gCompFamilyNTYCXBC("0107");
TaxItemFamily<TTaxItemJCLDHTYCXBC, TTaxJCLDHTYCXBCManager> gCompFamilyJCLDHTYCXBC("0108");
TaxItemFamily<TTaxItemTQTXYCXBT, TTaxTQTXYCXBTManager> gCompFamilyTQTXYCXBT("0111");

// Employees with a domicile only (0107, 0111).
int CompResidentEmployee(TTaxItemManager& m, svc::INsrItem* nsr, std::string& fieldName, const std::string& month,
                         svc::IErrorInfo* error) {
    // The qualified name makes this a non-virtual call. A plain m.DoFilterNsr would dispatch to
    // the manager's own override, which calls this function again, and the recursion would never
    // end.
    if (m.TTaxItemManager::DoFilterNsr(nsr, fieldName, month) != 0) return -1;
    if (BonusEmployeeFilter(nsr, month, fieldName, error) != 0) return -1;
    // Tested last, so a taxpayer who also fails a general or employee rule is refused for that
    // rule and not for this one.
    if (nsr->GetSFJWRY()) {
        error->SetError(2002034, "纳税人需为[境内人员]。");
        return -1;
    }
    return 0;
}

}  // namespace

// Keys are gathered for one agent, month and CBBZ. A failed query returns -1 before keys is
// cleared, so the caller's old set survives that case; an exception during the loop leaves keys
// partly filled.
int CompensationSaveFilter(TTaxItemManager& manager, TKeyList& keys, svc::IProgressView* progress,
                           const std::string& params) {
    // Any non-empty SAVEBG value switches to the change-record table, even "0". XZCS is read only
    // in that mode, so an XZCS passed without SAVEBG has no effect.
    bool bg = !tim::Param(params, "SAVEBG").empty();
    std::string xzcs = bg ? tim::Param(params, "XZCS") : std::string();
    std::string month = manager.CurSdyf();
    // The order of these values must match the question marks in the statement below: agent,
    // month, CBBZ, and then XZCS if it is appended.
    dormath::Params p{static_cast<int64_t>(manager.CurKjywrid()), month, static_cast<int64_t>(manager.CurCbbz())};
    // A table name cannot be a bound parameter, so it is joined into the text. It comes from the
    // manager's own getters and not from params.
    std::string sql = "SELECT NSRID, SDXM FROM " + (bg ? manager.GetBGTableName() : manager.GetTableName()) +
                      " WHERE KJYWRID=? AND SDYF=? AND CBBZ=? ";
    if (!xzcs.empty()) {
        sql += "AND XZCS=?";
        p.emplace_back(xzcs);
    }
    auto q = tim::Connection()->NewQuery();
    if (!q->OpenSQL(sql, p)) {
        manager.GetLastError()->SetError(2002007, "查询数据库信息失败！");
        return -1;
    }
    // The query fixes one month, so the suffix is the same for every row and is built once. For
    // month 201805 it joins the first and last day of May 2018.
    std::string days = "_" + BonusMonthFirstDay(month) + "_" + BonusMonthLastDay(month);
    int rows = q->RecordCount();
    if (progress) progress->Show("正在加载保存过滤器", rows, "进度");
    keys.clear();
    int row = 0;
    try {
        for (; !q->Eof(); q->Next()) {
            ++row;
            if (progress) {
                progress->SetPosition(row);
                progress->SetCaption(svcbase::Format("正在加载保存过滤器[%d/%d]", row, rows));
            }
            auto f = q->GetFields();
            // Field 0 is NSRID and field 1 is SDXM, by their position in the SELECT; reordering
            // the columns there would silently change the keys.
            keys.insert(f->GetField(0)->AsString() + "_" + f->GetField(1)->AsString() + days);
        }
    } catch (...) {
        // The progress view was shown before the loop, so it is closed here too before the
        // exception travels on to the calling CreateSaveFilter, which reports it through FailWith.
        if (progress) progress->Close();
        throw;
    }
    if (progress) progress->Close();
    return 0;
}

// The managers publish no columns of their own.
const svcbase::PropList& TTaxNTYCXBCManager::StaticProps() { return TTaxItemManager::StaticProps(); }
const svcbase::PropList& TTaxJCLDHTYCXBCManager::StaticProps() { return TTaxItemManager::StaticProps(); }
const svcbase::PropList& TTaxTQTXYCXBTManager::StaticProps() { return TTaxItemManager::StaticProps(); }

// ---- 0107 ----

TTaxNTYCXBCManager::TTaxNTYCXBCManager() {
    ItemClass = svc::ClassOf<TTaxItemNTYCXBC>();
    SDXMList = {"0107"};
}

std::string TTaxNTYCXBCManager::GetSDXMName() { return BonusSDXMName("0107"); }

int TTaxNTYCXBCManager::CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) {
    svcbase::MethodTrace trace("TTaxNTYCXBCManager.CreateSaveFilter");
    try {
        // The shared function asks the manager passed in for its table name, so the same code
        // reads NTBCB here and the other managers' tables for them.
        return CompensationSaveFilter(*this, keys, progress, params);
    } catch (const std::exception& e) {
        return FailWith("CreateSaveFilter", e);
    }
}

int TTaxNTYCXBCManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxNTYCXBCManager.DoFilterNsr");
    try {
        // An empty month means the manager's current income month, settled here so that both the
        // general and the employee filter see the same value.
        return CompResidentEmployee(*this, nsr, fieldName, month.empty() ? CurSdyf() : month, LastError.get());
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxNTYCXBCManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    svcbase::MethodTrace trace("TTaxNTYCXBCManager.DoVerifyObject");
    try {
        int r = TTaxItemManager::DoVerifyObject(item, propName, params);
        if (r != 0) return r;
        // Only a row about to be inserted can add a second compensation to the year; rows with any
        // other SAVETYPE skip the query.
        if (item->GetTagParam("SAVETYPE") != "INSERT") return 0;
        std::string month = CurSdyf();
        std::string year = month.substr(0, 4);
        auto q = tim::Connection()->NewQuery();
        // Months compare as text, which works because YYYYMM has a fixed width: for 201805 the
        // range is 201801 to 201812. The row's own month is left out, so a row already stored for
        // that month does not count as a conflict. CBBZ is not part of the condition.
        if (!q->OpenSQL("SELECT 1 FROM NTBCB WHERE KJYWRID=? AND NSRID=? AND SDYF<>? AND SDYF>=? AND SDYF<=?",
                        {static_cast<int64_t>(CurKjywrid()), item->GetNSRID(), month, year + "01", year + "12"})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        // No row found means the year is still free. One row is enough to refuse, so the query
        // selects a constant and the result is never counted.
        if (q->Eof()) return 0;
        LastError->SetError(2002044, "纳税人[" + item->GetXM() + "]证照号码[" + item->GetZZHM() + "]当前所得年度[" +
                                         year + "]已经存在[" + GetSDXMName() + "]信息。");
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObject", e);
    }
}

int TTaxNTYCXBCManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems*, int) {
    svcbase::MethodTrace trace("TTaxNTYCXBCManager.DoUpdateTaxItemBasicData");
    try {
        // Any non-zero result of the computation is reported as a failure, with the method's name
        // in the message.
        if (item->CalcTax("") == 0) return 0;
        LastError->SetError(1, "[TTaxNTYCXBCManager.DoUpdateTaxItemBasicData]计税错误。");
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoUpdateTaxItemBasicData", e);
    }
}

int TTaxNTYCXBCManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                         std::string& printerSettings, std::string& secondText,
                                         std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxNTYCXBCManager.DoSetPrintParams");
    // Declared outside the try so that the handler can tell the two failures apart: it is still -1
    // if the base call threw, and 0 if the base call succeeded and a later step threw.
    int r = -1;
    try {
        r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        secondText = BonusTemplatePath("rpt_ntycxbc.xml");
        return 0;
    } catch (const std::exception& e) {
        // Once the generic parameters stand, the print goes on without the
        // template of its own.
        const int failed = FailWith("DoSetPrintParams", e);
        return r == 0 ? 0 : failed;
    }
}

// ---- 0108 ----

TTaxJCLDHTYCXBCManager::TTaxJCLDHTYCXBCManager() {
    ItemClass = svc::ClassOf<TTaxItemJCLDHTYCXBC>();
    SDXMList = {"0108"};
}

std::string TTaxJCLDHTYCXBCManager::GetSDXMName() { return BonusSDXMName("0108"); }

int TTaxJCLDHTYCXBCManager::CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress,
                                             const std::string& params) {
    svcbase::MethodTrace trace("TTaxJCLDHTYCXBCManager.CreateSaveFilter");
    try {
        return CompensationSaveFilter(*this, keys, progress, params);
    } catch (const std::exception& e) {
        return FailWith("CreateSaveFilter", e);
    }
}

// Unlike 0107 and 0111 there is no GetSFJWRY check, so people without a domicile can have a
// termination row as long as they pass the employee filter.
int TTaxJCLDHTYCXBCManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxJCLDHTYCXBCManager.DoFilterNsr");
    try {
        std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        return BonusEmployeeFilter(nsr, m, fieldName, LastError.get());
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

// Only the MSSD column gets special treatment, matched without regard to ASCII case. A null column
// or any other property goes to the base method.
bool TTaxJCLDHTYCXBCManager::DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column,
                                                const std::string& text) {
    if (!column || winsys::AsciiUpper(column->GetPropName()) != "MSSD")
        return TTaxItemManager::DoSetValueByColumn(item, column, text);
    // Text made only of blanks counts as empty and gets the computed default below.
    if (!winsys::Trim(text).empty()) return false;
    auto zhcs = svcbase::GetZHCSCodeDict();
    // Three times the average wage from the code dictionary, or three times a default Currency if
    // the dictionary is not available. With an average of 60000 the ceiling is 180000: an income
    // of 150000 gives MSSD 150000, and an income of 200000 gives 180000.
    winsys::Currency ceiling = (zhcs ? zhcs->GetNPJGZ() : winsys::Currency()).Mul(3);
    // The default is derived from SRE_CJ as it stands at this moment, so the income has to be set
    // on the item before an empty MSSD cell is handled.
    winsys::Currency income = item->GetSRE_CJ();
    item->SetPropTextByName("MSSD", (income <= ceiling ? income : ceiling).ToPlainString());
    return true;
}

void TTaxJCLDHTYCXBCManager::DoAfterImportNsrInfo(svc::ITaxItem* item) {
    TTaxItemManager::DoAfterImportNsrInfo(item);
    // The returned taxpayer is not used; the call matters only for what it does inside the item.
    // The null check covers this call alone, as the base method has already received the pointer.
    if (item) item->GetNsrItem();
}

int TTaxJCLDHTYCXBCManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                             std::string& printerSettings, std::string& secondText,
                                             std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxJCLDHTYCXBCManager.DoSetPrintParams");
    int r = -1;
    try {
        r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        // A base result other than 0 goes back unchanged and secondText keeps whatever the base
        // call left in it.
        if (r != 0) return r;
        secondText = BonusTemplatePath("rpt_jchtycxbc.xml");
        return 0;
    } catch (const std::exception& e) {
        // Once the generic parameters stand, the print goes on without the
        // template of its own.
        const int failed = FailWith("DoSetPrintParams", e);
        return r == 0 ? 0 : failed;
    }
}

// ---- 0111 ----

TTaxTQTXYCXBTManager::TTaxTQTXYCXBTManager() {
    ItemClass = svc::ClassOf<TTaxItemTQTXYCXBT>();
    // The code here, the one given to BonusSDXMName and the one in the family object at the top
    // must agree when a code is changed.
    SDXMList = {"0111"};
}

std::string TTaxTQTXYCXBTManager::GetSDXMName() { return BonusSDXMName("0111"); }

int TTaxTQTXYCXBTManager::CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) {
    svcbase::MethodTrace trace("TTaxTQTXYCXBTManager.CreateSaveFilter");
    try {
        return CompensationSaveFilter(*this, keys, progress, params);
    } catch (const std::exception& e) {
        return FailWith("CreateSaveFilter", e);
    }
}

int TTaxTQTXYCXBTManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxTQTXYCXBTManager.DoFilterNsr");
    try {
        // Uses the same rule as 0107, so a change in CompResidentEmployee affects both kinds of
        // row.
        return CompResidentEmployee(*this, nsr, fieldName, month.empty() ? CurSdyf() : month, LastError.get());
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

void TTaxTQTXYCXBTManager::DoAfterImportNsrInfo(svc::ITaxItem* item) {
    TTaxItemManager::DoAfterImportNsrInfo(item);
    if (item) item->GetNsrItem();
}

int TTaxTQTXYCXBTManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                           std::string& printerSettings, std::string& secondText,
                                           std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxTQTXYCXBTManager.DoSetPrintParams");
    int r = -1;
    try {
        r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        secondText = BonusTemplatePath("rpt_tqtx.xml");
        return 0;
    } catch (const std::exception& e) {
        // Once the generic parameters stand, the print goes on without the
        // template of its own.
        const int failed = FailWith("DoSetPrintParams", e);
        // Reports success if only the step after the base call failed; a failure in the base call
        // itself is returned as FailWith gave it.
        return r == 0 ? 0 : failed;
    }
}

}  // namespace tallyforge
