// A table data pack: the rows of one exported table and the sub tables
// exported under it, with named pack parameters saying where the data came
// from and how it is restored. Saved as one compact JSON object that is pure
// ASCII (every character above 127 a "\u" escape). Cells are texts; a null
// value is the single character U+0001, binary values travel as Base64.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cloudstore/str_order_list.h"

namespace cloud {

// Column types as the database access reports them; carried as integers.
enum class TFieldDataType : uint8_t {
    fdtUnknown = 0, fdtSmallInt, fdtInteger, fdtInteger64, fdtFloat, fdtCurrency, fdtString, fdtWideString,
    fdtBoolean, fdtDate, fdtTime, fdtDateTime, fdtBlob, fdtMemo, fdtImage, fdtGUID, fdtAutoInc
};
bool IsBinaryType(TFieldDataType t);

// How the restore writes a column back; the pack only carries the code.
enum class TFieldIptType : uint8_t {
    FINone = 0, FIIgnore, FIFromSeqSet, FInsrsbh, FIMaxTableID, FIBinaryData, FITantoMhID, FINeedTran, FINsrID,
    FIFixTime
};

// The cell text of a null value.
inline constexpr std::string_view kNullCell = "\x01";

class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// name=value pairs in the order they were first set; setting a name again
// replaces its value.
class ParamList {
public:
    void Set(std::string_view name, std::string value);
    // Empty when absent.
    std::string Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

struct TDataRows {
    std::vector<std::string> values;
    // Replacement values the restore computes per cell; empty until set.
    std::vector<std::string> MadeValues;
};

struct TDBTable {
    std::string name;
    ParamList params;
    int fieldCount = 0;
    std::vector<std::string> fieldNames;
    std::vector<TFieldDataType> fieldTypes;
    std::vector<TFieldIptType> iptTypes;
    std::vector<std::unique_ptr<TDataRows>> rows;
    // "column=number" -> value-to-row-number list of that column.
    std::vector<std::pair<std::string, std::unique_ptr<cloudstore::TStrOrderList>>> indexes;
};

struct DateTimeValue {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// An open query the pack is filled from: fields, navigation and values.
class PackQuery {
public:
    virtual ~PackQuery() = default;
    virtual int FieldCount() const = 0;
    virtual std::string FieldName(int i) const = 0;
    virtual TFieldDataType FieldType(int i) const = 0;
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual int RecordCount() const = 0;
    virtual bool IsNull(int i) const = 0;
    virtual bool AsBoolean(int i) const = 0;
    virtual DateTimeValue AsDateTime(int i) const = 0;
    virtual std::string AsText(int i) const = 0;
    // The raw bytes of a binary value.
    virtual std::string AsBytes(int i) const = 0;
};

class TDataPackJSON {
public:
    TDataPackJSON() = default;
    ~TDataPackJSON();
    TDataPackJSON(const TDataPackJSON&) = delete;
    TDataPackJSON& operator=(const TDataPackJSON&) = delete;

    // Empties parameters, tables, the byte buffer and the timing text.
    void Clear();

    int NewTable(int fieldCount);
    TDBTable& GetTable(int tableNumber);
    int TableCount() const { return static_cast<int>(tables_.size()); }
    // First table of exactly that name, nullptr when none.
    TDBTable* FindTable(std::string_view name);

    TDataRows& NewRow(TDBTable& table);
    TDataRows& GetRow(TDBTable* table, int rowNumber);
    int GetRowCount(const TDBTable* table) const;
    // (GetRowData, GetTableParamInt and SetPackParamInt: operations of the
    // pack the cloud runs do not need; tests use them.)
    const std::vector<std::string>& GetRowData(TDBTable& table, int rowNumber);
    bool HasIptType(const TDBTable& table, TFieldIptType mode) const;

    std::string GetPackParam(std::string_view name) const { return packParams_.Get(name); }
    std::string GetTableParam(const TDBTable& table, std::string_view name) const { return table.params.Get(name); }
    int GetTableParamInt(const TDBTable& table, std::string_view name, int defaultValue) const;
    const ParamList& PackParams() const { return packParams_; }

    // The index list of a column, made empty on first request.
    cloudstore::TStrOrderList& GetIndex(TDBTable& table, std::string_view columnName, int& columnNumber);
    // Indexes every row's value of the column; true when the table has rows.
    bool BuildIndex(TDBTable& table, int columnNumber);
    std::string GetMakedValue(TDBTable& table, cloudstore::TStrOrderList& index, std::string_view key,
                              int columnNumber);
    void SetMakedValue(TDBTable& table, cloudstore::TStrOrderList& index, const std::string& value,
                       std::string_view key, int columnNumber);
    // An SQL condition picking the rows of another table whose columns
    // (arrSubTBGroup) hold the values this pack's table has in the paired
    // columns (arrMainGroup).
    std::string BuildGroupFilter(std::string_view tableName, const std::vector<std::string>& arrMainGroup,
                                 const std::vector<std::string>& arrSubTBGroup);

    // A table shaped like the query (columns trimmed, lower case).
    int AppendTable(const std::string& tableName, const PackQuery& query);
    // Appends every row of the query; returns the rows appended.
    int AppendTableData(int tableNumber, PackQuery& query);

    // The value is stored XML-escaped.
    void SetPackParam(std::string_view name, std::string_view text);
    void SetPackParamInt(std::string_view name, int64_t value);
    void SetTableParam(int tableNumber, std::string_view name, std::string text);
    void SetTableParam(TDBTable& table, std::string_view name, std::string text);
    bool SetFieldIptType(int tableNumber, std::string_view columnName, TFieldIptType mode);

    // The pack file's bytes, and reading them back.
    std::string PackDatas();
    void UnPackDatas(std::string_view bytes);
    bool SaveToFile(const std::string& fileName);
    bool LoadFromFile(const std::string& fileName);

    const std::string& TimingText() const { return timing_; }

private:
    void AddTiming(std::string line);

    std::vector<std::unique_ptr<TDBTable>> tables_;
    ParamList packParams_;
    std::string stream_;
    std::string timing_;
};

// Every pack the backup makes.
std::unique_ptr<TDataPackJSON> CreatePack();

// "&" -> "&amp;", then "<", ">", '"' and "'".
std::string XmlEscape(std::string_view text);
// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, upper case.
std::string NewGUIDString();
std::string Base64Encode(std::string_view bytes);
// Nothing for a text whose length is not a multiple of 4 or is no Base64.
std::string Base64Decode(std::string_view text);

}  // namespace cloud
