// Table data packs: the in-memory tables, their indexes, the JSON file and
// the timing lines every save and load leaves in the cloud data log.
#include "portal/shell/cloud/data_pack.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/cloudstore/cloud_log.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"

namespace cloud {
namespace {

using Json = nlohmann::json;
using cloudstore::CloudLog;
using cloudstore::CloudLogFmt;

int64_t Tick() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Format(std::string_view format, const std::vector<cloudstore::LogArg>& args) {
    return cloudstore::FormatLogMessage(format, args);
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string DateText(const DateTimeValue& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

std::string TimeText(const DateTimeValue& d) { return Two(d.hour) + ":" + Two(d.minute) + ":" + Two(d.second); }

// A member's value as text: strings as they stand, anything else as JSON.
std::string AsText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

int AsInt(const Json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        try {
            return std::stoi(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    throw PackError("TableInfo数值无效：" + AsText(v));
}

bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    try {
        out = std::stoi(s);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// An SQL literal of the value, an apostrophe inside doubled.
std::string QuoteValue(std::string_view v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

void FreeRowOf(TDBTable& t) {
    while (!t.rows.empty()) {
        try {
            t.rows.pop_back();
        } catch (const std::exception& e) {
            CloudLogFmt("FreeRow出错：%s", e.what());
        }
    }
}

}  // namespace

bool IsBinaryType(TFieldDataType t) {
    return t == TFieldDataType::fdtBlob || t == TFieldDataType::fdtMemo || t == TFieldDataType::fdtImage;
}

void ParamList::Set(std::string_view name, std::string value) {
    for (auto& [n, v] : items_)
        if (n == name) {
            v = std::move(value);
            return;
        }
    items_.emplace_back(std::string(name), std::move(value));
}

std::string ParamList::Get(std::string_view name) const {
    for (auto& [n, v] : items_)
        if (n == name) return v;
    return {};
}

bool ParamList::Has(std::string_view name) const {
    for (auto& [n, v] : items_)
        if (n == name) return true;
    return false;
}

std::string XmlEscape(std::string_view text) { return winsys::XmlEscaped(text); }

std::string NewGUIDString() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw PackError("无法生成GUID");
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char s[40];
    std::snprintf(s, sizeof s, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return s;
}

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::string Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return {};
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    // The block decoder counts the "=" padding as zero bytes.
    size_t len = static_cast<size_t>(n);
    if (text.back() == '=') --len;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --len;
    out.resize(len);
    return out;
}

std::unique_ptr<TDataPackJSON> CreatePack() { return std::make_unique<TDataPackJSON>(); }

TDataPackJSON::~TDataPackJSON() {
    try {
        Clear();
    } catch (...) {
    }
}

void TDataPackJSON::AddTiming(std::string line) { timing_ += line + "\r\n"; }

void TDataPackJSON::Clear() {
    packParams_.Clear();
    stream_.clear();
    timing_.clear();
    while (!tables_.empty()) {
        try {
            FreeRowOf(*tables_.back());
            tables_.pop_back();
        } catch (const std::exception& e) {
            CloudLogFmt("FreeTable出错：%s", e.what());
            tables_.pop_back();
        }
    }
}

int TDataPackJSON::NewTable(int fieldCount) {
    if (fieldCount < 0) throw PackError("字段数不能为负");
    auto t = std::make_unique<TDBTable>();
    t->fieldCount = fieldCount;
    t->fieldNames.assign(fieldCount, {});
    t->fieldTypes.assign(fieldCount, TFieldDataType::fdtUnknown);
    t->iptTypes.assign(fieldCount, TFieldIptType::FINone);
    tables_.push_back(std::move(t));
    return static_cast<int>(tables_.size()) - 1;
}

TDBTable& TDataPackJSON::GetTable(int tableNumber) {
    if (tableNumber < 0 || tableNumber >= TableCount()) {
        std::string msg = Format("传入的TblIdx=%d；不合法！", {tableNumber});
        cloudstore::CloudLogText(msg);
        throw PackError(msg);
    }
    return *tables_[tableNumber];
}

TDBTable* TDataPackJSON::FindTable(std::string_view name) {
    for (auto& t : tables_)
        if (t->name == name) return t.get();
    return nullptr;
}

TDataRows& TDataPackJSON::NewRow(TDBTable& table) {
    auto r = std::make_unique<TDataRows>();
    r->values.assign(table.fieldCount, {});
    r->MadeValues.assign(table.fieldCount, {});
    table.rows.push_back(std::move(r));
    return *table.rows.back();
}

TDataRows& TDataPackJSON::GetRow(TDBTable* table, int rowNumber) {
    if (!table) throw PackError("GetRow pTheTable不能为Nil");
    if (rowNumber < 0 || rowNumber >= static_cast<int>(table->rows.size()))
        throw PackError("GetRow越界，当前TB:" + table->name);
    return *table->rows[rowNumber];
}

int TDataPackJSON::GetRowCount(const TDBTable* table) const {
    if (!table) throw PackError("GetRowCount pTheTable不能为Nil");
    return static_cast<int>(table->rows.size());
}

const std::vector<std::string>& TDataPackJSON::GetRowData(TDBTable& table, int rowNumber) {
    if (rowNumber < 0 || rowNumber >= static_cast<int>(table.rows.size()))
        throw PackError("GetRowData下标越界!" + std::to_string(rowNumber));
    return table.rows[rowNumber]->values;
}

bool TDataPackJSON::HasIptType(const TDBTable& table, TFieldIptType mode) const {
    return std::find(table.iptTypes.begin(), table.iptTypes.end(), mode) != table.iptTypes.end();
}

int TDataPackJSON::GetTableParamInt(const TDBTable& table, std::string_view name, int defaultValue) const {
    int v = 0;
    return ParseInt(table.params.Get(name), v) ? v : defaultValue;
}

namespace {
cloudstore::TStrOrderList& IndexOf(TDBTable& table, int columnNumber) {
    std::string key = table.fieldNames[columnNumber] + "=" + std::to_string(columnNumber);
    for (auto& [k, list] : table.indexes)
        if (k == key) return *list;
    table.indexes.emplace_back(key, std::make_unique<cloudstore::TStrOrderList>());
    return *table.indexes.back().second;
}
}  // namespace

cloudstore::TStrOrderList& TDataPackJSON::GetIndex(TDBTable& table, std::string_view columnName, int& columnNumber) {
    for (int i = 0; i < table.fieldCount; ++i)
        if (table.fieldNames[i] == columnName) {
            columnNumber = i;
            return IndexOf(table, i);
        }
    throw PackError("未找到字段" + std::string(columnName));
}

bool TDataPackJSON::BuildIndex(TDBTable& table, int columnNumber) {
    try {
        if (columnNumber < 0 || columnNumber >= table.fieldCount)
            throw PackError("字段序号越界" + std::to_string(columnNumber));
        auto& list = IndexOf(table, columnNumber);
        list.Clear();
        for (size_t r = 0; r < table.rows.size(); ++r) {
            // The row number is the datum; the list only carries it.
            if (!list.Add(table.rows[r]->values[columnNumber], reinterpret_cast<void*>(r)))
                throw PackError("表" + table.name + "的字段" + table.fieldNames[columnNumber] + "有数据重复！");
        }
        return list.Count() > 0;
    } catch (const std::exception& e) {
        throw PackError(std::string("BuildIndex异常：") + e.what());
    }
}

namespace {
TDataRows& RowOfKey(TDBTable& table, cloudstore::TStrOrderList& index, std::string_view key) {
    auto* node = index.FindNode(key);
    if (!node) throw PackError("表" + table.name + "当前值" + std::string(key) + "在未找到!");
    auto r = reinterpret_cast<size_t>(node->data);
    if (r >= table.rows.size()) throw PackError("表" + table.name + "当前值" + std::string(key) + "在未找到!");
    return *table.rows[r];
}
}  // namespace

std::string TDataPackJSON::GetMakedValue(TDBTable& table, cloudstore::TStrOrderList& index, std::string_view key,
                                    int columnNumber) {
    auto& row = RowOfKey(table, index, key);
    if (columnNumber < 0 || columnNumber >= table.fieldCount)
        throw PackError(Format("GetMakedValue异常iFldIdx=%d/%d", {columnNumber, table.fieldCount}));
    return row.MadeValues[columnNumber];
}

void TDataPackJSON::SetMakedValue(TDBTable& table, cloudstore::TStrOrderList& index, const std::string& value,
                             std::string_view key, int columnNumber) {
    auto& row = RowOfKey(table, index, key);
    if (columnNumber < 0 || columnNumber >= table.fieldCount)
        throw PackError(Format("SetMakedValue异常iFldIdx=%d/%d", {columnNumber, table.fieldCount}));
    row.MadeValues[columnNumber] = value;
}

std::string TDataPackJSON::BuildGroupFilter(std::string_view tableName, const std::vector<std::string>& arrMainGroup,
                                       const std::vector<std::string>& arrSubTBGroup) {
    auto* t = FindTable(tableName);
    if (!t) throw PackError("传入的[" + std::string(tableName) + "]不存在！");
    if (arrMainGroup.size() != arrSubTBGroup.size())
        throw PackError("传入的arrMainGroup与arrSubTBGroup个数必须相同！");
    std::string result;
    for (int c = 0; c < t->fieldCount; ++c) {
        for (size_t p = 0; p < arrMainGroup.size(); ++p) {
            if (t->fieldNames[c] != arrMainGroup[p]) continue;
            std::vector<std::string> seen;
            std::string list;
            for (auto& row : t->rows) {
                const std::string& v = row->values[c];
                if (v.empty() || std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
                seen.push_back(v);
                if (!list.empty()) list += ",";
                list += QuoteValue(v);
            }
            if (list.empty()) continue;
            if (!result.empty()) result += " and ";
            result += arrSubTBGroup[p] + " in (" + list + ")";
        }
    }
    return result;
}

int TDataPackJSON::AppendTable(const std::string& tableName, const PackQuery& query) {
    int n = 0;
    try {
        n = NewTable(query.FieldCount());
    } catch (const std::exception&) {
        cloudstore::CloudLogText("AppendTable异常");
        throw PackError("AppendTable添加数据失败！");
    }
    auto& t = *tables_[n];
    t.name = tableName;
    for (int i = 0; i < t.fieldCount; ++i) {
        t.fieldNames[i] = Lower(Trim(query.FieldName(i)));
        t.fieldTypes[i] = query.FieldType(i);
    }
    return n;
}

int TDataPackJSON::AppendTableData(int tableNumber, PackQuery& query) {
    if (tableNumber < 0 || tableNumber >= TableCount())
        throw PackError("AppendTableData pTheTable未找到 tblIdx = " + std::to_string(tableNumber));
    auto& t = *tables_[tableNumber];
    int started = 0, records = 0;
    try {
        int64_t start = Tick();
        query.First();
        records = query.RecordCount();
        while (!query.Eof()) {
            auto& row = NewRow(t);
            ++started;
            for (int i = 0; i < t.fieldCount; ++i) {
                TFieldDataType type = t.fieldTypes[i];
                std::string& cell = row.values[i];
                if (IsBinaryType(type)) {
                    cell = query.IsNull(i) ? std::string() : Base64Encode(query.AsBytes(i));
                } else if (query.IsNull(i)) {
                    cell = kNullCell;
                } else if (type == TFieldDataType::fdtBoolean) {
                    cell = query.AsBoolean(i) ? "1" : "0";
                } else if (type == TFieldDataType::fdtDate) {
                    cell = DateText(query.AsDateTime(i));
                } else if (type == TFieldDataType::fdtTime) {
                    cell = TimeText(query.AsDateTime(i));
                } else if (type == TFieldDataType::fdtDateTime) {
                    auto d = query.AsDateTime(i);
                    cell = t.iptTypes[i] == TFieldIptType::FIFixTime ? DateText(d) : DateText(d) + " " + TimeText(d);
                } else {
                    cell = query.AsText(i);
                }
            }
            query.Next();
        }
        std::string line = Format("AppendTableData %s,字段数%d 记录数%d 耗时：%d",
                                  {t.name, t.fieldCount, static_cast<int>(t.rows.size()), Tick() - start});
        cloudstore::CloudLogText(line);
        AddTiming(line);
        return started;
    } catch (const std::exception& e) {
        throw PackError("AppendTableData异常：表" + t.name + "位置" + std::to_string(started) + "/" +
                        std::to_string(records) + " " + e.what());
    }
}

void TDataPackJSON::SetPackParam(std::string_view name, std::string_view text) { packParams_.Set(name, XmlEscape(text)); }

void TDataPackJSON::SetPackParamInt(std::string_view name, int64_t value) { packParams_.Set(name, std::to_string(value)); }

void TDataPackJSON::SetTableParam(int tableNumber, std::string_view name, std::string text) {
    SetTableParam(GetTable(tableNumber), name, std::move(text));
}

void TDataPackJSON::SetTableParam(TDBTable& table, std::string_view name, std::string text) {
    table.params.Set(name, std::move(text));
}

bool TDataPackJSON::SetFieldIptType(int tableNumber, std::string_view columnName, TFieldIptType mode) {
    auto& t = GetTable(tableNumber);
    for (int i = 0; i < t.fieldCount; ++i)
        if (t.fieldNames[i] == columnName) {
            t.iptTypes[i] = mode;
            return true;
        }
    CloudLogFmt("字段%s 在表%s中未找到", columnName, t.name);
    return false;
}

std::string TDataPackJSON::PackDatas() {
    int64_t start = Tick();
    std::string current;
    try {
        Json root = Json::object();
        for (auto& [n, v] : packParams_.Items()) root[n] = v;
        root["PackVer"] = "1";
        Json tables = Json::array();
        for (auto& t : tables_) {
            current = t->name;
            Json info = Json::object();
            for (auto& [n, v] : t->params.Items()) info[n] = v;
            info["Rcnt"] = t->rows.size();
            info["TName"] = t->name;
            info["FldCnt"] = t->fieldCount;
            Json flds = Json::array(), types = Json::array(), ipts = Json::array(), datas = Json::array();
            for (int i = 0; i < t->fieldCount; ++i) {
                flds.push_back(t->fieldNames[i]);
                types.push_back(static_cast<int>(t->fieldTypes[i]));
                ipts.push_back(static_cast<int>(t->iptTypes[i]));
            }
            for (auto& r : t->rows) datas.push_back(r->values);
            tables.push_back(Json{{"TableInfo", std::move(info)},
                                  {"Flds", std::move(flds)},
                                  {"FldType", std::move(types)},
                                  {"IptType", std::move(ipts)},
                                  {"Datas", std::move(datas)}});
        }
        root["Tables"] = std::move(tables);
        // Compact and pure ASCII: everything above 127 becomes a \u escape.
        std::string out = root.dump(-1, ' ', true);
        AddTiming(Format("--PackDatas保存到流耗时：%d", {Tick() - start}));
        return out;
    } catch (const std::exception& e) {
        CloudLogFmt("表%s 打包出错%s", current, e.what());
        throw PackError(e.what());
    }
}

void TDataPackJSON::UnPackDatas(std::string_view bytes) {
    try {
        int64_t start = Tick();
        std::string text(bytes);
        AddTiming(Format("内存：%d", {Tick() - start}));
        // The file is read as GBK text: only a file that is not pure ASCII
        // differs from its UTF-8 form.
        if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }))
            text = winsys::GbkToUtf8(text);
        Json root = Json::parse(text);
        if (!root.is_object()) throw PackError("数据包不是JSON对象");
        AddTiming(Format("解析耗时：%d", {Tick() - start}));
        const Json* tablesJson = nullptr;
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it->is_array()) {
                if (it.key() == "Tables") tablesJson = &*it;
                continue;
            }
            // The file holds each value as it was stored; keep it so, so a
            // pack saved again carries the same text.
            packParams_.Set(it.key(), AsText(*it));
        }
        if (tablesJson) {
            for (auto& tj : *tablesJson) {
                int64_t tableStart = Tick();
                if (!tj.is_object() || !tj.contains("TableInfo") || !tj["TableInfo"].is_object())
                    throw PackError("缺少TableInfo");
                const Json& info = tj["TableInfo"];
                int fldCnt = info.contains("FldCnt") ? AsInt(info["FldCnt"]) : 0;
                std::string name = info.contains("TName") ? AsText(info["TName"]) : std::string();
                int n = 0;
                try {
                    n = NewTable(fldCnt);
                } catch (const std::exception&) {
                    cloudstore::CloudLogText("UnPackDatas NewTable异常");
                    throw PackError("UnPackDatas NewTable添加表失败！");
                }
                auto& t = *tables_[n];
                t.name = name;
                for (auto it = info.begin(); it != info.end(); ++it)
                    if (!it->is_array()) t.params.Set(it.key(), AsText(*it));
                if (!tj.contains("Flds") || !tj["Flds"].is_array()) throw PackError("当前不兼容老版数据格式！");
                auto fill = [&](const Json& arr, const char* what, auto&& put) {
                    int len = static_cast<int>(arr.size());
                    if (len != fldCnt) CloudLogFmt(std::string(what) + "当前表%s字段数异常%d/%d", t.name, len, fldCnt);
                    for (int i = 0; i < std::min(len, fldCnt); ++i) put(i, arr[i]);
                };
                fill(tj["Flds"], "Flds", [&](int i, const Json& v) { t.fieldNames[i] = AsText(v); });
                if (tj.contains("FldType") && tj["FldType"].is_array())
                    fill(tj["FldType"], "FldType",
                         [&](int i, const Json& v) { t.fieldTypes[i] = static_cast<TFieldDataType>(AsInt(v)); });
                if (tj.contains("IptType") && tj["IptType"].is_array())
                    fill(tj["IptType"], "IptType",
                         [&](int i, const Json& v) { t.iptTypes[i] = static_cast<TFieldIptType>(AsInt(v)); });
                if (!tj.contains("Datas") || !tj["Datas"].is_array()) throw PackError("TableDatas要求是一个数组");
                auto cell = [&](TDataRows& row, int i, const Json& v) {
                    std::string s = AsText(v);
                    row.values[i] = IsBinaryType(t.fieldTypes[i]) ? Base64Decode(s) : std::move(s);
                };
                for (auto& rj : tj["Datas"]) {
                    auto& row = NewRow(t);
                    if (rj.is_array()) {
                        int len = static_cast<int>(rj.size());
                        if (len != fldCnt) CloudLogFmt("表%s字段数异常%d/%d", t.name, len, fldCnt);
                        for (int i = 0; i < std::min(len, fldCnt); ++i) cell(row, i, rj[i]);
                    } else if (rj.is_object()) {
                        for (auto it = rj.begin(); it != rj.end(); ++it) {
                            if (it->is_array()) continue;
                            int i = 0;
                            if (!ParseInt(it.key(), i)) throw PackError("列号无效：" + it.key());
                            if (i >= 0 && i < fldCnt) cell(row, i, *it);
                        }
                    }
                }
                AddTiming(Format("解析数据耗时:%d", {Tick() - tableStart}));
            }
        }
        AddTiming(Format("JSON转内存数据：%d", {Tick() - start}));
    } catch (const std::exception& e) {
        CloudLogFmt("解包出错%s", e.what());
        throw PackError(e.what());
    }
}

bool TDataPackJSON::SaveToFile(const std::string& fileName) {
    timing_.clear();
    stream_.clear();
    struct LogAtEnd {
        TDataPackJSON& p;
        ~LogAtEnd() { cloudstore::CloudLogText(p.timing_); }
    } logAtEnd{*this};
    int64_t start = Tick();
    stream_ = PackDatas();
    AddTiming(Format("PackDatas 耗时：%d 数据包字节：%d", {Tick() - start, static_cast<int64_t>(stream_.size())}));
    start = Tick();
    namespace fs = std::filesystem;
    fs::path path(fileName);
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    // Written beside the file and renamed, so a failed save leaves no half pack.
    fs::path part = path;
    part += ".part~";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(stream_.data(), static_cast<std::streamsize>(stream_.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(part, ec);
            throw PackError("写文件失败：" + fileName);
        }
    }
    fs::rename(part, path);
    AddTiming(Format("保存文件耗时：%d", {Tick() - start}));
    return true;
}

bool TDataPackJSON::LoadFromFile(const std::string& fileName) {
    Clear();
    if (!std::filesystem::is_regular_file(fileName)) throw PackError("TBaseDataPackInf 文件" + fileName + "不存在！");
    timing_.clear();
    struct LogAtEnd {
        TDataPackJSON& p;
        ~LogAtEnd() { cloudstore::CloudLogText(p.timing_); }
    } logAtEnd{*this};
    int64_t start = Tick();
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw PackError("读文件失败：" + fileName);
    stream_ = ss.str();
    AddTiming(Format("读文件耗时：%d 数据包字节：%d", {Tick() - start, static_cast<int64_t>(stream_.size())}));
    start = Tick();
    UnPackDatas(stream_);
    AddTiming(Format("解包耗时：%d", {Tick() - start}));
    return true;
}

}  // namespace cloud
