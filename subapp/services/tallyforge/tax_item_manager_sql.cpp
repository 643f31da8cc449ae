// TTaxItemManager: statements built from the column descriptions, with
// typed parameters named by prefix letter and property; the condition
// clauses of a query condition, every value bound (table and column names
// come from our own column definitions only).
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_query_condition.h"

namespace tallyforge {

namespace {

std::string SqlUpper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void SqlReplaceAllNoCase(std::string& text, const std::string& macro, const std::string& value) {
    std::string upper = SqlUpper(text);
    std::string key = SqlUpper(macro);
    size_t pos = 0;
    while ((pos = upper.find(key, pos)) != std::string::npos) {
        text.replace(pos, key.size(), value);
        upper.replace(pos, key.size(), std::string(value.size(), '\0'));
        pos += value.size();
    }
}

}  // namespace

int TTaxItemManager::FieldTypeToValueKind(int fieldType) {
    switch (fieldType) {
        case 0: case 4: case 5: return 6;
        case 1: return 2;
        case 2: return 4;
        case 3: return 5;
        case 6: return 9;
        case 7: return 10;
        case 8: return 11;
        case 9: return 12;
        case 10: return 16;
        case 11: return 8;
        default: return 0;
    }
}

int TTaxItemManager::ValueKindToFieldType(int kind) {
    switch (kind) {
        case 1: case 2: return 1;
        case 4: return 2;
        case 5: return 3;
        case 8: return 11;
        case 9: return 6;
        case 10: return 7;
        case 11: return 8;
        case 12: return 9;
        case 16: return 10;
        default: return 0;
    }
}

std::string TTaxItemManager::PropKindToParamPrefix(int kind) {
    switch (kind) {
        case 6: return "s";
        case 1: case 2: return "i";
        case 4: return "f";
        case 5: return "m";
        case 9: return "d";
        case 10: return "t";
        case 11: return "c";
        case 12: return "b";
        case 16: return "a";
        case 8: return "o";
        case 13: return "e";
        case 7: return "w";
        default: return {};
    }
}

int TTaxItemManager::PrepareParamValue(char prefix, const std::string& text, dormath::Param& value) {
    auto whole = [&]() -> int64_t {
        try {
            size_t used = 0;
            int64_t v = std::stoll(text, &used);
            return used == text.size() ? v : 0;
        } catch (const std::exception&) {
            return 0;
        }
    };
    switch (prefix) {
        case 's': value = text; return 6;
        case 'e': value = text; return 13;
        case 'w': value = text; return 7;
        case 'i': value = whole(); return 2;
        case 'a': value = whole(); return 16;
        case 'f': {
            double d = 0;
            try {
                size_t used = 0;
                d = std::stod(text, &used);
                if (used != text.size()) d = 0;
            } catch (const std::exception&) {
                d = 0;
            }
            value = d;
            return 4;
        }
        case 'm': value = dormath::MoneyParam(tim::MoneyOf(text)); return 5;
        case 'd': case 't': case 'c': {
            // Dates are stored as the text the item publishes ("yyyy-MM-dd").
            double dt = 0;
            value = svcbase::TryStrToDateTime(text, '-', dt) || text.empty() ? dormath::Param(text) : dormath::Param(std::string());
            return prefix == 'd' ? 9 : prefix == 't' ? 10 : 11;
        }
        case 'b': value = text; return 12;
        case 'o': {
            std::string u = SqlUpper(text);
            value = static_cast<int64_t>(u == "1" || u == "TRUE" || u == "T" || u == "Y");
            return 8;
        }
        default: value = text; return 0;
    }
}

std::string TTaxItemManager::ExpandDefaultMacros(const std::string& value) {
    if (value.empty() || value[0] != '%') return value;
    std::string s = value;
    SqlReplaceAllNoCase(s, "%KJYWRID%", std::to_string(CurKjywrid()));
    SqlReplaceAllNoCase(s, "%KJYWRBM%", CurKjywrbm());
    SqlReplaceAllNoCase(s, "%SDYF%", CurSdyf());
    SqlReplaceAllNoCase(s, "%ZCYF%", CurSdyf());
    SqlReplaceAllNoCase(s, "%KJYF%", CurKjyf());
    SqlReplaceAllNoCase(s, "%CBBZ%", std::to_string(CurCbbz()));
    return s;
}

int TTaxItemManager::DoGetNsrConditionSQL(std::string& clauses, dormath::Params& params, const std::string& paramText,
                                          svc::ITaxQueryCondition* c, bool& joinNsr) {
    svcbase::MethodTrace trace("TTaxItemManager.DoGetNsrConditionSQL");
    (void)paramText;
    try {
        if (!c) return 0;
        TaxConditionSQL sql = BuildTaxConditionSQL(c, IsMultiSDXM());
        clauses += sql.clauses;
        params.insert(params.end(), sql.params.begin(), sql.params.end());
        joinNsr = joinNsr || sql.joinNsr;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGetNsrConditionSQL", e);
    }
}

int TTaxItemManager::DoGetConditionSQL(svc::ITaxQueryCondition* condition, std::string& clauses,
                                       dormath::Params& params, bool& joinNsr) {
    joinNsr = false;
    return DoGetNsrConditionSQL(clauses, params, "", condition, joinNsr);
}

int TTaxItemManager::DoGetLoadSQL(std::string& sql, dormath::Params& params, const std::string& paramText,
                                  bool totalsOnly, svc::ITaxQueryCondition* condition) {
    (void)paramText;
    try {
        std::string clauses;
        dormath::Params condParams;
        bool join = false;
        if (DoGetConditionSQL(condition, clauses, condParams, join) != 0) return -1;
        std::string select = totalsOnly ? "SUM(SRE)+0.0 AS TotalSRE, SUM(SJYNSE)+0.0 as TotalSJYNSE" : "t.*";
        params.clear();
        params.emplace_back(static_cast<int64_t>(CurKjywrid()));
        params.insert(params.end(), condParams.begin(), condParams.end());
        if (join)
            sql = "SELECT " + select + " FROM " + GetTableName() +
                  " t LEFT JOIN NSRJCXXZB n ON t.KJYWRID=n.KJYWRID and t.NSRID=n.NSRID WHERE t.KJYWRID=? " + clauses;
        else
            sql = "SELECT " + select + " FROM " + GetTableName() + " t  WHERE t.KJYWRID=? " + clauses;
        if (!SDXMList.empty()) {
            std::string marks;
            for (auto& code : SDXMList) {
                marks += marks.empty() ? "?" : ",?";
                params.emplace_back(code);
            }
            sql += " and t.SDXM in (" + marks + ")";
        }
        if (!totalsOnly) sql += " order by t.rowid asc";
        svcbase::DebugLog("查询SQL:" + sql);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGetLoadSQL", e);
    }
}

namespace {

// The columns of a statement: with a field name; "BG" columns only on the
// change-record table.
template <class Fn>
void SqlEachColumn(svc::IColumnInfos* cols, bool bg, Fn fn) {
    for (int i = 0; i < cols->GetCount(); ++i) {
        auto c = cols->GetItem(i);
        if (c->GetFieldName().empty()) continue;
        if (SqlUpper(c->GetTag()) == "BG" && !bg) continue;
        fn(c.get());
    }
}

std::string SqlPropOf(svc::IColumnInfo* c) { return c->GetPropName().empty() ? c->GetFieldName() : c->GetPropName(); }

}  // namespace

int TTaxItemManager::DoGetInsertSQL(std::string& sql, const std::string& paramText) {
    try {
        bool bg = !tim::Param(paramText, "SAVEBG").empty();
        std::string fields, values;
        SqlEachColumn(ColumnInfos.get(), bg, [&](svc::IColumnInfo* c) {
            if (c->GetFieldType() == 10) return;
            fields += c->GetFieldName() + ", ";
            values += ":" + PropKindToParamPrefix(FieldTypeToValueKind(c->GetFieldType())) + SqlPropOf(c) + ", ";
        });
        if (fields.size() >= 2) fields.resize(fields.size() - 2);
        if (values.size() >= 2) values.resize(values.size() - 2);
        sql = "INSERT INTO " + (bg ? GetBGTableName() : GetTableName()) + "(" + fields + ") VALUES(" + values + ")";
        svcbase::DebugLog("新增SQL:" + sql);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGetInsertSQL", e);
    }
}

int TTaxItemManager::DoGetUpdateSQL(std::string& sql, const std::string& paramText) {
    try {
        bool bg = !tim::Param(paramText, "SAVEBG").empty();
        std::string sets, where;
        SqlEachColumn(ColumnInfos.get(), bg, [&](svc::IColumnInfo* c) {
            std::string p = ":" + PropKindToParamPrefix(FieldTypeToValueKind(c->GetFieldType())) + SqlPropOf(c);
            if (c->GetFieldKey()) where += "and " + c->GetFieldName() + "=" + p + " ";
            else if (c->GetFieldType() != 10) sets += c->GetFieldName() + "=" + p + ", ";
        });
        if (sets.empty()) {
            LastError->SetError(2002005, "组织更新数据的SQL出错：没有更新字段！");
            return -1;
        }
        sets.resize(sets.size() - 2);
        sql = "UPDATE " + (bg ? GetBGTableName() : GetTableName()) + " SET " + sets + " WHERE 1=1 " + where;
        svcbase::DebugLog("更新SQL:" + sql);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGetUpdateSQL", e);
    }
}

int TTaxItemManager::DoGetDeleteSQL(std::string& sql, const std::string& paramText) {
    try {
        bool bg = !tim::Param(paramText, "SAVEBG").empty();
        std::string where;
        SqlEachColumn(ColumnInfos.get(), bg, [&](svc::IColumnInfo* c) {
            if (c->GetFieldKey())
                where += "and " + c->GetFieldName() + "=:" +
                         PropKindToParamPrefix(FieldTypeToValueKind(c->GetFieldType())) + SqlPropOf(c) + " ";
        });
        sql = "DELETE FROM " + (bg ? GetBGTableName() : GetTableName()) + " WHERE 1=1 " + where;
        svcbase::DebugLog("删除SQL:" + sql);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGetDeleteSQL", e);
    }
}

namespace {

// The parameter names of a statement in order (":<prefix><property>").
std::vector<std::string> SqlParamNames(const std::string& sql) {
    std::vector<std::string> names;
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != ':') continue;
        size_t j = i + 1;
        while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
        if (j > i + 1) names.push_back(sql.substr(i + 1, j - i - 1));
        i = j - 1;
    }
    return names;
}

// "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss" of a year from 1: the text of a date
// property (a calendar date and time by construction, which the date check
// of PrepareParamValue always accepts); other property texts never have it.
bool SqlIsDateText(const std::string& t) {
    if (t.size() != 10 && t.size() != 19) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        const char want = i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '-';
        if (sep ? t[i] != want : (t[i] < '0' || t[i] > '9')) return false;
    }
    return t.compare(0, 4, "0000") != 0;
}

// "yyyy-MM-dd" of a date property, as its property text writes it, for
// the years written with four digits (those the date check accepts); false
// for the others, which take the general way. A save writes two dates of
// every row.
bool SqlDateText(double value, std::string& text) {
    int y, mo, d, h, mi, s;
    svcbase::DecodeDateTime(value, y, mo, d, h, mi, s);
    if (y < 1 || y > 9999) return false;
    char b[10] = {static_cast<char>('0' + y / 1000),      static_cast<char>('0' + y / 100 % 10),
                  static_cast<char>('0' + y / 10 % 10),   static_cast<char>('0' + y % 10),
                  '-',
                  static_cast<char>('0' + mo / 10),       static_cast<char>('0' + mo % 10),
                  '-',
                  static_cast<char>('0' + d / 10),        static_cast<char>('0' + d % 10)};
    text.assign(b, sizeof b);
    return true;
}

// A text into a parameter, in the buffer of the text it held.
void SqlSetText(dormath::Param& slot, std::string_view text) {
    if (auto* s = std::get_if<std::string>(&slot)) s->assign(text);
    else slot = std::string(text);
}

// The value of a property of the item, typed for its prefix, straight from
// the property (no text round trip for amounts and whole numbers).
dormath::Param SqlBindValue(svcbase::TBusinessObject* obj, const svcbase::PropInfo& p, char prefix, TTaxItemManager& m) {
    svcbase::PropValue v = obj->GetPropVariant(p, false);
    switch (prefix) {
        case 'm':
            // An amount's four decimals as a number: the NUMERIC columns
            // store the same number as from its text, without parsing one
            // for every amount of every row.
            if (auto* c = std::get_if<winsys::Currency>(&v)) return c->ToDouble();
            if (auto* d = std::get_if<double>(&v)) return tim::MoneyBindText(winsys::Currency::FromDouble(*d));
            if (auto* n = std::get_if<int64_t>(&v)) return tim::MoneyBindText(winsys::Currency::FromInt(*n));
            break;
        case 'i': case 'a': case 'o':
            if (auto* n = std::get_if<int64_t>(&v)) return *n;
            break;
        case 'f':
            if (auto* d = std::get_if<double>(&v)) return *d;
            if (auto* c = std::get_if<winsys::Currency>(&v)) return c->ToDouble();
            break;
        case 's': case 'e': case 'w':
            if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
            break;
        case 'd': case 't': case 'c':
            // A date property's own text ("yyyy-MM-dd", with the time when
            // it has one) is a date by construction; only other texts need
            // the check of PrepareParamValue.
            if (auto* d = std::get_if<double>(&v)) {
                std::string text;
                if (p.kind == svcbase::TypeKind::Float && winsys::SameText(p.typeName, "TDate") &&
                    SqlDateText(*d, text))
                    return text;
                text = svcbase::PropValueText(p, v);
                if (SqlIsDateText(text)) return text;
                dormath::Param out;
                m.PrepareParamValue(prefix, text, out);
                return out;
            }
            break;
        default: break;
    }
    dormath::Param out;
    m.PrepareParamValue(prefix, svcbase::PropValueText(p, v), out);
    return out;
}

// SqlBindValue's value set in slot. A property declared on a field is read
// there, as its getter would give it, without a PropValue in between (a
// save binds every column of every row); the others, and a field whose
// prefix takes a conversion, go the general way.
void SqlBindInto(dormath::Param& slot, svcbase::TBusinessObject* obj, const svcbase::PropInfo& p, char prefix,
                 TTaxItemManager& m) {
    if (p.field && p.get && p.readable) {
        const void* at = p.field(*obj);
        switch (p.fieldType) {
            case svcbase::PropField::Money:
                if (prefix == 'm' || prefix == 'f') {
                    slot = static_cast<const winsys::Currency*>(at)->ToDouble();
                    return;
                }
                break;
            case svcbase::PropField::Int:
            case svcbase::PropField::Int64:
                if (prefix == 'i' || prefix == 'a' || prefix == 'o') {
                    slot = p.fieldType == svcbase::PropField::Int ? static_cast<int64_t>(*static_cast<const int*>(at))
                                                                 : *static_cast<const int64_t*>(at);
                    return;
                }
                break;
            case svcbase::PropField::String:
                if (prefix == 's' || prefix == 'e' || prefix == 'w') {
                    SqlSetText(slot, *static_cast<const std::string*>(at));
                    return;
                }
                break;
            case svcbase::PropField::Double: {
                const double d = *static_cast<const double*>(at);
                if (prefix == 'f') {
                    slot = d;
                    return;
                }
                std::string text;
                if ((prefix == 'd' || prefix == 't' || prefix == 'c') && p.kind == svcbase::TypeKind::Float &&
                    winsys::SameText(p.typeName, "TDate") && SqlDateText(d, text)) {
                    SqlSetText(slot, text);
                    return;
                }
                break;
            }
            case svcbase::PropField::None: break;
        }
    }
    slot = SqlBindValue(obj, p, prefix, m);
}

}  // namespace

int TTaxItemManager::DoSetSQLParams(TSaveCommand& command, svc::ITaxItem* item, std::string& messageLine,
                                    TSaveParams& saveParams) {
    (void)messageLine;
    try {
        LastError->Clear();
        if (!command.Command) {
            LastError->SetError(2002006, "设置数据集参数时出错：数据集未创建！");
            return -1;
        }
        // The statement's own kind, else the item's (one row is read for
        // every row of a save).
        const std::string type = !command.Type.empty() ? command.Type : item->GetTagParam(kTaxTagSaveType);
        TSQLParams* list = type == "INSERT"   ? &saveParams.Insert
                           : type == "UPDATE" ? &saveParams.Update
                           : type == "DELETE" ? &saveParams.Delete
                                              : nullptr;
        if (!list) {
            LastError->SetErrorFmt(2002051, "设置保存参数出错：不支持的操作类型[%s]！", {type});
            return -1;
        }
        svcbase::TBusinessObject* obj = item->GetObject();
        const svcbase::PropList& props = obj->ClassProps();
        if (list->empty()) {
            for (const auto& name : SqlParamNames(command.SQL)) {
                TSQLParam p;
                char prefix = name[0];
                p.PropName = name.substr(1);
                p.PropIndex = -1;
                p.Props = &props;
                for (size_t k = 0; k < props.size(); ++k)
                    if (SqlUpper(props[k].name) == SqlUpper(p.PropName)) {
                        p.PropIndex = static_cast<int>(k);
                        p.PropName = props[k].name;
                        break;
                    }
                std::string text;
                if (p.PropIndex < 0) {
                    int col = ColumnInfos->IndexOfPropName(p.PropName);
                    if (col < 0) col = ColumnInfos->IndexOfFieldName(p.PropName);
                    if (col >= 0) text = ExpandDefaultMacros(ColumnInfos->GetItem(col)->GetFieldDef());
                }
                p.Kind = PrepareParamValue(prefix, text, p.Default);
                const std::string kindPrefix = PropKindToParamPrefix(p.Kind);
                p.Prefix = kindPrefix.empty() ? 's' : kindPrefix[0];
                list->push_back(std::move(p));
            }
        }
        // Set in the command's own list: the row before left it the same
        // size, and its texts their buffers.
        dormath::Params& values = command.Command->EditParams();
        values.resize(list->size());
        for (size_t k = 0; k < list->size(); ++k) {
            const TSQLParam& p = (*list)[k];
            dormath::Param& slot = values[k];
            if (p.PropIndex < 0) {
                slot = p.Default;
                continue;
            }
            // Items of another class (a manager of several codes) keep
            // their properties elsewhere: find them by name.
            const svcbase::PropInfo* info = static_cast<size_t>(p.PropIndex) < props.size() &&
                                                    (p.Props == &props ||
                                                     props[static_cast<size_t>(p.PropIndex)].name == p.PropName)
                                                ? &props[static_cast<size_t>(p.PropIndex)]
                                                : obj->FindProp(p.PropName);
            if (!info) slot = p.Default;
            else SqlBindInto(slot, obj, *info, p.Prefix, *this);
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetSQLParams", e);
    }
}

}  // namespace tallyforge
