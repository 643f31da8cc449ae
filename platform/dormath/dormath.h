// Dormath: the database service of the withholding sub-application. Named
// connections over keyed SQLCipher files, configured from an XML file, with
// queries, commands and transactions; values travel as bound parameters.
#pragma once
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/money.h"

namespace dormath {

// Failures that the interfaces raise (a conversion that cannot be made, a
// field that does not exist, a database that does not open).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value bound to a "?" (or ":name") parameter of a statement.
using Param = sqldb::Value;
using Params = std::vector<Param>;
// Money goes to SQL with its four decimals as text; NUMERIC columns store it
// as a number.
Param MoneyParam(winsys::Currency c);

// Intrusive reference counting, as the service interfaces of the system use.
class IRefCounted {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;

protected:
    virtual ~IRefCounted() = default;
};

// Holds one counted reference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes over a reference the caller already counted (a fresh object or an
    // out-parameter of an export).
    static Ref Adopt(T* p) { Ref r; r.p_ = p; return r; }
    explicit Ref(T* p) : p_(p) { if (p_) p_->AddRef(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->AddRef(); }
    ~Ref() { if (p_) p_->Release(); }
    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the reference out (to an out-parameter).
    T* Detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

class IDBValue : public IRefCounted {
public:
    virtual bool IsNull() = 0;
    // 0 for NULL; a text that is no whole number raises Error.
    virtual int64_t AsInteger() = 0;
    // Four-decimal amount; 0 for NULL; a text that is no number raises Error.
    virtual winsys::Currency AsCurrency() = 0;
    virtual double AsFloat() = 0;
    // "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" (also "/" or "yyyyMMdd"); the
    // epoch for NULL; anything else raises Error.
    virtual std::chrono::sys_seconds AsDateTime() = 0;
    // Texts as stored; numbers in their shortest decimal form; "" for NULL.
    virtual std::string AsString() = 0;
    virtual bool AsBoolean() = 0;
};

class IDBFieldDefs : public IRefCounted {
public:
    virtual int Count() = 0;
    virtual std::string Name(int index) = 0;
    // Ignoring ASCII case; -1 when absent.
    virtual int IndexOf(std::string_view name) = 0;
};

class IDBFields : public IRefCounted {
public:
    virtual int Count() = 0;
    // Raises Error for an index out of range or a closed query.
    virtual Ref<IDBValue> GetField(int index) = 0;
    // The first column of that name (ignoring ASCII case); raises Error when absent.
    virtual Ref<IDBValue> FieldByName(std::string_view name) = 0;
    // nullptr when absent.
    virtual Ref<IDBValue> FindField(std::string_view name) = 0;
};

class IDBQuery : public IRefCounted {
public:
    virtual std::string GetSQL() = 0;
    virtual std::string GetLastError() = 0;
    virtual int RecordCount() = 0;
    virtual Ref<IDBFieldDefs> GetFieldDefs() = 0;
    virtual Ref<IDBFields> GetFields() = 0;
    // Sets the statement and drops the parameters of the former one.
    virtual void SetSQL(std::string_view sql) = 0;
    virtual void SetParams(Params params) = 0;
    // Runs the statement; false (with GetLastError) when it fails.
    virtual bool Open() = 0;
    virtual bool OpenSQL(std::string_view sql, Params params = {}) = 0;
    virtual bool Active() = 0;
    virtual bool Eof() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Close() = 0;
};

class IDBCommand : public IRefCounted {
public:
    virtual std::string GetLastError() = 0;
    virtual void SetSQL(std::string_view sql) = 0;
    virtual void SetParams(Params params) = 0;
    // The parameters the next Execute binds, to be set in place: a loop that
    // runs one statement row after row keeps the list and its texts'
    // buffers instead of building new ones for every row.
    virtual Params& EditParams() = 0;
    // Runs the statement(s) of the text in order, parameters bound in order
    // across them; false (with GetLastError) at the first that fails.
    virtual bool Execute() = 0;
    virtual bool ExecSQL(std::string_view sql, Params params = {}) = 0;
    // Rows changed by the last successful statement.
    virtual int RowsAffected() = 0;
};

class IDBDatabase : public IRefCounted {
public:
    // Opening raises Error when the file is missing (and may not be made),
    // unreadable, or keyed with another key. Closing never fails.
    virtual void SetConnected(bool connected) = 0;
    virtual bool GetConnected() = 0;
    virtual std::string FileName() = 0;
};

class IDBMechanism : public IRefCounted {
public:
    virtual std::string GetDBType() = 0;  // "SQLITE"
    virtual std::string GetName() = 0;
    virtual Ref<IDBDatabase> GetDatabase() = 0;
    // flag: 0, or 1 for prepared save statements (no difference here).
    virtual Ref<IDBQuery> NewQuery(int flag = 0) = 0;
    virtual Ref<IDBCommand> NewCommand(int flag = 0) = 0;
    virtual bool TableExists(std::string_view table) = 0;
    virtual bool FieldExists(std::string_view table, std::string_view column) = 0;
    // Transactions; each raises Error when the database cannot do it.
    virtual void BeginTrans() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() = 0;
    // Our own multi-statement scripts (schema), never texts from outside.
    virtual bool ExecScript(std::string_view sql, std::string* error = nullptr) = 0;
    virtual std::string GetLastError() = 0;
};

class IDBService : public IRefCounted {
public:
    // Reads the connection definitions of an XML file; relative database
    // paths hang under baseFolder. replace=1 makes a reload replace
    // connections of the same name; with 0 they are kept.
    virtual bool LoadConfig(std::string_view baseFolder, std::string_view configFile, int replace,
                            int reserved) = 0;
    // nullptr when no connection of that name is configured.
    virtual Ref<IDBMechanism> GetConnection(std::string_view name) = 0;
    virtual std::string GetLastError() = 0;
};

// A connection over one file, outside any configuration (tests, tools and
// the portal's own connection).
Ref<IDBMechanism> NewMechanism(std::string name, std::string file, std::string key, bool create);
Ref<IDBService> NewService();

// How many times connections of this process have opened their database
// file (each open derives the key anew). A seam for tests only, which count
// the opens with it.
int64_t DatabaseOpenCount();

// Signature of the export "NewDBService": receives one counted reference.
using NewDBServiceFn = void (*)(IDBService** service);

}  // namespace dormath
