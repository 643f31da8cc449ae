// Filters with bound values: parameter order of a statement, sub-table
// conditions, the OtherParam text.
#include "portal/shell/cloud/cloud_filter.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/winsys/text.h"
#include "portal/shell/cloud/cloud_data_mgnt.h"
#include "portal/shell/cloud/cloud_export.h"
#include "contracts/dkdj_schema/schema.h"

namespace cloud {
namespace {

int MacroSlot(const std::string& name) {
    static const std::map<std::string, int> kSlots{
        {"nsrsbh", 0}, {"kjny", 1}, {"kjyear", 2}, {"kjmonth", 3}, {"nsrid", 4}};
    auto it = kSlots.find(name);
    return it == kSlots.end() ? -1 : it->second;
}

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks the parameters of sql outside quoted texts: '?' and "@name".
template <class F>
void ForEachParameter(const std::string& sql, F f) {
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t end = sql.find(c, i + 1);
            if (end == std::string::npos) return;
            i = end;
        } else if (c == '?') {
            f(std::string("?"));
        } else if (c == '@' || c == ':' || c == '$') {
            size_t j = i + 1;
            while (j < sql.size() && NameChar(sql[j])) ++j;
            f(sql.substr(i, j - i));
            i = j - 1;
        }
    }
}

}  // namespace

std::vector<sqldb::Value> BindFilter(const std::string& sql, const MacroValues& macros,
                                     const std::vector<std::string>& listValues) {
    std::vector<sqldb::Value> out;
    std::vector<std::string> named;
    size_t next = 0;
    ForEachParameter(sql, [&](const std::string& p) {
        if (p == "?") {
            if (next >= listValues.size()) throw CloudDataError("过滤条件的参数个数不符：" + sql);
            out.push_back(listValues[next++]);
            return;
        }
        if (std::find(named.begin(), named.end(), p) != named.end()) return;
        const int slot = p[0] == '@' ? MacroSlot(p.substr(1)) : -1;
        if (slot < 0) throw CloudDataError("过滤条件中有未知的宏：" + p);
        named.push_back(p);
        if (static_cast<size_t>(slot) < macros.size()) out.push_back(macros[slot]);
        else out.push_back(sqldb::Null{});
    });
    if (next != listValues.size()) throw CloudDataError("过滤条件的参数个数不符：" + sql);
    return out;
}

bool FilterUsesMacro(const std::string& sql, const std::string& macro) {
    bool found = false;
    ForEachParameter(sql, [&](const std::string& p) { found = found || p == macro; });
    return found;
}

SubFilters MakeSubFilters(TDataPackJSON& pack, TDBTable& parentTable, const TTableItem& sub, const BoundFilter& parentFilter,
                          const BoundFilter& parentRestoreFilter) {
    std::vector<std::string> mains, subs;
    const TFieldConfig* link = nullptr;
    int links = 0;
    for (auto& [name, f] : sub.fields) {
        if (f.isGroup) {
            mains.push_back(f.parentFieldName);
            subs.push_back(f.name);
        } else if (f.isLinkField) {
            ++links;
            link = &f;
        }
    }
    if (links != 1)
        throw CloudDataError("表[" + sub.tableName + "]有分组字段，但关联字段个数为" + std::to_string(links) +
                             "个，有且只能有一个!");
    // The group condition as packs carry it, and the same with its value
    // lists as parameters (the same order: the parent's columns, then pairs).
    BoundFilter group;
    group.text = pack.BuildGroupFilter(parentTable.name, mains, subs);
    for (int c = 0; c < parentTable.fieldCount; ++c) {
        for (size_t p = 0; p < mains.size(); ++p) {
            if (parentTable.fieldNames[c] != mains[p]) continue;
            std::vector<std::string> seen;
            for (auto& row : parentTable.rows) {
                const std::string& v = row->values[c];
                if (v.empty() || std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
                seen.push_back(v);
            }
            if (seen.empty()) continue;
            if (!group.sql.empty()) group.sql += " and ";
            group.sql += subs[p] + " in (";
            for (size_t i = 0; i < seen.size(); ++i) group.sql += i ? ",?" : "?";
            group.sql += ")";
            group.values.insert(group.values.end(), seen.begin(), seen.end());
        }
    }
    auto make = [&](const BoundFilter& parent) {
        const std::string head = link->name + " In (select " + link->parentFieldName + " from " + parentTable.name;
        BoundFilter out;
        out.text = head + (parent.text.empty() ? "" : " where " + parent.text) + ")" +
                   (group.text.empty() ? "" : " and " + group.text);
        out.sql = head + (parent.sql.empty() ? "" : " where " + parent.sql) + ")" +
                  (group.sql.empty() ? "" : " and " + group.sql);
        out.values = parent.values;
        out.values.insert(out.values.end(), group.values.begin(), group.values.end());
        return out;
    };
    SubFilters out;
    out.filter = make(parentFilter);
    if (!parentRestoreFilter.empty()) out.restoreFilter = make(parentRestoreFilter);
    return out;
}

std::string JoinMacroText(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "`" : "") + values[i];
    return out;
}

std::vector<std::string> SplitMacroText(const std::string& text) { return winsys::Split(text, '`', true); }

std::function<std::string(const std::string& column)> DeclaredTypes(const std::string& table) {
    const auto* t = dkdj_schema::FindTable(table);
    return [t](const std::string& column) -> std::string {
        if (!t) return {};
        for (auto& c : t->columns)
            if (winsys::SameText(c.name, column)) return c.type;
        return {};
    };
}

}  // namespace cloud
