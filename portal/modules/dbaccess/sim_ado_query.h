// The module library's thin SQL layer: one SQL text run on a named Basalt
// connection, either as a query whose rows are read through a small result
// object, or as a command; failures come back as a text for the caller.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basalt/db.h"
#include "platform/winsys/money.h"

namespace keelhub {

class TSimAdoQuery;

// The one reusable field of a TSimAdoQuery: it points at the column last
// asked for and is valid until the next FieldByName or Fields call.
class TSimField {
public:
    explicit TSimField(const TSimAdoQuery* owner) : owner_(owner) {}

    // With the query's convert flag, a stored XML text declared as UTF-8
    // is made consistent with its declaration (Utf8XmlText).
    std::string AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    winsys::Currency AsCurrency() const;

private:
    friend class TSimAdoQuery;
    const TSimAdoQuery* owner_;
    std::shared_ptr<basalt::IDBField> field_;
};

class TSimAdoQuery {
public:
    explicit TSimAdoQuery(void* owner = nullptr, bool convertUtf8Xml = false);
    ~TSimAdoQuery();
    TSimAdoQuery(const TSimAdoQuery&) = delete;
    TSimAdoQuery& operator=(const TSimAdoQuery&) = delete;

    // False when no query ran.
    bool Eof() const;
    // 0 when no query ran.
    int RecordCount() const;
    void Next();
    // The reusable field set to that column of the current row; nullptr when
    // no query ran. An unknown column throws basalt::DBError.
    TSimField* FieldByName(std::string_view columnName);
    TSimField* Fields(int columnIndex);

    bool ConvertUtf8Xml() const { return convertUtf8Xml_; }
    bool IsQuery() const { return isQuery_; }

private:
    friend bool ExecSimAdoQuery(const std::string&, const std::string&, TSimAdoQuery&, std::string&, bool,
                                const std::vector<sqldb::Value>&);
    TSimField* Current(std::shared_ptr<basalt::IDBField> field);
    void ResetField();

    bool convertUtf8Xml_;
    bool isQuery_ = false;
    std::unique_ptr<TSimField> field_;
    std::shared_ptr<basalt::IDBCommand> command_;
    std::shared_ptr<basalt::IDBQuery> recordset_;
};

// Runs the SQL on the named connection as a query (rows then readable through
// the query object) or as a command. Values go in as bound parameters
// (?1, ?2 … or ?). False with the reason in errorText on any failure; a
// failed command is also written to the database debug log.
bool ExecSimAdoQuery(const std::string& connectionName, const std::string& sql, TSimAdoQuery& query,
                     std::string& errorText, bool asQuery, const std::vector<sqldb::Value>& params = {});

// A text whose trimmed, lower-cased form begins with the UTF-8 XML
// declaration, converted from the system code page (GBK) to UTF-8; any other
// text unchanged. Text that is already UTF-8 inside stays as it is.
std::string Utf8XmlText(std::string_view text);

}  // namespace keelhub
