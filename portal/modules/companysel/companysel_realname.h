// The taxpayers' real-name status of the selection form: the records a
// query brings back, the status and hint texts, the masking of names and
// mobiles, the request and answer files of the query, and the local record
// (which keeps no ID number or mobile).
#pragma once
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace keelhub {

struct TSMRZXX {
    std::string QYID;
    std::string smrzbz;   // "Y" / "N"
    std::string bdrzjhm;  // bound person's ID number
    std::string bdrmc;    // bound person's name
    std::string bdrsf;    // bound person's role
    std::string bdrsjhm;  // bound person's mobile
};
// Tax number -> its records.
using TRealNameList = std::map<std::string, std::vector<TSMRZXX>>;

// "已实名" when a record has "Y", "未实名" when none has but one has "N",
// else empty.
std::string RealNameStatusText(const TRealNameList& list, const std::string& nsrsbh);
// One line "role：masked name masked mobile" per record with "Y", joined by
// CR LF; empty when there is none.
std::string RealNameHintText(const TRealNameList& list, const std::string& nsrsbh);

// Two characters: the first and "*"; longer: first, "*" per inner
// character, last; shorter: empty. Characters count as UTF-16 units.
std::string MaskRealName(const std::string& name);
// n units: the first (n-5)/2 kept, four "*", the rest kept (a text of at
// most four units gives just the four "*").
std::string MaskMobile(const std::string& mobile);

// Writes the request of one batch (tax numbers joined by ",") as
// "temp/TY18REQUEST_<time>.xml" under the installation; false with the
// reason when the file is missing afterwards.
bool BuildTransmitTy81InFileReq(const std::string& nsrsbhs, std::string& file, std::string& error);
// The "infiles" package text naming the request file.
std::string Ty18InFiles(const std::string& file);

// Reads the answer package: its first file's records replace those of each
// tax number; qyidOf maps tax numbers to QYIDs. True also when the answer
// has no smrzxxGrid (nothing changes).
bool parseTy18Response(const std::string& outFiles, TRealNameList& list,
                       const std::map<std::string, std::string>& qyidOf);

// NsrSmxx.ini in sub-application "01"'s user folder (a private file): the
// flag, name and role of each record, never the ID number or mobile.
bool SaveSMXXToLocal(const TRealNameList& list);

// The tax numbers in batches of at most 20, empty ones left out.
std::vector<std::vector<std::string>> RealNameBatches(const std::vector<std::string>& nsrsbhs);

// Where a real-name query stopped; the forms word each step themselves.
enum class TRealNameQueryStep { Done, RequestFile, Call, Server, Answer };
struct TRealNameQueryOutcome {
    TRealNameQueryStep step = TRealNameQueryStep::Done;
    std::string serverMessage;  // Server: TaskParams' ResultMsgStr
};
// Asks the tax server (request "GS.TY18" through the function funcCode) for
// the real-name records of the rows (tax number, QYID), 20 at a time, and
// merges each answer into list; stops at the first failing batch.
TRealNameQueryOutcome RunRealNameQuery(void* control, const std::string& funcCode,
                                       const std::vector<std::pair<std::string, std::string>>& rows,
                                       TRealNameList& list);

}  // namespace keelhub
