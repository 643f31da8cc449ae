// The portal log table (see log_store.h).
#include "portal/modules/admin/log_store.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

#include "contracts/values/data_vo.h"
#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/log_sink.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/date_time.h"

namespace keelhub {
namespace {

constexpr const char* kLogConnection = "MainAppCon";

struct LevelName {
    const char* code;
    const char* text;
};
constexpr LevelName kLevels[] = {{"0", "致命"}, {"3", "错误"}, {"4", "警告"}, {"6", "一般"}, {"7", "调试"}};

// The log table on a server is written by a thread of its own over its own
// connection, so a server that does not answer never holds the window; the
// lines wait in a queue of bounded length (the log files keep every line).
constexpr const char* kLogServerConnection = "OrvixLogCon";
constexpr size_t kMaxQueuedLines = 1000;

struct LogRow {
    portal::TDateTime time;
    std::string czy, type, level, subsystem, message;
};

class ServerLogWriter {
public:
    static ServerLogWriter& Get() {
        // Never destroyed: the thread may still wait on the server at exit.
        static ServerLogWriter* writer = new ServerLogWriter;
        return *writer;
    }
    void Push(LogRow row) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.size() >= kMaxQueuedLines) queue_.pop_front();
            queue_.push_back(std::move(row));
            ++pending_;
        }
        wake_.notify_one();
    }
    bool WaitWritten(int ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return pending_ == 0; });
    }

private:
    ServerLogWriter() : thread_([this] { Loop(); }) { thread_.detach(); }
    void Loop() {
        std::shared_ptr<basalt::IDBConnection> con;
        for (;;) {
            LogRow row;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return !queue_.empty(); });
                row = std::move(queue_.front());
                queue_.pop_front();
            }
            std::string error;
            if (!con && basalt::InitMySQLConLike(kLogServerConnection, kLogConnection, error))
                con = basalt::GetDBConnection(kLogServerConnection, error);
            // A failed line is lost (the log file has it); the next one
            // connects anew, to the portal database's server of then.
            if (con && !con->CreateCommand()->Execute(
                           "INSERT INTO Orvix_LOG(LOGTIME, CZY, LOGTYPE, LOGLEVEL, ZXTMC, MESSAGE) VALUES(?,?,?,?,?,?)",
                           {row.time, row.czy, row.type, row.level, row.subsystem, row.message}))
                con.reset();
            std::lock_guard<std::mutex> lock(mutex_);
            // A line dropped from a full queue counts as done too.
            pending_ = queue_.size();
            if (pending_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<LogRow> queue_;
    size_t pending_ = 0;
    std::thread thread_;
};

// Cut or padded with blanks on the right to width bytes of GBK text.
std::string GbkField(const std::string& utf8, size_t width) {
    std::string gbk = winsys::CutGbkBytes(winsys::Utf8ToGbk(utf8), width);
    gbk.append(width - gbk.size(), ' ');
    return gbk;
}

}  // namespace

TLogCondition DayRange(int y1, int m1, int d1, int y2, int m2, int d2) {
    TLogCondition c;
    c.begin = portal::EncodeDate(y1, m1, d1);
    c.end = portal::EncodeDate(y2, m2, d2) + 1;
    return c;
}

std::string LogLevelText(const std::string& code) {
    for (const auto& l : kLevels)
        if (code == l.code) return l.text;
    return {};
}

std::string LogLevelCode(const std::string& text) {
    for (const auto& l : kLevels)
        if (text == l.text) return l.code;
    return {};
}

std::string LogTimeText(portal::TDateTime time) {
    int y = 0, m = 0, d = 0;
    portal::DecodeDate(time, y, m, d);
    long long seconds = std::llround((time - std::floor(time)) * 86400.0);
    if (seconds >= 86400) seconds = 86399;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld", y, m, d, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

bool LoadLogs(const TLogCondition& c, TLoginfoList& list, std::string& error) {
    auto con = basalt::GetDBConnection(kLogConnection, error);
    if (!con) return false;
    std::string sql = "SELECT ID, LOGTIME, CZY, LOGTYPE, LOGLEVEL, ZXTMC, MESSAGE FROM Orvix_LOG WHERE "
                      "LOGTIME >= ? AND LOGTIME < ?";
    std::vector<sqldb::Value> values = {c.begin, c.end};
    const struct {
        const char* column;
        const std::string& value;
    } filters[] = {{"CZY", c.operatorCode}, {"LOGTYPE", c.logType}, {"LOGLEVEL", c.level}, {"ZXTMC", c.subsystem}};
    for (const auto& f : filters) {
        if (f.value.empty()) continue;
        sql += std::string(" AND ") + f.column + " = ?";
        values.emplace_back(f.value);
    }
    sql += " ORDER BY LOGTIME DESC, ID DESC";
    auto q = con->CreateQuery();
    if (!q->Open(sql, values)) {
        error = q->LastError();
        return false;
    }
    TLoginfoList read;
    try {
        for (; !q->Eof(); q->Next()) {
            TLoginfo e;
            e.id = q->Field(0)->AsString();
            e.time = LogTimeText(q->Field(1)->AsFloat());
            e.czy = q->Field(2)->AsString();
            e.type = q->Field(3)->AsString() == "0" ? "系统日志" : "操作日志";
            e.level = LogLevelText(q->Field(4)->AsString());
            e.subsystem = q->Field(5)->AsString();
            e.message = q->Field(6)->AsString();
            read.push_back(std::move(e));
        }
    } catch (const std::exception&) {
        // The entries read so far are kept.
    }
    list = std::move(read);
    return true;
}

bool DeleteLogs(const std::vector<std::string>& ids, std::string& error) {
    auto con = basalt::GetDBConnection(kLogConnection, error);
    if (!con) return false;
    if (!basalt::DBBeginTrans(kLogConnection, error)) return false;
    auto cmd = con->CreateCommand();
    for (const std::string& id : ids) {
        if (!cmd->Execute("DELETE FROM Orvix_LOG WHERE ID = ?", {winsys::StrToInt64Def(id, -1)})) {
            error = cmd->LastError();
            std::string ignored;
            basalt::DBRollbackTrans(kLogConnection, ignored);
            return false;
        }
    }
    if (basalt::DBCommitTrans(kLogConnection, error)) return true;
    std::string ignored;
    basalt::DBRollbackTrans(kLogConnection, ignored);
    return false;
}

bool WriteLogRow(portal::TDateTime time, const std::string& czy, const std::string& type, const std::string& level,
                 const std::string& subsystem, const std::string& message) {
    std::string error;
    auto con = basalt::GetDBConnection(kLogConnection, error);
    if (!con) return false;
    return con->CreateCommand()->Execute(
        "INSERT INTO Orvix_LOG(LOGTIME, CZY, LOGTYPE, LOGLEVEL, ZXTMC, MESSAGE) VALUES(?,?,?,?,?,?)",
        {time, czy, type, level, subsystem, message});
}

std::string LogTextExport(const TLoginfoList& entries) {
    std::string out = winsys::Utf8ToGbk(
        "编号        发生日期/时间         操作员      日志类别      日志级别      系统类别      日志内容\r\n"
        "----        -------------         ------      --------      --------      --------      --------\r\n");
    for (const TLoginfo& e : entries) {
        out += GbkField(e.id, 12) + GbkField(e.time, 22) + GbkField(e.czy, 12) + GbkField(e.type, 14) +
               GbkField(e.level, 14) + GbkField(e.subsystem, 14) + winsys::Utf8ToGbk(e.message) + "\r\n";
    }
    return out;
}

std::string LogXmlExport(const TLoginfoList& entries) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "GB2312";
    auto root = doc.append_child("LOG");
    for (const TLoginfo& e : entries) {
        auto row = root.append_child("ROW");
        row.append_attribute("BM") = e.id.c_str();
        row.append_attribute("CZSJ") = e.time.c_str();
        row.append_attribute("CZY") = e.czy.c_str();
        row.append_attribute("LOGTYPE") = e.type.c_str();
        row.append_attribute("LOGLEVEL") = e.level.c_str();
        row.append_attribute("SYSTEMTYPE") = e.subsystem.c_str();
        row.append_attribute("RZNR") = e.message.c_str();
    }
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return winsys::Utf8ToGbk(text.str());
}

// A seam for tests: reads an export back; the program only writes them.
bool ReadLogXmlExport(const std::string& bytes, TLoginfoList& entries) {
    const std::string utf8 = winsys::GbkToUtf8(bytes);
    pugi::xml_document doc;
    if (!doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_declaration,
                         pugi::encoding_utf8))
        return false;
    auto root = doc.child("LOG");
    if (!root) return false;
    entries.clear();
    for (auto row : root.children("ROW"))
        entries.push_back({row.attribute("BM").value(), row.attribute("CZSJ").value(), row.attribute("CZY").value(),
                           row.attribute("LOGTYPE").value(), row.attribute("LOGLEVEL").value(),
                           row.attribute("SYSTEMTYPE").value(), row.attribute("RZNR").value()});
    return true;
}

bool WriteExportFile(const std::string& path, const std::string& bytes, std::string& error) {
    if (winsys::WriteFileAtomic(path, bytes)) return true;
    error = "无法写入文件：" + path;
    return false;
}

// A seam for tests: waits for the log thread to write what was handed to it.
bool WaitForLogLines(int ms) {
    std::string error;
    if (basalt::GetDBType(kLogConnection, error) != "MYSQL") return true;
    return ServerLogWriter::Get().WaitWritten(ms);
}

void InstallPortalLogTable() {
    basalt::SetLogSink([](std::string_view level, std::string_view kind, std::string_view text) {
        // The table is written from the window thread only, so that a
        // worker's line never lands in another statement's transaction.
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) return;
        const portal::TDataVO* user = basalt::GetUserInfoVO();
        const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
        using namespace std::chrono;
        // Local time, as the viewer's day ranges are local days.
        const std::time_t now = system_clock::to_time_t(system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        const portal::TDateTime time = portal::EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                              local.tm_hour, local.tm_min, local.tm_sec);
        LogRow row{time, user ? user->getStringParameter("CZY_DM", "") : std::string(), kind == "1" ? "1" : "0",
                   std::string(level), frame ? frame->appName : std::string(), std::string(text)};
        std::string error;
        if (basalt::GetDBType(kLogConnection, error) == "MYSQL") return ServerLogWriter::Get().Push(std::move(row));
        WriteLogRow(row.time, row.czy, row.type, row.level, row.subsystem, row.message);
    });
}

}  // namespace keelhub
