// The account store's two databases behind one interface.
#include "platform/quorlin/quorlin_db.h"

#include <stdexcept>

#include "platform/basalt/db.h"

namespace quorlin {

// Runs the store's SQL on either a local file or a named server connection. FileStoreDb and
// ServerStoreDb each return a StoreDb whose Exec, Query and transaction calls go to sqldb or to
// Basalt, and whose IdText, Added and NoCase supply the SQL fragments that differ. The server's
// non-null fields arrive as text whatever their column type, so readers go through ValueText and
// ValueInt to see the same thing from both. Failures reported by Basalt become std::runtime_error.
std::string ValueText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

// Fractions are cut towards zero and text is read up to its first non-digit, so 2.9 gives 2 and
// "12ab" gives 12. Text that does not start with a number, or one too large for 64 bits, makes
// stoll throw and ends as 0, like a null.
int64_t ValueInt(const Value& v) {
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) try {
            return std::stoll(*s);
        } catch (const std::exception&) {
        }
    return 0;
}

std::optional<Value> StoreDb::Scalar(const std::string& sql, const std::vector<Value>& values) {
    Rows r = Query(sql, values);
    // No row gives nullopt, whereas a null in the first column comes back as an engaged optional
    // holding a null Value. Callers that test whether a row exists depend on that difference.
    if (r.rows.empty() || r.rows[0].empty()) return std::nullopt;
    return r.rows[0][0];
}

namespace {

class FileDb final : public StoreDb {
public:
    explicit FileDb(std::unique_ptr<sqldb::Database> db) : db_(std::move(db)) {}
    int Exec(const std::string& sql, const std::vector<Value>& values) override { return db_->Exec(sql, values); }
    Rows Query(const std::string& sql, const std::vector<Value>& values) override {
        sqldb::Statement s(*db_, sql);
        s.BindAll(values);
        Rows r;
        for (int i = 0; i < s.ColumnCount(); ++i) r.columns.push_back(s.ColumnName(i));
        while (s.Step()) {
            std::vector<Value> row;
            for (int i = 0; i < s.ColumnCount(); ++i) row.push_back(s.Get(i));
            r.rows.push_back(std::move(row));
        }
        return r;
    }
    // Begins stack up, and Commit and Rollback act on the innermost one, so both need an open
    // Begin before them.
    void Begin() override { open_.push_back(std::make_unique<sqldb::Transaction>(*db_)); }
    void Commit() override {
        open_.back()->Commit();
        open_.pop_back();
    }
    // Dropping the transaction without its Commit leaves the undoing to its destructor.
    void Rollback() override { open_.pop_back(); }
    std::string IdText(const std::string& column) const override { return "CAST(" + column + " AS TEXT)"; }
    std::string Added(const std::string& alias) const override { return alias.empty() ? "rowid" : alias + ".rowid"; }
    std::string NoCase() const override { return " COLLATE NOCASE"; }
    bool OnServer() const override { return false; }

private:
    std::unique_ptr<sqldb::Database> db_;
    // Declared after db_ so that it is destroyed first, while the database its transactions were
    // made on still exists.
    std::vector<std::unique_ptr<sqldb::Transaction>> open_;
};

// The tables of the server carry a running number for the order of their
// rows, compare codes without letter case where the file does, and all
// other texts by their bytes.
class ServerDb final : public StoreDb {
public:
    ServerDb(std::string name, std::shared_ptr<basalt::IDBConnection> con) : name_(std::move(name)), con_(std::move(con)) {}
    int Exec(const std::string& sql, const std::vector<Value>& values) override {
        auto cmd = con_->CreateCommand();
        if (!cmd->Execute(sql, values)) throw std::runtime_error(cmd->LastError());
        return cmd->RowsAffected();
    }
    Rows Query(const std::string& sql, const std::vector<Value>& values) override {
        auto q = con_->CreateQuery();
        if (!q->Open(sql, values)) throw std::runtime_error(q->LastError());
        Rows r;
        // The names come with a row; a result without rows needs none.
        if (!q->Eof())
            for (int i = 0; i < q->FieldCount(); ++i) r.columns.push_back(q->Field(i)->Name());
        for (; !q->Eof(); q->Next()) {
            std::vector<Value> row;
            for (int i = 0; i < q->FieldCount(); ++i) {
                auto f = q->Field(i);
                // A number becomes text here too, which is why ValueInt also parses strings.
                row.push_back(f->IsNull() ? Value{} : Value{f->AsString()});
            }
            r.rows.push_back(std::move(row));
        }
        return r;
    }
    void Begin() override { Check(basalt::DBBeginTrans(name_, error_)); }
    void Commit() override { Check(basalt::DBCommitTrans(name_, error_)); }
    void Rollback() override { Check(basalt::DBRollbackTrans(name_, error_)); }
    std::string IdText(const std::string& column) const override {
        return "CAST(" + column + " AS CHAR) COLLATE utf8mb4_bin";
    }
    std::string Added(const std::string& alias) const override { return alias.empty() ? "seq" : alias + ".seq"; }
    std::string NoCase() const override { return {}; }
    bool OnServer() const override { return true; }

private:
    // The Basalt call is the argument, so it has already run and filled error_ when this body
    // reads it.
    void Check(bool ok) {
        if (!ok) throw std::runtime_error(error_);
    }
    std::string name_, error_;
    std::shared_ptr<basalt::IDBConnection> con_;
};

}  // namespace

std::unique_ptr<StoreDb> FileStoreDb(std::unique_ptr<sqldb::Database> db) {
    return std::make_unique<FileDb>(std::move(db));
}

std::unique_ptr<StoreDb> ServerStoreDb(const std::string& connection) {
    std::string error;
    if (basalt::GetDBType(connection, error) != "MYSQL")
        throw std::runtime_error(error.empty() ? "数据库连接[" + connection + "]不是服务器数据库" : error);
    auto con = basalt::GetDBConnection(connection, error);
    if (!con) throw std::runtime_error(error);
    return std::make_unique<ServerDb>(connection, std::move(con));
}

}  // namespace quorlin
