// The restore run: a pack's rows written back into the local database. The
// pack is checked whole against our configuration and schema before any
// DELETE or INSERT: its tables and their nesting, columns, import modes,
// field lists, filters and sequence settings must be the ones an export of
// ours writes. Statements are built from our configuration's names; every
// value is bound. Also the taxpayer ID and the calls into the
// sub-application's data library.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <filesystem>
#include <map>
#include <optional>

#include "contracts/portal/cloud_backup_exports.h"
#include "platform/cloudstore/cloud_log.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "portal/shell/cloud/cloud_data_mgnt.h"
#include "portal/shell/cloud/cloud_filter.h"
#include "contracts/dkdj_schema/schema.h"

namespace cloud {
namespace {

using cloudstore::CloudLog;
using cloudstore::CloudLogFmt;
using cloudstore::CloudLogText;

std::string Q(const std::string& name) { return sqldb::QuoteIdentifier(name); }

// One pack table in the checked restore tree.
struct RestoreNode {
    TDBTable* table = nullptr;
    const TTableItem* item = nullptr;
    RestoreNode* parent = nullptr;
    std::vector<std::unique_ptr<RestoreNode>> children;
    BoundFilter filter, restoreFilter;
    // Our schema's spelling of each pack column.
    std::vector<std::string> columns;
};

[[noreturn]] void Refuse(const std::string& why) { throw CloudDataError("数据包与本机配置不符，拒绝恢复：" + why); }

// Each computer numbers its companies itself: the company table gives a
// taxpayer number its company number, which every company table carries.
// A pack carries the number of the computer that made it; the restore
// writes this computer's number for the same taxpayer.
constexpr const char* kCompanyTable = "KJYWRXXB";
constexpr const char* kCompanyTaxColumn = "NSRSBH";
constexpr const char* kCompanyIdColumn = "KJYWRID";

std::string ParamText(const TDataPackJSON& pack, const char* name) { return winsys::XmlUnescaped(pack.GetPackParam(name)); }

// The filter a root table's pack names must be one of the table's rules.
const TDataExpRule* MatchRule(const TTableItem& item, const std::string& filter, const std::string& restoreFilter) {
    auto norm = [](const std::string& s) { return IsUnset(s) ? std::string() : s; };
    for (auto& [key, rule] : item.rules)
        if (norm(rule.filter) == norm(filter) && norm(rule.restoreFilter) == norm(restoreFilter)) return &rule;
    return nullptr;
}

void CheckColumns(RestoreNode& node) {
    const auto* schema = dkdj_schema::FindTable(node.item->tableName);
    if (!schema) Refuse("表" + node.item->tableName + "不在数据库定义中");
    TDBTable& t = *node.table;
    std::vector<std::string> seen;
    for (int c = 0; c < t.fieldCount; ++c) {
        const std::string name = LowerName(t.fieldNames[c]);
        std::string ours;
        for (auto& col : schema->columns)
            if (winsys::SameText(col.name, name)) ours = col.name;
        if (ours.empty()) Refuse("表" + t.name + "没有字段" + t.fieldNames[c]);
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) Refuse("表" + t.name + "的字段" + name + "重复");
        seen.push_back(name);
        const TFieldConfig* fc = node.item->Field(name);
        const TFieldIptType expected = fc ? fc->iptType : TFieldIptType::FINone;
        if (t.iptTypes[c] != expected) Refuse("表" + t.name + "字段" + name + "的导入方式不是本机配置的");
        node.columns.push_back(ours);
    }
    if (t.params.Get("KeyField") != node.item->KeyField() || t.params.Get("LinkField") != node.item->LinkField() ||
        t.params.Get("GroupField") != node.item->GroupField())
        Refuse("表" + t.name + "的关联字段不是本机配置的");
}

}  // namespace

struct TCloudDataMgnt::RestoreContext {
    std::unique_ptr<TDataPackJSON> pack;
    MacroValues exportMacros;   // as the export had them
    MacroValues restoreMacros;  // this company's taxpayer number, the pack's month
    std::map<std::string, int64_t> seqs;       // sequence cache by lower-case table
    std::map<std::string, int64_t> maxIds;     // FIMaxTableID cache by table
    std::set<std::string> seqTablesStarted;
    int inserted = 0;
};

int TCloudDataMgnt::RestoreDatas(const std::string& subSysCode, const std::string& packFile) {
    if (!BackupEnable()) return 0;
    // A pack's file names carry the sub-system code in lower case.
    if (!subSysCode_.empty() && !winsys::SameText(subSysCode, subSysCode_)) {
        TCloudDataMgnt* linked = FindLinkedManager(subSysCode);
        if (!linked) {
            CloudLogFmt("RestoreDatas时异常，未找到关联系统:%s->%s", subSysCode_, subSysCode);
            return 0;
        }
        if (!winsys::SameText(linked->subSysCode_, subSysCode)) {
            CloudLogFmt("RestoreDatas时异常，目标关系系统的子系统代码不一致:%s->%s", subSysCode_, subSysCode);
            return 0;
        }
        return linked->RestoreDatas(subSysCode, packFile);
    }
    return RestoreOwnPack(packFile);
}

namespace {

// Builds and checks the whole tree before anything is written.
std::unique_ptr<RestoreNode> BuildRestoreTree(TDataPackJSON& pack, const TCloudExportConfig& config) {
    TDBTable* rootTable = nullptr;
    for (int i = 0; i < pack.TableCount(); ++i) {
        TDBTable& t = pack.GetTable(i);
        if (!t.params.Get("ParentTable").empty()) continue;
        if (rootTable) Refuse("包中有多个主表");
        rootTable = &t;
    }
    if (!rootTable) Refuse("包中没有主表");
    auto root = std::make_unique<RestoreNode>();
    root->table = rootTable;
    root->item = config.FindTable(LowerName(rootTable->name));
    if (!root->item) Refuse("表" + rootTable->name + "不在CloudConfig.xml中");
    CheckColumns(*root);
    const std::string filter = rootTable->params.Get("Filter"), rfilter = rootTable->params.Get("RFilter");
    const TDataExpRule* rule = MatchRule(*root->item, filter, rfilter);
    if (!rule) Refuse("表" + rootTable->name + "的过滤条件不是本机配置的");
    auto plain = [](const std::string& s) {
        const std::string v = IsUnset(s) ? std::string() : s;
        return BoundFilter{v, v, {}};
    };
    root->filter = plain(rule->filter);
    root->restoreFilter = plain(rule->restoreFilter);

    // Every other table hangs below a table of the tree as a configured sub table.
    std::vector<TDBTable*> placed{rootTable};
    std::vector<RestoreNode*> nodes{root.get()};
    bool grew = true;
    while (grew) {
        grew = false;
        for (int i = 0; i < pack.TableCount(); ++i) {
            TDBTable& t = pack.GetTable(i);
            if (std::find(placed.begin(), placed.end(), &t) != placed.end()) continue;
            const std::string parentName = t.params.Get("ParentTable");
            RestoreNode* parent = nullptr;
            for (auto* n : nodes)
                if (n->table->name == parentName) parent = n;
            if (!parent) continue;
            const TTableItem* item = parent->item->SubTable(LowerName(t.name));
            if (!item) Refuse("表" + t.name + "不是" + parentName + "在CloudConfig.xml中的子表");
            auto node = std::make_unique<RestoreNode>();
            node->table = &t;
            node->item = item;
            node->parent = parent;
            CheckColumns(*node);
            const SubFilters sf = MakeSubFilters(pack, *parent->table, *item, parent->filter, parent->restoreFilter);
            if (t.params.Get("Filter") != sf.filter.text || t.params.Get("RFilter") != sf.restoreFilter.text)
                Refuse("表" + t.name + "的过滤条件不是本机生成的");
            node->filter = sf.filter;
            node->restoreFilter = sf.restoreFilter;
            placed.push_back(&t);
            nodes.push_back(node.get());
            parent->children.push_back(std::move(node));
            grew = true;
        }
    }
    if (placed.size() != static_cast<size_t>(pack.TableCount())) {
        for (int i = 0; i < pack.TableCount(); ++i)
            if (std::find(placed.begin(), placed.end(), &pack.GetTable(i)) == placed.end())
                Refuse("表" + pack.GetTable(i).name + "不在CloudConfig.xml中");
    }
    return root;
}

// Date texts of a restore: "YYYY-MM-DD[ HH:MM:SS]"; after the first failure
// the process strips a weekday suffix ("-星期一", " 星期一") before parsing.
bool g_stripWeekday = false;

std::optional<std::string> ParseDateTimeText(const std::string& text, bool withTime) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s);
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    char b[64];
    if (withTime) std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    else std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, mo, d);
    return std::string(b);
}

std::string StripWeekday(const std::string& text) {
    // "星期" and one more character: nine UTF-8 bytes after the separator.
    for (const char* sep : {"-星期", " 星期"}) {
        const size_t at = text.find(sep);
        if (at != std::string::npos && text.size() - at - 1 == 9) return text.substr(0, at);
    }
    return text;
}

// The company number a pack's rows carry and the number of the same
// taxpayer's company here. Raises, before anything is written, for a pack
// mixing companies or one whose company this computer does not have and the
// pack does not bring.
struct CompanyNumbers {
    std::string inPack, here;  // both empty when no row names a company
};

CompanyNumbers MatchCompany(sqldb::Database& db, const std::string& payer,
                            const std::map<const RestoreNode*, std::vector<int>>& columns) {
    CompanyNumbers n;
    bool bringsCompany = false;
    for (const auto& [node, cols] : columns) {
        const TDBTable& t = *node->table;
        const bool companyTable = winsys::SameText(node->item->tableName, kCompanyTable);
        int taxColumn = -1;
        if (companyTable)
            for (int c = 0; c < t.fieldCount; ++c)
                if (winsys::SameText(node->columns[c], kCompanyTaxColumn)) taxColumn = c;
        for (const auto& row : t.rows) {
            if (companyTable) {
                if (taxColumn < 0 || row->values[taxColumn] != payer) Refuse("企业表中有其他纳税人的数据");
                bringsCompany = true;
            }
            for (int c : cols) {
                const std::string& cell = row->values[c];
                if (cell.empty() || cell == kNullCell) continue;
                if (n.inPack.empty()) n.inPack = cell;
                else if (cell != n.inPack) Refuse("包中有多个企业的数据");
            }
        }
    }
    if (n.inPack.empty()) return n;
    std::vector<int64_t> ids;
    try {
        sqldb::Statement st(db, "select " + Q(kCompanyIdColumn) + " from " + Q(kCompanyTable) + " where " +
                                    Q(kCompanyTaxColumn) + " = ?");
        st.Bind(1, payer);
        while (st.Step()) ids.push_back(st.Int(0));
    } catch (const std::exception& e) {
        throw CloudDataError(std::string("打开") + kCompanyTable + "失败：" + e.what());
    }
    if (ids.size() > 1)
        throw CloudDataError("本机有多个纳税人识别号为" + payer + "的企业，无法确定数据属于哪一个，拒绝恢复。");
    if (ids.size() == 1) {
        n.here = std::to_string(ids[0]);
    } else if (bringsCompany) {
        // A company new to this computer takes the next free number.
        auto max = db.Scalar("select max(" + Q(kCompanyIdColumn) + ") from " + Q(kCompanyTable));
        n.here = std::to_string((max && std::holds_alternative<int64_t>(*max) ? std::get<int64_t>(*max) : 0) + 1);
    } else {
        throw CloudDataError("本机没有纳税人识别号为" + payer + "的企业，请先恢复该企业的基础数据，拒绝恢复。");
    }
    if (n.here != n.inPack) CloudLogFmt("企业编号%s在本机为%s", n.inPack, n.here);
    return n;
}

}  // namespace

std::string RestoreDateTime(const std::string& text, bool withTime) {
    const std::string source = g_stripWeekday ? StripWeekday(text) : text;
    if (auto v = ParseDateTimeText(source, withTime)) return *v;
    if (!g_stripWeekday) {
        CloudLogFmt("转换日期%s 出错:%s 现在尝试特殊处理", text, "日期格式不正确");
        g_stripWeekday = true;
        if (auto v = ParseDateTimeText(StripWeekday(text), withTime)) return *v;
    }
    throw CloudDataError("转换日期" + text + "出错");
}

int TCloudDataMgnt::RestoreOwnPack(const std::string& packFile) {
    auto& db = Db("请先SetDBConnection设置连接!");
    RestoreContext ctx;
    ctx.pack = CreatePack();
    try {
        if (!ctx.pack->LoadFromFile(packFile)) throw CloudDataError("读取数据包" + packFile + "失败");
        TDataPackJSON& pack = *ctx.pack;
        // Sequence settings: only our configuration's.
        if (ParamText(pack, "SeqCfg") != config_->seqTable.tableName ||
            ParamText(pack, "SeqCfgTbl") != config_->seqTable.tableField ||
            ParamText(pack, "SeqCfgSeq") != config_->seqTable.seqField)
            Refuse("序列表配置(SeqCfg)不是本机配置的");
        const std::string nsrSeq = ParamText(pack, "NsrsbhSeqTable");
        if (nsrSeq != config_->nsrsbhSeqTable.PackText() &&
            !(nsrSeq.empty() && !config_->nsrsbhSeqTable.Complete() && config_->nsrsbhSeqTable.tableName.empty()))
            Refuse("纳税人序列表配置(NsrsbhSeqTable)不是本机配置的");
        for (auto& v : SplitMacroText(ParamText(pack, "OtherParam"))) ctx.exportMacros.push_back(winsys::XmlUnescaped(v));
        // A pack is restored only into the company whose taxpayer number it
        // carries: its filters delete by that number.
        std::string packPayer = ParamText(pack, "nsrsbh");
        if (packPayer.empty() && !ctx.exportMacros.empty()) packPayer = ctx.exportMacros[0];
        if (!packPayer.empty() && packPayer != nsrsbh_)
            throw CloudDataError("数据包是纳税人识别号为" + packPayer + "的企业的数据，不是当前企业（" + nsrsbh_ +
                                 "）的，拒绝恢复。");
        ctx.restoreMacros = ctx.exportMacros;
        if (ctx.restoreMacros.empty()) ctx.restoreMacros.resize(1);
        ctx.restoreMacros[0] = nsrsbh_;

        auto root = BuildRestoreTree(pack, *config_);
        if (ctx.restoreMacros.size() > 4) ctx.restoreMacros[4] = std::to_string(GetNsrID());

        if (config_->seqTable.Configured() && config_->NeedsSeqTable()) {
            std::unique_ptr<sqldb::Statement> st;
            try {
                st = std::make_unique<sqldb::Statement>(db, "Select " + Q(config_->seqTable.tableField) + ", " +
                                                                Q(config_->seqTable.seqField) + " from " +
                                                                Q(config_->seqTable.tableName));
            } catch (const std::exception& e) {
                throw CloudDataError("打开" + config_->seqTable.tableName + " 失败！" + e.what());
            }
            // Opened, the rows can still fail to come (a damaged page).
            try {
                while (st->Step()) ctx.seqs[LowerName(st->Text(0))] = st->Int(1);
            } catch (const std::exception& e) {
                throw CloudDataError(std::string("LoadSeqs失败：") + e.what());
            }
        }
        // A new identifier for the old value of an identifier column: the one
        // made before for that value (by this table or a child), else the
        // next of the table's sequence or of its largest value.
        auto newId = [&](RestoreNode& src, int col, const std::string& old) -> std::string {
            TDBTable& t = *src.table;
            const std::string table = src.item->tableName;
            int colNum = col;
            auto& index = pack.GetIndex(t, t.fieldNames[col], colNum);
            if (index.Count() == 0 && !pack.BuildIndex(t, colNum))
                throw CloudDataError("当前表" + table + "无数据，无法获取ID");
            std::string made = pack.GetMakedValue(t, index, old, colNum);
            if (!made.empty()) return made;
            int64_t next = 0;
            if (t.iptTypes[col] == TFieldIptType::FIFromSeqSet) {
                if (!ctx.seqTablesStarted.count(table)) {
                    ctx.seqTablesStarted.insert(table);
                    const int64_t rowsInPack = static_cast<int64_t>(t.rows.size());
                    // The pack's rows are reserved at once; the numbers are drawn from the cache.
                    if (auto it = ctx.seqs.find(table); it != ctx.seqs.end()) {
                        ExecSQL("update " + Q(config_->seqTable.tableName) + " SET " + Q(config_->seqTable.seqField) +
                                    " = ? where lower(" + Q(config_->seqTable.tableField) + ") = ?",
                                "更新Sequence到DB", {std::to_string(it->second + rowsInPack + 1), table});
                    } else {
                        ExecSQL(" insert into sqlite_sequence(name, seq) values (?, ?) ", table + "插入Sequence到DB",
                                {table, std::to_string(rowsInPack + 2)});
                        ctx.seqs[table] = 2;
                    }
                }
                next = ++ctx.seqs[table];
            } else {
                const std::string column = src.columns[col];
                auto it = ctx.maxIds.find(table + "." + column);
                if (it == ctx.maxIds.end()) {
                    int64_t max = 1;
                    try {
                        auto v = db.Scalar(" select max(" + Q(column) + ") from " + Q(table));
                        if (v && std::holds_alternative<int64_t>(*v)) max = std::get<int64_t>(*v);
                        else if (v && std::holds_alternative<std::string>(*v))
                            max = winsys::StrToInt64Def(std::get<std::string>(*v), 1);
                    } catch (const std::exception& e) {
                        throw CloudDataError("打开" + table + "失败：" + e.what());
                    }
                    it = ctx.maxIds.emplace(table + "." + column, max).first;
                }
                next = ++it->second;
            }
            made = std::to_string(next);
            pack.SetMakedValue(t, index, made, old, colNum);
            return made;
        };
        // The identifier column a column takes its value from: itself, or the
        // parent's column its parent field names, recursively.
        std::function<std::optional<std::pair<RestoreNode*, int>>(RestoreNode&, int)> idSource =
            [&](RestoreNode& node, int col) -> std::optional<std::pair<RestoreNode*, int>> {
            const TFieldIptType m = node.table->iptTypes[col];
            if (m == TFieldIptType::FIFromSeqSet || m == TFieldIptType::FIMaxTableID) return std::make_pair(&node, col);
            const TFieldConfig* fc = node.item->Field(LowerName(node.table->fieldNames[col]));
            if (!fc || fc->parentFieldName.empty() || !node.parent) return std::nullopt;
            TDBTable& pt = *node.parent->table;
            for (int c = 0; c < pt.fieldCount; ++c)
                if (LowerName(pt.fieldNames[c]) == fc->parentFieldName) return idSource(*node.parent, c);
            return std::nullopt;
        };
        // The company number columns the configuration does not renumber
        // itself, by table.
        std::map<const RestoreNode*, std::vector<int>> companyColumns;
        std::function<void(RestoreNode&)> findCompanyColumns = [&](RestoreNode& node) {
            for (int c = 0; c < node.table->fieldCount; ++c)
                if (winsys::SameText(node.columns[c], kCompanyIdColumn) && !idSource(node, c))
                    companyColumns[&node].push_back(c);
            for (auto& child : node.children) findCompanyColumns(*child);
        };
        findCompanyColumns(*root);
        const CompanyNumbers company = MatchCompany(db, nsrsbh_, companyColumns);
        auto cellValue = [&](RestoreNode& node, int r, int c) -> sqldb::Value {
            TDBTable& t = *node.table;
            const std::string& cell = t.rows[r]->values[c];
            if (auto src = idSource(node, c)) {
                try {
                    return newId(*src->first, src->second, cell);
                } catch (const std::exception& e) {
                    throw CloudDataError("表" + node.item->tableName + "获取ID失败:" + e.what());
                }
            }
            if (!company.inPack.empty() && cell == company.inPack && winsys::SameText(node.columns[c], kCompanyIdColumn))
                return company.here;
            switch (t.iptTypes[c]) {
                case TFieldIptType::FINone:
                case TFieldIptType::FIFixTime: {
                    if (cell == kNullCell) return sqldb::Null{};
                    const TFieldDataType type = t.fieldTypes[c];
                    if (type == TFieldDataType::fdtBoolean) return int64_t{cell == "1" || winsys::SameText(cell, "true")};
                    if (type == TFieldDataType::fdtDate || type == TFieldDataType::fdtDateTime) {
                        if (cell.empty()) return std::string();
                        if (t.iptTypes[c] == TFieldIptType::FIFixTime && type == TFieldDataType::fdtDateTime) return cell;
                        return RestoreDateTime(cell, type == TFieldDataType::fdtDateTime);
                    }
                    if (type == TFieldDataType::fdtTime) return cell;
                    // Binary cells are read back from their Base64 already.
                    if (IsBinaryType(type)) return cell;
                    return cell;
                }
                case TFieldIptType::FInsrsbh: return nsrsbh_;
                case TFieldIptType::FIBinaryData: return cell == kNullCell ? sqldb::Value{sqldb::Null{}} : sqldb::Value{cell};
                case TFieldIptType::FINsrID: return std::to_string(GetNsrID());
                case TFieldIptType::FINeedTran: throw CloudDataError("当前字段模式FINeedTran暂不支持！");
                default: return sqldb::Null{};
            }
        };
        // One savepoint: a restore that fails half-way leaves the table as it was.
        sqldb::Transaction tx(db);
        std::function<int(RestoreNode&)> restore = [&](RestoreNode& node) -> int {
            int rows = 0;
            for (auto& child : node.children) rows += restore(*child);
            TDBTable& t = *node.table;
            const std::string table = node.item->tableName;
            const BoundFilter& cond = node.restoreFilter.empty() ? node.filter : node.restoreFilter;
            const std::string del = "DELETE from " + Q(table) + (cond.empty() ? "" : " where " + cond.sql);
            CloudLogFmt("删除表%s SQL:%s", table, "DELETE from " + table + (cond.empty() ? "" : " where " + cond.text));
            auto bindOf = [&](const MacroValues& m) { return BindFilter(del, m, cond.values); };
            const auto first = bindOf(ctx.exportMacros), second = bindOf(ctx.restoreMacros);
            try {
                db.Exec(del, first);
                if (second != first) db.Exec(del, second);
            } catch (const std::exception& e) {
                throw CloudDataError("删除" + table + "数据[" + del + "]失败：" + e.what());
            }
            for (int c = 0; c < t.fieldCount; ++c)
                if (t.iptTypes[c] == TFieldIptType::FIFromSeqSet && !t.params.Has("RecCnt"))
                    throw CloudDataError("无法获取RecCnt参数");
            if (t.rows.empty()) {
                CloudLogFmt("表%s 数据为空，跳过恢复", table);
                return rows;
            }
            std::vector<int> cols;
            std::string names, marks;
            for (int c = 0; c < t.fieldCount; ++c) {
                if (t.iptTypes[c] == TFieldIptType::FIIgnore) continue;
                cols.push_back(c);
                names += (names.empty() ? "" : ",") + Q(node.columns[c]);
                marks += marks.empty() ? "?" : ",?";
            }
            const std::string insert = "INSERT INTO " + Q(table) + " (" + names + ") values (" + marks + ");";
            CloudLogFmt("插入表%s SQL:%s", table, insert);
            sqldb::Statement st(db, insert);
            int count = 0;
            for (int r = 0; r < static_cast<int>(t.rows.size()); ++r) {
                st.Reset();
                int pos = 1;
                for (int c : cols) st.Bind(pos++, cellValue(node, r, c));
                try {
                    st.Exec();
                } catch (const std::exception& e) {
                    throw CloudDataError("插入" + table + "数据出错:" + e.what());
                }
                ++count;
            }
            CloudLogFmt("表%s 插入:%d条数据", table, count);
            return rows + count;
        };
        const int rows = restore(*root);
        tx.Commit();
        return rows;
    } catch (const std::exception& e) {
        throw CloudDataError(std::string("恢复失败！") + e.what());
    }
}

int64_t TCloudDataMgnt::GetNsrID() {
    const auto& cfg = config_->nsrsbhSeqTable;
    if (nsrIdCache_ != 99999999 || !cfg.Complete()) return nsrIdCache_;
    try {
        auto& db = Db("请先SetDBConnection设置连接!");
        std::optional<sqldb::Value> found;
        try {
            found = db.Scalar("Select " + Q(cfg.seqField) + " from " + Q(cfg.tableName) + " where " + Q(cfg.nsrsbhField) +
                                  " = ?",
                              {nsrsbh_});
        } catch (const std::exception& e) {
            throw CloudDataError(cfg.tableName + "表打开失败：" + e.what());
        }
        int64_t id = 0;
        if (found && !std::holds_alternative<sqldb::Null>(*found)) {
            if (auto* i = std::get_if<int64_t>(&*found)) id = *i;
            else if (auto* t = std::get_if<std::string>(&*found)) id = winsys::StrToInt64Def(*t, 0);
        } else {
            auto max = db.Scalar("select max(" + Q(cfg.seqField) + ") from " + Q(cfg.tableName));
            id = (max && std::holds_alternative<int64_t>(*max)) ? std::get<int64_t>(*max) + 1 : 1;
            if (cfg.djxhField.empty())
                db.Exec("insert into " + Q(cfg.tableName) + " (" + Q(cfg.nsrsbhField) + ", " + Q(cfg.seqField) +
                            ") values (?, ?)",
                        {nsrsbh_, id});
            else
                db.Exec("insert into " + Q(cfg.tableName) + " (" + Q(cfg.nsrsbhField) + ", " + Q(cfg.djxhField) + ", " +
                            Q(cfg.seqField) + ") values (?, ?, ?)",
                        {nsrsbh_, djxh_, id});
        }
        nsrIdCache_ = id;
        return id;
    } catch (const std::exception& e) {
        throw CloudDataError(std::string("在获取纳税人ID时异常：") + e.what());
    }
}

void TCloudDataMgnt::DealConflict(TDirGroupData* group, bool keepLocal) {
    if (!group) throw CloudDataError("DealConflict pGrpFile不能为nil");
    bool all = !group->files.empty();
    for (auto* f : group->files) {
        if (f->conflict) {
            f->conflict = false;
            if (!keepLocal) {
                f->fileName = f->cloudFilePath;
                f->guid = f->cloudGuid;
                f->useCloud = true;
                const int rows = RestoreDatas(f->subSysCode, f->fileName);
                f->restored = true;
                CloudLogFmt("从云端[%s -> %s]复盖本地%d", f->cloudFolderPath, f->fileNameWithMonth, rows);
            }
        }
        all = all && f->restored;
    }
    group->allUseCloud = all;
}

}  // namespace cloud
