// Column texts of taxpayer values (see nsr_column_texts.h).
#include "subapp/services/payerforge/nsr_column_texts.h"

#include <set>
#include <stdexcept>

#include "contracts/services/rylb_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {

svc::ICodeDictService* gNsrTextsDictCache = nullptr;
svc::IRYLBManager* gNsrTextsRYLBCache = nullptr;

// Callers must test the result for null. Without the dictionary service a coded column such as GJ
// displays as empty text, not as its raw code.
svc::Ref<svc::ICodeDictService> NsrTextsDicts() {
    return svcbase::GetService(gNsrTextsDictCache, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Log,
                               "[CodeDictService]");
}

// Both a missing dictionary and a code it does not know come back as an empty string, so callers
// cannot tell the two cases apart.
template <class D>
std::string NsrName(const svc::Ref<D>& d, const std::string& code) {
    return d ? d->GetNameByCode(code).value_or("") : "";
}
template <class D>
std::string NsrCode(const svc::Ref<D>& d, const std::string& name) {
    return d ? d->GetCodeByName(name).value_or("") : "";
}

// An exact, case-sensitive comparison. Property names must therefore pass through NsrSameName
// first, while texts from a user are matched as typed.
bool NsrIn(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The rules below compare against upper-case literals, so a column that spells its property "Zzlx"
// still takes the ZZLX rule.
std::string NsrSameName(const std::string& prop) { return winsys::AsciiUpper(prop); }

}  // namespace

// GetColumnDisplayText passes -1 when the stored text is not a number, so an unset state ends in
// the default branch: one log line and an empty text.
std::string GetSBZTNameByCode(int code) {
    switch (code) {
        case 0: return "待报送";
        case 1: return "待反馈";
        case 2: return "报送成功";
        case 3: return "报送失败";
        default:
            svcbase::LogMessage("[TTaxNsrManager.GetSBZTNameByCode]自然人报送状态：" + std::to_string(code));
            return "";
    }
}

std::string GetRZZTNameByCode(int code) {
    switch (code) {
        case 0: return "待验证";
        case 1: return "验证中";
        case 2: return "验证通过";
        case 3: return "验证不通过";
        case 4: return "暂不验证";
        default:
            svcbase::LogMessage("[TTaxNsrManager.GetRZZTNameByCode]验证状态：" + std::to_string(code));
            return "";
    }
}

// Reads the raw property text first and then lets the first matching branch replace it. A property
// that matches no branch keeps its raw text. The order of the branches matters, because the type
// 11 test stands between the name tests: names above it win over the type, and names below it lose
// to it.
void TNsrColumnTexts::GetColumnDisplayText(svc::INsrItem* r, svc::IColumnInfo* c, std::string& text) {
    text.clear();
    if (!r || !c) return;
    const std::string prop = c->GetPropName();
    const std::string name = NsrSameName(prop);
    // For a record not marked SFJWRY the properties of the side table (NSRJCXXFB) are left blank,
    // whatever the record happens to hold in them.
    if (!r->GetSFJWRY() && r->IsNSRJCXXFBProp(name)) return;
    text = r->GetPropTextByName(prop);
    auto dicts = NsrTextsDicts();
    const int type = c->GetColumnType();
    if (name == "ZZLX") {
        text = dicts ? NsrName(dicts->GetZZLXCodeDict(), text) : "";
    } else if (NsrIn(name, {"GJ", "JWZFDGJ", "CSD"})) {
        text = dicts ? NsrName(dicts->GetGJDQCodeDict(), text) : "";
    } else if (NsrIn(name, {"SFCJLSGL", "SFGD", "SFGY", "SFTDHY", "SFTSTZR", "SFCJ", "SFGL", "SFLS", "SFJWRY"})) {
        // An empty value stays empty, "1" and "0" become 是 and 否, and anything else, such as the
        // -1 that an unrecognised import text stores, shows the "please choose" text.
        if (!text.empty()) text = text == "1" ? "是" : (text == "0" ? "否" : "－请选择－");
    } else if (name == "BMID") {
        // The callback supplied by the owner goes first; the registered department manager is
        // asked only when none was set.
        if (sources_.departmentName) {
            text = sources_.departmentName(text);
        } else {
            auto bm = nsraccess::TaxBMManager();
            text = bm ? bm->GetNameByCode(text) : "";
        }
    } else if (name == "XB") {
        // -1 is the stored form of "no value" here and is shown as blank without asking the
        // dictionary.
        text = text == "-1" || !dicts ? "" : NsrName(dicts->GetNSRXBCodeDict(), text);
    } else if (name == "NSRZT") {
        text = dicts ? NsrName(dicts->GetNSRZTCodeDict(), text) : "";
    } else if (NsrIn(name, {"JNZW", "JWZW"})) {
        text = dicts ? NsrName(dicts->GetZIWUCodeDict(), text) : "";
    } else if (name == "ZFD") {
        text = dicts ? NsrName(dicts->GetZIFDCodeDict(), text) : "";
    } else if (type == 11) {
        // The value is upper-cased before the look-up, so "true" and "y" match as well. Everything
        // outside the set, an empty value included, shows 否; this branch never yields a blank.
        static const std::set<std::string> kYes = {"1", "TRUE", "T", "Y", "是", "对", "正确", "有"};
        text = kYes.count(winsys::AsciiUpper(text)) ? "是" : "否";
    } else if (name == "RYLB") {
        if (sources_.categoryName) {
            text = sources_.categoryName(text);
        } else {
            auto lb = svcbase::GetService(gNsrTextsRYLBCache, "创建人员类别设置管理接口失败！",
                                          svcbase::AccessorFailure::Log, "[RYLBManager]");
            std::string n;
            // The name arrives through the out parameter. n starts empty, so an absent manager or
            // item list leaves the cell blank instead of showing the category number.
            if (lb && lb->GetNSRLBItems()) lb->GetNSRLBItems()->GetNameByID(text, n);
            text = n;
        }
    } else if (NsrIn(name, {"CJGZSJ", "JRDWSJ"})) {
        // These two dates are taken from the property as a number instead of being parsed back
        // from their text, which needs the underlying object and its property entry.
        auto* obj = r->GetObject();
        const auto* p = obj ? obj->FindProp(prop) : nullptr;
        double d = 0;
        if (p) {
            auto v = obj->GetPropVariant(*p, false);
            if (auto* x = std::get_if<double>(&v)) d = *x;
        }
        text = svcbase::FormatDateTime("yyyy-MM-dd", d);
    } else if (NsrIn(name, {"CSNY", "YJLJSJ", "LZRQ", "RZSGRQ", "LHSJ", "SCRJSJ"})) {
        // The minimum date is how a record holds a date nobody set.
        double d = svcbase::StrToDateDefEx(text, svcbase::kMinDateTime);
        // A text that cannot be read as a date falls back to the minimum date as well, so it is
        // blanked by the same test.
        text = d <= svcbase::kMinDateTime ? "" : svcbase::FormatDateTime("yyyy-MM-dd", d);
    } else if (name == "XL") {
        text = dicts ? NsrName(dicts->GetXELICodeDict(), text) : "";
    } else if (NsrIn(name, {"LXDZ_SHENG", "LXDZ_SHI", "LXDZ_QX", "LXDZ_JD", "HJSZD_SHENG", "HJSZD_SHI", "HJSZD_QX",
                            "HJSZD_JD"})) {
        // A place code is looked up under the codes of the levels above it, so the record's codes
        // are read together whichever of the four columns is displayed. For "HJSZD_QX" the base is
        // "HJSZD" and the part "QX", and the county is found with the SHENG, SHI and QX codes of
        // that same base.
        auto jzdz = dicts ? dicts->GetJZDZCodeDict() : nullptr;
        const std::string base = name.substr(0, name.find('_'));
        const std::string p = r->GetPropTextByName(base + "_SHENG"), c2 = r->GetPropTextByName(base + "_SHI"),
                          q = r->GetPropTextByName(base + "_QX"), j = r->GetPropTextByName(base + "_JD");
        const std::string part = name.substr(name.find('_') + 1);
        if (!jzdz)
            text.clear();
        else if (part == "SHENG")
            text = jzdz->GetProvinceNameByCode(p).value_or("");
        else if (part == "SHI")
            text = jzdz->GetCityNameByCode(p, c2).value_or("");
        else if (part == "QX")
            text = jzdz->GetCountyNameByCode(p, c2, q).value_or("");
        else
            text = jzdz->GetStreetNameByCode(p, c2, q, j).value_or("");
    } else if (name == "DZTXFS") {
        text = dicts ? NsrName(dicts->GetDZTXFSCodeDict(), text) : "";
    } else if (name == "ZY") {
        auto zy = dicts ? dicts->GetZIYECodeDict() : nullptr;
        // The first character of the code is passed as the group and the whole code as the entry
        // within it. The test for an empty text comes first because there is no first character to
        // take.
        text = zy && !text.empty() ? zy->GetSubName(text.substr(0, 1), text).value_or("") : "";
    } else if (name == "KHYH") {
        text = dicts ? NsrName(dicts->GetBanksCodeDict(), text) : "";
    } else if (name == "RZZT") {
        text = GetRZZTNameByCode(winsys::StrToIntDef(text, -1));
    } else if (name == "SBZT") {
        text = GetSBZTNameByCode(winsys::StrToIntDef(text, -1));
    } else if (name == "SFWZS") {
        // This dictionary is keyed by a numeric flag, so the text is converted first; -1 means no
        // value and is shown as blank.
        auto d = dicts ? dicts->GetJNYWZSCodeDict() : nullptr;
        text = text == "-1" || !d ? "" : d->GetNameByFlag(winsys::StrToIntDef(text, -1));
    }
}

// Resolves the rule once from the column's name and type. With a null column valid_ stays false,
// and the methods that take a target then do nothing.
NsrColumnTarget::NsrColumnTarget(svc::IColumnInfo* c) {
    if (!c) return;
    valid_ = true;
    prop_ = c->GetPropName();
    name_ = NsrSameName(prop_);
    const int type = c->GetColumnType();
    const std::string& name = name_;
    // The rules in the order they are tried: names first, then the flag
    // and date types, then the names of the later rules.
    if (name == "ZZLX") rule_ = Rule::ZZLX;
    else if (name == "XB") rule_ = Rule::XB;
    else if (NsrIn(name, {"GJ", "JWZFDGJ", "CSD"})) rule_ = Rule::GJ;
    else if (name == "NSRZT") rule_ = Rule::NSRZT;
    else if (name == "BMID") rule_ = Rule::BMID;
    else if (NsrIn(name, {"JNZW", "JWZW"})) rule_ = Rule::Office;
    else if (NsrIn(name, {"SFGD", "SFCJLSGL", "SFGY", "SFTDHY", "SFCJ", "SFGL", "SFLS"})) rule_ = Rule::YesNo;
    else if (name == "ZFD") rule_ = Rule::ZFD;
    else if (type == 11) rule_ = Rule::Flag;
    else {
        // Reached only when none of the rules above matched. A date-typed column with one of those
        // names therefore keeps date8_ false, and an eight-character text in it goes through its
        // dictionary rule rather than being split as a date.
        date8_ = type == 6;
        if (name == "SFTSTZR") rule_ = Rule::SFTSTZR;
        else if (name == "XL") rule_ = Rule::XL;
        else if (NsrIn(name, {"LXDZ_SHENG", "LXDZ_SHI", "LXDZ_QX", "LXDZ_JD", "HJSZD_SHENG", "HJSZD_SHI",
                              "HJSZD_QX", "HJSZD_JD"})) {
            rule_ = Rule::Address;
            // "LXDZ_SHI" splits at its first underscore into the base "LXDZ" and the part "SHI".
            // The base later builds the names of the sibling columns, and the part selects the
            // level to look up.
            addressBase_ = name.substr(0, name.find('_'));
            addressPart_ = name.substr(name.find('_') + 1);
        } else if (name == "DZTXFS") rule_ = Rule::DZTXFS;
        else if (name == "ZY") rule_ = Rule::ZY;
        else if (name == "KHYH") rule_ = Rule::KHYH;
        else if (name == "SFWZS") rule_ = Rule::SFWZS;
        else rule_ = Rule::Text;
    }
}

// Builds a target for a single call. A loop over many records should keep one target and call the
// other overload, which also keeps the property position found.
bool TNsrColumnTexts::ApplyColumnText(svc::INsrItem* r, svc::IColumnInfo* c, const std::string& t) {
    if (!r || !c) return false;
    NsrColumnTarget target(c);
    return ApplyColumnText(r, target, t);
}

bool TNsrColumnTexts::ApplyColumnText(svc::INsrItem* r, NsrColumnTarget& target, const std::string& t) {
    using Rule = NsrColumnTarget::Rule;
    if (!r || !target.valid_) return false;
    // Plain text is handed back to the caller before the dictionary service is asked for. A date
    // column passes only with a text of exactly eight characters; "2024-03-15" has ten and is left
    // to the caller.
    if (target.rule_ == Rule::Text && !(target.date8_ && t.size() == 8)) return false;
    auto dicts = NsrTextsDicts();
    // Gives -1 when the dictionary is missing; otherwise the number that ParseYesNo returns for
    // the text.
    auto yesNo = [&](const std::string& text) {
        auto d = dicts ? dicts->GetSIFUCodeDict() : nullptr;
        return d ? static_cast<int>(d->ParseYesNo(text)) : -1;
    };
    std::string value;
    if (target.date8_ && t.size() == 8) {
        // "20240315" becomes "2024-03-15". This comes before the switch, so for a date column it
        // takes precedence over the rule chosen by name.
        value = t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2);
        Store(r, target, value);
        return true;
    }
    switch (target.rule_) {
        case Rule::ZZLX: {
            auto d = dicts ? dicts->GetZZLXCodeDict() : nullptr;
            value = NsrCode(d, t);
            // Both checks throw before Store is reached, so the record keeps its former document
            // type. A missing dictionary leaves the value empty too and ends in the same
            // exception, so an import must be ready to catch it.
            if (value.empty()) throw std::invalid_argument("证照类型不能为空。");
            if (value == (d ? d->GetCode99() : std::string("99")))
                throw std::invalid_argument("[" + t + "]为不支持的证照类型。");
            break;
        }
        case Rule::XB: value = dicts ? NsrCode(dicts->GetNSRXBCodeDict(), t) : ""; break;
        case Rule::GJ: value = dicts ? NsrCode(dicts->GetGJDQCodeDict(), t) : ""; break;
        case Rule::NSRZT: {
            // The employment wordings, with half-width or full-width brackets, are reduced to the
            // two status names that are then looked up: "在职" becomes "正常" and "离职" becomes "非正常".
            std::string n = t;
            if (NsrIn(n, {"在职(正常)", "在职", "在职（正常）"})) n = "正常";
            if (NsrIn(n, {"离职(非正常)", "离职", "离职（非正常）"})) n = "非正常";
            value = dicts ? NsrCode(dicts->GetNSRZTCodeDict(), n) : "";
            break;
        }
        case Rule::BMID:
            if (sources_.departmentCode) {
                value = sources_.departmentCode(t);
            } else {
                auto bm = nsraccess::TaxBMManager();
                value = bm ? bm->GetCodeByName(t) : "";
            }
            break;
        case Rule::Office: value = dicts ? NsrCode(dicts->GetZIWUCodeDict(), t) : ""; break;
        // An unrecognised answer is stored as whatever ParseYesNo returns for it, or as "-1"
        // without a dictionary; it is not turned into a "no" as the SFTSTZR rule does.
        case Rule::YesNo: value = std::to_string(yesNo(t)); break;
        case Rule::ZFD: value = dicts ? NsrCode(dicts->GetZIFDCodeDict(), t) : ""; break;
        case Rule::Flag: value = NsrIn(t, {"是", "有", "True", "T", "Y", "1", "对", "正确"}) ? "True" : "False"; break;
        case Rule::SFTSTZR: {
            int v = yesNo(t);
            // An unrecognised or empty answer counts as "no" for this column. The dictionary's own
            // wording for "no" is fetched and parsed again, so the stored number is the
            // dictionary's and not a constant here.
            if (v == -1) {
                std::string no;
                if (auto d = dicts ? dicts->GetSIFUCodeDict() : nullptr) d->GetNoText(no);
                v = yesNo(no);
            }
            value = std::to_string(v);
            break;
        }
        case Rule::XL: value = dicts ? NsrCode(dicts->GetXELICodeDict(), t) : ""; break;
        case Rule::Address: {
            // An empty cell names no place: nothing is looked up for it (an
            // import sets the six address columns of every row).
            auto jzdz = t.empty() || !dicts ? nullptr : dicts->GetJZDZCodeDict();
            const std::string& base = target.addressBase_;
            const std::string& part = target.addressPart_;
            // The record holds the codes of the levels above (their columns
            // are stored first); the look-up by name walks their names. A
            // level that is no known code is taken as a name.
            auto level = [&](const char* suffix) { return r->GetPropTextByName(base + suffix); };
            if (!jzdz) {
                value.clear();
            } else if (part == "SHENG") {
                value = jzdz->GetProvinceCodeByName(t).value_or("");
            } else {
                // Example for HJSZD_QX: the codes in HJSZD_SHENG and HJSZD_SHI are read back from
                // the record and turned into names, and the county is sought under those two
                // names. If the county column were stored first, it would be sought under the
                // record's former province and city.
                const std::string p = level("_SHENG");
                const std::string pName = jzdz->GetProvinceNameByCode(p).value_or(p);
                if (part == "SHI") {
                    value = jzdz->GetCityCodeByName(pName, t).value_or("");
                } else {
                    const std::string c2 = level("_SHI");
                    const std::string cName = jzdz->GetCityNameByCode(p, c2).value_or(c2);
                    if (part == "QX") {
                        value = jzdz->GetCountyCodeByName(pName, cName, t).value_or("");
                    } else {
                        const std::string q = level("_QX");
                        const std::string qName = jzdz->GetCountyNameByCode(p, c2, q).value_or(q);
                        value = jzdz->GetStreetCodeByName(pName, cName, qName, t).value_or("");
                    }
                }
            }
            break;
        }
        case Rule::DZTXFS: value = dicts ? NsrCode(dicts->GetDZTXFSCodeDict(), t) : ""; break;
        case Rule::ZY: {
            auto zy = dicts ? dicts->GetZIYECodeDict() : nullptr;
            value = zy ? zy->GetSubCodeByName(t).value_or("") : "";
            break;
        }
        case Rule::KHYH: value = dicts ? NsrCode(dicts->GetBanksCodeDict(), t) : ""; break;
        case Rule::SFWZS: {
            auto d = dicts ? dicts->GetJNYWZSCodeDict() : nullptr;
            value = std::to_string(d ? d->GetFlagByName(t) : -1);
            break;
        }
        case Rule::Text: return false;
    }
    // A name the dictionary does not know leaves value empty, and that is stored too: the old code
    // is overwritten, not kept.
    Store(r, target, value);
    return true;
}

// The found position is kept in the target, so importing many records of one class searches the
// property list by name once.
void TNsrColumnTexts::Store(svc::INsrItem* r, NsrColumnTarget& target, const std::string& value) {
    // A record of this module takes the value through the property found
    // for its class's list; any other item finds it by name itself.
    TNsrItem* record = NsrRecordOf(r);
    if (!record) {
        r->SetPropTextByName(target.prop_, value);
        return;
    }
    const svcbase::PropList& list = record->ClassProps();
    // Storage address and length together identify the property list. A record with another list
    // triggers a new search, because a position in one list means nothing in another.
    if (target.listData_ != list.data() || target.listSize_ != list.size()) {
        const svcbase::PropInfo* p = record->FindProp(target.prop_);
        target.listData_ = list.data();
        target.listSize_ = list.size();
        // The position is the distance of the entry from the start of the list, so the fourth
        // entry gives 3. A miss is kept as -1 and is not searched again for the same list.
        target.propAt_ = p ? static_cast<int>(p - list.data()) : -1;
    }
    if (target.propAt_ >= 0) record->SetPropText(target.propAt_, value);
}

// Completes ApplyColumnText: where that returns false, the text itself is stored through the same
// target. An exception for a refused document type passes through to the caller.
void TNsrColumnTexts::SetValue(svc::INsrItem* r, NsrColumnTarget& target, const std::string& text) {
    if (!r || !target.valid_) return;
    if (!ApplyColumnText(r, target, text)) Store(r, target, text);
}

void TNsrColumnTexts::GetTextByColumn(svc::IColumnInfos* cols, svc::INsrItem* r, int index, std::string& text) {
    text.clear();
    if (!cols || !r || index < 0 || index >= cols->GetCount()) return;
    auto c = cols->GetItem(index);
    if (!c) return;
    // A column may name a property the record does not have. It then shows a default chosen by
    // column type: "0" for type 1, "0.00" for types 2 and 3, and an empty text otherwise.
    if (r->HasProp(c->GetPropName())) {
        GetColumnDisplayText(r, c.get(), text);
        return;
    }
    const int type = c->GetColumnType();
    text = type == 1 ? "0" : (type == 2 || type == 3 ? "0.00" : "");
}

void TNsrColumnTexts::GetTextByCaption(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& caption,
                                       std::string& text) {
    text.clear();
    if (!cols || !r || caption.empty()) return;
    // The index look-up reports a miss as a negative number, and the text then stays as cleared
    // above.
    int i = cols->IndexOfCaption(caption);
    if (i >= 0) GetTextByColumn(cols, r, i, text);
}

void TNsrColumnTexts::GetTextByPropName(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& name,
                                        std::string& text) {
    text.clear();
    if (!cols || !r || name.empty()) return;
    int i = cols->IndexOfPropName(name);
    if (i >= 0) GetTextByColumn(cols, r, i, text);
}

void TNsrColumnTexts::SetValueByColumn(svc::IColumnInfos* cols, svc::INsrItem* r, int index, const std::string& text) {
    if (!cols || !r || index < 0 || index >= cols->GetCount()) return;
    auto c = cols->GetItem(index);
    if (!c) return;
    // The target lives for this one call, so the column is read afresh each time and a changed
    // column list takes effect at once.
    NsrColumnTarget target(c.get());
    SetValue(r, target, text);
}

void TNsrColumnTexts::SetValueByCaption(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& caption,
                                        const std::string& text) {
    if (!cols || !r || caption.empty()) return;
    int i = cols->IndexOfCaption(caption);
    if (i >= 0) SetValueByColumn(cols, r, i, text);
}

// Only turns the name into an index; conversion, storing and the exceptions for document types are
// those of SetValueByColumn.
void TNsrColumnTexts::SetValueByPropName(svc::IColumnInfos* cols, svc::INsrItem* r, const std::string& name,
                                         const std::string& text) {
    if (!cols || !r || name.empty()) return;
    int i = cols->IndexOfPropName(name);
    if (i >= 0) SetValueByColumn(cols, r, i, text);
}

}  // namespace payerforge
