// The backup export configuration of one sub-application ("CloudConfig.xml"
// in its folder): which tables are backed up, under which filters, how their
// columns are written back, and which other sub-systems are linked. The
// restore trusts nothing in a pack that this configuration did not produce.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "portal/shell/cloud/data_pack.h"

namespace cloud {

struct TFieldConfig {
    std::string name;
    std::string parentFieldName;
    TFieldIptType iptType = TFieldIptType::FINone;
    bool isKeyField = false;
    bool isLinkField = false;
    bool isGroup = false;
};

struct TDataExpRule {
    std::string businessMonth;  // "kjny", "kjyear" or empty
    std::string packName;
    std::string subGroupName;
    std::string filter;
    std::string restoreFilter;
};

struct TTableItem {
    std::string tableName;
    TTableItem* parent = nullptr;
    // By lower-case field name; a field named twice keeps the later settings.
    std::map<std::string, TFieldConfig> fields;
    std::vector<std::unique_ptr<TTableItem>> subTables;
    // Keyed pack name + "_" + sub group + "_" + business-month kind.
    std::map<std::string, TDataExpRule> rules;

    const TFieldConfig* Field(const std::string& lowerName) const;
    const TTableItem* SubTable(const std::string& lowerName) const;
    // The field lists written into packs: "a,b"; "pa=a,pb=b".
    std::string KeyField() const;
    std::string LinkField() const;
    std::string GroupField() const;
    bool HasIptType(TFieldIptType t) const;
};

struct TSeqTableConfig {
    std::string tableName, tableField, seqField;
    bool Configured() const { return !tableName.empty(); }
};

struct TNsrsbhSeqConfig {
    std::string tableName, nsrsbhField, seqField, djxhField;
    // Each value followed by "|", as packs carry it.
    std::string PackText() const { return tableName + "|" + nsrsbhField + "|" + seqField + "|" + djxhField + "|"; }
    bool Complete() const { return !tableName.empty() && !nsrsbhField.empty() && !seqField.empty(); }
};

struct TCloudExportConfig {
    std::string exportPath;
    std::string connectName;
    std::string makeDataDll;
    std::string makeDataFun = "InitQoxCloudBackup";
    std::string getDataInfoFun = "GetDataBusinessMonths";
    std::string onDealEvent = "OnDealEvent";
    int monthAmount = 10;
    bool backupEnable = true;
    TSeqTableConfig seqTable;
    TNsrsbhSeqConfig nsrsbhSeqTable;
    std::string packFileName;  // lower case
    std::vector<std::unique_ptr<TTableItem>> tables;  // configuration order
    // Sub-system code -> its pack name (lower case; the main one when empty).
    std::map<std::string, std::string> unionConfig;

    const TTableItem* FindTable(const std::string& lowerName) const;
    bool NeedsSeqTable() const;
};

// Reads the configuration file; raises CloudDataError with the reader's
// texts. Every table and column it names must be one of our schema's
// (a configuration naming anything else is refused as a whole).
std::unique_ptr<TCloudExportConfig> LoadExportConfig(const std::string& fileName);
// Reads the same from text (tests and the built-in empty configuration).
std::unique_ptr<TCloudExportConfig> ParseExportConfig(const std::string& xmlText);

// Kind of a business month: "kjny" (six characters), "kjyear" (four) or
// empty (empty, "-" or "full"); anything else raises.
std::string BusinessMonthKind(const std::string& month);

// The year a business month is filed under ("" when none): months 01-11 of
// year Y belong to Y-1, month 12 to Y; a year above 1000 to itself.
std::string BusinessYearOf(const std::string& month);
// The months a business year covers: Y12 and (Y+1)01 .. (Y+1)11.
std::vector<std::string> MonthsOfBusinessYear(const std::string& year);

// A date ("YYYY-MM-DD") or date-time text of a pack as the restore writes
// it. After the first text that does not parse, the process strips a
// weekday suffix ("-星期一", " 星期一") first, and logs that it does.
std::string RestoreDateTime(const std::string& text, bool withTime);

}  // namespace cloud
