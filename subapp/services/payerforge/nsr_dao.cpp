// The taxpayer tables' statements, all values bound; no statement logs a
// person's values; the side file of abnormal persons
// is replaced through a temporary file and can be put back when a save is
// rolled back.
#include "subapp/services/payerforge/nsr_dao.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {

// The document type whose number also serves as the taxpayer number: for it UpdateZZLXZZHM writes
// ZZHM into NSRSBH, and PrepareNsrjcxxzb puts both into upper case.
constexpr const char* kNsrDaoSFZ = "10";
// The text left in the error object for the user. The statement and the database's own message go
// to the log instead.
constexpr const char* kNsrDaoDbFailed = "执行数据库操作失败，请联系服务商。";

// The left join keeps persons who have no side row; their side columns come back as null. GXSJ and
// NSRID exist in both tables, so they must stay qualified with zb or the statement becomes
// ambiguous.
const char* const kNsrLoadSelect =
    "select zb.NSRID, ZZLX, ZZHM, GH, XM, GJ, XB, CSNY, LXDH, DZYX, LXDZ, GZDW, Grgbze, NSRSBH, BMID,  XMZW, LHSJ, "
    "RZQX,  YJLJSJ, YJLJDD, JNZW, JWZW, ZFD, JWZFDGJ,  GXBZ, SFTDHY, RYLB, JRDWSJ, CJGZSJ, SJHM, ZDY1, ZDY2, ZDY3, "
    "ZDY4, ZDY5, ZDY6, ZDY7, ZDY8, ZDY9, ZDY10, YHZH, SFJWRY,NSRBZ, JNRZDWMC, JNRZKJYWRBM, JNRZDWDZ, JNRZYZBM, "
    "JNSPDWMC, JNSPKJYWRBM, JNSPDWDZ, JNSPYZBM, JWPQDWMC, JWPQDWDZ, JWZFFMC, JWZFFDZ, JWZFFYZBM, YZBM, SFTSTZR, "
    "SFBMD , LXDZ_SHENG, LXDZ_SHI, LXDZ_QX, LXDZ_JD, DZTXFS, RZSGRQ, LZRQ, KHYH , ZZRDJXH, RZZT, SFCJ, SFGL, SFLS, "
    "ZZRDZDAH, ZY, XL, WYSBH, SBZT , CJZH, LSZH, HJSZD_SHENG, HJSZD_SHI, HJSZD_QX, HJSZD_JD, HJSZD_XXDZ, JWNSRSBH, "
    "CSD, SCRJSJ, zb.GXSJ, FKXX  FROM NSRJCXXZB zb LEFT JOIN NSRJCXXFB fb ON zb.kjywrid = fb.kjywrid and zb.nsrid = "
    "fb.nsrid ";
// Ends in a blank because callers append "where" or "ORDER BY" directly. A null SFWZS is read as
// -1, the value the display treats as not set.
const char* const kNsrBDSelect =
    "select NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, ifnull(SFWZS,-1) SFWZS from nsrjcxxbdb ";

using NsrRow = std::vector<std::pair<const char*, dormath::Param>>;

dormath::Param NsrBool(bool v) { return dormath::Param(static_cast<int64_t>(v ? 1 : 0)); }
dormath::Param NsrInt(int64_t v) { return dormath::Param(v); }
// By value: a getter's text moves into the parameter instead of being copied.
dormath::Param NsrText(std::string v) { return dormath::Param(std::move(v)); }
// The dates of the thousands of persons of a save are mostly a few values
// (unset ones above all): the texts of the last few are kept.
dormath::Param NsrDate(double d) {
    // A small ring of the last four distinct dates. Four different dates fill slots 0 to 3 and
    // bring next back to 0; a fifth replaces slot 0 while filled stays at 4.
    constexpr int kKept = 4;
    // One cache per thread, so the look-up needs no lock. The comparison is on the exact number:
    // the same day with another time of day takes a slot of its own.
    thread_local double days[kKept];
    thread_local std::string texts[kKept];
    thread_local int filled = 0, next = 0;
    for (int i = 0; i < filled; ++i)
        if (days[i] == d) return dormath::Param(texts[i]);
    std::string text = svcbase::FormatDateTime("yyyy-MM-dd", d);
    days[next] = d;
    texts[next] = text;
    next = (next + 1) % kKept;
    if (filled < kKept) ++filled;
    return dormath::Param(std::move(text));
}
std::string NsrToday() { return svcbase::FormatDateTime("yyyy-MM-dd", svcbase::Now()); }

// The main-table columns of a taxpayer as the insert writes them (KJYWRID
// and NSRID first).
NsrRow NsrMainRow(svc::INsrItem* r, int agent) {
    NsrRow row;
    // Matches the 66 cells appended below; keep the two in step when a column is added. A wrong
    // number costs only a reallocation.
    row.reserve(66);
    // Appended one by one: a braced list would copy every text once more.
    row.emplace_back("KJYWRID", NsrInt(agent));
    row.emplace_back("NSRID", NsrText(r->GetNSRID()));
    row.emplace_back("ZZLX", NsrText(r->GetZZLX()));
    row.emplace_back("ZZHM", NsrText(r->GetZZHM()));
    row.emplace_back("SSDQ", NsrText(r->GetSSDQ()));
    row.emplace_back("NSRSBH", NsrText(r->GetNSRSBH()));
    row.emplace_back("BMID", NsrText(r->GetBMID()));
    row.emplace_back("GH", NsrText(r->GetGH()));
    row.emplace_back("XM", NsrText(r->GetXM()));
    row.emplace_back("GJ", NsrText(r->GetGJ()));
    row.emplace_back("XB", NsrInt(r->GetXB()));
    row.emplace_back("CSNY", NsrDate(r->GetCSNY()));
    row.emplace_back("LXDZ", NsrText(r->GetLXDZ()));
    row.emplace_back("LXDH", NsrText(r->GetLXDH()));
    row.emplace_back("DZYX", NsrText(r->GetDZYX()));
    row.emplace_back("GZDW", NsrText(r->GetGZDW()));
    // Written as a constant, not taken from the record; an update through NsrMainRow sets it back
    // to 0 as well.
    row.emplace_back("XDGJM", NsrInt(0));
    row.emplace_back("GRGBZE", dormath::MoneyParam(r->GetGRGBZE()));
    // Marks the row as changed, whatever the record's own GXBZ says. The loads with onlyUpdated
    // select on this flag, and UpdateNsrGXBZ sets it back to 0.
    row.emplace_back("GXBZ", NsrInt(1));
    // The loading statements sort on this column, newest first, so persons saved last come first
    // in the list.
    row.emplace_back("GXSJ", NsrText(winsys::LocalTimeText()));
    row.emplace_back("SFTDHY", NsrBool(r->GetSFTDHY()));
    row.emplace_back("RYLB", NsrInt(r->GetRYLB()));
    row.emplace_back("JRDWSJ", NsrDate(r->GetJRDWSJ()));
    row.emplace_back("CJGZSJ", NsrDate(r->GetCJGZSJ()));
    row.emplace_back("SJHM", NsrText(r->GetSJHM()));
    row.emplace_back("YHZH", NsrText(r->GetYHZH()));
    row.emplace_back("ZDY1", NsrText(r->GetZDY1()));
    row.emplace_back("ZDY2", NsrText(r->GetZDY2()));
    row.emplace_back("ZDY3", NsrText(r->GetZDY3()));
    row.emplace_back("ZDY4", NsrText(r->GetZDY4()));
    row.emplace_back("ZDY5", NsrText(r->GetZDY5()));
    row.emplace_back("ZDY6", NsrText(r->GetZDY6()));
    row.emplace_back("ZDY7", NsrText(r->GetZDY7()));
    row.emplace_back("ZDY8", NsrText(r->GetZDY8()));
    row.emplace_back("ZDY9", NsrText(r->GetZDY9()));
    row.emplace_back("ZDY10", NsrText(r->GetZDY10()));
    row.emplace_back("SFJWRY", NsrBool(r->GetSFJWRY()));
    row.emplace_back("NSRBZ", NsrText(r->GetNSRBZ()));
    row.emplace_back("YZBM", NsrText(r->GetYZBM()));
    row.emplace_back("SFTSTZR", NsrInt(r->GetSFTSTZR()));
    row.emplace_back("SFBMD", NsrBool(r->GetSFBMD()));
    row.emplace_back("LXDZ_SHENG", NsrText(r->GetLXDZ_SHENG()));
    row.emplace_back("LXDZ_SHI", NsrText(r->GetLXDZ_SHI()));
    row.emplace_back("LXDZ_QX", NsrText(r->GetLXDZ_QX()));
    row.emplace_back("LXDZ_JD", NsrText(r->GetLXDZ_JD()));
    row.emplace_back("DZTXFS", NsrText(r->GetDZTXFS()));
    row.emplace_back("RZSGRQ", NsrDate(r->GetRZSGRQ()));
    row.emplace_back("LZRQ", NsrDate(r->GetLZRQ()));
    row.emplace_back("KHYH", NsrText(r->GetKHYH()));
    row.emplace_back("ZZRDJXH", NsrText(r->GetZZRDJXH()));
    row.emplace_back("RZZT", NsrInt(r->GetRZZT()));
    row.emplace_back("SFCJ", NsrBool(r->GetSFCJ()));
    row.emplace_back("SFGL", NsrBool(r->GetSFGL()));
    row.emplace_back("SFLS", NsrBool(r->GetSFLS()));
    row.emplace_back("ZZRDZDAH", NsrText(r->GetZZRDZDAH()));
    row.emplace_back("ZY", NsrText(r->GetZY()));
    row.emplace_back("XL", NsrText(r->GetXL()));
    row.emplace_back("SBZT", NsrInt(r->GetSBZT()));
    row.emplace_back("CJZH", NsrText(r->GetCJZH()));
    row.emplace_back("LSZH", NsrText(r->GetLSZH()));
    row.emplace_back("HJSZD_SHENG", NsrText(r->GetHJSZD_SHENG()));
    row.emplace_back("HJSZD_SHI", NsrText(r->GetHJSZD_SHI()));
    row.emplace_back("HJSZD_QX", NsrText(r->GetHJSZD_QX()));
    row.emplace_back("HJSZD_JD", NsrText(r->GetHJSZD_JD()));
    row.emplace_back("HJSZD_XXDZ", NsrText(r->GetHJSZD_XXDZ()));
    row.emplace_back("FKXX", NsrText(r->GetFKXX()));
    return row;
}

// The side-table columns of an overseas person (KJYWRID and NSRID first).
NsrRow NsrSideRow(svc::INsrItem* r, int agent, const std::string& today) {
    // KJYWRID and NSRID must stay the first two cells: NsrUpdateSQL takes them by position for its
    // WHERE clause.
    return {
        {"KJYWRID", NsrInt(agent)}, {"NSRID", NsrText(r->GetNSRID())}, {"XMZW", NsrText(r->GetXMZW())},
        {"LHSJ", NsrDate(r->GetLHSJ())}, {"RZQX", NsrInt(r->GetRZQX())}, {"YJLJSJ", NsrDate(r->GetYJLJSJ())},
        {"YJLJDD", NsrText(r->GetYJLJDD())}, {"JNZW", NsrInt(r->GetJNZW())}, {"JWZW", NsrInt(r->GetJWZW())},
        {"ZFD", NsrInt(r->GetZFD())}, {"JWZFDGJ", NsrText(r->GetJWZFDGJ())}, {"GXSJ", NsrText(today)},
        {"JNRZDWMC", NsrText(r->GetJNRZDWMC())}, {"JNRZKJYWRBM", NsrText(r->GetJNRZKJYWRBM())},
        {"JNRZDWDZ", NsrText(r->GetJNRZDWDZ())}, {"JNRZYZBM", NsrText(r->GetJNRZYZBM())},
        {"JNSPDWMC", NsrText(r->GetJNSPDWMC())}, {"JNSPKJYWRBM", NsrText(r->GetJNSPKJYWRBM())},
        {"JNSPDWDZ", NsrText(r->GetJNSPDWDZ())}, {"JNSPYZBM", NsrText(r->GetJNSPYZBM())},
        {"JWPQDWMC", NsrText(r->GetJWPQDWMC())}, {"JWPQDWDZ", NsrText(r->GetJWPQDWDZ())},
        {"JWZFFMC", NsrText(r->GetJWZFFMC())}, {"JWZFFDZ", NsrText(r->GetJWZFFDZ())},
        {"JWZFFYZBM", NsrText(r->GetJWZFFYZBM())}, {"JWNSRSBH", NsrText(r->GetJWNSRSBH())},
        {"CSD", NsrText(r->GetCSD())}, {"SCRJSJ", NsrDate(r->GetSCRJSJ())},
    };
}

// "INSERT INTO <table>(C, …) VALUES(?, …)" over the row's columns, with the
// row's values moved into params. A save inserts thousands of persons: the
// text of a table and column list is made once, and the connection's
// statement cache finds it prepared.
const std::string& NsrInsertSQL(const std::string& table, NsrRow&& row, dormath::Params& params) {
    // A handful of tables and column lists, each column named by one of the
    // row makers' literals.
    struct Text {
        std::string table;
        // Holds the pointers and not copies, so column names must be string literals or otherwise
        // live as long as the program.
        std::vector<const char*> columns;
        std::string sql;
    };
    static std::mutex mutex;
    // A list and not a vector: callers hold a reference to an entry's sql, and push_back on a list
    // does not move existing entries. Entries are never changed or removed after they are added.
    static std::list<Text> texts;
    params.reserve(params.size() + row.size());
    // Only the values are moved out. The column names in the row stay readable and are still
    // needed for the comparison and for building the text below.
    for (auto& cell : row) params.push_back(std::move(cell.second));
    auto same = [&](const Text& t) {
        if (t.table != table || t.columns.size() != row.size()) return false;
        for (size_t i = 0; i < row.size(); ++i)
            if (t.columns[i] != row[i].first) return false;
        return true;
    };
    // Covers both the search and the insertion, so two threads saving at once cannot change the
    // list under each other. The returned text is read after the lock is released, which works
    // because entries stay as they are.
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& t : texts)
        if (same(t)) return t.sql;
    // For table T with columns A and B this yields "INSERT INTO T(A, B) VALUES(?, ?)". The marks
    // follow the order in which the values were appended to params.
    Text t{table, {}, {}};
    std::string cols, marks;
    for (auto& [c, v] : row) {
        t.columns.push_back(c);
        cols += (cols.empty() ? "" : ", ") + std::string(c);
        marks += marks.empty() ? "?" : ", ?";
    }
    t.sql = "INSERT INTO " + table + "(" + cols + ") VALUES(" + marks + ")";
    texts.push_back(std::move(t));
    return texts.back().sql;
}

// "update <table> set C = ?, … WHERE KJYWRID = ? and nsrid = ?" over the
// row's columns after KJYWRID and NSRID.
std::string NsrUpdateSQL(const std::string& table, const NsrRow& row, dormath::Params& params) {
    std::string sets;
    // Starts at 2 to leave the key columns out of the SET list. Their values are appended after
    // the others, because the two marks of the WHERE clause come last in the text.
    for (size_t i = 2; i < row.size(); ++i) {
        sets += (sets.empty() ? "" : ", ") + std::string(row[i].first) + " = ?";
        params.push_back(row[i].second);
    }
    params.push_back(row[0].second);
    params.push_back(row[1].second);
    return "update " + table + " set " + sets + "  WHERE KJYWRID = ? and nsrid = ?";
}

// Replaces the file through a temporary one beside it (owner-only).
void NsrWriteFileReplacing(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    fs::path tmp = target;
    // The temporary file lies in the same directory, so the rename stays within one file system.
    // The piece of a new ID keeps two writers from sharing one temporary name.
    tmp += "." + NsrNewIDText().substr(0, 8) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("无法写入文件[" + tmp.string() + "]。");
        out << text;
        out.flush();
        // Checked after the flush, since a full disk may show only when the buffer is written out.
        // The partial file is removed and the target has not been touched yet.
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("无法写入文件[" + tmp.string() + "]。");
        }
    }
    ::chmod(tmp.c_str(), S_IRUSR | S_IWUSR);
    std::error_code ec;
    // On POSIX systems the rename replaces the target in one step: a reader finds either the whole
    // old file or the whole new one.
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("无法替换文件[" + path + "]。");
    }
}

// Why the side file could not be used, fit for the log: the JSON reader's
// own text of a syntax error quotes the piece it read last, which is a
// person's name or dates, so such an error is told by its place alone.
std::string NsrSideFileError(const std::exception& e) {
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return "文件格式错误（第" + std::to_string(parse->byte) + "字节）。";
    return e.what();
}

// Reads in binary mode, so the text comes back byte for byte; EndYCFileChanges depends on this
// when it restores the file. A file that cannot be opened raises an exception.
std::string NsrReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("无法读取文件[" + path + "]。");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Entry and exit trace lines of one operation.
class NsrDaoTrace {
public:
    explicit NsrDaoTrace(const char* name) : name_(name) { svcbase::LogMethodEnter(name_); }
    // The leave line comes from the destructor, so early returns and exceptions are traced too.
    // Copying is deleted because a copy would write a second leave line.
    ~NsrDaoTrace() { svcbase::LogMethodLeave(name_); }
    NsrDaoTrace(const NsrDaoTrace&) = delete;
    NsrDaoTrace& operator=(const NsrDaoTrace&) = delete;

private:
    std::string name_;
};

// The holder is a local static, made on first use, so code that runs during static initialisation
// can already reach it.
std::unique_ptr<TNsrDAO>& NsrDaoInstance() {
    static std::unique_ptr<TNsrDAO> dao;
    return dao;
}

}  // namespace

// Creates the object on the first call, and again on the first call after FreeNsrDAO. References
// obtained earlier are dangling after FreeNsrDAO, so callers should fetch it anew instead of
// keeping it.
TNsrDAO& GetNsrDAO() {
    auto& dao = NsrDaoInstance();
    if (!dao) dao = std::make_unique<TNsrDAO>();
    return *dao;
}

void FreeNsrDAO() { NsrDaoInstance().reset(); }

namespace {
// The module's stop frees the DAO: it holds objects of the service library
// and of the connection, which may go while this module stays loaded.
[[maybe_unused]] const bool g_nsrDaoStops = (svcbase::AddServiceFinalProc(&FreeNsrDAO), true);
}  // namespace

TNsrDAO::TNsrDAO() : error_(NsrNewErrorInfo()) {}

void TNsrDAO::ResetConnection() {
    // Both objects are dropped before the connection is asked for. If that fails they stay empty,
    // and the next operation comes back here to try again.
    query_ = {};
    command_ = {};
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) throw std::runtime_error("获取扣缴数据库连接失败。");
    query_ = conn->NewQuery();
    command_ = conn->NewCommand();
}

// Within a save batch the agent number read at its start is used, so the rows of a batch carry the
// same number and the global services are not asked per statement.
int TNsrDAO::Agent() { return batch_ ? batchAgent_ : NsrCurrentKJYWRID(); }

std::string TNsrDAO::Today() { return batch_ ? batchToday_ : NsrToday(); }

// A configuration that is missing or cannot be read counts as not connected, so saving goes on
// without the generated taxpayer numbers.
bool TNsrDAO::ConnectedBIMS() {
    if (batch_) return batchBIMS_;
    try {
        auto config = globalvars::GetSysConfig();
        return config && config->GetConnectedBIMS();
    } catch (const std::exception&) {
        return false;
    }
}

void TNsrDAO::BeginSaveBatch() {
    // Must be off while the values are gathered: ConnectedBIMS would otherwise return the value of
    // the previous batch instead of reading the configuration.
    batch_ = false;
    try {
        batchAgent_ = NsrCurrentKJYWRID();
        batchToday_ = NsrToday();
        batchBIMS_ = ConnectedBIMS();
        // Set last, once all three values are in place. An exception before this point leaves the
        // batch off, and Agent, Today and ConnectedBIMS go on asking the global services.
        batch_ = true;
    } catch (const std::exception&) {
        // No agent: each insert fails and reports it as without a batch.
    }
}

void TNsrDAO::EndSaveBatch() { batch_ = false; }

// A query of its own for callers that keep a result open, so that it does not share the cursor of
// query_, which is closed and reopened by the probes.
dormath::Ref<dormath::IDBQuery> TNsrDAO::NewQuery() {
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) throw std::runtime_error("获取扣缴数据库连接失败。");
    return conn->NewQuery();
}

// Central point for the writing statements. It creates the command on first use, logs a failure
// with the statement text, whose values are only question marks, and sets the general error text.
// UpdateBLSDYF runs its statement itself to give another message.
bool TNsrDAO::Exec(const std::string& sql, dormath::Params params, bool mustMatch) {
    if (!command_) ResetConnection();
    if (!command_->ExecSQL(sql, std::move(params))) {
        svcbase::LogMessage("[TNsrDAO]" + sql + "执行失败：" + command_->GetLastError());
        error_->SetError(svc::err::kDatabase, kNsrDaoDbFailed);
        return false;
    }
    // A statement that matched no row has not done what it was for.
    if (mustMatch && command_->RowsAffected() == 0) {
        svcbase::DebugLog("[TNsrDAO]" + sql + "未匹配到记录。");
        return false;
    }
    return true;
}

// The log line and the error object are chosen separately: the update methods record without
// logging, while the side file methods log without recording, so a problem with that file does not
// replace the error shown to the user.
void TNsrDAO::Fail(const std::string& method, const std::string& message, bool log, bool record) {
    std::string text = "[TNsrDAO." + method + "]" + message;
    if (log) svcbase::LogMessage(text);
    if (record) error_->SetError(svc::err::kUnexpected, text);
}

// A null item counts as a normal person and gives the main table.
std::string TNsrDAO::GetNsrjcxxzbTableName(svc::INsrItem* item) {
    return item && item->GetSFYC() ? kNsrAbnormalTable : kNsrMainTable;
}

// The names are put into the statement text, since a table name cannot be a bound value. The list
// must therefore stay a fixed one and never take names from input.
const std::vector<std::string>& TNsrDAO::IncomeDetailTables() {
    static const std::vector<std::string> kTables = {
        "ZCGZXJMXB", "ZCGZXJMXBBG", "WJRYXJMXB", "WJRYXJMXBBG", "GPQQXQSRMXB", "FGZXJB", "XSGZRSDB",
        "TSHYGZXJB", "JCHTBCB", "TQTXBTB", "XSGZRSDBBG", "WZSGRSYJJB", "NJLQB", "GPQQXQSRMXBBG", "FGZXJBBG",
        "NJLQBBG", "TSHYGZXJBBG", "TQTXBTBBG", "JCHTBCBBG", "WZSGRSYJJBBG", "JWRYNDSBHZB", "DYBA_FSSGS_GPQQMXB",
        "DYBA_FSSGS_GQJLMXB", "DYBA_FSSGS_XZXGPMXB", "DYBA_SSGS_GPQQMXB", "DYBA_SSGS_GQJLMXB",
        "DYBA_SSGS_XZXGPMXB", "DYBA_JSRG_BASEMXB", "KJCGBA_HJRYB"};
    return kTables;
}

// ---- probes ----

bool TNsrDAO::checkExistMxData(svc::INsrItem* item, const std::string& month) {
    NsrDaoTrace trace("TNsrDAO.checkExistMxData");
    try {
        if (!query_) ResetConnection();
        // Read once before the loop, so outside a batch the agent is not asked for again at each
        // table.
        const int agent = Agent();
        for (const auto& table : IncomeDetailTables()) {
            std::string sql = "select 1 from " + table + " where kjywrid = ? and nsrid = ?";
            dormath::Params params{NsrInt(agent), NsrText(item->GetNSRID())};
            // KJCGBA_HJRYB is searched without the month condition even when a month is given, so
            // a row there counts for whichever month is asked.
            if (!month.empty() && table != "KJCGBA_HJRYB") {
                sql += " and SDYF = ? ";
                params.push_back(NsrText(month));
            }
            // One row is enough for the answer, so the database can stop at the first match.
            sql += " limit 1";
            query_->Close();
            if (!query_->OpenSQL(sql, params)) {
                svcbase::LogMessage("[TNsrDAO.checkExistMxData]" + sql + "执行失败：" + query_->GetLastError());
                error_->SetError(svc::err::kDatabase, "查询[" + item->GetXM() + "]是否存在收入信息时失败！");
                // A failed query answers true, as does an exception below: when it cannot be
                // established that there is no income, the person is treated as having some.
                return true;
            }
            bool found = !query_->Eof();
            query_->Close();
            // The tables are tried in list order and the first hit ends the search, so a person
            // without income costs one query per table.
            if (found) return true;
        }
        return false;
    } catch (const std::exception& e) {
        Fail("checkExistMxData", e.what(), true, true);
        return true;
    }
}

bool TNsrDAO::CheckIsDeclared(svc::INsrItem* item) {
    NsrDaoTrace trace("TNsrDAO.CheckIsDeclared");
    try {
        // Declared (SBBZ 2) months of this company in which the taxpayer has
        // income in one of the three declared income tables.
        const std::string sql =
            "SELECT 1 FROM SBZB WHERE KJYWRID = ? AND SBBZ = 2 AND SDYF IN ("
            "SELECT SDYF FROM KJSDSBGB WHERE KJYWRID = ? AND NSRID = ? "
            "UNION SELECT SDYF FROM XSGZRSDB WHERE KJYWRID = ? AND NSRID = ? "
            "UNION SELECT SDYF FROM TSHYGZXJB WHERE KJYWRID = ? AND NSRID = ?) LIMIT 1";
        const int agent = Agent();
        const std::string nsrid = item->GetNSRID();
        auto q = NewQuery();
        // The agent number is bound four times, once for SBZB and once in each of the three
        // subselects, where the person's number follows it. The order must match the marks in the
        // text.
        if (!q->OpenSQL(sql, {NsrInt(agent), NsrInt(agent), NsrText(nsrid), NsrInt(agent), NsrText(nsrid),
                              NsrInt(agent), NsrText(nsrid)})) {
            svcbase::LogMessage("[TNsrDAO.CheckIsDeclared]" + sql + "执行失败：" + q->GetLastError());
            error_->SetError(svc::err::kDatabase, kNsrDaoDbFailed);
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("CheckIsDeclared", e.what(), true, true);
        return false;
    }
}

// ---- loading ----

int TNsrDAO::GetLoadNsrSQL(std::string& sql, dormath::Params& params, const std::string& nsrid) {
    NsrDaoTrace trace("TNsrDAO.GetLoadNsrSQL");
    try {
        params.clear();
        // Searches by person number alone: there is no agent condition, and type '50' is not
        // filtered out as it is in the list loads. Several rows may come back, newest first.
        sql = std::string(kNsrLoadSelect) + " where zb.nsrid = ? order by zb.GXSJ DESC";
        params.push_back(NsrText(nsrid));
        svcbase::DebugLogSQL(sql);
        return 0;
    } catch (const std::exception& e) {
        Fail("GetLoadNsrSQL", e.what(), true, true);
        return -1;
    }
}

// Builds the WHERE clause from optional parts; -1 as kjywrid leaves the agent condition out and
// loads the persons of all agents.
int TNsrDAO::GetLoadNsrSQL(std::string& sql, dormath::Params& params, int kjywrid, bool onlyUpdated) {
    NsrDaoTrace trace("TNsrDAO.GetLoadNsrSQL");
    try {
        params.clear();
        std::string where;
        // Puts " where " before the first condition and " and " before later ones. With kjywrid 5
        // and onlyUpdated the result is " where zb.kjywrid = ? and zb.gxbz=1 and zb.zzlx <> '50'
        // ", with 5 as the one bound value.
        auto cond = [&](const std::string& c) { where += (where.empty() ? " where " : " and ") + c; };
        if (kjywrid != -1) {
            cond("zb.kjywrid = ?");
            params.push_back(NsrInt(kjywrid));
        }
        if (onlyUpdated) cond("zb.gxbz=1");
        cond("zb.zzlx <> '50' ");
        sql = std::string(kNsrLoadSelect) + where + " order by zb.GXSJ DESC";
        svcbase::DebugLogSQL(sql);
        return 0;
    } catch (const std::exception& e) {
        Fail("GetLoadNsrSQL", e.what(), true, true);
        return -1;
    }
}

// Builds a narrower statement than kNsrLoadSelect: the side table is joined, and its columns are
// selected, only for the modes that need them. Whoever reads the result must cope with columns
// that are absent.
int TNsrDAO::GetLoadNsrSQL_YH(std::string& sql, dormath::Params& params, int kjywrid, int mode, bool onlyUpdated) {
    NsrDaoTrace trace("TNsrDAO.GetLoadNsrSQL_YH");
    try {
        params.clear();
        const bool joined = mode == nlmOthers || mode == nlmAll;
        bool nsgl = false;
        // An exception here must not stop the load. nsgl stays false, and the statement merely
        // leaves out RYLB, the two employment dates, SJHM and the ZDY columns.
        try {
            auto app = globalvars::GetSubAppInfo();
            nsgl = app && app->GetSFNSGLRJ();
        } catch (const std::exception&) {
        }
        sql = "select zb.NSRID, ZZLX, ZZHM, GH, XM, GJ, XB, CSNY, LXDH, DZYX, LXDZ, GZDW, Grgbze, NSRSBH, BMID, ";
        if (joined) sql += " XMZW, LHSJ, RZQX,  YJLJSJ, YJLJDD, JNZW, JWZW, ZFD, JWZFDGJ, ";
        sql += " GXBZ, SFTDHY, ";
        if (nsgl)
            sql += " RYLB, JRDWSJ, CJGZSJ, SJHM, ZDY1, ZDY2, ZDY3, ZDY4, ZDY5, ZDY6, ZDY7, ZDY8, ZDY9, ZDY10,  ";
        sql += " SFJWRY, NSRBZ, ";
        if (joined)
            sql += " JNRZDWMC, JNRZKJYWRBM, JNRZDWDZ, JNRZYZBM, JNSPDWMC, JNSPKJYWRBM, JNSPDWDZ, JNSPYZBM,  "
                   "JWPQDWMC, JWPQDWDZ, JWZFFMC, JWZFFDZ, JWZFFYZBM, JWNSRSBH, CSD, SCRJSJ, ";
        sql += " YZBM, SFTSTZR, SFBMD , LXDZ_SHENG, LXDZ_SHI, LXDZ_QX, LXDZ_JD, DZTXFS, RZSGRQ, LZRQ, KHYH , "
               "ZZRDJXH, RZZT, SFCJ, SFGL, SFLS, YHZH, ZZRDZDAH, ZY, XL, WYSBH, SBZT , CJZH, LSZH, HJSZD_SHENG, "
               "HJSZD_SHI, HJSZD_QX, HJSZD_JD, HJSZD_XXDZ, zb.GXSJ, FKXX ";
        // "WHERE 1=1" lets the conditions that follow begin with "and", whichever of them apply.
        sql += joined ? " FROM NSRJCXXZB zb LEFT JOIN NSRJCXXFB fb ON zb.kjywrid = fb.kjywrid and zb.nsrid = "
                        "fb.nsrid  WHERE 1=1 "
                      : " FROM NSRJCXXZB zb WHERE 1=1 ";
        if (kjywrid != -1) {
            sql += " and zb.kjywrid = ?";
            params.push_back(NsrInt(kjywrid));
        }
        if (onlyUpdated) sql += " and zb.gxbz=1";
        sql += " and zb.zzlx <> '50' ";
        // The two modes divide the persons by type: a '10' record is loaded by nlmSFZ and a '208'
        // record by nlmOthers, while '50' is already excluded for both.
        if (mode == nlmOthers) sql += " and zb.zzlx <> '10' ";
        if (mode == nlmSFZ) sql += " and zb.zzlx = '10' ";
        sql += " order by zb.GXSJ DESC";
        svcbase::DebugLogSQL(sql);
        return 0;
    } catch (const std::exception& e) {
        Fail("GetLoadNsrSQL_YH", e.what(), true, true);
        return -1;
    }
}

int TNsrDAO::QueryNsrFromDB(dormath::Ref<dormath::IDBQuery>& query, int kjywrid, int mode, bool onlyUpdated) {
    NsrDaoTrace trace("TNsrDAO.QueryNsrFromDB");
    try {
        std::string sql;
        dormath::Params params;
        // The full load takes the fixed statement with all columns; the partial modes take the
        // assembled one. Both leave their values in params in the order of the marks.
        int built = mode == nlmAll ? GetLoadNsrSQL(sql, params, kjywrid, onlyUpdated)
                                   : GetLoadNsrSQL_YH(sql, params, kjywrid, mode, onlyUpdated);
        if (built != 0) return -1;
        // A query passed in by the caller is used again, and an empty reference is filled with a
        // new one. On success it is left open for the caller to read.
        if (!query) query = NewQuery();
        query->Close();
        if (!query->OpenSQL(sql, params)) {
            svcbase::LogMessage("[TNsrDAO.QueryNsrFromDB]" + query->GetLastError());
            error_->SetError(svc::err::kDatabase, kNsrDaoDbFailed);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("QueryNsrFromDB", e.what(), true, true);
        return -1;
    }
}

int TNsrDAO::QueryNsrBDInfo(dormath::Ref<dormath::IDBQuery>& query, const std::string& nsrid) {
    NsrDaoTrace trace("TNsrDAO.QueryNsrBDInfo");
    try {
        if (!query) query = NewQuery();
        query->Close();
        // Sorting by SDYF delivers the ranges in the order of their months, ready to be appended
        // to the person's list one after another.
        std::string sql = std::string(kNsrBDSelect) + "where kjywrid = ? and nsrid = ? ORDER BY NSRID, SDYF";
        if (!query->OpenSQL(sql, {NsrInt(Agent()), NsrText(nsrid)})) {
            svcbase::LogMessage("[TNsrDAO.QueryNsrBDInfo]" + query->GetLastError());
            error_->SetError(svc::err::kDatabase, kNsrDaoDbFailed);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("QueryNsrBDInfo", e.what(), true, true);
        return -1;
    }
}

// Loads the ranges of many persons at once. Sorting by NSRID first keeps one person's ranges
// together, so a reader can walk them in a single pass.
int TNsrDAO::QueryNsrBDInfo(dormath::Ref<dormath::IDBQuery>& query, int kjywrid) {
    NsrDaoTrace trace("TNsrDAO.QueryNsrBDInfo");
    try {
        if (!query) query = NewQuery();
        query->Close();
        bool ok;
        if (kjywrid == -1) {
            // -1 reads the ranges of all agents, and no value is bound.
            ok = query->OpenSQL(std::string(kNsrBDSelect) + "ORDER BY NSRID, SDYF");
        } else {
            // Any agent number selects the current agent's records.
            ok = query->OpenSQL(std::string(kNsrBDSelect) + "where kjywrid = ? ORDER BY NSRID, SDYF",
                                {NsrInt(Agent())});
        }
        if (!ok) {
            svcbase::LogMessage("[TNsrDAO.QueryNsrBDInfo]" + query->GetLastError());
            error_->SetError(svc::err::kDatabase, kNsrDaoDbFailed);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("QueryNsrBDInfo", e.what(), true, true);
        return -1;
    }
}

// ---- inserting ----

int TNsrDAO::InsertNsr(svc::INsrItem* item) {
    // Writes ranges, side data and main row in that order and stops at the first failure. No
    // transaction is opened here, so what was already written stays until the caller rolls back.
    try {
        if (!InsertNsrjcxxbdb(item)) return -1;
        if (item->GetSFJWRY() && !InsertNsrjcxxfb(item)) return -1;
        if (!InsertNsrjcxxzb(item)) return -1;
        return 0;
    } catch (const std::exception& e) {
        Fail("InsertNsr", e.what(), true, true);
        return -1;
    }
}

bool TNsrDAO::InsertNsrjcxxbdb(svc::INsrItem* item) {
    try {
        // Nothing is written to NSRJCXXBDB for an abnormal person. That is a success and not an
        // error, so InsertNsr carries on with the other tables.
        if (item->GetSFYC()) return true;
        auto list = item->GetNsrBDItems();
        if (!list) {
            svcbase::DebugLog("纳税人[" + item->GetNSRID() + "]不存在变动信息。");
            return true;
        }
        static const std::string kInsert =
            "INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, GXSJ, SFWZS) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // Agent and date are read once, so all ranges of the person carry the same values.
        const int agent = Agent();
        const std::string today = Today();
        for (int i = 0; i < list->GetCount(); ++i) {
            auto bd = list->GetBDItem(i);
            if (!bd) continue;
            // Stops at the first range that cannot be written; the ranges before it are already in
            // the table, so the caller has to undo the whole save.
            if (!Exec(kInsert,
                      {NsrInt(agent), NsrText(item->GetNSRID()), NsrText(bd->GetSDYF()), NsrText(bd->GetBDYF()),
                       NsrBool(bd->GetSFCJLSGL()), NsrBool(bd->GetSFGD()), NsrBool(bd->GetSFGY()),
                       NsrInt(bd->GetNSRZT()), NsrText(today), NsrInt(bd->GetSFWZS())}))
                return false;
        }
        return true;
    } catch (const std::exception& e) {
        Fail("InsertNsrjcxxbdb", e.what(), true, true);
        return false;
    }
}

bool TNsrDAO::InsertNsrjcxxfb(svc::INsrItem* item) {
    try {
        // The side data of abnormal persons goes into a JSON file and not into the table. The
        // database's rollback does not cover it, which is why BeginYCFileChanges and
        // EndYCFileChanges exist.
        if (item->GetSFYC()) return SaveYCNsrJCXXFB(item);
        dormath::Params params;
        const std::string& sql = NsrInsertSQL("NSRJCXXFB", NsrSideRow(item, Agent(), Today()), params);
        return Exec(sql, std::move(params));
    } catch (const std::exception& e) {
        Fail("InsertNsrjcxxfb", e.what(), true, true);
        return false;
    }
}

// Changes the record itself and not just the row, so after the insert the object in memory holds
// the same values as the database.
void TNsrDAO::PrepareNsrjcxxzb(svc::INsrItem* item) {
    if (item->GetZZLX() == kNsrDaoSFZ) {
        item->SetZZHM(winsys::AsciiUpper(item->GetZZHM()));
        item->SetNSRSBH(winsys::AsciiUpper(item->GetNSRSBH()));
    }
    // With the BIMS connection an overseas person needs a taxpayer number, so a blank one is
    // filled by the supplied generator, or by a new ID when none is set. A number already present
    // is kept.
    if (ConnectedBIMS() && item->IsJWRY() && winsys::Trim(item->GetNSRSBH()).empty())
        item->SetNSRSBH(newUniqueID_ ? newUniqueID_() : NsrNewIDText());
}

bool TNsrDAO::InsertNsrjcxxzb(svc::INsrItem* item) {
    try {
        // Must come before NsrMainRow, which reads ZZHM and NSRSBH from the record.
        PrepareNsrjcxxzb(item);
        dormath::Params params;
        const std::string& sql = NsrInsertSQL(GetNsrjcxxzbTableName(item), NsrMainRow(item, Agent()), params);
        // No per-person log line: the values are a person's data, and a
        // failure is logged by Exec with the statement alone.
        return Exec(sql, std::move(params));
    } catch (const std::exception& e) {
        Fail("InsertNsrjcxxzb", e.what(), true, true);
        return false;
    }
}

// ---- updating ----

int TNsrDAO::UpdateNsr(svc::INsrItem* item) {
    try {
        // The main row goes first and must match a row. For a person who is not in the table the
        // update ends here, before ranges or side data are touched.
        if (!UpdateNsrjcxxzb(item)) return -1;
        if (!UpdateNsrjcxxbdb(item)) return -1;
        if (item->GetSFJWRY()) {
            if (!query_) ResetConnection();
            query_->Close();
            if (!query_->OpenSQL(" select 1 from nsrjcxxfb where nsrid = ? and kjywrid = ?  ",
                                 {NsrText(item->GetNSRID()), NsrInt(Agent())})) {
                error_->SetError(svc::err::kDatabase, kNsrDaoDbFailed);
                return -1;
            }
            // A person may have become an overseas one since the last save and have no side row
            // yet, so its presence decides between update and insert.
            bool present = !query_->Eof();
            query_->Close();
            if (!(present ? UpdateNsrjcxxfb(item) : InsertNsrjcxxfb(item))) return -1;
        }
        // Set only after all tables are written. DeleteNsr marks the same tag with "1".
        item->SetTagParam(svc::kNsrTagState, "2");
        return 0;
    } catch (const std::exception& e) {
        Fail("UpdateNsr", e.what(), true, true);
        return -1;
    }
}

bool TNsrDAO::UpdateNsrjcxxzb(svc::INsrItem* item) {
    try {
        NsrRow row = NsrMainRow(item, Agent());
        // The update writes the record's GXBZ as the insert does, and WYSBH.
        row.push_back({"WYSBH", NsrText(item->GetWYSBH())});
        // WYSBH was added at the end of the row, so the two key cells are still in front, where
        // NsrUpdateSQL expects them.
        dormath::Params params;
        std::string sql = NsrUpdateSQL(GetNsrjcxxzbTableName(item), row, params);
        return Exec(sql, params, true);
    } catch (const std::exception& e) {
        Fail("UpdateNsrjcxxzb", e.what(), false, true);
        return false;
    }
}

bool TNsrDAO::UpdateNsrjcxxfb(svc::INsrItem* item) {
    try {
        if (!item->GetSFJWRY()) return true;
        dormath::Params params;
        std::string sql = NsrUpdateSQL("nsrjcxxfb", NsrSideRow(item, Agent(), Today()), params);
        return Exec(sql, params);
    } catch (const std::exception& e) {
        Fail("UpdateNsrjcxxfb", e.what(), false, true);
        return false;
    }
}

bool TNsrDAO::UpdateNsrjcxxbdb(svc::INsrItem* item) {
    try {
        // The ranges are replaced as a whole, since splitting and merging can change their number
        // and their start months. The insert runs only if the delete succeeded.
        return DeleteNsrjcxxbdb(item) && InsertNsrjcxxbdb(item);
    } catch (const std::exception& e) {
        Fail("UpdateNsrjcxxbdb", e.what(), false, true);
        return false;
    }
}

bool TNsrDAO::UpdateZZLXZZHM(svc::INsrItem* item) {
    try {
        const std::string table = GetNsrjcxxzbTableName(item);
        const bool sfz = item->GetZZLX() == kNsrDaoSFZ;
        std::string sql = "update " + table + " set ZZLX = ?, ZZHM = ?, GXBZ = ?, GXSJ = ?";
        // Unlike the full update, this writes the record's own GXBZ, so the caller decides whether
        // the row counts as changed.
        dormath::Params params{NsrText(item->GetZZLX()), NsrText(item->GetZZHM()), NsrInt(item->GetGXBZ()),
                               NsrText(Today())};
        if (sfz) {
            // For type "10" the document number is the taxpayer number too, so both columns change
            // in one statement. The added mark must come before the WHERE clause, and its value
            // before the two keys.
            sql += ", NSRSBH = ?";
            params.push_back(NsrText(item->GetZZHM()));
        }
        sql += "  WHERE KJYWRID = ? and nsrid = ?";
        params.push_back(NsrInt(Agent()));
        params.push_back(NsrText(item->GetNSRID()));
        if (!Exec(sql, params)) return false;
        // The record follows only after the statement has succeeded, so a failure does not leave
        // it with a number the database lacks.
        if (sfz) item->SetNSRSBH(item->GetZZHM());
        return true;
    } catch (const std::exception& e) {
        Fail("UpdateZZLXZZHM", e.what(), false, true);
        return false;
    }
}

bool TNsrDAO::UpdateNsrsbh(svc::INsrItem* item) {
    try {
        return Exec("update " + GetNsrjcxxzbTableName(item) +
                        " set NSRSBH = ?, GXBZ = ?, GXSJ = ?  WHERE KJYWRID = ? and nsrid = ?",
                    {NsrText(item->GetNSRSBH()), NsrInt(item->GetGXBZ()), NsrText(Today()), NsrInt(Agent()),
                     NsrText(item->GetNSRID())});
    } catch (const std::exception& e) {
        Fail("UpdateNsrsbh", e.what(), false, true);
        return false;
    }
}

bool TNsrDAO::UpdateNsrGXBZ() {
    NsrDaoTrace trace("TNsrDAO.UpdateNsrGXBZ");
    try {
        // The agent object itself is needed here, not just its number: the notification below also
        // passes its DJXH and SWDJZH.
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("当前扣缴义务人未设置。");
        // Clears the changed mark for the agent's persons. Rows of types 208 and 227 are left out
        // and keep their mark.
        if (!Exec("update NSRJCXXZB set GXBZ = ? WHERE KJYWRID = ? and (zzlx <> ?) and (zzlx <> ?)",
                  {NsrInt(0), NsrInt(agent->GetKJYWRID()), NsrText("208"), NsrText("227")}))
            return false;
        // Sent only after the update went through. Without a platform manager the notification is
        // skipped, and the method still returns true.
        if (auto pm = globalvars::GetPlatformManager())
            pm->NotifyTableChange("NSRJCXXZB", agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "", "FULL");
        return true;
    } catch (const std::exception& e) {
        Fail("UpdateNsrGXBZ", e.what(), true, true);
        return false;
    }
}

int TNsrDAO::SaveZZLXZZHMChangeData(const std::string& oldZZLX, const std::string& oldZZHM,
                                    const std::string& newZZLX, const std::string& newZZHM) {
    try {
        // Adds a row for each change of document type or number, with the old and new pair and the
        // current income month; earlier rows are not touched.
        return Exec("INSERT INTO ZZHMBHB(KJYWRID, OLDZZLX, OLDZZHM, NEWZZLX, NEWZZHM, SDYF, GXSJ) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?)",
                    {NsrInt(Agent()), NsrText(oldZZLX), NsrText(oldZZHM), NsrText(newZZLX), NsrText(newZZHM),
                     NsrText(NsrCurrentSDYF()), NsrText(winsys::LocalTimeText())})
                   ? 0
                   : -1;
    } catch (const std::exception& e) {
        Fail("SaveZZLXZZHMChangeData", e.what(), true, true);
        return -1;
    }
}

// Moves the agent's earliest ranges back to the given month. If the lowest start is 202403 and
// month is 202401, rows starting 202403 now start 202401 while a row starting 202405 stays. If the
// lowest start is 202312, nothing matches and the result is still 0.
int TNsrDAO::UpdateBLSDYF(const std::string& month) {
    NsrDaoTrace trace("TNsrDAO.UpdateBLSDYF");
    try {
        error_->Clear();
        const int agent = Agent();
        if (!command_) ResetConnection();
        // Runs the command directly, because Exec would set the general database message where
        // this operation has its own.
        if (!command_->ExecSQL("Update nsrjcxxbdb set sdyf = ? where kjywrid = ? and sdyf > ? and "
                               "sdyf = (select min(sdyf) from nsrjcxxbdb where kjywrid = ?)",
                               {NsrText(month), NsrInt(agent), NsrText(month), NsrInt(agent)})) {
            error_->SetError(svc::err::kDatabase, "更新纳税人补录所得月份出错！");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("UpdateBLSDYF", e.what(), true, false);
        return -1;
    }
}

// ---- deleting ----

int TNsrDAO::DeleteNsr(svc::INsrItem* item) {
    try {
        // Deletes the main row, the ranges and, for an overseas person, the side data, stopping at
        // the first failure. As with InsertNsr, undoing a partial delete is left to the caller.
        if (!DeleteNsrjcxxzb(item)) return -1;
        if (!DeleteNsrjcxxbdb(item)) return -1;
        if (item->GetSFJWRY() && !DeleteNsrjcxxfb(item)) return -1;
        item->SetTagParam(svc::kNsrTagState, "1");
        return 0;
    } catch (const std::exception& e) {
        Fail("DeleteNsr", e.what(), true, true);
        return -1;
    }
}

// Has no handler of its own: an exception, for instance from reading the agent number, goes up to
// the caller. DeleteNsr and UpdateNsrjcxxbdb both catch it.
bool TNsrDAO::DeleteNsrjcxxzb(svc::INsrItem* item) {
    return Exec("delete from " + GetNsrjcxxzbTableName(item) + " where nsrid = ? and kjywrid = ?",
                {NsrText(item->GetNSRID()), NsrInt(Agent())});
}

bool TNsrDAO::DeleteNsrjcxxbdb(svc::INsrItem* item) {
    return Exec("delete from nsrjcxxbdb where nsrid = ? and kjywrid = ?", {NsrText(item->GetNSRID()), NsrInt(Agent())});
}

bool TNsrDAO::DeleteNsrjcxxfb(svc::INsrItem* item) {
    if (item->GetSFYC()) return DelYCNsrJCXXFB(item);
    return Exec("delete from nsrjcxxfb where nsrid = ? and kjywrid = ?", {NsrText(item->GetNSRID()), NsrInt(Agent())});
}

// ---- the side file of abnormal persons ----

std::string TNsrDAO::YCFileName() {
    auto app = globalvars::GetSubAppInfo();
    if (!app) throw std::runtime_error("获取子应用信息失败。");
    // The path is joined without a separator, so GetConfigsPath has to end in one.
    return app->GetConfigsPath() + "YCRYJSON" + ".json";
}

bool TNsrDAO::SaveYCNsrJCXXFB(svc::INsrItem* item) {
    NsrDaoTrace trace("TNsrDAO.SaveYCNsrJCXXFB");
    try {
        const std::string file = YCFileName();
        nlohmann::json doc;
        std::string text;
        if (std::filesystem::exists(file)) text = NsrReadFile(file);
        // A missing or blank file starts an empty document. A file with broken JSON makes parse
        // throw instead, so its content is not overwritten with a new list.
        if (winsys::Trim(text).empty())
            doc = nlohmann::json::object({{"items", nlohmann::json::array()}});
        else
            doc = nlohmann::json::parse(text);
        if (!doc.contains("items") || !doc["items"].is_array()) doc["items"] = nlohmann::json::array();
        // The keys must stay the same as those read in GetYCNsrJCXXFB. Note "JWZFD", which holds
        // the JWZFDGJ value, and the dates, which are written as "yyyyMMdd" here and not with
        // hyphens as in the tables.
        doc["items"].push_back({{"NSRID", item->GetNSRID()},
                                {"XMZW", item->GetXMZW()},
                                {"LHSJ", svcbase::FormatDateTime("yyyyMMdd", item->GetLHSJ())},
                                {"RZQX", item->GetRZQX()},
                                {"YJLJSJ", svcbase::FormatDateTime("yyyyMMdd", item->GetYJLJSJ())},
                                {"YJLJDD", item->GetYJLJDD()},
                                {"JNZW", item->GetJNZW()},
                                {"JWZW", item->GetJWZW()},
                                {"ZFD", item->GetZFD()},
                                {"JWZFD", item->GetJWZFDGJ()},
                                {"SFGD", item->GetSFGD()},
                                {"SFCJLSGL", item->GetSFCJLSGL()},
                                {"SFTDHY", item->GetSFTDHY()}});
        NsrWriteFileReplacing(file, doc.dump(-1, ' ', true));
        return true;
    } catch (const std::exception& e) {
        Fail("SaveYCNsrJCXXFB", NsrSideFileError(e), true, false);
        return false;
    }
}

bool TNsrDAO::DelYCNsrJCXXFB(svc::INsrItem* item) {
    NsrDaoTrace trace("TNsrDAO.DelYCNsrJCXXFB");
    try {
        const std::string file = YCFileName();
        nlohmann::json doc = nlohmann::json::parse(NsrReadFile(file));
        auto& items = doc.at("items");
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->value("NSRID", std::string()) == item->GetNSRID()) {
                // Erasing invalidates the iterator, so the loop must end right after it.
                items.erase(it);
                break;
            }
        }
        // A person without an entry is no error: the file is written back with the same entries
        // and the result is true.
        NsrWriteFileReplacing(file, doc.dump(-1, ' ', true));
        return true;
    } catch (const std::exception& e) {
        Fail("DelYCNsrJCXXFB", NsrSideFileError(e), true, false);
        return false;
    }
}

// Fills the side values of an abnormal person from the file. An entry without a key gives the
// default named here, and a person without an entry leaves the record unchanged with the result
// true.
bool TNsrDAO::GetYCNsrJCXXFB(svc::INsrItem* item) {
    NsrDaoTrace trace("TNsrDAO.GetYCNsrJCXXFB");
    try {
        nlohmann::json doc = nlohmann::json::parse(NsrReadFile(YCFileName()));
        for (const auto& e : doc.at("items")) {
            if (e.value("NSRID", std::string()) != item->GetNSRID()) continue;
            item->SetXMZW(e.value("XMZW", std::string()));
            item->SetRZQX(e.value("RZQX", 0));
            item->SetYJLJDD(e.value("YJLJDD", std::string()));
            item->SetJNZW(e.value("JNZW", 0));
            item->SetJWZW(e.value("JWZW", 0));
            item->SetZFD(e.value("ZFD", 0));
            item->SetJWZFDGJ(e.value("JWZFD", std::string()));
            item->SetSFGD(e.value("SFGD", false));
            item->SetSFCJLSGL(e.value("SFCJLSGL", false));
            item->SetSFTDHY(e.value("SFTDHY", false));
            // A missing or unreadable date becomes the minimum date, which a record uses for a
            // date nobody set.
            item->SetLHSJ(svcbase::StrToDateDefEx(e.value("LHSJ", std::string()), svcbase::kMinDateTime));
            item->SetYJLJSJ(svcbase::StrToDateDefEx(e.value("YJLJSJ", std::string()), svcbase::kMinDateTime));
        }
        return true;
    } catch (const std::exception& e) {
        Fail("GetYCNsrJCXXFB", NsrSideFileError(e), true, false);
        return false;
    }
}

// Called before a save touches the side file. It keeps the file's whole text in memory, so that
// EndYCFileChanges can put it back if the database is rolled back.
void TNsrDAO::BeginYCFileChanges() {
    ycChanging_ = true;
    ycBefore_.reset();
    try {
        const std::string file = YCFileName();
        if (std::filesystem::exists(file)) ycBefore_ = NsrReadFile(file);
    } catch (const std::exception& e) {
        Fail("BeginYCFileChanges", e.what(), true, false);
    }
}

void TNsrDAO::EndYCFileChanges(bool keep) {
    // Without a matching BeginYCFileChanges there is no kept text to return to, so the call does
    // nothing; a second call after the first is harmless for the same reason.
    if (!ycChanging_) return;
    ycChanging_ = false;
    // When the save is kept, the file stays as the save left it and only the copy in memory is
    // released.
    if (keep) {
        ycBefore_.reset();
        return;
    }
    try {
        const std::string file = YCFileName();
        if (ycBefore_) {
            // Written through a temporary file like any other change, so a failure while restoring
            // does not leave a half-written file.
            NsrWriteFileReplacing(file, *ycBefore_);
        } else {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    } catch (const std::exception& e) {
        Fail("EndYCFileChanges", e.what(), true, false);
    }
    ycBefore_.reset();
}

}  // namespace payerforge
