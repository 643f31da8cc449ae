// Upcrane's run log: one file per run, "Log/<program>.log" in the program's
// folder, started afresh at every run. Lines are local time, a level prefix
// and the text, in GBK with CR LF, written under one lock so that several
// threads can log.
#pragma once
#include <mutex>
#include <string>

namespace upcrane {

// The local time as "yyyy-mm-dd hh:nn:ss".
std::string LocalTimeText();

class TLogger {
public:
    // folder: the program's folder; programName: its file name without
    // extension. Throws std::runtime_error("日志路径错误，日志类对象不能被创建")
    // when the log folder cannot be made.
    TLogger(const std::string& folder, const std::string& programName);
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // Level 0 "[Information] ", 1 "[Notice] ", 2 "[Warning] ", 3 "[Error] ",
    // other non-negative levels without prefix; a negative level writes
    // nothing. A text is cut at its first zero byte.
    void WriteLog(const std::string& text, int level = 0);

    const std::string& FileName() const { return file_; }

private:
    std::mutex lock_;
    std::string folder_;
    std::string file_;
};

}  // namespace upcrane
