// The installation's message centre (see message_store.h). Every value of a
// query is bound; a search text is matched as text, wildcards included.
#include "platform/basalt/message_store.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace basalt {

namespace {

// One row per message, keyed by the message service's own id, which lets FetchFeed read the same
// feed again without duplicates. Deleting only sets DELETED, and the row stays to keep its id
// taken. An empty TAXPAYERNO marks a message for every taxpayer. SENDTIME is text whose order is
// also time order, which the date filters and the newest-first sort depend on. The script runs
// each time the database is opened, hence IF NOT EXISTS.
constexpr const char* kStoreSchema =
    "CREATE TABLE IF NOT EXISTS MESSAGES ("
    " ID INTEGER PRIMARY KEY, TAXPAYERNO TEXT NOT NULL DEFAULT '', TYPENAME TEXT NOT NULL DEFAULT '',"
    " TITLE TEXT NOT NULL DEFAULT '', CONTENT TEXT NOT NULL DEFAULT '', BIZCODE TEXT NOT NULL DEFAULT '',"
    " PROCESSTYPE TEXT NOT NULL DEFAULT '', SENDTIME TEXT NOT NULL DEFAULT '', NEEDREMIND INTEGER NOT NULL DEFAULT 1,"
    " ISREAD INTEGER NOT NULL DEFAULT 0, DELETED INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS IX_MESSAGES_SENDTIME ON MESSAGES (SENDTIME);";

// A search text as a LIKE pattern that matches it literally.
std::string StoreLikePattern(const std::string& text) {
    // The backslash is the escape character named in the ESCAPE clause of BuildStoreFilter, so it
    // is escaped as well. "50%" becomes "%50\%%": any text, a literal "50%", any text.
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

// The WHERE clause of a query or count and its bound values.
struct StoreFilter {
    // The first placeholder is the taxpayer number, so BuildStoreFilter must push that value
    // before all others.
    std::string where = " WHERE DELETED = 0 AND (TAXPAYERNO = '' OR TAXPAYERNO = ?)";
    std::vector<sqldb::Value> values;
};

// Each condition appends its "?" and its value together, because values are bound by position.
// "readState=0;searchKey=tax;" for taxpayer T gives the values T, 0, "%tax%", "%tax%". Keys that
// are absent or empty add no condition. CountMessages and QueryMessages share this, so badge and
// list apply the same rules.
StoreFilter BuildStoreFilter(const std::string& query, const std::string& taxpayerNo) {
    StoreFilter f;
    f.values.push_back(taxpayerNo);
    auto get = [&](const char* key) { return portal::GetFuncParamsValue(query, key); };
    const std::string readState = get("readState");
    // Any other value, empty included, selects read and unread messages alike.
    if (readState == "0" || readState == "1") {
        f.where += " AND ISREAD = ?";
        f.values.push_back(int64_t(readState == "1"));
    }
    if (get("needRemind") == "1") f.where += " AND NEEDREMIND = 1";
    if (const std::string key = get("searchKey"); !key.empty()) {
        f.where += " AND (TITLE LIKE ? ESCAPE '\\' OR CONTENT LIKE ? ESCAPE '\\')";
        f.values.push_back(StoreLikePattern(key));
        f.values.push_back(StoreLikePattern(key));
    }
    // Column names cannot be bound, so they come from this fixed list; only the values come from
    // the query.
    for (const auto& [key, column] : {std::pair{"bizCode", "BIZCODE"}, std::pair{"processType", "PROCESSTYPE"}}) {
        if (const std::string v = get(key); !v.empty()) {
            f.where += std::string(" AND ") + column + " = ?";
            f.values.push_back(v);
        }
    }
    if (const std::string d = get("startDate"); !d.empty()) {
        f.where += " AND SENDTIME >= ?";
        // A bare date sorts before every time on that day: "2024-05-01" is less than "2024-05-01
        // 00:00:00", so the first day is included.
        f.values.push_back(d);
    }
    if (const std::string d = get("endDate"); !d.empty()) {
        f.where += " AND SENDTIME <= ?";
        // The last second is added so that the end day counts in full; "2024-05-31" alone would
        // sort before every message sent that day.
        f.values.push_back(d + " 23:59:59");
    }
    return f;
}

// The ids of a "msgID" text ("3" or "3,4,5"); false when one is no number.
bool StoreIds(const std::string& text, std::vector<int64_t>& ids) {
    for (const std::string& part : winsys::Split(text, ',', false)) {
        int64_t id = 0;
        if (!winsys::TryStrToInt64(winsys::Trim(part), id)) return false;
        ids.push_back(id);
    }
    return !ids.empty();
}

// Reads a field written either as a string or as an integer: 5 and "5" both give "5". A missing
// field or another type, such as true or null, gives empty text.
std::string JsonText(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return {};
}

}  // namespace

// Opens nothing yet; Db() does so on first use, so a missing folder shows up as a failed call and
// not as an exception here.
TMessageStore::TMessageStore(std::string dbFile, std::string feedFile)
    : dbFile_(std::move(dbFile)), feedFile_(std::move(feedFile)) {}

TMessageStore::~TMessageStore() = default;

// Callers hold mu_, which guards lastError_; GetLastErrorMsg takes the same lock. WriteDebugLog
// does not pass through the log sink, so no sink runs while mu_ is held.
void TMessageStore::Fail(const std::string& text) {
    lastError_ = text;
    WriteDebugLog("[TMessageStore] " + text);
}

// Call with mu_ held. Opens the database once and keeps it; after a failure db_ stays null, so the
// next call tries again. Null means Fail has recorded the reason.
sqldb::Database* TMessageStore::Db() {
    if (db_) return db_.get();
    // The database's folder is made inside an existing installation only.
    const std::string folder = winsys::ExtractFileDir(dbFile_);
    // Looks two levels up: for "<root>/Data/MessageCenter.db" the folder is "<root>/Data", and
    // "<root>" must already exist.
    if (!winsys::DirectoryExists(winsys::ExtractFileDir(folder))) {
        Fail("消息库的目录不存在：" + folder);
        return nullptr;
    }
    try {
        winsys::ForcePrivateDirectories(folder);
        auto db = std::make_unique<sqldb::Database>(dbFile_);
        db->ExecScript(kStoreSchema);
        // Kept only once the schema has run, so a database that failed halfway is never handed
        // out.
        db_ = std::move(db);
    } catch (const std::exception& e) {
        Fail(std::string("消息库无法打开：") + e.what());
    }
    return db_.get();
}

std::string TMessageStore::GetLastErrorMsg() {
    std::lock_guard lock(mu_);
    return lastError_;
}

int TMessageStore::CountMessages(const std::string& filter) {
    std::lock_guard lock(mu_);
    sqldb::Database* db = Db();
    // Failure also answers 0, since the result is a count; the reason is left in lastError_.
    if (!db) return 0;
    try {
        const StoreFilter f = BuildStoreFilter(filter, taxpayerNo_);
        auto v = db->Scalar("SELECT COUNT(*) FROM MESSAGES" + f.where, f.values);
        return v ? static_cast<int>(std::get<int64_t>(*v)) : 0;
    } catch (const std::exception& e) {
        Fail(std::string("统计消息失败：") + e.what());
        return 0;
    }
}

// The number is stored first because FetchFeed compares each new message with it to choose which
// to announce. The inner block ends before the call, as FetchFeed locks mu_ itself.
void TMessageStore::SetUserData(const std::string& params) {
    {
        std::lock_guard lock(mu_);
        taxpayerNo_ = portal::GetFuncParamsValue(params, "taxpayerNo");
    }
    FetchFeed();
}

void TMessageStore::SetMainWndParams(const std::string&) {}

void TMessageStore::SetStateText(const std::string&) {}

void TMessageStore::SetNewMsgCallback(TMessageCenterNewMsgProc proc) {
    std::lock_guard lock(mu_);
    onNew_ = std::move(proc);
}

void TMessageStore::SetMsgReadCallback(TMessageCenterMsgReadProc proc) {
    std::lock_guard lock(mu_);
    onRead_ = std::move(proc);
}

// Stores the feed file's messages and announces those that are new and meant for the current
// taxpayer. Returns how many those are, 0 when the file cannot be read, or -1 on failure. Nothing
// is announced unless the whole feed was committed.
int TMessageStore::FetchFeed() {
    std::vector<TMessageCenterItem> fresh;
    TMessageCenterNewMsgProc announce;
    {
        std::lock_guard lock(mu_);
        std::string text;
        if (!winsys::ReadFileBytes(feedFile_, text)) return 0;  // the service has nothing for us
        // With exceptions turned off, malformed text gives a discarded value, which is_object()
        // rejects below.
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_object() || !doc.contains("messages") || !doc["messages"].is_array()) {
            Fail("消息服务的应答不正确：" + feedFile_);
            return -1;
        }
        sqldb::Database* db = Db();
        if (!db) return -1;
        try {
            sqldb::Transaction tx(*db);
            for (const auto& m : doc["messages"]) {
                if (!m.is_object()) continue;
                int64_t id = 0;
                // An entry without a whole-number id is skipped and the rest of the feed is still
                // stored.
                if (!winsys::TryStrToInt64(JsonText(m, "id"), id)) continue;
                const std::string tp = JsonText(m, "taxpayerNo");
                const std::string title = JsonText(m, "title");
                const std::string remind = JsonText(m, "needRemind");
                // OR IGNORE leaves a row with a known id untouched, so rereading the feed neither
                // resets ISREAD nor brings back a deleted message. A missing needRemind counts as
                // yes; only "0" turns the reminder off.
                const int added = db->Exec(
                    "INSERT OR IGNORE INTO MESSAGES (ID, TAXPAYERNO, TYPENAME, TITLE, CONTENT, BIZCODE, PROCESSTYPE,"
                    " SENDTIME, NEEDREMIND) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {id, tp, JsonText(m, "typeName"), title, JsonText(m, "content"), JsonText(m, "bizCode"),
                     JsonText(m, "processType"), JsonText(m, "sendTime"), int64_t(remind != "0")});
                // Messages for other taxpayers are stored too but not announced; they appear in
                // queries once SetUserData selects that taxpayer.
                if (added > 0 && (tp.empty() || tp == taxpayerNo_)) fresh.push_back({std::to_string(id), title});
            }
            tx.Commit();
        } catch (const std::exception& e) {
            Fail(std::string("保存消息失败：") + e.what());
            return -1;
        }
        announce = onNew_;
    }
    // Called without mu_, so the receiver may call back into the store, for instance to count
    // again.
    if (!fresh.empty() && announce) announce(fresh);
    return static_cast<int>(fresh.size());
}

int TMessageStore::QueryMessages(const std::string& query, TMessageInfos& page) {
    std::lock_guard lock(mu_);
    sqldb::Database* db = Db();
    if (!db) return -1;
    // Missing, unreadable or too small page numbers become page 1, and a page size outside 1 to
    // 1000 becomes 10, so the offset is never negative.
    const int pageNo = std::max(1, winsys::StrToIntDef(portal::GetFuncParamsValue(query, "pageNo"), 1));
    int pageSize = winsys::StrToIntDef(portal::GetFuncParamsValue(query, "pageSize"), 10);
    if (pageSize < 1 || pageSize > 1000) pageSize = 10;
    try {
        const StoreFilter f = BuildStoreFilter(query, taxpayerNo_);
        // Counts with the same filter but no LIMIT, giving the total over all pages. The page
        // query below breaks ties in SENDTIME by ID, so messages sent in the same second keep a
        // fixed order between pages.
        auto total = db->Scalar("SELECT COUNT(*) FROM MESSAGES" + f.where, f.values);
        sqldb::Statement st(*db,
                            "SELECT ID, TITLE, TYPENAME, BIZCODE, PROCESSTYPE, CONTENT, SENDTIME, ISREAD FROM MESSAGES" +
                                f.where + " ORDER BY SENDTIME DESC, ID DESC LIMIT ? OFFSET ?");
        std::vector<sqldb::Value> values = f.values;
        values.push_back(int64_t(pageSize));
        // Page 3 with size 20 skips 40 rows. The cast comes before the multiplication so that a
        // large page number cannot overflow int. Both values go last, as LIMIT and OFFSET end the
        // statement.
        values.push_back(int64_t(pageNo - 1) * pageSize);
        st.BindAll(values);
        TMessageInfos out;
        out.totalCount = total ? static_cast<int>(std::get<int64_t>(*total)) : 0;
        while (st.Step()) {
            TMessageInfo m;
            m.msgID = std::to_string(st.Int(0));
            m.title = st.Text(1);
            m.typeName = st.Text(2);
            m.bizCode = st.Text(3);
            m.processType = st.Text(4);
            m.content = st.Text(5);
            m.sendTime = st.Text(6);
            m.isRead = st.Int(7) != 0;
            out.items.push_back(std::move(m));
        }
        // The caller's page is replaced only after every row was read; on failure it keeps its old
        // content.
        page = std::move(out);
        return 0;
    } catch (const std::exception& e) {
        Fail(std::string("查询消息失败：") + e.what());
        return -1;
    }
}

// Applies all changes in one transaction, then reports the messages marked read. Entries without a
// usable id, as well as ids that match no row, are passed over without making the call fail.
int TMessageStore::UpdateMessageStates(const std::string& json) {
    std::vector<int64_t> read;
    {
        std::lock_guard lock(mu_);
        const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        if (!doc.is_array()) {
            Fail("消息状态数据不正确");
            return -1;
        }
        sqldb::Database* db = Db();
        if (!db) return -1;
        try {
            sqldb::Transaction tx(*db);
            for (const auto& s : doc) {
                int64_t id = 0;
                if (!s.is_object() || !winsys::TryStrToInt64(JsonText(s, "ID"), id) || id < 0) continue;
                // JsonText makes 1 and "1" equal; any other State, or none, sets the message to
                // unread.
                const bool isRead = JsonText(s, "State") == "1";
                if (db->Exec("UPDATE MESSAGES SET ISREAD = ? WHERE ID = ?", {int64_t(isRead), id}) > 0 && isRead)
                    read.push_back(id);
            }
            tx.Commit();
        } catch (const std::exception& e) {
            Fail(std::string("更新消息状态失败：") + e.what());
            return -1;
        }
    }
    // Runs after the commit and outside the lock, because AnnounceRead takes mu_ itself and the
    // receiver may query the store.
    for (int64_t id : read) AnnounceRead(id);
    return 0;
}

void TMessageStore::AnnounceRead(int64_t id) {
    TMessageCenterMsgReadProc proc;
    {
        std::lock_guard lock(mu_);
        // Copied under the lock, so another thread can replace the callback while this copy runs.
        proc = onRead_;
    }
    if (proc) proc(id);
}

// Reads the text and marks the message read under the lock, then shows it and announces the
// reading. A deleted message is reported as not existing.
int TMessageStore::OpenMessage(const std::string& params) {
    std::string title, content;
    int64_t id = 0;
    {
        std::lock_guard lock(mu_);
        if (!winsys::TryStrToInt64(portal::GetFuncParamsValue(params, "msgID"), id)) {
            Fail("未指定要打开的消息");
            return -1;
        }
        sqldb::Database* db = Db();
        if (!db) return -1;
        try {
            sqldb::Statement st(*db, "SELECT TITLE, CONTENT FROM MESSAGES WHERE ID = ? AND DELETED = 0");
            st.Bind(1, id);
            if (!st.Step()) {
                Fail("消息[" + std::to_string(id) + "]不存在");
                return -1;
            }
            title = st.Text(0);
            content = st.Text(1);
            db->Exec("UPDATE MESSAGES SET ISREAD = 1 WHERE ID = ?", {id});
        } catch (const std::exception& e) {
            Fail(std::string("打开消息失败：") + e.what());
            return -1;
        }
    }
    // mu_ is already released here, so other threads can use the store while the text is shown.
    // Without content the title stands alone.
    InfoMsgBox(content.empty() ? title : title + "\n\n" + content);
    AnnounceRead(id);
    return 0;
}

int TMessageStore::DeleteMessages(const std::string& params) {
    std::lock_guard lock(mu_);
    std::vector<int64_t> ids;
    // All ids are parsed before anything changes: "3,x" is refused as a whole and message 3 stays.
    if (!StoreIds(portal::GetFuncParamsValue(params, "msgID"), ids)) {
        Fail("未指定要删除的消息");
        return -1;
    }
    sqldb::Database* db = Db();
    if (!db) return -1;
    try {
        sqldb::Transaction tx(*db);
        // The row is kept and only flagged, so its id still blocks the INSERT OR IGNORE in
        // FetchFeed and the message does not return with the next feed.
        for (int64_t id : ids) db->Exec("UPDATE MESSAGES SET DELETED = 1, NEEDREMIND = 0 WHERE ID = ?", {id});
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        Fail(std::string("删除消息失败：") + e.what());
        return -1;
    }
}

std::shared_ptr<IMessageCenter> MakeInstallationMessageStore() {
    const std::string root = winsys::InstallRoot();
    // The relative paths are appended directly, so the root has to end with a separator.
    return std::make_shared<TMessageStore>(root + "Data/MessageCenter.db", root + "AppComs/Main/MessageFeed.json");
}

}  // namespace basalt
