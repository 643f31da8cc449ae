// The portal log table Orvix_LOG as the log viewer and the log routines use
// it: writing a line, searching by time range and the other conditions
// (every value bound), deleting entries all together, and the text and XML
// exports.
#pragma once
#include <string>
#include <vector>

#include "contracts/values/object.h"

namespace keelhub {

// One entry as the viewer shows it.
struct TLoginfo {
    std::string id, time, czy, type, level, subsystem, message;
};
using TLoginfoList = std::vector<TLoginfo>;

// The search. Times are the portal's day numbers; the range is
// begin <= LOGTIME < end. Empty texts do not filter.
struct TLogCondition {
    portal::TDateTime begin = 0;
    portal::TDateTime end = 0;
    std::string operatorCode;  // exact, as typed (trimmed)
    std::string logType;       // "0" system, "1" operation
    std::string level;         // "0", "3", "4", "6", "7"
    std::string subsystem;     // exact name
};
// The range of whole days: from the first day's first moment up to and
// including the last day's last second.
TLogCondition DayRange(int y1, int m1, int d1, int y2, int m2, int d2);

// "致命", "错误", "警告", "一般", "调试" of the codes "0", "3", "4", "6", "7".
std::string LogLevelText(const std::string& code);
std::string LogLevelCode(const std::string& text);
// "yyyy-MM-dd hh:nn:ss" of a day number.
std::string LogTimeText(portal::TDateTime time);

// Newest first. False, the list untouched, when the query fails.
bool LoadLogs(const TLogCondition& condition, TLoginfoList& list, std::string& error);
// Deletes the entries in one transaction: all of them or, on a failure,
// none (the error says why).
bool DeleteLogs(const std::vector<std::string>& ids, std::string& error);
// Adds one line; false when the portal database is not open.
bool WriteLogRow(portal::TDateTime time, const std::string& czy, const std::string& type, const std::string& level,
                 const std::string& subsystem, const std::string& message);

// The text export in GBK: the heading, its rule, and one line per entry with
// ID, time, operator, type, level and sub-system cut or padded to 12, 22,
// 12, 14, 14 and 14 bytes, then the message; lines end in CR LF.
std::string LogTextExport(const TLoginfoList& entries);
// The XML export: encoding "GB2312", root LOG, one ROW per entry with the
// attributes BM, CZSJ, CZY, LOGTYPE, LOGLEVEL, SYSTEMTYPE, RZNR (escaped).
std::string LogXmlExport(const TLoginfoList& entries);
// Reads an XML export back (GB2312 bytes); false when it is no such file.
// A seam for tests, which check that an export reads back intact.
bool ReadLogXmlExport(const std::string& bytes, TLoginfoList& entries);
// Writes the bytes through a temporary file renamed over the path.
bool WriteExportFile(const std::string& path, const std::string& bytes, std::string& error);

// Hands the runtime's log lines to the table as well (basalt::SetLogSink):
// operator the current user's code, sub-system the main frame's name. On a
// server the lines are queued and written by a thread of their own.
void InstallPortalLogTable();
// Whether the queued lines were written within ms (at once on a file).
bool WaitForLogLines(int ms);

}  // namespace keelhub
