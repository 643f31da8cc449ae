// The account component's store on the enciphered account database. Every
// value is bound; failures answer a code with "ResultMsgStr" in the
// parameter string. Passwords are kept only as the digests callers send.
#include "platform/quorlin/quorlin_store.h"

#include <openssl/rand.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>
#include <nlohmann/json.hpp>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/quorlin/quorlin_db.h"
#include "platform/sqldb/installation_key.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"

namespace quorlin {
namespace {


// Keeps accounts, persons, companies, posts, organizations and their links in SQL tables, on a
// local file or an office server. Open picks the database, creates what is lacking and sets db_,
// which the other methods use without testing it, so a successful Open has to come first. Requests
// and answers travel in one parameter string: P reads a key, Put writes one, Fail adds the message
// and returns the code. List methods answer JSON through RowsAsJson, and partial updates are
// assembled by GivenFields. Changes that span several statements run in a StoreTransaction, which
// an early return rolls back.
constexpr const char* kAccountSchema = R"(
CREATE TABLE IF NOT EXISTS UC_Account(account TEXT COLLATE NOCASE PRIMARY KEY, P_ID TEXT, G_ID TEXT,
  type INTEGER, status INTEGER, password TEXT, account_name TEXT, describe TEXT);
CREATE TABLE IF NOT EXISTS uc_Person(p_ID TEXT PRIMARY KEY, persontype TEXT, user_name TEXT, nickname TEXT,
  idcard TEXT, address TEXT, mobile TEXT, zt_initpwd TEXT, status TEXT, qox_sync TEXT, tax_sync TEXT,
  sfyz TEXT, REGION_CODE TEXT, post_list TEXT, org_list TEXT, title TEXT, sex TEXT, birthday TEXT,
  qq TEXT, email TEXT, describe TEXT, g_id TEXT);
CREATE TABLE IF NOT EXISTS uc_c2b(p_id TEXT, g_id TEXT, tax_sync TEXT, qox_sync TEXT);
CREATE TABLE IF NOT EXISTS UC_COMPANY(g_id INTEGER PRIMARY KEY AUTOINCREMENT, nsrsbh TEXT, qymc TEXT,
  qytype TEXT, ssdxzqhdm TEXT, zcdz TEXT, hydldm TEXT, hymc TEXT, djxh TEXT, fddbrmc TEXT, yydz TEXT,
  agentid TEXT, ssgsswjgdm TEXT, bsylxhm TEXT, postcode TEXT);
CREATE TABLE IF NOT EXISTS UC_POST(post_id TEXT PRIMARY KEY, post_name TEXT, is_customed TEXT);
CREATE TABLE IF NOT EXISTS UC_ORG(org_id TEXT PRIMARY KEY, org_name TEXT, g_id TEXT);
CREATE TABLE IF NOT EXISTS uc_app(p_id TEXT, g_id TEXT, app_id TEXT);
)";

// The same tables on an office's server: keys that every computer shares
// (an account's code, a company's number handed out by the server, one
// company per taxpayer number and kind), "seq" in place of the file's row
// order, codes compared without letter case as the file does.
constexpr const char* kServerTail = " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin";
// Open runs these one by one with kServerTail appended. Columns that are keys or part of one are
// VARCHAR because MySQL cannot index a LONGTEXT without a prefix length, and seq is UNIQUE because
// an AUTO_INCREMENT column must be a key. "describe" is a reserved word in MySQL, hence its quotes
// here and in the shared statements. The company's contact columns are part of the table here,
// whereas the file gains them in Open.
constexpr const char* kServerSchema[] = {
    "CREATE TABLE IF NOT EXISTS UC_Account(account VARCHAR(190) COLLATE utf8mb4_general_ci NOT NULL PRIMARY KEY, "
    "P_ID VARCHAR(190), G_ID VARCHAR(190) COLLATE utf8mb4_general_ci, type INT, status INT, password LONGTEXT, "
    "account_name LONGTEXT, \"describe\" LONGTEXT, seq BIGINT NOT NULL AUTO_INCREMENT UNIQUE)",
    "CREATE TABLE IF NOT EXISTS uc_Person(p_ID VARCHAR(190) NOT NULL PRIMARY KEY, persontype LONGTEXT, "
    "user_name LONGTEXT, nickname LONGTEXT, idcard LONGTEXT, address LONGTEXT, mobile LONGTEXT, zt_initpwd LONGTEXT, "
    "status LONGTEXT, qox_sync LONGTEXT, tax_sync LONGTEXT, sfyz LONGTEXT, REGION_CODE LONGTEXT, post_list LONGTEXT, "
    "org_list LONGTEXT, title LONGTEXT, sex LONGTEXT, birthday LONGTEXT, qq LONGTEXT, email LONGTEXT, "
    "\"describe\" LONGTEXT, g_id VARCHAR(190) COLLATE utf8mb4_general_ci, seq BIGINT NOT NULL AUTO_INCREMENT UNIQUE)",
    "CREATE TABLE IF NOT EXISTS uc_c2b(seq BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, p_id VARCHAR(190), "
    "g_id VARCHAR(190), tax_sync LONGTEXT, qox_sync LONGTEXT)",
    "CREATE TABLE IF NOT EXISTS UC_COMPANY(g_id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, nsrsbh VARCHAR(190), "
    "qymc LONGTEXT, qytype VARCHAR(20), ssdxzqhdm LONGTEXT, zcdz LONGTEXT, hydldm LONGTEXT, hymc LONGTEXT, "
    "djxh LONGTEXT, fddbrmc LONGTEXT, yydz LONGTEXT, agentid LONGTEXT, ssgsswjgdm LONGTEXT, bsylxhm LONGTEXT, "
    "postcode LONGTEXT, email LONGTEXT, lxdh LONGTEXT, czhm LONGTEXT, cwfzr LONGTEXT, cwfzrlxhm LONGTEXT, "
    "cwfzrbgdh LONGTEXT, bsy LONGTEXT, bsybgdh LONGTEXT, swdjzh LONGTEXT, jydxzqhdm LONGTEXT, "
    "UNIQUE KEY UC_COMPANY_NUMBER(nsrsbh, qytype))",
    "CREATE TABLE IF NOT EXISTS UC_POST(post_id VARCHAR(190) NOT NULL PRIMARY KEY, post_name LONGTEXT, "
    "is_customed LONGTEXT, seq BIGINT NOT NULL AUTO_INCREMENT UNIQUE)",
    "CREATE TABLE IF NOT EXISTS UC_ORG(org_id VARCHAR(190) NOT NULL PRIMARY KEY, org_name LONGTEXT, "
    "g_id VARCHAR(190), seq BIGINT NOT NULL AUTO_INCREMENT UNIQUE)",
    "CREATE TABLE IF NOT EXISTS uc_app(seq BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, p_id VARCHAR(190), "
    "g_id VARCHAR(190), app_id LONGTEXT)",
};

std::string P(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }
void Put(std::string& params, const char* key, const std::string& value) {
    params = portal::SetFuncParamsValue(params, key, value);
}
// Returning the code lets a caller set the message and leave in one statement.
int Fail(std::string& params, int code, const std::string& text) {
    Put(params, "ResultMsgStr", text);
    return code;
}

// Fifteen random bytes become 30 upper-case hex digits, a byte of 0x3A giving "3A". The text is
// empty when the random source fails.
std::string NewId() {
    unsigned char bytes[15];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    for (unsigned char b : bytes) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

// Runs a query and answers its rows as a JSON array of objects with string
// members named by the column aliases.
std::string RowsAsJson(StoreDb& db, const std::string& sql, const std::vector<Value>& values) {
    const Rows r = db.Query(sql, values);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& values : r.rows) {
        nlohmann::json row = nlohmann::json::object();
        // Numbers are written as JSON strings and a null as an empty string, so a reader meets one
        // type whichever database answered. This values is the current row and hides the bound
        // values of the same name. A query without rows gives "[]".
        for (size_t i = 0; i < r.columns.size(); ++i) row[r.columns[i]] = ValueText(values[i]);
        list.push_back(std::move(row));
    }
    return list.dump();
}

// The query has to name UC_Account "a". GetAccount puts these aliases straight into the parameter
// string and GetAccountList uses them as JSON member names, so renaming one changes what callers
// receive.
std::string AccountColumns(const StoreDb& db) {
    return "a.account AS account, a.account_name AS accountName, a.password AS password, " + db.IdText("a.type") +
           " AS accountType, IFNULL(a.G_ID,'') AS mainID, IFNULL(a.P_ID,'') AS userID, " + db.IdText("a.status") +
           " AS status, IFNULL(a.\"describe\",'') AS \"describe\"";
}

// qyid has to stay the first column, because GetCompany skips index 0 when it copies the row into
// its answer.
std::string CompanyColumns(const StoreDb& db) {
    return db.IdText("g_id") +
           " AS qyid, nsrsbh, qymc, qytype AS qyType, ssdxzqhdm, zcdz, hydldm, hymc, djxh, "
           "fddbrmc, yydz, agentid, ssgsswjgdm, bsylxhm, postcode AS postCode";
}

// The company's contact data beside its registration: the company form's
// base record (e-mail, phone, fax, head of finance, tax clerk, registration
// number), read by GetCompany and stored by ChangeCompany; a database made
// before them gains the columns when it opens.
constexpr const char* kCompanyContactColumns[] = {"email",     "lxdh", "czhm",    "cwfzr",  "cwfzrlxhm",
                                                  "cwfzrbgdh", "bsy",  "bsybgdh", "swdjzh", "jydxzqhdm"};

// The request keys ChangeCompany takes and their columns.
constexpr std::pair<const char*, const char*> kCompanyChangeColumns[] = {
    {"nsrsbh", "nsrsbh"},   {"qymc", "qymc"},     {"ssdxzqhdm", "ssdxzqhdm"}, {"zcdz", "zcdz"},
    {"hydldm", "hydldm"},   {"hymc", "hymc"},     {"djxh", "djxh"},           {"fddbrmc", "fddbrmc"},
    {"yydz", "yydz"},       {"ssgsswjgdm", "ssgsswjgdm"}, {"bsylxhm", "bsylxhm"}, {"postCode", "postcode"},
    {"email", "email"},     {"lxdh", "lxdh"},     {"czhm", "czhm"},           {"cwfzr", "cwfzr"},
    {"cwfzrlxhm", "cwfzrlxhm"}, {"cwfzrbgdh", "cwfzrbgdh"}, {"bsy", "bsy"},     {"bsybgdh", "bsybgdh"},
    {"swdjzh", "swdjzh"},   {"jydxzqhdm", "jydxzqhdm"},
};

// The request keys ChangeUserInfo takes and their person columns.
constexpr std::pair<const char*, const char*> kPersonChangeColumns[] = {
    {"xm", "user_name"},        {"mobile", "mobile"},         {"address", "address"},   {"IDCard", "idcard"},
    {"regionCode", "REGION_CODE"}, {"PostIDList", "post_list"}, {"OrgIDList", "org_list"}, {"title", "title"},
    {"sex", "sex"},             {"birthday", "birthday"},     {"qq", "qq"},             {"email", "email"},
    {"describe", "\"describe\""},
};

// The request keys ChangeAccountInfo takes and their account columns.
constexpr std::pair<const char*, const char*> kAccountChangeColumns[] = {
    {"accountName", "account_name"}, {"mainID", "G_ID"}, {"describe", "\"describe\""},
};

// Whether the parameter string carries the key at all (an empty value
// included).
bool HasParam(const std::string& params, std::string_view key) {
    // Walks the items itself because P returns a text in either case, which does not tell a key
    // sent empty from one not sent. That difference decides whether an update clears a column or
    // leaves it alone.
    size_t start = 0;
    while (start < params.size()) {
        size_t end = params.find(portal::kParamSeparator, start);
        if (end == std::string::npos) end = params.size();
        std::string_view item(params.data() + start, end - start);
        size_t eq = item.find(portal::kParamAssign);
        // Comparing the length first keeps a key from matching a longer one that begins with it,
        // and keeps key[i] in range below. An item without the assign sign is passed over.
        if (eq != std::string_view::npos && eq == key.size()) {
            bool same = true;
            for (size_t i = 0; i < eq && same; ++i)
                same = std::tolower(static_cast<unsigned char>(item[i])) == std::tolower(static_cast<unsigned char>(key[i]));
            if (same) return true;
        }
        // Steps over the one-character separator. After the last item end is the size of the
        // string, so start passes it and the loop ends.
        start = end + 1;
    }
    return false;
}

// The changes of an update: "column=?" with its value for each key of the
// list the request carries (an empty value clears that column), then the
// link column, if any, when the request gives a non-empty link (an empty
// one keeps it). The columns come from our own lists only.
struct FieldChanges {
    std::string sets;
    std::vector<Value> values;
    // Placeholders and values grow together and have to stay in the same order. Adding "qq" and
    // then "sex" gives "qq=?, sex=?" with two values; the caller then appends the value of its
    // WHERE clause as the last one.
    void Add(const char* column, std::string value) {
        sets += std::string(sets.empty() ? "" : ", ") + column + "=?";
        values.emplace_back(std::move(value));
    }
};

// Taking the table by reference lets the compiler deduce its length N, so a row added to a table
// needs no other change. The columns are set in the table's order, not in the order of the
// request.
template <size_t N>
FieldChanges GivenFields(const std::string& params, const std::pair<const char*, const char*> (&columns)[N],
                         const char* linkKey, const char* linkColumn) {
    FieldChanges c;
    for (const auto& [key, column] : columns)
        if (HasParam(params, key)) c.Add(column, P(params, key));
    // ChangeCompany passes null here, having no link column to move.
    if (!linkKey) return c;
    if (std::string link = P(params, linkKey); !link.empty()) c.Add(linkColumn, std::move(link));
    return c;
}

// The built-in administrator of a new store, with the empty password.
void AddSystemAccount(StoreDb& db) {
    // Person and account are stored together or not at all. If the account insert fails, for
    // instance because another computer has just added "admin", the new person is rolled back with
    // it.
    StoreTransaction t(db);
    std::string pid = NewId();
    // The qox_sync value '3' is what GetUserList looks for to leave this person out of the full
    // list; AddUser writes '2'.
    db.Exec("INSERT INTO uc_Person(p_ID,persontype,user_name,nickname,status,qox_sync,tax_sync,sfyz) "
            "VALUES(?,'0','超级管理员','admin','1','3','2','1')",
            {pid});
    // Type 0 marks the system account: LogOutAccount refuses it, ChangSysUserPassword works on no
    // other type, and CheckUser reports it as ISSysUser "1". The password column holds the digest
    // of the empty text, since CheckUser compares digests.
    db.Exec("INSERT INTO UC_Account(account,P_ID,G_ID,type,status,password,account_name,\"describe\") "
            "VALUES('admin',?,'',0,1,?,'超级管理员','')",
            {pid, Md5Hex("")});
    t.Commit();
}

}  // namespace

// The one store of the process, made at the first call. It holds no database until Open succeeds.
AccountStore& Store() {
    static AccountStore store;
    return store;
}

// A non-empty "DBConnection" in the parameters selects the server and the folder is then ignored;
// otherwise the file under the folder's "Data" is used. Exceptions from either way end as
// kNoDatabase with the reason in the message.
int AccountStore::Open(const std::string& folder, std::string& params) {
    const std::string connection = P(params, "DBConnection");
    try {
        // The previous database is let go before the new one is opened, so a failed Open leaves
        // the store closed rather than on the old data.
        db_.reset();
        if (!connection.empty()) {
            db_ = ServerStoreDb(connection);
            // Each statement says IF NOT EXISTS, so opening an existing server store runs through
            // them without changing its tables.
            for (const char* table : kServerSchema) db_->Exec(std::string(table) + kServerTail);
            // Two computers opening a new server store at once: the one that
            // comes second finds the administrator there.
            try {
                if (!db_->Scalar("SELECT 1 FROM UC_Account WHERE type=0")) AddSystemAccount(*db_);
            } catch (const std::exception&) {
                // The insert may have failed because the other computer's came first, so the
                // administrator is looked for again. If there is still none, the failure was a
                // real one and the bare throw passes the original exception on.
                if (!db_->Scalar("SELECT 1 FROM UC_Account WHERE type=0")) throw;
            }
            return 0;
        }
        std::string dir = winsys::ToNativePath(folder);
        // The slash is added just to a non-empty folder; an empty one gives the relative path
        // "Data" instead of "/Data".
        if (!dir.empty() && dir.back() != '/') dir += '/';
        if (!winsys::ForcePrivateDirectories(dir + "Data"))
            return Fail(params, kNoDatabase, "账户数据库目录无法创建：" + dir + "Data");
        // Under the installation's own key (made at first start; an older
        // database under the built-in key is re-keyed once).
        auto file = sqldb::OpenWithKeySetting(kAccountDBKeyName, dir + "Data/OrvixAccount.db", kDefaultAccountDBKey, true);
        file->ExecScript(kAccountSchema);
        std::set<std::string> present;
        {
            // Column 1 of table_info is the column's name. The enclosing braces end this statement
            // before ALTER TABLE changes the table it reads.
            sqldb::Statement info(*file, "PRAGMA table_info(UC_COMPANY)");
            while (info.Step()) present.insert(info.IsNull(1) ? std::string() : info.Text(1));
        }
        // SQLite has no IF NOT EXISTS for ADD COLUMN, and adding a column twice is an error, so
        // the names found above decide which ones are added.
        for (const char* column : kCompanyContactColumns)
            if (!present.count(column)) file->Exec(std::string("ALTER TABLE UC_COMPANY ADD COLUMN ") + column + " TEXT");
        db_ = FileStoreDb(std::move(file));
        // The administrator is made for a table without a single row, while the server branch
        // looks for a row of type 0.
        auto count = db_->Scalar("SELECT COUNT(*) FROM UC_Account");
        if (count && ValueInt(*count) == 0) AddSystemAccount(*db_);
        return 0;
    } catch (const std::exception& e) {
        // The server branch sets db_ before its tables are ready, so a failure there must not
        // leave a half-prepared store behind.
        db_.reset();
        return Fail(params, kNoDatabase,
                    (connection.empty() ? "账户数据库无法打开：" : "服务器上的账户数据无法打开：") + std::string(e.what()));
    }
}

AccountStore::AccountStore() = default;
// Destroying db_ needs the complete StoreDb type, which this file includes.
AccountStore::~AccountStore() = default;

void AccountStore::Close() { db_.reset(); }

// The order of the tests decides the answer: unknown account, then disabled, then wrong password,
// so a disabled account gets kAccountDisabled even with the right digest. The digest is compared
// as text, letter case included, while the account code matches in either case through its
// column's collation.
int AccountStore::CheckUser(const std::string& account, const std::string& digest, std::string& params) {
    const Rows r = db_->Query("SELECT status, password, IFNULL(P_ID,''), IFNULL(G_ID,''), type FROM UC_Account "
                              "WHERE account=?",
                              {account});
    if (r.rows.empty()) return Fail(params, kNoAccount, "账户不存在");
    const auto& row = r.rows[0];
    if (ValueInt(row[0]) != 1) return Fail(params, kAccountDisabled, "账户已停用");
    if (ValueText(row[1]) != digest) return Fail(params, kWrongPassword, "密码错误");
    Put(params, "userid", ValueText(row[2]));
    Put(params, "mainID", ValueText(row[3]));
    // ValueInt is needed because the type is an integer from the file and the text "0" from the
    // server.
    Put(params, "ISSysUser", ValueInt(row[4]) == 0 ? "1" : "0");
    return 0;
}

int AccountStore::GenerateToken(std::string& params) {
    Put(params, "token", NewId());
    return 0;
}

int AccountStore::GetAccount(std::string& params) {
    const Rows r = db_->Query("SELECT " + AccountColumns(*db_) + " FROM UC_Account a WHERE a.account=?",
                              {P(params, "account")});
    if (r.rows.empty()) return Fail(params, kNoAccount, "账户不存在");
    // The account itself is left as the request gave it, which may differ from the stored code in
    // letter case.
    for (size_t i = 0; i < r.columns.size(); ++i)
        if (r.columns[i] != "account") Put(params, r.columns[i].c_str(), ValueText(r.rows[0][i]));
    return 0;
}

int AccountStore::GetAccountList(std::string& list, std::string& params) {
    std::string mainID = P(params, "mainID");
    std::string sql = "SELECT " + AccountColumns(*db_) + " FROM UC_Account a";
    std::vector<Value> values;
    if (!mainID.empty()) {
        // With a company given, the system accounts are listed beside that company's own; without
        // one there is no WHERE and every account is listed. NoCase supplies what the file's G_ID
        // column lacks, while the server's column ignores case by its collation.
        sql += " WHERE a.type=0 OR a.G_ID=?" + db_->NoCase();
        values.push_back(mainID);
    }
    list = RowsAsJson(*db_, sql + " ORDER BY " + db_->Added("a"), values);
    return 0;
}

int AccountStore::AddAccount(std::string& params) {
    std::string account = P(params, "account");
    if (account.empty()) return Fail(params, kStoreFailed, "账户不能为空");
    auto status = db_->Scalar("SELECT status FROM UC_Account WHERE account=?", {account});
    // The account stands last because this one list serves both statements below: it is the WHERE
    // value of the UPDATE and the last column of the INSERT. Changing the order here means
    // changing both.
    std::vector<Value> v = {P(params, "userID"), P(params, "mainID"),  P(params, "password"),
                            P(params, "accountName"), P(params, "describe"), account};
    // No row leads to the INSERT, status 1 is refused here, and another status such as the 0
    // written by LogOutAccount leads to the UPDATE, which also sets type and status back to 1.
    if (status && ValueInt(*status) == 1) return Fail(params, kAlreadyExists, "账户已存在");
    if (status) {
        // A deregistered account of that code is registered again.
        db_->Exec("UPDATE UC_Account SET P_ID=?,G_ID=?,type=1,status=1,password=?,account_name=?,\"describe\"=? "
                  "WHERE account=?",
                  v);
    } else {
        db_->Exec("INSERT INTO UC_Account(P_ID,G_ID,type,status,password,account_name,\"describe\",account) "
                  "VALUES(?,?,1,1,?,?,?,?)",
                  v);
    }
    return 0;
}

int AccountStore::ChangeAccountInfo(std::string& params) {
    const std::string account = P(params, "account");
    if (!db_->Scalar("SELECT 1 FROM UC_Account WHERE account=?", {account})) return Fail(params, kNoAccount, "账户不存在");
    // Only the fields the request carries change; an empty person keeps
    // the link, which only another person moves.
    FieldChanges c = GivenFields(params, kAccountChangeColumns, "userID", "P_ID");
    // A request without a field to change counts as success. Going on would produce an UPDATE with
    // an empty SET list, which is not valid SQL.
    if (c.sets.empty()) return 0;
    // Belongs to the WHERE placeholder, so it has to follow the values of the SET list.
    c.values.emplace_back(account);
    db_->Exec("UPDATE UC_Account SET " + c.sets + " WHERE account=?", c.values);
    return 0;
}

int AccountStore::ChangeAccountPassword(std::string& params) {
    std::string account = P(params, "account");
    auto old = db_->Scalar("SELECT password FROM UC_Account WHERE account=?", {account});
    if (!old) return Fail(params, kNoAccount, "账户不存在");
    // Both passwords are digests supplied by the caller and are compared and stored unchanged.
    if (ValueText(*old) != P(params, "OldPassword")) return Fail(params, kWrongPassword, "原密码错误");
    std::string newAccount = P(params, "NewAccount");
    // A new code is looked up just when it is given and differs from the present one; otherwise
    // the account would find its own row and be refused.
    if (!newAccount.empty() && newAccount != account &&
        db_->Scalar("SELECT 1 FROM UC_Account WHERE account=?", {newAccount}))
        return Fail(params, kAlreadyExists, "账户已存在");
    // Password and code change in one statement, so there is no moment with just one of them
    // changed. The third value is the old code, which finds the row.
    db_->Exec("UPDATE UC_Account SET password=?, account=? WHERE account=?",
              {P(params, "NewPassword"), newAccount.empty() ? account : newAccount, account});
    return 0;
}

// An empty account means "admin", the code AddSystemAccount gives. The condition type=0 keeps
// ordinary accounts out: their code matches no row and is answered with kNoAccount.
int AccountStore::ChangSysUserPassword(std::string& params) {
    std::string account = P(params, "account");
    if (account.empty()) account = "admin";
    int n = db_->Exec("UPDATE UC_Account SET password=? WHERE account=? AND type=0", {P(params, "NewPassword"), account});
    return n == 0 ? Fail(params, kNoAccount, "系统账户不存在") : 0;
}

// The row stays with status 0, so that CheckUser can answer kAccountDisabled and AddAccount can
// register the code again. System accounts are excluded by type, so for them, too, no row is
// affected.
int AccountStore::LogOutAccount(std::string& params) {
    int n = db_->Exec("UPDATE UC_Account SET status=0 WHERE account=? AND type<>0", {P(params, "account")});
    return n == 0 ? Fail(params, kNoAccount, "账户不存在或不能注销") : 0;
}

int AccountStore::GetUserInfoEx(std::string& params) {
    // Counts the pairs of account and linked company. An empty filter is switched off by its ?=''
    // half, which is why both values are bound twice: account "A01" with an empty nsrsbh counts
    // the companies linked to that account. The company number is turned into text because uc_c2b
    // keeps it as text.
    auto n = db_->Scalar(
        "SELECT COUNT(*) FROM UC_Account a JOIN uc_c2b c ON c.p_id=a.P_ID JOIN UC_COMPANY g ON " + db_->IdText("g.g_id") +
            "=c.g_id WHERE (?='' OR a.account=?) AND (?='' OR g.nsrsbh=?)",
        {P(params, "account"), P(params, "account"), P(params, "nsrsbh"), P(params, "nsrsbh")});
    Put(params, "count", std::to_string(n ? ValueInt(*n) : 0));
    return 0;
}

int AccountStore::AddUser(std::string& params) {
    std::string id = NewId();
    std::string qyid = P(params, "qyid");
    // The person and the link to the company are stored together; if the link fails, the person is
    // rolled back.
    StoreTransaction t(*db_);
    db_->Exec("INSERT INTO uc_Person(p_ID,persontype,user_name,nickname,idcard,address,mobile,status,REGION_CODE,"
              "post_list,org_list,title,sex,birthday,qq,email,\"describe\",g_id,qox_sync,tax_sync,sfyz) "
              "VALUES(?,?,?,?,?,?,?,'1',?,?,?,?,?,?,?,?,?,?,'2','2','0')",
              {id, P(params, "personType"), P(params, "xm"), P(params, "account"), P(params, "IDCard"),
               P(params, "address"), P(params, "mobile"), P(params, "regionCode"), P(params, "PostIDList"),
               P(params, "OrgIDList"), P(params, "title"), P(params, "sex"), P(params, "birthday"), P(params, "qq"),
               P(params, "email"), P(params, "describe"), qyid});
    // The company is kept twice: as the person's own g_id above and as a link row here.
    // GetAccountCompanyList reads both, one to choose the persons and the other to find their
    // companies.
    if (!qyid.empty()) db_->Exec("INSERT INTO uc_c2b(p_id,g_id,tax_sync,qox_sync) VALUES(?,?,'2','2')", {id, qyid});
    t.Commit();
    // Set after the commit, so the caller receives the id of a person who is really stored.
    Put(params, "userID", id);
    return 0;
}

int AccountStore::GetUser(std::string& params) {
    // The aliases are the request keys of kPersonChangeColumns and the link key qyid, so an answer
    // can be edited and sent back to ChangeUserInfo. status and personType are answered as well,
    // but that method does not change them.
    const Rows r = db_->Query("SELECT user_name AS xm, mobile, idcard AS IDCard, address, REGION_CODE AS regionCode, "
                              "post_list AS PostIDList, org_list AS OrgIDList, title, sex, birthday, qq, email, status, "
                              "\"describe\", persontype AS personType, g_id AS qyid FROM uc_Person WHERE p_ID=?",
                              {P(params, "userID")});
    if (r.rows.empty()) return Fail(params, kNotFound, "用户不存在");
    for (size_t i = 0; i < r.columns.size(); ++i) Put(params, r.columns[i].c_str(), ValueText(r.rows[0][i]));
    return 0;
}

int AccountStore::GetUserList(const std::string& mainID, std::string& list, std::string& params) {
    (void)params;
    // Without a key: the users of every company and of none, but not the
    // built-in administrator's own person (made with the store, the only
    // one with qox_sync '3').
    list = RowsAsJson(*db_,
                      "SELECT p_ID AS userID, user_name AS xm, mobile, persontype AS personType, g_id AS qyid "
                      "FROM uc_Person WHERE (?='' AND IFNULL(qox_sync,'')<>'3') OR (?<>'' AND g_id=?" +
                          db_->NoCase() + ") ORDER BY " + db_->Added(""),
                      {mainID, mainID, mainID});
    return 0;
}

int AccountStore::ChangeUserInfo(std::string& params) {
    const std::string id = P(params, "userID");
    StoreTransaction t(*db_);
    if (id.empty() || !db_->Scalar("SELECT 1 FROM uc_Person WHERE p_ID=?", {id}))
        return Fail(params, kNotFound, "用户不存在");
    // Only the fields the request carries are replaced: a caller that
    // changes a name or the posts keeps the ID card and the rest. An empty
    // company keeps the person's company.
    FieldChanges c = GivenFields(params, kPersonChangeColumns, "qyid", "g_id");
    // Leaving without Commit rolls back, which loses nothing because no statement has written yet.
    if (c.sets.empty()) return 0;
    c.values.emplace_back(id);
    db_->Exec("UPDATE uc_Person SET " + c.sets + " WHERE p_ID=?", c.values);
    t.Commit();
    return 0;
}

int AccountStore::DelUser(std::string& params, bool clear) {
    std::string id = P(params, "userID");
    StoreTransaction t(*db_);
    // The person goes first because its row count tells whether the id exists; with none, the
    // return rolls back before the link tables are touched.
    int n = db_->Exec("DELETE FROM uc_Person WHERE p_ID=?", {id});
    if (n == 0) return Fail(params, kNotFound, "用户不存在");
    db_->Exec("DELETE FROM uc_c2b WHERE p_id=?", {id});
    db_->Exec("DELETE FROM uc_app WHERE p_id=?", {id});
    // With clear, the accounts of that person stay but lose their link. Without it they keep the
    // id of the deleted person.
    if (clear) db_->Exec("UPDATE UC_Account SET P_ID='' WHERE P_ID=?", {id});
    t.Commit();
    return 0;
}

int AccountStore::GetAccountingList(std::string& list, std::string& params) {
    (void)params;
    list = RowsAsJson(*db_,
                      "SELECT p_ID AS userID, user_name AS xm, mobile, g_id AS qyid FROM uc_Person "
                      "WHERE persontype='0' ORDER BY " + db_->Added(""),
                      {});
    return 0;
}

// The password arrives here as plain text and is digested before it is stored, unlike the account
// passwords, which arrive as digests.
int AccountStore::SetZTPassword(std::string& params) {
    int n = db_->Exec("UPDATE uc_Person SET zt_initpwd=? WHERE p_ID=?",
                      {Md5Hex(P(params, "ZTPassword")), P(params, "userID")});
    return n == 0 ? Fail(params, kNotFound, "用户不存在") : 0;
}

int AccountStore::AddPost(std::string& params) {
    std::string id = P(params, "PostID");
    // A caller may bring its own id, which must not be taken yet; without one, 30 random hex
    // digits are used. Either way the id goes back in "PostID", where a caller who sent none
    // learns it.
    if (id.empty()) id = NewId();
    if (db_->Scalar("SELECT 1 FROM UC_POST WHERE post_id=?", {id})) return Fail(params, kAlreadyExists, "岗位已存在");
    std::string customed = P(params, "IsCustomed");
    // A post without "IsCustomed" is stored as "1".
    db_->Exec("INSERT INTO UC_POST(post_id,post_name,is_customed) VALUES(?,?,?)",
              {id, P(params, "PostName"), customed.empty() ? "1" : customed});
    Put(params, "PostID", id);
    return 0;
}

int AccountStore::GetPost(std::string& params) {
    const Rows r = db_->Query("SELECT post_name, is_customed FROM UC_POST WHERE post_id=?", {P(params, "PostID")});
    if (r.rows.empty()) return Fail(params, kNotFound, "岗位不存在");
    Put(params, "PostName", ValueText(r.rows[0][0]));
    Put(params, "IsCustomed", ValueText(r.rows[0][1]));
    return 0;
}

int AccountStore::GetPostList(std::string& list, std::string& params) {
    (void)params;
    list = RowsAsJson(*db_, "SELECT post_id AS PostID, post_name AS PostName, is_customed AS IsCustomed FROM UC_POST "
                            "ORDER BY " + db_->Added(""), {});
    return 0;
}

// Changes the name alone; is_customed stays as AddPost stored it, even if the request carries
// another value.
int AccountStore::ChangePost(std::string& params) {
    int n = db_->Exec("UPDATE UC_POST SET post_name=? WHERE post_id=?", {P(params, "PostName"), P(params, "PostID")});
    return n == 0 ? Fail(params, kNotFound, "岗位不存在") : 0;
}

int AccountStore::DelPost(std::string& params) {
    int n = db_->Exec("DELETE FROM UC_POST WHERE post_id=?", {P(params, "PostID")});
    return n == 0 ? Fail(params, kNotFound, "岗位不存在") : 0;
}

// Follows the pattern of AddPost: the caller's id or a random one, refused when taken, and
// returned in "OrgID". The company number in "QyID" is stored as it comes, without looking the
// company up.
int AccountStore::AddOrganization(std::string& params) {
    std::string id = P(params, "OrgID");
    if (id.empty()) id = NewId();
    if (db_->Scalar("SELECT 1 FROM UC_ORG WHERE org_id=?", {id})) return Fail(params, kAlreadyExists, "组织已存在");
    db_->Exec("INSERT INTO UC_ORG(org_id,org_name,g_id) VALUES(?,?,?)", {id, P(params, "OrgName"), P(params, "QyID")});
    Put(params, "OrgID", id);
    return 0;
}

int AccountStore::GetOrganization(std::string& params) {
    const Rows r = db_->Query("SELECT org_name, g_id FROM UC_ORG WHERE org_id=?", {P(params, "OrgID")});
    if (r.rows.empty()) return Fail(params, kNotFound, "组织不存在");
    Put(params, "OrgName", ValueText(r.rows[0][0]));
    Put(params, "QyID", ValueText(r.rows[0][1]));
    return 0;
}

int AccountStore::GetOrganizationlist(const std::string& qyid, std::string& list, std::string& params) {
    // The argument goes before the "QyID" of the parameters. When both are empty, the ?='' half of
    // the query lets the organizations of every company through.
    std::string key = qyid.empty() ? P(params, "QyID") : qyid;
    list = RowsAsJson(*db_, "SELECT org_id AS OrgID, org_name AS OrgName, g_id AS QyID FROM UC_ORG "
                            "WHERE ?='' OR g_id=? ORDER BY " + db_->Added(""), {key, key});
    return 0;
}

// Renames only; the organization stays with the company it was added under.
int AccountStore::ChangeOrganization(std::string& params) {
    int n = db_->Exec("UPDATE UC_ORG SET org_name=? WHERE org_id=?", {P(params, "OrgName"), P(params, "OrgID")});
    return n == 0 ? Fail(params, kNotFound, "组织不存在") : 0;
}

int AccountStore::DelOrganization(std::string& params) {
    int n = db_->Exec("DELETE FROM UC_ORG WHERE org_id=?", {P(params, "OrgID")});
    return n == 0 ? Fail(params, kNotFound, "组织不存在") : 0;
}

// Finds or makes the company for a taxpayer number and kind, then links the user. Number "N1"
// without qyType is looked up as "N1" of kind "10"; a second such call answers the same QyID. A
// company already present keeps its stored data, and the other fields of the request are not used.
int AccountStore::AddCompany(std::string& params, const std::string& linkUser, const std::string& agentID) {
    std::string nsrsbh = P(params, "nsrsbh");
    std::string type = P(params, "qyType");
    if (type.empty()) type = "10";
    if (nsrsbh.empty()) return Fail(params, kStoreFailed, "纳税人识别号不能为空");
    StoreTransaction t(*db_);
    // The same text serves before and after the insert, so both look for exactly the same pair.
    const std::string find = "SELECT g_id FROM UC_COMPANY WHERE nsrsbh=? AND qytype=?";
    auto existing = db_->Scalar(find, {nsrsbh, type});
    int64_t id = 0;
    if (existing) {
        id = ValueInt(*existing);
    } else {
        db_->Exec("INSERT INTO UC_COMPANY(nsrsbh,qymc,qytype,ssdxzqhdm,zcdz,hydldm,hymc,agentid,fddbrmc,yydz,"
                  "ssgsswjgdm,bsylxhm,postcode,djxh) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  {nsrsbh, P(params, "qymc"), type, P(params, "ssdxzqhdm"), P(params, "zcdz"), P(params, "hydldm"),
                   P(params, "hymc"), agentID, P(params, "fddbrmc"), P(params, "yydz"), P(params, "ssgsswjgdm"),
                   P(params, "bsylxhm"), P(params, "postCode"), P(params, "djxh")});
        // The number the database gave the company (a server's, shared
        // by every computer of the office).
        existing = db_->Scalar(find, {nsrsbh, type});
        // Returning here without Commit takes the insert back.
        if (!existing) return Fail(params, kStoreFailed, "企业未能保存");
        id = ValueInt(*existing);
    }
    // uc_c2b has no unique key over person and company, so the lookup is what prevents a second
    // link row. The number is bound as text, the form the table keeps.
    if (!linkUser.empty() &&
        !db_->Scalar("SELECT 1 FROM uc_c2b WHERE p_id=? AND g_id=?", {linkUser, std::to_string(id)}))
        db_->Exec("INSERT INTO uc_c2b(p_id,g_id,tax_sync,qox_sync) VALUES(?,?,'2','2')", {linkUser, std::to_string(id)});
    t.Commit();
    Put(params, "QyID", std::to_string(id));
    return 0;
}

int AccountStore::GetCompany(std::string& params) {
    std::string columns = CompanyColumns(*db_);
    // IFNULL makes a contact field that was not filled in come back as an empty text.
    for (const char* column : kCompanyContactColumns) columns += std::string(", IFNULL(") + column + ",'') AS " + column;
    const Rows r = db_->Query("SELECT " + columns + " FROM UC_COMPANY WHERE " + db_->IdText("g_id") + "=?",
                              {P(params, "qyid")});
    if (r.rows.empty()) return Fail(params, kNotFound, "企业不存在");
    // Starts at 1 to leave out qyid, which the request already carries.
    for (size_t i = 1; i < r.columns.size(); ++i) Put(params, r.columns[i].c_str(), ValueText(r.rows[0][i]));
    return 0;
}

int AccountStore::GetCompanyList(std::string& list, std::string& params) {
    std::string type = P(params, "qyType");
    std::string nsrsbh = P(params, "nsrsbh");
    // Type and number filter independently, and an empty one is switched off. Sorting uses the
    // integer g_id rather than the text qyid, so company 9 comes before 10.
    list = RowsAsJson(*db_,
                      "SELECT " + CompanyColumns(*db_) +
                          " FROM UC_COMPANY WHERE (?='' OR qytype=?) AND (?='' OR nsrsbh=?) ORDER BY g_id",
                      {type, type, nsrsbh, nsrsbh});
    return 0;
}

int AccountStore::GetAccountCompanyList(const std::string& mainID, std::string& list, std::string& params) {
    std::string type = P(params, "qyType");
    // The one id is tried in three roles: as the number of a company itself, as the own company of
    // persons whose linked companies are wanted, and as the id of such a person. A caller can
    // therefore pass either a company number or a user id.
    list = RowsAsJson(*db_,
                      "SELECT " + CompanyColumns(*db_) +
                          " FROM UC_COMPANY WHERE (?='' OR qytype=?) AND (" + db_->IdText("g_id") + "=? OR " + db_->IdText("g_id") +
                          " IN (SELECT c.g_id FROM uc_c2b c JOIN uc_Person p ON p.p_ID=c.p_id WHERE p.g_id=? OR "
                          "p.p_ID=?)) ORDER BY g_id",
                      {type, type, mainID, mainID, mainID});
    return 0;
}

// The agent is the agentID given to AddCompany when the company was inserted. ChangeCompany has no
// such column in its table, so an update does not move a company to another agent.
int AccountStore::GetAgentCompanyList(const std::string& agentID, std::string& list, std::string& params) {
    std::string type = P(params, "qyType");
    list = RowsAsJson(*db_,
                      "SELECT " + CompanyColumns(*db_) +
                          " FROM UC_COMPANY WHERE agentid=? AND (?='' OR qytype=?) ORDER BY g_id",
                      {agentID, type, type});
    return 0;
}

// Answers a list because one taxpayer number can belong to several companies of different kinds.
// An empty number is not a wildcard here.
int AccountStore::GetCompanyQYID(const std::string& nsrsbh, std::string& list, std::string& params) {
    (void)params;
    list = RowsAsJson(*db_, "SELECT " + db_->IdText("g_id") + " AS qyid, nsrsbh, qymc FROM UC_COMPANY WHERE nsrsbh=? ORDER BY g_id",
                      {nsrsbh});
    return 0;
}

int AccountStore::ChangeCompany(std::string& params) {
    const std::string id = P(params, "qyid");
    StoreTransaction t(*db_);
    // The kind is read along with the existence test because a taxpayer number has to be unique
    // within its kind, and the request cannot change the kind.
    const auto current = db_->Scalar("SELECT qytype FROM UC_COMPANY WHERE " + db_->IdText("g_id") + "=?", {id});
    if (id.empty() || !current) return Fail(params, kNotFound, "企业不存在");
    const std::string type = ValueText(*current);
    // A request that leaves the number out skips these tests and keeps it, while one that sends it
    // empty is refused instead of clearing the column.
    if (HasParam(params, "nsrsbh")) {
        const std::string number = P(params, "nsrsbh");
        if (number.empty()) return Fail(params, kStoreFailed, "纳税人识别号不能为空");
        // The last condition leaves the company itself out, so sending its own number back
        // unchanged is accepted. IFNULL pairs with ValueText above, which turns a null kind into
        // an empty text; a plain comparison with null would match nothing.
        if (db_->Scalar("SELECT 1 FROM UC_COMPANY WHERE nsrsbh=? AND IFNULL(qytype,'')=? AND " + db_->IdText("g_id") + "<>?",
                        {number, type, id}))
            return Fail(params, kAlreadyExists, "纳税人识别号已存在");
    }
    // Only the fields the request carries are replaced.
    FieldChanges c = GivenFields(params, kCompanyChangeColumns, nullptr, nullptr);
    if (c.sets.empty()) return 0;
    c.values.emplace_back(id);
    db_->Exec("UPDATE UC_COMPANY SET " + c.sets + " WHERE " + db_->IdText("g_id") + "=?", c.values);
    t.Commit();
    return 0;
}

int AccountStore::DelCompany(std::string& params, bool clear) {
    std::string id = P(params, "qyid");
    StoreTransaction t(*db_);
    int n = db_->Exec("DELETE FROM UC_COMPANY WHERE " + db_->IdText("g_id") + "=?", {id});
    // With clear, a company that is already gone is no error, and the link and application rows
    // still left under its number are removed. Without it, the return leaves them as they are.
    if (n == 0 && !clear) return Fail(params, kNotFound, "企业不存在");
    db_->Exec("DELETE FROM uc_c2b WHERE g_id=?", {id});
    db_->Exec("DELETE FROM uc_app WHERE g_id=?", {id});
    t.Commit();
    return 0;
}

int AccountStore::GetCompanyNum(std::string& params) {
    std::string type = P(params, "qyType");
    std::string op = P(params, "OpType");
    std::string id = P(params, "ID");
    std::optional<Value> n;
    // OpType "1" with an ID counts the companies linked to that person; another OpType, or an
    // empty ID, counts the whole company table. The kind filter applies to both.
    if (op == "1" && !id.empty()) {
        n = db_->Scalar("SELECT COUNT(*) FROM uc_c2b c JOIN UC_COMPANY g ON " + db_->IdText("g.g_id") + "=c.g_id "
                        "WHERE c.p_id=? AND (?='' OR g.qytype=?)", {id, type, type});
    } else {
        n = db_->Scalar("SELECT COUNT(*) FROM UC_COMPANY WHERE (?='' OR qytype=?)", {type, type});
    }
    Put(params, "qyNum", std::to_string(n ? ValueInt(*n) : 0));
    return 0;
}

// Adding a link that already exists counts as success and leaves its row alone, so a caller may
// repeat the request. Neither the person nor the company is looked up first.
int AccountStore::AddUserGX(std::string& params) {
    std::string user = P(params, "userID"), qyid = P(params, "qyid");
    if (user.empty() || qyid.empty()) return Fail(params, kStoreFailed, "用户或企业为空");
    if (!db_->Scalar("SELECT 1 FROM uc_c2b WHERE p_id=? AND g_id=?", {user, qyid}))
        db_->Exec("INSERT INTO uc_c2b(p_id,g_id,tax_sync,qox_sync) VALUES(?,?,'2','2')", {user, qyid});
    return 0;
}

// Unlike a repeated AddUserGX, deleting a link that is not there is reported, as kNotFound.
int AccountStore::DelUserGX(std::string& params) {
    int n = db_->Exec("DELETE FROM uc_c2b WHERE p_id=? AND g_id=?", {P(params, "userID"), P(params, "qyid")});
    return n == 0 ? Fail(params, kNotFound, "关系不存在") : 0;
}

int AccountStore::GetUserGXList(std::string& list, std::string& params) {
    std::string user = P(params, "userID");
    // The user is bound twice; when it is empty, the links of all users are listed in the order
    // they were added.
    list = RowsAsJson(*db_, "SELECT p_id AS userID, g_id AS qyid FROM uc_c2b WHERE ?='' OR p_id=? ORDER BY " + db_->Added(""),
                      {user, user});
    return 0;
}

int AccountStore::GetAccountAppList(std::string& list, std::string& params) {
    // Both ids have to match. An empty one is compared as it stands and does not widen the list.
    list = RowsAsJson(*db_, "SELECT app_id AS appId FROM uc_app WHERE p_id=? AND g_id=? ORDER BY " + db_->Added(""),
                      {P(params, "userID"), P(params, "qyid")});
    return 0;
}

int AccountStore::BatchAccountAppUpdate(std::string& params) {
    std::string user = P(params, "userID"), qyid = P(params, "qyid");
    std::vector<std::string> apps;
    portal::SplitStrToList(P(params, "appIdList"), apps, ',');
    // The given list replaces the old one entirely: "a,b" removes the pair's present rows and
    // inserts two. The transaction keeps the old set if one of the inserts fails.
    StoreTransaction t(*db_);
    db_->Exec("DELETE FROM uc_app WHERE p_id=? AND g_id=?", {user, qyid});
    for (const auto& app : apps) db_->Exec("INSERT INTO uc_app(p_id,g_id,app_id) VALUES(?,?,?)", {user, qyid, app});
    t.Commit();
    return 0;
}

}  // namespace quorlin
