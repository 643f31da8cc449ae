// A pack query over the sub-application's SQLite database: the statement's
// rows read at once (packs are built in memory anyway, and the record count
// is known), column types taken from the declared types of our schema.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "portal/shell/cloud/data_pack.h"

namespace cloud {

// The pack type of a declared SQL type ("varchar(50) NOT NULL" -> String).
TFieldDataType FieldTypeOfDeclared(const std::string& declared);

class SqlPackQuery : public PackQuery {
public:
    // `declaredTypeOf` gives a result column's declared type (empty when
    // unknown, which reads as text). Parameters are bound, never pasted.
    SqlPackQuery(sqldb::Database& db, std::string_view sql, const std::vector<sqldb::Value>& params,
                 const std::function<std::string(const std::string& column)>& declaredTypeOf);

    int FieldCount() const override { return static_cast<int>(names_.size()); }
    std::string FieldName(int i) const override { return names_.at(i); }
    TFieldDataType FieldType(int i) const override { return types_.at(i); }
    void First() override { pos_ = 0; }
    bool Eof() const override { return pos_ >= rows_.size(); }
    void Next() override { ++pos_; }
    int RecordCount() const override { return static_cast<int>(rows_.size()); }
    bool IsNull(int i) const override;
    bool AsBoolean(int i) const override;
    // Text "YYYY-MM-DD[ HH:MM[:SS]]" or "HH:MM[:SS]"; anything else is refused.
    DateTimeValue AsDateTime(int i) const override;
    std::string AsText(int i) const override;
    std::string AsBytes(int i) const override { return AsText(i); }

private:
    const sqldb::Value& Cell(int i) const { return rows_.at(pos_).at(i); }

    std::vector<std::string> names_;
    std::vector<TFieldDataType> types_;
    std::vector<std::vector<sqldb::Value>> rows_;
    size_t pos_ = 0;
};

}  // namespace cloud
