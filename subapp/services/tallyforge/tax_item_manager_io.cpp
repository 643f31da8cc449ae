// TTaxItemManager: the column list and the column texts (display and
// entry), verification, import from text or spreadsheet files with its GBK
// report, export, print, taxpayer attachment and the basic-data hook.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "contracts/services/excel_service.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/text_service.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_items.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

namespace {

// The document number a row holds itself, not its taxpayer's.
std::string StoredZZHM(svc::ITaxItem* item) {
    // The cast yields null for any other implementation of the interface, and also for a null
    // object; the getter is then the remaining way to the number.
    auto* own = dynamic_cast<TTaxItem*>(item->GetObject());
    return own ? own->ZZHM : item->GetZZHM();
}

// Text made up of nothing but blanks comes back empty. The set covers ASCII blanks, so a
// full-width space stays.
std::string IoTrim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string IoUpper(std::string s) {
    // The cast to unsigned char is required: bytes of UTF-8 text can be negative as char, and
    // std::toupper has no defined result for those.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Keeps empty parts, so positions stay aligned with the file's columns: 1|a||b gives four parts.
// Empty text gives one empty part, so the result has at least one element.
std::vector<std::string> IoSplit(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Turns a stored month count into its display text: 5 becomes 5个月, 13 and above become 12个月以上, and
// zero, negative or unreadable text becomes empty. IoStrToYFS is the way back.
std::string IoMonthCount(const std::string& stored) {
    int n = 0;
    try {
        n = std::stoi(stored);
    } catch (const std::exception&) {
        n = 0;
    }
    if (n <= 0) return {};
    if (n > 12) return "12个月以上";
    return std::to_string(n) + "个月";
}

int IoStrToYFS(std::string text) {
    // Tested first because the general path would fail on it: with 个月 removed, 12以上 remains, which
    // is not a whole number and would give 0. The value 13 stands for more than twelve months.
    if (text == "12个月以上") return 13;
    size_t p = text.find("个月");
    // Six bytes are removed because each of the two characters takes three bytes in UTF-8.
    if (p != std::string::npos) text.erase(p, 6);
    text = IoTrim(text);
    int n = 0;
    try {
        size_t used = 0;
        n = std::stoi(text, &used);
        // Left-over characters make the whole text invalid, so 5x gives 0 and not 5.
        if (used != text.size()) n = 0;
    } catch (const std::exception&) {
        n = 0;
    }
    // Keeps the result within what IoMonthCount can show: 20 becomes 13 and -1 becomes 0.
    return std::clamp(n, 0, 13);
}

// The bars on both sides make this a match of whole entries: T is found as |T| and not inside
// TRUE. Empty text searches for two adjacent bars, which the lists used here do not contain.
bool IoInBarList(const std::string& text, const std::string& list) { return list.find("|" + text + "|") != std::string::npos; }

// A date property of the item that holds no date (a row stored without one).
bool IoHoldsNoDate(svc::ITaxItem* item, const std::string& prop) {
    svcbase::TBusinessObject* obj = item->GetObject();
    const svcbase::PropInfo* p = obj ? obj->FindProp(prop) : nullptr;
    const int kind = obj ? obj->GetPropKindByName(prop) : svc::pkUnknown;
    // A property that is unknown or of another kind is not an empty date, so the callers go on to
    // treat it as ordinary text.
    if (!p || (kind != svc::pkDate && kind != svc::pkTime && kind != svc::pkDateTime)) return false;
    const svcbase::PropValue v = obj->GetPropVariant(*p, false);
    const double* d = std::get_if<double>(&v);
    // The smallest date counts as no date, which lets the callers show or print a blank instead of
    // it.
    return d && *d <= svcbase::kMinDateTime;
}

}  // namespace

// --- the column list ---

int TTaxItemManager::DoInitColumnInfos() {
    try {
        if (!ColumnInfos) ColumnInfos = svcbase::CreateColumnInfos();
        // The list object is kept and emptied, so a repeated call does not add the columns twice.
        ColumnInfos->Clear();
        // The layout file is found by the configuration name, with _JY added when StandardLayout
        // is off. A .dat file takes precedence over an .xml file of the same name.
        std::string name = GetColumnConfigName() + (StandardLayout ? "" : "_JY");
        std::string folder = globalvars::GetSubAppInfo()->GetColumnInfoPath();
        std::string file = folder + name + ".dat";
        if (!std::filesystem::exists(file)) file = folder + name + ".xml";
        if (!std::filesystem::exists(file)) {
            LastError->SetErrorFmt(svc::err::kPrecondition, "[%s]的列信息配置不存在，请检查系统环境是否完整。",
                                   {GetSDXMName()});
            return -1;
        }
        if (!ColumnInfos->Init(file)) {
            LastError->SetErrorFmt(svc::err::kPrecondition, "[%s]的列信息配置不存在，请检查系统环境是否完整。",
                                   {GetSDXMName()});
            return -1;
        }
        auto sys = globalvars::GetSysConfig();
        // Gives an empty reference when the layout lacks the column, so each adjustment below is
        // skipped for layouts that do not contain it.
        auto col = [&](const char* prop) -> svc::Ref<svc::IColumnInfo> {
            int i = ColumnInfos->IndexOfPropName(prop);
            return i < 0 ? svc::Ref<svc::IColumnInfo>() : ColumnInfos->GetItem(i);
        };
        if (auto c = col("QTSYJKBX")) {
            c->SetIsImport(true);
            c->SetIsExport(true);
        }
        // Switching this column off also hides it, while switching it on leaves the visibility to
        // the layout file. QTTXF below follows its setting in both directions.
        if (auto c = col("QTSYYLBX")) {
            bool on = sys->GetCanSyylbxUse();
            c->SetIsImport(on);
            c->SetIsExport(on);
            if (!on) c->SetVisible(false);
        }
        if (auto c = col("QTTXF")) {
            bool on = sys->GetShowQTTXF();
            c->SetIsImport(on);
            c->SetIsExport(on);
            c->SetVisible(on);
        }
        if (auto c = col("QT")) {
            // The column is withdrawn for report SB0603 when the manager's income items include
            // one of these codes. IsMust is cleared as well, so a column the clerk cannot see is
            // not left marked as required.
            static const char* const kHideQT[] = {"0101", "0102", "0103", "0104", "0107", "0108", "0109", "0111", "0401"};
            std::string codes = GetSDXMListText();
            bool hide = GetBBLB() == "SB0603" &&
                        std::any_of(std::begin(kHideQT), std::end(kHideQT),
                                    [&](const char* k) { return codes.find(k) != std::string::npos; });
            if (hide) {
                c->SetIsImport(false);
                c->SetIsExport(false);
                c->SetVisible(false);
                c->SetFix(false);
                c->SetIsMust(false);
                c->SetEditable(false);
            }
        }
        if (auto c = col("MSXMHJ")) {
            c->SetVisible(false);
            c->SetIsImport(false);
            c->SetIsExport(false);
        }
        // Runs last, so it works on the columns as the settings above have left them.
        InitColumnDiff();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoInitColumnInfos", e);
    }
}

// --- column texts ---

std::string TTaxItemManager::GetTextByCaption(svc::ITaxItem* item, const std::string& caption) {
    if (!item || caption.empty()) return {};
    // A caption the layout does not know gives empty text, not an error; GetTextByFieldName treats
    // unknown property names the same way.
    int i = ColumnInfos->IndexOfCaption(caption);
    return i < 0 ? std::string() : GetTextByColumn(item, i);
}

std::string TTaxItemManager::GetTextByFieldName(svc::ITaxItem* item, const std::string& name) {
    if (!item || name.empty()) return {};
    int i = ColumnInfos->IndexOfPropName(name);
    return i < 0 ? std::string() : GetTextByColumn(item, i);
}

void TTaxItemManager::SetValueByCaption(svc::ITaxItem* item, const std::string& caption, const std::string& text) {
    if (!item || caption.empty()) return;
    int i = ColumnInfos->IndexOfCaption(caption);
    // An unknown caption is ignored without notice, so a caller that must know whether the text
    // was stored has to check the caption itself.
    if (i >= 0) SetValueByColumn(item, i, text);
}

void TTaxItemManager::SetValueByFieldName(svc::ITaxItem* item, const std::string& name, const std::string& text) {
    if (!item || name.empty()) return;
    int i = ColumnInfos->IndexOfPropName(name);
    if (i >= 0) SetValueByColumn(item, i, text);
}

// Gives the text shown for one cell. When the item has the property, its stored text goes through
// DoGetTextByColumn; otherwise the value comes from the manager's current settings, the attached
// taxpayer, a calculation or the column type. Rules that depend on the row are handled here,
// because DoGetTextByColumn sees just the text.
std::string TTaxItemManager::GetTextByColumn(svc::ITaxItem* item, int column) {
    if (!item || column < 0 || column >= ColumnInfos->GetCount()) return {};
    auto col = ColumnInfos->GetItem(column);
    std::string prop = col->GetPropName();
    if (item->HasProp(prop)) {
        std::string code = item->GetSDXM();
        // For these two income items the special document type is shown as blank. It is also a
        // type that DoSetValueByColumn refuses as input.
        if ((code == "1001" || code == "9901") && prop == "ZZLX") {
            auto zzlx = svcbase::GetZZLXCodeDict();
            if (item->GetPropTextByName("ZZLX") == zzlx->GetTSZJLX()) return {};
        }
        // Has to come before the stored text is read out, otherwise a row without a date would
        // show the smallest one.
        if (IoHoldsNoDate(item, prop)) return {};
        // A zero deduction of a 0101 row is shown as words, and DoSetValueByColumn turns the same
        // words back into 0.00. The test for empty text keeps a missing value from being shown as
        // a zero one.
        std::string stored = item->GetPropTextByName(prop);
        if (code == "0101" && prop == "FYKCBZ" && !stored.empty() && tim::MoneyOf(stored) == winsys::Currency())
            return "不减除";
        return DoGetTextByColumn(stored, col.get());
    }
    if (prop == "KJYWRID") return std::to_string(CurKjywrid());
    if (prop == "SDYF") return tim::Funcs()->FormatYM(item->GetSDYF(), "yyyy年MM月");
    if (prop == "KJYF") return tim::Funcs()->FormatYM(CurKjyf(), "yyyy年MM月");
    if (prop == "CBBZ") return std::to_string(CurCbbz());
    if (prop == "GXBZ") return "1";
    // Bank account and department come from the taxpayer, so both stay empty while no taxpayer is
    // attached to the row.
    if (prop == "YHZH") {
        auto nsr = item->GetNsrItem();
        return nsr ? nsr->GetYHZH() : std::string();
    }
    if (prop == "BMID") {
        auto nsr = item->GetNsrItem();
        auto bm = nsraccess::TaxBMManager();
        return nsr && bm ? bm->GetNameByCode(nsr->GetBMID()) : std::string();
    }
    // Computed on the spot as SRE minus SJYNSE.
    if (prop == "SFHJ") {
        auto v = (item->GetSRE() - item->GetSJYNSE()).RoundTo(2, kTaxRounding);
        std::string t = v.ToString(2);
        // Removes zeros behind the point and then the point itself: 1200.50 becomes 1200.5 and
        // 1200.00 becomes 1200. Leaving the loop at the point protects the zeros of the whole
        // part.
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
            bool dot = t.back() == '.';
            t.pop_back();
            if (dot) break;
        }
        return t;
    }
    // These columns have no data behind them and show the default text from the layout.
    if (prop == "GDL1" || prop == "GDL2" || prop == "GDL3") return col->GetFieldDef();
    // For a column the item does not hold, the type decides the text, so number columns show a
    // zero and not a blank.
    switch (col->GetColumnType()) {
        case 1: return "0";
        case 2: case 3: return "0.00";
        case 10: return item->GetPropTextByName(prop) + "%";
        case 11: return item->GetPropTextByName(prop) == "1" ? "是" : "否";
        default: return {};
    }
}

// Turns stored text into display text. The rules by property name come first and the column type
// is consulted last, so a named property keeps its own rule whatever type the layout gives it.
// Text without a rule is shown as stored.
std::string TTaxItemManager::DoGetTextByColumn(const std::string& stored, svc::IColumnInfo* column) {
    std::string prop = column->GetPropName();
    if (prop == "ZZHM") {
        auto zzlx = svcbase::GetZZLXCodeDict();
        return stored == zzlx->GetHZSBZZHM() ? std::string() : stored;
    }
    if (prop == "ZZLX") return svcbase::GetZZLXCodeDict()->CodeToName(stored);
    // 202405 becomes 2024年05月. Text of any other length is shown as it is instead of being cut in
    // the wrong places.
    if (prop == "SDYF" || prop == "KJYF")
        return stored.size() == 6 ? stored.substr(0, 4) + "年" + stored.substr(4, 2) + "月" : stored;
    if (prop == "SDXM") return svcbase::GetSDXMCodeDict()->CodeToName(stored);
    // A count of zero appears blank and anything above twelve as 12个月以上; see IoMonthCount.
    if (prop == "CGYFS" || prop == "GDYFS") return IoMonthCount(stored);
    // The percent sign belongs to the display alone. For SL, DoSetValueByColumn removes it before
    // storing.
    if (prop == "SL" || prop == "XDSL") return stored + "%";
    if (prop == "GJ") return svcbase::GetGJDQCodeDict()->CodeToName(stored);
    if (prop == "SYGS") return svcbase::GetSYGSCodeDict()->CodeToName(stored);
    if (prop == "SKFDFS") return svcbase::GetFDFSCodeDict()->CodeToName(stored);
    if (prop == "BBLB") {
        if (stored == "SB0603") return "扣缴所得税报告表";
        if (stored == "SB0636") return "限售股转让所得报告表";
        if (stored == "SB0611") return "特定行业工资薪金报告表";
        return stored;
    }
    if (prop == "YXLZJZBL") return svcbase::GetYXLZJZECodeDict()->CodeToName(stored);
    // Values other than 1 and 0 stay visible unchanged and are not turned into a no.
    if (prop == "SFTGCCYZPZ") return stored == "1" ? "是" : stored == "0" ? "否" : stored;
    // A yes/no number shows as the yes/no dictionary's text.
    if (prop == "SFYZS") return svcbase::GetSIFUCodeDict()->GetTextByCode(stored).value_or(stored);
    // Upper case first, so true and y match the list too. Whatever is not in the list, including
    // empty text, is shown as 否.
    if (column->GetColumnType() == 11)
        return IoInBarList(IoUpper(stored), "|1|TRUE|T|Y|是|对|正确|有|") ? "是" : "否";
    return stored;
}

// Stores a text typed or imported for one cell. DoSetValueByColumn gets the first chance to
// translate it; when it returns false the text is stored as it is. Calculated columns, whose
// property the item does not have, are passed over without an error.
void TTaxItemManager::SetValueByColumn(svc::ITaxItem* item, int column, const std::string& text) {
    if (!item || column < 0 || column >= ColumnInfos->GetCount()) return;
    auto col = ColumnInfos->GetItem(column);
    std::string prop = col->GetPropName();
    if (!item->HasProp(prop)) return;
    if (!DoSetValueByColumn(item, col.get(), text)) item->SetPropTextByName(prop, text);
}

// Translates entered text into the stored form, the reverse of DoGetTextByColumn. True means the
// value has been stored, and false leaves the storing to the caller. Refused text throws
// invalid_argument, which the import and the column edit catch per row and put into their reports.
bool TTaxItemManager::DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column, const std::string& text) {
    std::string prop = column->GetPropName();
    auto store = [&](const std::string& v) {
        item->SetPropTextByName(prop, v);
        return true;
    };
    if (prop == "ZZLX") {
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::string code = zzlx->NameToCode(text);
        // An unknown type has no code, and the special type may not be entered by hand; both are
        // refused.
        if (code.empty() || code == zzlx->GetTSZJLX()) throw std::invalid_argument("[" + text + "]为不支持的证照类型。");
        return store(code);
    }
    if (prop == "SDYF") {
        // Eight UTF-8 characters such as 2023年05月: digits 1-4 and 6-7.
        std::u32string u;
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            // The lead byte tells how many bytes a UTF-8 character takes. Just the number of
            // characters matters here: 2023年05月 has 12 bytes but 8 characters, and u is used for
            // nothing but its size.
            size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            u.push_back(c);
            i += len;
        }
        std::string month;
        if (u.size() == 8) {
            // Takes the four year digits, skips the one character behind them whatever its byte
            // length, and takes two digits for the month. In 2023年05月 the skipped character takes
            // three bytes, the month starts at byte 7, and the result is 202305.
            std::string y = text.substr(0, 4);
            size_t afterYear = 4;
            unsigned char c = static_cast<unsigned char>(text[afterYear]);
            afterYear += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            month = y + text.substr(afterYear, 2);
        } else if (u.size() == 6) {
            month = text;
        }
        // Six characters such as "2023-5" are no month: stored, the row
        // would belong to no month at all.
        if (!TaxIsIncomeMonth(month)) throw std::invalid_argument("[" + text + "]不是正确的月份数据格式。");
        return store(month);
    }
    if (prop == "SDXM") {
        std::string code = svcbase::GetSDXMCodeDict()->NameToCode(text);
        if (code.empty()) throw std::invalid_argument("[" + text + "]为不支持的所得项目。");
        return store(code);
    }
    // The text goes through IoStrToYFS, so 5个月 is stored as 5 and unreadable text as 0.
    if (prop == "CGYFS" || prop == "GDYFS") return store(std::to_string(IoStrToYFS(text)));
    if (prop == "SL") {
        std::string t = text;
        t.erase(std::remove(t.begin(), t.end(), '%'), t.end());
        return store(t);
    }
    if (prop == "GJ") return store(svcbase::GetGJDQCodeDict()->NameToCode(text));
    if (prop == "SYGS") {
        if (text.empty()) throw std::invalid_argument("适用公式不能为空。");
        return store(svcbase::GetSYGSCodeDict()->NameToCode(text));
    }
    if (prop == "SKFDFS") {
        auto d = svcbase::GetFDFSCodeDict();
        std::string code = d->NameToCode(text);
        // An unknown name falls back to the dictionary's GetZXFDCode value and does not refuse the
        // row.
        return store(code.empty() ? std::to_string(d->GetZXFDCode()) : code);
    }
    if (prop == "YXLZJZBL") {
        auto d = svcbase::GetYXLZJZECodeDict();
        // A plain 1 is looked up as 1.0, the spelling used for the dictionary here. A text without
        // a code falls back to the entry for 0.3.
        std::string code = d->NameToCode(text == "1" ? "1.0" : text);
        return store(code.empty() ? d->NameToCode("0.3") : code);
    }
    // Blank counts as no. Any text other than 是, 否 or blank is stored as empty.
    if (prop == "SFTGCCYZPZ") return store(text == "是" ? "1" : (text == "否" || IoTrim(text).empty()) ? "0" : "");
    // The reverse of the wording that GetTextByColumn shows for a zero deduction.
    if (prop == "FYKCBZ") return store(text == "不减除" ? "0.00" : text);
    if (prop == "SFYZS") {
        const int8_t yes = svcbase::GetSIFUCodeDict()->ParseYesNo(IoTrim(text));
        // Text the dictionary recognises as neither yes nor no is stored unchanged, so what was
        // entered is not lost.
        return store(yes == 1 ? "1" : yes == 0 ? "0" : text);
    }
    switch (column->GetColumnType()) {
        // Text that matches no entry, blank included, is stored as 0.
        case 11: return store(IoInBarList(text, "|是|有|True|T|Y|1|对|正确|") ? "1" : "0");
        case 10: {
            std::string t = text;
            t.erase(std::remove(t.begin(), t.end(), '%'), t.end());
            return store(t);
        }
        case 6:
            // Eight digits are given dashes: 20240115 becomes 2024-01-15. Other spellings return
            // false and are stored by SetValueByColumn as entered.
            if (text.size() == 8 && std::all_of(text.begin(), text.end(), ::isdigit))
                return store(text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2));
            return false;
        default: return false;
    }
}

// --- verification ---

int TTaxItemManager::VerifyObject(svc::ITaxItem* item, std::string& caption, const std::string& params) {
    // Runs the item's own verification first and the manager's DoVerifyObject when that returns 0,
    // so a mere warning from the item already skips the second stage. The result is passed on
    // unchanged; the import treats -1 as a refusal and 1 as a warning. caption receives the column
    // heading for the property at fault.
    svcbase::LogMethodEnter("TTaxItemManager.VerifyObject");
    int result = -1;
    try {
        LastError->Clear();
        caption.clear();
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.VerifyObject");
            return -1;
        }
        std::string field;
        int r = item->Verify(field, params);
        if (r != 0) {
            caption = ColumnInfos->CaptionOfProp(field);
            // Callers read the message from the manager's LastError, so the item's error is copied
            // there. Nothing is copied for DoVerifyObject, which has to set LastError itself.
            LastError->Assign(item->GetLastError().get());
            result = r;
        } else {
            std::string prop;
            r = DoVerifyObject(item, prop, params);
            if (r != 0) caption = ColumnInfos->CaptionOfProp(prop);
            result = r;
        }
    } catch (const std::exception& e) {
        result = FailWith("VerifyObject", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.VerifyObject");
    return result;
}

int TTaxItemManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    (void)item, (void)propName, (void)params;
    // Accepts each item. Code that refuses one has to set propName too, because VerifyObject
    // derives the column caption from it.
    return 0;
}

// --- import ---

int TTaxItemManager::ReadImportRule(int kind, std::string& columns, bool& hasHeader) {
    columns.clear();
    hasHeader = false;
    try {
        std::string key = GetImportRuleKey();
        if (key.empty()) {
            LastError->SetError(2002053, "导入规则键名为空！");
            return -1;
        }
        auto user = globalvars::GetUserConfig();
        // Kind 0 selects the Excel rule here, whereas file type 0 in DoImportObjects is a text
        // file. The two numbers must not be passed from one to the other.
        std::string rule = kind == 0 ? user->ReadExcelImportRule(key) : user->ReadImportRule(key);
        if (!rule.empty()) {
            // The first character is the header flag, the second a separator, and the columns
            // follow: 1|a|b gives a header and the columns a|b. A key without a saved rule returns
            // 0 with empty columns, so the caller has to test for that.
            hasHeader = rule[0] == '1';
            columns = rule.size() > 2 ? rule.substr(2) : std::string();
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("ReadImportRule", e);
    }
}

// Checks the manager and the month, then runs DoBeforeImport, DoImportObjects and DoAfterImport,
// each of them just when the one before returned 0. The first and the last share the message text.
// DoImportObjects fills the list and writes the report, but does not save the rows.
int TTaxItemManager::ImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                                   bool clearFirst) {
    svcbase::LogMethodEnter("TTaxItemManager.ImportObjects");
    int result = -1;
    try {
        TWagePass pass;
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.ImportObjects");
            return -1;
        }
        if (MonthDeclared()) {
            LastError->SetErrorFmt(2002003, "发放月份[%s]的数据已经正常申报，不能再重新生成数据！", {CurSdyf()});
            svcbase::LogMethodLeave("TTaxItemManager.ImportObjects");
            return -1;
        }
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        std::string message;
        result = DoBeforeImport(message, pv);
        if (result == 0) result = DoImportObjects(items, info, pv, clearFirst);
        if (result == 0) result = DoAfterImport(message, pv);
    } catch (const std::exception& e) {
        result = FailWith("ImportObjects", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.ImportObjects");
    return result;
}

// Reads a text or spreadsheet file into items. Problems with the rule, the file or a required
// column return -1, while a problem in one row becomes a report entry and reading goes on. The
// result can therefore be 0 even when no row was accepted.
int TTaxItemManager::DoImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                                     bool clearFirst) {
    auto start = std::chrono::steady_clock::now();
    try {
        LastError->Clear();
        std::string columnsText = info->GetImportColumns();
        if (IoTrim(columnsText).empty()) {
            LastError->SetError(svc::err::kMessage, "导入规则不存在，请检查！");
            return -1;
        }
        std::string fileName = info->GetFileName();
        if (!std::filesystem::exists(fileName)) {
            LastError->SetErrorFmt(svc::err::kMessage, "您选择的导入文件[%s]不存在！", {fileName});
            return -1;
        }
        int kind = info->GetFileType();
        if (kind != 0 && kind != 1) {
            LastError->SetError(svc::err::kMessage, "不支持该类型文件的导入。");
            return -1;
        }
        // The first part is the header flag and the others are the captions of the file's columns
        // from left to right, for example 1|证照类型|证照号码|姓名.
        std::vector<std::string> elems = IoSplit(columnsText, '|');
        if (elems.empty()) {
            LastError->SetError(svc::err::kMessage, "导入规则不正确，请检查！");
            return -1;
        }
        // Cleared after the rule and the file name have been checked, so those refusals leave the
        // caller's list as it was.
        if (clearFirst) items->Clear();
        progress->Show("正在导入文件，请稍等", 100, "进度");
        svc::Ref<svc::ICells> cells;
        svc::Ref<svc::ITextService> text;
        if (kind == 0) {
            text = globalvars::GetTextService();
            // The service is obtained from a shared accessor, so what an earlier use left in it is
            // cleared before the file is opened and again after the rows are read.
            text->Reset();
            if (!text->OpenFile(fileName)) {
                std::string why = text->GetErrorText();
                LastError->SetError(2002018, why.empty() ? "读取文件出错。" : why);
                return -1;
            }
            cells = text->GetCells();
        } else {
            auto excel = globalvars::GetExcelService();
            excel->Reset();
            // A workbook of a hundred thousand rows takes a second to read:
            // it is read beside the progress window.
            bool opened = false;
            svcbase::RunBesideProgress(progress, [&] { opened = excel->OpenFile(fileName); });
            if (!opened) {
                std::string why = excel->GetErrorText();
                LastError->SetError(2002018, why.empty() ? "读取文件出错。" : why);
                return -1;
            }
            cells = excel->GetSheet()->GetCells();
        }
        bool header = elems[0] == "1";
        // With the flag removed, element i describes column i of the file, which the position
        // lookups and the cell reads below depend on.
        elems.erase(elems.begin());
        int zzlxPos = -1, zzhmPos = -1, sdxmPos = -1;
        std::string changed = "|";
        for (size_t i = 0; i < elems.size(); ++i) {
            std::string& e = elems[i];
            // The asterisk is not part of the caption and would keep it from matching the column
            // list.
            e.erase(std::remove(e.begin(), e.end(), '*'), e.end());
            e = IoTrim(e);
            if (e == "证照类型") zzlxPos = static_cast<int>(i);
            else if (e == "证照号码") zzhmPos = static_cast<int>(i);
            else if (e == "所得项目" || e == "年金类型") sdxmPos = static_cast<int>(i);
            std::string prop = ColumnInfos->PropNameOfCaption(e);
            // Builds a list such as |A|B| with bars on both sides, holding the properties of the
            // rule's columns. It is the same for each row and is handed to CalcTax and
            // VerifyObject.
            if (!prop.empty()) changed += prop + "|";
        }
        std::string calcParams = tim::Funcs()->SetParamValue("", kTaxTagUserChange, changed);
        // The taxpayer is looked up by document type and number, so a rule without either column
        // cannot identify anyone. When both are missing, the type is named.
        if (zzlxPos < 0 || zzhmPos < 0) {
            LastError->SetErrorFmt(2002021, "[%s]为必导入列，请重新选择。", {zzlxPos < 0 ? "证照类型" : "证照号码"});
            return -1;
        }
        std::string headerText = tim::kReportRule + "\r\n" + GetSDXMName() + " 导入信息\r\n" + tim::kReportRule + "\r\n";
        std::string entries;
        int rows = cells->GetRowCount();
        progress->SetMax(rows);
        // Makes room for the expected rows in one step. The lower bound of 0 keeps a negative row
        // count from becoming a huge unsigned number.
        if (auto* list = dynamic_cast<TTaxItems*>(items))
            list->Reserve(static_cast<size_t>(list->GetCount()) + static_cast<size_t>(std::max(rows, 0)));
        int emptyRows = 0;
        // A manager with a single income item takes its code from SDXMList, and the file needs no
        // column for it. Otherwise each row has to name its item.
        bool single = !IsMultiSDXM() && !SDXMList.empty();
        auto zzlxDict = svcbase::GetZZLXCodeDict();
        auto sys = globalvars::GetSysConfig();
        // Clearing LastError with each entry keeps one row's message from being reported again for
        // the next row.
        auto addEntry = [&](const std::string& rowMessage, const std::string& msg) {
            entries += "\r\n" + rowMessage + "\r\n" + msg + "\r\n\r\n";
            LastError->Clear();
        };
        // A header line is skipped by starting at row 1. Messages use row + 1, the line number the
        // clerk sees in the file.
        for (int row = header ? 1 : 0; row < rows; ++row) {
            progress->SetPosition(row);
            if (progress->WantsCaption()) progress->SetCaption(svcbase::Format("正在读取文件[%d/%d]", row + 1, rows));
            std::string docType = IoTrim(cells->GetCellText(zzlxPos, row));
            std::string docNo = IoTrim(cells->GetCellText(zzhmPos, row));
            std::string rowMessage = svcbase::Format("行:%d,证照类型:%s,证照号码:%s ", row + 1, docType, docNo);
            if (cells->IsRowEmpty(row)) {
                // Blank lines are not errors. They are counted here so that they can be taken off
                // the number of rows read.
                ++emptyRows;
                continue;
            }
            std::string code;
            if (single) {
                code = SDXMList[0];
            } else {
                if (sdxmPos < 0) {
                    LastError->SetErrorFmt(2002021, "[%s]为必导入列，请重新选择。", {"所得项目"});
                    return -1;
                }
                std::string cell = IoTrim(cells->GetCellText(sdxmPos, row));
                if (cell.empty()) {
                    addEntry(rowMessage, svcbase::Format("[%s]为空，不能导入！", elems[static_cast<size_t>(sdxmPos)]));
                    continue;
                }
                code = svcbase::GetSDXMCodeDict()->NameToCode(cell);
                if (code.empty()) {
                    addEntry(rowMessage, svcbase::Format("不支持的所得项目[%s]！", cell));
                    continue;
                }
            }
            svc::Ref<svc::ITaxItem> item;
            if (NewTaxItem(item, code) != 0) {
                addEntry(rowMessage, LastError->GetErrorMsg());
                // Failing to create an item ends the reading and not just this row. Rows accepted
                // so far stay in the list and the report is still written.
                break;
            }
            item->SetTagParam(kTaxTagEditState, "3");
            item->SetTagParam(kTaxTagSaveType, "INSERT");
            try {
                // Joins type code and number with an underscore, the form DoUpdateNsrInfo takes
                // apart. An unknown type name leaves the part before the underscore empty, and the
                // row is refused there.
                std::string key = zzlxDict->NameToCode(docType) + "_" + docNo;
                if (UpdateNsrInfo(key, item.get(), 0, false) != 0) {
                    addEntry(rowMessage, LastError->GetErrorMsg());
                    continue;
                }
                DoAfterImportNsrInfo(item.get());
                std::string rowChanged = "|";
                for (size_t i = 0; i < elems.size(); ++i) {
                    const std::string& e = elems[i];
                    // The two document columns have already done their work in finding the
                    // taxpayer and are not written to the item again.
                    if (e == "不导入" || static_cast<int>(i) == zzlxPos || static_cast<int>(i) == zzhmPos) continue;
                    int ci = ColumnInfos->IndexOfCaption(e);
                    if (ci < 0) continue;
                    auto col = ColumnInfos->GetItem(ci);
                    std::string prop = col->GetPropName();
                    std::string cell = IoTrim(cells->GetCellText(static_cast<int>(i), row));
                    // An empty cell leaves the item's present value alone, with two exceptions.
                    // SYGS is passed on so that DoSetValueByColumn can refuse a blank formula, and
                    // MSSD of items 0108 and 9999 is passed on because a blank has a meaning
                    // there.
                    bool take = !cell.empty() || prop == "SYGS" ||
                                (prop == "MSSD" && (item->GetSDXM() == "0108" || item->GetSDXM() == "9999"));
                    if (!take) continue;
                    // Names row, column and caption before the conversion, so an exception thrown
                    // for this cell is reported with its exact place.
                    rowMessage = svcbase::Format("行:%d 列:%d 列名:[%s]", row + 1, static_cast<int>(i) + 1, e);
                    std::string value = cell;
                    int type = col->GetColumnType();
                    if (type == 2 || type == 3) {
                        // For item 9999 a blank becomes a quarter of SRE_CJ, so 1000.00 gives
                        // 250.00; for 0108 it stays blank. Columns are applied from left to right,
                        // so SRE_CJ is taken as it stands when this column is reached.
                        if (prop == "MSSD" && cell.empty()) {
                            value = item->GetSDXM() == "9999"
                                        ? item->GetSRE_CJ().Mul(winsys::Currency::Parse("0.25").value()).RoundTo(2, kTaxRounding).ToString(2)
                                        : std::string();
                        } else {
                            auto c = winsys::Currency::Parse(cell);
                            // Thrown to the handler at the end of the row, so a cell that is no
                            // number costs this row and not the whole import.
                            if (!c) throw std::invalid_argument("[" + cell + "]不是有效的数值。");
                            // These properties keep four decimals and all other amounts two, so
                            // 12.3 is stored as 12.3000 or 12.30.
                            int places = (prop == "MGJSJG" || prop.rfind("GPQQ", 0) == 0 || prop.rfind("GPZZ", 0) == 0 ||
                                          prop.rfind("XZXGP", 0) == 0)
                                             ? 4
                                             : 2;
                            value = c->RoundTo(places, kTaxRounding).ToString(places);
                        }
                        // Amounts the configuration does not let the clerk
                        // enter are not taken from a file either.
                        if ((prop == "YSBSE" && item->GetSDXM() == "0401" && !sys->GetCanEditLWBCYSBSE()) ||
                            (prop == "QTSYYLBX" && !sys->GetCanSyylbxUse()))
                            value = "0.00";
                    }
                    SetValueByCaption(item.get(), e, value);
                    // Unlike changed, this list names just the properties this row really
                    // supplied, since empty cells have been passed over.
                    rowChanged += prop + "|";
                }
                item->SetTagParam(kTaxTagUserChange, rowChanged);
                DoAfterImportSetValues(item.get());
                DoSetImportItemState(item.get());
                std::string typeName = zzlxDict->CodeToName(item->GetZZLX());
                // From here on the problems concern the person and not a single cell, so the
                // message is switched from the column to name, type and number.
                rowMessage = svcbase::Format("行:%d ", row + 1) +
                             svcbase::Format("姓名：%s  证照类型：%s  证照号码：%s", item->GetXM(), typeName, item->GetZZHM());
                // In a list that requires unique keys the first row of a key stays and later ones
                // are reported. With clearFirst off, rows already in the list count too.
                if (items->GetIsUnique() && items->IndexOfKey(item->GetUniqueKey()) >= 0) {
                    addEntry(rowMessage, "该纳税人信息已经存在不能重复导入！");
                    continue;
                }
                // A row now passes basic data, computation and verification in this order and
                // joins items after the last of them. A refusal at any stage leaves just a report
                // entry behind.
                if (DoUpdateTaxItemBasicDataEx(item.get(), items, 0) != 0) {
                    addEntry(rowMessage, LastError->GetErrorMsg());
                    continue;
                }
                if (item->CalcTax(calcParams) != 0) {
                    addEntry(rowMessage, item->GetLastError()->GetErrorMsg());
                    continue;
                }
                DoBeforeImportVerify(item.get());
                std::string caption;
                int v = VerifyObject(item.get(), caption, calcParams);
                if (v == -1) {
                    addEntry(rowMessage, LastError->GetErrorMsg());
                    continue;
                }
                // A warning is reported but the row is still added, so a row can have an entry in
                // the report and be counted as importable.
                if (v == 1) addEntry(rowMessage, LastError->GetErrorMsg());
                items->AddTaxItem(item.get());
            } catch (const std::exception& e) {
                addEntry(rowMessage, e.what());
            }
        }
        rows -= emptyRows;
        if (text) text->Reset();
        // Blank lines are already taken off, and a header is not a record: 11 lines with a header
        // and one blank give 9. The lower bound covers an empty file whose rule expects a header.
        int read = std::max(header ? rows - 1 : rows, 0);
        std::string report = headerText + "\r\n" + tim::kReportRule + "\r\n" +
                             svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", read, items->GetCount()) +
                             "\r\n" + tim::kReportRule + "\r\n" + "\r\n" + entries;
        progress->Close();
        WriteReportFile(report);
        // Set once the report has been written. A run that ends earlier with -1 leaves the flag
        // and the figures of the import before it unchanged.
        ImportPending = true;
        ImportRowCount = read;
        ImportItemCount = items->GetCount();
        ImportMillis = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoImportObjects", e);
    }
}

// --- export ---

int TTaxItemManager::ExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) {
    try {
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::IProgressView> holder;
        // Without a column list, the columns marked for export in the manager's own list are
        // written.
        return DoExprotObjects(info, tim::ProgressOr(progress, holder));
    } catch (const std::exception& e) {
        return FailWith("ExprotObjects", e);
    }
}

int TTaxItemManager::ExprotObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress) {
    try {
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::IProgressView> holder;
        // Here the given list decides which columns are written, in which order and under which
        // captions.
        return DoExprotObjects(info, columns, tim::ProgressOr(progress, holder));
    } catch (const std::exception& e) {
        return FailWith("ExprotObjects", e);
    }
}

namespace {

// Writes the items to the export file: the header of the chosen columns,
// then one row per item; amounts (types 2 and 3) as numbers.
int IoWriteExport(TTaxItemManager& m, svc::IErrorInfo* error, svc::IExportInfo* info, svc::IProgressView* progress,
                  const std::vector<std::pair<std::string, int>>& outCols, svc::IColumnInfos* ownCols,
                  const std::function<std::string(svc::ITaxItem*, int)>& cellText) {
    // A missing list and an empty one are treated alike: nothing to export is an error and no file
    // is written.
    auto list = svc::QueryIntf<svc::ITaxItems>(info->GetItems().get());
    int n = list ? list->GetCount() : 0;
    if (n == 0) {
        error->SetError(svc::err::kMessage, "没有可处理的数据！");
        return -1;
    }
    int kind = info->GetFileType();
    if (kind != 0 && kind != 1) {
        error->SetError(svc::err::kMessage, "不支持该类型文件的导出。");
        return -1;
    }
    svc::Ref<svc::ITextService> text;
    svc::Ref<svc::IExcelService> excel;
    svc::Ref<svc::IExcelSheet> sheet;
    svc::Ref<svc::ICells> cells;
    if (kind == 0) {
        text = globalvars::GetTextService();
        text->Reset();
        cells = text->GetCells();
    } else {
        excel = globalvars::GetExcelService();
        excel->Reset();
        sheet = excel->GetSheet();
        cells = sheet->GetCells();
    }
    // Row 0 holds the captions, so item i goes to row i + 1 and the last item to row n.
    for (size_t c = 0; c < outCols.size(); ++c) cells->SetCellText(static_cast<int>(c), 0, outCols[c].first);
    // Writes to the far corner before filling, so a grid that grows on demand can take its full
    // extent in one step.
    if (!outCols.empty()) cells->SetCellText(static_cast<int>(outCols.size()) - 1, n, "");
    progress->Show("", n, "进度");
    for (int i = 0; i < n; ++i) {
        progress->SetPosition(i + 1);
        progress->SetCaption(svcbase::Format("正在导出[%d/%d]，请稍等", i + 1, n));
        auto item = list->GetTaxItem(i);
        for (size_t c = 0; c < outCols.size(); ++c) {
            int own = outCols[c].second;
            std::string t = cellText(item.get(), own);
            // A column without a counterpart in the manager's list has index -1. It gets type 0
            // and is written as text, which avoids reading the column list with an invalid index.
            int type = own >= 0 ? ownCols->GetItem(own)->GetColumnType() : 0;
            if (type == 2 || type == 3) {
                auto v = winsys::Currency::Parse(t);
                // Text that is no number becomes 0. The display text is parsed here, so wording
                // such as 不减除 in an amount column is exported as 0.
                cells->SetCellFloat(static_cast<int>(c), i + 1, v ? v->ToDouble() : 0.0);
            } else {
                cells->SetCellText(static_cast<int>(c), i + 1, t);
            }
        }
    }
    if (kind == 1) {
        for (size_t c = 0; c < outCols.size(); ++c) sheet->AutoFitColumn(static_cast<int>(c));
        if (!excel->SaveToFile(info->GetFileName())) {
            error->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {excel->GetErrorText()});
            // The service is emptied after a failed save as well as after a good one, so no rows
            // stay behind in it. The error text is taken before that.
            excel->Reset();
            return -1;
        }
        excel->Reset();
    } else {
        if (!text->SaveToFile(info->GetFileName())) {
            error->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {text->GetErrorText()});
            text->Reset();
            return -1;
        }
        text->Reset();
    }
    progress->SetPosition(n);
    progress->Close();
    // Success also leaves a message in the error object, so callers have to go by the return value
    // and not by whether LastError is empty.
    error->SetErrorFmt(svc::err::kMessage, "成功导出%d条信息。", {static_cast<int64_t>(n)});
    (void)m;
    return 0;
}

}  // namespace

// Exports the columns marked for export, in the order of the manager's own list. IoWriteExport
// does the writing and calls back to GetTextByColumn for the text of each cell.
int TTaxItemManager::DoExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) {
    try {
        std::vector<std::pair<std::string, int>> out;
        for (int i = 0; i < ColumnInfos->GetCount(); ++i) {
            auto c = ColumnInfos->GetItem(i);
            if (c->GetIsExport()) out.emplace_back(c->GetCaption(), i);
        }
        return IoWriteExport(*this, LastError.get(), info, progress, out, ColumnInfos.get(),
                             [this](svc::ITaxItem* item, int col) { return GetTextByColumn(item, col); });
    } catch (const std::exception& e) {
        return FailWith("DoExprotObjects", e);
    }
}

// Exports the visible columns of the given list, or of the manager's own list when columns is
// null. Visibility decides here, not the export mark used by the other overload.
int TTaxItemManager::DoExprotObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress) {
    try {
        std::vector<std::pair<std::string, int>> out;
        svc::IColumnInfos* cols = columns ? columns : ColumnInfos.get();
        for (int i = 0; i < cols->GetCount(); ++i) {
            auto c = cols->GetItem(i);
            // The caption is the caller's, but the index points into ColumnInfos, because the cell
            // texts and column types are looked up there. A property unknown to it gives -1 and an
            // empty column.
            if (c->GetVisible()) out.emplace_back(c->GetCaption(), ColumnInfos->IndexOfPropName(c->GetPropName()));
        }
        return IoWriteExport(*this, LastError.get(), info, progress, out, ColumnInfos.get(),
                             [this](svc::ITaxItem* item, int col) { return col < 0 ? std::string() : GetTextByColumn(item, col); });
    } catch (const std::exception& e) {
        return FailWith("DoExprotObjects", e);
    }
}

// --- print ---

int TTaxItemManager::PrintObjects(svc::IPrintInfo* info, const std::string& options, svc::IProgressView* progress) {
    try {
        LastError->Clear();
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::IProgressView> holder;
        int option = 0;
        try {
            // The option arrives as text; empty or unreadable text means option 0 and is not an
            // error.
            option = options.empty() ? 0 : std::stoi(options);
        } catch (const std::exception&) {
            option = 0;
        }
        return DoPrintObjects(info, option, tim::ProgressOr(progress, holder));
    } catch (const std::exception& e) {
        return FailWith("PrintObjects", e);
    }
}

// Builds the data set, collects the parameters and file names, and passes everything to the
// platform's report printing. Preview or direct printing is decided by the print info.
int TTaxItemManager::DoPrintObjects(svc::IPrintInfo* info, int option, svc::IProgressView* progress) {
    try {
        LastError->Clear();
        auto items = svc::QueryIntf<svc::ITaxItems>(info->GetItems().get());
        if (!items || items->GetCount() == 0) {
            LastError->SetError(svc::err::kMessage, "没有可处理的数据！");
            return -1;
        }
        svc::Ref<svc::IMemDataSet> data;
        // Whatever went wrong while building the data, the clerk gets one general message in place
        // of the detailed error.
        if (DoCreatePrintDataSet(items.get(), option, data, progress) != 0 || !data) {
            LastError->SetError(2002020, "创建打印数据集失败！");
            return -1;
        }
        std::vector<std::string> params;
        std::string printer, second, templ;
        DoSetPrintParams(items.get(), params, option, printer, second, templ);
        auto list = svcbase::GetServiceFactory()->GetListService()->NewStringList();
        for (auto& p : params) list->Add(p);
        std::string message;
        auto pm = globalvars::GetPlatformManager();
        if (!pm->PrintReport(templ, second, nullptr, message, list.get(), data.get(), svcbase::ModuleAppHandle(),
                             info->GetPreview(), 0, printer)) {
            // PrintReport hands back its reason in message, which becomes the text of the error.
            LastError->SetError(2002024, message);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoPrintObjects", e);
    }
}

int TTaxItemManager::DoCreatePrintDataSet(svc::ITaxItems* items, int option, svc::Ref<svc::IMemDataSet>& dataSet,
                                          svc::IProgressView* progress) {
    (void)option;
    try {
        dataSet = tim::Funcs()->NewMemDataSet();
        if (!dataSet) return -1;
        std::vector<int> cols;
        for (int i = 0; i < ColumnInfos->GetCount(); ++i) {
            auto c = ColumnInfos->GetItem(i);
            std::string prop = IoTrim(c->GetPropName());
            // Fields of the data set are named after properties, so a column without a property
            // name cannot have one. cols remembers the columns kept, so that the filling loop
            // below visits the same ones.
            if (prop.empty()) continue;
            int t = c->GetColumnType();
            // The field type has to match the setter used below: type 9 is filled with a date, 6
            // with a float and 1 with a string. A change to this mapping needs the same change in
            // the filling loop.
            dataSet->AddFieldDef(prop, t == 6 ? 9 : (t == 1 || t == 2 || t == 3 || t == 10) ? 6 : 1, 4,
                                 std::max(c->GetWidth(), 1));
            cols.push_back(i);
        }
        // All fields have to be defined before the data set is created, and rows can be appended
        // after that.
        dataSet->CreateDataSet();
        int n = items->GetCount();
        progress->Show("", n, "进度");
        for (int k = 0; k < n; ++k) {
            progress->SetPosition(k);
            progress->SetCaption(svcbase::Format("正在准备打印数据[%d/%d]，请稍等", k + 1, n));
            auto item = items->GetTaxItem(k);
            dataSet->Append();
            for (int i : cols) {
                auto c = ColumnInfos->GetItem(i);
                std::string prop = IoTrim(c->GetPropName());
                int t = c->GetColumnType();
                // Dates and numbers are taken from the stored text so that they can be parsed. The
                // other columns use the display text, so codes are printed as names.
                std::string text = item->GetPropTextByName(prop);
                if (t == 6) {
                    // A row without the date prints an empty cell.
                    double d = 0;
                    if (IoHoldsNoDate(item.get(), prop) || !svcbase::TryStrToDateTime(text, '-', d)) d = 0;
                    dataSet->SetFieldAsDateTime(prop, d);
                } else if (t == 1 || t == 2 || t == 3 || t == 10) {
                    auto v = winsys::Currency::Parse(text);
                    // An amount that cannot be read is printed as 0 and does not stop the report.
                    dataSet->SetFieldAsFloat(prop, v ? v->ToDouble() : 0.0);
                } else {
                    dataSet->SetFieldAsString(prop, GetTextByCaption(item.get(), c->GetCaption()));
                }
            }
            dataSet->Post();
        }
        progress->Close();
        return 0;
    } catch (const std::exception& e) {
        // Dropped so that the caller does not receive a half-filled data set; DoPrintObjects tests
        // for null as well as for the result.
        dataSet = nullptr;
        return FailWith("DoCreatePrintDataSet", e);
    }
}

int TTaxItemManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                      std::string& printerSettings, std::string& secondText, std::string& templateFile) {
    (void)option;
    auto agent = globalvars::GetKjywrInfo();
    // The heading shows the month of the first row, or the current month when there are no rows.
    std::string month = items && items->GetCount() > 0 ? items->GetTaxItem(0)->GetSDYF() : CurSdyf();
    // Without an agent record the value is empty, but the parameter is still passed, so the report
    // template finds each name it may refer to.
    params.push_back("kjywrbm=" + (agent ? agent->GetKJYWRBM() : std::string()));
    params.push_back("kjywrmc=" + (agent ? agent->GetKJYWRMC() : std::string()));
    params.push_back("nsrsbh=" + (agent ? agent->GetSWDJZH() : std::string()));
    params.push_back("year=" + month.substr(0, 4));
    // The length check is needed because substr throws when the text is shorter than the start
    // position. 202405 gives year 2024 and month 05.
    params.push_back("month=" + (month.size() >= 6 ? month.substr(4, 2) : std::string()));
    params.push_back("rowcount=" + std::to_string(items ? items->GetCount() : 0));
    params.push_back("date=" + svcbase::FormatDateTime("yyyy-MM-dd", svcbase::Now()));
    std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
    templateFile = reports + "Taxreport.rav";
    printerSettings = reports + "PrinterSet.xml";
    secondText.clear();
    return 0;
}

// --- taxpayers attached to items ---

int TTaxItemManager::UpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) {
    try {
        // DoUpdateNsrInfo may throw, for instance when the taxpayer service is absent; here that
        // becomes an error result, so callers have just one kind of failure to handle.
        return DoUpdateNsrInfo(key, item, reserved, byId);
    } catch (const std::exception& e) {
        return FailWith("UpdateNsrInfo", e);
    }
}

// Finds the taxpayer and attaches it to the item. With byId the key is the taxpayer's id,
// otherwise it is document type and number joined by an underscore. Each refusal is put into
// LastError and copied to the item's own error, so either place can be read.
int TTaxItemManager::DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) {
    (void)reserved;
    LastError->Clear();
    auto nsrMgr = nsraccess::TaxNsrManager();
    if (!nsrMgr) throw std::runtime_error("纳税人管理服务未提供。");
    svc::Ref<svc::INsrItem> nsr;
    std::string number;
    if (!byId) {
        // Split at the first underscore, so the number itself may contain others: x_1_2 gives type
        // x and number 1_2. A key without an underscore has no number and is refused below.
        size_t p = key.find('_');
        std::string type = p == std::string::npos ? key : key.substr(0, p);
        number = p == std::string::npos ? std::string() : key.substr(p + 1);
        if (type.empty() || number.empty()) {
            LastError->SetError(2002046, "证照类型[或证照号码]不符合校验规则，请检查。");
            item->GetLastError()->Assign(LastError.get());
            return -1;
        }
        nsrMgr->FindNsrItem(type, number, nsr);
    } else {
        nsrMgr->GetNsrItemByNsrid(key, nsr);
        // The number the row was stored with, from the row itself: its
        // getter would ask the row's loader to look the person up again.
        if (!nsr) number = StoredZZHM(item);
    }
    if (!nsr) {
        LastError->SetErrorFmt(2002022, "当前企业没有证照号码为[%s]的人员信息，请检查。", {number});
        item->GetLastError()->Assign(LastError.get());
        return -1;
    }
    // Attached before the filter runs, so a taxpayer refused by DoFilterNsr stays attached to the
    // item.
    item->SetNsrItem(nsr.get());
    std::string field;
    // DoFilterNsr is expected to have put its reason into LastError, which is then copied to the
    // item. The row's own month is passed along with the taxpayer.
    if (DoFilterNsr(nsr.get(), field, item->GetSDYF()) != 0) {
        item->GetLastError()->Assign(LastError.get());
        return -1;
    }
    return 0;
}

int TTaxItemManager::UpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
    try {
        // Turns an exception from the hook into an error result, so the column edit can report the
        // row and go on with the next one.
        return DoUpdateTaxItemBasicData(item, data, flag);
    } catch (const std::exception& e) {
        return FailWith("UpdateTaxItemBasicData", e);
    }
}

int TTaxItemManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
    (void)item, (void)data, (void)flag;
    // Nothing is filled in here, and 0 lets the caller continue. DoModifyEntireColumn passes null
    // for data, so any code that uses data has to allow for that.
    return 0;
}

}  // namespace tallyforge
