// TNsrDAO: every statement on the taxpayer tables of the withholding
// database (NSRJCXXZB and its abnormal-person twin NSGL_NSRJCXXZB_YC,
// NSRJCXXFB, NSRJCXXBDB, ZZHMBHB, read-only probes of the income and
// declaration tables) with all values bound, and the side file of abnormal
// persons' overseas data (YCRYJSON.json). Runs no transaction of its own.
#pragma once
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/error_info.h"
#include "contracts/services/nsr_item.h"
#include "platform/dormath/dormath.h"

namespace payerforge {

// Load modes: resident identity cards only (main table alone), everybody
// else (joined with the side table), everybody (joined).
enum NsrLoadMode { nlmSFZ = 0, nlmOthers = 1, nlmAll = 2 };

// The abnormal-person table and the main table.
inline constexpr const char* kNsrMainTable = "NSRJCXXZB";
inline constexpr const char* kNsrAbnormalTable = "NSGL_NSRJCXXZB_YC";

class TNsrDAO {
public:
    TNsrDAO();
    TNsrDAO(const TNsrDAO&) = delete;
    TNsrDAO& operator=(const TNsrDAO&) = delete;

    // New query and command from the current withholding connection.
    void ResetConnection();

    // True when the taxpayer has income detail rows (in that month when
    // given), or when a probe failed.
    bool checkExistMxData(svc::INsrItem* item, const std::string& month);

    // 0/-1 composites; on success Tag STATE becomes "1" (delete) or "2" (update).
    int DeleteNsr(svc::INsrItem* item);
    bool DeleteNsrjcxxzb(svc::INsrItem* item);
    bool DeleteNsrjcxxbdb(svc::INsrItem* item);
    bool DeleteNsrjcxxfb(svc::INsrItem* item);

    // Load statements with "?" placeholders and their values; 0/-1.
    // kjywrid -1 = every agent.
    int GetLoadNsrSQL(std::string& sql, dormath::Params& params, const std::string& nsrid);
    int GetLoadNsrSQL(std::string& sql, dormath::Params& params, int kjywrid, bool onlyUpdated);
    int GetLoadNsrSQL_YH(std::string& sql, dormath::Params& params, int kjywrid, int mode, bool onlyUpdated);
    // Opens the load of the mode on `query` (a new one from the connection
    // when empty); 0, or -1 with 1000002.
    int QueryNsrFromDB(dormath::Ref<dormath::IDBQuery>& query, int kjywrid, int mode, bool onlyUpdated);
    // The change records of one taxpayer, or of the current agent (-1: of
    // every agent), ordered by NSRID and SDYF; 0/-1.
    int QueryNsrBDInfo(dormath::Ref<dormath::IDBQuery>& query, const std::string& nsrid);
    int QueryNsrBDInfo(dormath::Ref<dormath::IDBQuery>& query, int kjywrid);

    int InsertNsr(svc::INsrItem* item);
    bool InsertNsrjcxxzb(svc::INsrItem* item);
    bool InsertNsrjcxxfb(svc::INsrItem* item);
    bool InsertNsrjcxxbdb(svc::INsrItem* item);
    int UpdateNsr(svc::INsrItem* item);
    // The main-table row (of the abnormal-person table for SFYC); false when
    // no row matched.
    bool UpdateNsrjcxxzb(svc::INsrItem* item);
    bool UpdateNsrjcxxfb(svc::INsrItem* item);
    bool UpdateNsrjcxxbdb(svc::INsrItem* item);
    bool UpdateZZLXZZHM(svc::INsrItem* item);
    bool UpdateNsrsbh(svc::INsrItem* item);
    // GXBZ 0 for the current agent's taxpayers (except types 208 and 227).
    bool UpdateNsrGXBZ();
    int SaveZZLXZZHMChangeData(const std::string& oldZZLX, const std::string& oldZZHM, const std::string& newZZLX,
                               const std::string& newZZHM);
    // The agent's earliest change-record month, when after `month`, becomes `month`; 0/-1.
    int UpdateBLSDYF(const std::string& month);
    // True when a month in which the taxpayer has income is declared (SB0603
    // declared, SBBZ 2) by the current agent.
    bool CheckIsDeclared(svc::INsrItem* item);

    // The side file of abnormal persons' overseas data.
    bool SaveYCNsrJCXXFB(svc::INsrItem* item);
    bool DelYCNsrJCXXFB(svc::INsrItem* item);
    bool GetYCNsrJCXXFB(svc::INsrItem* item);
    std::string YCFileName();
    // A save that may be rolled back brackets its side-file changes: Begin
    // remembers the file as it is, End(false) puts that back, End(true) keeps
    // the changes.
    void BeginYCFileChanges();
    void EndYCFileChanges(bool keep);
    // A save of many persons reads the agent, today's date and the
    // connection setting PrepareNsrjcxxzb asks for once, not per person:
    // none of them changes while the save's transaction is open.
    void BeginSaveBatch();
    void EndSaveBatch();

    // Upper-cases ZZHM and NSRSBH of a resident identity card; gives an
    // overseas person an NSRSBH when connected to the tax authority's system.
    void PrepareNsrjcxxzb(svc::INsrItem* item);
    static std::string GetNsrjcxxzbTableName(svc::INsrItem* item);

    // Where PrepareNsrjcxxzb takes a new unique id (the taxpayer manager's).
    void SetUniqueIDSource(std::function<std::string()> source) { newUniqueID_ = std::move(source); }

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    dormath::Ref<dormath::IDBQuery> Query() { return query_; }

    // The 29 income detail tables checkExistMxData probes, in order.
    static const std::vector<std::string>& IncomeDetailTables();

private:
    bool Exec(const std::string& sql, dormath::Params params, bool mustMatch = false);
    void Fail(const std::string& method, const std::string& message, bool log, bool record);
    int Agent();
    std::string Today();
    bool ConnectedBIMS();
    dormath::Ref<dormath::IDBQuery> NewQuery();

    dormath::Ref<dormath::IDBQuery> query_;
    dormath::Ref<dormath::IDBCommand> command_;
    svc::Ref<svc::IErrorInfo> error_;
    std::function<std::string()> newUniqueID_;
    // The side file as it was when a save began (nullopt: it did not exist).
    bool ycChanging_ = false;
    std::optional<std::string> ycBefore_;
    // What a save batch read once (BeginSaveBatch).
    bool batch_ = false;
    int batchAgent_ = 0;
    std::string batchToday_;
    bool batchBIMS_ = false;
};

// The module's shared data-access object, made on first use.
TNsrDAO& GetNsrDAO();
// Frees it; the module's stop calls it.
void FreeNsrDAO();

}  // namespace payerforge
