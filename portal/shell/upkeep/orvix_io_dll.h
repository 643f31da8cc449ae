// The device input/output library wrapper (its connection-text service with
// a cache) and the repair of a sub-application's local database file: an
// integrity check, recovery of what can be read into a new file, and that
// file put in place of the damaged one in one rename, the damaged one kept.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "portal/shell/dllwrap/base_dll.h"

namespace harrowport {

class TOrvixIODll : public TBaseDll {
public:
    // export "GetSubAppADOConStr": product code, request text, address of a
    // buffer pointer (204,800 bytes) that receives the connection text.
    using TGetSubAppADOConStr = bool (*)(const char* productCode, const char* text, char** buffer);
    using TEntry = void*;
    static constexpr size_t kConStrBufferSize = 204800;

    explicit TOrvixIODll(std::string libraryPath);
    ~TOrvixIODll() override;

    // The connection text of a sub-application; answered from the cache
    // when the library delivered it before. Without the library (or its
    // export) the stand-in answers (SetConnectionTextStandIn), uncached, as
    // the configuration may be read again. False when neither delivers it or
    // the library answers false.
    bool GetSubAppADOConStr(const std::string& productCode, const std::string& text, std::string& connection);

    TEntry ISRunAtTavrin = nullptr, GetSubAppUserPath = nullptr, GetSubAppADOConStrProc = nullptr,
           GetUpdateRequestInfo = nullptr, SupportXZB = nullptr, ExistNsr = nullptr, GetSubAppDBPathLst = nullptr,
           GetAppInfos = nullptr, GetAppDBLists = nullptr, GetOrvixPortalSoftType = nullptr,
           GetLoginToken = nullptr, OpenApp = nullptr;

protected:
    void BindEntryPoints(winsys::ModuleHandle h) override;
    void ClearEntryPoints() override;

private:
    std::map<std::string, std::string> cache_;
};

// What stands in for the device library's connection text where none is
// installed: (product code, request text = the sub-application code, out
// connection text) -> delivered. The program answers from the
// sub-application's own connection configuration; empty: nothing stands in.
using TConnectionTextStandIn =
    std::function<bool(const std::string& productCode, const std::string& text, std::string& connection)>;
void SetConnectionTextStandIn(TConnectionTextStandIn standIn);

// The process-wide wrapper, created on first call with the library path
// (empty: "Modules/Vantorel" below the program folder) and kept until the
// process ends; FreeOrvixIODll is a seam only tests need.
TOrvixIODll* GetOrvixIODll(const std::string& libraryPath = {});
void FreeOrvixIODll();

// The local database of a sub-application: file ("Data Source"), type of
// its connection, title and key ("JET OLEDB:Database Password"). True only
// for a known sub-application whose database is the local file kind
// ("MSACCESS", played here by the SQLite file "SQLITE3") and whose
// connection text the library delivers.
bool GetAccessDbInfo(const std::string& appCode, std::string& dbFile, std::string& dbType, std::string& title,
                     std::string& password);
// Repairs the sub-application's local database (RepairSQLiteFile); true when
// the database is sound afterwards. The user is told before the repair of
// a file found damaged (not of one that is locked or sound). A
// database on a server is left to the server, which error says.
bool RepairAccessDb(const std::string& appCode, std::string& error);
// Who tells the user before a repair (default: the debug log; the program
// shows the text in a message box).
void SetRepairNotice(std::function<void(const std::string&)> notice);
// Opens a sub-application's database through `open`; when that fails, the
// database is repaired (RepairAccessDb) and opened once more. False when it
// still cannot be opened (the repair's reason, if any, in error).
bool OpenRepairingAccessDb(const std::string& appCode, const std::function<bool()>& open, std::string& error);

// What a repair did.
struct TRepairReport {
    bool wasSound = false;    // the check passed: the file was left as it was
    bool fromPages = false;   // the file did not open: its schema was found again on its other pages
    int tablesRecovered = 0;  // tables whose rows were all read
    int tablesPartial = 0;    // tables of which only part could be read
    int64_t rowsRecovered = 0;
    std::vector<std::string> partialTables;
    std::string keptAs;  // where the damaged file was kept
};
// Checks the keyed SQLite file (PRAGMA integrity_check). A damaged file is
// recovered into a new file beside it: the schema, every row that can still
// be read, then indexes, views and triggers; the new file must pass the
// check, and only then does it take the file's name, the damaged file kept
// beside it as "<file>.damaged-<date>-<time>". A file that does not open at
// all (its first page damaged) is first read from its other pages
// (SalvageFromPages). False with the reason when the file is missing or
// nothing of it can be read with the key, or the recovery fails; the file is
// then left as it was. beforeRepair runs once the file is found damaged,
// before anything of it is rebuilt.
bool RepairSQLiteFile(const std::string& file, const std::string& key, std::string& error,
                      TRepairReport* report = nullptr, const std::function<void()>& beforeRepair = {});
// What the clerk is told after a repair of title's database: what came back,
// what did not and where the damaged file is.
std::string RepairSummary(const std::string& title, const TRepairReport& report);

}  // namespace harrowport
