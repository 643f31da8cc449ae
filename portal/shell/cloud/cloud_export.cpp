// The backup export configuration (CloudConfig.xml) and the export run that
// turns pending changes into table data packs filed into archive groups.
// Filters are our configuration's SQL with the macros "@nsrsbh", "@kjny",
// "@kjyear", "@kjmonth" and "@nsrid" as bound parameters.
#include "portal/shell/cloud/cloud_export.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cstring>
#include <set>

#include "platform/cloudstore/cloud_log.h"
#include "contracts/portal/cloud_backup_exports.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/cloud/cloud_data_mgnt.h"
#include "portal/shell/cloud/cloud_filter.h"
#include "portal/shell/cloud/sql_pack_query.h"
#include "contracts/dkdj_schema/schema.h"

namespace cloud {
namespace {

using cloudstore::CloudLog;
using cloudstore::CloudLogFmt;
using cloudstore::CloudLogText;


std::string Attr(const pugi::xml_node& n, const char* name) { return winsys::Trim(n.attribute(name).as_string()); }
bool BoolAttr(const pugi::xml_node& n, const char* name) { return Attr(n, name) == "1"; }

// Names in the configuration must be our schema's: they go into SQL.
const dkdj_schema::Table& SchemaTable(const std::string& name) {
    const auto* t = dkdj_schema::FindTable(name);
    if (!t) throw CloudDataError("表" + name + "不在数据库定义中！");
    return *t;
}

void CheckColumn(const dkdj_schema::Table& t, const std::string& column) {
    if (column.empty()) return;
    for (auto& c : t.columns)
        if (winsys::SameText(c.name, column)) return;
    throw CloudDataError("表" + t.name + "没有字段" + column + "！");
}

void ReadFields(const pugi::xml_node& table, TTableItem& item) {
    const auto& schema = SchemaTable(item.tableName);
    for (auto f : table.child("Fields").children("Field")) {
        TFieldConfig fc;
        fc.name = LowerName(Attr(f, "FieldName"));
        if (fc.name.empty()) throw CloudDataError("XML配置有误，未找到FieldName!");
        CheckColumn(schema, fc.name);
        fc.parentFieldName = LowerName(Attr(f, "ParentFieldName"));
        if (item.parent) CheckColumn(SchemaTable(item.parent->tableName), fc.parentFieldName);
        const int ipt = winsys::StrToIntDef(Attr(f, "IptType"), 0);
        if (ipt < 0 || ipt > static_cast<int>(TFieldIptType::FIFixTime))
            throw CloudDataError("XML配置有误，字段" + fc.name + "的IptType不正确!");
        fc.iptType = static_cast<TFieldIptType>(ipt);
        fc.isKeyField = BoolAttr(f, "IsKeyField");
        fc.isGroup = BoolAttr(f, "IsGroup");
        fc.isLinkField = BoolAttr(f, "IsLinkField");
        item.fields[fc.name] = fc;
    }
}

template <class F>
std::string JoinFields(const TTableItem& item, F pick) {
    std::string out;
    for (auto& [name, f] : item.fields) {
        std::string part = pick(f);
        if (part.empty()) continue;
        if (!out.empty()) out += ",";
        out += part;
    }
    return out;
}

}  // namespace

const TFieldConfig* TTableItem::Field(const std::string& lowerName) const {
    auto it = fields.find(lowerName);
    return it == fields.end() ? nullptr : &it->second;
}

const TTableItem* TTableItem::SubTable(const std::string& lowerName) const {
    for (auto& s : subTables)
        if (s->tableName == lowerName) return s.get();
    return nullptr;
}

std::string TTableItem::KeyField() const {
    return JoinFields(*this, [](const TFieldConfig& f) { return f.isKeyField ? f.name : std::string(); });
}
std::string TTableItem::LinkField() const {
    return JoinFields(*this,
                      [](const TFieldConfig& f) { return f.isLinkField ? f.parentFieldName + "=" + f.name : std::string(); });
}
std::string TTableItem::GroupField() const {
    return JoinFields(*this,
                      [](const TFieldConfig& f) { return f.isGroup ? f.parentFieldName + "=" + f.name : std::string(); });
}

bool TTableItem::HasIptType(TFieldIptType t) const {
    for (auto& [n, f] : fields)
        if (f.iptType == t) return true;
    for (auto& s : subTables)
        if (s->HasIptType(t)) return true;
    return false;
}

const TTableItem* TCloudExportConfig::FindTable(const std::string& lowerName) const {
    for (auto& t : tables)
        if (t->tableName == lowerName) return t.get();
    return nullptr;
}

bool TCloudExportConfig::NeedsSeqTable() const {
    for (auto& t : tables)
        if (t->HasIptType(TFieldIptType::FIFromSeqSet)) return true;
    return false;
}

std::unique_ptr<TCloudExportConfig> ParseExportConfig(const std::string& xmlText) {
    pugi::xml_document doc;
    doc.load_buffer(xmlText.data(), xmlText.size());
    auto root = doc.document_element();
    if (!root) throw CloudDataError("未找到ＸＭＬ根结点！");
    auto cfg = std::make_unique<TCloudExportConfig>();
    cfg->exportPath = Attr(root, "ExportPath");
    cfg->connectName = Attr(root, "ConnectName");
    cfg->makeDataDll = Attr(root, "MakeDataDll");
    if (auto v = Attr(root, "MakeDataFun"); !v.empty()) cfg->makeDataFun = v;
    if (auto v = Attr(root, "GetDataInfoFun"); !v.empty()) cfg->getDataInfoFun = v;
    if (auto v = Attr(root, "OnDealEvent"); !v.empty()) cfg->onDealEvent = v;
    cfg->monthAmount = winsys::StrToIntDef(Attr(root, "MonthAmount"), 10);
    if (cfg->monthAmount < 1) cfg->monthAmount = 10;
    cfg->backupEnable = Attr(root, "BackupEnable") != "0";
    if (auto s = root.child("SeqTable")) {
        cfg->seqTable = {Attr(s, "TableName"), Attr(s, "TableField"), Attr(s, "SeqField")};
        if (winsys::SameText(cfg->seqTable.tableName, "sqlite_sequence")) {
            // SQLite's own sequences: (name, seq).
            if (!winsys::SameText(cfg->seqTable.tableField, "name") || !winsys::SameText(cfg->seqTable.seqField, "seq"))
                throw CloudDataError("SeqTable配置有误：sqlite_sequence的字段是name和seq");
        } else if (!cfg->seqTable.tableName.empty()) {
            const auto& t = SchemaTable(cfg->seqTable.tableName);
            CheckColumn(t, cfg->seqTable.tableField);
            CheckColumn(t, cfg->seqTable.seqField);
        }
    }
    if (auto s = root.child("NsrsbhSeqTable")) {
        cfg->nsrsbhSeqTable = {Attr(s, "TableName"), Attr(s, "NsrsbhField"), Attr(s, "SeqField"), Attr(s, "djxhField")};
        if (!cfg->nsrsbhSeqTable.tableName.empty()) {
            const auto& t = SchemaTable(cfg->nsrsbhSeqTable.tableName);
            CheckColumn(t, cfg->nsrsbhSeqTable.nsrsbhField);
            CheckColumn(t, cfg->nsrsbhSeqTable.seqField);
            CheckColumn(t, cfg->nsrsbhSeqTable.djxhField);
        }
    }
    if (auto exp = root.child("ExportConfig")) {
        cfg->packFileName = LowerName(Attr(exp, "PackFileName"));
        if (cfg->packFileName.empty()) throw CloudDataError("PackFileName未配置，不能为空！");
        for (auto t : exp.children("Table")) {
            auto item = std::make_unique<TTableItem>();
            item->tableName = LowerName(Attr(t, "TableName"));
            if (item->tableName.empty()) throw CloudDataError("XML配置有误，未找到TableName!");
            ReadFields(t, *item);
            for (auto r : t.child("DataExpRule").children("Rule")) {
                TDataExpRule rule{LowerName(Attr(r, "BusinessMonth")), LowerName(Attr(r, "PackName")),
                                  LowerName(Attr(r, "subGroupName")), Attr(r, "Filter"), Attr(r, "RestoreFilter")};
                if (rule.packName.empty()) rule.packName = cfg->packFileName;
                const std::string key = rule.packName + "_" + rule.subGroupName + "_" + rule.businessMonth;
                if (item->rules.count(key))
                    throw CloudDataError("规则配置中出现重复：sPackName=" + rule.packName +
                                         ";sSubGroupName=" + rule.subGroupName);
                item->rules[key] = rule;
            }
            for (auto s : t.child("SubTables").children("SubTable")) {
                auto sub = std::make_unique<TTableItem>();
                sub->tableName = LowerName(Attr(s, "TableName"));
                if (sub->tableName.empty()) continue;
                sub->parent = item.get();
                ReadFields(s, *sub);
                item->subTables.push_back(std::move(sub));
            }
            cfg->tables.push_back(std::move(item));
        }
    }
    int position = 0;
    for (auto s : root.child("UnionConfig").children("SubSys")) {
        ++position;
        const std::string code = Attr(s, "SubCode");
        if (code.empty()) {
            CloudLogFmt("UnionConfig配置有问题！第%d项", position);
            continue;
        }
        std::string pack = LowerName(Attr(s, "PackFileName"));
        if (pack.empty()) pack = cfg->packFileName;
        if (cfg->unionConfig.count(code))
            CloudLogFmt("UnionConfig配置有问题,发现了重复的配置！%s %s", code, pack);
        cfg->unionConfig[code] = pack;
    }
    return cfg;
}

std::unique_ptr<TCloudExportConfig> LoadExportConfig(const std::string& fileName) {
    try {
        std::string bytes;
        if (!std::filesystem::exists(fileName) || !winsys::ReadFileBytes(fileName, bytes))
            throw CloudDataError("文件" + fileName + " 不存在！");
        return ParseExportConfig(bytes);
    } catch (const std::exception& e) {
        throw CloudDataError(std::string("TCloudDataMgnt,读配置异常：") + e.what());
    }
}

std::string BusinessMonthKind(const std::string& month) {
    if (IsUnset(month) || month == "full") return {};
    if (month.size() == 6) return "kjny";
    if (month.size() == 4) return "kjyear";
    throw CloudDataError("不被支持的BusinessMonth=" + month);
}

std::string BusinessYearOf(const std::string& month) {
    int64_t year = 0;
    if (month.size() == 6 && winsys::TryStrToInt64(month.substr(0, 4), year) && year > 1000) {
        int64_t m = 0;
        if (!winsys::TryStrToInt64(month.substr(4, 2), m)) return {};
        return std::to_string(m == 12 ? year : year - 1);
    }
    if (month.size() == 4 && winsys::TryStrToInt64(month, year) && year > 1000) return month;
    return {};
}

std::vector<std::string> MonthsOfBusinessYear(const std::string& year) {
    int64_t y = 0;
    if (!winsys::TryStrToInt64(year, y)) return {year};
    std::vector<std::string> out{year + "12"};
    char b[16];
    for (int m = 1; m <= 11; ++m) {
        std::snprintf(b, sizeof b, "%04d%02d", static_cast<int>(y + 1), m);
        out.push_back(b);
    }
    return out;
}

// ---- the manager's configuration and export run -----------------------------

void TCloudDataMgnt::LoadConfig(const std::string& fileName) {
    config_ = LoadExportConfig(fileName);
    links_.clear();
    for (auto& [code, pack] : config_->unionConfig) links_[code] = nullptr;
}

void TCloudDataMgnt::LoadEmptyConfig() {
    config_ = std::make_unique<TCloudExportConfig>();
    links_.clear();
}

bool TCloudDataMgnt::LinkSubSystem(const std::string& code, TCloudDataMgnt* manager) {
    auto it = links_.find(code);
    if (it == links_.end()) return false;
    if (!manager) CloudLogFmt("关联%s时，发现aCloudDataMgnt=Nil！", code);
    else if (it->second && it->second != manager) CloudLogFmt("关联%s时，发现已存在关联！", code);
    it->second = manager;
    return true;
}

void TCloudDataMgnt::ClearLinks() {
    for (auto& [code, m] : links_) m = nullptr;
}

TCloudDataMgnt* TCloudDataMgnt::FindLinkedManager(const std::string& code) const {
    for (const auto& [linked, m] : links_)
        if (winsys::SameText(linked, code)) return m;
    return nullptr;
}

namespace {

// Macro values of one export step: taxpayer number, month, its year and its
// month of year; the taxpayer ID is asked for only when a filter uses it.
std::vector<std::string> ExportMacros(const std::string& nsrsbh, const std::string& month) {
    std::vector<std::string> v{nsrsbh, month};
    v.push_back(month.size() >= 4 ? month.substr(0, 4) : std::string());
    v.push_back(month.size() >= 6 ? month.substr(4, 2) : std::string());
    return v;
}

std::string Today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[16];
    std::strftime(b, sizeof b, "%Y-%m-%d", &tm);
    return b;
}

}  // namespace

int TCloudDataMgnt::ExportDatas(const MonthList& months, bool givenMonths, int progressRange, int progressStart,
                                const std::string& packName) {
    if (!BackupEnable()) return 0;
    try {
        ClearFileList();
        GetTempFolder();
        auto& db = Db("请先SetDBConnection设置连接!");
        if (config_->NeedsSeqTable()) {
            if (!config_->seqTable.Configured()) throw CloudDataError("缺少SeqTable配置！数据中需要生成ID值！");
            try {
                db.Scalar(" Select count(*) from " + sqldb::QuoteIdentifier(config_->seqTable.tableName));
            } catch (const std::exception&) {
                throw CloudDataError("打开" + config_->seqTable.tableName + " 失败！");
            }
        }
        const std::string pack = IsUnset(packName) ? config_->packFileName : LowerName(packName);
        MonthList list;
        if (givenMonths) {
            list = months;
        } else {
            try {
                list = PendingMonths(months, packName);
            } catch (const std::exception& e) {
                throw CloudDataError(std::string("Open QOXDataRecord失败:") + e.what());
            }
        }
        // Months of linked sub-systems join when this is the main pack.
        auto inYearRelation = [&](const std::string& code) {
            return (code == "56" || code == "67") && subSysCode_ == "99";
        };
        if (pack == config_->packFileName) {
            std::vector<std::string> collected;
            bool anyYear = false;
            for (auto& [code, m] : links_)
                if (m && inYearRelation(code)) anyYear = true;
            for (auto& [code, m] : links_) {
                if (!m || inYearRelation(code) != anyYear) continue;
                MonthList theirs;
                try {
                    theirs = m->PendingMonths({}, {});
                } catch (const std::exception& e) {
                    throw CloudDataError(std::string(anyYear ? "IsNeedTranKJNY Open QOXDataRecord失败:"
                                                             : "GetSubSysModifys Open QOXDataRecord失败:") +
                                         e.what());
                }
                for (auto& mo : theirs) {
                    std::string v = anyYear ? BusinessYearOf(mo) : mo;
                    if (anyYear && v.empty()) continue;
                    collected.push_back(v);
                }
            }
            for (auto& v : collected) {
                const bool given = std::find(months.begin(), months.end(), v) != months.end();
                if ((months.empty() || given) && std::find(list.begin(), list.end(), v) == list.end())
                    list.push_back(v);
            }
        }
        if (progressRange > 0) Progress("正在准备数据.", progressStart);
        const int steps = std::max<int>(1, static_cast<int>(list.size() * config_->tables.size()));
        int step = 0;
        for (auto& rawMonth : list) {
            const std::string month = (IsUnset(rawMonth) || rawMonth == "full") ? std::string() : rawMonth;
            const std::string kind = BusinessMonthKind(month);
            for (auto& item : config_->tables) {
                if (progressRange > 0)
                    Progress("正在准备数据...",
                             progressStart + static_cast<int>(static_cast<double>(step) / steps * progressRange));
                ++step;
                for (auto& [key, rule] : item->rules) {
                    if (rule.packName != pack || rule.businessMonth != kind) continue;
                    MacroValues macros = ExportMacros(nsrsbh_, month);
                    // Finding the taxpayer ID may register the taxpayer in
                    // the ID table: only a rule whose filters use it asks.
                    if (FilterUsesMacro(rule.filter, "@nsrid") || FilterUsesMacro(rule.restoreFilter, "@nsrid"))
                        macros.push_back(std::to_string(GetNsrID()));
                    if (!ExportOneData(month, *item, macros, pack, rule))
                        throw CloudDataError("处理表" + item->tableName + "失败！");
                    CloudLogFmt("处理%s成功", item->tableName);
                }
            }
        }
        DeleteModifyRecords(months, packName);
        if (pack == config_->packFileName) {
            for (auto& [code, m] : links_) {
                if (!m) continue;
                if (!inYearRelation(code)) {
                    m->ExportDatas(months, givenMonths, 0, 0, m->config_->packFileName);
                    TakeOverFiles(*m, false);
                } else if (!list.empty()) {
                    MonthList expanded;
                    for (auto& v : list) {
                        if (v.size() == 4) {
                            for (auto& mo : MonthsOfBusinessYear(v)) expanded.push_back(mo);
                        } else {
                            expanded.push_back(v);
                        }
                    }
                    m->ExportDatas(expanded, true, 0, 0, m->config_->packFileName);
                    TakeOverFiles(*m, true);
                }
            }
        }
        return static_cast<int>(fileList_.size());
    } catch (const std::exception& e) {
        CloudLogFmt("处理数据异常：%s", e.what());
        throw CloudDataError(std::string("处理数据异常：") + e.what());
    }
}

void TCloudDataMgnt::TakeOverFiles(TCloudDataMgnt& linked, bool byYear) {
    for (auto* f : linked.fileList_) {
        TQoxFileInfo copy = *f;
        copy.businessYear = byYear ? BusinessYearOf(copy.businessMonth) : std::string();
        copy.MakeNames(ExportFolder());
        AddFileToGroup(copy, true);
    }
}

bool TCloudDataMgnt::ExportOneData(const std::string& month, const TTableItem& item,
                                   const std::vector<std::string>& macros, const std::string& packName,
                                   const TDataExpRule& rule) {
    const std::string& table = item.tableName;
    try {
        if (djxh_.empty()) throw CloudDataError("表" + table + "传入的RegID不能为空");
        const std::string filter = IsUnset(rule.filter) ? std::string() : rule.filter;
        const std::string restoreFilter = IsUnset(rule.restoreFilter) ? std::string() : rule.restoreFilter;
        TQoxFileInfo f;
        f.guid = NewGUIDString();
        f.areaCode = areaCode_;
        f.softType = softType_;
        f.nsrsbh = nsrsbh_;
        f.djxh = djxh_;
        f.subSysCode = subSysCode_;
        f.packName = IsUnset(packName) ? "qoxdata" : LowerName(packName);
        f.subGroupName = IsUnset(rule.subGroupName) ? "all" : LowerName(rule.subGroupName);
        f.businessMonth = IsUnset(month) ? "full" : LowerName(month);
        f.tableName = LowerName(table);
        f.MakeNames(ExportFolder());
        f.fileName = NewTempPackFile();
        if (!config_->FindTable(table)) throw CloudDataError(subSysCode_ + " 表" + table + "未配置！");

        auto pack = CreatePack();
        auto& db = Db("请先SetDBConnection设置连接!");
        std::unique_ptr<SqlPackQuery> query;
        const std::string sql =
            "Select * from " + sqldb::QuoteIdentifier(table) + (filter.empty() ? "" : " where " + filter);
        try {
            query = std::make_unique<SqlPackQuery>(db, sql, BindFilter(sql, macros, {}), DeclaredTypes(table));
        } catch (const std::exception& e) {
            throw CloudDataError("打开[" + table + "]失败：" + e.what());
        }
        std::vector<std::string> otherParam;
        for (auto& v : macros) otherParam.push_back(XmlEscape(v));
        pack->SetPackParam("Guid", f.guid);
        pack->SetPackParam("nsrsbh", macros.empty() ? std::string() : macros[0]);
        pack->SetPackParam("djxh", djxh_);
        pack->SetPackParam("Datetime", Today());
        pack->SetPackParam("Ver", "1");
        pack->SetPackParam("SeqCfg", config_->seqTable.tableName);
        pack->SetPackParam("SeqCfgTbl", config_->seqTable.tableField);
        pack->SetPackParam("SeqCfgSeq", config_->seqTable.seqField);
        pack->SetPackParam("NsrsbhSeqTable", config_->nsrsbhSeqTable.PackText());
        pack->SetPackParam("OtherParam", JoinMacroText(otherParam));

        const int n = pack->AppendTable(table, *query);
        if (n < 0) throw CloudDataError("AppendTable失败!");
        for (auto& [name, fc] : item.fields)
            if (fc.iptType != TFieldIptType::FINone) pack->SetFieldIptType(n, name, fc.iptType);
        pack->AppendTableData(n, *query);
        pack->SetTableParam(n, "RecCnt", std::to_string(query->RecordCount()));
        pack->SetTableParam(n, "ExportMode", month.empty() ? "1" : "2");
        pack->SetTableParam(n, "Date", month);
        pack->SetTableParam(n, "ParentTable", "");
        pack->SetTableParam(n, "KeyField", item.KeyField());
        pack->SetTableParam(n, "LinkField", item.LinkField());
        pack->SetTableParam(n, "GroupField", item.GroupField());
        pack->SetTableParam(n, "Filter", filter);
        pack->SetTableParam(n, "RFilter", restoreFilter);

        std::string done;
        ExportSubTabels(*pack, item, macros, BoundFilter{filter, filter, {}},
                        BoundFilter{restoreFilter, restoreFilter, {}}, done);
        if (!pack->SaveToFile(f.fileName)) throw CloudDataError("保存文件" + f.fileName + "出错!");
        AddFileToGroup(f, true);
        return true;
    } catch (const std::exception& e) {
        throw CloudDataError("ExportOneData[" + table + "]异常：" + e.what());
    }
}

void TCloudDataMgnt::ExportSubTabels(TDataPackJSON& pack, const TTableItem& item, const MacroValues& macros,
                                     const BoundFilter& filter, const BoundFilter& restoreFilter, std::string& done) {
    CloudLogFmt("%s的子表个数  %d", item.tableName, static_cast<int>(item.subTables.size()));
    try {
        for (auto& sub : item.subTables) {
            TDBTable* parentTable = pack.FindTable(item.tableName);
            if (!parentTable) throw CloudDataError("未找到表:" + item.tableName);
            const SubFilters sf = MakeSubFilters(pack, *parentTable, *sub, filter, restoreFilter);
            // Values of the parent's group condition are bound, not pasted.
            const std::string sql = "Select * from " + sqldb::QuoteIdentifier(sub->tableName) + " where " + sf.filter.sql;
            // The statement as the pack's filter text shows it (value lists quoted).
            const std::string shown = "Select * from " + sub->tableName + " where " + sf.filter.text;
            CloudLogFmt("子表%s  %s", sub->tableName, shown);
            std::unique_ptr<SqlPackQuery> query;
            try {
                query = std::make_unique<SqlPackQuery>(*db_, sql, BindFilter(sql, macros, sf.filter.values),
                                                       DeclaredTypes(sub->tableName));
            } catch (const std::exception& e) {
                throw CloudDataError(std::string("ExportSubTabels失败：") + e.what() + " SQL:" + shown);
            }
            CloudLogFmt("子表%s rcnt = %d", sub->tableName, query->RecordCount());
            const int n = pack.AppendTable(sub->tableName, *query);
            if (n < 0) throw CloudDataError("ExportSubTabels AppendTable失败!");
            for (auto& [name, fc] : sub->fields)
                if (fc.iptType != TFieldIptType::FINone) pack.SetFieldIptType(n, name, fc.iptType);
            pack.AppendTableData(n, *query);
            pack.SetTableParam(n, "RecCnt", std::to_string(query->RecordCount()));
            pack.SetTableParam(n, "ExportMode", pack.GetTable(0).params.Get("ExportMode"));
            pack.SetTableParam(n, "Date", pack.GetTable(0).params.Get("Date"));
            pack.SetTableParam(n, "ParentTable", item.tableName);
            pack.SetTableParam(n, "KeyField", sub->KeyField());
            pack.SetTableParam(n, "LinkField", sub->LinkField());
            pack.SetTableParam(n, "GroupField", sub->GroupField());
            pack.SetTableParam(n, "Filter", sf.filter.text);
            pack.SetTableParam(n, "RFilter", sf.restoreFilter.text);
            pack.SetTableParam(n, "PFilter", filter.text);
            pack.SetTableParam(n, "PRFilter", restoreFilter.text);
            done += sub->tableName + "(" + std::to_string(query->RecordCount()) + ") ";
            ExportSubTabels(pack, *sub, macros, sf.filter, sf.restoreFilter, done);
        }
    } catch (const std::exception& e) {
        CloudLogFmt("ExportSubTabels异常：当前表：%s 错误信息：%s", done, e.what());
        throw CloudDataError("ExportSubTabels异常：当前表：" + done + " 错误信息：" + e.what());
    }
}

// ---- the sub-application's data library ------------------------------------

namespace {

// The event function: (event code, the values, the highest value index, text).
using TOnDealEventProc = bool (*)(int32_t event, const char* const* values, int32_t high, const char* text);

// A loaded library, freed when the call is over.
struct LoadedLibrary {
    winsys::ModuleHandle handle = nullptr;
    ~LoadedLibrary() {
        if (handle) winsys::FreeModule(handle);
    }
};

// The function of the configured library, or the failure the runs raise.
void* RequireFunction(const std::string& file, const std::string& function, LoadedLibrary& lib) {
    if (file.empty()) throw CloudDataError("MakeDataDll未配置或找不到此DLL!");
    lib.handle = winsys::LoadModule(file);
    if (!lib.handle) throw CloudDataError("无法加载DLL：" + file);
    void* fn = winsys::GetExport(lib.handle, function.c_str());
    if (!fn) throw CloudDataError("DLL：" + file + " 中未找到函数：" + function);
    return fn;
}

}  // namespace

std::string TCloudDataMgnt::ResolveLibrary() const {
    // Only a library of the installation is loaded: a relative name below
    // the sub-application's folder that resolves inside the installation.
    const std::string& name = config_->makeDataDll;
    if (name.empty()) return {};
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '\\', '/');
    if (stored.front() == '/' || (stored.size() > 1 && stored[1] == ':') || stored.find("..") != std::string::npos) {
        CloudLogText("MakeDataDll不在安装目录中：" + name);
        return {};
    }
    const std::string file = winsys::FindModuleFile(winsys::JoinPath(baseFolder_, stored));
    if (file.empty()) return {};
    if (!winsys::IsPathInside(winsys::InstallRoot(), file) || !winsys::IsPathInside(baseFolder_, file)) {
        CloudLogText("MakeDataDll不在安装目录中：" + name);
        return {};
    }
    return file;
}

bool TCloudDataMgnt::MakeData(const MonthList& months) {
    if (!BackupEnable()) return false;
    LoadedLibrary lib;
    auto fn = reinterpret_cast<portal::TInitQoxCloudBackupProc>(
        RequireFunction(ResolveLibrary(), config_->makeDataFun, lib));
    bool ok = true;
    for (size_t i = 0; i < months.size(); ++i) {
        const std::string& m = months[i];
        if (progress_)
            Progress(m == "full" ? "当前数据[基础]" : "当前数据[" + m + "]",
                     static_cast<int>(static_cast<double>(i + 1) / months.size() * 100));
        if (!ok) continue;
        ok = fn(reinterpret_cast<intptr_t>(djxh_.c_str()), reinterpret_cast<intptr_t>(nsrsbh_.c_str()),
                reinterpret_cast<intptr_t>(m.c_str()), reinterpret_cast<intptr_t>(m.c_str()));
    }
    return ok;
}

bool TCloudDataMgnt::GetDataBusinessMonths(int count, MonthList& list) {
    list.clear();
    if (!BackupEnable()) return false;
    if (count < 1) count = config_->monthAmount;
    LoadedLibrary lib;
    auto fn = reinterpret_cast<portal::TGetDataBusinessMonthsProc>(
        RequireFunction(ResolveLibrary(), config_->getDataInfoFun, lib));
    std::string buffer(portal::kDataBusinessMonthsBufferSize, '\0');
    char* p = buffer.data();
    if (!fn(reinterpret_cast<intptr_t>(djxh_.c_str()), reinterpret_cast<intptr_t>(nsrsbh_.c_str()), count, &p))
        return false;
    buffer.resize(std::strlen(buffer.c_str()));
    for (auto& m : winsys::Split(buffer, ',', false)) {
        std::string v = winsys::Trim(m);
        if (!v.empty()) list.push_back(v);
    }
    return true;
}

bool TCloudDataMgnt::CallOnDealEvent(int event, const std::vector<std::string>& values, const std::string& text) {
    const std::string file = ResolveLibrary();
    if (file.empty()) {
        CloudLogFmt("%s OnDealEvent未配置或找不到此DLL %s!", subSysCode_, config_->makeDataDll);
        return false;
    }
    LoadedLibrary lib;
    lib.handle = winsys::LoadModule(file);
    if (!lib.handle) {
        CloudLogFmt("无法加载DLL：%s", file);
        return false;
    }
    auto fn = winsys::GetExportAs<TOnDealEventProc>(lib.handle, config_->onDealEvent.c_str());
    if (!fn) {
        CloudLogFmt("DLL：%s 中未找到函数：%s", file, config_->onDealEvent);
        return false;
    }
    CloudLogFmt("DLL：%s 中找到函数：%s 开始执行", file, config_->onDealEvent);
    std::vector<const char*> ptrs;
    for (auto& v : values) ptrs.push_back(v.c_str());
    fn(event, ptrs.data(), static_cast<int32_t>(values.size()) - 1, text.c_str());
    CloudLogFmt("DLL：%s 中找到函数：%s 执行结束", file, config_->onDealEvent);
    return true;
}

}  // namespace cloud
